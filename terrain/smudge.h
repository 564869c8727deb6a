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
    SmudgeTypeClass(int id, const char* ini_name, int full_name, uint8_t columns, uint8_t rows, bool crater, bool bib)
        : ObjectTypeClass(RTTI_SMUDGETYPE, id, full_name, ini_name),
          Columns(columns),
          Rows(rows),
          IsCrater(crater),
          IsBib(bib)
    {
    }

    HEAP_ALLOCATION(SmudgeTypes)

    // Copies the 15 prototypes into the type heap, in number order.
    static void Populate_Heap();
    // The type of a number; null for one the heap does not hold.
    static SmudgeTypeClass* From_Index(int type);
    // Finds each type's shape for the theater ("%s" with the theater's
    // extension) in the cached archives.
    static void Init_Theater(int theater);

    uint8_t Columns;
    uint8_t Rows;
    uint32_t IsCrater : 1;
    uint32_t IsBib : 1;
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
    // A scorch mark or crater of the type at the centre of the coordinate's
    // cell, for a house (-1 none): the cell takes the mark at once (a cell
    // that has one keeps it). The object has no further use; its maker
    // deletes it.
    SmudgeClass(int type, COORDINATE coord, int house = -1);

    HEAP_ALLOCATION(Smudges)
};
QVPTR_HEAP(SmudgeClass);
