// The mobile layers' records and their bookkeeping of destinations: what a
// vehicle forgets when something leaves, puts aside with a mission and
// drops when it halts or arrives.
#include <gtest/gtest.h>

#include "model/combatfixture.h"

namespace {

// Checks a vehicle's movement state by setting fields directly, making one call and reading the
// fields back. No game tick runs here, so a queued mission waits until a test starts it itself.
// Each test gets its own fixture, and World is declared first because members initialise in that
// order and the units are created after it.
class Movers : public ::testing::Test {
protected:
    CombatWorld World;
    // The arguments are type and house; house 1 is the player's, which the last part of the detach
    // test relies on.
    UnitClass* Unit = new UnitClass(0, 1);
    UnitClass* Other = new UnitClass(1, 2);
};

}  // namespace

TEST_F(Movers, ConstructionState)
{
    EXPECT_EQ(Unit->Destination, TARGET_NONE);
    EXPECT_EQ(Unit->Group, 255);
    EXPECT_EQ(Unit->PathThreshold, 1);
    EXPECT_EQ(Unit->TryTryAgain, 10);
    // A path is read up to its first FACING_NONE_PATH, so this one entry makes it empty.
    EXPECT_EQ(Unit->Path[0], FACING_NONE_PATH);
    EXPECT_EQ(Unit->FormationXOffset, FORMATION_NONE);
    EXPECT_EQ(Unit->SpeedBias.Raw(), 256);
    EXPECT_EQ(Unit->TrackNumber, -1);
    EXPECT_EQ(Unit->Team.ID, -1);
    EXPECT_FALSE(Unit->IsDriving || Unit->IsFormation || Unit->IsTeleported);
}

TEST_F(Movers, TheDriverHeadsForOneCoordinate)
{
    COORDINATE none = 0;
    // A zero coordinate means no step, so the driver refuses it and Stop_Driver then has nothing
    // to stop.
    EXPECT_FALSE(Unit->Start_Driver(none));
    EXPECT_FALSE(Unit->IsDriving);
    EXPECT_FALSE(Unit->Stop_Driver());
    Unit->Coord = 0x10801080;
    // Without a step under way, the vehicle's own coordinate is the answer.
    EXPECT_EQ(Unit->Current_Step_Coord(), 0x10801080u);
    COORDINATE there = 0x12801280;
    EXPECT_TRUE(Unit->Start_Driver(there));
    EXPECT_TRUE(Unit->IsDriving);
    EXPECT_EQ(Unit->Current_Step_Coord(), there);
    // A speed other than zero, so that the zero below must come from Stop_Driver.
    Unit->Set_Speed(200);
    EXPECT_TRUE(Unit->Stop_Driver());
    EXPECT_EQ(Unit->Speed, 0);
    EXPECT_FALSE(Unit->IsDriving);
}

TEST_F(Movers, DestinationsPutAsideWithTheMission)
{
    Unit->Mission = MISSION_MOVE;
    Unit->Assign_Destination(Cell_As_Target(CELL(500)));
    Unit->PathThreshold = 4;
    Unit->Override_Mission(MISSION_ATTACK, As_Target(Other), As_Target(Other));
    EXPECT_EQ(Unit->SuspendedDestination, Cell_As_Target(CELL(500)));
    EXPECT_EQ(Unit->Destination, As_Target(Other));
    EXPECT_EQ(Unit->PathThreshold, 1);  // a new destination searches afresh
    // Override_Mission only queues the attack; it has to start before the move can be restored.
    ASSERT_TRUE(Unit->Start_Queued_Mission());
    EXPECT_TRUE(Unit->Restore_Mission());
    EXPECT_EQ(Unit->Destination, Cell_As_Target(CELL(500)));
    // The first restore emptied what was put aside, so there is nothing to bring back twice.
    EXPECT_FALSE(Unit->Restore_Mission());
}

TEST_F(Movers, DetachForgetsEveryDestinationOfTheTarget)
{
    TARGET other = As_Target(Other);
    TARGET cell = Cell_As_Target(CELL(600));
    Unit->Mission = MISSION_GUARD;
    Unit->Override_Mission(MISSION_MOVE, TARGET_NONE, other);
    ASSERT_TRUE(Unit->Start_Queued_Mission());
    Unit->Path[0] = 2;
    // The target sits between other entries, so removal must also close the gaps: cell, other,
    // cell, other becomes cell, cell, none.
    Unit->NavQueue[0] = cell;
    Unit->NavQueue[1] = other;
    Unit->NavQueue[2] = cell;
    Unit->NavQueue[3] = other;
    Unit->ArchiveTarget = other;
    Unit->Detach(other, true);
    EXPECT_EQ(Unit->Destination, TARGET_NONE);
    EXPECT_EQ(Unit->Path[0], FACING_NONE_PATH);
    // Restoring queues the guard, so it shows in MissionQueue before it starts.
    EXPECT_EQ(Unit->MissionQueue, MISSION_GUARD);  // the mission put aside comes back
    EXPECT_EQ(Unit->NavQueue[0], cell);
    EXPECT_EQ(Unit->NavQueue[1], cell);
    EXPECT_EQ(Unit->NavQueue[2], TARGET_NONE);
    EXPECT_EQ(Unit->ArchiveTarget, TARGET_NONE);

    // A destination put aside goes with its mission.
    Unit->Assign_Destination(cell);
    Unit->Override_Mission(MISSION_ATTACK, TARGET_NONE, other);
    ASSERT_EQ(Unit->SuspendedDestination, cell);
    Unit->Detach(cell, true);
    EXPECT_EQ(Unit->SuspendedDestination, TARGET_NONE);
    EXPECT_EQ(Unit->SuspendedMission, MISSION_NONE);

    // A person's vehicle whose target leaves drops its path.
    Unit->Assign_Destination(TARGET_NONE);
    // With no destination left, only the target ties the vehicle to the other one.
    Unit->Assign_Target(other);
    Unit->Path[0] = 3;
    Unit->Detach(other, false);
    EXPECT_EQ(Unit->Target, TARGET_NONE);
    EXPECT_EQ(Unit->Path[0], FACING_NONE_PATH);
}

TEST_F(Movers, HaltStopsTheDriverToo)
{
    COORDINATE there = 0x12801280;
    Unit->Assign_Destination(Cell_As_Target(CELL(700)));
    Unit->Path[0] = 1;
    ASSERT_TRUE(Unit->Start_Driver(there));
    Unit->Halt_All_Activity();
    EXPECT_EQ(Unit->Destination, TARGET_NONE);
    EXPECT_EQ(Unit->Path[0], FACING_NONE_PATH);
    EXPECT_FALSE(Unit->IsDriving);
    EXPECT_EQ(Unit->StepCoord, 0u);
}

TEST_F(Movers, ArrivingInTheDestinationCellEndsTheMove)
{
    Unit->Coord = Cell_Center_Coord(CELL(800));
    Unit->Assign_Destination(Cell_As_Target(CELL(801)));
    // Here 2 means arriving in a cell and 1 passing through. The move ends only when both match:
    // cell 800 with 2 and cell 801 with 1 keep the destination, cell 801 with 2 clears it.
    Unit->Cell_Entry_Process(2);
    EXPECT_EQ(Unit->Destination, Cell_As_Target(CELL(801)));  // not there yet
    Unit->Coord = Cell_Center_Coord(CELL(801));
    Unit->Cell_Entry_Process(1);
    EXPECT_EQ(Unit->Destination, Cell_As_Target(CELL(801)));  // only on arrival
    Unit->Cell_Entry_Process(2);
    EXPECT_EQ(Unit->Destination, TARGET_NONE);
}
