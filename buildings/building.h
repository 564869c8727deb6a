// A building on the map.
#pragma once

#include <cstddef>

#include "model/heap.h"
#include "model/qvptr.h"
#include "model/techno.h"

class BuildingClass;
extern TypedHeapClass<BuildingClass> Buildings;

class BuildingClass : public TechnoClass {
public:
    BuildingClass() : TechnoClass(RTTI_BUILDING, Buildings.ID(this)) {}

    HEAP_ALLOCATION(Buildings)
};
QVPTR_HEAP(BuildingClass);
