// What a vehicle offers the player's mouse and how it takes the orders that
// follow; the computer's crushers, harvesters and construction vehicles on
// guard; a lent transport's idle; capture the flag (taken, planted on a
// halt, brought home, drawn); the debug page and the editor's picker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "buildings/building.h"
#include "display/display.h"
#include "library/mono.h"
#include "model/fightfixture.h"
#include "shell/event.h"
#include "shell/select.h"

namespace {

// Most tests put a vehicle in a chosen state, ask one method directly and compare the answer,
// without running the logic pass. The mouse tests go through Selected, since what is offered
// concerns the player's selected vehicle. Orders leave as events in the global OutList, which is
// therefore emptied before and after each test. Loops over cases reuse the same cell, so each
// round has to remove its vehicle before the next is placed.
class VehicleOrders : public ::testing::Test {
protected:
    VehicleOrders()
    {
        OutList.Clear();
        // Set for all types up front, so that Select in the helper below does not depend on the
        // type a test picks.
        for (int type = 0; type < UNIT_COUNT; ++type) UnitTypeClass::Type_By_Index(type)->IsSelectable = 1;
    }
    ~VehicleOrders() override { OutList.Clear(); }

    // The player's vehicle, selected alone.
    UnitClass* Selected(int type, int x, int y)
    {
        // May be null if the cell cannot take the vehicle; the tests check for that before they go
        // on.
        UnitClass* unit = World.Place_Unit(type, 1, x, y);
        if (unit != nullptr) {
            unit->IsDiscoveredByPlayer = 1;
            // Without this, a vehicle chosen earlier in the same test would stay selected beside
            // the new one.
            Unselect_All();
            unit->Select();
        }
        return unit;
    }

    FightWorld World;
};

}  // namespace

TEST_F(VehicleOrders, WhatAVehicleOffersOnItself)
{
    UnitTypeClass::Type_By_Index(UNIT_APC)->Passengers = 2;
    UnitTypeClass::Type_By_Index(UNIT_MINELAYER)->MaxAmmo = 3;
    // The answer depends on the type and on what the vehicle carries at that moment: passengers
    // for the transport, mines for the minelayer.
    struct Case {
        int Type;
        int Passengers;
        int Ammo;
        ActionType Action;
    } cases[] = {
        {2, 0, -1, ACTION_NOMOVE},                   // nothing of its own to do
        {UNIT_APC, 0, -1, ACTION_NO_DEPLOY},         // an empty hold
        {UNIT_APC, 1, -1, ACTION_SELF},              // unload
        {UNIT_MINELAYER, 0, 0, ACTION_NO_DEPLOY},    // no mines
        {UNIT_MINELAYER, 0, 2, ACTION_SELF},         // lay one
        {UNIT_MCV, 0, -1, ACTION_SELF},              // a yard fits on open ground
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        UnitClass* unit = Selected(c.Type, 40, 40);
        ASSERT_NE(unit, nullptr);
        // Set on the vehicle itself, so the minelayer can be empty although its type holds 3.
        unit->Ammo = c.Ammo;
        for (int n = 0; n < c.Passengers; ++n) unit->Cargo.Attach_Chain(new InfantryClass(0, 1));
        EXPECT_EQ(unit->Action_On_Object(unit), c.Action);
        Unselect_All();
        // Frees the cell for the next case and takes any passengers along.
        delete unit;
    }
}

