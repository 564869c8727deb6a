// The data kit's first missions with their soldiers, harvester and
// construction vehicle: started as the game starts them, in-process on the
// headless display and the manual clock. Every soldier stands on its spot,
// the harvester earns its house money, and the mission played as a network
// game comes out the same whichever house is the local player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "model/logic.h"
#include "model/qvini.h"
#include "net/session.h"
#include "shell/event.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "support/kitgame.h"
#include "tools/datakit/scenarios.h"
#include "ui/dialog.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// What every machine of a network game must hold alike: each vehicle's,
// soldier's and building's type, owner, place, strength and mission, the
// harvesters' loads, and each house's money and ore.
uint32_t Shared_State()
{
    uint32_t sum = StateCRC;
    testsupport::Add_Objects(sum, Units, [](const UnitClass& u) {
        return std::vector<uint32_t>{uint32_t(u.Bails), uint32_t(u.IsInLimbo)};
    });
    testsupport::Add_Objects(sum, Infantry,
                             [](const InfantryClass& s) { return std::vector<uint32_t>{uint32_t(s.IsInLimbo)}; });
    testsupport::Add_Objects(sum, Buildings);
    for (int i = 0; i < Houses.Count(); ++i) {
        const HouseClass* h = Houses.Active_Ptr(i);
        for (int32_t value : {h->StoredOre, h->Credits, h->PowerOutput, h->PowerDrain}) Add_CRC(sum, uint32_t(value));
    }
    return sum;
}

// The mission read as a network game reads it, the local player the given
// house; then frames of the logic, each summed.
std::vector<uint32_t> Play_As(QVINIClass& ini, HousesType local, int frames)
{
    testsupport::Read_As_Network_Game(ini, local, {.Infantry = true});
    return testsupport::Sum_Frames(frames, Shared_State);
}

// A started game in a copy of the data set, a campaign mission begun as
// the game selection begins it.
class KitMission : public testsupport::KitGameTest {
protected:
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
};

}  // namespace

TEST_F(KitMission, EachSidesSoldiersStandOnTheirSpotsAndTheVillagersByTheirHouses)
{
    for (bool soviet : {false, true}) {
        SCOPED_TRACE(soviet ? "soviet" : "allied");
        ASSERT_TRUE(Begin_First_Mission(soviet));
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
        // The villagers are fraidycats of a computer house: now and then one
        // scatters to a cell beside, never farther.
        std::vector<std::string> villagers, near;
        for (const char* type : datakit::KIT_VILLAGERS) villagers.push_back(type);
        const HouseClass* neutral = HouseClass::Find_By_Type(HOUSE_NEUTRAL);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                for (const std::string& kind : Standing(neutral, datakit::KIT_VILLAGE_CELL + dx + 128 * dy)) {
                    if (!kind.empty()) near.push_back(kind);
                }
            }
        }
        std::sort(near.begin(), near.end());
        EXPECT_EQ(near, villagers);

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
    ASSERT_TRUE(Begin_First_Mission(false));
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
    Session.Type = GAME_IPX;
    QVINIClass ini;
    ASSERT_EQ(testsupport::Load_First_Mission(ini), QVINIClass::LOAD_OK);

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
        ASSERT_TRUE(testsupport::Same_Sums(greece, Play_As(ini, local, 600))) << "house " << int(local);
    }
}

TEST_F(KitMission, TheRocketSoldiersRideInTheApcAndGetOutWhenItUnloads)
{
    for (bool soviet : {false, true}) {
        SCOPED_TRACE(soviet ? "soviet" : "allied");
        ASSERT_TRUE(Begin_First_Mission(soviet));
        UnitClass* apc = Unit_Of(PlayerPtr, "APC");
        ASSERT_NE(apc, nullptr);
        const CELL parked = Cell_Of_Coord(apc->Coord);
        // The script sends the two aboard at the start.
        int frame = 0;
        for (; frame < 900 && apc->Cargo.How_Many() < 2; ++frame) ASSERT_FALSE(Main_Loop());
        ASSERT_EQ(apc->Cargo.How_Many(), 2) << "the soldiers did not board";
        EXPECT_EQ(Standing(PlayerPtr, datakit::KIT_APC_SQUAD_CELL), std::vector<std::string>(5));
        int aboard = 0;
        for (int i = 0; i < Infantry.Count(); ++i) {
            const InfantryClass* soldier = Infantry.Active_Ptr(i);
            if (std::strcmp(soldier->Infantry_Type().IniName, "E3") == 0 && soldier->House == PlayerPtr) {
                EXPECT_TRUE(soldier->IsInLimbo);
                ++aboard;
            }
        }
        EXPECT_EQ(aboard, 2);
        // The carrier, free of the team, waits by where it stood for the
        // player.
        for (int f = 0; f < 60; ++f) ASSERT_FALSE(Main_Loop());
        EXPECT_LE(Distance_Between(apc->Center_Coord(), Cell_Center_Coord(parked)), 3 * 256);
        EXPECT_FALSE(apc->Team.Is_Valid());
        EXPECT_EQ(apc->Mission, MISSION_GUARD);

        // Told to unload, it lets them out beside it.
        ASSERT_TRUE(Queue_Mission_Event(As_Target(apc), MISSION_UNLOAD, TARGET_NONE, TARGET_NONE));
        for (frame = 0; frame < 600 && apc->Cargo.How_Many() > 0; ++frame) ASSERT_FALSE(Main_Loop());
        EXPECT_EQ(apc->Cargo.How_Many(), 0) << "they did not get out";
        for (int f = 0; f < 30; ++f) ASSERT_FALSE(Main_Loop());
        for (int i = 0; i < Infantry.Count(); ++i) {
            const InfantryClass* soldier = Infantry.Active_Ptr(i);
            if (std::strcmp(soldier->Infantry_Type().IniName, "E3") != 0 || soldier->House != PlayerPtr) continue;
            EXPECT_FALSE(soldier->IsInLimbo);
            EXPECT_LE(Distance_Between(soldier->Center_Coord(), apc->Center_Coord()), 3 * 256);
        }
        Clear_Scenario();
    }
}

