// The data kit's first missions with their soldiers, harvester and
// construction vehicle: started as the game starts them, in-process on the
// headless display and the manual clock. Every soldier stands on its spot,
// the harvester earns its house money, and the mission played as a network
// game comes out the same whichever house is the local player.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/buffstraw.h"
#include "model/logic.h"
#include "model/qvini.h"
#include "net/session.h"
#include "platform/window.h"
#include "shell/init.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/scenario.h"
#include "shell/shellfixture.h"
#include "terrain/overlay.h"
#include "terrain/terrain.h"
#include "tools/datakit/scenarios.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

int Quiet_Box(const char*, const char*, unsigned) { return platform::IDYES; }

// What every machine of a network game must hold alike: each vehicle's,
// soldier's and building's type, owner, place, strength and mission, the
// harvesters' loads, and each house's money and ore.
uint32_t Shared_State()
{
    uint32_t sum = StateCRC;
    for (int i = 0; i < Units.Count(); ++i) {
        const UnitClass* u = Units.Active_Ptr(i);
        for (uint32_t value : {uint32_t(u->Class->ID), uint32_t(u->Owner()), uint32_t(u->Coord), uint32_t(u->Strength),
                               uint32_t(u->Mission), uint32_t(u->Bails), uint32_t(u->IsInLimbo)}) {
            Add_CRC(sum, value);
        }
    }
    for (int i = 0; i < Infantry.Count(); ++i) {
        const InfantryClass* s = Infantry.Active_Ptr(i);
        for (uint32_t value : {uint32_t(s->Class->ID), uint32_t(s->Owner()), uint32_t(s->Coord), uint32_t(s->Strength),
                               uint32_t(s->Mission), uint32_t(s->IsInLimbo)}) {
            Add_CRC(sum, value);
        }
    }
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* b = Buildings.Active_Ptr(i);
        for (uint32_t value : {uint32_t(b->Class->ID), uint32_t(b->Owner()), uint32_t(b->Coord), uint32_t(b->Strength),
                               uint32_t(b->Mission)}) {
            Add_CRC(sum, value);
        }
    }
    for (int i = 0; i < Houses.Count(); ++i) {
        const HouseClass* h = Houses.Active_Ptr(i);
        for (int32_t value : {h->StoredOre, h->Credits, h->PowerOutput, h->PowerDrain}) Add_CRC(sum, uint32_t(value));
    }
    return sum;
}

// The mission's sections read as a network game reads them, every house
// that owns something a person's, the local player the given one; then
// frames of the logic, each summed.
std::vector<uint32_t> Play_As(QVINIClass& ini, HousesType local, int frames)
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
    InfantryClass::Read_Scenario_Section(ini);
    BuildingClass::Read_Scenario_Section(ini);
    OverlayClass::Read_Scenario_Section(ini);
    --ScenarioInitDepth;
    std::vector<uint32_t> sums;
    for (int f = 0; f < frames; ++f) {
        Logic.Process();
        Sum_Game_State();
        sums.push_back(Shared_State());
        ++Frame;
    }
    return sums;
}

// A started game in a copy of the data set, a campaign mission begun as
// the game selection begins it.
class KitMission : public ::testing::Test {
protected:
    KitMission()
    {
        EXPECT_TRUE(Initialize_Game());
        Old = platform::Set_Message_Box_Hook(Quiet_Box);
        Session.Type = GAME_NORMAL;
        CurrentScenario.IsToInherit = 0;
        CurrentScenario.CarriedMoney = 0;
        GameRunning = true;
    }
    ~KitMission() override
    {
        Clear_Scenario();
        platform::Set_Message_Box_Hook(Old);
        GameRunning = false;
    }

    static bool Begin(bool soviet)
    {
        CurrentScenario.Set_Scenario_Name(soviet ? "SCU01EA.INI" : "SCG01EA.INI");
        return Begin_Scenario(CurrentScenario.ScenarioFileName, false);
    }

    static HouseClass* Enemy(bool soviet) { return HouseClass::Find_By_Type(soviet ? HOUSE_GREECE : HOUSE_USSR); }

    // The kinds of the live soldiers of a house standing in the cell, by
    // spot (empty where none stands).
    static std::vector<std::string> Standing(const HouseClass* house, int cell)
    {
        std::vector<std::string> kinds(5);
        for (int i = 0; i < Infantry.Count(); ++i) {
            const InfantryClass* soldier = Infantry.Active_Ptr(i);
            if (soldier->IsInLimbo || soldier->Strength <= 0 || soldier->House != house) continue;
            if (Cell_Of_Coord(soldier->Coord) != cell) continue;
            kinds[size_t(CellClass::Spot_Index(soldier->Coord))] = soldier->Infantry_Type().IniName;
        }
        return kinds;
    }

    static UnitClass* Unit_Of(const HouseClass* house, const char* type)
    {
        for (int i = 0; i < Units.Count(); ++i) {
            UnitClass* unit = Units.Active_Ptr(i);
            if (unit->House == house && std::strcmp(unit->Class->IniName, type) == 0) return unit;
        }
        return nullptr;
    }

    GameScreen Screen;
    platform::MessageBoxHook Old = nullptr;
};

}  // namespace

