// The radar over a crowded map: the whole redraw of its picture (the whole
// playfield at a pixel a cell, and the close view at three) against a
// memcpy of its 128 x 128 map area (a floor, timed in turns in the same
// run), and a render of 400 changed cells.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "busyscene.h"
#include "display/radar.h"
#include "floor.h"
#include "timing.h"

namespace {

constexpr int AREA = 128;

// The zoom wanted: the close view or the whole playfield.
void Zoom(bool close)
{
    if (bool(Map.Zoomed) != close) Map.Toggle_Zoom(Cell_Of_Coord(Map.TacticalCoord));
    Map.Draw_Layer(true);
}

void Radar_Whole_Redraw(benchmark::State& state, bool close)
{
    BusyScene scene(true);
    Zoom(close);
    auto own = [] {
        RadarFullRedraw = true;
        Map.RadarClass::Draw_Layer(false);
        benchmark::ClobberMemory();
    };
    Run_Against_Memcpy_Floor(state, AREA * AREA, own, "the 128 x 128 map area");
}

void Radar_Whole_View(benchmark::State& state) { Radar_Whole_Redraw(state, false); }
BENCHMARK(Radar_Whole_View);

void Radar_Close_View(benchmark::State& state) { Radar_Whole_Redraw(state, true); }
BENCHMARK(Radar_Close_View);

// 400 cells of the whole view queued and drawn in one render.
void Radar_400_Cells(benchmark::State& state)
{
    BusyScene scene(true);
    Zoom(false);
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
