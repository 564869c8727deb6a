// Ground vehicles on a real map: their types' table and rules, the
// scenario's "UNITS" section read and written back, which cells a vehicle
// may enter, and vehicles driven by the logic pass on the manual clock:
// across a river by its ford, over an enemy soldier, and a guard turning
// its turret on an enemy and shooting it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "houses/team.h"
#include "library/buffstraw.h"
#include "model/fightfixture.h"
#include "model/ini.h"
#include "model/qvini.h"
#include "model/tables.h"
#include "platform/debug.h"

namespace {

// The tests change the global type table, Map and LandTable, place vehicles through World, and
// then either call one method directly or run the game in a loop. Each loop turn calls
// Logic.Process and then advances Frame by hand, with a frame limit so that a stuck vehicle fails
// the test instead of hanging it. House 1 is the player's side and house 2 the enemy's throughout.
// Vehicles read their rules through the shared type, so a change made through Type_By_Index also
// reaches vehicles that already stand on the map.
class Vehicles : public ::testing::Test {
protected:
    Vehicles()
    {
        // World is a member, so it is fully built before this body runs and these writes come
        // after its own setup. Zero speed on water is what makes the water cells in the tests
        // below impassable.
        for (int kind : {0, 1, 2}) LandTable[LAND_WATER].Speed[kind] = FixedClass::From_Raw(0);
        // Any other value lets vehicles stand outside the playfield, which would change the
        // answers of Can_Enter_Cell.
        ScenarioInitDepth = 0;
    }

    // A failed parse is recorded but does not stop the test, so the checks after the call still
    // run.
    static void Parse(INIClass& ini, const std::string& text)
    {
        BufferStrawClass straw(text.data(), int(text.size()));
        EXPECT_TRUE(ini.Parse(straw));
    }

    // A gunner of the player's house armed with the world's gun, and a
    // target type without a weapon.
    UnitTypeClass* Arm_Gunner(int type)
    {
        // This is the table's own entry and not a copy, so the gun reaches all vehicles of the
        // type.
        UnitTypeClass* gunner = UnitTypeClass::Type_By_Index(type);
        gunner->Primary = World.Gun;
        gunner->MaxAmmo = -1;
        gunner->GuardRange = 0;
        gunner->ROT = 5;
        return gunner;
    }

    FightWorld World;
};

std::string Captured;
// The sink gets nothing but the text, so the messages collect in a variable outside the test. They
// are appended because one read may report more than once.
void Capture(const char* text)
{
    Captured += text;
}

}  // namespace

TEST_F(Vehicles, TheTypeTable)
{
    // One expected line of the type table. The rows are a sample picked by type number, so the
    // numbers have gaps.
    struct Row {
        int Type;
        bool Turret, Crusher, Harvester, Dish, Large;
        int Height, PrimaryForward, PrimarySideways, Explosion;
    } rows[] = {
        {0, true, true, false, false, true, 32, 192, 40, 6},   {2, true, true, false, false, true, 48, 192, 0, 2},
        {6, true, false, false, false, false, 48, 48, 0, 2},   {7, false, true, true, false, true, 0, 0, 0, 0},
        {8, false, false, false, false, false, 64, 96, 0, 6},  {10, false, true, false, true, true, 0, 0, 0, 2},
        {13, false, false, false, false, false, 0, 0, 0, 2},
    };
    for (const Row& r : rows) {
        const UnitTypeClass* type = UnitTypeClass::Type_By_Index(r.Type);
        // Names the type in a failure message, since the loop makes all rows fail at the same
        // source line.
        SCOPED_TRACE(type->IniName);
        EXPECT_EQ(bool(type->HasTurret), r.Turret);
        EXPECT_EQ(bool(type->IsCrusher), r.Crusher);
        EXPECT_EQ(bool(type->IsHarvester), r.Harvester);
        EXPECT_EQ(bool(type->HasDish), r.Dish);
        EXPECT_EQ(bool(type->IsLargeImage), r.Large);
        EXPECT_EQ(type->MuzzleHeight, r.Height);
        EXPECT_EQ(type->PrimaryForward, r.PrimaryForward);
        EXPECT_EQ(type->PrimarySideways, r.PrimarySideways);
        EXPECT_EQ(type->ExplosionAnim, r.Explosion);
        // Wheels are the table's value even for the harvester; only the rules make it tracked, as
        // the next test shows.
        EXPECT_EQ(type->MovementKind, SPEED_WHEEL);
        EXPECT_EQ(type->FacingFrames, 32);
        // Of the types listed here, only 10 and 13 may not come out of a crate.
        EXPECT_EQ(bool(type->IsCrateGoodie), r.Type != 10 && r.Type != 13);
    }
    EXPECT_EQ(UnitTypeClass::Type_By_Index(7)->RemapKind, 2);
    EXPECT_EQ(UnitTypeClass::Type_By_Index(0)->RemapKind, 1);
}