TEST_F(VehicleOrders, MinesAreDrivenOntoAndCrushersDriveOverWhatTheyCannotShoot)
{
    UnitClass* truck = Selected(UNIT_TRUCK, 40, 40);
    ASSERT_NE(truck, nullptr);
    // The mine cannot be selected, yet the mouse over it still has to offer something: driving
    // there.
    BuildingTypeClass::Type_By_Index(BuildingTypeClass::Type_From_Name("MINV"))->IsSelectable = 0;
    BuildingClass* mine = new BuildingClass(BuildingTypeClass::Type_From_Name("MINV"), 2);
    ASSERT_TRUE(mine->Unlimbo(FightWorld::Centre(44, 40)));
    mine->IsDiscoveredByPlayer = 1;
    EXPECT_EQ(truck->Action_On_Object(mine), ACTION_MOVE);

    // An enemy soldier too far for a gun on loan: a crusher drives over it,
    // anything else only selects.
    InfantryTypeClass::Type_By_Index(0)->IsCrushable = 1;
    InfantryClass* soldier = new InfantryClass(0, 2);
    ASSERT_TRUE(soldier->Unlimbo(FightWorld::Centre(42, 42)));
    soldier->IsDiscoveredByPlayer = 1;
    UnitTypeClass::Type_By_Index(2)->Primary = World.Gun;
    UnitClass* tank = Selected(2, 40, 44);
    ASSERT_NE(tank, nullptr);
    // The normal answer first: in range and free to fire, the gun goes before crushing.
    EXPECT_EQ(tank->Action_On_Object(soldier), ACTION_ATTACK);
    tank->IsOnLoan = 1;  // a lent vehicle may move but not fire for the player
    if (!tank->Can_Player_Fire() && tank->Can_Player_Move()) {
        EXPECT_EQ(tank->Action_On_Object(soldier), ACTION_MOVE);
    }
}

TEST_F(VehicleOrders, AHarvesterOffersToHarvestOre)
{
    Map[FightWorld::Cell(45, 40)].LandType = LAND_ORE;
    UnitClass* harvester = Selected(UNIT_HARVESTER, 40, 40);
    ASSERT_NE(harvester, nullptr);
    EXPECT_EQ(harvester->Action_On_Cell(FightWorld::Cell(45, 40)), ACTION_HARVEST);
    // Two rows away there is no ore, so the same harvester only offers to move.
    EXPECT_EQ(harvester->Action_On_Cell(FightWorld::Cell(45, 42)), ACTION_MOVE);
    UnitClass* truck = Selected(UNIT_TRUCK, 40, 44);
    ASSERT_NE(truck, nullptr);
    // The same ore cell as before; the offer to harvest belongs to the harvester and not to the
    // ground.
    EXPECT_EQ(truck->Action_On_Cell(FightWorld::Cell(45, 40)), ACTION_MOVE);
}

TEST_F(VehicleOrders, AStaleOrderIsGivenForWhatTheMouseOffersNow)
{
    UnitClass* truck = Selected(UNIT_TRUCK, 40, 40);
    ASSERT_NE(truck, nullptr);
    BuildingTypeClass::Type_By_Index(BuildingTypeClass::Type_From_Name("MINV"))->IsSelectable = 0;
    BuildingClass* mine = new BuildingClass(BuildingTypeClass::Type_From_Name("MINV"), 2);
    ASSERT_TRUE(mine->Unlimbo(FightWorld::Centre(44, 40)));
    mine->IsDiscoveredByPlayer = 1;
    // An attack chosen before becomes the move the truck offers now.
    truck->Order_On_Object(ACTION_ATTACK, mine);
    ASSERT_EQ(OutList.Count, 1);
    EXPECT_EQ(OutList[0].Type, EventClass::MEGAMISSION);
    // Read by position in the packed event: the mission is at byte 9 and the mine's target number
    // at byte 14.
    EXPECT_EQ(OutList[0].Byte_At(9), MISSION_MOVE);
    EXPECT_EQ(OutList[0].Word_At(14), As_Target(mine));
}

TEST_F(VehicleOrders, AComputerCrusherDrivesOntoACrushableTargetCloseBy)
{
    InfantryTypeClass::Type_By_Index(0)->IsCrushable = 1;
    UnitTypeClass::Type_By_Index(2)->Primary = World.Gun;
    InfantryClass* soldier = new InfantryClass(0, 1);
    // Right next to the tank's cell, so the distance does not stand in the way of crushing.
    ASSERT_TRUE(soldier->Unlimbo(FightWorld::Centre(41, 40)));
    struct Case {
        int House;
        bool Crushes;
    } cases[] = {{2, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.House);
        UnitClass* tank = World.Place_Unit(2, c.House, 40, 40);
        ASSERT_NE(tank, nullptr);
        // Set directly, so that only Approach_Target decides what to do about it.
        tank->Target = As_Target(soldier);
        tank->Approach_Target();
        // The soldier itself becomes the destination only for house 2. The player's tank is not
        // sent onto it.
        EXPECT_EQ(tank->Destination == As_Target(soldier), c.Crushes);
        tank->Limbo();
        delete tank;
    }
}

