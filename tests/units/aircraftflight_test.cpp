// Aircraft in flight on the manual clock: a helicopter's climb and descent
// tick by tick (height, layer, speed, heading and body), landing on a
// clicked cell, on another when that one is taken (also while it sinks),
// two helicopters sent to one cell, landing on its pad; a plane's strafing
// run, its way back through the approach box onto its airfield, and its
// crash without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "units/aircraftfixture.h"

namespace {

// Indexes into the building types, handed to Place_Building, so they must keep step with the order
// of that table.
constexpr int HPAD = 14, AFLD = 16;

// Each test gets a fresh AirWorld, whose constructor sets every aircraft type to a top speed of
// 40, a turn rate of 8 and no weapons. The expected numbers below rest on those values.
class Flight_ : public ::testing::Test {
protected:
    // World is a member, so it is fully built before this body runs and the depth ends at 0
    // whatever the building left in it.
    Flight_() { ScenarioInitDepth = 0; }

    // The flight speed of a fraction at the world's top speed of 40.
    static int Speed_Of(int fraction) { return (fraction * 40 + 128) >> 8; }
    // A cell packs its column in the low 7 bits and its row above them, so cell (40, 24) is 24 *
    // 128 + 40 = 3112. The result is the larger of the column and row distances: 1 means one of
    // the eight neighbours, diagonals included.
    static int Chebyshev(CELL a, CELL b)
    {
        return std::max(std::abs((a & 127) - (b & 127)), std::abs((a >> 7) - (b >> 7)));
    }
    static void Move_To(AircraftClass* aircraft, CELL cell)
    {
        aircraft->Assign_Destination(Cell_As_Target(cell));
        aircraft->Assign_Mission(MISSION_MOVE);
    }
    // Height 0 alone is not enough: a helicopter that has just touched down can still carry its
    // landing flag for a tick.
    static bool Landed(const AircraftClass* aircraft)
    {
        return aircraft->Height == 0 && !aircraft->IsLanding && !aircraft->IsTakingOff;
    }

    AirWorld World;
};

}  // namespace

TEST_F(Flight_, AHelicopterClimbsElevenLeptonsATickThroughItsStages)
{
    AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Player, 20, 20, 0);
    ASSERT_NE(heli, nullptr);
    EXPECT_EQ(heli->Display_Layer(), LAYER_GROUND);
    EXPECT_EQ(heli->Flight.Speed, 0);
    Move_To(heli, FightWorld::Cell(40, 20));

    // The order takes some ticks to start the climb. By the time the flag is seen the first step
    // is already made, which is why the first height recorded is 11 and not 0.
    ASSERT_TRUE(AirWorld::Run_Until([&] { return heli->IsTakingOff; }, 40));
    std::vector<int> heights;
    bool turned_in_climb = false;
    bool aligned_in_climb = false;
    bool slow = false, faster = false;
    int previous = heli->Height;
    // The size limit ends the loop if the climb never finishes; a right one records 23 heights.
    while (heli->IsTakingOff && heights.size() < 40) {
        heights.push_back(heli->Height);
        const int h = heli->Height;
        // The layer follows the height: ground below 171, top from there.
        EXPECT_EQ(heli->Display_Layer(), h >= 171 ? LAYER_TOP : LAYER_GROUND) << h;
        // Full speed only at the top.
        if (h < 256) { EXPECT_NE(heli->Flight.Speed, Speed_Of(255)) << h; }
        // Heights go in elevens, so 165 is the last one that must stand still and 176 the first
        // that may move.
        if (h <= 171) { EXPECT_EQ(heli->Flight.Speed, 0) << h; }
        // Top speed 40 gives Speed_Of(32) = 1408 >> 8 = 5 and Speed_Of(64) = 2688 >> 8 = 10, the
        // two stages before the full 40.
        if (heli->Flight.Speed == Speed_Of(32)) slow = true;
        if (heli->Flight.Speed == Speed_Of(64)) faster = true;
        // The destination lies due east in the same row, which is facing 64 of 256; one step of
        // rounding is allowed.
        if (h > 128 && h < 256 && std::abs(heli->PrimaryFacing.Desired_Facing() - 64) <= 1) turned_in_climb = true;
        if (h > 171 && heli->BodyFacing.Desired_Facing() == heli->PrimaryFacing.Desired_Facing()) aligned_in_climb = true;
        AirWorld::Tick();
        // Checked only while the climb goes on, because the last step is cut short at the top: 253
        // to 256 is 3, not 11.
        if (heli->IsTakingOff) {
            EXPECT_EQ(heli->Height, previous + 11);
        }
        previous = heli->Height;
    }
    EXPECT_EQ(heli->Height, FLIGHT_LEVEL);
    // 11, 22, ... 253 and then 256: 24 ticks from the ground to full height.
    ASSERT_FALSE(heights.empty());
    EXPECT_EQ(heights.front(), 11);
    EXPECT_EQ(heights.size(), 23u);
    EXPECT_TRUE(turned_in_climb) << "the heading did not turn toward the destination while climbing";
    EXPECT_TRUE(aligned_in_climb) << "the body did not line up with the heading while climbing";
    EXPECT_TRUE(slow);
    EXPECT_TRUE(faster);
    AirWorld::Tick();
    AirWorld::Tick();
    EXPECT_EQ(heli->Flight.Speed, Speed_Of(255));
}

