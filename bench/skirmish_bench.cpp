// A logic frame of the kit's skirmish map with four computer houses at
// their limits, each with 60 buildings around its corner and 80 vehicles
// and 60 soldiers before them, all hunting: the frame's median and worst
// against the 66.7 ms a frame has at 15 frames a second. The reference is
// the same frames from the same start with the four houses played by
// people, so that "vs_ref" is what the computer players cost on top of the
// objects' own logic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "kitfolder.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/sound.h"
#include "library/timer.h"
#include "model/logic.h"
#include "net/session.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "platform/window.h"
#include "shell/choose.h"
#include "shell/globals.h"
#include "shell/init.h"
#include "shell/lifecycle.h"
#include "tests/support/battle.h"
#include "tests/support/session.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/scenfile.h"
#include "shell/startup.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/skirmish.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

constexpr int FRAMES = 150;
constexpr double BUDGET_MS = 1000.0 / 15.0;
constexpr int BUILDINGS = 60;
constexpr int VEHICLES = 80;
constexpr int SOLDIERS = 60;

int Quiet_Box(const char*, const char*, unsigned) { return platform::IDYES; }

// The screen the started game draws on: the headless video, its window
// and mode, the two pages and their views. A benchmark run in between may
// have stopped the video, which takes every surface with it, or made the
// pages anew at other sizes.
void Set_Up_Screen()
{
    platform::Platform_Start();
    Create_Main_Window(nullptr, 1, 640, 400);
    Set_Video_Mode(640, 400, 8);
    VisiblePage.Init(640, 400, nullptr, 0, GBC_VISIBLE);
    HiddenPage.Init(640, 400, nullptr, 0, 0);
    VisibleView.Attach(&VisiblePage, 0, 0, 640, 400);
    HiddenView.Attach(&HiddenPage, 0, 0, 640, 400);
}

// The started game: the run's data set, the headless screen and the manual
// clock, then the game started once a run as the program starts it. Every
// later call makes again what the game holds of the state every benchmark
// shares, since the benchmarks run in between, in whatever order, size the
// heaps anew (which frees the game's types) or empty them, change the rules
// and the land, free the map's cells and turn the manual clock off: the
// types, the rules read over them and the one-time set-up (the types'
// shapes, the map's cells) are made afresh, without the start's movie and
// title.
void Start_Game()
{
    static bool started = false;
    setenv("VANTREL_VIDEO", "headless", 1);
    setenv("VANTREL_AUDIO", "headless", 1);
    std::filesystem::current_path(Kit_Data_Folder());
    platform::Manual_Clock_Enable(true);
    // The rules are read afresh, not over what the last reader left.
    Rules = RulesClass();
    RulesINI.Clear();
    if (!started) {
        started = true;
        platform::Platform_Start();
        new SystemTimerClass(60);
        new KeyboardClass();
        Set_Up_Screen();
        new MouseCursorClass(&VisibleView, 48, 48);
        platform::Set_Message_Box_Hook(Quiet_Box);
        Initialize_Game();
    } else {
        Set_Up_Screen();
        platform::Set_Message_Box_Hook(Quiet_Box);
        Create_Types_And_Rules();
        One_Time_Init();
    }
    GameRunning = true;
}