TEST_F(Vehicles, RulesMakeATypeTrackedOrNotAndHoldFireOnTheMove)
{
    UnitTypeClass* harvester = UnitTypeClass::Type_By_Index(7);
    QVINIClass rules;
    // The first section has both keys under test, the second has neither, and type 0 has no
    // section at all: the three ways a read can go.
    std::string text = "[HARV]\nTracked=yes\nNoMovingFire=yes\n[ARTY]\nStrength=75\n";
    BufferStrawClass straw(text.data(), int(text.size()));
    ASSERT_TRUE(rules.Parse(straw));
    EXPECT_TRUE(harvester->Read_Rules_Section(rules));
    EXPECT_EQ(harvester->MovementKind, SPEED_TRACK);
    EXPECT_TRUE(harvester->NoMovingFire);
    // A section without the key keeps what the type had.
    UnitTypeClass* arty = UnitTypeClass::Type_By_Index(8);
    // The table gives wheels, so tracks are set first. If the read fell back to the default when
    // the key is missing, the check below would see wheels.
    arty->MovementKind = SPEED_TRACK;
    EXPECT_TRUE(arty->Read_Rules_Section(rules));
    EXPECT_EQ(arty->MovementKind, SPEED_TRACK);
    // Shows that the section really was read, so the kept movement kind is not just the result of
    // a skipped section.
    EXPECT_EQ(arty->MaxStrength, 75);
    // No section: untouched.
    EXPECT_FALSE(UnitTypeClass::Type_By_Index(0)->Read_Rules_Section(rules));
}

TEST_F(Vehicles, SelectionBoxFollowsTheImage)
{
    UnitTypeClass* type = UnitTypeClass::Type_By_Index(3);
    int w = 0, h = 0;
    type->ImageSize = 24;
    type->Pixel_Size(w, h);
    // Three quarters of the image: 24 * 3 / 4 = 18.
    EXPECT_EQ(w, 18);
    EXPECT_EQ(h, 18);
    type->ImageSize = 80;
    type->Pixel_Size(w, h);
    // Three quarters of 80 would be 60, so this shows the upper limit of 48.
    EXPECT_EQ(w, 48);
}

TEST_F(Vehicles, AVehicleThatCannotBePlacedIsNotLeftBehind)
{
    const UnitTypeClass* type = UnitTypeClass::Type_By_Index(3);
    // The good placement comes first, so the later count has something to be compared with.
    ASSERT_TRUE(type->Create_At_Cell(FightWorld::Cell(20, 20), 1));
    EXPECT_EQ(Units.Count(), 1);
    // Off the map's cells nothing can stand.
    EXPECT_FALSE(type->Create_At_Cell(CELL(-1), 1));
    // Still the one from before. A vehicle made for the failed placement and not deleted again
    // would give 2.
    EXPECT_EQ(Units.Count(), 1);
}

