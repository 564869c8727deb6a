// Vehicles talking by radio: the transport's boarding talk with a soldier,
// the questions a transport answers, the cell a passenger boards from, and
// what a vehicle says before it sets out to enter something.
#include <gtest/gtest.h>

#include <vector>

#include "model/fightfixture.h"

namespace {

class VehicleRadio : public ::testing::Test {
protected:
    VehicleRadio()
    {
        for (int kind = 0; kind < LAND_SPEED_COUNT; ++kind) LandTable[LAND_WATER].Speed[kind] = FixedClass::From_Raw(0);
        UnitTypeClass::Type_By_Index(UNIT_APC)->Passengers = 2;
        UnitTypeClass::Type_By_Index(UNIT_TRUCK)->Passengers = 2;
    }

    static RadioMessageType Send(RadioClass* from, RadioClass* to, RadioMessageType message)
    {
        int32_t param = 0;
        return to->Receive_Message(from, message, param);
    }

    FightWorld World;
};

}  // namespace

TEST_F(VehicleRadio, TheLoadCellScoresTheNeighboursAroundTheReference)
{
    // A vehicle facing north, nothing beside it: without a passenger it
    // looks behind itself and takes the first of the two back diagonals.
    UnitClass* truck = World.Place_Unit(UNIT_TRUCK, 1, 40, 40, 0);
    ASSERT_NE(truck, nullptr);
    const CELL own = FightWorld::Cell(40, 40);
    struct Case {
        std::vector<int> Blocked;  // directions made unusable
        CELL Cell;
        int Facing;
    } cases[] = {
        {{}, CELL(own + 129), 224},                // south-east, the first of two equal
        {{3}, CELL(own + 127), 32},                // south-west
        {{3, 5}, CELL(own + 1), 224},              // east: south scores 100 less
        {{2, 3, 5}, CELL(own - 1), 32},            // west
        {{1, 2, 3, 5, 6, 7}, CELL(own + 128), 32}, // south at last
        {{3, 4, 5}, CELL(own + 1), 224},           // east before west
        {{0, 1, 2, 3, 4, 5, 6, 7}, 0, 128},        // nowhere
    };
    const int offsets[8] = {-128, -127, 1, 129, 128, 127, -1, -129};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Blocked));
        for (int direction = 0; direction < 8; ++direction) Map[CELL(own + offsets[direction])].LandType = LAND_CLEAR;
        for (int direction : c.Blocked) Map[CELL(own + offsets[direction])].LandType = LAND_WATER;
        CELL cell = 77;
        EXPECT_EQ(truck->Best_Load_Direction(nullptr, cell), c.Facing);
        EXPECT_EQ(cell, c.Cell);
    }
    for (int direction = 0; direction < 8; ++direction) Map[CELL(own + offsets[direction])].LandType = LAND_CLEAR;

    // An enemy in a cell spoils it; a friend does not.
    UnitTypeClass::Type_By_Index(UNIT_JEEP)->IsCrewed = 0;
    UnitClass* enemy = World.Place_Unit(UNIT_JEEP, 2, 41, 41);
    ASSERT_NE(enemy, nullptr);
    Map[FightWorld::Cell(41, 41)].OccupancyBits = 0;  // only the occupier tells
    CELL cell = 0;
    truck->Best_Load_Direction(nullptr, cell);
    EXPECT_EQ(cell, CELL(own + 127));

    enemy->Limbo();
    delete enemy;

    // With a passenger the reference is the direction toward it: from the
    // north the north, from the east the south-east.
    InfantryClass* soldier = new InfantryClass(0, 1);
    ASSERT_TRUE(soldier->Unlimbo(FightWorld::Centre(40, 36)));
    EXPECT_EQ(truck->Best_Load_Direction(soldier, cell), 128);
    EXPECT_EQ(cell, CELL(own - 128));
    soldier->Limbo();
    ASSERT_TRUE(soldier->Unlimbo(FightWorld::Centre(43, 40)));
    EXPECT_EQ(truck->Best_Load_Direction(soldier, cell), 224);
    EXPECT_EQ(cell, CELL(own + 129));
}

TEST_F(VehicleRadio, WhatATransportAnswers)
{
    UnitClass* apc = World.Place_Unit(UNIT_APC, 1, 40, 40);
    UnitClass* tank = World.Place_Unit(2, 1, 50, 40);
    UnitClass* enemy = World.Place_Unit(2, 2, 60, 40);
    ASSERT_TRUE(apc && tank && enemy);
    InfantryClass* friend_ = new InfantryClass(0, 1);
    ASSERT_TRUE(friend_->Unlimbo(FightWorld::Centre(45, 45)));

    EXPECT_EQ(Send(friend_, apc, RADIO_CAN_LOAD), RADIO_ROGER);
    EXPECT_EQ(Send(enemy, apc, RADIO_CAN_LOAD), RADIO_STATIC);
    EXPECT_EQ(Send(friend_, tank, RADIO_CAN_LOAD), RADIO_STATIC);  // no room at all

    // "I'm a passenger now.": the one that fills the hold shuts the door.
    apc->Door.Start_Opening(1, 2);
    EXPECT_EQ(Send(friend_, apc, RADIO_IM_IN), RADIO_ATTACH);
    EXPECT_NE(apc->Door.State_Of(), DoorClass::DOOR_CLOSING);
    apc->Cargo.Attach_Chain(new InfantryClass(1, 1));
    EXPECT_EQ(Send(friend_, apc, RADIO_IM_IN), RADIO_ATTACH);
    EXPECT_EQ(apc->Door.State_Of(), DoorClass::DOOR_CLOSING);
    apc->Cargo.Attach_Chain(new InfantryClass(1, 1));
    EXPECT_EQ(Send(friend_, apc, RADIO_CAN_LOAD), RADIO_NEGATIVE);
    // A full hold turns away anyone who is not its contact.
    EXPECT_EQ(Send(friend_, apc, RADIO_DOCKING), RADIO_NEGATIVE);

    // "Over and out." ends a return.
    tank->Assign_Mission(MISSION_RETURN);
    tank->Start_Queued_Mission();
    EXPECT_EQ(Send(friend_, tank, RADIO_OVER_OUT), RADIO_ROGER);
    EXPECT_EQ(tank->MissionQueue, MISSION_GUARD);
}