TEST_F(VehicleOrders, OnGuardAProducingHouseSendsItsHarvesterToWorkAndItsMcvToDeploy)
{
    World.Enemy->IsProducing = 0;
    UnitClass* harvester = World.Place_Unit(UNIT_HARVESTER, 2, 40, 40);
    UnitClass* mcv = World.Place_Unit(UNIT_MCV, 2, 44, 40);
    ASSERT_TRUE(harvester && mcv);
    harvester->Assign_Mission(MISSION_GUARD);
    // Makes guard the current mission and empties the queue, so what is found there later was put
    // in by Mission_Guard.
    harvester->Start_Queued_Mission();
    // Not producing yet: both just stand guard.
    harvester->Mission_Guard();
    mcv->Mission_Guard();
    EXPECT_NE(harvester->MissionQueue, MISSION_HARVEST);
    EXPECT_NE(mcv->MissionQueue, MISSION_UNLOAD);

    World.Enemy->IsProducing = 1;
    // Without a refinery the harvester has nowhere to work for.
    harvester->Mission_Guard();
    // Producing alone is not enough; the refinery below is the second condition.
    EXPECT_NE(harvester->MissionQueue, MISSION_HARVEST);
    int delay = mcv->Mission_Guard();
    EXPECT_EQ(mcv->MissionQueue, MISSION_UNLOAD);
    // The returned value is the wait until the next call, and it may vary a little, so a range is
    // checked.
    EXPECT_GE(delay, 16);
    EXPECT_LE(delay, 20);

    BuildingClass* refinery = new BuildingClass(12, 2);
    ASSERT_TRUE(refinery->Unlimbo(FightWorld::Centre(60, 60)));
    // The house has to count the building first, or the harvester's next answer would prove
    // nothing.
    ASSERT_GT(World.Enemy->Building_Count(12), 0);
    delay = harvester->Mission_Guard();
    EXPECT_EQ(harvester->MissionQueue, MISSION_HARVEST);
    EXPECT_GE(delay, 16);
    EXPECT_LE(delay, 20);
}

TEST_F(VehicleOrders, ALentTransportLetsItsPassengersOutWhenIdle)
{
    UnitTypeClass* truck_type = UnitTypeClass::Type_By_Index(UNIT_TRUCK);
    truck_type->Passengers = 2;
    truck_type->Primary = nullptr;
    // Only the truck that is both lent and loaded unloads; dropping either condition leaves it on
    // guard.
    struct Case {
        bool Lent;
        int Passengers;
        MissionType Mission;
    } cases[] = {{true, 1, MISSION_UNLOAD}, {true, 0, MISSION_GUARD}, {false, 1, MISSION_GUARD}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Lent << " " << c.Passengers);
        UnitClass* truck = World.Place_Unit(UNIT_TRUCK, 1, 40, 40);
        ASSERT_NE(truck, nullptr);
        truck->IsOnLoan = c.Lent;
        for (int n = 0; n < c.Passengers; ++n) truck->Cargo.Attach_Chain(new InfantryClass(0, 1));
        truck->Enter_Idle_Mode(false);
        EXPECT_TRUE(truck->Mission == c.Mission || truck->MissionQueue == c.Mission)
            << truck->Mission << " " << truck->MissionQueue;
        if (c.Mission == MISSION_UNLOAD) {
            // Being queued is accepted for guard, but unloading has to be the current mission
            // already.
            EXPECT_EQ(truck->Mission, MISSION_UNLOAD);  // at once
        }
        delete truck;
    }
}

