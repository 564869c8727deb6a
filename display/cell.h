// One square of the 128 x 128 map.
#pragma once

#include <cstdint>

#include "model/coord.h"

class CellClass {
public:
    CellClass() : CellNumber(0) {}

    CELL Cell_Number() const { return CellNumber; }
    // The centre of the cell.
    COORDINATE Cell_Coord() const { return Cell_Center_Coord(CellNumber); }

    bool operator==(const CellClass& other) const { return CellNumber == other.CellNumber; }

    int16_t CellNumber;  // the cell's index in the map's array
};
