// A full frame of the game screen: the kit's busy map seen whole, the
// sidebar shown and the radar on, and 212 objects in the tactical view
// (buildings, vehicles and soldiers of two houses), the whole page drawn
// as a complete redraw does. Its reference is only a floor: a memcpy of
// the 640 x 400 page, timed in turns in the same run ("vs_memcpy", how many
// times the memcpy's time the frame takes). The scene is set up and taken
// down again by the benchmark, so the others find the map and the display
// layers empty.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "busyscene.h"
#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "floor.h"
#include "houses/house.h"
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
#include "terrain/overlay.h"
#include "terrain/smudge.h"
#include "terrain/template.h"
#include "terrain/terrain.h"
#include "terrain/theater.h"
#include "tests/model/heapfixture.h"
#include "tests/support/busyview.h"
#include "timing.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

constexpr int PAGE_W = 640;
constexpr int PAGE_H = 400;
constexpr int IN_VIEW = 212;

class FrameScene {
public:
    FrameScene()
    {
        Empty_Display_Layers();
        // The frame cache on, as start-up turns it on for any machine with
        // more than 16 MB.
        Reset_Keyframe_Cache();
        Check_Physical_Memory();
        Kit.emplace(true);
        OldPage = Set_Draw_Page(&HiddenView);
        HiddenPage.Init(PAGE_W, PAGE_H, nullptr, 0, 0);
        HiddenView.Attach(&HiddenPage, 0, 0, PAGE_W, PAGE_H);
        Set_Draw_Page(&HiddenView);
        // The houses' colour tables, as start-up makes them.
        Load_Remap_Tables();
        Read_Busy_Map([](int, int) { return true; });
        Map.Activate(1);
        ScenarioInitDepth++;
        Map.Set_Tactical_Position(XY_Coord(6 * 256, 6 * 256));
        for (int number : {1, 2}) {
            HouseClass* house = new HouseClass(number);
            house->IsHuman = 1;
        }
        Place();
        ScenarioInitDepth--;
        Map.Radar_Activate(3);
        Map.Draw_Layer(true);
    }
    ~FrameScene()
    {
        Empty_Display_Layers();
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
        Map.Activate(0);
        Set_Draw_Page(OldPage);
        GameRunning = false;
        Kit->Heaps.reset();
        KeyframeCacheOn = false;
        Reset_Keyframe_Cache();
    }
    FrameScene(const FrameScene&) = delete;
    FrameScene& operator=(const FrameScene&) = delete;

    // Buildings in two rows, then a block of vehicles, then soldiers two to
    // a cell, until 212 stand in the view.
    void Place()
    {
        const char* const types[] = {"POWR", "SILO", "GUN", "DOME", "TSLA", "PBOX", "SAM", "GAP"};
        int n = 0;
        for (int y : {6, 9}) {
            for (int x = 7; x < 25 && In_View() < 16; x += 3, ++n) {
                BuildingClass* b = new BuildingClass(BuildingTypeClass::Type_From_Name(types[n % 8]), 1 + n % 2);
                if (!b->Unlimbo(Cell_Center_Coord(CELL(x + 128 * y)), 0)) delete b;
            }
        }
        const char* const vehicles[] = {"1TNK", "2TNK", "3TNK", "JEEP", "APC", "HARV", "MCV", "ARTY"};
        for (int y = 12; y < 16; ++y) {
            for (int x = 7; x < 25 && In_View() < 16 + 72; ++x, ++n) {
                UnitClass* u = new UnitClass(UnitTypeClass::Type_From_Name(vehicles[n % 8]), 1 + n % 2);
                if (!u->Unlimbo(Cell_Center_Coord(CELL(x + 128 * y)), (n * 37) & 255)) delete u;
            }
        }
        const char* const soldiers[] = {"E1", "E2", "E3", "E4", "E6", "DOG"};
        for (int y = 17; y < 21; ++y) {
            for (int x = 7; x < 25; ++x) {
                for (int spot = 0; spot < 2 && In_View() < IN_VIEW; ++spot, ++n) {
                    InfantryClass* i = new InfantryClass(InfantryTypeClass::Type_From_Name(soldiers[n % 6]), 1 + n % 2);
                    if (!i->Unlimbo(Cell_Center_Coord(CELL(x + 128 * y)), (n * 53) & 255)) delete i;
                }
            }
        }
    }
    // Objects of the display layers whose cell the tactical view shows.
    static int In_View()
    {
        int count = 0;
        for (LayerClass& layer : DisplayLayers) {
            for (int i = 0; i < layer.Count(); ++i) count += Map.In_View(Cell_Of_Coord(layer[i]->Coord));
        }
        return count;
    }

    std::optional<KitRules> Kit;
    ViewPortClass* OldPage = nullptr;
};

void Full_Frame_212_Objects(benchmark::State& state)
{
    FrameScene scene;
    if (FrameScene::In_View() != IN_VIEW) {
        state.SkipWithError("the objects could not all be placed in the view");
        return;
    }
    auto own = [] {
        Map.Draw_Layer(true);
        benchmark::ClobberMemory();
    };
    Run_Against_Memcpy_Floor(state, PAGE_W * PAGE_H, own, "the 640 x 400 page");
    state.counters["in_view"] = FrameScene::In_View();
}
BENCHMARK(Full_Frame_212_Objects);

}  // namespace