TEST_F(VehicleOrders, TheFlagIsTakenPlantedOnAHaltAndBroughtHome)
{
    // The tank must not drive off by itself; the test moves it by hand.
    UnitTypeClass::Type_By_Index(2)->MaxSpeed = 0;
    const CELL field = FightWorld::Cell(50, 50);
    // The second argument makes this cell the house's home as well, which is why FlagCell is set.
    ASSERT_TRUE(World.Enemy->Flag_Attach(field, true));
    EXPECT_TRUE(Map[field].HasFlag);
    EXPECT_EQ(Map[field].OverlayType, 20);
    EXPECT_EQ(World.Enemy->FlagCell, field);

    // The player's tank in the flag's cell takes it.
    UnitClass* raider = World.Place_Unit(2, 1, 50, 50);
    ASSERT_NE(raider, nullptr);
    // Called directly in place of driving in, as the tank already stands in the flag's cell.
    raider->Cell_Entry_Process(2);
    EXPECT_EQ(raider->FlagOwner, 2);
    EXPECT_FALSE(Map[field].HasFlag);
    // FlagCarrier says where the flag is now: a vehicle while it is carried, a cell while it
    // stands on the ground.
    EXPECT_EQ(World.Enemy->FlagCarrier, As_Target(raider));

    // Halting plants it where the tank stands (the tank itself is in the
    // way, so beside it); the home stays.
    raider->Mark_On_Map(MARK_LIFT);
    raider->Coord = FightWorld::Centre(60, 50);
    raider->Mark_On_Map(MARK_PLACE);
    raider->Halt_All_Activity();
    EXPECT_EQ(raider->FlagOwner, -1);
    ASSERT_EQ(Target_Kind(World.Enemy->FlagCarrier), RTTI_CELL);
    const CELL planted = As_Cell_Number(World.Enemy->FlagCarrier);
    EXPECT_TRUE(Map[planted].HasFlag);
    EXPECT_EQ(Map[planted].OwnerHouse, 2);
    // A cell number is row * 128 + column, so this compares columns: the flag stands in 59 or 61,
    // next to the tank in 60.
    EXPECT_EQ(std::abs(planted % 128 - 60), 1);
    // The home remains at the first cell, although the flag now stands elsewhere.
    EXPECT_EQ(World.Enemy->FlagCell, field);

    // A house's own flag is not taken by its own vehicle.
    UnitClass* guard = World.Place_Unit(2, 2, planted % 128, planted / 128);
    ASSERT_NE(guard, nullptr);
    guard->Cell_Entry_Process(2);
    EXPECT_EQ(guard->FlagOwner, -1);
    EXPECT_TRUE(Map[planted].HasFlag);
    // The raider is put into this cell next, so it has to be empty.
    guard->Limbo();
    delete guard;

    // Taken again and brought to the raider's own home: the robbed house
    // is defeated.
    const CELL home = FightWorld::Cell(30, 30);
    // Set directly, without planting a flag there; the number of the home cell is all that is
    // needed.
    World.Player->FlagCell = int16_t(home);
    raider->Mark_On_Map(MARK_LIFT);
    raider->Coord = Cell_Center_Coord(planted);
    raider->Mark_On_Map(MARK_PLACE);
    raider->Cell_Entry_Process(2);
    // If the flag was not taken here, the homecoming below would test nothing.
    ASSERT_EQ(raider->FlagOwner, 2);
    raider->Mark_On_Map(MARK_LIFT);
    raider->Coord = Cell_Center_Coord(home);
    raider->Mark_On_Map(MARK_PLACE);
    raider->Cell_Entry_Process(2);
    EXPECT_EQ(raider->FlagOwner, -1);
    EXPECT_TRUE(World.Enemy->IsDying);
    // The defeated house no longer has a home cell.
    EXPECT_EQ(World.Enemy->FlagCell, 0);
}

