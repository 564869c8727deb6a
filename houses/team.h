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

    HEAP_ALLOCATION(Teams)
};
QVPTR_HEAP(TeamClass);
