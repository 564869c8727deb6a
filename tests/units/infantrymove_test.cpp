// Soldiers moving on a real map on the manual clock: which cells they may
// enter, a walk from spot to spot, a crowd of three houses under orders
// whose cells' spot bits and owners always match the soldiers in them,
// crawling and panicking speeds, and scattering away from a threat.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "model/fightfixture.h"

namespace {

class Walking : public ::testing::Test {
protected:
    Walking()
    {
        ScenarioInitDepth = 0;
        for (int kind : {0, 1, 2}) LandTable[LAND_WATER].Speed[kind] = FixedClass::From_Raw(0);
        for (int type = 0; type < INFANTRY_COUNT; ++type) InfantryTypeClass::Type_By_Index(type)->MaxSpeed = 40;
    }
    ~Walking() override { Rules = RulesClass(); }

    InfantryClass* Place(int type, int house, int x, int y)
    {
        InfantryClass* soldier = new InfantryClass(type, house);
        if (soldier != nullptr && !soldier->Unlimbo(FightWorld::Centre(x, y), 0)) {
            delete soldier;
            return nullptr;
        }
        return soldier;
    }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Logic.Process();
            ++Frame;
        }
    }

    static void Send(InfantryClass* soldier, int x, int y)
    {
        soldier->Assign_Mission(MISSION_MOVE);
        soldier->Assign_Destination(Cell_As_Target(FightWorld::Cell(x, y)));
    }

    // Every soldier holds one spot (the one it steps to, else the one it
    // stands on); the cells' bits and owners are exactly those of the
    // soldiers: never two on a spot, no enemies in one cell, none on water.
    static std::string Spot_Faults()
    {
        std::map<CELL, uint32_t> bits;
        std::map<CELL, std::set<int>> houses;
        for (int i = 0; i < Infantry.Count(); ++i) {
            InfantryClass* soldier = Infantry.Active_Ptr(i);
            if (soldier->IsInLimbo) continue;
            COORDINATE held = soldier->StepCoord != 0 ? soldier->StepCoord : soldier->Coord;
            CELL cell = Cell_Of_Coord(held);
            uint32_t bit = 1u << CellClass::Spot_Index(held);
            if (bits[cell] & bit) return "two soldiers on one spot of cell " + std::to_string(cell);
            bits[cell] |= bit;
            houses[cell].insert(soldier->Owner());
            if (Map[Cell_Of_Coord(soldier->Coord)].LandType == LAND_WATER) return "a soldier on water";
        }
        for (CELL cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
            const CellClass& at = Map[cell];
            uint32_t want = bits.count(cell) ? bits[cell] : 0;
            if ((at.OccupancyBits & OCCUPY_SPOTS) != want) return "spot bits of cell " + std::to_string(cell);
            if (want == 0 && at.InfantryHouse != -1) return "an owner without soldiers in " + std::to_string(cell);
            if (want != 0) {
                if (houses[cell].size() != 1) return "enemies share cell " + std::to_string(cell);
                if (at.InfantryHouse != *houses[cell].begin()) return "the owner of cell " + std::to_string(cell);
            }
        }
        return "";
    }

    FightWorld World;
};

}  // namespace