TEST_F(KitMission, TheEngineerTakesTheOutpostsSiloAndTheRiflemenShootItsGuards)
{
    ASSERT_TRUE(Begin_First_Mission(false));
    auto soldiers_at = [](const HouseClass* house, int cell) {
        std::vector<InfantryClass*> found;
        for (int i = 0; i < Infantry.Count(); ++i) {
            InfantryClass* soldier = Infantry.Active_Ptr(i);
            if (!soldier->IsInLimbo && soldier->Strength > 0 && soldier->House == house &&
                Cell_Of_Coord(soldier->Coord) == cell) {
                found.push_back(soldier);
            }
        }
        return found;
    };
    BuildingClass* silo = nullptr;
    for (int i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* b = Buildings.Active_Ptr(i);
        if (Cell_Of_Coord(b->Coord) == datakit::KIT_ENEMY_OUTPOST.Cell) silo = b;
    }
    ASSERT_NE(silo, nullptr);
    HouseClass* keeper = HouseClass::Find_By_Type(HOUSE_BAD);  // the enemy's friend
    ASSERT_EQ(silo->House, keeper);
    ASSERT_LE(silo->Health_Ratio(), Rules.ConditionRed);

    // Asleep, the guards stand while the reinforcement drives past, and let
    // the engineer by: it walks into the silo and the silo is the player's.
    for (int f = 0; f < 300; ++f) ASSERT_FALSE(Main_Loop());
    std::vector<InfantryClass*> guards = soldiers_at(keeper, datakit::KIT_OUTPOST_GUARD_CELL);
    ASSERT_EQ(guards.size(), 2u);
    InfantryClass* engineer = nullptr;
    for (InfantryClass* soldier : soldiers_at(PlayerPtr, datakit::KIT_PLAYER_SQUAD_CELL)) {
        if (soldier->Class->ID == INFANTRY_ENGINEER) engineer = soldier;
    }
    ASSERT_NE(engineer, nullptr);
    ASSERT_EQ(engineer->Action_On_Object(silo), ACTION_CAPTURE);
    ASSERT_TRUE(Queue_Mission_Event(As_Target(engineer), MISSION_CAPTURE, TARGET_NONE, As_Target(silo)));
    int frame = 0;
    for (; frame < 1800 && silo->House != PlayerPtr; ++frame) ASSERT_FALSE(Main_Loop());
    EXPECT_EQ(silo->House, PlayerPtr) << "the silo was not taken";
    EXPECT_TRUE(keeper->WasThieved);

    // The riflemen go for the guards, one each, until both lie dead; the
    // silo, the player's now, stands.
    std::vector<InfantryClass*> riflemen = soldiers_at(PlayerPtr, datakit::KIT_PLAYER_RIFLE_CELL);
    ASSERT_EQ(riflemen.size(), 3u);
    for (size_t i = 0; i < riflemen.size(); ++i) {
        ASSERT_TRUE(Queue_Mission_Event(As_Target(riflemen[i]), MISSION_ATTACK, As_Target(guards[i % 2]), TARGET_NONE));
    }
    for (frame = 0; frame < 1800 && !soldiers_at(keeper, datakit::KIT_OUTPOST_GUARD_CELL).empty(); ++frame) {
        ASSERT_FALSE(Main_Loop());
    }
    EXPECT_LT(frame, 1800) << "the guards still stand";
    for (int f = 0; f < 150; ++f) ASSERT_FALSE(Main_Loop());
    EXPECT_TRUE(silo->IsActive && !silo->IsInLimbo && silo->House == PlayerPtr);
    int engineers = 0;  // it went in for good
    for (int i = 0; i < Infantry.Count(); ++i) {
        const InfantryClass* soldier = Infantry.Active_Ptr(i);
        engineers += soldier->House == PlayerPtr && soldier->Class->ID == INFANTRY_ENGINEER ? 1 : 0;
    }
    EXPECT_EQ(engineers, 0);
}

