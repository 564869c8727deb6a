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
        if (building != nullptr && !building->Unlimbo(FightWorld::Centre(x, y))) {
            delete building;
            return nullptr;
        }
        return building;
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
        InfantryClass* engineer = Place(4, 1, 30, 30);
        ASSERT_NE(engineer, nullptr);
        BuildingClass* building = Standing("POWR", c.Owner, 30, 30);
        ASSERT_NE(building, nullptr);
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
    InfantryClass* spy = Place(6, 1, 30, 30);
    InfantryClass* thief = Place(7, 1, 40, 30);
    ASSERT_TRUE(spy && thief);
    BuildingClass* pen = Standing("SPEN", 2, 30, 30);
    BuildingClass* refinery = Standing("PROC", 2, 40, 30, 1000);
    ASSERT_TRUE(pen && refinery);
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

TEST_F(SoldierOrders, AnAntiPersonnelMineHurtsEveryoneNear)
{
    int minp = BuildingTypeClass::Type_From_Name("MINP");
    BuildingClass* mine = new BuildingClass(minp, 2);
    ASSERT_TRUE(mine->Unlimbo(FightWorld::Centre(50, 50)));
    InfantryClass* walker = Place(0, 1, 50, 50);
    InfantryClass* neighbour = Place(0, 1, 50, 50);
    InfantryClass* far = Place(0, 1, 52, 50);
    ASSERT_TRUE(walker && neighbour && far);
    World.Blast->InfDeath = 0;
    walker->Mission = MISSION_GUARD;
    walker->Cell_Entry_Process(2);
    EXPECT_EQ(Buildings.Count(), 0);  // the mine went off
    EXPECT_EQ(Infantry.Count(), 1);   // with both soldiers of its cell
    EXPECT_TRUE(far->IsActive);
    EXPECT_EQ(far->Strength, 50);
    EXPECT_EQ(Map[FightWorld::Cell(50, 50)].OccupancyBits & OCCUPY_SPOTS, 0u);
}
