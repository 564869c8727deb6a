// What a selected soldier offers under the mouse, and what engineers, spies,
// thieves and anyone else do on coming to rest inside what they were sent
// into: capture, repair, damage, infiltration, theft, and the
// anti-personnel mine that goes off under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "buildings/building.h"
#include "houses/special.h"
#include "model/fightfixture.h"
#include "shell/event.h"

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
        if (!hurt[i]) { EXPECT_EQ(soldiers[i]->Strength, 50) << i; }
    }
}

namespace {

// What comes of a soldier's coming to rest inside what it was sent into.
enum Outcome { NO_ENTRY, REPAIRED, CAPTURED, DAMAGED, SPIED, ROBBED, FUSED };
enum Whose { OWN = 1, ENEMY = 2, ALLIED = 3 };
enum Target { REFINERY, CARRIER, RIFLEMAN };

}  // namespace

TEST_F(SoldierOrders, EachSoldierKindOnOwnAlliedAndEnemyBuildingsAndUnits)
{
    // The kinds as the rules make them: the engineer and the spy and thief
    // unarmed, the spy and thief infiltrating, the commando infiltrating
    // with explosives and a rifle, the dog's jaws and the medic's healing.
    InfantryTypeClass::Type_By_Index(INFANTRY_SPY)->Infiltrate = 1;
    InfantryTypeClass::Type_By_Index(INFANTRY_THIEF)->Infiltrate = 1;
    InfantryTypeClass* commando = InfantryTypeClass::Type_By_Index(INFANTRY_TANYA);
    commando->C4 = 1;
    commando->Infiltrate = 1;
    commando->Primary = World.Rifle;
    InfantryTypeClass::Type_By_Index(INFANTRY_DOG)->Primary = World.Arm(2, 100, 2 * 256, 20, World.Small);
    InfantryTypeClass::Type_By_Index(INFANTRY_MEDIC)->Primary = World.Arm(3, -50, 2 * 256, 20, World.Small);
    UnitTypeClass::Type_By_Index(UNIT_APC)->Passengers = 5;
    HouseClass* ally = new HouseClass(ALLIED);
    World.Player->Make_Ally(ALLIED);
    ally->Make_Ally(1);
    const int red = Rules.ConditionRed.Raw();  // of 256

    struct Case {
        int Kind;
        Whose Owner;
        Target What;
        int Health;  // of 256 (300 points for the refinery, 50 for the others)
        int Action;
        MissionType Order;  // MISSION_NONE: no order
        Outcome Result;
    } cases[] = {
        // The engineer mends what is its side's, takes what is weak enough,
        // damages what is not, and boards its own and its allies' carriers.
        {INFANTRY_ENGINEER, OWN, REFINERY, 256, 32, MISSION_NONE, NO_ENTRY},
        {INFANTRY_ENGINEER, OWN, REFINERY, 128, 29, MISSION_CAPTURE, REPAIRED},
        {INFANTRY_ENGINEER, ALLIED, REFINERY, 128, 29, MISSION_CAPTURE, REPAIRED},
        {INFANTRY_ENGINEER, ENEMY, REFINERY, 200, 28, MISSION_CAPTURE, DAMAGED},
        {INFANTRY_ENGINEER, ENEMY, REFINERY, red + 10, 28, MISSION_CAPTURE, DAMAGED},  // keeps a point
        {INFANTRY_ENGINEER, ENEMY, REFINERY, red, ACTION_CAPTURE, MISSION_CAPTURE, CAPTURED},
        {INFANTRY_ENGINEER, OWN, CARRIER, 256, ACTION_ENTER, MISSION_ENTER, NO_ENTRY},
        {INFANTRY_ENGINEER, ALLIED, CARRIER, 256, ACTION_ENTER, MISSION_ENTER, NO_ENTRY},
        // Unarmed, it is offered an attack on an enemy vehicle that orders
        // nothing.
        {INFANTRY_ENGINEER, ENEMY, CARRIER, 256, ACTION_ATTACK, MISSION_NONE, NO_ENTRY},
        // The spy gets into enemy buildings only.
        {INFANTRY_SPY, OWN, REFINERY, 256, ACTION_SELECT, MISSION_NONE, NO_ENTRY},
        {INFANTRY_SPY, ALLIED, REFINERY, 256, ACTION_SELECT, MISSION_NONE, NO_ENTRY},
        {INFANTRY_SPY, ENEMY, REFINERY, 256, ACTION_CAPTURE, MISSION_CAPTURE, SPIED},
        {INFANTRY_SPY, ENEMY, CARRIER, 256, ACTION_NOMOVE, MISSION_MOVE, NO_ENTRY},
        {INFANTRY_SPY, OWN, CARRIER, 256, ACTION_ENTER, MISSION_ENTER, NO_ENTRY},
        // The thief robs enemy buildings that store ore.
        {INFANTRY_THIEF, ENEMY, REFINERY, 256, ACTION_CAPTURE, MISSION_CAPTURE, ROBBED},
        {INFANTRY_THIEF, ALLIED, REFINERY, 256, ACTION_SELECT, MISSION_NONE, NO_ENTRY},
        {INFANTRY_THIEF, ENEMY, RIFLEMAN, 256, ACTION_NOMOVE, MISSION_MOVE, NO_ENTRY},
        // The commando blows up enemy buildings and shoots at the rest.
        {INFANTRY_TANYA, ENEMY, REFINERY, 256, ACTION_SABOTAGE, MISSION_SABOTAGE, FUSED},
        {INFANTRY_TANYA, ENEMY, CARRIER, 256, ACTION_ATTACK, MISSION_ATTACK, NO_ENTRY},
        {INFANTRY_TANYA, ALLIED, REFINERY, 256, ACTION_NOMOVE, MISSION_MOVE, NO_ENTRY},  // armed: walks there
        // The dog goes for soldiers and nothing else.
        {INFANTRY_DOG, ENEMY, RIFLEMAN, 256, ACTION_ATTACK, MISSION_ATTACK, NO_ENTRY},
        {INFANTRY_DOG, ENEMY, CARRIER, 256, ACTION_NOMOVE, MISSION_MOVE, NO_ENTRY},
        {INFANTRY_DOG, ENEMY, REFINERY, 256, ACTION_NOMOVE, MISSION_MOVE, NO_ENTRY},
        {INFANTRY_DOG, OWN, RIFLEMAN, 256, ACTION_SELECT, MISSION_NONE, NO_ENTRY},
        // The medic heals its side's hurt soldiers.
        {INFANTRY_MEDIC, OWN, RIFLEMAN, 128, 27, MISSION_ATTACK, NO_ENTRY},
        {INFANTRY_MEDIC, ALLIED, RIFLEMAN, 128, 27, MISSION_ATTACK, NO_ENTRY},
        {INFANTRY_MEDIC, OWN, RIFLEMAN, 256, ACTION_SELECT, MISSION_NONE, NO_ENTRY},
        {INFANTRY_MEDIC, OWN, REFINERY, 128, ACTION_SELECT, MISSION_NONE, NO_ENTRY},
        {INFANTRY_MEDIC, ENEMY, RIFLEMAN, 128, ACTION_NOMOVE, MISSION_MOVE, NO_ENTRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(InfantryTypeClass::Type_By_Index(c.Kind)->IniName) + " on " +
                     (c.What == REFINERY ? "refinery" : c.What == CARRIER ? "APC" : "rifleman") + " of house " +
                     std::to_string(c.Owner) + " at " + std::to_string(c.Health));
        OutList.Clear();
        HouseClass* owner = HouseClass::Find_By_Type(c.Owner);
        ASSERT_NE(owner, nullptr);
        TechnoClass* target = nullptr;
        BuildingClass* refinery = nullptr;
        if (c.What == REFINERY) {
            refinery = Standing("PROC", c.Owner, 30, 30, 1000);
            ASSERT_NE(refinery, nullptr);
            refinery->Strength = int16_t(std::max(1, 300 * c.Health / 256));
            target = refinery;
        } else if (c.What == CARRIER) {
            target = World.Place_Unit(UNIT_APC, c.Owner, 34, 36);
        } else {
            target = Place(INFANTRY_E1, c.Owner, 34, 36);
        }
        ASSERT_NE(target, nullptr);
        if (c.What != REFINERY) target->Strength = int16_t(std::max(1, target->Techno_Type_Class().MaxStrength * c.Health / 256));
        target->IsDiscoveredByPlayer = 1;
        InfantryClass* soldier = c.What == REFINERY ? Inside(c.Kind, 1, refinery) : Place(c.Kind, 1, 36, 38);
        ASSERT_NE(soldier, nullptr);

        EXPECT_EQ(int(soldier->Action_On_Object(target)), c.Action);
        soldier->Order_On_Object(ActionType(c.Action), target);
        if (c.Order == MISSION_NONE) {
            EXPECT_EQ(OutList.Count, 0);
        } else {
            ASSERT_EQ(OutList.Count, 1);
            EXPECT_EQ(OutList[0].Byte_At(9), c.Order);
        }

        // Arrived inside: what the order leads to.
        if (c.Order == MISSION_CAPTURE || c.Order == MISSION_SABOTAGE) {
            const int strength = refinery->Strength;
            owner->Credits = 0;
            owner->StoredOre = 400;
            World.Player->Credits = 0;
            owner->WasSpiedOn = owner->WasThieved = 0;
            soldier->Mission = c.Order;
            soldier->Destination = As_Target(refinery);
            soldier->Cell_Entry_Process(2);
            const bool used_up = c.Result != FUSED;
            EXPECT_EQ(Infantry.Count(), used_up ? 0 : 1);
            EXPECT_EQ(refinery->Strength, c.Result == REPAIRED ? 300 : c.Result == DAMAGED ? strength - std::min(100, strength - 1) : strength);
            EXPECT_EQ(refinery->Owner(), c.Result == CAPTURED ? 1 : c.Owner);
            EXPECT_EQ(bool(owner->WasThieved), c.Result == CAPTURED || c.Result == ROBBED);
            EXPECT_EQ(bool(owner->WasSpiedOn), c.Result == SPIED);
            EXPECT_EQ(refinery->SpiedByMask != 0, c.Result == SPIED);
            EXPECT_EQ(World.Player->Credits, c.Result == ROBBED ? 400 : 0);
            EXPECT_EQ(bool(refinery->IsDemolitionPending), c.Result == FUSED);
        }
        while (Infantry.Count() > 0) delete Infantry.Active_Ptr(0);
        while (Units.Count() > 0) delete Units.Active_Ptr(0);
        while (Buildings.Count() > 0) {
            BuildingClass* building = Buildings.Active_Ptr(0);
            if (!building->IsInLimbo) building->Limbo();
            delete building;
        }
    }
    OutList.Clear();
}
