// The tactical view of a crowded map: a whole redraw of its 640 x 384
// pixels against a memcpy of as many bytes, and a 24-pixel scroll (the
// moved picture and the uncovered strips) against the whole redraw.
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
        std::filesystem::path data = std::filesystem::temp_directory_path() / "vantrel_redraw_bench";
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

void Redraw_Whole_View(benchmark::State& state)
{
    Scene();
    for (auto _ : state) {
        Map.Draw_Layer(true);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H);
}
BENCHMARK(Redraw_Whole_View);

void Memcpy_View(benchmark::State& state)
{
    std::vector<uint8_t> from(W * H, 1);
    std::vector<uint8_t> to(W * H);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H);
}
BENCHMARK(Memcpy_View);

// Back and forth by one cell, each step drawn in parts.
void Scroll_24_Pixels(benchmark::State& state)
{
    Scene();
    int step = 0;
    for (auto _ : state) {
        int x = 6 * 256 + ((step++ & 1) != 0 ? 0 : 256);
        Map.Set_Tactical_Position(XY_Coord(uint16_t(x), 6 * 256));
        Map.Draw_Layer(false);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * W * H);
}
BENCHMARK(Scroll_24_Pixels);

}  // namespace
