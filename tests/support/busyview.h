// The data kit's busy map as the tactical view shows it, for the tests and
// benchmarks that draw a crowded view: the map, terrain, overlay and smudge
// sections read into the game's map as a scenario's are, the cells the
// caller picks revealed (fully visible where no shroud edge runs), and the
// view over the whole tactical area. The object heaps and type heaps must
// be ready, the cells allocated and the map's one-time set-up done.
#pragma once

#include <string>

#include "display/display.h"
#include "editor/mapedit.h"
#include "library/buffstraw.h"
#include "model/ini.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/terrain.h"
#include "tools/datakit/terrainart.h"

// Seen (column, row) answers whether the player has seen a cell. True when
// the map section was taken.
template <class Seen>
bool Read_Busy_View(Seen seen)
{
    std::string text = datakit::Busy_Map_Text(datakit::Busy_Map());
    BufferStrawClass straw(text.data(), int(text.size()));
    INIClass ini;
    if (!ini.Parse(straw)) return false;
    ScenarioInitDepth++;
    bool read = Map.Read_Scenario_Section(ini);
    TerrainClass::Read_Scenario_Section(ini);
    OverlayClass::Read_Scenario_Section(ini);
    SmudgeClass::Read_Scenario_Section(ini);
    ScenarioInitDepth--;
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) Map[CELL(cell)].IsRevealed = seen(cell & 127, cell >> 7);
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) {
        CellClass& c = Map[CELL(cell)];
        c.IsFullyVisible = c.IsRevealed && Map.Shroud_Edge(CELL(cell)) == -1;
    }
    Map.Set_View_Dimensions(0, 16, -1, -1);
    return read;
}
