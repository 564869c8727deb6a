// The path finder against a plain A* search over the same cells with the
// same cell costs (the object's cell-entry test through the same table), on
// 100 seeded 128 x 128 maps of scattered rock and walls, ten searches a map
// between open cells 10 to 60 cells apart.
//
// Counters: cells costed (cell-entry tests) per search by each and their
// ratio (path finder / A*), time per search of each and the ratio, the mean
// path cost of each over the searches both reached (A*'s is the least
// possible), and how many searches each brought to the goal.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "editor/mapedit.h"
#include "model/findpath.h"
#include "model/foot.h"
#include "timing.h"

namespace {

constexpr int MAP_COUNT = 100;
constexpr int SEARCHES_PER_MAP = 10;
constexpr int BUFFER_SIZE = 300;
constexpr int THRESHOLD = 1;

// A mover whose cell-entry test reads the cell's land and counts the tests.
class BenchMover : public FootClass {
public:
    BenchMover() : FootClass(RTTI_UNIT, 0, -1) {}
    MoveResult Can_Enter_Cell(CELL cell, int /*facing*/ = -1) const override
    {
        ++Tests;
        const CellClass& c = Map[cell];
        if (c.LandType == LAND_ROCK) return MOVE_NO;
        if (c.LandType == LAND_WALL) return MOVE_DESTROYABLE;
        if (c.LandType == LAND_ROUGH) return MOVE_MOVING_BLOCK;
        return MOVE_OK;
    }
    mutable long Tests = 0;
};

uint32_t Seed = 1;
uint32_t Next()
{
    Seed = Seed * 1103515245u + 12345u;
    return (Seed >> 16) & 0x7FFF;
}

struct BenchMap {
    std::vector<uint8_t> Land;
    std::vector<std::pair<CELL, CELL>> Searches;
};

std::vector<BenchMap> Make_Maps()
{
    std::vector<BenchMap> maps(MAP_COUNT);
    Seed = 20261227;
    for (BenchMap& map : maps) {
        map.Land.assign(MAP_CELL_TOTAL, LAND_CLEAR);
        for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
            int r = int(Next() % 100);
            map.Land[size_t(cell)] = r < 4 ? LAND_ROCK : r < 6 ? LAND_ROUGH : LAND_CLEAR;
        }
        // Walls of rock and some of wall, across and along.
        for (int i = 0; i < 120; ++i) {
            int x = int(Next() % 128), y = int(Next() % 128), length = 3 + int(Next() % 20);
            bool across = Next() % 2 != 0;
            uint8_t land = Next() % 5 == 0 ? LAND_WALL : LAND_ROCK;
            for (int k = 0; k < length; ++k) {
                CELL cell = across ? Offset_Cell(x + 128 * y, k, 0) : Offset_Cell(x + 128 * y, 0, k);
                if (cell != -1) map.Land[size_t(cell)] = land;
            }
        }
        while (int(map.Searches.size()) < SEARCHES_PER_MAP) {
            CELL from = CELL(Next() % MAP_CELL_TOTAL);
            CELL goal = Offset_Cell(from, int(Next() % 121) - 60, int(Next() % 121) - 60);
            if (goal == -1 || map.Land[size_t(from)] != LAND_CLEAR || map.Land[size_t(goal)] != LAND_CLEAR) continue;
            int dx = std::abs((from & 127) - (goal & 127)), dy = std::abs((from >> 7) - (goal >> 7));
            int distance = dx > dy ? dx : dy;
            if (distance < 10 || distance > 60) continue;
            map.Searches.emplace_back(from, goal);
        }
    }
    return maps;
}

void Load(const BenchMap& map)
{
    for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) Map[CELL(cell)].LandType = map.Land[size_t(cell)];
}

