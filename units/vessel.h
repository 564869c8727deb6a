// Ships and their types.
#pragma once

#include <cstddef>

#include "model/drive.h"
#include "model/heap.h"
#include "model/qvptr.h"

class INIClass;

constexpr int VESSEL_NONE = -1;
constexpr int VESSEL_COUNT = 5;

// The ship types.
class VesselTypeClass;
extern TypedHeapClass<VesselTypeClass> VesselTypes;

class VesselTypeClass : public TechnoTypeClass {
public:
    VesselTypeClass(int id, const char* ini_name, int full_name = 0)
        : TechnoTypeClass(RTTI_VESSELTYPE, id, full_name, ini_name)
    {
    }

    // The type number of an INI name, ignoring case; -1 for none or null.
    static int Type_From_Name(const char* name);
    // The type of a number from the type heap; null for a number the heap
    // does not hold.
    static VesselTypeClass* Type_By_Index(int number);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();

    // A ship of the type for the house, not on the map; null when the
    // heap is full or there is no house.
    ObjectClass* Create_Object(HouseClass* house) const override;
    // A ship of the type for the house placed at the centre of the cell;
    // false (and nothing left over) when it could not be made or placed.
    bool Create_At_Cell(CELL cell, HousesType house) const override;

    HEAP_ALLOCATION(VesselTypes)
};
QVPTR_HEAP(VesselTypeClass);

// A ship.
class VesselClass;
extern TypedHeapClass<VesselClass> Vessels;

class VesselClass : public DriveClass {
public:
    // A ship of a type for the house of a house type number, in limbo
    // with the type's full strength.
    VesselClass(int type, int house);

    // The load-time form: the class chain and the kind; the record is read
    // after.
    explicit VesselClass(NoInitClass x) : DriveClass(RTTI_VESSEL, x) {}
    // Its house counts it out.
    ~VesselClass() override;

    const ObjectTypeClass& Type_Class() const override;
    // Heads for the coordinate and reserves the cells of the track there.
    bool Start_Driver(COORDINATE& coord) override;
    void Walk(RecordWalker& w);
    static constexpr int RecordSize = DriveClass::RecordSize + 2;
    void Decode_Pointers() override;

    QVPtr<VesselTypeClass> Class;
    // The shipyard service: sent to a shipyard or sub pen for repair, and
    // lying at one being repaired. A yard that goes takes both away from the
    // ships near it.
    uint8_t IsToRepair : 1 = 0;
    uint8_t IsSelfRepairing : 1 = 0;

    // A scenario is cleared: every ship goes from its heap.
    static void Clear_All() { Vessels.Release_All(); }
    // The scenario's [SHIPS] section. No ships are read from it or written
    // to it yet: the reader places none and the writer leaves the section
    // as the file has it.
    static void Read_Scenario_Section(INIClass& /*ini*/) {}
    static void Write_Scenario_Section(INIClass& /*ini*/) {}

    HEAP_ALLOCATION(Vessels)
};
