// Ground vehicles and their types.
#pragma once

#include <cstddef>

#include "model/drive.h"
#include "model/heap.h"
#include "model/qvptr.h"

class INIClass;

constexpr int UNIT_NONE = -1;
constexpr int UNIT_COUNT = 14;
constexpr int UNIT_MINELAYER = 5;  // "MNLY"
constexpr int UNIT_HARVESTER = 7;  // "HARV"

// The ground vehicle types.
class UnitTypeClass;
extern TypedHeapClass<UnitTypeClass> UnitTypes;

class UnitTypeClass : public TechnoTypeClass {
public:
    UnitTypeClass(int id, const char* ini_name, int full_name = 0)
        : TechnoTypeClass(RTTI_UNITTYPE, id, full_name, ini_name), IsHarvester(id == UNIT_HARVESTER)
    {
    }

    // The type number of an INI name, ignoring case; -1 for none or null.
    static int Type_From_Name(const char* name);
    // The type of a number from the type heap; null for a number the heap
    // does not hold.
    static UnitTypeClass* Type_By_Index(int number);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();

    // A vehicle of the type for the house, not on the map; null when the
    // heap is full or there is no house.
    ObjectClass* Create_Object(HouseClass* house) const override;
    // A vehicle of the type for the house placed at the centre of the cell;
    // false (and nothing left over) when it could not be made or placed.
    bool Create_At_Cell(CELL cell, HousesType house) const override;
    // 7 for the harvester, the mines for the mine layer, else the places
    // for passengers.
    int Pip_Count() const override;

    HEAP_ALLOCATION(UnitTypes)

    bool IsHarvester;  // gathers ore (the harvester)
};
QVPTR_HEAP(UnitTypeClass);

// A ground vehicle.
class UnitClass;
extern TypedHeapClass<UnitClass> Units;

class UnitClass : public DriveClass {
public:
    // A vehicle of a type for the house of a house type number, in limbo
    // with the type's full strength.
    UnitClass(int type, int house);

    // The load-time form: the class chain and the kind; the record is read
    // after.
    explicit UnitClass(NoInitClass x) : DriveClass(RTTI_UNIT, x) {}
    // Its house counts it out.
    ~UnitClass() override;

    const ObjectTypeClass& Type_Class() const override;
    // Heads for the coordinate and reserves the cells of the track there.
    bool Start_Driver(COORDINATE& coord) override;
    void Walk(RecordWalker& w);
    static constexpr int RecordSize = DriveClass::RecordSize + 1;
    void Decode_Pointers() override;
    // Full pips: passengers aboard, the share of mines left (at least one
    // while any), or the harvester's load by fours of bails.
    int Pip_Fill_Count() const override;

    QVPtr<UnitTypeClass> Class;
    // The house type whose flag the vehicle carries, -1 none: it drives at
    // half speed while it carries one.
    int8_t FlagOwner = -1;
    // A harvester unloading at its refinery: it does not scatter meanwhile.
    bool IsDumping = false;
    // A harvester's load: bails of gold ore and of gems (0..31 each).
    uint8_t GoldBails = 0;
    uint8_t GemBails = 0;

    // A scenario is cleared: every vehicle goes from its heap.
    static void Clear_All() { Units.Release_All(); }
    // The scenario's [UNITS] section. No vehicles are read from it or written
    // to it yet: the reader places none and the writer leaves the section
    // as the file has it.
    static void Read_Scenario_Section(INIClass& /*ini*/) {}
    static void Write_Scenario_Section(INIClass& /*ini*/) {}

    HEAP_ALLOCATION(Units)
};