// A plain A* over the eight neighbours with the path finder's cell costs;
// the heuristic is the larger axis distance (every step costs at least 1).
class PlainAStar {
public:
    // The least cost to the goal, or -1 when it cannot be reached.
    int Search(const FootClass& mover, CELL from, CELL goal)
    {
        std::fill(Best.begin(), Best.end(), INT32_MAX);
        std::fill(Closed.begin(), Closed.end(), 0);
        Heap.clear();
        Best[size_t(from)] = 0;
        Push(from, Heuristic(from, goal));
        while (!Heap.empty()) {
            Entry top = Pop();
            CELL cell = top.Cell;
            if (Closed[size_t(cell)]) continue;
            Closed[size_t(cell)] = 1;
            if (cell == goal) return Best[size_t(cell)];
            for (int d = 0; d < 8; ++d) {
                CELL next = Adjacent_Cell(cell, d);
                if (next == -1 || Closed[size_t(next)]) continue;
                int cost = mover.Path_Cell_Cost(next, d, -1, THRESHOLD);
                if (cost == 0) continue;
                int g = Best[size_t(cell)] + cost;
                if (g < Best[size_t(next)]) {
                    Best[size_t(next)] = g;
                    Push(next, g + Heuristic(next, goal));
                }
            }
        }
        return -1;
    }

private:
    struct Entry {
        int F;
        CELL Cell;
    };
    static int Heuristic(CELL a, CELL b)
    {
        int dx = std::abs((a & 127) - (b & 127)), dy = std::abs((a >> 7) - (b >> 7));
        return dx > dy ? dx : dy;
    }
    static bool Later(const Entry& a, const Entry& b) { return a.F != b.F ? a.F > b.F : a.Cell > b.Cell; }
    void Push(CELL cell, int f)
    {
        Heap.push_back({f, cell});
        std::push_heap(Heap.begin(), Heap.end(), Later);
    }
    Entry Pop()
    {
        std::pop_heap(Heap.begin(), Heap.end(), Later);
        Entry e = Heap.back();
        Heap.pop_back();
        return e;
    }
    std::vector<int> Best = std::vector<int>(MAP_CELL_TOTAL);
    std::vector<uint8_t> Closed = std::vector<uint8_t>(MAP_CELL_TOTAL);
    std::vector<Entry> Heap;
};

CELL Path_End(const PathRecord* path)
{
    CELL cell = path->Start;
    for (int i = 0; i < path->Length && path->Moves[i] <= 7; ++i) cell = Adjacent_Cell(cell, path->Moves[i]);
    return cell;
}

void BM_PathFinder_Vs_AStar(benchmark::State& state)
{
    static const std::vector<BenchMap> maps = Make_Maps();
    Map.Alloc_Cells();
    BenchMover mover;
    PlainAStar astar;
    uint8_t buffer[BUFFER_SIZE];
    using Clock = std::chrono::steady_clock;

    double finder_seconds = 0, astar_seconds = 0;
    long finder_tests = 0, astar_tests = 0, searches = 0;
    long finder_reached = 0, astar_reached = 0, both = 0;
    long finder_cost = 0, astar_cost = 0;
    for (auto _ : state) {
        for (const BenchMap& map : maps) {
            Load(map);
            for (const auto& [from, goal] : map.Searches) {
                mover.Coord = Cell_Center_Coord(from);
                mover.Tests = 0;
                auto start = Clock::now();
                PathRecord* path = mover.Search_Path(goal, buffer, BUFFER_SIZE, THRESHOLD);
                finder_seconds += std::chrono::duration<double>(Clock::now() - start).count();
                finder_tests += mover.Tests;
                bool reached = Path_End(path) == goal;
                int cost = path->Cost;
                Keep(path);

                mover.Tests = 0;
                start = Clock::now();
                int least = astar.Search(mover, from, goal);
                astar_seconds += std::chrono::duration<double>(Clock::now() - start).count();
                astar_tests += mover.Tests;

                ++searches;
                finder_reached += reached;
                astar_reached += least >= 0;
                if (reached && least >= 0) {
                    ++both;
                    finder_cost += cost;
                    astar_cost += least;
                }
            }
        }
    }
    Map.Free_Cells();
    double n = double(searches);
    state.counters["finder_cells"] = double(finder_tests) / n;
    state.counters["astar_cells"] = double(astar_tests) / n;
    state.counters["cells_ratio"] = double(finder_tests) / double(astar_tests);
    state.counters["finder_us"] = finder_seconds * 1e6 / n;
    state.counters["astar_us"] = astar_seconds * 1e6 / n;
    state.counters["time_ratio"] = finder_seconds / astar_seconds;
    state.counters["finder_cost"] = both ? double(finder_cost) / double(both) : 0;
    state.counters["astar_cost"] = both ? double(astar_cost) / double(both) : 0;
    state.counters["finder_reached"] = double(finder_reached) / n;
    state.counters["astar_reached"] = double(astar_reached) / n;
}
BENCHMARK(BM_PathFinder_Vs_AStar)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
