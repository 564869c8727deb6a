#include "display/map.h"

void MapClass::Alloc_Cells()
{
    if (Cells.Length() != MAP_CELL_TOTAL && !Cells.Resize(MAP_CELL_TOTAL)) return;
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) Cells[cell].CellNumber = int16_t(cell);
}
