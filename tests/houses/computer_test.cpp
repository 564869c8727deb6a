// The computer player in the data kit's games, started as the game starts
// them, in-process on the headless display and the manual clock: the
// second mission's soviet base rebuilt from its plan, its teams built,
// sent out and its paratroopers dropped; a skirmish of four computer
// houses (the local one handed to the computer as when its player leaves)
// that grow their bases, produce and hunt, and end with one side left; and
// the same skirmish summed alike whichever house is the local one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/sidebar.h"
#include "houses/house.h"
#include "houses/factory.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "model/logic.h"
#include "net/session.h"
#include "shell/choose.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/textstring.h"
#include "support/kitgame.h"
#include "tools/datakit/skirmish.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

int Building_Type(const char* name) { return BuildingTypeClass::Type_From_Name(name); }

class KitGame : public testsupport::KitGameTest {
protected:
    // A skirmish of the local player and three computer players at
    // technology level 10, begun as the game begins one; the local house
    // is then handed to the computer as when its player leaves the game.
    static bool Start_Skirmish(bool bases, uint32_t seed)
    {
        Skirmish_Session(0, bases, bases ? 6 : 12);
        CurrentScenario.SyncRandom.Seed = seed;
        Frame = 0;
        if (!Begin_Scenario("SCM01EA.INI", false) || PlayerPtr == nullptr) return false;
        PlayerPtr->IsHuman = 0;
        PlayerPtr->IQ = Rules.MaxIQ;
        PlayerPtr->Set_Player_Name(Text_String(294));
        return true;
    }

    static std::vector<HouseClass*> Skirmish_Houses()
    {
        std::vector<HouseClass*> houses;
        for (int number = HOUSE_MULTI1; number < HOUSE_MULTI1 + 4; ++number) {
            HouseClass* house = HouseClass::Find_By_Type(number);
            EXPECT_NE(house, nullptr) << number;
            if (house != nullptr) houses.push_back(house);
        }
        return houses;
    }

    static bool Hunting(const HouseClass* house)
    {
        for (int i = 0; i < Units.Count(); ++i) {
            const UnitClass* unit = Units.Active_Ptr(i);
            if (unit->House == house && unit->Mission == MISSION_HUNT) return true;
        }
        for (int i = 0; i < Infantry.Count(); ++i) {
            const InfantryClass* man = Infantry.Active_Ptr(i);
            if (man->House == house && man->Mission == MISSION_HUNT) return true;
        }
        return false;
    }
};

// What every machine of a network game must hold alike: each vehicle's,
// soldier's, aircraft's and building's type, owner, place, strength and
// mission, and each house's money, power and choices.
uint32_t Shared_State()
{
    uint32_t sum = StateCRC;
    testsupport::Add_Objects(sum, Units);
    testsupport::Add_Objects(sum, Infantry);
    testsupport::Add_Objects(sum, Buildings);
    for (int i = 0; i < Houses.Count(); ++i) {
        const HouseClass* h = Houses.Active_Ptr(i);
        for (int32_t value : {h->StoredOre, h->Credits, h->PowerOutput, h->PowerDrain, int32_t(h->BuildBuilding),
                              int32_t(h->BuildUnit), int32_t(h->BuildInfantry), int32_t(h->State)}) {
            Add_CRC(sum, uint32_t(value));
        }
    }
    Add_CRC(sum, CurrentScenario.SyncRandom.Seed);
    return sum;
}

const HouseClass* Soviets() { return HouseClass::Find_By_Type(HOUSE_USSR); }

