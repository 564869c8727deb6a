// The computer player's strategy pass: the strategies it rates from its
// money, power, factories, state and attack timer and what each sells or
// sends out (with the random draws each makes counted), the enemy it
// prefers, the enemy it drops, the fire sale, and the attack action's
// hunting and guard turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "buildings/defencefixture.h"

using namespace defence;

namespace {

constexpr int PROC = 12, FIX = 24, APWR = 18;
constexpr int TANK = 0, HARV = UNIT_HARVESTER;

using Draws = std::vector<std::pair<int, int>>;

// Each test starts with the computer house holding 5000 credits and with weapons set by hand on
// the type objects. The helpers place its buildings, tell whether one is being sold, and work out
// the generator state a given run of draws must leave behind.
class StrategyPass : public ::testing::Test, public DefenceWorld {
protected:
    StrategyPass()
    {
        Computer = Enemy;
        Computer->Credits = 5000;
        // Weapons belong to the type, so these four lines settle which units count as armed for
        // every tank, harvester, rifleman and engineer a test places. The medic is disarmed in the
        // one test that uses it.
        UnitTypeClass::Type_By_Index(TANK)->Primary = Gun;
        UnitTypeClass::Type_By_Index(HARV)->Primary = nullptr;
        InfantryTypeClass::Type_By_Index(INFANTRY_E1)->Primary = Rifle;
        InfantryTypeClass::Type_By_Index(INFANTRY_ENGINEER)->Primary = nullptr;
    }

    // Buildings of the computer in a row, three cells apart, counted into
    // the type sets as the frame's recount does.
    std::vector<BuildingClass*> Build(const std::vector<int>& types)
    {
        std::vector<BuildingClass*> made;
        int x = 30;
        for (int type : types) {
            BuildingClass* building = Place(type, Computer, x, 30);
            EXPECT_NE(building, nullptr) << type;
            made.push_back(building);
            x += 4;
        }
        Recount_House_Objects();
        return made;
    }
    // A sale shows as the deconstruction mission. The building still exists after the pass, so the
    // tests can go on reading it through their saved pointers.
    static bool Selling(const BuildingClass* building) { return building->Mission == MISSION_DECONSTRUCTION; }

    // The generator's state after the draws, from a copy; the last value.
    static uint32_t After(const Draws& draws, int* last = nullptr)
    {
        RandomClass copy = CurrentScenario.SyncRandom;
        for (auto [low, high] : draws) {
            const int value = copy.Range(low, high);
            if (last != nullptr) *last = value;
        }
        return copy.Seed;
    }
    // The first seed whose draws satisfy the test.
    static uint32_t Seed_Where(const std::function<bool(RandomClass&)>& test)
    {
        for (uint32_t seed = 1;; ++seed) {
            RandomClass copy(seed);
            if (test(copy)) return seed;
        }
    }

