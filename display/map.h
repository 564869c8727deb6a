// The map layer of the screen: the 128 x 128 cells of the map.
#pragma once

#include "display/cell.h"
#include "model/vector.h"

class MapClass {
public:
    MapClass() = default;
    virtual ~MapClass() = default;

    // Sizes the cell array to every cell of the map, each knowing its number.
    void Alloc_Cells();
    void Free_Cells() { Cells.Clear(); }

    // The cell of a number 0 .. MAP_CELL_TOTAL - 1 (not range-checked).
    CellClass& operator[](CELL cell) { return Cells[cell]; }
    const CellClass& operator[](CELL cell) const { return Cells[cell]; }

    // True when the number names a cell of the map and the cells exist.
    bool Is_Valid_Cell(int cell) const { return cell >= 0 && cell < Cells.Length(); }

    VectorClass<CellClass> Cells;
};
