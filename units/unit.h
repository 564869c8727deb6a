// Ground vehicles and their types.
#pragma once

#include <cstddef>

#include "model/drive.h"
#include "model/heap.h"
#include "model/qvptr.h"

constexpr int UNIT_COUNT = 14;

// The ground vehicle types.
class UnitTypeClass;
extern TypedHeapClass<UnitTypeClass> UnitTypes;

class UnitTypeClass : public TechnoTypeClass {
public:
    UnitTypeClass(int id, const char* ini_name) : TechnoTypeClass(RTTI_UNITTYPE, id, 0, ini_name) {}

    // The type of a number from the type heap; null for a number the heap
    // does not hold.
    static UnitTypeClass* Type_By_Index(int number);

    HEAP_ALLOCATION(UnitTypes)
};
QVPTR_HEAP(UnitTypeClass);

// A ground vehicle.
class UnitClass;
extern TypedHeapClass<UnitClass> Units;

class UnitClass : public DriveClass {
public:
    UnitClass() : DriveClass(RTTI_UNIT, Units.ID(this)) {}

    HEAP_ALLOCATION(Units)
};