    HouseClass* Computer = nullptr;
};

// Every row gets a new set of buildings and the same seed, 4242, so rows differ only in what the
// table lists. A building whose type is not in sold must be left alone, which makes the empty
// lists real checks.
TEST_F(StrategyPass, RatesAndActs)
{
    struct Row {
        const char* name;
        std::vector<int> types;
        // Money shifts the choice as well as power. With output 100 and drain 400 the radar dome
        // stays at 5000 credits but is sold at 150.
        int money;
        // The surplus decides whether a plant goes: 1000 against a drain of 100 sells one, 350
        // against 100 does not. Where both kinds of plant stand, only the plain one is sold.
        int output;
        int drain;
        bool alerted;
        bool attack_due;
        std::vector<int> sold;  // types
        // The closing 1 to 7 is drawn by every pass for its return value. A due attack puts two
        // draws before it: 0 to 99 for the kind of turn and 1 to 2 for the new timer. No unit adds
        // a draw, as those rows have none.
        Draws draws;
        bool harvester = false;  // one of the computer's out on the map
    } rows[] = {
        {"a yard with money and power: nothing", {FACT, POWR, SILO}, 5000, 100, 100, false, false, {}, {{1, 7}}},
        {"no factory left: the base is sold off", {POWR, SILO}, 5000, 100, 100, false, false, {POWR, SILO}, {{1, 7}}},
        {"no factory but alerted: kept", {POWR, SILO}, 5000, 100, 100, true, false, {}, {{1, 7}}},
        {"a war factory still produces", {WEAP, SILO}, 5000, 100, 100, false, false, {}, {{1, 7}}},
        {"broke without a refinery: the silo first", {FACT, TSLA, SILO}, 50, 100, 100, false, false, {SILO}, {{1, 7}}},
        {"broke: a tesla coil at urgency 2", {FACT, TSLA}, 50, 100, 100, false, false, {TSLA}, {{1, 7}}},
        {"poor: urgency 1 keeps a tesla coil", {FACT, TSLA}, 150, 100, 100, false, false, {}, {{1, 7}}},
        {"poor: urgency 1 sells a service depot", {FACT, TSLA, FIX}, 150, 100, 100, false, false, {FIX}, {{1, 7}}},
        {"poor with a refinery: nothing", {FACT, PROC, SILO}, 200, 100, 100, false, false, {}, {{1, 7}}},
        // A refinery earns only with a harvester out: a house broke without
        // one (the one it pays for stuck at its factory) sells as if it had
        // no refinery.
        {"broke with a refinery and no harvester", {FACT, PROC, TSLA}, 50, 100, 100, false, false, {TSLA}, {{1, 7}}},
        {"broke with a refinery and a harvester out", {FACT, PROC, TSLA}, 50, 100, 100, false, false, {}, {{1, 7}}, true},
        {"short of power: the radar dome first", {FACT, TSLA, DOME}, 5000, 100, 1000, false, false, {DOME}, {{1, 7}}},
        {"short of power, the yard copes", {FACT, DOME}, 5000, 100, 400, false, false, {}, {{1, 7}}},
        {"short of power and of money", {FACT, DOME}, 150, 100, 400, false, false, {DOME}, {{1, 7}}},
        {"power to spare: a power plant", {FACT, APWR, POWR}, 5000, 1000, 100, false, false, {POWR}, {{1, 7}}},
        {"power to spare: an advanced plant", {FACT, APWR}, 5000, 1000, 100, false, false, {APWR}, {{1, 7}}},
        {"just enough spare: kept", {FACT, POWR}, 5000, 350, 100, false, false, {}, {{1, 7}}},
        {"time to attack", {FACT}, 5000, 100, 100, false, true, {}, {{0, 99}, {1, 2}, {1, 7}}},
        {"time to attack, alerted", {FACT}, 5000, 100, 100, true, true, {}, {{0, 99}, {1, 2}, {1, 7}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        while (Buildings.Count() > 0) delete Buildings.Active_Ptr(Buildings.Count() - 1);
        std::vector<BuildingClass*> made = Build(row.types);
        UnitClass* harvester = row.harvester ? Place_Unit(HARV, Computer->Type_Number(), 42, 40) : nullptr;
        Computer->Credits = row.money;
        // Zeroed so that the credits alone make up the money the row asks for.
        Computer->StoredOre = 0;
        // Set after Build, so that the pass sees the row's figures whatever placing and recounting
        // the buildings did to them.
        Computer->PowerOutput = row.output;
        Computer->PowerDrain = row.drain;
        Computer->State = 0;
        Computer->LastAttackFrame = row.alerted ? Frame - 100 : 0;
        Computer->AttackTimer = row.attack_due ? 0 : 500;
        CurrentScenario.SyncRandom.Seed = 4242;
        int last = 0;
        // Worked out after seeding and before the pass; either order reversed would predict from
        // the wrong state.
        const uint32_t after = After(row.draws, &last);

        // With last between 1 and 7 the pass returns 76 to 82.
        EXPECT_EQ(Computer->Strategy_Pass(), 75 + last);
        EXPECT_EQ(CurrentScenario.SyncRandom.Seed, after);
        // A recent attack outranks lack of money: an alerted house is in state 3 whatever its
        // credits.
        EXPECT_EQ(Computer->State, row.alerted ? 3 : row.money < 25 ? 1 : 0);
        for (BuildingClass* building : made) {
            const bool sold = std::count(row.sold.begin(), row.sold.end(), building->Class->ID) > 0;
            EXPECT_EQ(Selling(building), sold) << building->Class->IniName;
        }
        if (row.attack_due) {
            // The new timer is 900 times a draw of 1 or 2. A timer that was not due must still
            // read 500, since no frame passes during the test.
            EXPECT_TRUE(Computer->AttackTimer.Value() == 900 || Computer->AttackTimer.Value() == 1800);
        } else {
            EXPECT_EQ(Computer->AttackTimer.Value(), 500u);
        }
        // Taken off the map and deleted here, because clearing Buildings at the top of the loop
        // does not touch units and a leftover harvester would count for the rows that follow.
        if (harvester != nullptr) {
            harvester->Limbo();
            delete harvester;
        }
    }
}

// The limits are tested from both sides. Money turns state 0 into 1 below 25 credits and back at
// 25. An attack raises the alert when it is less than 900 frames old, and the alert ends only when
// it is more than 900 old, so at exactly 900 either state stays as it is.
TEST_F(StrategyPass, StateFollowsMoneyAndAttacks)
{
    Build({FACT});
    struct Row {
        int state;
        int money;
        int attacked;  // frames before now
        // A pass makes one step at most: from state 3 with 10 credits and an attack 901 frames old
        // the house goes to 0, not straight to 1.
        int after;
    } rows[] = {
        {0, 24, 5000, 1}, {1, 25, 5000, 0}, {0, 25, 5000, 0},
        {3, 5000, 900, 3},   // exactly one minute ago: still alerted
        {0, 5000, 900, 0},   // and not alerted anew
        {3, 5000, 901, 0},   {3, 10, 901, 0}, {1, 5000, 899, 3}, {0, 10, 899, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.state << " " << row.money << " " << row.attacked);
        Computer->State = uint8_t(row.state);
        Computer->Credits = row.money;
        Computer->LastAttackFrame = Frame - row.attacked;
        Computer->Strategy_Pass();
        EXPECT_EQ(Computer->State, row.after);
    }
}

// All rivals share one base centre, so distance cannot separate them and the choice rests on
// soldiers, the last attacker and house order. 255 stands for no house, both as enemy and as
// attacker.
TEST_F(StrategyPass, PreferredEnemy)
{
    // The computer at (20, 20); two other computer houses far off, so that
    // nearness alone scores below nothing.
    HouseClass* third = HouseClass::Create(3);
    HouseClass* fourth = HouseClass::Create(4);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(fourth, nullptr);
    Computer->BaseCenter = Centre(20, 20);
    // Set directly, as no building is placed in this test.
    Computer->BuildingTypesActive = Building_Type_Bit(FACT);
    // The measure for the rivals' soldiers: a rival with 4 gains nothing by it, one with 0 scores
    // higher.
    Computer->LiveInfantry = 4;
    // The defaults let a row write {4} for a house with four soldiers that is producing and not
    // allied.
    struct Rival {
        int infantry;
        int max_unit = 20;
        bool producing = true;
        bool ally = false;
    };
    struct Row {
        const char* name;
        Rival player, third, fourth;
        int last_attacker;
        int enemy;
        // The average covers only computer houses that are not allies. Limits of 30 and 60 give
        // 45, plus ten is 55; the player's 20 is left out, or the result would be lower.
        int max_unit;  // the computer's, from 5
    } rows[] = {
        {"far and as many soldiers: nobody", {4}, {4}, {4}, 255, 255, 30},
        {"fewer soldiers outscore", {4}, {4}, {0}, 255, 4, 30},
        {"the first of equals", {4}, {0}, {0}, 255, 3, 30},
        {"the last attacker gets ten", {4}, {0}, {0}, 4, 4, 30},
        {"a person is never chosen", {0}, {4}, {4}, 255, 255, 30},
        {"an ally is not a rival", {4}, {0, 20, true, true}, {0}, 255, 4, 30},
        {"one not yet producing holds all back", {4}, {0}, {0, 20, false}, 255, 255, 30},
        {"limits: the rivals' average and ten", {4}, {0, 30}, {0, 60}, 255, 3, 55},
        {"no rivals: at least ten", {4}, {0, 20, true, true}, {0, 20, false, true}, 255, 255, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::pair<HouseClass*, const Rival*> rivals[] = {
            {Player, &row.player}, {third, &row.third}, {fourth, &row.fourth}};
        // Back to an alliance with itself alone, since Make_Ally in an earlier row would otherwise
        // carry over.
        Computer->Allies = 1u << Computer->Type_Number();
        for (auto [house, rival] : rivals) {
            house->BaseCenter = Centre(100, 100);
            house->LiveInfantry = rival->infantry;
            house->Settings.MaxUnit = rival->max_unit;
            house->IsProducing = rival->producing;
            if (rival->ally) Computer->Make_Ally(house->Type_Number());
        }
        Computer->LastAttacker = uint8_t(row.last_attacker);
        Computer->Settings.MaxUnit = 5;
        // A pass that finds the attack due winds the timer up again, so it is cleared for each
        // row.
        Computer->AttackTimer = 0;
        // An enemy that still counts is kept, so without this a row would see the choice of the
        // row before.
        Computer->Enemy = 255;
        Computer->Strategy_Pass();
        EXPECT_EQ(Computer->Enemy, row.enemy);
        EXPECT_EQ(Computer->Settings.MaxUnit, row.max_unit);
    }
}

TEST_F(StrategyPass, EnemyDroppedWhenItNoLongerCounts)
{
    HouseClass* third = HouseClass::Create(3);
    ASSERT_NE(third, nullptr);
    struct Row {
        const char* name;
        // Runs after the loop has restored the third house and the alliances, so each row breaks
        // exactly one condition.
        std::function<void()> make;
        bool kept;
    } rows[] = {
        {"owning something", [] {}, true},
        {"defeated", [&] { third->IsDefeated = 1; }, false},
        {"allied", [&] { Computer->Make_Ally(3); }, false},
        {"owning nothing", [&] { third->BuildingTypesOwned = 0; }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        third->IsDefeated = 0;
        third->BuildingTypesOwned = Building_Type_Bit(POWR);
        Computer->Allies = 1u << Computer->Type_Number();
        row.make();
        Computer->Enemy = 3;
        Computer->Strategy_Pass();
        EXPECT_EQ(Computer->Enemy, row.kept ? 3 : 255);
    }
    // A house that is gone.
    Computer->Enemy = 7;
    Computer->Strategy_Pass();
    EXPECT_EQ(Computer->Enemy, 255);
}

TEST_F(StrategyPass, FireSale)
{
    // With no buildings there is nothing to sell, and the call reports that by returning false.
    EXPECT_FALSE(Computer->Fire_Sale());
    std::vector<BuildingClass*> made = Build({FACT, WEAP, POWR});
    BuildingClass* theirs = Place(POWR, Player, 60, 60);
    ASSERT_NE(theirs, nullptr);
    EXPECT_TRUE(Computer->Fire_Sale());
    for (BuildingClass* building : made) EXPECT_TRUE(Selling(building));
    EXPECT_FALSE(Selling(theirs));

    // In the fire-sale state every pass sells all, factories or not.
    for (BuildingClass* building : made) delete building;
    // A yard and a war factory rule out the sale that follows from having no factory, so only
    // state 4 can explain the result.
    made = Build({FACT, WEAP});
    Computer->State = 4;
    Computer->Strategy_Pass();
    for (BuildingClass* building : made) EXPECT_TRUE(Selling(building));
    EXPECT_EQ(Computer->State, 4);
}

TEST_F(StrategyPass, WithoutBuildingsEverythingArmedHunts)
{
    // After the first minute, no buildings: a hunting turn without a draw,
    // every armed vehicle and soldier (the engineer counts as armed) hunts
    // without a draw; the rest draw for a guard post.
    UnitClass* tank = Place_Unit(TANK, Computer->Type_Number(), 40, 40);
    UnitClass* harvester = Place_Unit(HARV, Computer->Type_Number(), 42, 40);
    InfantryClass* rifle = Place_Infantry(INFANTRY_E1, Computer, 44, 40);
    InfantryClass* engineer = Place_Infantry(INFANTRY_ENGINEER, Computer, 46, 40);
    InfantryClass* medic = Place_Infantry(INFANTRY_MEDIC, Computer, 48, 40);
    UnitClass* theirs = Place_Unit(TANK, Player->Type_Number(), 50, 40);
    // Must come before Act_Attack, which looks at the weapon when it picks the hunters.
    InfantryTypeClass::Type_By_Index(INFANTRY_MEDIC)->Primary = nullptr;
    ASSERT_TRUE(tank && harvester && rifle && engineer && medic && theirs);
    ASSERT_EQ(Computer->LiveBuildings, 0);
    CurrentScenario.SyncRandom.Seed = 99;
    int last = 0;
    // The two draws of 0 to 99 belong to the harvester and the medic, the last to the timer. The
    // list holds only for a seed where neither is given a new post, since that would add draws for
    // side, distance and facing.
    const uint32_t after = After({{0, 99}, {0, 99}, {1, 2}}, &last);
    EXPECT_TRUE(Computer->Act_Attack(4));
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, after);
    EXPECT_EQ(Computer->AttackTimer.Value(), uint32_t(900 * last));
    for (FootClass* hunter : std::initializer_list<FootClass*>{tank, rifle, engineer}) {
        // The order is only queued by the action, so the test reads MissionQueue and not the
        // current mission.
        EXPECT_EQ(hunter->MissionQueue, MISSION_HUNT);
    }
    for (FootClass* other : std::initializer_list<FootClass*>{harvester, medic, theirs}) {
        EXPECT_NE(other->MissionQueue, MISSION_HUNT);
    }
}

// The first draw picks the turn: below 33 is a hunting turn, where an armed unit is sent on a draw
// below 75. A unit not sent, or any on a guard turn, draws again and gets a new post below 20.
TEST_F(StrategyPass, HuntingAndGuardTurns)
{
    // A base of one silo; an armed tank on area guard inside it.
    Build({SILO});
    // The range for a new post's distance, 1024 to 1536, is two to three times this radius, so a
    // different radius would upset the replayed draws.
    ASSERT_EQ(Computer->BaseRadius, 512);
    UnitClass* tank = Place_Unit(TANK, Computer->Type_Number(), 31, 30);
    ASSERT_NE(tank, nullptr);
    tank->Assign_Mission(MISSION_GUARD_AREA);
    // Starts the queued order at once, so that the tank is really on area guard when the action
    // looks at it.
    tank->Start_Queued_Mission();
    ASSERT_EQ(Computer->Which_Zone(tank), 0);
    const TARGET post = Cell_As_Target(Cell(31, 30));
    struct Row {
        const char* name;
        std::function<bool(RandomClass&)> draws;
        bool hunts;
        bool moved;
        // The draws before any new post: the turn, then the hunt on a hunting turn, then the post
        // if the tank was not sent.
        int draw_count;  // of 0..99
    } rows[] = {
        {"hunting turn, sent", [](RandomClass& r) { return r.Range(0, 99) < 33 && r.Range(0, 99) < 75; }, true,
         false, 2},
        {"hunting turn, stays",
         [](RandomClass& r) { return r.Range(0, 99) < 33 && r.Range(0, 99) >= 75 && r.Range(0, 99) >= 20; }, false,
         false, 3},
        {"guard turn, posted anew", [](RandomClass& r) { return r.Range(0, 99) >= 33 && r.Range(0, 99) < 20; },
         false, true, 2},
        {"guard turn, stays", [](RandomClass& r) { return r.Range(0, 99) >= 33 && r.Range(0, 99) >= 20; }, false,
         false, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tank->MissionQueue = MISSION_NONE;
        tank->ArchiveTarget = post;
        CurrentScenario.SyncRandom.Seed = Seed_Where(row.draws);
        // Replays from the chosen seed, since Seed_Where drew from generators of its own.
        RandomClass copy = CurrentScenario.SyncRandom;
        for (int i = 0; i < row.draw_count; ++i) copy.Range(0, 99);
        if (row.moved) {
            // The new post: a side, two to three radii out, a facing.
            const int side = copy.Range(1, 4);
            copy.Range(1024, 1536);
            // The facing range follows the side: side 1 gives -32 to 32, side 3 gives 96 to 160.
            // Sides begin at 1, so the leading 0 only fills the index.
            const int low[] = {0, -32, 32, 96, 160};
            copy.Range(low[side], low[side] + 64);
        }
        // The timer's draw comes last, after those for the units.
        copy.Range(1, 2);
        EXPECT_TRUE(Computer->Act_Attack(1));
        EXPECT_EQ(CurrentScenario.SyncRandom.Seed, copy.Seed);
        EXPECT_EQ(tank->MissionQueue == MISSION_HUNT, row.hunts);
        if (row.moved) {
            EXPECT_NE(tank->ArchiveTarget, post);
            // Zone 0 is the base itself, where the tank stood, so a zone from 1 to 4 shows that
            // the new post lies outside it on one of the sides.
            const int zone = Computer->Which_Zone(As_Cell_Number(tank->ArchiveTarget));
            EXPECT_GE(zone, 1);
            EXPECT_LE(zone, 4);
        } else {
            EXPECT_EQ(tank->ArchiveTarget, post);
        }
    }
}

}  // namespace
