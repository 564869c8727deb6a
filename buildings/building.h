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

    // From the class's own heap, null when it is full.
    static void* operator new(std::size_t) noexcept { return Buildings.Alloc(); }
    static void operator delete(void* pointer)
    {
        if (pointer == nullptr) return;
        Buildings.Free(pointer);
    }
};
QVPTR_HEAP(BuildingClass);
