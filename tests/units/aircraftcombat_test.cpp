// Aircraft in combat: the fire checks of cameras, paratroopers and planes
// (facing within 8, a drop within 16), the camera's sight, paratroopers
// dropped one a shot, the attack position, damage halved in the air, the
// pilot who bails out, the transport unloading at its drop zone or beside
// itself, a protected passenger flown off the map, and the radio answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "houses/house.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "units/aircraftfixture.h"

namespace {

// Adds two weapons to the world that the stock gun cannot stand in for: a camera, and a bomb that
// is dropped by parachute. The tests arm an aircraft type first and then place an aircraft,
// because a new aircraft takes its ammunition from its type.
class AirCombat : public ::testing::Test {
protected:
    AirCombat()
    {
        // A global counter that one test below raises for a moment, so it is set to zero before
        // each test.
        ScenarioInitDepth = 0;
        Camera = World.Arm(2, 1, 5 * 256, 100, World.Small);
        Camera->IsCamera = 1;
        // This is the shared projectile type, changed in place and then hung on the bomb. Its
        // dropping flags are what give the bomb the wider firing angle tested below.
        Chute = BulletTypeClass::Type_By_Index(2);
        Chute->ROT = 0;
        Chute->IsDropping = 1;
        Chute->IsParachuted = 1;
        Chute->IsAntiGround = 1;
        Bomb = World.Arm(3, 40, 5 * 256, 20, World.Blast);
        Bomb->Projectile = Chute;
    }
    // A soldier of the house into the aircraft's hold.
    InfantryClass* Board(AircraftClass* aircraft, int type, HouseClass* house)
    {
        InfantryClass* soldier = World.Make_Soldier(type, house);
        aircraft->Cargo.Attach_Chain(soldier);
        return soldier;
    }
    // The exact bearing from the aircraft's centre to a point, in 256ths of a circle. Tests add an
    // offset to it to aim a known amount off target.
    static int Direction(const AircraftClass* from, COORDINATE to)
    {
        const COORDINATE c = from->Center_Coord();
        return Facing256_Between(Coord_X(c), Coord_Y(c), Coord_X(to), Coord_Y(to));
    }

    AirWorld World;
    WeaponTypeClass* Camera;
    WeaponTypeClass* Bomb;
    BulletTypeClass* Chute;
};

}  // namespace

TEST_F(AirCombat, APlaneFiresOnlyWithinEightOfItsHeadingADropWithinSixteen)
{
    UnitClass* tank = World.Place_Unit(3, World.Enemy->Type_Number(), 44, 40);
    ASSERT_NE(tank, nullptr);
    const TARGET target = As_Target(tank);
    // Off is added to the exact bearing. The limits count as inside and hold on both sides: the
    // gun fires at 8 but not at 9, the bomb at 16 but not at 17. The tank stands four cells away,
    // within the gun's five, so range does not decide any case.
    struct Case {
        WeaponTypeClass* Weapon;
        int Off;
        FireErrorType Expected;
    } cases[] = {
        {World.Gun, 0, FIRE_OK},     {World.Gun, 8, FIRE_OK},     {World.Gun, -8, FIRE_OK},
        {World.Gun, 9, FIRE_FACING}, {World.Gun, -12, FIRE_FACING}, {Bomb, 16, FIRE_OK},
        {Bomb, -16, FIRE_OK},        {Bomb, 17, FIRE_FACING},     {Bomb, 128, FIRE_FACING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Weapon->IniName << " off by " << c.Off);
        // The type is armed before the aircraft is made, and the aircraft is deleted at the end of
        // the round, so each case starts with fresh ammunition on a free spot.
        World.Arm_Aircraft(AIRCRAFT_YAK, c.Weapon, 5);
        AircraftClass* yak = World.Place_Aircraft(AIRCRAFT_YAK, World.Player, 40, 40, FLIGHT_LEVEL);
        ASSERT_NE(yak, nullptr);
        // The cast wraps the sum into 0 to 255, so an offset can cross north: a bearing of 4 with
        // -12 becomes 248.
        yak->PrimaryFacing.Set_Current(uint8_t(Direction(yak, tank->Target_Coord()) + c.Off));
        EXPECT_EQ(yak->Can_Fire(target, 0), c.Expected);
        delete yak;
    }
    // A helicopter fires whichever way it heads.
    World.Arm_Aircraft(AIRCRAFT_HIND, World.Gun, 5);
    AircraftClass* hind = World.Place_Aircraft(AIRCRAFT_HIND, World.Player, 40, 40, FLIGHT_LEVEL);
    ASSERT_NE(hind, nullptr);
    // 100 is far outside both limits, so a pass here shows that the heading is not looked at for
    // this type.
    hind->PrimaryFacing.Set_Current(uint8_t(Direction(hind, tank->Target_Coord()) + 100));
    EXPECT_EQ(hind->Can_Fire(target, 0), FIRE_OK);
    // A bomber whose bombs are gone, not a paratrooper plane: no ammunition.
    World.Arm_Aircraft(AIRCRAFT_BADGER, Bomb, 1);
    AircraftClass* badger = World.Place_Aircraft(AIRCRAFT_BADGER, World.Player, 40, 40, FLIGHT_LEVEL);
    ASSERT_NE(badger, nullptr);
    // Zero ammunition is not enough for a refusal by itself: the plane in the next test also has
    // none, yet may act while soldiers are aboard.
    badger->Ammo = 0;
    EXPECT_EQ(badger->Can_Fire(target, 0), FIRE_NO_AMMO);
}

