// Aircraft: helicopters and planes, and their types.
#pragma once

#include <cstddef>

#include "model/foot.h"
#include "model/heap.h"
#include "model/qvptr.h"

constexpr int AIRCRAFT_NONE = -1;
constexpr int AIRCRAFT_COUNT = 7;

// The aircraft types.
class AircraftTypeClass;
extern TypedHeapClass<AircraftTypeClass> AircraftTypes;

class AircraftTypeClass : public TechnoTypeClass {
public:
    AircraftTypeClass(int id, const char* ini_name, int full_name = 0, bool plane = false)
        : TechnoTypeClass(RTTI_AIRCRAFTTYPE, id, full_name, ini_name), IsPlane(plane)
    {
    }

    // The type number of an INI name, ignoring case; -1 for none or null.
    static int Type_From_Name(const char* name);
    // The type of a number from the type heap; null for a number the heap
    // does not hold.
    static AircraftTypeClass* Type_By_Index(int number);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();

    // A aircraft of the type for the house, not on the map; null when the
    // heap is full or there is no house.
    ObjectClass* Create_Object(HouseClass* house) const override;
    // A aircraft of the type for the house placed at the centre of the cell;
    // false (and nothing left over) when it could not be made or placed.
    bool Create_At_Cell(CELL cell, HousesType house) const override;

    // A fixed-wing aircraft: it lands only on an airfield, never on a
    // helipad or at a service depot.
    bool IsPlane;

    HEAP_ALLOCATION(AircraftTypes)
};
QVPTR_HEAP(AircraftTypeClass);

// An aircraft.
class AircraftClass;
extern TypedHeapClass<AircraftClass> Aircraft;

class AircraftClass : public FootClass {
public:
    // A aircraft of a type for the house of a house type number, in limbo
    // with the type's full strength.
    AircraftClass(int type, int house);

    // The load-time form: the class chain and the kind; the record is read
    // after.
    explicit AircraftClass(NoInitClass x) : FootClass(RTTI_AIRCRAFT, x) {}
    // Its house counts it out.
    ~AircraftClass() override;

    const ObjectTypeClass& Type_Class() const override;
    // The facing it stands on a pad with: the transport 0, a plane 64, the
    // other helicopters 32.
    int Landing_Facing() const;
    void Walk(RecordWalker& w);
    static constexpr int RecordSize = FootClass::RecordSize + 1;
    void Decode_Pointers() override;

    QVPtr<AircraftTypeClass> Class;

    // A scenario is cleared: every aircraft goes from its heap.
    static void Clear_All() { Aircraft.Release_All(); }

    HEAP_ALLOCATION(Aircraft)
};
QVPTR_HEAP(AircraftClass);
