// A building on the map.
#pragma once

#include <cstddef>

#include "buildings/buildingtype.h"
#include "model/heap.h"
#include "model/qvptr.h"
#include "model/techno.h"

class INIClass;

class BuildingClass;
extern TypedHeapClass<BuildingClass> Buildings;

class BuildingClass : public TechnoClass {
public:
    // A building of a type for the house of a house type number, in limbo
    // with the type's full strength.
    BuildingClass(int type, int house);

    // The load-time form: the class chain and the kind; the record is read
    // after.
    explicit BuildingClass(NoInitClass x) : TechnoClass(RTTI_BUILDING, x) {}
    // Its house counts it out.
    ~BuildingClass() override;

    const ObjectTypeClass& Type_Class() const override;
    void Death_Announcement(const TechnoClass* source = nullptr) const override;
    void Walk(RecordWalker& w);
    static constexpr int RecordSize = TechnoClass::RecordSize + 1;
    void Decode_Pointers() override;

    QVPtr<BuildingTypeClass> Class;
    // A charged weapon (the tesla coil) is ready to fire.
    bool IsCharged = false;
    // A gap generator's shroud is laid; cleared, it lays it again on its
    // next pass.
    bool IsJamming = false;
    // The house type of its last attacker; -1 while none attacked it.
    int8_t LastAttackerHouse = -1;

    // Makes the factory the primary one of its kind for its house (the
    // house's other factories of that kind give it up), or clears it;
    // whether it is primary now.
    virtual bool Toggle_Primary();

    // A scenario is cleared: every building goes from its heap.
    static void Clear_All() { Buildings.Release_All(); }
    // The scenario's [STRUCTURES] section. No buildings are read from it or written
    // to it yet: the reader places none and the writer leaves the section
    // as the file has it.
    static void Read_Scenario_Section(INIClass& /*ini*/) {}
    static void Write_Scenario_Section(INIClass& /*ini*/) {}

    HEAP_ALLOCATION(Buildings)
};
QVPTR_HEAP(BuildingClass);