TEST_F(AirCombat, CamerasAndParatroopersActWithinThreeCells)
{
    UnitClass* tank = World.Place_Unit(3, World.Enemy->Type_Number(), 40, 40);
    ASSERT_NE(tank, nullptr);
    const TARGET target = As_Target(tank);
    World.Arm_Aircraft(AIRCRAFT_U2, Camera, 1);
    // Two cells from the tank and so within the camera's reach; the second spy plane below stands
    // four cells off and is refused.
    AircraftClass* spy = World.Place_Aircraft(AIRCRAFT_U2, World.Player, 42, 40, FLIGHT_LEVEL);
    ASSERT_NE(spy, nullptr);
    EXPECT_TRUE(spy->IsOnLoan);
    EXPECT_EQ(spy->Can_Fire(target, 0), FIRE_OK);
    // Target and range are unchanged, so the running timer alone turns the answer into a refusal.
    spy->ArmTimer = 5;
    EXPECT_EQ(spy->Can_Fire(target, 0), FIRE_REARMING);
    spy->ArmTimer = 0;
    World.Arm_Aircraft(AIRCRAFT_U2, Camera, 1);
    AircraftClass* far = World.Place_Aircraft(AIRCRAFT_U2, World.Player, 44, 40, FLIGHT_LEVEL);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->Can_Fire(target, 0), FIRE_OUT_OF_RANGE);

    // Put down with soldiers aboard, a plane drops them instead of firing.
    World.Arm_Aircraft(AIRCRAFT_BADGER, Bomb, 3);
    // Built by hand instead of with Place_Aircraft, because the soldiers must be in the hold
    // before Unlimbo. Unlimbo is where the load is noticed: the plane becomes a paradrop and its
    // three rounds go to zero.
    AircraftClass* badger = new AircraftClass(AIRCRAFT_BADGER, World.Player->Type_Number());
    for (int i = 0; i < 3; ++i) Board(badger, INFANTRY_E1, World.Player);
    ++ScenarioInitDepth;
    ASSERT_TRUE(badger->Unlimbo(FightWorld::Centre(41, 40), 0));
    --ScenarioInitDepth;
    EXPECT_TRUE(badger->IsParadrop);
    EXPECT_EQ(badger->Ammo, 0);
    EXPECT_TRUE(badger->IsOnLoan);
    EXPECT_EQ(badger->Can_Fire(target, 0), FIRE_OK);
    // Taken before the drop, to show later that the soldiers who land are the ones from the hold
    // and that none were created or lost.
    const int soldiers = Infantry.Count();
    int on_map = 0;
    for (int shot = 0; shot < 3; ++shot) {
        // A drop makes no bullet, so the result is null on success too. The hold goes 2, 1, 0, and
        // the arming timer stays at zero, so the next soldier can follow at once.
        EXPECT_EQ(badger->Fire_At(target, 0), nullptr);
        EXPECT_EQ(badger->Cargo.How_Many(), 2 - shot);
        EXPECT_EQ(badger->ArmTimer.Value(), 0u);
    }
    for (int i = 0; i < Infantry.Count(); ++i) on_map += Infantry.Active_Ptr(i)->IsInLimbo ? 0 : 1;
    EXPECT_EQ(on_map, 3);
    EXPECT_EQ(Infantry.Count(), soldiers);
    // Empty, it has nothing left to drop.
    EXPECT_EQ(badger->Can_Fire(target, 0), FIRE_NO_AMMO);
}

