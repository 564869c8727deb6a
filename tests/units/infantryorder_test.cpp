// What a selected soldier offers under the mouse, and what engineers, spies,
// thieves and anyone else do on coming to rest inside what they were sent
// into: capture, repair, damage, infiltration, theft, and the
// anti-personnel mine that goes off under them.
#include <gtest/gtest.h>

#include "buildings/building.h"
#include "houses/special.h"
#include "model/fightfixture.h"

namespace {

class SoldierOrders : public ::testing::Test {
protected:
    SoldierOrders() { ScenarioInitDepth = 0; }

    InfantryClass* Place(int type, int house, int x, int y)
    {
        InfantryClass* soldier = new InfantryClass(type, house);
        if (soldier != nullptr && !soldier->Unlimbo(FightWorld::Centre(x, y), 0)) {
            delete soldier;
            return nullptr;
        }
        return soldier;
    }

    // A building of the type standing at the cell, capturable and
    // repairable with 300 points and the storage given.
    BuildingClass* Standing(const char* name, int house, int x, int y, int storage = 0)
    {
        int type = BuildingTypeClass::Type_From_Name(name);
        BuildingTypeClass* kind = BuildingTypeClass::Type_By_Index(type);
        kind->MaxStrength = 300;
        kind->IsCapturable = true;
        kind->IsRepairable = 1;
        kind->Storage = storage;
        BuildingClass* building = new BuildingClass(type, house);
        // Placed as a scenario places it: standing, with no base rule.
        ++ScenarioInitDepth;
        bool placed = building != nullptr && building->Unlimbo(FightWorld::Centre(x, y));
        --ScenarioInitDepth;
        if (building != nullptr && !placed) {
            delete building;
            return nullptr;
        }
        return building;
    }

    // A soldier standing in a cell of the building's footprint.
    InfantryClass* Inside(int type, int house, BuildingClass* building)
    {
        const int16_t* cells = building->Occupy_List();
        CELL cell = CELL(Cell_Of_Coord(building->Coord) + cells[0]);
        ++ScenarioInitDepth;
        InfantryClass* soldier = new InfantryClass(type, house);
        if (!soldier->Unlimbo(Cell_Center_Coord(cell), 0)) {
            delete soldier;
            soldier = nullptr;
        }
        --ScenarioInitDepth;
        return soldier;
    }

    // The soldier has just come to rest in the building's cell, sent there
    // to capture it.
    static void Arrive(InfantryClass* soldier, BuildingClass* building)
    {
        soldier->Mission = MISSION_CAPTURE;
        soldier->Destination = As_Target(building);
        soldier->Cell_Entry_Process(2);
    }

    FightWorld World;
};

}  // namespace