// The skirmish read afresh with one person's house (handed to the computer
// like a player who left) and three computer players; then each house's
// base and army at the computer players' limits, every combat object
// hunting; with people, every house is played by a person. Null when set
// up, else what failed.
const char* Set_Up_Battle(bool people)
{
    Clear_Scenario();
    testsupport::Skirmish_Session(0, false, 0);
    CurrentScenario.SyncRandom.Seed = 1234;
    Frame = 0;
    if (!Read_Scenario_INI("SCM01EA.INI")) return "the skirmish map cannot be read";
    ++ScenarioInitDepth;
    const char* const allied[] = {"POWR", "TENT", "GUN", "PBOX", "SILO", "HPAD"};
    const char* const soviet[] = {"POWR", "BARR", "FTUR", "TSLA", "SILO", "HPAD"};
    const char* const vehicles[] = {"2TNK", "1TNK", "3TNK", "JEEP", "ARTY", "V2RL"};
    const char* const soldiers[] = {"E1", "E1", "E3", "E2"};
    int corner = 0;
    for (int number = HOUSE_MULTI1; number < HOUSE_MULTI1 + 4; ++number, ++corner) {
        HouseClass* house = HouseClass::Find_By_Type(number);
        if (house == nullptr) return "a house of the skirmish is missing";
        house->IsHuman = people ? 1 : 0;
        house->IQ = Rules.MaxIQ;
        // Each house in a corner of the playfield, its buildings in rows
        // from the corner out, its army beyond them towards the middle.
        const int sx = corner % 2 == 0 ? -1 : 1;
        const int sy = corner < 2 ? -1 : 1;
        const int edge_x = sx < 0 ? datakit::SKIRMISH_X + 1 : datakit::SKIRMISH_X + datakit::SKIRMISH_SIZE - 3;
        const int edge_y = sy < 0 ? datakit::SKIRMISH_Y + 1 : datakit::SKIRMISH_Y + datakit::SKIRMISH_SIZE - 3;
        const char* const* const base = house->ActLike == HOUSE_USSR ? soviet : allied;
        int placed = 0;
        for (int i = 0; placed < BUILDINGS && i < 100; ++i) {
            const int x = edge_x - sx * 3 * (i % 10);
            const int y = edge_y - sy * 3 * (i / 10);
            const char* name = i == 0 ? "FACT" : base[i % 6];
            BuildingClass* b = new BuildingClass(BuildingTypeClass::Type_From_Name(name), number);
            if (b == nullptr) return "the buildings' heap is full";
            if (!b->Unlimbo(Cell_Center_Coord(CELL(y * 128 + x)), 0)) {
                delete b;
                continue;
            }
            ++placed;
        }
        for (int i = 0; i < VEHICLES + SOLDIERS / 5; ++i) {
            const int x = edge_x - sx * (31 + i % 7);
            const int y = edge_y - sy * (2 + (i / 7) * 2);
            const CELL cell = CELL(y * 128 + x);
            if (i < VEHICLES) {
                UnitClass* unit = new UnitClass(UnitTypeClass::Type_From_Name(vehicles[i % 6]), number);
                if (unit == nullptr || !unit->Unlimbo(Cell_Center_Coord(cell), 0)) return "a vehicle found no place";
                unit->Assign_Mission(MISSION_HUNT);
                continue;
            }
            for (int spot = 0; spot < 5; ++spot) {
                InfantryClass* man =
                    new InfantryClass(InfantryTypeClass::Type_From_Name(soldiers[spot % 4]), number);
                if (man == nullptr || !man->Unlimbo(Cell_Center_Coord(cell), 0)) return "a soldier found no place";
                man->Assign_Mission(MISSION_HUNT);
            }
        }
        if (placed < BUILDINGS) return "the buildings found no place";
    }
    --ScenarioInitDepth;
    return nullptr;
}

