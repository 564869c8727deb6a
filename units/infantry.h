// Foot soldiers and their types.
#pragma once

#include <cstddef>

#include "model/foot.h"
#include "model/heap.h"
#include "model/qvptr.h"

constexpr int INFANTRY_COUNT = 24;

// The infantry types.
class InfantryTypeClass;
extern TypedHeapClass<InfantryTypeClass> InfantryTypes;

class InfantryTypeClass : public TechnoTypeClass {
public:
    InfantryTypeClass(int id, const char* ini_name) : TechnoTypeClass(RTTI_INFANTRYTYPE, id, 0, ini_name) {}

    // The type of a number from the type heap; null for a number the heap
    // does not hold.
    static InfantryTypeClass* Type_By_Index(int number);

    HEAP_ALLOCATION(InfantryTypes)
};
QVPTR_HEAP(InfantryTypeClass);

// A foot soldier.
class InfantryClass;
extern TypedHeapClass<InfantryClass> Infantry;

class InfantryClass : public FootClass {
public:
    InfantryClass() : FootClass(RTTI_INFANTRY, Infantry.ID(this)) {}

    HEAP_ALLOCATION(Infantry)
};
QVPTR_HEAP(InfantryClass);
