// The tactical view of a crowded map: a whole redraw of its 640 x 384
// pixels against a memcpy of as many bytes (a floor, not a goal), and a
// 24-pixel scroll (the moved picture and the uncovered strips) against the
// whole redraw of the same view, which it must equal. Each pair is timed in
// turns in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/display.h"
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

constexpr int W = 640;
constexpr int H = 384;

// The data set written once into a folder of its own, its archives open,
// and the kit's busy map read as a scenario and revealed.
class BusyScene {
public:
    BusyScene() : Page(640, 400, Pixels.data(), int32_t(Pixels.size()))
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
        Map.ArrayCellCount = MAP_CELL_TOTAL;
        Map.Alloc_Cells();
        Map.Init_Once();
        Map.Clear_State();
        GameRunning = true;
        Read_Busy_View([](int x, int) { return x > 6; });
        Set_Draw_Page(&Page);
        ScenarioInitDepth++;
        Map.Set_Tactical_Position(XY_Coord(6 * 256, 6 * 256));
        ScenarioInitDepth--;
        Map.Draw_Layer(true);
    }
    std::vector<uint8_t> Pixels = std::vector<uint8_t>(640 * 400, 0);
    PixelBufferClass Page;
};

BusyScene& Scene()
{
    static BusyScene scene;
    return scene;
}

std::vector<uint8_t> Page_Pixels() { return Scene().Pixels; }

void Redraw_Whole_View(benchmark::State& state)
{
    Scene();
    std::vector<uint8_t> from(W * H, 1);
    std::vector<uint8_t> to(W * H);
    auto own = [] {
        Map.Draw_Layer(true);
        benchmark::ClobberMemory();
    };
    auto floor = [&] {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    };
    for (auto _ : state) own();
    const auto [floor_time, own_time] = Fastest_In_Turns(floor, own, 0.2);
    state.counters["vs_memcpy"] = own_time / floor_time;
    state.SetBytesProcessed(state.iterations() * W * H);
    state.SetLabel("floor, not a goal: a memcpy of the view's 640 x 384 bytes");
}
BENCHMARK(Redraw_Whole_View);

// Back and forth by one cell, each step drawn in parts.
void Scroll_24_Pixels(benchmark::State& state)
{
    Scene();
    int step = 0;
    auto own = [&] {
        int x = 6 * 256 + ((step++ & 1) != 0 ? 0 : 256);
        Map.Set_Tactical_Position(XY_Coord(uint16_t(x), 6 * 256));
        Map.Draw_Layer(false);
        benchmark::ClobberMemory();
    };
    auto reference = [] {
        Map.Draw_Layer(true);
        benchmark::ClobberMemory();
    };
    // The same view either way: a scroll drawn in parts equals its whole
    // redraw.
    own();
    const std::vector<uint8_t> scrolled = Page_Pixels();
    reference();
    if (Page_Pixels() != scrolled) {
        state.SkipWithError("the scroll drew another picture than the whole redraw");
        return;
    }
    for (auto _ : state) own();
    const auto [reference_time, own_time] = Fastest_In_Turns(reference, own, 0.2);
    state.counters["vs_whole_redraw"] = own_time / reference_time;
    state.SetBytesProcessed(state.iterations() * W * H);
    state.SetLabel("reference: the whole redraw of the same view");
}
BENCHMARK(Scroll_24_Pixels);

}  // namespace
