// Writer of the map part of scenario files: the packed cell data of
// [MapPack] (each cell's template number and icon, cut into LCW blocks of
// 8,192 bytes behind a 4-byte header, Base64 text in entries of 70
// characters), and the data set's scenario.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datakit/iniwriter.h"

namespace datakit {

constexpr int MAP_CELLS = 128 * 128;

// The ground of every cell: template number (0xFFFF none) and icon.
struct MapCells {
    std::vector<uint16_t> Templates = std::vector<uint16_t>(MAP_CELLS, 0xFFFF);
    std::vector<uint8_t> Icons = std::vector<uint8_t>(MAP_CELLS, 0);
    // Paints a template of columns x rows with its top-left at the cell.
    void Paint(int cell, uint16_t type, int columns, int rows);
};

// The packed bytes: all templates then all icons, or, for scenario files
// of format level below 3, each cell's template and icon together.
std::vector<uint8_t> Pack_Map(const MapCells& cells, bool interleaved = false);
// The section's entries "1", "2", ... of 70 Base64 characters each.
void Put_Base64_Section(IniWriter& ini, const std::string& section, const std::vector<uint8_t>& data);

// The data set's first scenario: a temperate map with [Map], [Waypoints],
// [CellTriggers] and [MapPack].
std::string Scenario_Text();

// A pool of water in the mission's first view, south-east of home below the
// road, that vehicles drive round: its top-left cell and its size.
constexpr int KIT_POOL_CELL = 45 * 128 + 34;
constexpr int KIT_POOL_WIDTH = 4;
constexpr int KIT_POOL_HEIGHT = 2;
// The sea along the map's south edge: its first row, six rows deep across
// the whole playfield.
constexpr int KIT_SEA_ROW = 72;

}  // namespace datakit

namespace datakit {

// Writes the map display's pictures into the directory: "TRANS.ICN" (the
// placement squares: 0 allowed, 1 the editor's, 2 refused) and
// "FLAGFLY.SHP" (a flag in 14 frames), the temperate and snow icon sets of
// the large bridge in its three states ("BRIDGE1", "BRIDGE1H" damaged,
// "BRIDGE1D" fallen), and the scenario "SCG01EA.INI".
bool Write_Map_Data(const std::string& directory);

}  // namespace datakit