TEST_F(AirCombat, TheCameraShowsNineCellsAroundToThePlayersSideOnly)
{
    // Hides the whole map first, so that a revealed cell can be put down to what happens after
    // this point.
    for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) Map[CELL(cell)].IsRevealed = 0;
    UnitClass* tank = World.Place_Unit(3, World.Enemy->Type_Number(), 60, 40);
    ASSERT_NE(tank, nullptr);
    World.Arm_Aircraft(AIRCRAFT_U2, Camera, 1);
    AircraftClass* enemy_spy = World.Place_Aircraft(AIRCRAFT_U2, World.Enemy, 30, 40, FLIGHT_LEVEL);
    AircraftClass* spy = World.Place_Aircraft(AIRCRAFT_U2, World.Player, 60, 40, FLIGHT_LEVEL);
    ASSERT_NE(enemy_spy, nullptr);
    ASSERT_NE(spy, nullptr);
    // Fire_At is called directly, without asking Can_Fire, so the 30 cells to the tank do not
    // matter. The enemy's picture uses up its round but shows the player nothing, not even the
    // ground below the plane.
    enemy_spy->Fire_At(As_Target(tank), 0);
    EXPECT_FALSE(Map[FightWorld::Cell(30, 40)].IsRevealed);
    EXPECT_EQ(enemy_spy->Ammo, 0);
    spy->Fire_At(As_Target(tank), 0);
    EXPECT_TRUE(Map[FightWorld::Cell(60, 40)].IsRevealed);
    // Eight cells east is seen and eleven is not. This brackets the radius of nine without fixing
    // how its edge is rounded.
    EXPECT_TRUE(Map[FightWorld::Cell(68, 40)].IsRevealed);
    EXPECT_FALSE(Map[FightWorld::Cell(71, 40)].IsRevealed);
    EXPECT_EQ(spy->Ammo, 0);
    // Unlike a paradrop, a picture starts the arming timer.
    EXPECT_GT(spy->ArmTimer.Value(), 0u);
}

TEST_F(AirCombat, TheAttackPositionLiesOnTheNearestRingPointAndNeedsReach)
{
    UnitClass* tank = World.Place_Unit(3, World.Enemy->Type_Number(), 60, 60);
    ASSERT_NE(tank, nullptr);
    World.Arm_Aircraft(AIRCRAFT_HELI, World.Gun, 6);
    AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Player, 40, 60, FLIGHT_LEVEL);
    ASSERT_NE(heli, nullptr);
    const COORDINATE at = tank->Target_Coord();
    // The gun reaches five cells: the first ring lies 1280 - 384 away; from
    // the west the nearest point is due west, the next the one beside it.
    const CELL west = Cell_Of_Coord(Move_Coord(at, 192, 896));
    // A second generator started from the game's seed foretells the roll. Comparing the seeds
    // after the call then proves that exactly one number was drawn, which matters because the
    // synchronised random sequence must not shift.
    RandomClass draw(CurrentScenario.SyncRandom.Seed);
    const int roll = draw.Range(0, 99);
    const TARGET place = heli->Attack_Position(As_Target(tank));
    ASSERT_NE(place, TARGET_NONE);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, draw.Seed);
    const CELL cell = As_Cell_Number(place);
    // A roll from 0 to 49 takes the nearest point and one from 50 to 99 its neighbour, which lies
    // within two cells of it.
    if (roll < 50) {
        EXPECT_EQ(cell, west);
    } else {
        EXPECT_NE(cell, west);
        EXPECT_LE(Distance_Between(Cell_Center_Coord(cell), Cell_Center_Coord(west)), 512);
    }
    // Unseen ground does not count in a single-player game.
    Map[west].IsFullyVisible = 0;
    // Repeated because each call draws anew; a single call could miss the hidden cell by luck.
    for (int i = 0; i < 10; ++i) EXPECT_NE(As_Cell_Number(heli->Attack_Position(As_Target(tank))), west);
    // Three cells of reach or less leave no ring at all.
    World.Gun->Range = 768;
    const uint32_t seed = CurrentScenario.SyncRandom.Seed;
    // The search gives up before it draws, so the seed stays as it was.
    EXPECT_EQ(heli->Attack_Position(As_Target(tank)), TARGET_NONE);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, seed);
}