TEST_F(Flight_, AHelicopterFliesToTheClickedCellAndLandsThereFacingNorthEast)
{
    AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Player, 20, 20, FLIGHT_LEVEL);
    ASSERT_NE(heli, nullptr);
    const CELL goal = FightWorld::Cell(30, 24);
    Move_To(heli, goal);
    ASSERT_TRUE(AirWorld::Run_Until([&] { return heli->IsLanding; }, 2000));
    // It sinks 11 leptons a tick and stops moving on from halfway down.
    int previous = heli->Height;
    // The height is held at 0 on the last step. From the full 256 that takes 24 ticks, the 23rd
    // leaving 3 leptons. Speed must be gone at the first height below 128, and the layer changes
    // between 179 and 168.
    while (heli->Height > 0) {
        AirWorld::Tick();
        ASSERT_TRUE(heli->IsActive);
        EXPECT_EQ(heli->Height, std::max(previous - 11, 0));
        if (heli->Height < 128) { EXPECT_EQ(heli->Flight.Speed, 0); }
        EXPECT_EQ(heli->Display_Layer(), heli->Height >= 171 ? LAYER_TOP : LAYER_GROUND);
        previous = heli->Height;
    }
    // Touching down and ending the landing are separate steps, so one more tick passes before the
    // flags, mission and destination are read.
    AirWorld::Tick();
    EXPECT_TRUE(Landed(heli));
    EXPECT_EQ(Cell_Of_Coord(heli->Coord), goal);
    EXPECT_EQ(heli->BodyFacing.Current_Facing(), 32);
    EXPECT_EQ(heli->Mission, MISSION_GUARD);
    EXPECT_EQ(heli->Destination, TARGET_NONE);
    // On the ground it stands in its cell's occupier list.
    bool listed = false;
    for (ObjectClass* o = Map[goal].Cell_Occupier(); o != nullptr; o = o->Next) listed |= o == heli;
    EXPECT_TRUE(listed);
}

TEST_F(Flight_, ATakenCellSendsItToTheNearestFreeOne)
{
    const CELL goal = FightWorld::Cell(40, 40);
    UnitClass* tank = World.Place_Unit(3, World.Player->Type_Number(), 40, 40);
    ASSERT_NE(tank, nullptr);
    AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Player, 30, 40, FLIGHT_LEVEL);
    ASSERT_NE(heli, nullptr);
    Move_To(heli, goal);
    ASSERT_TRUE(AirWorld::Run_Until([&] { return Landed(heli); }, 3000));
    EXPECT_EQ(Chebyshev(Cell_Of_Coord(heli->Coord), goal), 1);
    // The tank must not have been moved aside to make room.
    EXPECT_EQ(Cell_Of_Coord(tank->Coord), goal);
}

TEST_F(Flight_, WhenNoRingHoldsAFreeCellTheGivenOneIsTriedAgain)
{
    AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Player, 30, 40, FLIGHT_LEVEL);
    ASSERT_NE(heli, nullptr);
    // With no land passable to tracks, no cell in any ring can be accepted, and the search has to
    // run through all of them.
    for (LandRowClass& row : LandTable) row.Speed[SPEED_TRACK] = FixedClass::From_Raw(0);
    const TARGET goal = Cell_As_Target(FightWorld::Cell(40, 40));
    // Taken before the search, so that its random draws can be replayed on a generator of the
    // test's own. One draw more or fewer would leave the two seeds apart.
    const uint32_t seed = CurrentScenario.SyncRandom.Seed;
    EXPECT_EQ(heli->Landing_Cell_Near(goal), goal);
    // One start direction drawn for each of the 16 rings.
    RandomClass check;
    check.Seed = seed;
    for (int ring = 0; ring < 16; ++ring) check.Range(0, 7);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, check.Seed);
    EXPECT_EQ(heli->Landing_Cell_Near(TARGET_NONE), TARGET_NONE);
}