TEST_F(Walking, CellsASoldierMayEnter)
{
    InfantryTypeClass::Type_By_Index(0)->Primary = World.Rifle;
    InfantryClass* rifle = Place(0, 1, 20, 20);
    InfantryClass* engineer = Place(4, 1, 20, 22);
    ASSERT_TRUE(rifle && engineer);
    // Five friends fill a cell: a sixth waits, it never squeezes in.
    const CELL full = FightWorld::Cell(21, 20);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(InfantryTypeClass::Type_By_Index(0)->Create_At_Cell(full, 1));
    EXPECT_EQ(rifle->Can_Enter_Cell(full), MOVE_MOVING_BLOCK);
    EXPECT_FALSE(InfantryTypeClass::Type_By_Index(0)->Create_At_Cell(full, 1));
    // Enemy soldiers: destroyable for the armed, a wall for the unarmed.
    InfantryClass* enemy = Place(0, 2, 21, 21);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(rifle->Can_Enter_Cell(FightWorld::Cell(21, 21)), MOVE_DESTROYABLE);
    EXPECT_EQ(engineer->Can_Enter_Cell(FightWorld::Cell(21, 21)), MOVE_NO);
    // Water, the map's edge, no cell.
    Map[FightWorld::Cell(19, 20)].LandType = LAND_WATER;
    EXPECT_EQ(rifle->Can_Enter_Cell(FightWorld::Cell(19, 20)), MOVE_NO);
    EXPECT_EQ(rifle->Can_Enter_Cell(FightWorld::Cell(0, 20)), MOVE_NO);
    EXPECT_EQ(rifle->Can_Enter_Cell(CELL(-1)), MOVE_NO);
    EXPECT_EQ(rifle->Can_Enter_Cell(FightWorld::Cell(20, 19)), MOVE_OK);

    // An enemy's mine is no obstacle; an ally's is one to the mine-aware.
    int minp = BuildingTypeClass::Type_From_Name("MINP");
    ASSERT_GE(minp, 0);
    BuildingClass* theirs = new BuildingClass(minp, 2);
    BuildingClass* ours = new BuildingClass(minp, 1);
    ++ScenarioInitDepth;  // placed as a scenario places them
    ASSERT_TRUE(theirs->Unlimbo(FightWorld::Centre(23, 20)));
    ASSERT_TRUE(ours->Unlimbo(FightWorld::Centre(23, 22)));
    --ScenarioInitDepth;
    EXPECT_EQ(rifle->Can_Enter_Cell(FightWorld::Cell(23, 20)), MOVE_OK);
    Rules.IsMineAware = true;
    EXPECT_EQ(rifle->Can_Enter_Cell(FightWorld::Cell(23, 22)), MOVE_NO);
    Rules.IsMineAware = false;
    EXPECT_EQ(rifle->Can_Enter_Cell(FightWorld::Cell(23, 22)), MOVE_OK);
}

TEST_F(Walking, ASoldierWalksFromSpotToSpot)
{
    InfantryClass* soldier = Place(0, 1, 20, 30);
    ASSERT_NE(soldier, nullptr);
    Send(soldier, 26, 30);
    const CELL goal = FightWorld::Cell(26, 30);
    int frame = 0;
    bool walked = false;
    for (; frame < 600 && !(Cell_Of_Coord(soldier->Coord) == goal && !soldier->IsDriving); ++frame) {
        Run(1);
        if (soldier->CurrentDo == DO_WALK) walked = true;
        ASSERT_EQ(Spot_Faults(), "") << "frame " << frame;
    }
    EXPECT_EQ(Cell_Of_Coord(soldier->Coord), goal);
    EXPECT_TRUE(walked);
    // Six cells at 40 leptons a frame take their time.
    EXPECT_GE(frame, 6 * 256 / 40);
    // It stands exactly on a spot, at rest.
    Run(2);
    int spot = CellClass::Spot_Index(soldier->Coord);
    EXPECT_EQ(soldier->Coord & 0xFF, InfantrySpotX[spot]);
    EXPECT_EQ((soldier->Coord >> 16) & 0xFF, InfantrySpotY[spot]);
    EXPECT_EQ(soldier->CurrentDo, DO_STAND);
    EXPECT_EQ(soldier->Destination, TARGET_NONE);
}

