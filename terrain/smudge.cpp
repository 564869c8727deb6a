#include "terrain/smudge.h"

#include <cstdio>

#include "editor/mapedit.h"
#include "library/mix.h"
#include "terrain/theater.h"

namespace {

const SmudgeTypeClass SmudgeTypeTable[SMUDGE_COUNT] = {
    {0, "CR1", 49, 1, 1, true, false},   {1, "CR2", 49, 1, 1, true, false},   {2, "CR3", 49, 1, 1, true, false},
    {3, "CR4", 49, 1, 1, true, false},   {4, "CR5", 49, 1, 1, true, false},   {5, "CR6", 49, 1, 1, true, false},
    {6, "SC1", 50, 1, 1, false, false},  {7, "SC2", 50, 1, 1, false, false},  {8, "SC3", 50, 1, 1, false, false},
    {9, "SC4", 50, 1, 1, false, false},  {10, "SC5", 50, 1, 1, false, false}, {11, "SC6", 50, 1, 1, false, false},
    {12, "BIB1", 171, 4, 2, false, true}, {13, "BIB2", 171, 3, 2, false, true}, {14, "BIB3", 171, 2, 2, false, true},
};

}  // namespace

void SmudgeTypeClass::Populate_Heap()
{
    for (const SmudgeTypeClass& prototype : SmudgeTypeTable) new SmudgeTypeClass(prototype);
}

SmudgeTypeClass* SmudgeTypeClass::From_Index(int type)
{
    if (!SmudgeTypes.Is_Allocated(type)) return nullptr;
    return SmudgeTypes.Raw_Ptr(type);
}

void SmudgeTypeClass::Init_Theater(int theater)
{
    if (theater < 0 || theater >= THEATER_COUNT) return;
    for (int i = 0; i < SmudgeTypes.Count(); i++) {
        SmudgeTypeClass* type = SmudgeTypes.Active_Ptr(i);
        char name[40];
        std::snprintf(name, sizeof name, "%s.%s", type->IniName, Theaters[theater].Suffix);
        type->ImageData = MixArchiveClass::Retrieve(name);
    }
}

SmudgeClass::SmudgeClass(int type, COORDINATE coord, int) : ObjectClass(RTTI_SMUDGE, Smudges.ID(this))
{
    CELL cell = Cell_Of_Coord(coord);
    Coord = Cell_Center_Coord(cell);
    if (!Map.Is_Valid_Cell(cell) || SmudgeTypeClass::From_Index(type) == nullptr) return;
    CellClass& place = Map[cell];
    if (place.SmudgeType != CELL_SMUDGE_NONE) return;
    place.SmudgeType = uint8_t(type);
    place.SmudgeData = 0;
    place.Redraw_Objects();
}