TEST_F(AirCombat, AHelicopterAttacksFromItsPositionUntilItsAmmunitionIsGone)
{
    UnitClass* tank = World.Place_Unit(3, World.Enemy->Type_Number(), 60, 60);
    ASSERT_NE(tank, nullptr);
    // Enough strength to outlast all four rounds; the tank is still read after the attack, so it
    // must not be destroyed.
    tank->Strength = 1000;
    World.Arm_Aircraft(AIRCRAFT_HIND, World.Gun, 4);
    AircraftClass* hind = World.Place_Aircraft(AIRCRAFT_HIND, World.Player, 45, 60, FLIGHT_LEVEL);
    ASSERT_NE(hind, nullptr);
    hind->Assign_Target(As_Target(tank));
    hind->Assign_Mission(MISSION_ATTACK);
    // The step limit turns an attack that never finishes into a failure instead of an endless
    // loop.
    ASSERT_TRUE(AirWorld::Run_Until([&] { return hind->Ammo == 0; }, 5000));
    EXPECT_LT(tank->Strength, 1000);
    // It fired from about its reach, not from over the target.
    EXPECT_GT(Distance_Between(hind->Coord, tank->Coord), 512);
    EXPECT_LE(Distance_Between(hind->Coord, tank->Coord), 1280);
}

TEST_F(AirCombat, AComputersHelicopterOnGuardGoesAfterEnemyVehiclesUnlessItsHouseIsAlerted)
{
    // A vehicle far beyond its reach, out in the open.
    UnitClass* tank = World.Place_Unit(3, World.Player->Type_Number(), 90, 90);
    ASSERT_NE(tank, nullptr);
    World.Arm_Aircraft(AIRCRAFT_HIND, World.Gun, 4);
    for (int state : {0, 3}) {
        SCOPED_TRACE(state);
        World.Enemy->State = uint8_t(state);
        AircraftClass* hind = World.Place_Aircraft(AIRCRAFT_HIND, World.Enemy, 30, 30, 100);
        ASSERT_NE(hind, nullptr);
        hind->Assign_Mission(MISSION_GUARD);
        // Assign_Mission may leave the order in the queue. Starting it here makes guard the
        // current mission, and the direct call below then tests one decision without running the
        // game.
        hind->Start_Queued_Mission();
        hind->Mission_Guard();
        EXPECT_EQ(hind->Target, state == 3 ? TARGET_NONE : As_Target(tank));
        // The attack order counts whether it is still queued or has already become the current
        // mission.
        EXPECT_EQ(hind->MissionQueue == MISSION_ATTACK || hind->Mission == MISSION_ATTACK, state != 3);
        // Removed so that the next round's helicopter decides alone, with nothing left from this
        // state.
        delete hind;
    }
    World.Enemy->State = 0;
}

TEST_F(AirCombat, DamageInTheAirIsHalved)
{
    AircraftClass* high = World.Place_Aircraft(AIRCRAFT_HELI, World.Enemy, 40, 40, FLIGHT_LEVEL);
    AircraftClass* low = World.Place_Aircraft(AIRCRAFT_HELI, World.Enemy, 44, 40, 0);
    ASSERT_NE(high, nullptr);
    ASSERT_NE(low, nullptr);
    // Halved with the fraction dropped, 21 becomes 10, the same as the damage given on the ground.
    // Rounding up would give 11 and the strengths would differ.
    int damage = 21;
    high->Take_Damage(damage, 0, 1, nullptr, true);
    int ground = 10;
    low->Take_Damage(ground, 0, 1, nullptr, true);
    EXPECT_EQ(high->Strength, low->Strength);
    // Equal strengths would also result if neither had been hurt, so this makes sure that the
    // damage arrived.
    EXPECT_LT(high->Strength, 60);
}