TEST_F(Flight_, RingsNearTheMapsEdgeNeverFoldOntoTheFarSide)
{
    // Everything near the target is taken; the only free cells of the
    // playfield lie across the map, where a folded point would land.
    Map.Set_Map_Dimensions(0, 0, 128, 128);
    // Only the strip of rock set up below stays passable. Five columns left of cell (1, 60) is
    // 7681 - 5 = 7676, which unpacks to column 124 of row 59, inside that strip: a search without
    // an edge check would accept it.
    for (LandRowClass& row : LandTable) row.Speed[SPEED_TRACK] = FixedClass::From_Raw(0);
    LandTable[LAND_ROCK].Speed[SPEED_TRACK] = FixedClass::From_Raw(255);
    for (int y = 0; y < 128; ++y) {
        for (int x = 110; x < 128; ++x) Map[FightWorld::Cell(x, y)].LandType = LAND_ROCK;
    }
    AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Enemy, 3, 60, FLIGHT_LEVEL);
    ASSERT_NE(heli, nullptr);
    const TARGET goal = Cell_As_Target(FightWorld::Cell(1, 60));
    // The search starts each ring in a random direction, so it is repeated to try several starts.
    for (int attempt = 0; attempt < 5; ++attempt) EXPECT_EQ(heli->Landing_Cell_Near(goal), goal);
}

TEST_F(Flight_, TwoHelicoptersSentToOneCellLandSideBySide)
{
    const CELL goal = FightWorld::Cell(50, 50);
    AircraftClass* first = World.Place_Aircraft(AIRCRAFT_HELI, World.Player, 40, 50, FLIGHT_LEVEL);
    AircraftClass* second = World.Place_Aircraft(AIRCRAFT_HELI, World.Player, 40, 52, FLIGHT_LEVEL);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Move_To(first, goal);
    // This tick lets the first helicopter act on its order before the second is sent to the same
    // cell.
    AirWorld::Tick();
    Move_To(second, goal);
    ASSERT_TRUE(AirWorld::Run_Until([&] { return Landed(first) && Landed(second); }, 4000));
    EXPECT_EQ(Cell_Of_Coord(first->Coord), goal);
    EXPECT_EQ(Chebyshev(Cell_Of_Coord(second->Coord), goal), 1);
}

TEST_F(Flight_, ACellTakenWhileItSinksSendsItBackUp)
{
    const CELL goal = FightWorld::Cell(60, 30);
    AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Player, 52, 30, FLIGHT_LEVEL);
    ASSERT_NE(heli, nullptr);
    Move_To(heli, goal);
    // Below 200 but still above 171, the helicopter is committed to landing and not yet in the
    // ground layer when the tank appears beneath it.
    ASSERT_TRUE(AirWorld::Run_Until([&] { return heli->IsLanding && heli->Height < 200; }, 3000));
    ASSERT_EQ(Cell_Of_Coord(heli->Coord), goal);
    UnitClass* tank = World.Place_Unit(3, World.Player->Type_Number(), 60, 30);
    ASSERT_NE(tank, nullptr);
    int lowest = heli->Height;
    bool climbed_again = false;
    while (!Landed(heli) && Frame < 20000) {
        AirWorld::Tick();
        // Recorded only over the first cell, since the later landing elsewhere goes down to 0.
        if (Cell_Of_Coord(heli->Coord) == goal) lowest = std::min(lowest, heli->Height);
        climbed_again |= heli->IsTakingOff;
    }
    EXPECT_TRUE(climbed_again);
    // It turned back as soon as it reached the ground layer.
    EXPECT_GE(lowest, 171 - 11);
    EXPECT_TRUE(Landed(heli));
    EXPECT_NE(Cell_Of_Coord(heli->Coord), goal);
}

TEST_F(Flight_, AHelicopterOutOfAmmunitionLandsOnItsPadAndRearms)
{
    World.Arm_Aircraft(AIRCRAFT_HELI, World.Gun, 2);
    BuildingClass* pad = World.Place_Building(HPAD, World.Player, 40, 40);
    ASSERT_NE(pad, nullptr);
    AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Player, 30, 36, FLIGHT_LEVEL);
    ASSERT_NE(heli, nullptr);
    // Emptied by hand, so that going idle has to choose the way to the pad.
    heli->Ammo = 0;
    heli->Enter_Idle_Mode();
    EXPECT_EQ(heli->Mission, MISSION_ENTER);
    ASSERT_TRUE(AirWorld::Run_Until([&] { return Landed(heli); }, 4000));
    // Within 16 leptons, a sixteenth of a cell: a helicopter settles almost exactly on the docking
    // point.
    EXPECT_LT(Distance_Between(heli->Coord, pad->Docking_Coord()), 16);
    EXPECT_EQ(heli->BodyFacing.Current_Facing(), 32);
    EXPECT_EQ(heli->Contact_With_Whom(), pad);
    // Two rounds is the MaxAmmo given by Arm_Aircraft above.
    ASSERT_TRUE(AirWorld::Run_Until([&] { return heli->Ammo == 2; }, 20000));
    EXPECT_TRUE(heli->IsActive);
}

