// Ships and their types.
#pragma once

#include <cstddef>

#include "model/drive.h"
#include "model/heap.h"
#include "model/qvptr.h"

constexpr int VESSEL_COUNT = 5;

// The ship types.
class VesselTypeClass;
extern TypedHeapClass<VesselTypeClass> VesselTypes;

class VesselTypeClass : public TechnoTypeClass {
public:
    VesselTypeClass(int id, const char* ini_name) : TechnoTypeClass(RTTI_VESSELTYPE, id, 0, ini_name) {}

    // The type of a number from the type heap; null for a number the heap
    // does not hold.
    static VesselTypeClass* Type_By_Index(int number);

    HEAP_ALLOCATION(VesselTypes)
};
QVPTR_HEAP(VesselTypeClass);

// A ship.
class VesselClass;
extern TypedHeapClass<VesselClass> Vessels;

class VesselClass : public DriveClass {
public:
    VesselClass() : DriveClass(RTTI_VESSEL, Vessels.ID(this)) {}

    HEAP_ALLOCATION(Vessels)
};