TEST_F(SoldierOrders, WhatTheMouseOffers)
{
    BuildingClass* ours = Standing("POWR", 1, 30, 30);
    BuildingClass* theirs = Standing("PROC", 2, 40, 30);
    ASSERT_TRUE(ours && theirs);
    InfantryClass* engineer = Place(4, 1, 34, 34);
    ASSERT_NE(engineer, nullptr);
    struct Case {
        const char* Name;
        BuildingClass* Building;
        int Strength;
        int Action;
    } cases[] = {
        {"a whole building of ours needs nothing", ours, 300, 32},
        {"a damaged one is repaired", ours, 200, 29},
        {"a strong enemy building is damaged", theirs, 200, 28},
        {"a weak one is captured", theirs, 75, ACTION_CAPTURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Building->Strength = int16_t(c.Strength);
        EXPECT_EQ(int(engineer->Action_On_Object(c.Building)), c.Action);
    }

    // A thief offers only a walk to a building that stores nothing.
    InfantryTypeClass::Type_By_Index(7)->Infiltrate = 1;
    InfantryClass* thief = Place(7, 1, 36, 34);
    ASSERT_NE(thief, nullptr);
    theirs->Strength = 300;
    ActionType on_proc = thief->Action_On_Object(theirs);
    EXPECT_TRUE(on_proc == ACTION_NOMOVE || on_proc == ACTION_CAPTURE) << int(on_proc);
    // The commando blows up buildings and bridges.
    InfantryTypeClass* commando = InfantryTypeClass::Type_By_Index(5);
    commando->C4 = 1;
    commando->Infiltrate = 1;
    commando->Primary = World.Rifle;
    InfantryClass* tanya = Place(5, 1, 38, 34);
    ASSERT_NE(tanya, nullptr);
    theirs->IsDiscoveredByPlayer = 1;
    if (tanya->TechnoClass::Action_On_Object(theirs) == ACTION_ATTACK) {
        EXPECT_EQ(tanya->Action_On_Object(theirs), ACTION_SABOTAGE);
    }
    const CELL bridge = FightWorld::Cell(45, 40);
    Map[bridge].TemplateType = 235;
    if (tanya->TechnoClass::Action_On_Cell(bridge) == ACTION_MOVE) {
        EXPECT_EQ(tanya->Action_On_Cell(bridge), ACTION_SABOTAGE);
    }
}

TEST_F(SoldierOrders, AnEngineerRepairsCapturesOrDamages)
{
    struct Case {
        const char* Name;
        int Owner;
        bool Capturable;
        int Strength;
        int Strength_After;
        int Owner_After;
    } cases[] = {
        {"an ally's building is mended", 1, true, 100, 300, 1},
        {"a weak enemy building is taken", 2, true, 75, 75, 1},
        {"a strong one loses a third", 2, true, 250, 150, 2},
        {"one that cannot be taken keeps a point", 2, false, 10, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BuildingClass* building = Standing("POWR", c.Owner, 30, 30);
        ASSERT_NE(building, nullptr);
        InfantryClass* engineer = Inside(4, 1, building);
        ASSERT_NE(engineer, nullptr);
        const_cast<BuildingTypeClass&>(*building->Class).IsCapturable = c.Capturable;
        building->Strength = int16_t(c.Strength);
        World.Enemy->WasThieved = 0;
        Arrive(engineer, building);
        EXPECT_EQ(Infantry.Count(), 0);  // the engineer is used up
        EXPECT_EQ(building->Strength, c.Strength_After);
        EXPECT_EQ(building->Owner(), c.Owner_After);
        EXPECT_EQ(bool(World.Enemy->WasThieved), c.Owner == 2 && c.Owner_After == 1);
        building->Limbo();
        delete building;
    }
}

TEST_F(SoldierOrders, SpiesAndThieves)
{
    BuildingClass* pen = Standing("SPEN", 2, 30, 30);
    BuildingClass* refinery = Standing("PROC", 2, 40, 30, 1000);
    ASSERT_TRUE(pen && refinery);
    InfantryClass* spy = Inside(6, 1, pen);
    InfantryClass* thief = Inside(7, 1, refinery);
    ASSERT_TRUE(spy && thief);
    Arrive(spy, pen);
    EXPECT_EQ(Infantry.Count(), 1);
    EXPECT_TRUE(World.Enemy->WasSpiedOn);
    EXPECT_EQ(pen->SpiedByMask, 1u << 1);
    EXPECT_TRUE(World.Player->SpecialWeapons[SPC_SONAR].Is_Present());

    // The haul is what the refinery holds, at most half of what it stores.
    World.Enemy->StoredOre = 2000;
    World.Enemy->Credits = 0;
    World.Player->Credits = 0;
    Arrive(thief, refinery);
    EXPECT_EQ(Infantry.Count(), 0);
    EXPECT_TRUE(World.Enemy->WasThieved);
    EXPECT_EQ(World.Player->Credits, 500);
    EXPECT_EQ(World.Enemy->Available_Money(), 1500);
}

TEST_F(SoldierOrders, ACommandosChargeBurnsDownThenBlowsTheBuildingUpForHer)
{
    BuildingClass* plant = Standing("POWR", 2, 30, 30);
    ASSERT_NE(plant, nullptr);
    InfantryClass* tanya = Inside(5, 1, plant);
    ASSERT_NE(tanya, nullptr);
    Rules.C4Delay = FixedClass(1, 10);  // 0.1 minutes: 90 frames, to a frame
    const int fuse = (25 * 900 + 128) >> 8;
    World.Enemy->LastDamagedBy = 0xFF;
    tanya->Mission = MISSION_SABOTAGE;
    tanya->Destination = As_Target(plant);
    tanya->Cell_Entry_Process(2);
    ASSERT_TRUE(plant->IsDemolitionPending);
    EXPECT_EQ(plant->SaboteurTarget, As_Target(tanya));
    EXPECT_NE(tanya->Destination, As_Target(plant));  // she runs
    EXPECT_EQ(Infantry.Count(), 1);

    int frame = 0;
    for (; frame < 200 && plant->IsActive && plant->Strength > 0; ++frame) {
        ++Frame;
        Logic.Process();
    }
    ASSERT_LT(frame, 200);
    EXPECT_GE(frame, fuse - 1);
    EXPECT_LE(frame, fuse + 1);
    EXPECT_EQ(World.Enemy->LastDamagedBy, 1);  // the blast is hers
}

TEST_F(SoldierOrders, AnAntiPersonnelMineHurtsEveryoneNear)
{
    int minp = BuildingTypeClass::Type_From_Name("MINP");
    BuildingClass* mine = new BuildingClass(minp, 2);
    ASSERT_TRUE(mine->Unlimbo(FightWorld::Centre(50, 50)));
    // Soldiers on three spots of the mine's cell and one two cells off.
    auto on_spot = [](int spot, int x) {
        InfantryClass* soldier = new InfantryClass(0, 1);
        COORDINATE at = (FightWorld::Centre(x, 50) & 0xFF00FF00u) | XY_Coord(InfantrySpotX[spot], InfantrySpotY[spot]);
        if (!soldier->Unlimbo(at, 0)) {
            delete soldier;
            return static_cast<InfantryClass*>(nullptr);
        }
        return soldier;
    };
    InfantryClass* soldiers[4] = {on_spot(1, 50), on_spot(0, 50), on_spot(4, 50), on_spot(0, 52)};
    int near = 0;
    bool hurt[4] = {};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(soldiers[i], nullptr);
        hurt[i] = Distance_Between(soldiers[i]->Center_Coord(), mine->Center_Coord()) < 192;
        near += hurt[i];
    }
    ASSERT_GE(near, 1);
    EXPECT_FALSE(hurt[3]);
    World.Blast->InfDeath = 0;
    InfantryClass* walker = soldiers[0];
    walker->Mission = MISSION_GUARD;
    walker->Cell_Entry_Process(2);
    EXPECT_EQ(Buildings.Count(), 0);  // the mine went off
    EXPECT_EQ(Infantry.Count(), 4 - near);
    for (int i = 0; i < 4; ++i) {
        if (!hurt[i]) EXPECT_EQ(soldiers[i]->Strength, 50) << i;
    }
}