TEST_F(VehicleOrders, AFlagGoesToTheNearestCellThatTakesIt)
{
    const CELL blocked = FightWorld::Cell(50, 50);
    Map[blocked].LandType = LAND_WATER;
    // Every kind of movement is stopped by water here, so the cell cannot take the flag.
    for (int kind = 0; kind < LAND_SPEED_COUNT; ++kind) LandTable[LAND_WATER].Speed[kind] = FixedClass::From_Raw(0);
    // Succeeds although the wanted cell is unsuitable, because a neighbour is found.
    ASSERT_TRUE(World.Enemy->Flag_Attach(blocked, false));
    EXPECT_FALSE(Map[blocked].HasFlag);
    CELL placed = As_Cell_Number(World.Enemy->FlagCarrier);
    ASSERT_TRUE(Map.Is_Valid_Cell(placed));
    EXPECT_TRUE(Map[placed].HasFlag);
    // At most one column and one row away, so it is one of the eight cells around the blocked one.
    EXPECT_LE(std::abs(placed % 128 - 50), 1);
    EXPECT_LE(std::abs(placed / 128 - 50), 1);
    // Off the playfield nothing is planted.
    EXPECT_FALSE(World.Enemy->Flag_Attach(FightWorld::Cell(0, 50), false));
}

TEST_F(VehicleOrders, TheDebugPageShowsTheTurretTheOreAndTheDumping)
{
    bool saved = DebugScreenOn;
    DebugScreenOn = true;
    Debug_Screen_Clear();
    UnitClass* harvester = World.Place_Unit(UNIT_HARVESTER, 1, 40, 40);
    ASSERT_NE(harvester, nullptr);
    // The present and the wanted facing differ, so the page would show it if they were swapped. It
    // prints both in hexadecimal.
    harvester->TurretFacing.Set_Current(0x20);
    harvester->TurretFacing.Set_Desired(0x40);
    harvester->GoldBails = 7;
    harvester->GemBails = 12;
    harvester->IsDumping = true;
    DebugScreenClass mono;
    ASSERT_GE(mono.Get_Page(), 0);
    harvester->Debug_Dump(&mono);
    // The pages lie one after the other in memory, each DEBUG_PAGE_BYTES long.
    const uint8_t* memory = Debug_Screen_Memory() + mono.Get_Page() * DEBUG_PAGE_BYTES;
    auto at = [&](int x, int y, int length) {
        std::string text;
        // Each place on the screen takes two bytes, the character first and then its attribute,
        // hence the factor 2.
        for (int i = 0; i < length; ++i) text += char(memory[((y * DEBUG_COLUMNS) + x + i) * 2]);
        return text;
    };
    EXPECT_EQ(at(53, 3, 5), "20:40");
    // Padded with zeros to three digits: 7 is shown as 007.
    EXPECT_EQ(at(58, 3, 3), "007");
    EXPECT_EQ(at(62, 3, 3), "012");
    // The added 1 picks the attribute byte, so this checks how the place is highlighted and not
    // its text.
    EXPECT_EQ(memory[((15 * DEBUG_COLUMNS) + 66) * 2 + 1], 112);
    DebugScreenOn = saved;
}

TEST_F(VehicleOrders, TheEditorIsOfferedTheTypesWithABodyShape)
{
    static const uint8_t stand_in[4] = {};
    Map.Clear_Choice_List();
    // Removes all pictures first, so that exactly the two types set below qualify.
    for (int type = 0; type < UNIT_COUNT; ++type) UnitTypeClass::Type_By_Index(type)->ImageData = nullptr;
    UnitTypeClass::Type_By_Index(7)->ImageData = stand_in;
    UnitTypeClass::Type_By_Index(2)->ImageData = stand_in;
    UnitTypeClass::Add_All_To_Choice_List();
    ASSERT_EQ(Map.Choice_List().size(), 2u);
    // Type 2 comes first although it got its picture last: the list follows the type numbers.
    EXPECT_EQ(Map.Choice_List()[0], UnitTypeClass::Type_By_Index(2));
    EXPECT_EQ(Map.Choice_List()[1], UnitTypeClass::Type_By_Index(7));
    // The types are shared, and nothing may try to draw from these four bytes later.
    for (int type : {2, 7}) UnitTypeClass::Type_By_Index(type)->ImageData = nullptr;
    Map.Clear_Choice_List();
}