TEST_F(Flight_, APlaneStrafesItsTargetAndComesBackThroughTheApproachBox)
{
    World.Arm_Aircraft(AIRCRAFT_MIG, World.Gun, 2);
    BuildingClass* field = World.Place_Building(AFLD, World.Player, 30, 60);
    ASSERT_NE(field, nullptr);
    UnitClass* target = World.Place_Unit(3, World.Enemy->Type_Number(), 60, 60);
    ASSERT_NE(target, nullptr);
    // Strength enough to outlast the plane's two rounds, so the target can still be read at the
    // end.
    target->Strength = 1000;
    AircraftClass* mig = World.Place_Aircraft(AIRCRAFT_MIG, World.Player, 35, 60, FLIGHT_LEVEL, 64);
    ASSERT_NE(mig, nullptr);
    mig->Assign_Target(As_Target(target));
    mig->Assign_Mission(MISSION_ATTACK);

    bool box = false;
    ASSERT_TRUE(AirWorld::Run_Until(
        [&] {
            // A lost plane ends the wait at once, and the check after it then reports the crash
            // instead of a timeout.
            if (!mig->IsActive) return true;
            // The approach stage passes before the landing, so it is noted frame by frame while
            // waiting.
            if (mig->Mission == MISSION_ENTER && mig->MissionStatus == 5) box = true;
            return Landed(mig);
        },
        20000));
    ASSERT_TRUE(mig->IsActive) << "the plane crashed";
    EXPECT_LT(target->Strength, 1000);
    EXPECT_EQ(mig->Ammo, 0);
    EXPECT_TRUE(box) << "it did not fly the approach box";
    // Four cells of leeway, against 16 leptons for the helicopter, because a plane rolls out along
    // the field.
    EXPECT_LT(Distance_Between(mig->Coord, field->Docking_Coord()), 1024);
    EXPECT_EQ(mig->Contact_With_Whom(), field);
    ASSERT_TRUE(AirWorld::Run_Until([&] { return mig->Ammo == 2; }, 20000));
}

TEST_F(Flight_, APlaneWithoutAPadComesDownAtHomeAndIsLost)
{
    // No airfield is placed in this world, so after its move the plane has nowhere to land.
    AircraftClass* mig = World.Place_Aircraft(AIRCRAFT_MIG, World.Player, 30, 30, FLIGHT_LEVEL, 64);
    ASSERT_NE(mig, nullptr);
    Move_To(mig, FightWorld::Cell(40, 30));
    const int anims = Anims.Count();
    // The plane is deleted by then, so only the counts are looked at from here on.
    ASSERT_TRUE(AirWorld::Run_Until([&] { return Aircraft.Count() == 0; }, 5000));
    // The crash leaves animations behind, counted against the number taken before the flight.
    EXPECT_GT(Anims.Count(), anims);
}

TEST_F(Flight_, APlaneKeepsMovingAndAHelicopterHovers)
{
    AircraftClass* mig = World.Place_Aircraft(AIRCRAFT_MIG, World.Enemy, 30, 30, FLIGHT_LEVEL, 64);
    AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Enemy, 30, 50, FLIGHT_LEVEL);
    ASSERT_NE(mig, nullptr);
    ASSERT_NE(heli, nullptr);
    // Stopped by hand, so that any change of its place would be drift.
    heli->Set_Speed(0);
    const COORDINATE mig_start = mig->Coord;
    const COORDINATE heli_start = heli->Coord;
    mig->Assign_Mission(MISSION_SLEEP);
    heli->Assign_Mission(MISSION_SLEEP);
    for (int i = 0; i < 10; ++i) AirWorld::Tick();
    // 40 leptons a tick in whole tens, due east (the sine table's east
    // falls a little short of a whole 40).
    EXPECT_NEAR(Coord_X(mig->Coord) - Coord_X(mig_start), 400, 10);
    EXPECT_EQ(Coord_Y(mig->Coord), Coord_Y(mig_start));
    EXPECT_EQ(heli->Coord, heli_start);
    // A plane's body always follows its heading; a helicopter's need not.
    mig->PrimaryFacing.Set_Desired(128);
    heli->BodyFacing.Set_Desired(100);
    AirWorld::Tick();
    // Compared in mid-turn, one tick after the heading was sent from 64 toward 128.
    EXPECT_EQ(mig->BodyFacing.Current_Facing(), mig->PrimaryFacing.Current_Facing());
    EXPECT_EQ(heli->PrimaryFacing.Current_Facing(), 0);
    // One tick at the turn rate of 8 takes the body from 0 to 8 on its way to 100, while the
    // heading stays at the 0 it was placed with.
    EXPECT_EQ(heli->BodyFacing.Current_Facing(), 8);
}