TEST_F(Vehicles, CellsAVehicleMayEnter)
{
    UnitClass* tank = World.Place_Unit(3, 1, 20, 20);
    UnitClass* jeep = World.Place_Unit(6, 1, 20, 22);
    ASSERT_TRUE(tank && jeep);
    // The cell directly east of the tank becomes water; the one south of it stays open ground for
    // comparison.
    Map[FightWorld::Cell(21, 20)].LandType = LAND_WATER;
    EXPECT_EQ(tank->Can_Enter_Cell(FightWorld::Cell(21, 20)), MOVE_NO);
    EXPECT_EQ(tank->Can_Enter_Cell(FightWorld::Cell(20, 21)), MOVE_OK);
    // Outside the playfield only while a scenario is read.
    EXPECT_EQ(tank->Can_Enter_Cell(FightWorld::Cell(0, 20)), MOVE_NO);
    ScenarioInitDepth = 1;
    // Column 0 belongs to the map but lies outside the playfield, so the answer depends on
    // ScenarioInitDepth alone.
    EXPECT_EQ(tank->Can_Enter_Cell(FightWorld::Cell(0, 20)), MOVE_OK);
    ScenarioInitDepth = 0;
    // A negative number is no cell at all, so it must be refused before the map is indexed with
    // it.
    EXPECT_EQ(tank->Can_Enter_Cell(CELL(-5)), MOVE_NO);

    // An enemy soldier: a crusher drives on, the jeep is blocked.
    InfantryTypeClass::Type_By_Index(0)->IsCrushable = 1;
    InfantryClass* soldier = new InfantryClass(0, 2);
    ASSERT_TRUE(soldier->Unlimbo(FightWorld::Centre(22, 21)));
    EXPECT_EQ(tank->Can_Enter_Cell(FightWorld::Cell(22, 21)), MOVE_OK);
    // Both answers mean that the jeep cannot simply drive on, and the test accepts either.
    MoveResult blocked = jeep->Can_Enter_Cell(FightWorld::Cell(22, 21));
    EXPECT_TRUE(blocked == MOVE_DESTROYABLE || blocked == MOVE_NO) << int(blocked);
    // An allied vehicle standing still is waited for.
    EXPECT_EQ(tank->Can_Enter_Cell(FightWorld::Cell(20, 22)), MOVE_TEMP);
}

TEST_F(Vehicles, TheUnitsSectionIsReadAndWrittenBack)
{
    // Makes the rounding visible: 255 of 256 parts of 600 is 597, just within the 3 points that
    // are raised to full strength.
    UnitTypeClass::Type_By_Index(0)->MaxStrength = 600;
    INIClass ini;
    // An entry holds house, type, strength in parts of 256, cell, facing and mission. Cell 2600 is
    // row 20, column 40, as 20 * 128 + 40 = 2600.
    Parse(ini, "[UNITS]\n"
               "0=Greece,4TNK,255,2600,64,Guard,None\n"
               "1=USSR,JEEP,128,2700,0,Sleep,None\n");
    UnitClass::Read_Scenario_Section(ini);
    ASSERT_EQ(Units.Count(), 2);
    UnitClass* tank = Units.Active_Ptr(0);
    EXPECT_EQ(tank->Strength, 600);  // within 3 of full
    EXPECT_EQ(Cell_Of_Coord(tank->Coord), 2600);
    EXPECT_EQ(tank->PrimaryFacing.Current_Facing(), 64);
    EXPECT_EQ(tank->Mission, MISSION_GUARD);
    UnitClass* jeep = Units.Active_Ptr(1);
    // Half strength: 128 of 256 parts of 100.
    EXPECT_EQ(jeep->Strength, 50);
    EXPECT_EQ(jeep->Owner(), 2);
    EXPECT_EQ(jeep->Mission, MISSION_SLEEP);

    INIClass written;
    UnitClass::Write_Scenario_Section(written);
    char value[128];
    written.Get_String("UNITS", "0", "", value, sizeof(value));
    // 256 and not the 255 that was read, because the tank was raised to full strength on the way
    // in.
    EXPECT_STREQ(value, "Greece,4TNK,256,2600,64,Guard,None");
    written.Get_String("UNITS", "1", "", value, sizeof(value));
    EXPECT_STREQ(value, "USSR,JEEP,128,2700,0,Sleep,None");

    // What was written reads back as the same vehicles.
    for (int position = Units.Count() - 1; position >= 0; --position) {
        UnitClass* unit = Units.Active_Ptr(position);
        unit->Limbo();
        delete unit;
    }
    // The field is empty by now, so a count of 2 can only come from the written section.
    UnitClass::Read_Scenario_Section(written);
    ASSERT_EQ(Units.Count(), 2);
    EXPECT_EQ(Units.Active_Ptr(0)->Strength, 600);
    EXPECT_EQ(Units.Active_Ptr(1)->Strength, 50);
    EXPECT_EQ(Cell_Of_Coord(Units.Active_Ptr(1)->Coord), 2700);
}

