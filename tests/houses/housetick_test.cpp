// The house's per-frame logic on a real map: autocreated and regular teams
// with their random draws, low power wearing buildings down, the pending
// ends of a campaign, and the capture-the-flag home kept clear.
#include <gtest/gtest.h>

#include <set>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "houses/house.h"
#include "houses/team.h"
#include "houses/teamfixture.h"
#include "model/fightfixture.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/special.h"
#include "support/placed.h"

namespace {

constexpr int POWR = 17, WEAP = 2;

TEST(HouseTick, AutocreatedTeamsDrawTheirNumberThenTheirNextTime)
{
    TeamWorld teams;
    HouseClass* enemy = teams.World.World.Enemy;
    TeamTypeClass* raid = TeamWorld::Make_Type("RAID", enemy->Type_Number(), {{TeamWorld::Infantry_Type(0), 1}});
    raid->IsAutocreateOnly = 1;
    raid->MaxTeams = 10;
    const uint32_t minutes = Rules.AutocreateTime.Raw();
    auto disband = [] {
        while (Teams.Count() > 0) delete Teams.Active_Ptr(Teams.Count() - 1);
    };
    const int shortest = int((minutes * 450 + 128) >> 8), longest = int((minutes * 1800 + 128) >> 8);

    // The number of teams is drawn between 2 and a bound rising with the
    // tech level; below level 4 the bound is under 2 and the draw still
    // falls between the two.
    struct Case {
        int TechLevel, Fewest, Most;
    };
    const Case cases[] = {{1, 1, 2}, {3, 1, 2}, {4, 2, 2}, {7, 2, 3}, {10, 2, 4}};
    for (const Case& c : cases) {
        enemy->Settings.TechLevel = c.TechLevel;
        std::set<int> counts;
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            disband();
            enemy->IsAutocreating = 1;
            enemy->AutocreateTimer = 0;
            RandomClass model(seed);
            const int expected = model.Range(2, (c.TechLevel - 1) / 3 + 1);
            const int next = model.Range(shortest, longest);
            CurrentScenario.SyncRandom = RandomClass(seed);
            enemy->Per_Tick_Logic();
            EXPECT_EQ(Teams.Count(), expected) << c.TechLevel << " seed " << seed;
            EXPECT_EQ(int(enemy->AutocreateTimer.Value()), next) << c.TechLevel << " seed " << seed;
            // Those two draws and no other.
            EXPECT_EQ(CurrentScenario.SyncRandom.Seed, model.Seed) << c.TechLevel << " seed " << seed;
            counts.insert(Teams.Count());
        }
        EXPECT_EQ(*counts.begin(), c.Fewest) << c.TechLevel;
        EXPECT_EQ(*counts.rbegin(), c.Most) << c.TechLevel;
    }
    // Until the timer runs out nothing is made and nothing drawn.
    disband();
    enemy->AutocreateTimer = 5;
    const uint32_t seed = CurrentScenario.SyncRandom.Seed;
    enemy->Per_Tick_Logic();
    EXPECT_EQ(Teams.Count(), 0);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, seed);

    // A house that does not autocreate makes one team of the other kind a
    // team delay, without a draw.
    disband();
    TeamTypeClass* guard = TeamWorld::Make_Type("GUARD", enemy->Type_Number(), {{TeamWorld::Infantry_Type(0), 1}});
    enemy->IsAutocreating = 0;
    enemy->TeamTimer = 0;
    enemy->AutocreateTimer = 0;
    enemy->Per_Tick_Logic();
    ASSERT_EQ(Teams.Count(), 1);
    EXPECT_EQ(Teams.Active_Ptr(0)->Class, guard);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, seed);
    EXPECT_EQ(enemy->TeamTimer.Value(), (uint32_t(Rules.TeamDelay.Raw()) * 900 + 128) >> 8);
}

class HouseFrames : public ::testing::Test, public FightWorld {
public:
    HouseFrames() : SavedWins(PlayerWins), SavedLoses(PlayerLoses), SavedSpecial(SpecialFlags)
    {
        PlayerWins = PlayerLoses = false;
        for (int type = 0; type < BUILDING_COUNT; ++type) {
            BuildingTypeClass* t = BuildingTypeClass::Type_By_Index(type);
            t->MaxStrength = 400;
            t->PowerOutput = t->PowerDrain = 0;
        }
        BuildingTypeClass::Type_By_Index(WEAP)->PowerDrain = 30;
    }
    ~HouseFrames() override
    {
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        while (Units.Count() > 0) delete Units.Active_Ptr(Units.Count() - 1);
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(Infantry.Count() - 1);
        PlayerWins = SavedWins;
        PlayerLoses = SavedLoses;
        SpecialFlags = SavedSpecial;
    }

    // A finished building with its corner at the cell, as a scenario places
    // them.
    BuildingClass* Place(int type, HouseClass* house, int x, int y)
    {
        return testsupport::Place_Building(type, house, Centre(x, y));
    }

private:
    bool SavedWins, SavedLoses;
    uint32_t SavedSpecial;
};

