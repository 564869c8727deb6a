// The data kit's map terrain: the icon sets of the 400 template types in
// each theater they exist in, the overlay, smudge and terrain object shapes
// with every frame the cells and objects draw, the shroud edges
// ("SHADOW.SHP", 47 frames), the writers of the scenario sections
// [OverlayPack], [SMUDGE] and [TERRAIN], and a busy test map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datakit/iniwriter.h"
#include "tools/datakit/mapwriter.h"

namespace datakit {

// A template row: its number, name and theater mask (1 temperate, 2 snow,
// 4 interior).
struct TemplateName {
    int Number;
    std::string Name;
    int Mask;
};
const std::vector<TemplateName>& Template_Names();
// The size in cells the kit gives a template (its icon map), and whether a
// position is left empty (255).
void Template_Size(int number, int& columns, int& rows);
bool Template_Gap(int number, int position);

// The overlays of every cell (0xFF none) as [OverlayPack]: two LCW blocks of
// 8,192 bytes behind their 4-byte headers, in Base64 entries of 70.
void Put_Overlay_Pack(IniWriter& ini, const std::vector<uint8_t>& overlays);
// [SMUDGE] entries: cell = name,cell,data.
struct SmudgeEntry {
    int Cell;
    std::string Name;
    int Data;
};
void Put_Smudges(IniWriter& ini, const std::vector<SmudgeEntry>& smudges);
// [TERRAIN] entries: cell = name.
struct TerrainEntry {
    int Cell;
    std::string Name;
};
void Put_Terrain(IniWriter& ini, const std::vector<TerrainEntry>& terrain);

// A temperate scenario crowded with everything the cells draw: mixed
// templates, walls, ore and gems, craters and scorch marks, and trees that
// overlap each other, over a playfield of 40 x 30 cells from (2, 2).
struct BusyMap {
    MapCells Cells;
    std::vector<uint8_t> Overlays = std::vector<uint8_t>(MAP_CELLS, 0xFF);
    std::vector<SmudgeEntry> Smudges;
    std::vector<TerrainEntry> Terrain;
};
BusyMap Busy_Map();
std::string Busy_Map_Text(const BusyMap& map);

// Writes the terrain files into the directory (each theater's icon sets,
// overlay, smudge and terrain shapes, "SHADOW.SHP"); files already there
// (written by other writers) are kept.
bool Write_Terrain_Data(const std::string& directory);

}  // namespace datakit