BuildingClass* Building_At(const HouseClass* house, const char* type, CELL cell)
{
    for (int i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* b = Buildings.Active_Ptr(i);
        if (b->House == house && !b->IsInLimbo && b->Class->ID == Building_Type(type) &&
            Cell_Of_Coord(b->Coord) == cell) {
            return b;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(KitGame, TheSovietBaseIsRebuiltOnItsPlanAndItsTeamsAndParatroopersCome)
{
    Session.Type = GAME_NORMAL;
    ASSERT_TRUE(Begin("SCG02EA.INI"));
    ASSERT_NE(Soviets(), nullptr);
    // A tenth of a minute in, the script starts its production and teams.
    for (int frame = 0; frame < 120; ++frame) ASSERT_FALSE(Main_Loop());
    EXPECT_TRUE(Soviets()->IsProducing);
    EXPECT_TRUE(Soviets()->IsAutocreating);

    // Its first power plant falls; the plan puts the new one on its node.
    const datakit::KitStructure& plant = datakit::BASE_MISSION_ENEMY[1];
    BuildingClass* power = Building_At(Soviets(), plant.Type, plant.Cell);
    ASSERT_NE(power, nullptr);
    int damage = 100000;
    power->Take_Damage(damage, 0, 1, nullptr, true);
    bool gone = false, rebuilt = false, members = false, under_way = false, paratroopers = false;
    const int tanks = Soviets()->UnitCount[UnitTypeClass::Type_From_Name("3TNK")];
    for (int frame = 0; frame < 5000 && !(rebuilt && members && under_way && paratroopers); ++frame) {
        ASSERT_FALSE(Main_Loop()) << "the game ended at frame " << frame;
        const bool standing = Building_At(Soviets(), plant.Type, plant.Cell) != nullptr;
        if (!gone) gone = !standing;
        if (gone && !rebuilt) rebuilt = standing;
        if (!members) {
            members = Soviets()->UnitCount[UnitTypeClass::Type_From_Name("3TNK")] > tanks ||
                      Soviets()->InfantryCount[InfantryTypeClass::Type_From_Name("E1")] > 0;
        }
        for (int i = 0; i < Teams.Count() && !under_way; ++i) {
            const TeamClass* team = Teams.Active_Ptr(i);
            const TeamTypeClass* type = team->Class;
            if (type == nullptr || type->House != HOUSE_USSR) continue;
            for (const char* name : datakit::BASE_MISSION_TEAMS) {
                if (std::strcmp(type->IniName, name) == 0 && team->IsUnderway && team->StepIndex >= 0) under_way = true;
            }
        }
        if (!paratroopers) {
            const TeamTypeClass* drop = TeamTypeClass::By_Name("@PINF");
            paratroopers = drop != nullptr && drop->House == HOUSE_USSR;
        }
    }
    EXPECT_TRUE(gone) << "the power plant did not fall";
    EXPECT_TRUE(rebuilt) << "no power plant on its node";
    EXPECT_TRUE(members) << "no team member built";
    EXPECT_TRUE(under_way) << "no autocreated team sent out";
    EXPECT_TRUE(paratroopers) << "no paratroopers from the airfield";
}

// The second mission opens on the player's base: its buildings stand in
// sight, so the sidebar offers what they build and the map shows them.
TEST_F(KitGame, TheSecondMissionOpensWithThePlayersBaseInSightAndItsBuildsOffered)
{
    Session.Type = GAME_NORMAL;
    ASSERT_TRUE(Begin("SCG02EA.INI"));
    ASSERT_NE(PlayerPtr, nullptr);
    for (const datakit::KitStructure& s : datakit::BASE_MISSION_PLAYER) {
        SCOPED_TRACE(s.Type);
        const BuildingClass* building = Building_At(PlayerPtr, s.Type, CELL(s.Cell));
        ASSERT_NE(building, nullptr);
        EXPECT_TRUE(building->IsDiscoveredByPlayer);
        EXPECT_TRUE(Map[CELL(s.Cell)].IsRevealed);
    }
    for (int frame = 0; frame < 30; ++frame) ASSERT_FALSE(Main_Loop());
    EXPECT_GT(Map.Column[0].BuildableCount, 0) << "no building offered";
    EXPECT_GT(Map.Column[1].BuildableCount, 0) << "no soldier offered";
}

TEST_F(KitGame, FourComputerHousesGrowTheirBasesProduceAndHunt)
{
    // An attack turn hunts on a draw (one in three); with this game's
    // draws every house has had its hunting turn by then.
    ASSERT_TRUE(Start_Skirmish(true, 777));
    std::vector<HouseClass*> houses = Skirmish_Houses();
    ASSERT_EQ(houses.size(), 4u);
    // What each house has had by then (a building may fall in the fighting).
    const std::vector<std::vector<const char*>> wanted = {{"FACT"}, {"POWR"}, {"PROC"}, {"TENT", "BARR"}, {"WEAP"}};
    std::vector<std::vector<bool>> had(houses.size(), std::vector<bool>(wanted.size(), false));
    std::vector<bool> hunted(houses.size(), false);
    std::vector<bool> produced(houses.size(), false);
    for (int frame = 0; frame < 9000; ++frame) {
        Logic.Process();
        ++Frame;
        for (size_t h = 0; h < houses.size(); ++h) {
            if (!houses[h]->IsActive) continue;
            hunted[h] = hunted[h] || Hunting(houses[h]);
            produced[h] = produced[h] || houses[h]->LastBuiltUnit != -1 || houses[h]->LastBuiltInfantry != -1;
            for (size_t w = 0; w < wanted.size(); ++w) {
                for (const char* type : wanted[w]) {
                    if (houses[h]->Find_Building(Building_Type(type)) != nullptr) had[h][w] = true;
                }
            }
        }
    }
    for (size_t h = 0; h < houses.size(); ++h) {
        SCOPED_TRACE(HOUSE_MULTI1 + int(h));
        for (size_t w = 0; w < wanted.size(); ++w) EXPECT_TRUE(had[h][w]) << wanted[w][0];
        EXPECT_TRUE(produced[h]) << "nothing produced";
        EXPECT_TRUE(hunted[h]) << "never hunted";
    }
}

// With no human left the game's end is settled by the first defeat; the
// houses fight on until one of them is left.
TEST_F(KitGame, FourHousesWithoutBasesFightItOut)
{
    ASSERT_TRUE(Start_Skirmish(false, 4242));
    auto standing = [] {
        int count = 0;
        for (int number = HOUSE_MULTI1; number < HOUSE_MULTI1 + 4; ++number) {
            const HouseClass* house = HouseClass::Find_By_Type(number);
            count += house != nullptr && !house->IsDefeated ? 1 : 0;
        }
        return count;
    };
    ASSERT_EQ(standing(), 4);
    int frame = 0;
    for (; frame < 20000 && standing() > 1; ++frame) {
        Logic.Process();
        ++Frame;
    }
    EXPECT_EQ(standing(), 1) << "still fighting at frame " << frame;
    EXPECT_TRUE(PlayerWins || PlayerLoses);
}

TEST_F(KitGame, TheSkirmishSumsAlikeWhicheverHouseIsTheLocalOne)
{
    auto play = [this](int local, int frames) {
        std::vector<uint32_t> sums;
        if (!Start_Skirmish(true, 777)) return sums;
        PlayerPtr->IsPlayerControl = 0;
        PlayerPtr = HouseClass::Find_By_Type(local);
        if (PlayerPtr == nullptr) return sums;
        PlayerPtr->IsPlayerControl = 1;
        sums = testsupport::Sum_Frames(frames, Shared_State);
        Clear_Scenario();
        return sums;
    };
    const std::vector<uint32_t> first = play(HOUSE_MULTI1, 3000);
    ASSERT_EQ(first.size(), 3000u);
    EXPECT_NE(first.front(), first.back());
    const std::vector<uint32_t> third = play(HOUSE_MULTI3, 3000);
    ASSERT_EQ(third.size(), first.size());
    for (size_t f = 0; f < first.size(); ++f) ASSERT_EQ(third[f], first[f]) << "first differs at frame " << f;
}

// Four computer houses with bases play the skirmish to its end: each keeps
// building, harvesting and attacking until one house is left, which wins.
TEST_F(KitGame, FourComputerHousesWithBasesPlayTheSkirmishToAWinner)
{
    // Every start tried ends (seeds 1 to 6 and 777, by frame 51,000): the
    // map has gold in reach of every base, a computer harvester looks past
    // its far scan once the near fields are mined out, and a house broke
    // with no harvester out sells to pay for one. Before, this start stood
    // broke for ever at frame 80,000.
    ASSERT_TRUE(Start_Skirmish(true, 777));
    std::vector<HouseClass*> houses = Skirmish_Houses();
    ASSERT_EQ(houses.size(), 4u);
    auto standing = [&houses] {
        int count = 0;
        for (const HouseClass* house : houses) count += house->IsDefeated ? 0 : 1;
        return count;
    };
    // The game is over only once one house is left: not at the first frame,
    // when the country houses a skirmish also has fall (they own nothing),
    // nor at the first player house to fall.
    int frame = 0;
    for (; frame < 60000 && standing() > 1; ++frame) {
        Logic.Process();
        ++Frame;
        if (standing() > 1) {
            ASSERT_FALSE(PlayerWins || PlayerLoses) << "the game ended at frame " << frame;
        }
    }
    ASSERT_EQ(standing(), 1) << "still fighting at frame " << frame;
    const HouseClass* winner = nullptr;
    for (const HouseClass* house : houses) {
        if (!house->IsDefeated) winner = house;
    }
    ASSERT_NE(winner, nullptr);
    EXPECT_GT(winner->LiveBuildings, 0);
    EXPECT_TRUE(PlayerWins || PlayerLoses);
    std::printf("The skirmish ended at frame %d: house %d won.\n", frame, winner->Type_Number());
}