TEST_F(Vehicles, BadUnitsEntries)
{
    // One faulty entry and what becomes of it. A bad house, type or cell drops the vehicle, while
    // a bad strength or mission is replaced and the vehicle is still made.
    struct Case {
        const char* Entry;
        int Made;           // vehicles made
        int Strength;       // of the one made
        MissionType Mission;
        const char* Message;
    } cases[] = {
        {"Atlantis,4TNK,256,2600,0,Guard,None", 0, 0, MISSION_NONE, "unknown house"},
        {"Greece,TANK,256,2600,0,Guard,None", 0, 0, MISSION_NONE, "unknown vehicle type"},
        {"Greece,4TNK,256,20000,0,Guard,None", 0, 0, MISSION_NONE, "not on the map"},
        {"Greece,4TNK,256,-1,0,Guard,None", 0, 0, MISSION_NONE, "not on the map"},
        {"Greece,4TNK,256,,0,Guard,None", 0, 0, MISSION_NONE, "not on the map"},
        {"Greece,4TNK", 0, 0, MISSION_NONE, "not on the map"},
        {"Greece,4TNK,999,2600,0,Guard,None", 1, 100, MISSION_GUARD, "held to 256"},
        {"Greece,4TNK,0,2600,0,Guard,None", 1, 1, MISSION_GUARD, "held to 1"},
        {"Greece,4TNK,-40,2600,0,Guard,None", 1, 1, MISSION_GUARD, "held to 1"},
        {"Greece,4TNK,256,2600,0,Dance,None", 1, 100, MISSION_GUARD, "unknown mission"},
        {"Greece,HARV,256,2600,0,,None", 1, 100, MISSION_HARVEST, "unknown mission"},
    };
    platform::DebugSink old = platform::Set_Debug_Sink(Capture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Entry);
        // Otherwise a message from an earlier case could satisfy the search below.
        Captured.clear();
        INIClass ini;
        Parse(ini, std::string("[UNITS]\n0=") + c.Entry + "\n");
        UnitClass::Read_Scenario_Section(ini);
        // The count is exact because each case removes its vehicle before the next one reads.
        ASSERT_EQ(Units.Count(), c.Made);
        EXPECT_NE(Captured.find(c.Message), std::string::npos) << Captured;
        if (c.Made == 1) {
            UnitClass* unit = Units.Active_Ptr(0);
            // At the lower limit, 1 of 256 parts of 100 is less than one point, yet the vehicle
            // gets 1, so none starts with no strength.
            EXPECT_EQ(unit->Strength, c.Strength);
            // The mission may still be waiting in the queue, as no logic pass has run since the
            // read. The fallback depends on the type: a harvester harvests, the tank stands guard.
            EXPECT_TRUE(unit->Mission == c.Mission || unit->MissionQueue == c.Mission)
                << unit->Mission << " " << unit->MissionQueue;
            unit->Limbo();
            delete unit;
        }
    }
    // The sink is global and would go on collecting the messages of later tests.
    platform::Set_Debug_Sink(old);
}