// The allied side, which a new player plays first (on the soviet side the
// player's rocket launcher reaches the scout from where it stands, and the
// scout comes for it).
TEST_F(KitMission, TheScriptAloneMakesItsTeamsSoTheScoutHoldsItsPostAndTheCarrierItsCell)
{
    ASSERT_TRUE(Begin_First_Mission(false));
    UnitClass* apc = Unit_Of(PlayerPtr, "APC");
    ASSERT_NE(apc, nullptr);
    UnitClass* scout = nullptr;
    for (int i = 0; i < Units.Count(); ++i) {
        UnitClass* unit = Units.Active_Ptr(i);
        if (Cell_Of_Coord(unit->Coord) == CELL(datakit::KIT_ENEMY_CELLS[0])) scout = unit;
    }
    ASSERT_NE(scout, nullptr);
    // Teams counted as they come, by type. Several turns of every
    // house's own team step pass: the script's types are the script's
    // alone, so each comes once, at the script's call, and the
    // enemy's guards not at all before the alarm.
    std::map<std::string, int> made;
    std::set<const TeamClass*> live;
    auto count_new = [&] {
        std::set<const TeamClass*> now;
        for (int i = 0; i < Teams.Count(); ++i) {
            const TeamClass* team = Teams.Active_Ptr(i);
            now.insert(team);
            if (live.count(team) == 0) ++made[team->Class->Name()];
        }
        live = now;
    };
    for (int frame = 0; frame < 3000; ++frame) {
        ASSERT_FALSE(Main_Loop());
        count_new();
        ASSERT_TRUE(scout->IsActive);
        ASSERT_EQ(Cell_Of_Coord(scout->Coord), CELL(datakit::KIT_ENEMY_CELLS[0])) << "the scout left at frame " << frame;
    }
    EXPECT_EQ(made, (std::map<std::string, int>{{"loaded", 1}, {"reinf", 1}, {"wing", 1}}));
    // The rocket soldiers walked up from beside the carrier and
    // boarded it where it stands, out of the scout's reach.
    ASSERT_TRUE(apc->IsActive);
    EXPECT_EQ(Cell_Of_Coord(apc->Coord), CELL(datakit::KIT_PLAYER_CELLS[3]));
    EXPECT_EQ(apc->Cargo.How_Many(), 2);
    EXPECT_EQ(apc->Strength, apc->Class->MaxStrength);

    // The alarm still gathers the guards: the script makes its team
    // whatever the type's limit.
    CurrentScenario.Set_Global_Flag(1, 1);
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_FALSE(Main_Loop());
        count_new();
    }
    EXPECT_EQ(made["guards"], 1);
}

// Every vehicle, soldier, aircraft, ship and building has a name in the
// kit's texts: the sidebar's help and the help over the player's own things
// on the map show it.
TEST_F(KitMission, EveryTypeHasANameToShow)
{
    std::vector<std::pair<std::string, int>> names;
    for (int t = 0; t < UNIT_COUNT; ++t) {
        names.emplace_back(UnitTypeClass::Type_By_Index(t)->IniName, UnitTypeClass::Type_By_Index(t)->Full_Name());
    }
    for (int t = 0; t < INFANTRY_COUNT; ++t) {
        names.emplace_back(InfantryTypeClass::Type_By_Index(t)->IniName, InfantryTypeClass::Type_By_Index(t)->Full_Name());
    }
    for (int t = 0; t < AIRCRAFT_COUNT; ++t) {
        names.emplace_back(AircraftTypeClass::Type_By_Index(t)->IniName, AircraftTypeClass::Type_By_Index(t)->Full_Name());
    }
    for (int t = 0; t < VESSEL_COUNT; ++t) {
        names.emplace_back(VesselTypeClass::Type_By_Index(t)->IniName, VesselTypeClass::Type_By_Index(t)->Full_Name());
    }
    for (int t = 0; t < BUILDING_COUNT; ++t) {
        names.emplace_back(BuildingTypeClass::Type_By_Index(t)->IniName, BuildingTypeClass::Type_By_Index(t)->Full_Name());
    }
    for (const auto& [type, text] : names) {
        const char* name = Text_Of_Number(text);
        EXPECT_TRUE(name != nullptr && name[0] != '\0') << type << " (text " << text << ")";
    }
}
