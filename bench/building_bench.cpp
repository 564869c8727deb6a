// Buildings on the kit's busy map: a logic frame of 300 standing buildings,
// against the techno part of the same logic that the building's extends, on
// the same buildings; and 100 buildings drawn into the tactical view,
// against the bare frames the drawing picks, drawn at the same places.
// "vs_ref" is how many times the reference's time the building's takes,
// both timed in turns in the same run. Each benchmark sets the scene up
// and takes it down again, so the others find the map and the display
// layers empty.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "busyscene.h"
#include "library/buffer.h"
#include "library/keyframe.h"
#include "library/mix.h"
#include "model/logic.h"
#include "model/qvfile.h"
#include "model/qvini.h"
#include "model/tables.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/shapedraw.h"
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "timing.h"
#include "terrain/terrain.h"
#include "terrain/theater.h"
#include "tests/model/heapfixture.h"
#include "tests/support/busyview.h"

namespace {

constexpr int BUILDINGS = 300;
constexpr int DRAWN = 100;

// The data set's archives open, the rules read, the busy map read as a
// scenario and all of it seen, and 300 buildings of two houses standing on
// it and the clear ground round it, finished.
class BuildingScene {
public:
    BuildingScene() : Page(640, 400, Pixels.data(), int32_t(Pixels.size())), Kit(false)
    {
        Read_Busy_Map([](int, int) { return true; });
        // The busy corner is too small for them all: the playfield grows to
        // the whole map, clear ground beyond it.
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        Set_Draw_Page(&Page);
        ScenarioInitDepth++;
        Map.Set_Tactical_Position(XY_Coord(6 * 256, 6 * 256));

        // People's houses: no computer sells or repairs while it is timed.
        for (int number : {1, 2}) {
            HouseClass* house = new HouseClass(number);
            house->IsHuman = 1;
            house->Credits = 1000000;
        }
        const char* const types[] = {"POWR", "PROC", "WEAP", "DOME", "GUN", "SILO", "TSLA", "FACT", "TENT", "FIX"};
        int n = 0;
        for (int y = 2; y < 124 && int(Standing.size()) < BUILDINGS; y += 4) {
            for (int x = 2; x < 122 && int(Standing.size()) < BUILDINGS; x += 4) {
                int type = BuildingTypeClass::Type_From_Name(types[n % 10]);
                BuildingClass* b = new BuildingClass(type, 1 + n % 2);
                ++n;
                if (b == nullptr) continue;
                if (!b->Unlimbo(Cell_Center_Coord(CELL(x + 128 * y)), 0)) {
                    delete b;
                    continue;
                }
                Standing.push_back(b);
            }
        }
        ScenarioInitDepth--;
    }
    ~BuildingScene()
    {
        // The buildings leave the display layers and the logic before
        // their heap is emptied: nothing points at freed buildings after.
        Empty_Display_Layers();
        Set_Draw_Page(&HiddenView);
        GameRunning = false;
        Kit.Heaps.reset();
    }
    BuildingScene(const BuildingScene&) = delete;
    BuildingScene& operator=(const BuildingScene&) = delete;

    std::vector<uint8_t> Pixels = std::vector<uint8_t>(640 * 400, 0);
    PixelBufferClass Page;
    KitRules Kit;
    std::vector<BuildingClass*> Standing;
};

// False, with the run marked, when the scene could not be set up whole.
bool Ready(benchmark::State& state, const BuildingScene& scene)
{
    if (scene.Standing.size() == size_t(BUILDINGS)) return true;
    state.SkipWithError("the buildings could not all be placed");
    return false;
}

void Building_Per_Tick_Logic_300(benchmark::State& state)
{
    BuildingScene scene;
    if (!Ready(state, scene)) return;
    auto own = [&] {
        ++Frame;
        for (BuildingClass* b : scene.Standing) b->Per_Tick_Logic();
        benchmark::ClobberMemory();
    };
    auto reference = [&] {
        ++Frame;
        for (BuildingClass* b : scene.Standing) b->TechnoClass::Per_Tick_Logic();
        benchmark::ClobberMemory();
    };
    for (auto _ : state) own();
    const auto [reference_time, own_time] = Fastest_In_Turns(reference, own, 0.2);
    state.counters["vs_ref"] = own_time / reference_time;
    state.SetItemsProcessed(state.iterations() * int64_t(scene.Standing.size()));
    state.SetLabel("reference: the techno part's per-tick logic on the same buildings");
}
BENCHMARK(Building_Per_Tick_Logic_300);

// Where the i-th drawn building goes in the view: ten to a row.
int Draw_X(int i) { return 24 + (i % 10) * 60; }
int Draw_Y(int i) { return 24 + (i / 10) * 36; }

void Building_Draw_At_100(benchmark::State& state)
{
    BuildingScene scene;
    if (!Ready(state, scene)) return;
    auto own = [&] {
        for (int i = 0; i < DRAWN; ++i) scene.Standing[size_t(i)]->Draw_At(Draw_X(i), Draw_Y(i), WINDOW_TACTICAL);
        benchmark::ClobberMemory();
    };
    auto reference = [&] {
        for (int i = 0; i < DRAWN; ++i) {
            const BuildingClass* b = scene.Standing[size_t(i)];
            UseTemporaryKeyframes = b->Class->IsTheaterImage;
            Draw_Shape_Frame(b->Image_Data(), b->Body_Frame(), Draw_X(i), Draw_Y(i), WINDOW_TACTICAL, 0);
            UseTemporaryKeyframes = false;
        }
        benchmark::ClobberMemory();
    };
    for (auto _ : state) own();
    const auto [reference_time, own_time] = Fastest_In_Turns(reference, own, 0.2);
    state.counters["vs_ref"] = own_time / reference_time;
    state.SetItemsProcessed(state.iterations() * DRAWN);
    state.SetLabel("reference: the bare body frames drawn at the same places");
}
BENCHMARK(Building_Draw_At_100);

}  // namespace
