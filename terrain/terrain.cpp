#include "terrain/terrain.h"

#include "model/names.h"

namespace {

// The tree names skip 04 and 09.
const TerrainTypeClass TerrainTypeTable[TERRAIN_COUNT] = {
    {0, "T01"}, {1, "T02"}, {2, "T03"}, {3, "T05"}, {4, "T06"}, {5, "T07"}, {6, "T08"},
    {7, "T10"}, {8, "T11"}, {9, "T12"}, {10, "T13"}, {11, "T14"}, {12, "T15"}, {13, "T16"}, {14, "T17"},
    {15, "TC01"}, {16, "TC02"}, {17, "TC03"}, {18, "TC04"}, {19, "TC05"},
    {20, "ICE01"}, {21, "ICE02"}, {22, "ICE03"}, {23, "ICE04"}, {24, "ICE05"},
    {25, "BOXES01"}, {26, "BOXES02"}, {27, "BOXES03"}, {28, "BOXES04"}, {29, "BOXES05"},
    {30, "BOXES06"}, {31, "BOXES07"}, {32, "BOXES08"}, {33, "BOXES09"},
};

}  // namespace

int TerrainTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(TerrainTypeTable, name);
}

TerrainTypeClass* TerrainTypeClass::From_Index(int type)
{
    if (!TerrainTypes.Is_Allocated(type)) return nullptr;
    return TerrainTypes.Raw_Ptr(type);
}

void TerrainTypeClass::Populate_Heap()
{
    for (const TerrainTypeClass& prototype : TerrainTypeTable) new TerrainTypeClass(prototype);
}
