// Where a house may put a new building: near its base. The placement cursor
// asks it as the mouse moves, and the placement order asks it again when it
// is carried out, for the house that gave it.
#pragma once

#include <cstdint>

#include "model/coord.h"

class HouseClass;
class ObjectTypeClass;

// Whether a building of the type may stand with the top-left cell of its
// footprint at the cell for the house. By the type's "Adjacent": at 1 a
// footprint cell must touch (or be a side step from a cell touching) a base
// building of the house or, for a wall or by a bib, a cell the house owns;
// further out, the footprint's centre must lie within that many cells of a
// base building's edge. A footprint reaching off the playfield never passes;
// a type that is no building type always does. The footprint is the type's
// own unless one is given (offsets ended by REFRESH_EOL).
bool Passes_Proximity_Check(const ObjectTypeClass* type, CELL cell, const HouseClass* house,
                            const int16_t* footprint = nullptr);