TEST_F(AirCombat, ACrewedHelicopterLeavesAPilotMostTimesButNotOverABlockedCell)
{
    // Destroys fifty helicopters under fifty fixed seeds and counts the pilots who get out. A
    // failed placement returns -1, which no check below accepts.
    auto pilots = [&](bool crewed, bool blocked) {
        AircraftTypeClass::Type_By_Index(AIRCRAFT_HELI)->IsCrewed = crewed;
        UnitClass* tank = blocked ? World.Place_Unit(3, World.Player->Type_Number(), 50, 50) : nullptr;
        int count = 0;
        for (uint32_t seed = 1; seed <= 50; ++seed) {
            // The product wraps at 32 bits and spreads neighbouring seeds far apart, while each
            // run still repeats exactly.
            CurrentScenario.SyncRandom.Seed = seed * 2654435761u;
            AircraftClass* heli = World.Place_Aircraft(AIRCRAFT_HELI, World.Enemy, 50, 50, FLIGHT_LEVEL);
            if (heli == nullptr) return -1;
            const int before = Infantry.Count();
            // Halved in the air this is still 500, far above the helicopter's strength, so it is
            // destroyed at the first hit and needs no delete.
            int damage = 1000;
            EXPECT_EQ(heli->Take_Damage(damage, 0, 1, nullptr, true), DAMAGE_DESTROYED);
            if (Infantry.Count() > before) {
                InfantryClass* pilot = Infantry.Active_Ptr(Infantry.Count() - 1);
                EXPECT_EQ(pilot->Class->ID, INFANTRY_E1);
                EXPECT_EQ(pilot->Owner(), World.Enemy->Type_Number());
                EXPECT_TRUE(pilot->IsFalling);
                ++count;
                // Removed at once, so that the next round finds the cell free and the count taken
                // before it is right.
                delete pilot;
            }
        }
        delete tank;
        return count;
    };
    const int crewed = pilots(true, false);
    // Above 35 and below 50 of fifty: a pilot is likely but not certain, and the exact chance is
    // left open.
    EXPECT_GT(crewed, 35);
    EXPECT_LT(crewed, 50);
    EXPECT_EQ(pilots(true, true), 0);
    EXPECT_EQ(pilots(false, false), 0);
    EXPECT_EQ(Aircraft.Count(), 0);
}

TEST_F(AirCombat, ATransportUnloadsBesideItselfWhenTheDropZoneIsUnset)
{
    // Waypoint 99 is the drop zone, and -1 marks it as unset.
    CurrentScenario.Waypoints[99] = -1;
    AircraftTypeClass::Type_By_Index(AIRCRAFT_TRANSPORT)->Passengers = 5;
    AircraftClass* tran = World.Place_Aircraft(AIRCRAFT_TRANSPORT, World.Player, 30, 30, FLIGHT_LEVEL);
    ASSERT_NE(tran, nullptr);
    Board(tran, INFANTRY_E1, World.Player);
    Board(tran, INFANTRY_E1, World.Player);
    // The order to unload names no place.
    tran->Assign_Destination(TARGET_NONE);
    tran->Assign_Mission(MISSION_UNLOAD);
    // Waits for the hold to be empty and for the mission to end, so a transport that drops its
    // load but stays in the unload mission fails.
    ASSERT_TRUE(AirWorld::Run_Until([&] { return tran->Cargo.How_Many() == 0 && tran->Mission != MISSION_UNLOAD; }, 3000));
    EXPECT_LE(Distance_Between(tran->Coord, FightWorld::Centre(30, 30)), 3 * 256);
    int out = 0;
    for (int i = 0; i < Infantry.Count(); ++i) out += Infantry.Active_Ptr(i)->IsInLimbo ? 0 : 1;
    EXPECT_EQ(out, 2);
}

TEST_F(AirCombat, ATransportUnloadsAtTheDropZone)
{
    CurrentScenario.Waypoints[99] = FightWorld::Cell(50, 35);
    AircraftTypeClass::Type_By_Index(AIRCRAFT_TRANSPORT)->Passengers = 5;
    AircraftClass* tran = World.Place_Aircraft(AIRCRAFT_TRANSPORT, World.Player, 30, 30, FLIGHT_LEVEL);
    ASSERT_NE(tran, nullptr);
    Board(tran, INFANTRY_E1, World.Player);
    tran->Assign_Destination(TARGET_NONE);
    tran->Assign_Mission(MISSION_UNLOAD);
    // Waits for the empty hold alone. At that moment the transport still stands where it unloaded,
    // which lets the cell and the height be checked.
    ASSERT_TRUE(AirWorld::Run_Until([&] { return tran->Cargo.How_Many() == 0; }, 4000));
    EXPECT_EQ(Cell_Of_Coord(tran->Coord), FightWorld::Cell(50, 35));
    EXPECT_EQ(tran->Height, 0);
    // The waypoints are global, so the drop zone is unset again.
    CurrentScenario.Waypoints[99] = -1;
}