TEST_F(Walking, ACrowdOfThreeHousesKeepsItsSpotsRight)
{
    new HouseClass(3);
    // A lake in the middle of the ground they cross.
    for (int y = 45; y < 50; ++y) {
        for (int x = 45; x < 50; ++x) Map[FightWorld::Cell(x, y)].LandType = LAND_WATER;
    }
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> coordinate(35, 60);
    int placed = 0;
    for (int tries = 0; placed < 200 && tries < 2000; ++tries) {
        int x = coordinate(random);
        int y = coordinate(random);
        if (Map[FightWorld::Cell(x, y)].LandType == LAND_WATER) continue;
        // Unarmed, so that they walk rather than fight.
        int type = placed % 3 == 0 ? 4 : placed % 3 == 1 ? 11 : 6;
        if (Place(type, 1 + placed % 3, x, y) != nullptr) ++placed;
    }
    ASSERT_EQ(placed, 200);
    ASSERT_EQ(Spot_Faults(), "");
    std::vector<CELL> start;
    for (int i = 0; i < Infantry.Count(); ++i) start.push_back(Cell_Of_Coord(Infantry.Active_Ptr(i)->Coord));
    for (int frame = 0; frame < 240; ++frame) {
        if (frame % 40 == 0) {
            for (int i = 0; i < Infantry.Count(); ++i) {
                if (random() % 3 != 0) continue;
                Send(Infantry.Active_Ptr(i), coordinate(random), coordinate(random));
            }
        }
        Run(1);
        ASSERT_EQ(Spot_Faults(), "") << "frame " << frame;
    }
    EXPECT_EQ(Infantry.Count(), 200);
    int moved = 0;
    for (int i = 0; i < Infantry.Count(); ++i) moved += Cell_Of_Coord(Infantry.Active_Ptr(i)->Coord) != start[size_t(i)];
    EXPECT_GT(moved, 100);
}

TEST_F(Walking, LyingDownSlowsTheBraveAndSpeedsThePanicking)
{
    InfantryTypeClass::Type_By_Index(11)->Fraidycat = 1;
    struct Case {
        int Type;
        bool Prone;
    } cases[] = {{0, false}, {0, true}, {11, false}, {11, true}};
    int moved[4] = {};
    for (int i = 0; i < 4; ++i) {
        InfantryClass* soldier = Place(cases[i].Type, 1, 20, 40 + 3 * i);
        ASSERT_NE(soldier, nullptr);
        soldier->IsProne = cases[i].Prone;
        Send(soldier, 28, 40 + 3 * i);
        for (int frame = 0; frame < 10 && !soldier->IsDriving; ++frame) Run(1);
        ASSERT_TRUE(soldier->IsDriving);
        COORDINATE before = soldier->Coord;
        Run(1);
        moved[i] = Distance_Between(before, soldier->Coord);
        EXPECT_EQ(bool(soldier->IsProne), cases[i].Prone);
    }
    EXPECT_NEAR(moved[1] * 2, moved[0], 2);  // the rifleman crawls at half speed
    EXPECT_NEAR(moved[3], moved[2] * 2, 2);  // the civilian runs for it at double
}

TEST_F(Walking, ScatteringGoesAwayFromTheThreat)
{
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        CurrentScenario.SyncRandom.Seed = seed;
        InfantryClass* soldier = Place(0, 2, 50, 50);
        ASSERT_NE(soldier, nullptr);
        soldier->Scatter(FightWorld::Centre(53, 50), true, false);
        ASSERT_NE(soldier->Destination, TARGET_NONE);
        CELL cell = As_Cell_Number(soldier->Destination);
        EXPECT_LE(cell & 127, 50);  // south, through west, to north
        EXPECT_EQ(soldier->Mission == MISSION_MOVE || soldier->MissionQueue == MISSION_MOVE, true);
        soldier->Limbo();
        delete soldier;
    }
    // Only when forced or panicking: a calm player's soldier stays.
    InfantryClass* calm = Place(0, 1, 50, 50);
    ASSERT_NE(calm, nullptr);
    calm->Scatter(FightWorld::Centre(53, 50), false, false);
    EXPECT_EQ(calm->Destination, TARGET_NONE);
}