TEST_F(HouseFrames, LowPowerWearsDownOnlyBuildingsAboveYellowThatNeedPower)
{
    BuildingClass* factory = Place(WEAP, Enemy, 20, 20);
    BuildingClass* plant = Place(POWR, Enemy, 30, 20);
    struct Case {
        int Output;     // the drain is 30
        int Strength;   // of 400; yellow is half
        bool Worn;
    };
    const Case cases[] = {
        {10, 400, true}, {10, 210, true}, {10, 200, false}, {10, 100, false}, {30, 400, false}, {0, 400, true},
    };
    for (const Case& c : cases) {
        Enemy->PowerOutput = c.Output;
        Enemy->PowerDrain = 30;
        factory->Strength = int16_t(c.Strength);
        plant->Strength = 400;
        Enemy->PowerDamageTimer = 0;
        Enemy->Per_Tick_Logic();
        EXPECT_EQ(factory->Strength, c.Worn ? c.Strength - 1 : c.Strength) << c.Output << " " << c.Strength;
        EXPECT_EQ(plant->Strength, 400);
        EXPECT_EQ(Enemy->PowerDamageTimer.Value(), 900u);
        // Once a damage delay, not every frame.
        Enemy->Per_Tick_Logic();
        EXPECT_EQ(factory->Strength, c.Worn ? c.Strength - 1 : c.Strength) << c.Output << " " << c.Strength;
    }
}

TEST_F(HouseFrames, APendingEndOfACampaignDecidesForThePlayer)
{
    struct Case {
        bool OfPlayer, Wins;
        int Blockers;
        GameType Session;
        bool PlayerWins, PlayerLoses;
    };
    const Case cases[] = {
        {true, true, 0, GAME_NORMAL, true, false},   {false, true, 0, GAME_NORMAL, false, true},
        {true, false, 0, GAME_NORMAL, false, true},  {false, false, 0, GAME_NORMAL, true, false},
        {false, true, 1, GAME_NORMAL, false, false}, {false, false, 1, GAME_NORMAL, true, false},
        {true, true, 0, GAME_SKIRMISH, false, false},
    };
    for (const Case& c : cases) {
        HouseClass* house = c.OfPlayer ? Player : Enemy;
        house->IsWinning = house->IsLosing = 0;
        house->WinBlockers = c.Blockers;
        Session.Type = c.Session;
        // In a skirmish the house has something left, so is not defeated.
        house->BuildingTypesActive = Building_Type_Bit(POWR);
        ASSERT_TRUE(c.Wins ? house->Set_Winner() : house->Set_Loser());
        // Not before the savour delay is over.
        house->Per_Tick_Logic();
        EXPECT_FALSE(PlayerWins || PlayerLoses);
        house->EndTimer = 0;
        house->Per_Tick_Logic();
        EXPECT_EQ(PlayerWins, c.PlayerWins) << c.OfPlayer << c.Wins << c.Blockers << int(c.Session);
        EXPECT_EQ(PlayerLoses, c.PlayerLoses) << c.OfPlayer << c.Wins << c.Blockers << int(c.Session);
        // A held win stays pending.
        EXPECT_EQ(bool(house->IsWinning), c.Wins && (c.Blockers > 0 || c.Session != GAME_NORMAL));
        PlayerWins = PlayerLoses = false;
        house->IsWinning = house->IsLosing = 0;
    }
    Session.Type = GAME_NORMAL;
}

TEST_F(HouseFrames, TheFlagsHomeIsClearedOfWhatStandsOnIt)
{
    Session.Type = GAME_SKIRMISH;
    SpecialFlags |= SPECIAL_CAPTURE_THE_FLAG;
    Enemy->FlagCell = int16_t(Cell(50, 50));
    // Something to keep the house in the game.
    Place(POWR, Enemy, 80, 80);
    Recount_House_Objects();
    auto team_time = [&] {
        Enemy->TeamTimer = 0;
        Enemy->Per_Tick_Logic();
    };

    // A vehicle there is sent on its way and left alone.
    UnitClass* visitor = Place_Unit(2, Player->Type_Number(), 50, 50);
    ASSERT_NE(visitor, nullptr);
    team_time();
    EXPECT_NE(visitor->Destination, TARGET_NONE);
    EXPECT_EQ(visitor->Strength, 100);
    delete visitor;

    // One that will not go is destroyed.
    UnitClass* squatter = Place_Unit(2, Player->Type_Number(), 50, 50);
    ASSERT_NE(squatter, nullptr);
    squatter->Mission = MISSION_STICKY;
    team_time();
    EXPECT_EQ(Units.Count(), 0);

    // Without capture the flag, or before the team delay is over, the home
    // is left as it is.
    UnitClass* parked = Place_Unit(2, Player->Type_Number(), 50, 50);
    ASSERT_NE(parked, nullptr);
    parked->Mission = MISSION_STICKY;
    Enemy->TeamTimer = 10;
    Enemy->Per_Tick_Logic();
    SpecialFlags &= ~SPECIAL_CAPTURE_THE_FLAG;
    team_time();
    EXPECT_EQ(parked->Strength, 100);
    Session.Type = GAME_NORMAL;
}

}  // namespace
