// A team type of the scenario: what a team of the AI is made of and does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"

class INIClass;

class HouseClass;
class TeamTypeClass;
extern TypedHeapClass<TeamTypeClass> TeamTypes;

// Made by the scenario rather than at start-up, so unlike the fixed types it
// comes and goes in its heap and keeps an IsActive flag.
class TeamTypeClass : public AbstractTypeClass {
public:
    explicit TeamTypeClass(const char* ini_name = "") : AbstractTypeClass(RTTI_TEAMTYPE, TeamTypes.ID(this), 0, ini_name), IsActive(1) {}
    ~TeamTypeClass() override
    {
        IsActive = 0;
        Keep_Slot_Stores();
    }

    // A scenario is cleared: every team type goes, newest first.
    static void Clear_All()
    {
        while (TeamTypes.Count() > 0) delete TeamTypes.Active_Ptr(TeamTypes.Count() - 1);
    }
    // The scenario's [TeamTypes] section. No team type is read from it or
    // written to it yet: the reader makes none and the writer leaves the
    // section as the file has it.
    static void Read_Scenario_Section(INIClass& /*ini*/) {}
    static void Write_Scenario_Section(INIClass& /*ini*/) {}
    HEAP_ALLOCATION(TeamTypes)

    // The team type a house should make a team of next: among the house's
    // own team types that have room for another team (autocreate types only
    // when asked for those, else only the others), the one of the greatest
    // priority, halved for a type none of whose members is of a type in the
    // house's masks. A team type holds no room for a team until its limit
    // is set, and the team types take no limit yet, so none is chosen.
    static TeamTypeClass* Choose_Team_Type(const HouseClass* /*house*/, uint32_t /*aircraft*/, uint32_t /*vehicles*/,
                                           uint32_t /*infantry*/, uint32_t /*ships*/, bool /*autocreate*/)
    {
        return nullptr;
    }

    uint32_t IsActive : 1;
    int8_t House = -1;  // the house type number of its teams, -1 none
};
QVPTR_HEAP(TeamTypeClass);