TEST_F(VehicleRadio, ASoldierWantingToBoardIsCalledToTheLoadCell)
{
    UnitClass* truck = World.Place_Unit(UNIT_TRUCK, 1, 40, 40, 0);
    InfantryClass* soldier = new InfantryClass(0, 1);
    ASSERT_NE(truck, nullptr);
    ASSERT_TRUE(soldier->Unlimbo(FightWorld::Centre(44, 40)));

    // Far off, it is told where to go.
    EXPECT_EQ(Send(soldier, truck, RADIO_DOCKING), RADIO_ROGER);
    EXPECT_EQ(truck->Contact_With_Whom(), soldier);
    EXPECT_EQ(soldier->Contact_With_Whom(), truck);
    EXPECT_EQ(soldier->Destination, Cell_As_Target(FightWorld::Cell(41, 41)));
    EXPECT_EQ(truck->PrimaryFacing.Desired_Facing(), 224);  // its back to the soldier
    EXPECT_FALSE(truck->IsTethered);

    // Standing at the load cell, it is tethered and sent into the vehicle.
    truck->PrimaryFacing.Set_Current(224);
    soldier->Assign_Destination(TARGET_NONE);
    soldier->Mark_On_Map(MARK_LIFT);
    soldier->Coord = FightWorld::Centre(41, 41);
    soldier->Mark_On_Map(MARK_PLACE);
    EXPECT_EQ(Send(soldier, truck, RADIO_DOCKING), RADIO_ROGER);
    EXPECT_TRUE(truck->IsTethered);
    EXPECT_EQ(soldier->Destination, As_Target(truck));
}

TEST_F(VehicleRadio, EnteringSomethingTalksItIntoTakingTheVehicle)
{
    UnitClass* tank = World.Place_Unit(2, 1, 40, 40);
    UnitClass* other = World.Place_Unit(2, 1, 50, 40);
    UnitClass* busy = World.Place_Unit(2, 1, 60, 40);
    UnitClass* third = World.Place_Unit(2, 1, 60, 44);
    ASSERT_TRUE(tank && other && busy && third);

    // Not entering: simply a destination.
    tank->Assign_Destination(As_Target(other));
    EXPECT_EQ(tank->Destination, As_Target(other));
    EXPECT_FALSE(tank->In_Radio_Contact());

    // Entering something that talks to another: kept for later as well.
    ASSERT_EQ(busy->Transmit_Message(RADIO_HELLO, third), RADIO_ROGER);
    tank->Assign_Destination(TARGET_NONE);
    tank->Assign_Mission(MISSION_ENTER);
    tank->Assign_Destination(As_Target(busy));
    EXPECT_EQ(tank->ArchiveTarget, As_Target(busy));
    EXPECT_EQ(tank->Destination, As_Target(busy));
    EXPECT_FALSE(tank->In_Radio_Contact());

    // Entering something that takes the call but not the vehicle: it
    // drives there instead, and the call is ended.
    tank->Assign_Destination(TARGET_NONE);
    tank->Assign_Mission(MISSION_ENTER);
    tank->Assign_Destination(As_Target(other));
    EXPECT_EQ(tank->MissionQueue, MISSION_MOVE);
    EXPECT_EQ(tank->Destination, As_Target(other));
    EXPECT_FALSE(tank->In_Radio_Contact());
    EXPECT_FALSE(other->In_Radio_Contact());
}

TEST_F(VehicleRadio, ATransportSettingOutEndsItsCallWithASoldier)
{
    UnitClass* truck = World.Place_Unit(UNIT_TRUCK, 1, 40, 40);
    InfantryClass* soldier = new InfantryClass(0, 1);
    ASSERT_NE(truck, nullptr);
    ASSERT_TRUE(soldier->Unlimbo(FightWorld::Centre(44, 40)));
    ASSERT_EQ(truck->Transmit_Message(RADIO_HELLO, soldier), RADIO_ROGER);
    truck->Assign_Destination(Cell_As_Target(FightWorld::Cell(60, 60)));
    EXPECT_FALSE(truck->In_Radio_Contact());
    EXPECT_FALSE(soldier->In_Radio_Contact());
    EXPECT_EQ(truck->Destination, Cell_As_Target(FightWorld::Cell(60, 60)));
}

TEST_F(VehicleRadio, RepairWithoutADepotFallsBackToIdle)
{
    UnitTypeClass::Type_By_Index(2)->Primary = nullptr;
    UnitClass* tank = World.Place_Unit(2, 1, 40, 40);
    ASSERT_NE(tank, nullptr);
    tank->Assign_Mission(MISSION_REPAIR);
    tank->Start_Queued_Mission();
    EXPECT_EQ(tank->Mission_Repair(), 75);
    EXPECT_EQ(tank->MissionQueue, MISSION_GUARD);
}
