// The data kit's first missions with their bases: started as the game
// starts them, in-process on the headless display and the manual clock,
// every [STRUCTURES] entry stands where the kit put it, works and draws.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "net/session.h"
#include "platform/window.h"
#include "shell/init.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/shellfixture.h"
#include "tools/datakit/scenarios.h"

namespace {

int Quiet_Box(const char*, const char*, unsigned) { return platform::IDYES; }

// A started game in a copy of the data set; Begin starts a mission as the
// game selection does.
class KitGame {
public:
    KitGame()
    {
        EXPECT_TRUE(Initialize_Game());
        Old = platform::Set_Message_Box_Hook(Quiet_Box);
        Session.Type = GAME_NORMAL;
        CurrentScenario.IsToInherit = 0;
        CurrentScenario.CarriedMoney = 0;
        GameRunning = true;
    }
    ~KitGame()
    {
        Clear_Scenario();
        platform::Set_Message_Box_Hook(Old);
        GameRunning = false;
    }
    KitGame(const KitGame&) = delete;
    KitGame& operator=(const KitGame&) = delete;

    bool Begin(const char* name)
    {
        CurrentScenario.Set_Scenario_Name(name);
        return Begin_Scenario(CurrentScenario.ScenarioFileName, false);
    }

    GameScreen Screen;
    platform::MessageBoxHook Old = nullptr;
};

// One [STRUCTURES] entry as the kit writes it for a mission.
struct Entry {
    HousesType House;
    std::string Type;
    CELL Cell;
};

std::vector<Entry> Kit_Entries(bool soviet)
{
    HousesType player = soviet ? HOUSE_USSR : HOUSE_GREECE;
    HousesType enemy = soviet ? HOUSE_GREECE : HOUSE_USSR;
    std::vector<Entry> out;
    for (const datakit::KitStructure& s : datakit::KIT_PLAYER_STRUCTURES) {
        out.push_back({player, soviet && s.SovietType != nullptr ? s.SovietType : s.Type, CELL(s.Cell)});
    }
    for (const datakit::KitStructure& s : datakit::KIT_ENEMY_STRUCTURES) {
        out.push_back({enemy, !soviet && s.SovietType != nullptr ? s.SovietType : s.Type, CELL(s.Cell)});
    }
    for (const datakit::KitStructure& s : datakit::KIT_VILLAGE_STRUCTURES) out.push_back({HOUSE_NEUTRAL, s.Type, CELL(s.Cell)});
    return out;
}

// The building standing with its corner at the cell, or null.
BuildingClass* Building_At(CELL cell)
{
    for (int i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* b = Buildings.Active_Ptr(i);
        if (b->IsInLimbo || !b->Class.Is_Valid()) continue;
        if (Coord_X(b->Coord) >> 8 == (cell & 127) && Coord_Y(b->Coord) >> 8 == (cell >> 7)) return b;
    }
    return nullptr;
}

// Every entry of the mission stands whole, of its house and type, and
// nothing else does.
void Expect_Entries_Stand(bool soviet)
{
    std::vector<Entry> entries = Kit_Entries(soviet);
    EXPECT_EQ(Buildings.Count(), int(entries.size()));
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.Type + " at " + std::to_string(e.Cell));
        BuildingClass* b = Building_At(e.Cell);
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->Class->IniName, e.Type.c_str());
        EXPECT_EQ(b->Owner(), e.House);
        EXPECT_GT(b->Strength, 0);
    }
}

// The mission started: every entry stands, the player's base seen and
// working with power to spare and room for ore, the enemy's defence
// powered.
void Expect_Mission_Starts(bool soviet)
{
    KitGame game;
    ASSERT_TRUE(game.Begin(soviet ? "SCU01EA.INI" : "SCG01EA.INI"));
    Expect_Entries_Stand(soviet);
    ASSERT_NE(PlayerPtr, nullptr);
    for (int i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* b = Buildings.Active_Ptr(i);
        if (b->House == PlayerPtr) EXPECT_TRUE(b->IsDiscoveredByPlayer) << b->Class->IniName;
    }
    for (int i = 0; i < 30; ++i) ASSERT_FALSE(Main_Loop());
    Expect_Entries_Stand(soviet);
    EXPECT_GT(PlayerPtr->PowerOutput, PlayerPtr->PowerDrain);
    EXPECT_GT(PlayerPtr->StorageCapacity, 0);
    for (const char* type : {"FACT", "POWR", "WEAP", "DOME", "PROC"}) {
        int id = BuildingTypeClass::Type_From_Name(type);
        EXPECT_NE(PlayerPtr->BuildingTypesActive & Building_Type_Bit(id), 0u) << type;
    }
    HouseClass* enemy = HouseClass::Find_By_Type(soviet ? HOUSE_GREECE : HOUSE_USSR);
    ASSERT_NE(enemy, nullptr);
    EXPECT_GE(enemy->PowerOutput, enemy->PowerDrain);
    EXPECT_GT(enemy->PowerDrain, 0);
}

TEST(KitBase, TheAlliedMissionStartsWithBothBasesAndTheVillage) { Expect_Mission_Starts(false); }
TEST(KitBase, TheSovietMissionStartsWithBothBasesAndTheVillage) { Expect_Mission_Starts(true); }

}  // namespace
