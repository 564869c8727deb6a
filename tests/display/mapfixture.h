// The map as a scenario leaves it, for the length of one test: the heaps,
// the template, overlay and smudge types, the 16,384 cells, a playfield and a
// land table in which every kind of ground can be crossed and built on.
#pragma once

#include <string>

#include "editor/mapedit.h"
#include "library/buffstraw.h"
#include "library/iconcache.h"
#include "library/mix.h"
#include "terrain/theater.h"
#include "model/heapfixture.h"
#include "model/ini.h"
#include "model/tables.h"
#include "shell/loop.h"
#include "shell/scenario.h"

class MapFixture {
public:
    explicit MapFixture(const RulesClass& rules = Rules_With_Trigger_Types()) : Heaps(rules, true)
    {
        TemplateTypeClass::Populate_Heap();
        SmudgeTypeClass::Populate_Heap();
        for (LandRowClass& row : LandTable) {
            for (FixedClass& speed : row.Speed) speed = FixedClass::From_Raw(255);
            row.Buildable = 1;
        }
        LandTable[LAND_WATER].Speed[0] = LandTable[LAND_WATER].Speed[1] = LandTable[LAND_WATER].Speed[2] =
            FixedClass::From_Raw(0);
        LandTable[LAND_WATER].Buildable = 0;
        Map.ArrayCellCount = MAP_CELL_TOTAL;
        Map.Alloc_Cells();
        Map.Clear_State();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        CurrentScenario = ScenarioClass();
        // Objects go onto the map only while a game runs.
        GameRunning = true;
    }
    ~MapFixture()
    {
        for (LandRowClass& row : LandTable) row = LandRowClass{};
        for (LayerClass& layer : DisplayLayers) layer.Clear();
        ScenarioInitDepth = 0;
        GameRunning = SavedRunning;
        Invalidate_Icon_Cache();
        delete TheaterArchive;
        TheaterArchive = nullptr;
        LastTheater = THEATER_NONE;
    }
    MapFixture(const MapFixture&) = delete;
    MapFixture& operator=(const MapFixture&) = delete;

private:
    GameHeaps Heaps;
    bool SavedRunning = GameRunning;
};

// INI text parsed as a scenario file would be.
inline bool Parse_Ini(INIClass& ini, const std::string& text)
{
    BufferStrawClass straw(text.data(), int(text.size()));
    return ini.Parse(straw);
}