TEST_F(KitMission, EachSidesSoldiersStandOnTheirSpotsAndTheVillagersByTheirHouses)
{
    for (bool soviet : {false, true}) {
        SCOPED_TRACE(soviet ? "soviet" : "allied");
        ASSERT_TRUE(Begin(soviet));
        for (int frame = 0; frame < 60; ++frame) ASSERT_FALSE(Main_Loop());
        auto squad = [](bool soviet_side) {
            std::vector<std::string> kinds(5);
            size_t spot = 1;
            if (soviet_side) {
                for (const char* type : datakit::KIT_SOVIET_SQUAD) kinds[spot++] = type;
            } else {
                for (const char* type : datakit::KIT_ALLIED_SQUAD) kinds[spot++] = type;
            }
            return kinds;
        };
        const std::vector<std::string> riflemen = {"", "E1", "E1", "E1", ""};
        EXPECT_EQ(Standing(PlayerPtr, datakit::KIT_PLAYER_RIFLE_CELL), riflemen);
        EXPECT_EQ(Standing(Enemy(soviet), datakit::KIT_ENEMY_RIFLE_CELL), riflemen);
        EXPECT_EQ(Standing(PlayerPtr, datakit::KIT_PLAYER_SQUAD_CELL), squad(soviet));
        EXPECT_EQ(Standing(Enemy(soviet), datakit::KIT_ENEMY_SQUAD_CELL), squad(!soviet));
        std::vector<std::string> villagers(5);
        size_t spot = 1;
        for (const char* type : datakit::KIT_VILLAGERS) villagers[spot++] = type;
        EXPECT_EQ(Standing(HouseClass::Find_By_Type(HOUSE_NEUTRAL), datakit::KIT_VILLAGE_CELL), villagers);

        // The construction vehicle waits on guard where it was put.
        UnitClass* mcv = Unit_Of(PlayerPtr, "MCV");
        ASSERT_NE(mcv, nullptr);
        EXPECT_EQ(Cell_Of_Coord(mcv->Coord), datakit::KIT_MCV_CELL);
        EXPECT_EQ(mcv->Mission, MISSION_GUARD);
        Clear_Scenario();
    }
}

TEST_F(KitMission, TheHarvesterBringsGoldToTheRefineryAndTheHouseIsPaid)
{
    ASSERT_TRUE(Begin(false));
    UnitClass* harvester = Unit_Of(PlayerPtr, "HARV");
    ASSERT_NE(harvester, nullptr);
    const int money = PlayerPtr->Available_Money();
    // It drives to the gold, fills, comes back and unloads.
    bool loaded = false;
    int frame = 0;
    for (; frame < 6000 && PlayerPtr->Available_Money() <= money; ++frame) {
        ASSERT_FALSE(Main_Loop());
        ASSERT_TRUE(harvester->IsActive);
        if (harvester->Bails > 0) loaded = true;
        EXPECT_EQ(harvester->Mission == MISSION_HARVEST || harvester->Mission == MISSION_ENTER ||
                      harvester->Mission == MISSION_UNLOAD,
                  true)
            << int(harvester->Mission) << " at frame " << frame;
    }
    EXPECT_TRUE(loaded);
    ASSERT_LT(frame, 6000) << "no money came";
    EXPECT_GT(PlayerPtr->Available_Money(), money);

    // Emptied, it goes back to where it left off and digs again.
    bool back = false;
    for (frame = 0; frame < 1500 && !back; ++frame) {
        ASSERT_FALSE(Main_Loop());
        const CELL cell = Cell_Of_Coord(harvester->Center_Coord());
        back = harvester->Mission == MISSION_HARVEST && harvester->Bails > 0 && (cell & 127) >= 45 && (cell & 127) <= 50;
    }
    EXPECT_TRUE(back) << "it did not return to the gold";
}

TEST_F(KitMission, AsANetworkGameItPlaysAlikeWhicheverHouseIsTheLocalPlayer)
{
    const GameType type = Session.Type;
    Session.Type = GAME_IPX;
    std::string text = datakit::Campaign_Scenario_Text(false);
    QVINIClass ini;
    BufferStrawClass straw(text.data(), int(text.size()));
    ASSERT_EQ(ini.Load_Checked(straw, false), QVINIClass::LOAD_OK);

    std::vector<uint32_t> greece = Play_As(ini, HOUSE_GREECE, 600);
    // The world was alive: soldiers of three houses stood, and the
    // harvester went out and dug.
    int houses = 0;
    for (HousesType house : {HOUSE_GREECE, HOUSE_USSR, HOUSE_NEUTRAL}) {
        for (int i = 0; i < Infantry.Count(); ++i) {
            if (Infantry.Active_Ptr(i)->Owner() == house) {
                ++houses;
                break;
            }
        }
    }
    EXPECT_EQ(houses, 3);
    UnitClass* harvester = Unit_Of(HouseClass::Find_By_Type(HOUSE_GREECE), "HARV");
    ASSERT_NE(harvester, nullptr);
    EXPECT_GT(harvester->Bails, 0);
    EXPECT_NE(greece.front(), greece.back());

    for (HousesType local : {HOUSE_USSR, HOUSE_NEUTRAL}) {
        std::vector<uint32_t> other = Play_As(ini, local, 600);
        ASSERT_EQ(other.size(), greece.size());
        for (size_t f = 0; f < other.size(); ++f) {
            ASSERT_EQ(other[f], greece[f]) << "house " << int(local) << " first differs at frame " << f;
        }
    }
    Session.Type = type;
}
