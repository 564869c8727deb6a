// Numbering the map's connected areas (Zone_Reset, a scan-line flood fill)
// over a map of islands and lakes. The reference, timed in the same run, is
// a plain flood fill with an explicit stack over the same cells, asking the
// same passability of each (clear to place, or a wall), four neighbours a
// cell. "vs_ref" is how many times slower ours is (1.0 = as fast).
#include <benchmark/benchmark.h>

#include <vector>

#include "editor/mapedit.h"
#include "model/tables.h"
#include "timing.h"

namespace {

// The map, laid out at each call since a benchmark run in between may have
// freed or changed it: ground everywhere, water in a pattern of lakes and
// rivers that leaves many separate islands.
void Set_Up_Map()
{
    for (LandRowClass& row : LandTable) {
        for (FixedClass& speed : row.Speed) speed = FixedClass::From_Raw(255);
        row.Buildable = 1;
    }
    for (int kind = 0; kind < 3; kind++) LandTable[LAND_WATER].Speed[kind] = FixedClass::From_Raw(0);
    Map.ArrayCellCount = MAP_CELL_TOTAL;
    Map.Alloc_Cells();
    Map.Init_Cells();
    Map.Set_Map_Dimensions(1, 1, 126, 126);
    uint32_t state = 2463534242u;
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        int x = cell & 127;
        int y = cell >> 7;
        bool river = x % 17 == 0 || y % 23 == 0;
        bool lake = state % 7 == 0;
        Map[CELL(cell)].LandType = (river || lake) ? LAND_WATER : LAND_CLEAR;
        if (river && (state % 11) == 0) Map[CELL(cell)].LandType = LAND_WALL;
    }
}

bool Passable(int cell)
{
    const CellClass& c = Map[CELL(cell)];
    return Map.In_Playfield(cell) && (c.Is_Clear_To_Place() || c.LandType == LAND_WALL);
}

int Plain_Flood_Fill(std::vector<uint8_t>& zone, std::vector<int>& stack)
{
    std::fill(zone.begin(), zone.end(), 0);
    int zones = 0;
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) {
        if (zone[size_t(cell)] || !Passable(cell)) continue;
        zones++;
        zone[size_t(cell)] = uint8_t(zones);
        stack.push_back(cell);
        while (!stack.empty()) {
            int at = stack.back();
            stack.pop_back();
            int x = at & 127;
            int next[4] = {at - 128, at + 128, x > 0 ? at - 1 : -1, x < 127 ? at + 1 : -1};
            for (int n : next) {
                if (n < 0 || n >= MAP_CELL_TOTAL || zone[size_t(n)] || !Passable(n)) continue;
                zone[size_t(n)] = uint8_t(zones);
                stack.push_back(n);
            }
        }
    }
    return zones;
}

void BM_Zone_Reset(benchmark::State& state)
{
    Set_Up_Map();
    for (auto _ : state) Keep(Map.Zone_Reset());
    auto own_call = [] { Keep(Map.Zone_Reset()); };
    std::vector<uint8_t> zone(MAP_CELL_TOTAL);
    std::vector<int> stack;
    stack.reserve(MAP_CELL_TOTAL);
    auto reference_call = [&] { Keep(Plain_Flood_Fill(zone, stack)); };
    // Timed in turns: noise on a shared machine falls on both alike.
    const auto [own, reference] = Fastest_In_Turns(own_call, reference_call);
    state.counters["vs_ref"] = own / reference;
    state.counters["zones"] = Map.Zone_Reset();
    state.SetLabel("reference: a plain stack flood fill over the same cells");
}
BENCHMARK(BM_Zone_Reset);

}  // namespace
