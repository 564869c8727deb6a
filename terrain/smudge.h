// Smudges: craters, scorch marks and building bibs.
#pragma once

#include <cstddef>

#include "model/heap.h"
#include "model/object.h"
#include "model/qvptr.h"

constexpr int SMUDGE_COUNT = 15;

// The smudge types.
class SmudgeTypeClass;
extern TypedHeapClass<SmudgeTypeClass> SmudgeTypes;

class SmudgeTypeClass : public ObjectTypeClass {
public:
    SmudgeTypeClass(int id, const char* ini_name) : ObjectTypeClass(RTTI_SMUDGETYPE, id, 0, ini_name) {}

    HEAP_ALLOCATION(SmudgeTypes)
};
QVPTR_HEAP(SmudgeTypeClass);

// A smudge (crater, scorch mark, bib) while it is being placed: marking it
// on the map records it in its cells and deletes the object again, so one
// slot serves.
class SmudgeClass;
extern TypedHeapClass<SmudgeClass> Smudges;

class SmudgeClass : public ObjectClass {
public:
    SmudgeClass() : ObjectClass(RTTI_SMUDGE, Smudges.ID(this)) {}

    HEAP_ALLOCATION(Smudges)
};
QVPTR_HEAP(SmudgeClass);