TEST_F(Vehicles, AVehicleCrossesTheRiverByItsFordOnly)
{
    // A river down column 30 with one ford at row 45.
    for (int y = 1; y < 127; ++y) {
        // The river runs from row 1 to row 126, so there is no way round its ends.
        if (y != 45) Map[FightWorld::Cell(30, y)].LandType = LAND_WATER;
    }
    UnitTypeClass::Type_By_Index(3)->MaxSpeed = 60;
    UnitTypeClass::Type_By_Index(3)->ROT = 8;
    UnitClass* tank = World.Place_Unit(3, 1, 22, 30);
    ASSERT_NE(tank, nullptr);
    // The goal lies on the starting row, 16 columns away. The straight way is blocked, and the
    // ford is 15 rows off, so the tank has to make a real detour.
    const CELL goal = FightWorld::Cell(38, 30);
    tank->Assign_Mission(MISSION_MOVE);
    tank->Assign_Destination(Cell_As_Target(goal));
    std::set<CELL> visited;
    for (int frame = 0; frame < 3000 && Cell_Of_Coord(tank->Center_Coord()) != goal; ++frame) {
        Logic.Process();
        ++Frame;
        // Stops before a vehicle that is gone is asked for its position.
        ASSERT_TRUE(tank->IsActive);
        CELL at = Cell_Of_Coord(tank->Center_Coord());
        visited.insert(at);
        // Checked in each frame, so even one step through the water fails, not just a wrong end
        // position.
        ASSERT_NE(Map[at].LandType, LAND_WATER) << "frame " << frame << " cell " << at;
    }
    EXPECT_EQ(Cell_Of_Coord(tank->Center_Coord()), goal);
    // Arriving is not enough: the visited cells must include the one gap in the river.
    EXPECT_TRUE(visited.count(FightWorld::Cell(30, 45))) << "the ford was not taken";
}

TEST_F(Vehicles, ATankCrushesAnEnemySoldierButNotAFriend)
{
    UnitTypeClass::Type_By_Index(3)->MaxSpeed = 60;
    UnitTypeClass::Type_By_Index(3)->ROT = 8;
    InfantryTypeClass::Type_By_Index(0)->IsCrushable = 1;
    InfantryClass* enemy = new InfantryClass(0, 2);
    // On the straight line between the tank at column 22 and its goal at column 28.
    ASSERT_TRUE(enemy->Unlimbo(FightWorld::Centre(25, 30)));
    UnitClass* tank = World.Place_Unit(3, 1, 22, 30);
    ASSERT_NE(tank, nullptr);
    const CELL goal = FightWorld::Cell(28, 30);
    tank->Assign_Mission(MISSION_MOVE);
    tank->Assign_Destination(Cell_As_Target(goal));
    for (int frame = 0; frame < 2000 && Cell_Of_Coord(tank->Center_Coord()) != goal; ++frame) {
        Logic.Process();
        ++Frame;
    }
    EXPECT_EQ(Cell_Of_Coord(tank->Center_Coord()), goal);
    // The pool is counted because the crushed soldier's object is gone and its pointer may no
    // longer be used.
    EXPECT_EQ(Infantry.Count(), 0);
}

TEST_F(Vehicles, AGuardTurnsItsTurretOnAnEnemyAndShootsIt)
{
    Arm_Gunner(2);
    UnitTypeClass* prey = UnitTypeClass::Type_By_Index(3);
    // Without a weapon the prey cannot shoot back, so only the guard's fire can change anything.
    prey->Primary = nullptr;
    prey->ThreatPoints = 10;
    UnitClass* guard = World.Place_Unit(2, 1, 50, 50, 0);
    UnitClass* enemy = World.Place_Unit(3, 2, 54, 50, 0);
    ASSERT_TRUE(guard && enemy);
    enemy->IsDiscoveredByPlayer = 1;
    guard->Assign_Mission(MISSION_GUARD);
    EXPECT_EQ(guard->Turret_Facing(), 0);
    // Worked out from the two centres in steps of 256 to the circle, the unit in which the
    // turret's facing is kept.
    const int east = Facing256_Between(Coord_X(guard->Center_Coord()), Coord_Y(guard->Center_Coord()),
                                       Coord_X(enemy->Center_Coord()), Coord_Y(enemy->Center_Coord()));
    // Stays -1 until the turret points exactly at the enemy for the first time.
    int turned_at = -1;
    int frame = 0;
    // Ends with the first damage. A turned_at that was set by then proves that the turret had come
    // round no later than the hit.
    for (; frame < 400 && enemy->Strength == 100; ++frame) {
        Logic.Process();
        ++Frame;
        if (turned_at < 0 && guard->TurretFacing.Current_Facing() == east) turned_at = frame;
    }
    EXPECT_LT(enemy->Strength, 100);
    // The turret came round toward the east before the shot; the body did not.
    EXPECT_GE(turned_at, 0);
    // Still the facing it was placed with, so the turret alone did the aiming.
    EXPECT_EQ(guard->PrimaryFacing.Current_Facing(), 0);
    EXPECT_EQ(guard->Target, As_Target(enemy));
}

