// The radar over a crowded map: the whole redraw of its picture (the whole
// playfield at a pixel a cell, and the close view at three) against a
// memcpy of its 128 x 128 map area (a floor, timed in turns in the same
// run), and a render of 400 changed cells.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "display/radar.h"
#include "editor/mapedit.h"
#include "library/buffer.h"
#include "library/mix.h"
#include "model/tables.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "terrain/terrain.h"
#include "tests/support/busyview.h"
#include "timing.h"
#include "tools/datakit/datakit.h"

namespace {

constexpr int AREA = 128;

// The data set written once into a folder of its own, its archives open,
// the kit's busy map read as a scenario and seen whole, the view beside a
// shown sidebar and the radar on.
class RadarScene {
public:
    RadarScene()
    {
        std::filesystem::path data = std::filesystem::temp_directory_path() / "vantrel_drawing_bench";
        if (!std::filesystem::exists(data / "MAIN.MIX")) datakit::Build_Data_Set(data.string());
        std::filesystem::current_path(data);
        new MixArchiveClass("MAIN.MIX", nullptr);
        (new MixArchiveClass("VANTREL.MIX", nullptr))->Cache();
        Size_Type_Heaps();
        Size_Object_Heaps();
        TemplateTypeClass::Populate_Heap();
        OverlayTypeClass::Populate_Heap();
        SmudgeTypeClass::Populate_Heap();
        TerrainTypeClass::Populate_Heap();
        for (LandRowClass& row : LandTable) {
            for (FixedClass& speed : row.Speed) speed = FixedClass::From_Raw(255);
        }
        HiddenPage.Init(640, 400, nullptr, 0, 0);
        HiddenView.Attach(&HiddenPage, 0, 0, 640, 400);
        Set_Draw_Page(&HiddenView);
        Map.ArrayCellCount = MAP_CELL_TOTAL;
        Map.Alloc_Cells();
        Map.Init_Once();
        Map.Clear_State();
        GameRunning = true;
        Read_Busy_View([](int, int) { return true; });
        Map.Activate(1);
        ScenarioInitDepth++;
        Map.Set_Tactical_Position(XY_Coord(6 * 256, 6 * 256));
        ScenarioInitDepth--;
        Map.Radar_Activate(3);
        Map.Draw_Layer(true);
    }
    // The zoom wanted: the close view or the whole playfield.
    static void Zoom(bool close)
    {
        if (bool(Map.Zoomed) != close) Map.Toggle_Zoom(Cell_Of_Coord(Map.TacticalCoord));
        Map.Draw_Layer(true);
    }
};

RadarScene& Scene()
{
    static RadarScene scene;
    return scene;
}

void Radar_Whole_Redraw(benchmark::State& state, bool close)
{
    Scene();
    RadarScene::Zoom(close);
    auto own = [] {
        RadarFullRedraw = true;
        Map.RadarClass::Draw_Layer(false);
        benchmark::ClobberMemory();
    };
    std::vector<uint8_t> from(AREA * AREA, 1);
    std::vector<uint8_t> to(AREA * AREA);
    auto floor = [&] {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    };
    for (auto _ : state) own();
    const auto [floor_time, own_time] = Fastest_In_Turns(floor, own, 0.2);
    state.counters["vs_memcpy"] = own_time / floor_time;
    state.SetBytesProcessed(state.iterations() * AREA * AREA);
    state.SetLabel("floor, not a goal: a memcpy of the 128 x 128 map area");
}

void Radar_Whole_View(benchmark::State& state) { Radar_Whole_Redraw(state, false); }
BENCHMARK(Radar_Whole_View);

void Radar_Close_View(benchmark::State& state) { Radar_Whole_Redraw(state, true); }
BENCHMARK(Radar_Close_View);

// 400 cells of the whole view queued and drawn in one render.
void Radar_400_Cells(benchmark::State& state)
{
    Scene();
    RadarScene::Zoom(false);
    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < RADAR_PENDING_MAX; i++) {
            int x = Map.PlayfieldX + next % Map.PlayfieldWidth;
            int y = Map.PlayfieldY + (next / Map.PlayfieldWidth) % Map.PlayfieldHeight;
            Map.Queue_Radar_Cell(CELL(y * 128 + x));
            next = (next + 37) % (Map.PlayfieldWidth * Map.PlayfieldHeight);
        }
        Map.RadarClass::Draw_Layer(false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * RADAR_PENDING_MAX);
    state.SetLabel("no reference: 400 queued cells drawn in one render");
}
BENCHMARK(Radar_400_Cells);

}  // namespace
