// A team of the scenario's AI.
#pragma once

#include <cstddef>

#include "model/heap.h"
#include "model/abstract.h"
#include "model/qvptr.h"

class TeamClass;
extern TypedHeapClass<TeamClass> Teams;

class TeamClass : public AbstractClass {
public:
    TeamClass() : AbstractClass(RTTI_TEAM, Teams.ID(this)) {}

    // From the class's own heap, null when it is full.
    static void* operator new(std::size_t) noexcept { return Teams.Alloc(); }
    static void operator delete(void* pointer)
    {
        if (pointer == nullptr) return;
        Teams.Free(pointer);
    }
};
QVPTR_HEAP(TeamClass);
