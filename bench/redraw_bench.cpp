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

#include "busyscene.h"
#include "floor.h"
#include "timing.h"

namespace {

constexpr int W = 640;
constexpr int H = 384;

void Redraw_Whole_View(benchmark::State& state)
{
    BusyScene scene(false);
    auto own = [] {
        Map.Draw_Layer(true);
        benchmark::ClobberMemory();
    };
    Run_Against_Memcpy_Floor(state, W * H, own, "the view's 640 x 384 bytes");
}
BENCHMARK(Redraw_Whole_View);

// Back and forth by one cell, each step drawn in parts.
void Scroll_24_Pixels(benchmark::State& state)
{
    BusyScene scene(false);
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
    const std::vector<uint8_t> scrolled = scene.Pixels;
    reference();
    if (scene.Pixels != scrolled) {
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