TEST_F(AirCombat, APassengerWithNoWayOutLeavesTowardTheEast)
{
    AircraftTypeClass::Type_By_Index(AIRCRAFT_TRANSPORT)->Passengers = 5;
    AircraftClass* tran = World.Place_Aircraft(AIRCRAFT_TRANSPORT, World.Player, 40, 40, 0);
    ASSERT_NE(tran, nullptr);
    // Blocks all eight neighbours. The cell number splits into column and row on a map 128 wide:
    // cell 5161 gives 5161 & 127 = 41 and 5161 >> 7 = 40.
    for (int direction = 0; direction < 8; ++direction) {
        const CELL cell = Adjacent_Cell(FightWorld::Cell(40, 40), direction);
        ASSERT_NE(World.Place_Unit(3, World.Player->Type_Number(), cell & 127, cell >> 7), nullptr);
    }
    InfantryClass* soldier = World.Make_Soldier(INFANTRY_E1, World.Player);
    // The transport is lifted off its cell during the call, so that it does not itself block the
    // spot the soldier steps out on. It is put back before the result is asserted, so a failure
    // does not leave it off the map.
    Map.Remove_Object(FightWorld::Cell(40, 40), tran);
    const ExitResult result = tran->Exit_Object(soldier);
    Map.Place_Object(FightWorld::Cell(40, 40), tran);
    ASSERT_EQ(result, EXIT_DONE);
    EXPECT_EQ(soldier->Mission == MISSION_MOVE || soldier->MissionQueue == MISSION_MOVE, true);
    // The eastern neighbour is occupied as well; it is the fallback when no direction is free.
    EXPECT_EQ(As_Cell_Number(soldier->Destination), FightWorld::Cell(41, 40));
}

TEST_F(AirCombat, AProtectedPassengerFlownOffTheMapIsCounted)
{
    AircraftTypeClass::Type_By_Index(AIRCRAFT_TRANSPORT)->Passengers = 5;
    AircraftClass* tran = World.Place_Aircraft(AIRCRAFT_TRANSPORT, World.Player, 60, 2, FLIGHT_LEVEL);
    ASSERT_NE(tran, nullptr);
    InfantryClass* general = Board(tran, 9, World.Player);
    EXPECT_TRUE(Is_Protected_Passenger(general));
    EXPECT_FALSE(Is_Protected_Passenger(World.Make_Soldier(INFANTRY_E1, World.Player)));
    tran->Assign_Mission(MISSION_RETREAT);
    // Cleared first, so that the flag found at the end must come from this flight.
    World.Player->HasDroppedCargo = 0;
    World.Player->Settings.Edge = 0;
    // An empty aircraft heap means that the transport has left the map and been removed; its
    // pointer must not be used after this.
    ASSERT_TRUE(AirWorld::Run_Until([&] { return Aircraft.Count() == 0; }, 2000));
    EXPECT_TRUE(World.Player->HasDroppedCargo);
}

TEST_F(AirCombat, ALentPlaneLeavesItsTeamOnlyOnceItsLoadHasComeOntoTheMap)
{
    // A human house's borrowed bomber with a soldier aboard that has never
    // been on the map: idle in the air, it keeps to its team.
    AircraftClass* plane = World.Place_Aircraft(AIRCRAFT_BADGER, World.Player, 60, 30, FLIGHT_LEVEL);
    ASSERT_NE(plane, nullptr);
    ASSERT_TRUE(plane->IsOnLoan);
    InfantryClass* soldier = Board(plane, INFANTRY_E1, World.Player);
    TeamTypeClass* type = new TeamTypeClass("WING");
    type->House = int8_t(World.Player->Type_Number());
    // A team type asking for one aircraft of exactly this plane's type, so that Add_Member accepts
    // it.
    type->Members[0] = {1, &plane->Techno_Type_Class()};
    type->ClassCount = 1;
    TeamClass* team = new TeamClass(type);
    ASSERT_TRUE(team->Add_Member(plane));
    plane->Enter_Idle_Mode();
    EXPECT_TRUE(plane->Team.Is_Valid());
    // Once the soldier has been on the map the plane goes its own way.
    soldier->HasEnteredMap = 1;
    plane->Enter_Idle_Mode();
    EXPECT_FALSE(plane->Team.Is_Valid());
    // The link is undone on both sides: the plane names no team and the team lists no member.
    EXPECT_EQ(team->Member, nullptr);
    // The team goes before its type, since it was built from that type and refers to it.
    delete team;
    delete type;
}

