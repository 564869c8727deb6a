#include "terrain/overlay.h"

#include "display/cell.h"
#include "editor/mapedit.h"
#include <cstdio>

#include "library/mix.h"
#include "model/names.h"
#include "terrain/theater.h"

namespace {

// Flags: 1 theater shape, 2 wall, 4 high wall, 8 ore, 16 wooden, 32 crate,
// 64 shown on the radar.
const OverlayTypeClass OverlayTypeTable[OVERLAY_COUNT] = {
    {0, "SBAG", 132, LAND_WALL, 1, 20, 2 | 64},
    {1, "CYCL", 133, LAND_WALL, 2, 10, 2 | 64},
    {2, "BRIK", 134, LAND_WALL, 3, 70, 2 | 4 | 64},
    {3, "BARB", 135, LAND_WALL, 1, 2, 2 | 64},
    {4, "WOOD", 136, LAND_WALL, 1, 2, 2 | 16 | 64},
    {5, "GOLD01", 460, LAND_ORE, 0, 0, 1 | 8 | 64},
    {6, "GOLD02", 460, LAND_ORE, 0, 0, 1 | 8 | 64},
    {7, "GOLD03", 460, LAND_ORE, 0, 0, 1 | 8 | 64},
    {8, "GOLD04", 460, LAND_ORE, 0, 0, 1 | 8 | 64},
    {9, "GEM01", 461, LAND_ORE, 0, 0, 1 | 8 | 64},
    {10, "GEM02", 461, LAND_ORE, 0, 0, 1 | 8 | 64},
    {11, "GEM03", 461, LAND_ORE, 0, 0, 1 | 8 | 64},
    {12, "GEM04", 461, LAND_ORE, 0, 0, 1 | 8 | 64},
    {13, "V12", 97, LAND_ROCK, 0, 0, 1},
    {14, "V13", 98, LAND_ROCK, 0, 0, 1},
    {15, "V14", 99, LAND_ROCK, 0, 0, 1},
    {16, "V15", 100, LAND_ROCK, 0, 0, 1},
    {17, "V16", 101, LAND_ROCK, 0, 0, 1},
    {18, "V17", 102, LAND_ROCK, 0, 0, 1},
    {19, "V18", 103, LAND_ROCK, 0, 0, 1},
    {20, "FPLS", 178, LAND_CLEAR, 0, 0, 64},
    {21, "WCRATE", 176, LAND_CLEAR, 0, 0, 32},
    {22, "SCRATE", 175, LAND_CLEAR, 0, 0, 32},
    {23, "FENC", 403, LAND_WALL, 2, 10, 2 | 64},
    {24, "WWCRATE", 177, LAND_WATER, 0, 0, 32},
};

}  // namespace

int OverlayTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(OverlayTypeTable, name);
}

OverlayTypeClass* OverlayTypeClass::From_Index(int type)
{
    if (!OverlayTypes.Is_Allocated(type)) return nullptr;
    return OverlayTypes.Raw_Ptr(type);
}

void OverlayTypeClass::Populate_Heap()
{
    for (const OverlayTypeClass& prototype : OverlayTypeTable) new OverlayTypeClass(prototype);
}

OverlayClass::OverlayClass(int type, CELL cell, int house) : OverlayClass()
{
    if (type < 0 || type >= OVERLAY_COUNT || !Map.Is_Valid_Cell(cell)) return;
    CellClass& c = Map[cell];
    c.OverlayType = uint8_t(type);
    c.OverlayData = 0;
    c.OwnerHouse = int8_t(house);
    c.Recalc_Land_Type();
    c.Redraw_Objects();
}

void OverlayTypeClass::Init_Theater(int theater)
{
    if (theater < 0 || theater >= THEATER_COUNT) return;
    for (int i = 0; i < OverlayTypes.Count(); i++) {
        OverlayTypeClass* type = OverlayTypes.Active_Ptr(i);
        char name[40];
        std::snprintf(name, sizeof name, "%s.%s", type->IniName, type->IsTheaterShape ? Theaters[theater].Suffix : "SHP");
        type->ImageData = MixArchiveClass::Retrieve(name);
    }
}