// Each of the next frames' logic pass timed, in milliseconds, in order.
std::vector<double> Timed_Frames(int frames)
{
    std::vector<double> times;
    for (int f = 0; f < frames; ++f) {
        const auto start = std::chrono::steady_clock::now();
        Logic.Process();
        const auto stop = std::chrono::steady_clock::now();
        ++Frame;
        times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    return times;
}

// The frames' times in milliseconds, sorted; empty, with why, when the
// battle could not be set up.
std::vector<double> Frame_Times(bool people, const char*& failure)
{
    std::vector<double> times;
    failure = Set_Up_Battle(people);
    if (failure != nullptr) return times;
    times = Timed_Frames(FRAMES);
    std::sort(times.begin(), times.end());
    return times;
}

void BM_Skirmish_Logic_Frame(benchmark::State& state)
{
    Start_Game();
    std::vector<double> computers;
    std::vector<double> people;
    for (auto _ : state) {
        const char* failure = nullptr;
        computers = Frame_Times(false, failure);
        if (failure == nullptr) people = Frame_Times(true, failure);
        if (failure != nullptr) break;
    }
    // The battle leaves with the benchmark: the benchmarks after it find no
    // objects of it in the display layers or the heaps.
    Clear_Scenario();
    Session.Type = GAME_NORMAL;
    if (computers.empty() || people.empty()) {
        state.SkipWithError("the battle could not be set up");
        return;
    }
    const double median = computers[computers.size() / 2];
    const double reference = people[people.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = computers.back();
    state.counters["budget_ms"] = BUDGET_MS;
    state.counters["ref_median_ms"] = reference;
    state.counters["ref_worst_ms"] = people.back();
    state.counters["vs_ref"] = reference > 0 ? median / reference : 0;
    state.SetLabel(computers.back() <= BUDGET_MS ? "within the frame budget" : "OVER the frame budget");
}
BENCHMARK(BM_Skirmish_Logic_Frame)->Iterations(1)->Unit(benchmark::kMillisecond);

// A logic tick of a four-house battle at the rules' maxima (500 buildings,
// 500 vehicles, 500 soldiers, 100 helicopters, every combat object
// hunting), played by the computer and, as "people_", by persons (no
// production or base building): the median and the worst tick and the
// first tick apart, where every hunter looks for a target at once. The
// battle is run REPEATS times from the same start; it plays the same each
// time, so each tick is taken at its fastest of the runs, which leaves out
// what the machine's other load adds. There is no reference: the figures
// are set against the goals of 1 ms a tick and 10 ms at most.
constexpr int MAXIMA_FRAMES = 150;
constexpr int MAXIMA_REPEATS = 3;
// The combat objects the battle starts with.
int MaximaObjects = 0;

// Each tick's time in milliseconds, in tick order; empty, with why, when
// the battle could not be set up.
std::vector<double> Maxima_Ticks(bool people, const char*& failure)
{
    std::vector<double> ticks;
    failure = testsupport::Start_Battle(testsupport::MAXIMA_BATTLE, people);
    if (failure != nullptr) return ticks;
    MaximaObjects = Units.Count() + Infantry.Count() + Buildings.Count() + Aircraft.Count();
    return Timed_Frames(MAXIMA_FRAMES);
}

void BM_Maxima_Battle_Logic_Tick(benchmark::State& state)
{
    Start_Game();
    std::vector<double> fastest[2];
    const char* failure = nullptr;
    for (auto _ : state) {
        for (int run = 0; run < MAXIMA_REPEATS && failure == nullptr; ++run) {
            for (int people = 0; people < 2 && failure == nullptr; ++people) {
                std::vector<double> ticks = Maxima_Ticks(people != 0, failure);
                if (failure != nullptr) break;
                if (fastest[people].empty()) fastest[people] = ticks;
                for (size_t t = 0; t < ticks.size(); ++t) fastest[people][t] = std::min(fastest[people][t], ticks[t]);
            }
        }
    }
    Clear_Scenario();
    Session.Type = GAME_NORMAL;
    if (failure != nullptr) {
        state.SkipWithError(failure);
        return;
    }
    const char* const prefix[2] = {"", "people_"};
    for (int people = 0; people < 2; ++people) {
        std::vector<double> sorted = fastest[people];
        std::sort(sorted.begin(), sorted.end());
        const std::string p = prefix[people];
        state.counters[p + "first_ms"] = fastest[people].front();
        state.counters[p + "median_ms"] = sorted[sorted.size() / 2];
        state.counters[p + "worst_ms"] = sorted.back();
        // The worst tick after the first.
        state.counters[p + "later_worst_ms"] =
            *std::max_element(fastest[people].begin() + 1, fastest[people].end());
    }
    state.counters["objects"] = MaximaObjects;
    state.SetLabel("goals: median <= 1 ms, every tick <= 10 ms");
}
BENCHMARK(BM_Maxima_Battle_Logic_Tick)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