TEST_F(AirCombat, TheRadioAnswersOfAnAircraft)
{
    World.Arm_Aircraft(AIRCRAFT_HIND, World.Gun, 4);
    AircraftClass* hind = World.Place_Aircraft(AIRCRAFT_HIND, World.Player, 40, 40, 0);
    AircraftClass* other = World.Place_Aircraft(AIRCRAFT_HELI, World.Player, 44, 40, 0);
    ASSERT_NE(hind, nullptr);
    int32_t param = 0;
    // On the ground with full ammunition it is ready; short of it, not.
    EXPECT_EQ(hind->Receive_Message(other, RADIO_PREPARED, param), RADIO_ROGER);
    hind->Ammo = 2;
    EXPECT_EQ(hind->Receive_Message(other, RADIO_PREPARED, param), RADIO_NEGATIVE);
    // In the air, two rounds of four are enough; the full load is asked for on the ground only. An
    // empty magazine or a target turns the answer to no again.
    hind->Height = FLIGHT_LEVEL;
    EXPECT_EQ(hind->Receive_Message(other, RADIO_PREPARED, param), RADIO_ROGER);
    hind->Ammo = 0;
    EXPECT_EQ(hind->Receive_Message(other, RADIO_PREPARED, param), RADIO_NEGATIVE);
    hind->Ammo = 2;
    hind->Assign_Target(As_Target(other));
    EXPECT_EQ(hind->Receive_Message(other, RADIO_PREPARED, param), RADIO_NEGATIVE);
    hind->Height = 0;
    // The target set above is still there, so having one does not stop the aircraft from agreeing
    // to move; taking off does.
    EXPECT_EQ(hind->Receive_Message(other, RADIO_NEED_TO_MOVE, param), RADIO_ROGER);
    hind->IsTakingOff = 1;
    EXPECT_EQ(hind->Receive_Message(other, RADIO_NEED_TO_MOVE, param), RADIO_NEGATIVE);
    hind->IsTakingOff = 0;
    // Without passenger places, boarding talk goes to the base answer.
    EXPECT_EQ(hind->Receive_Message(other, RADIO_CAN_LOAD, param), RADIO_STATIC);
    // Pips: the share of ammunition left, at least one.
    EXPECT_EQ(hind->Pip_Fill_Count(), 3);
    hind->Ammo = 1;
    EXPECT_EQ(hind->Pip_Fill_Count(), 1);
    hind->Ammo = 0;
    EXPECT_EQ(hind->Pip_Fill_Count(), 0);
}

TEST_F(AirCombat, ASoldierBoardsALandedTransportAndItsDoorShuts)
{
    AircraftTypeClass::Type_By_Index(AIRCRAFT_TRANSPORT)->Passengers = 1;
    AircraftClass* tran = World.Place_Aircraft(AIRCRAFT_TRANSPORT, World.Player, 40, 40, 0);
    ASSERT_NE(tran, nullptr);
    InfantryClass* soldier = World.Make_Soldier(INFANTRY_E1, World.Player);
    ASSERT_TRUE(soldier->Unlimbo(FightWorld::Centre(44, 40)));
    soldier->Assign_Mission(MISSION_ENTER);
    soldier->Assign_Destination(As_Target(tran));
    bool opened = false;
    ASSERT_TRUE(AirWorld::Run_Until(
        [&] {
            // Looked at on each step and kept once true, because the door may be shut again by the
            // time the loop ends.
            opened |= !tran->Door.Is_Door_Closed();
            return tran->Cargo.How_Many() == 1;
        },
        3000));
    EXPECT_TRUE(soldier->IsInLimbo);
    EXPECT_TRUE(opened);
    ASSERT_TRUE(AirWorld::Run_Until([&] { return tran->Door.Is_Door_Closed(); }, 100));
    // Full: no more places.
    InfantryClass* late = World.Make_Soldier(INFANTRY_E1, World.Player);
    int32_t param = 0;
    // The full hold gives a plain no to a soldier of the same house. An enemy soldier gets the
    // other answer, as if the transport had nothing to say to him.
    EXPECT_EQ(tran->Receive_Message(late, RADIO_CAN_LOAD, param), RADIO_NEGATIVE);
    EXPECT_EQ(tran->Receive_Message(World.Make_Soldier(INFANTRY_E1, World.Enemy), RADIO_CAN_LOAD, param),
              RADIO_STATIC);
}
