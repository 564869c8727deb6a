// An aircraft: helicopters and planess and their types.
#pragma once

#include <cstddef>

#include "model/foot.h"
#include "model/heap.h"
#include "model/qvptr.h"

constexpr int AIRCRAFT_COUNT = 7;

// The aircraft types.
class AircraftTypeClass;
extern TypedHeapClass<AircraftTypeClass> AircraftTypes;

class AircraftTypeClass : public TechnoTypeClass {
public:
    AircraftTypeClass(int id, const char* ini_name) : TechnoTypeClass(RTTI_AIRCRAFTTYPE, id, 0, ini_name) {}

    // The type of a number from the type heap; null for a number the heap
    // does not hold.
    static AircraftTypeClass* Type_By_Index(int number);

    HEAP_ALLOCATION(AircraftTypes)
};
QVPTR_HEAP(AircraftTypeClass);

// An aircraft: helicopters and planes.
class AircraftClass;
extern TypedHeapClass<AircraftClass> Aircraft;

class AircraftClass : public FootClass {
public:
    AircraftClass() : FootClass(RTTI_AIRCRAFT, Aircraft.ID(this)) {}

    HEAP_ALLOCATION(Aircraft)
};
QVPTR_HEAP(AircraftClass);
