// A team type of the scenario: what a team of the AI is made of and does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"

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

    HEAP_ALLOCATION(TeamTypes)

    uint32_t IsActive : 1;
    int8_t House = -1;  // the house type number of its teams, -1 none
};
QVPTR_HEAP(TeamTypeClass);
