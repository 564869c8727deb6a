// Foot soldiers and their types.
#pragma once

#include <cstddef>

#include "model/foot.h"
#include "model/heap.h"
#include "model/qvptr.h"

class INIClass;

constexpr int INFANTRY_NONE = -1;
constexpr int INFANTRY_COUNT = 24;
constexpr int INFANTRY_ENGINEER = 4;  // "E6"
constexpr int INFANTRY_THIEF = 7;     // "THF"

// The infantry types.
class InfantryTypeClass;
extern TypedHeapClass<InfantryTypeClass> InfantryTypes;

class InfantryTypeClass : public TechnoTypeClass {
public:
    InfantryTypeClass(int id, const char* ini_name, int full_name = 0, bool is_canine = false,
                      bool is_civilian = false)
        : TechnoTypeClass(RTTI_INFANTRYTYPE, id, full_name, ini_name), IsCanine(is_canine), IsCivilian(is_civilian)
    {
    }

    // The type number of an INI name, ignoring case; -1 for none or null.
    static int Type_From_Name(const char* name);
    // The type of a number from the type heap; null for a number the heap
    // does not hold.
    static InfantryTypeClass* Type_By_Index(int number);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();

    // A soldier of the type for the house, not on the map; null when the
    // heap is full or there is no house.
    ObjectClass* Create_Object(HouseClass* house) const override;
    // A soldier of the type for the house placed at the centre of the cell;
    // false (and nothing left over) when it could not be made or placed.
    bool Create_At_Cell(CELL cell, HousesType house) const override;

    HEAP_ALLOCATION(InfantryTypes)

    bool IsCanine;  // a dog: its bite kills what it attacks, nothing else
    bool C4 = false;  // "C4": plants explosives in the buildings it enters
    bool IsCivilian;  // a civilian: civilian voices, no soldier in the house's results
    bool Infiltrate = false;    // "Infiltrate": enters enemy buildings
    bool UsesOwnRemap = false;  // drawn with RemapTable, not its house's colours
    uint8_t PassengerPip = 1;   // its pip frame among a transport's passengers
    const uint8_t* RemapTable = nullptr;
};
QVPTR_HEAP(InfantryTypeClass);

// A foot soldier.
class InfantryClass;
extern TypedHeapClass<InfantryClass> Infantry;

class InfantryClass : public FootClass {
public:
    // A soldier of a type for the house of a house type number, in limbo
    // with the type's full strength.
    InfantryClass(int type, int house);

    // The load-time form: the class chain and the kind; the record is read
    // after.
    explicit InfantryClass(NoInitClass x) : FootClass(RTTI_INFANTRY, x) {}
    // Its house counts it out.
    ~InfantryClass() override;

    const ObjectTypeClass& Type_Class() const override;
    void Walk(RecordWalker& w);
    static constexpr int RecordSize = FootClass::RecordSize + 5;
    void Decode_Pointers() override;

    // Marks the soldier as the crew that left a destroyed or sold building
    // or vehicle, or takes the mark away; its house counts it again as
    // what it now is (a crew member is only a soldier alive, of no type).
    void Set_Crew_Survivor(bool on);

    QVPtr<InfantryTypeClass> Class;
    uint32_t IsCrewSurvivor : 1 = 0;  // set only through Set_Crew_Survivor

    // A scenario is cleared: every soldier goes from its heap.
    static void Clear_All() { Infantry.Release_All(); }
    // The scenario's [INFANTRY] section. No soldiers are read from it or written
    // to it yet: the reader places none and the writer leaves the section
    // as the file has it.
    static void Read_Scenario_Section(INIClass& /*ini*/) {}
    static void Write_Scenario_Section(INIClass& /*ini*/) {}

    HEAP_ALLOCATION(Infantry)
};
QVPTR_HEAP(InfantryClass);
