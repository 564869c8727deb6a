// The game started in-process on the data kit's data set, as the program
// starts it, on the headless display and the manual clock: a mission or the
// skirmish map begun as the game selection begins them, or the first
// mission read as every machine of a network game reads it and its frames
// summed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/buffstraw.h"
#include "model/logic.h"
#include "model/qvini.h"
#include "net/session.h"
#include "platform/window.h"
#include "shell/choose.h"
#include "shell/init.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/scenario.h"
#include "shell/shellfixture.h"
#include "support/session.h"
#include "terrain/overlay.h"
#include "ui/msglist.h"
#include "terrain/terrain.h"
#include "tools/datakit/scenarios.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace testsupport {

// Every message box answered yes, as a player would to go on.
inline int Quiet_Box(const char*, const char*, unsigned) { return platform::IDYES; }

// A started game in a copy of the data set, each message box answered by
// the hook. What a test changes of the session, the skirmish set-up, the
// editor and the outcome is put back as it goes.
class KitGame {
public:
    explicit KitGame(platform::MessageBoxHook hook = Quiet_Box)
    {
        Started = Initialize_Game();
        EXPECT_TRUE(Started);
        Old = platform::Set_Message_Box_Hook(hook);
        Session.Type = GAME_NORMAL;
        CurrentScenario.IsToInherit = 0;
        CurrentScenario.CarriedMoney = 0;
        GameRunning = true;
        // A game chosen from the menus starts on frame 0 with no end asked
        // for; a test that begins its scenario straight skips that start,
        // and a test of the logic before it may have left either behind
        // (a stale loss opens the loss box on the first frame).
        Frame = 0;
        PlayerWins = PlayerLoses = PlayerRestarts = false;
    }
    virtual ~KitGame()
    {
        Clear_Scenario();
        Session.Free_Lists();
        Session.Type = GAME_NORMAL;
        EditorMode = false;
        BuildLevel = 1;
        platform::Set_Message_Box_Hook(Old);
        GameRunning = false;
        // Tests that run the logic without the game loop leave the end of
        // the game the houses asked for, and the frame count, where the
        // loop would have taken them: the next game starts afresh.
        PlayerWins = PlayerLoses = PlayerRestarts = false;
        Frame = 0;
        // A chat line a network test's keys opened, and its messages, are
        // not the next game's: the game's own start clears them only when
        // it chooses a game, which a test that begins a scenario skips.
        MessageList.End_Edit();
        MessageList.Clear();
    }
    KitGame(const KitGame&) = delete;
    KitGame& operator=(const KitGame&) = delete;

    // Starts a scenario as the game selection does: its name taken first.
    static bool Begin(const char* name)
    {
        CurrentScenario.Set_Scenario_Name(name);
        return Begin_Scenario(CurrentScenario.ScenarioFileName, false);
    }
    // The kit's first mission of the side.
    static bool Begin_First_Mission(bool soviet) { return Begin(soviet ? "SCU01EA.INI" : "SCG01EA.INI"); }

    static void Skirmish_Session(int colour, bool bases, int units)
    {
        testsupport::Skirmish_Session(colour, bases, units);
    }

    bool Started = false;
    GameScreen Screen;
    platform::MessageBoxHook Old = nullptr;
};

// The same as a test fixture.
class KitGameTest : public ::testing::Test, public KitGame {};

// The kit's first mission of the side loaded as a network game loads it;
// the load's result.
inline int Load_First_Mission(QVINIClass& ini, bool soviet = false)
{
    const std::string text = datakit::Campaign_Scenario_Text(soviet);
    BufferStrawClass straw(text.data(), int(text.size()));
    return ini.Load_Checked(straw, false);
}

// The sections of things read beside the houses, the map, the terrain, the
// vehicles, the buildings and the overlay.
struct Sections {
    bool Infantry = false;
    bool Vessels = false;
};

// The mission's sections read as every machine of a network game reads
// them, from a clear scenario on frame 0 with the same seed: the three
// houses owning things (the Greeks, the Soviets and the villagers) all
// people's, the local player the given one.
inline void Read_As_Network_Game(QVINIClass& ini, HousesType local, Sections with = {})
{
    Clear_Scenario();
    Frame = 0;
    CurrentScenario.SyncRandom.Seed = 4711;
    ++ScenarioInitDepth;
    HouseClass::Read_Scenario_Section(ini);
    for (HousesType type : {HOUSE_GREECE, HOUSE_USSR, HOUSE_NEUTRAL}) {
        HouseClass* house = HouseClass::Find_By_Type(type);
        EXPECT_NE(house, nullptr);
        if (house != nullptr) house->IsHuman = house->IsPlayerControl = 1;
    }
    PlayerPtr = HouseClass::Find_By_Type(local);
    EXPECT_TRUE(Map.Read_Scenario_Section(ini));
    TerrainClass::Read_Scenario_Section(ini);
    UnitClass::Read_Scenario_Section(ini);
    if (with.Infantry) InfantryClass::Read_Scenario_Section(ini);
    BuildingClass::Read_Scenario_Section(ini);
    if (with.Vessels) VesselClass::Read_Scenario_Section(ini);
    OverlayClass::Read_Scenario_Section(ini);
    --ScenarioInitDepth;
}

// Frames of the logic as a network game runs them, each summed: the game's
// own sum first, then what the test adds of the state that must agree.
inline std::vector<uint32_t> Sum_Frames(int frames, const std::function<uint32_t()>& shared)
{
    std::vector<uint32_t> sums;
    for (int f = 0; f < frames; ++f) {
        Logic.Process();
        Sum_Game_State();
        sums.push_back(shared());
        ++Frame;
    }
    return sums;
}

// Adds to the sum what every machine of a network game must hold alike of
// each object of the heap: its type, owner, place, strength and mission,
// then what more the test takes of it.
template <class T, class More>
void Add_Objects(uint32_t& sum, TypedHeapClass<T>& heap, More more)
{
    for (int i = 0; i < heap.Count(); ++i) {
        const T& o = *heap.Active_Ptr(i);
        for (uint32_t value : {uint32_t(o.Class->ID), uint32_t(o.Owner()), uint32_t(o.Coord), uint32_t(o.Strength),
                               uint32_t(o.Mission)}) {
            Add_CRC(sum, value);
        }
        for (uint32_t value : more(o)) Add_CRC(sum, value);
    }
}
template <class T>
void Add_Objects(uint32_t& sum, TypedHeapClass<T>& heap)
{
    Add_Objects(sum, heap, [](const T&) { return std::vector<uint32_t>(); });
}

// Two plays' sums agree frame by frame; else the first frame they part at.
inline ::testing::AssertionResult Same_Sums(const std::vector<uint32_t>& first, const std::vector<uint32_t>& other)
{
    if (other.size() != first.size()) {
        return ::testing::AssertionFailure() << other.size() << " frames played, not " << first.size();
    }
    for (size_t f = 0; f < other.size(); ++f) {
        if (other[f] != first[f]) return ::testing::AssertionFailure() << "first differs at frame " << f;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