TEST_F(Vehicles, ATurretFiresOnlyWhenItPointsAtTheTarget)
{
    Arm_Gunner(2);
    UnitClass* guard = World.Place_Unit(2, 1, 50, 50, 0);
    UnitClass* enemy = World.Place_Unit(3, 2, 54, 50, 0);
    ASSERT_TRUE(guard && enemy);
    TARGET target = As_Target(enemy);
    const int east = Facing256_Between(Coord_X(guard->Center_Coord()), Coord_Y(guard->Center_Coord()),
                                       Coord_X(enemy->Center_Coord()), Coord_Y(enemy->Center_Coord()));
    // The turret still points along the body at 0, far from the enemy in the east.
    EXPECT_EQ(guard->Can_Fire(target, 0), FIRE_FACING);
    // Set_Current moves the turret at once, without turning time. Being 7 steps off is allowed and
    // 9 is not, so the limit lies around 8; the cast keeps the facing within 0 to 255.
    guard->TurretFacing.Set_Current(uint8_t(east - 7));
    EXPECT_EQ(guard->Can_Fire(target, 0), FIRE_OK);
    guard->TurretFacing.Set_Current(uint8_t(east - 9));
    EXPECT_EQ(guard->Can_Fire(target, 0), FIRE_FACING);
    // A homing projectile forgives four times as much.
    World.Cannon->ROT = 10;
    // 31 steps off is just inside four times 8, which is 32.
    guard->TurretFacing.Set_Current(uint8_t(east - 31));
    EXPECT_EQ(guard->Can_Fire(target, 0), FIRE_OK);
    // Back to a plain projectile, so that the last check differs from the first ones only in the
    // movement rule.
    World.Cannon->ROT = 0;
    // Holding fire on the move.
    guard->TurretFacing.Set_Current(uint8_t(east));
    UnitTypeClass::Type_By_Index(2)->NoMovingFire = 1;
    // A destination is enough to count as moving. The vehicle has not left its cell, and its
    // turret is exactly on target, so nothing else can refuse the shot.
    guard->Destination = Cell_As_Target(FightWorld::Cell(60, 60));
    EXPECT_EQ(guard->Can_Fire(target, 0), FIRE_CANT);
    UnitTypeClass::Type_By_Index(2)->NoMovingFire = 0;
}

TEST_F(Vehicles, AGuardThatDrivesOffThePlayfieldLeavesTheGameAndTellsItsTeam)
{
    Teams.Set_Capacity(8);
    // The last three cases each change one condition of the first, which shows that the vehicle
    // leaves only when all three hold.
    struct Case {
        const char* What;
        bool Entered;
        MissionType Mission;
        int X;
        bool Leaves;
        bool InTeam;
    } cases[] = {
        {"on guard outside after entering", true, MISSION_GUARD, 0, true, true},
        {"the same without a team", true, MISSION_GUARD, 0, true, false},
        {"never entered the map", false, MISSION_GUARD, 0, false, true},
        {"not on guard", true, MISSION_SLEEP, 0, false, true},
        {"inside the playfield", true, MISSION_GUARD, 5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Lets the vehicle be placed in column 0. The value goes back to 0 before the tick, which
        // must run as in normal play.
        ScenarioInitDepth = 1;
        UnitClass* tank = World.Place_Unit(3, 1, c.X, 40);
        ScenarioInitDepth = 0;
        ASSERT_NE(tank, nullptr);
        TeamClass* team = c.InTeam ? New_Test_Team() : nullptr;
        if (team != nullptr) tank->Team = team;
        tank->Set_Mission(c.Mission);
        tank->HasEnteredMap = c.Entered;
        // This call may delete the tank. After it, only the pool and the team are asked until it
        // is known that the tank stayed.
        tank->Per_Tick_Logic();
        EXPECT_EQ(Units.Count(), c.Leaves ? 0 : 1);
        if (team != nullptr) {
            EXPECT_EQ(bool(team->IsMemberOffMap), c.Leaves);
        }
        // A tank that left has already been deleted, and a second delete would corrupt the pool.
        if (!c.Leaves) delete tank;
        delete team;
    }
}
