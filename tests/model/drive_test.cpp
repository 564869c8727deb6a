// Vehicles driving their tracks on a real map of cells: a test vehicle
// whose cell-entry test reads the land and the cells' vehicle flag starts
// moves from its path, turns in place first, spends its movement budget a
// step per 10 units, reserves and releases the cells ahead, runs on from
// curve to curve, refuses blocked and sharp turns, scatters, answers in
// voice, and drives round a wall to its goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/display.h"
#include "model/drivetrack.h"
#include "model/movefixture.h"
#include "model/saveload.h"
#include "model/tables.h"
#include "shell/globals.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/select.h"

namespace {

struct Entry {
    int Stage;
    int Index;
    CELL Cell;
};
// The cell entries of the test vehicles, in order (the vehicle itself has
// no room for them: it fills a vehicle's heap slot exactly).
std::vector<Entry> Entries;

// The movement tests' vehicle, which also tells a vehicle standing still
// in a cell (a friend that may move aside) from a driving one or a cell
// reserved for a track, and notes its cell entries.
class TrackMover : public TestVehicle {
public:
    explicit TrackMover(int house = 1, int type = 0) : TestVehicle(house, type) {}
    MoveResult Can_Enter_Cell(CELL cell, int facing = -1) const override
    {
        MoveResult land = TestVehicle::Can_Enter_Cell(cell, facing);
        if (land != MOVE_TEMP || Map[cell].LandType != LAND_CLEAR) return land;
        for (ObjectClass* o = Map[cell].Cell_Occupier(); o != nullptr; o = o->Next) {
            if (o == this || o->What_Am_I() != RTTI_UNIT) continue;
            return static_cast<const FootClass*>(o)->IsDriving ? MOVE_MOVING_BLOCK : MOVE_TEMP;
        }
        return MOVE_MOVING_BLOCK;
    }
    void Cell_Entry_Process(int stage) override
    {
        Entries.push_back({stage, TrackIndex, Cell_Of_Coord(Coord)});
        TestVehicle::Cell_Entry_Process(stage);
    }
    // The drive layer alone: a vehicle without a destination keeps the
    // mission the test gave it.
    void Enter_Idle_Mode(bool) override {}
};
static_assert(sizeof(TrackMover) == sizeof(UnitClass));

// A step of the vehicle's current track as laid there.
struct LaidStep {
    COORDINATE Coord;
    int Facing;
};
LaidStep Laid_Step(const DriveClass& unit, int index)
{
    const TrackStep& step = RawTracks[TrackControl[unit.TrackNumber].Track].Steps[index];
    int facing = step.Facing;
    COORDINATE coord = unit.Track_Step_Coord(step.Offset(), facing);
    return {coord, facing};
}

bool Flagged(CELL cell) { return (Map[cell].OccupancyBits & OCCUPY_VEHICLE) != 0; }

int Flagged_Cells()
{
    int n = 0;
    for (CELL cell = 0; cell < MAP_CELL_TOTAL; ++cell) n += Flagged(cell) ? 1 : 0;
    return n;
}

class Driving : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameRunning = true;
        EditorMode = false;
        ScenarioInitDepth = 0;
        SavedLand = LandTable[LAND_CLEAR];
        SavedVoice = SelectionVoiceOn;
        // Scattering draws its first direction from the scenario's randoms:
        // each test starts them where a fresh game does.
        SavedSeed = CurrentScenario.SyncRandom.Seed;
        CurrentScenario.SyncRandom.Seed = 0;
        Entries.clear();
        UnitTypeClass* type = UnitTypeClass::Type_By_Index(0);
        type->MaxSpeed = 100;
        type->ROT = 8;
        type->MovementKind = SPEED_TRACK;
        type->HasTurret = 1;
    }
    void TearDown() override
    {
        Unselect_All();
        GameRunning = false;
        LandTable[LAND_CLEAR] = SavedLand;
        SelectionVoiceOn = SavedVoice;
        CurrentScenario.SyncRandom.Seed = SavedSeed;
    }

    // A test vehicle placed at the centre of a cell with a body facing.
    TrackMover* Place(CELL cell, int facing = 0, int house = 1, int type = 0)
    {
        TrackMover* unit = new TrackMover(house, type);
        EXPECT_TRUE(unit->Unlimbo(Cell_Center_Coord(cell), facing));
        unit->PrimaryFacing.Set_Current(uint8_t(facing));
        unit->PrimaryFacing.Set_Desired(uint8_t(facing));
        unit->Mission = MISSION_GUARD;
        unit->MissionQueue = MISSION_NONE;
        return unit;
    }
    // Off the map (when it stands there) and gone.
    template <class T>
    static void Remove(T* object)
    {
        if (!object->IsInLimbo) object->Limbo();
        delete object;
    }
    static void Give_Path(FootClass* unit, std::initializer_list<int> moves)
    {
        unit->Clear_Path();
        int i = 0;
        for (int move : moves) unit->Path[i++] = uint8_t(move);
    }
    MoveWorld Moves;
    HouseClass* Player = Moves.World.Player;
    LandRowClass SavedLand;
    bool SavedVoice = false;
    uint32_t SavedSeed = 0;
};

}  // namespace

TEST_F(Driving, TheBudgetBuysAStepPerTenUnits)
{
    struct Case {
        const char* name;
        int start_index;
        int accum;
        int index_after;
        int accum_after;
        bool arrived;
    } cases[] = {
        {"exactly 10 moves nothing and is kept", 0, 10, 0, 10, false},
        {"25 takes two steps and keeps 5", 0, 25, 2, 5, false},
        {"11 takes one step and keeps 1", 3, 11, 4, 1, false},
        {"the end of the track drops the rest", 22, 40, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackMover* unit = Place(XY(40, 40));
        Give_Path(unit, {0});
        EXPECT_FALSE(unit->Start_Of_Move());
        ASSERT_EQ(unit->TrackNumber, 0);
        ASSERT_TRUE(unit->IsDriving);
        unit->TrackIndex = c.start_index;
        unit->Speed = 0;  // the budget is the carried movement alone
        unit->SpeedAccum = c.accum;
        EXPECT_TRUE(unit->While_Moving());
        EXPECT_EQ(unit->SpeedAccum, c.accum_after);
        EXPECT_EQ(unit->TrackIndex, c.index_after);
        if (c.arrived) {
            EXPECT_EQ(unit->TrackNumber, -1);
            EXPECT_FALSE(unit->IsDriving);
            EXPECT_EQ(unit->Coord, Cell_Center_Coord(XY(40, 39)));
            EXPECT_EQ(Entries.back().Stage, 2);
        } else if (c.index_after > 0) {
            LaidStep last = Laid_Step(*unit, c.index_after - 1);
            EXPECT_EQ(unit->Coord, last.Coord);
        }
        Remove(unit);
        Entries.clear();
    }
}

TEST_F(Driving, OneMovePathsTakeTheStraightOrDiagonalTrack)
{
    for (int d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        TrackMover* unit = Place(XY(40, 40), d * 32);
        Give_Path(unit, {d});
        EXPECT_FALSE(unit->Start_Of_Move());
        EXPECT_EQ(unit->TrackNumber, d * 9);
        EXPECT_EQ(TrackControl[unit->TrackNumber].Track, d % 2 == 0 ? 1 : 2);
        EXPECT_EQ(unit->Path[0], FACING_NONE_PATH);
        CELL goal = Adjacent_Cell(XY(40, 40), d);
        EXPECT_EQ(unit->StepCoord, Cell_Center_Coord(goal));
        EXPECT_TRUE(Flagged(goal));  // reserved from the start
        for (int tick = 0; tick < 60 && unit->TrackNumber != -1; ++tick) {
            unit->While_Moving();
            EXPECT_EQ(unit->PrimaryFacing.Current_Facing(), d * 32);
        }
        EXPECT_EQ(unit->TrackNumber, -1);
        EXPECT_EQ(unit->Coord, Cell_Center_Coord(goal));
        EXPECT_FALSE(Flagged(XY(40, 40)));
        EXPECT_TRUE(Flagged(goal));
        Remove(unit);
    }
}

TEST_F(Driving, TheBodyTurnsInPlaceBeforeTheFirstMove)
{
    TrackMover* unit = Place(XY(40, 40), 0);
    unit->Mission = MISSION_MOVE;
    Give_Path(unit, {2});
    EXPECT_TRUE(unit->Start_Of_Move());
    EXPECT_EQ(unit->TrackNumber, -1);
    EXPECT_EQ(unit->PrimaryFacing.Desired_Facing(), 64);
    EXPECT_EQ(unit->Path[0], 2);
    int ticks = 0;
    while (unit->TrackNumber == -1 && ticks < 20) {
        unit->Per_Tick_Logic();
        ++ticks;
    }
    // ROT 8 turns 64 in eight ticks, and the move starts in the tick after.
    EXPECT_EQ(ticks, 9);
    EXPECT_EQ(unit->TrackNumber, 2 * 8 + 2);
    EXPECT_EQ(unit->PrimaryFacing.Current_Facing(), 64);
}

TEST_F(Driving, ARightTurnTakesBothCellsOnOneTrack)
{
    TrackMover* unit = Place(XY(50, 50), 0);
    Give_Path(unit, {0, 2});
    EXPECT_FALSE(unit->Start_Of_Move());
    EXPECT_EQ(unit->TrackNumber, 2);
    EXPECT_EQ(TrackControl[2].Track, 4);
    EXPECT_EQ(unit->Path[0], FACING_NONE_PATH);  // both moves taken
    EXPECT_TRUE(unit->NeedsFullLook);
    EXPECT_EQ(unit->StepCoord, Cell_Center_Coord(XY(51, 49)));
    EXPECT_TRUE(Flagged(XY(50, 49)));  // the cell between
    EXPECT_TRUE(Flagged(XY(51, 49)));  // the end
    EXPECT_FALSE(Flagged(XY(51, 50)));

    int turn = 0;
    for (int tick = 0; tick < 80 && unit->TrackNumber != -1; ++tick) {
        int before = unit->PrimaryFacing.Current_Facing();
        unit->While_Moving();
        int step = int8_t(uint8_t(unit->PrimaryFacing.Current_Facing() - before));
        EXPECT_GE(step, 0);  // the body turns one way
        turn += step;
        // Passed through, the cell between is given back.
        if (unit->TrackNumber != -1 && unit->TrackIndex > 19 && Cell_Of_Coord(unit->Coord) != XY(50, 49)) {
            EXPECT_FALSE(Flagged(XY(50, 49))) << unit->TrackIndex;
        }
    }
    EXPECT_EQ(turn, 64);
    EXPECT_EQ(unit->Coord, Cell_Center_Coord(XY(51, 49)));
    ASSERT_EQ(Entries.size(), 2u);
    EXPECT_EQ(Entries[0].Stage, 1);
    EXPECT_EQ(Entries[0].Index, 19);
    EXPECT_EQ(Entries[1].Stage, 2);
    EXPECT_EQ(Flagged_Cells(), 1);
}

TEST_F(Driving, TurnsWithoutATrackDropThePath)
{
    for (int second : {3, 4, 5}) {
        SCOPED_TRACE(second);
        TrackMover* unit = Place(XY(40, 40), 0);
        Give_Path(unit, {0, second, 0});
        EXPECT_TRUE(unit->Start_Of_Move());
        EXPECT_EQ(unit->TrackNumber, -1);
        EXPECT_EQ(unit->Path[0], FACING_NONE_PATH);
        EXPECT_FALSE(unit->IsDriving);
        EXPECT_EQ(unit->Coord, Cell_Center_Coord(XY(40, 40)));
        Remove(unit);
    }
}

TEST_F(Driving, ABlockedFirstCell)
{
    struct Case {
        const char* name;
        char what;  // '#' rock, 'W' wall overlay on wall land, 'r' reservation, 'v' a friend standing
        bool path_kept;
        MissionType mission;
        TARGET target_is_cell;  // 1: the blocked cell is the target
    } cases[] = {
        {"rock", '#', false, MISSION_GUARD, 0},
        {"a reserved cell keeps the path to try again", 'r', true, MISSION_GUARD, 0},
        {"a wall is attacked", 'W', false, MISSION_ATTACK, 1},
        {"a friend standing is asked to move", 'v', false, MISSION_GUARD, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackMover* unit = Place(XY(40, 40), 0);
        TrackMover* friendly = nullptr;
        CELL ahead = XY(40, 39);
        switch (c.what) {
        case '#': Map[ahead].LandType = LAND_ROCK; break;
        case 'W':
            Map[ahead].LandType = LAND_WALL;
            Map[ahead].OverlayType = 2;  // brick
            break;
        case 'r': Map[ahead].OccupancyBits |= OCCUPY_VEHICLE; break;
        case 'v': friendly = Place(ahead, 0); break;
        }
        Give_Path(unit, {0, 0});
        unit->PlaysRefusal = 1;
        EXPECT_TRUE(unit->Start_Of_Move());
        EXPECT_EQ(unit->TrackNumber, -1);
        EXPECT_FALSE(unit->IsDriving);
        EXPECT_FALSE(unit->PlaysRefusal);
        EXPECT_EQ(unit->Path[0] != FACING_NONE_PATH, c.path_kept);
        if (c.target_is_cell) {
            EXPECT_EQ(unit->MissionQueue, MISSION_ATTACK);
            EXPECT_EQ(unit->Target, Cell_As_Target(ahead));
        }
        if (friendly != nullptr) {
            // The friend moves off to a free cell of its own.
            EXPECT_NE(friendly->Destination, TARGET_NONE);
            Remove(friendly);
        }
        Remove(unit);
        Map.Free_Cells();
        Map.Alloc_Cells();
    }
}

TEST_F(Driving, SpeedFromTheLandTheHealthAndTheKind)
{
    LandTable[LAND_CLEAR].Speed[SPEED_TRACK] = FixedClass::From_Raw(200);
    struct Case {
        const char* name;
        int strength;  // of 100
        int speed;
    } cases[] = {
        {"full health", 100, 200},
        {"above yellow", 51, 200},
        {"at yellow three quarters", 50, 150},
        {"below yellow", 20, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackMover* unit = Place(XY(40, 40), 0);
        unit->Strength = int16_t(c.strength);
        Give_Path(unit, {0});
        unit->Start_Of_Move();
        EXPECT_EQ(unit->Speed, c.speed);
        Remove(unit);
    }
    // Land without a speed of its own gives half speed.
    LandTable[LAND_CLEAR].Speed[SPEED_TRACK] = FixedClass::From_Raw(0);
    TrackMover* unit = Place(XY(40, 40), 0);
    Give_Path(unit, {0});
    unit->Start_Of_Move();
    EXPECT_EQ(unit->Speed, 128);
    Remove(unit);

    // A ship goes at half the speed of a vehicle of the same type speed.
    VesselClass* ship = new VesselClass(0, 1);
    VesselTypeClass::Type_By_Index(0)->MaxSpeed = 100;
    UnitClass* car = new UnitClass(0, 1);
    EXPECT_EQ(car->Top_Speed(), 100);
    EXPECT_EQ(ship->Top_Speed(), 50);
    car->SpeedBias = FixedClass::From_Raw(384);
    Player->GroundspeedBias = FixedClass::From_Raw(512);
    EXPECT_EQ(car->Top_Speed(), 255);  // 300, held to the top
    car->SpeedBias = FixedClass::From_Raw(128);
    EXPECT_EQ(car->Top_Speed(), 100);
    car->IsFormation = 1;
    car->FormationMaxSpeed = 33;
    EXPECT_EQ(car->Top_Speed(), 33);
    // A vehicle carrying a house's flag goes at half speed, in formation too.
    car->FlagOwner = 2;
    EXPECT_EQ(car->Top_Speed(), 16);
    car->IsFormation = 0;
    EXPECT_EQ(car->Top_Speed(), 50);
    car->FlagOwner = -1;
    EXPECT_EQ(car->Top_Speed(), 100);
    Remove(ship);
    Remove(car);
}

TEST_F(Driving, CurvesRunIntoCurvesWithoutAStop)
{
    // North, east, south: two right turns, the second joined from the
    // first's jump step.
    TrackMover* unit = Place(XY(50, 50), 0);
    unit->Set_Speed(255);
    Give_Path(unit, {0, 2, 4});
    EXPECT_FALSE(unit->Start_Of_Move());
    ASSERT_EQ(unit->TrackNumber, 2);
    int jumped_at = -1;
    for (int tick = 0; tick < 40 && unit->TrackNumber == 2; ++tick) {
        unit->While_Moving();
        EXPECT_TRUE(unit->IsDriving);
        if (unit->TrackNumber != 2) jumped_at = tick;
    }
    ASSERT_NE(jumped_at, -1);
    EXPECT_EQ(unit->TrackNumber, 2 * 8 + 4);
    EXPECT_EQ(unit->StepCoord, Cell_Center_Coord(XY(51, 50)));
    EXPECT_EQ(unit->Path[0], FACING_NONE_PATH);
    EXPECT_GT(unit->Speed, 0);  // the speed it had before
    EXPECT_TRUE(Flagged(XY(51, 50)));
    // The vehicle arrived in the old end cell as it passed through.
    ASSERT_FALSE(Entries.empty());
    EXPECT_EQ(Entries[1].Stage, 2);
    EXPECT_EQ(Entries[1].Index, RawTracks[4].Entry - 1);
    EXPECT_EQ(Entries[1].Cell, XY(51, 49));
    for (int tick = 0; tick < 80 && unit->TrackNumber != -1; ++tick) unit->While_Moving();
    EXPECT_EQ(unit->Coord, Cell_Center_Coord(XY(51, 50)));
    EXPECT_EQ(unit->PrimaryFacing.Current_Facing(), 128);
    EXPECT_EQ(Flagged_Cells(), 1);

    // North, north-east, east: the first curve's jump step lies in the cell
    // between, eight leptons short of its end cell, yet the arrival is in
    // the end cell.
    Remove(unit);
    Entries.clear();
    unit = Place(XY(60, 60), 0);
    unit->Set_Speed(255);
    Give_Path(unit, {0, 1, 2});
    unit->Start_Of_Move();
    ASSERT_EQ(unit->TrackNumber, 1);
    COORDINATE jump = Laid_Step(*unit, RawTracks[3].Jump).Coord;
    ASSERT_EQ(Cell_Of_Coord(jump), XY(60, 59));
    for (int tick = 0; tick < 40 && unit->TrackNumber == 1; ++tick) unit->While_Moving();
    ASSERT_EQ(unit->TrackNumber, 1 * 8 + 2);
    auto arrival = std::find_if(Entries.begin(), Entries.end(), [](const Entry& e) { return e.Stage == 2; });
    ASSERT_NE(arrival, Entries.end());
    EXPECT_EQ(arrival->Cell, XY(61, 58));
    for (int tick = 0; tick < 80 && unit->TrackNumber != -1; ++tick) unit->While_Moving();
    EXPECT_EQ(unit->Coord, Cell_Center_Coord(XY(62, 58)));
    EXPECT_EQ(Flagged_Cells(), 1);
}

// Leaving a curve for the next one gives back only the cells the vehicle
// held: a vehicle standing where the next track's cell step would lie if
// laid from the old end keeps its cell.
TEST_F(Driving, AJumpReleasesOnlyItsOwnCells)
{
    TrackMover* parked = Place(XY(51, 48), 0);
    TrackMover* unit = Place(XY(50, 50), 0);
    unit->Set_Speed(255);
    Give_Path(unit, {0, 2, 4});
    unit->Start_Of_Move();
    ASSERT_TRUE(Flagged(XY(51, 48)));
    for (int tick = 0; tick < 40 && unit->TrackNumber == 2; ++tick) unit->While_Moving();
    ASSERT_EQ(unit->TrackNumber, 2 * 8 + 4);
    EXPECT_TRUE(Flagged(XY(51, 48)));
    EXPECT_EQ(unit->Can_Enter_Cell(XY(51, 48)), MOVE_TEMP);
    Remove(unit);
    Remove(parked);
}

TEST_F(Driving, ABlockedNextCellEndsTheCurveAtItsEnd)
{
    TrackMover* unit = Place(XY(50, 50), 0);
    Map[XY(51, 50)].LandType = LAND_ROCK;
    unit->Set_Speed(255);
    Give_Path(unit, {0, 2, 4});
    unit->Start_Of_Move();
    for (int tick = 0; tick < 80 && unit->TrackNumber != -1; ++tick) unit->While_Moving();
    EXPECT_EQ(unit->Coord, Cell_Center_Coord(XY(51, 49)));
    EXPECT_EQ(unit->Path[0], 4);  // the next move is tried from here
}

TEST_F(Driving, StoppingReleasesTheReservedCells)
{
    TrackMover* unit = Place(XY(50, 50), 0);
    Give_Path(unit, {0, 2});
    unit->Start_Of_Move();
    ASSERT_TRUE(Flagged(XY(50, 49)) && Flagged(XY(51, 49)));
    EXPECT_TRUE(unit->Stop_Driver());
    EXPECT_FALSE(Flagged(XY(50, 49)));
    EXPECT_FALSE(Flagged(XY(51, 49)));
    EXPECT_TRUE(Flagged(XY(50, 50)));  // its own cell stays taken
    EXPECT_TRUE(unit->IsDown);
    EXPECT_FALSE(unit->Stop_Driver());

    // Limbo stops the driver, but only of an object on the map.
    Give_Path(unit, {0});
    unit->Start_Of_Move();
    ASSERT_TRUE(unit->Limbo());
    EXPECT_EQ(unit->StepCoord, 0u);
    EXPECT_FALSE(Flagged(XY(50, 49)));
    COORDINATE there = Cell_Center_Coord(XY(60, 60));
    unit->TrackNumber = 0;
    ASSERT_TRUE(unit->Start_Driver(there));
    EXPECT_FALSE(unit->Limbo());
    EXPECT_EQ(unit->StepCoord, there);
}

TEST_F(Driving, TheFactoryExitDrivesSouthOntoTheCell)
{
    TrackMover* unit = Place(XY(40, 40), 128);
    // Placed at the door, one and a half cells north of where it stops.
    unit->Mark_On_Map(MARK_LIFT);
    unit->Coord = XY_Coord(40 * 256 + 128, 40 * 256 + 128 - 372);
    unit->Mark_On_Map(MARK_PLACE);
    EXPECT_TRUE(unit->Start_Track(TRACK_FACTORY_EXIT, Cell_Center_Coord(XY(40, 40))));
    unit->Set_Speed(255);
    int steps = 0;
    COORDINATE last = unit->Coord;
    for (int tick = 0; tick < 60 && unit->TrackNumber != -1; ++tick) {
        unit->While_Moving();
        EXPECT_GE(Coord_Y(unit->Coord), Coord_Y(last));
        EXPECT_EQ(Coord_X(unit->Coord), 40 * 256 + 128);
        last = unit->Coord;
        ++steps;
    }
    EXPECT_EQ(unit->Coord, Cell_Center_Coord(XY(40, 40)));
    EXPECT_EQ(unit->PrimaryFacing.Current_Facing(), 128);
}

TEST_F(Driving, ScatterGoesToTheLastFreeNeighbourInTurn)
{
    TrackMover* unit = Place(XY(40, 40), 64);
    RandomClass copy = CurrentScenario.SyncRandom;
    int d = (2 + copy(0, 2) - 1) & 7;
    unit->Scatter(0, false);
    // All eight free: the last tried, one step counter-clockwise.
    EXPECT_EQ(unit->Destination, Cell_As_Target(Adjacent_Cell(XY(40, 40), (d + 7) & 7)));

    // With a destination it stays put, forced or not.
    TARGET was = unit->Destination;
    unit->Scatter(0, true);
    EXPECT_EQ(unit->Destination, was);
    Remove(unit);

    // Away from a threat to the south, some neighbours blocked: the last free
    // one in turn from the north.
    unit = Place(XY(40, 40), 0);
    copy = CurrentScenario.SyncRandom;
    d = (0 + copy(0, 2) - 1) & 7;
    for (int i = 4; i < 8; ++i) Map[Adjacent_Cell(XY(40, 40), (d + i) & 7)].LandType = LAND_ROCK;
    unit->Scatter(Cell_Center_Coord(XY(40, 45)), true);
    EXPECT_EQ(unit->Destination, Cell_As_Target(Adjacent_Cell(XY(40, 40), (d + 3) & 7)));
    Remove(unit);

    // On the Sticky mission it never scatters, nor while it unloads ore.
    unit = Place(XY(40, 40), 0);
    unit->Mission = MISSION_STICKY;
    unit->Scatter(0, true);
    EXPECT_EQ(unit->Destination, TARGET_NONE);
    unit->Mission = MISSION_GUARD;
    unit->IsDumping = true;
    unit->Scatter(0, true);
    EXPECT_EQ(unit->Destination, TARGET_NONE);
    unit->IsDumping = false;
    unit->Scatter(0, true);
    EXPECT_NE(unit->Destination, TARGET_NONE);
}

TEST_F(Driving, AHarvesterSentToABusyRefineryStays)
{
    BuildingClass* refinery = new BuildingClass(12, 1);
    refinery->Strength = 100;
    TrackMover* other = Place(XY(30, 30), 0);
    ASSERT_EQ(other->Transmit_Message(RADIO_HELLO, refinery), RADIO_ROGER);
    TrackMover* harvester = Place(XY(32, 32), 0, 1, UNIT_HARVESTER);
    harvester->Assign_Destination(As_Target(refinery));
    EXPECT_EQ(harvester->Destination, TARGET_NONE);
    EXPECT_FALSE(harvester->In_Radio_Contact());

    // A free refinery takes the harvester in, which goes in to unload.
    other->Transmit_Message(RADIO_OVER_OUT, refinery);
    ASSERT_FALSE(refinery->In_Radio_Contact());
    harvester->Assign_Destination(As_Target(refinery));
    EXPECT_EQ(harvester->Destination, As_Target(refinery));
    EXPECT_EQ(harvester->Contact_With_Whom(), refinery);
    EXPECT_EQ(harvester->MissionQueue, MISSION_ENTER);

    // Any other vehicle just drives there.
    TrackMover* tank = Place(XY(35, 35), 0);
    other->Transmit_Message(RADIO_HELLO, refinery);
    tank->Assign_Destination(As_Target(refinery));
    EXPECT_EQ(tank->Destination, As_Target(refinery));
    Remove(harvester);
    Remove(tank);
    Remove(other);
    Remove(refinery);
}

TEST_F(Driving, VoicesDrawFromTheLocalRandomsOnly)
{
    UnitClass* unit = new UnitClass(0, 1);
    for (bool enabled : {false, true}) {
        SelectionVoiceOn = enabled;
        RandomClass sync = CurrentScenario.SyncRandom;
        RandomClass local = NonSyncRandom;
        unit->Response_Select();
        unit->Response_Move();
        unit->Response_Attack();
        EXPECT_EQ(CurrentScenario.SyncRandom(), sync());
        local(0, 4);
        local(0, 5);
        local(0, 4);
        EXPECT_EQ(NonSyncRandom(), local());
    }
    Remove(unit);
}

// Sent twenty cells north behind a wall of rock, the vehicle plans round it,
// drives every move on a track with its body along the steps, holds and
// gives back the cells of its tracks, and stops on the goal cell's centre.
TEST_F(Driving, DrivesRoundAWallToTheGoal)
{
    LandTable[LAND_CLEAR].Speed[SPEED_TRACK] = FixedClass::From_Raw(256);
    MoveWorld::Rock(30, 58, 50, 60);
    const CELL start = XY(40, 70);
    const CELL goal = XY(40, 50);
    TrackMover* unit = Place(start, 0);
    unit->Mission = MISSION_MOVE;
    unit->Assign_Destination(Cell_As_Target(goal));

    int two_cell_tracks = 0;
    int widest = 0;  // the farthest column from the start's
    int last_track = -1;
    int ticks = 0;
    for (; ticks < 4000; ++ticks) {
        ++Frame;
        unit->Per_Tick_Logic();
        ASSERT_TRUE(unit->IsActive);
        EXPECT_NE(Map[Cell_Of_Coord(unit->Coord)].LandType, LAND_ROCK);
        if (unit->TrackNumber != -1) {
            const RawTrackType& raw = RawTracks[TrackControl[unit->TrackNumber].Track];
            if (unit->TrackNumber != last_track && (TrackControl[unit->TrackNumber].Flags & TRACKF_TWO_CELL)) {
                ++two_cell_tracks;
            }
            // Body and place come from the last step taken (unless the
            // vehicle has just come onto a new curve).
            if (unit->TrackIndex > 0 && unit->TrackIndex != raw.Entry) {
                LaidStep step = Laid_Step(*unit, unit->TrackIndex - 1);
                EXPECT_EQ(unit->Coord, step.Coord);
                EXPECT_EQ(unit->PrimaryFacing.Current_Facing(), step.Facing);
            }
            // The cells still ahead are held.
            EXPECT_TRUE(Flagged(Cell_Of_Coord(unit->StepCoord)));
            if (raw.Cell >= 0 && unit->TrackIndex <= raw.Cell) {
                LaidStep between = Laid_Step(*unit, raw.Cell);
                EXPECT_TRUE(Flagged(Cell_Of_Coord(between.Coord)));
            }
            EXPECT_LE(Flagged_Cells(), 3);
        }
        last_track = unit->TrackNumber;
        widest = std::max(widest, std::abs(Cell_Of_Coord(unit->Coord) % 128 - 40));
        if (unit->Destination == TARGET_NONE && unit->TrackNumber == -1 && !unit->IsDriving) break;
    }
    EXPECT_LT(ticks, 4000);
    EXPECT_EQ(unit->Coord, Cell_Center_Coord(goal));
    EXPECT_EQ(unit->Destination, TARGET_NONE);
    EXPECT_GT(two_cell_tracks, 0);
    EXPECT_GE(widest, 11);  // round the end of the wall
    EXPECT_EQ(Flagged_Cells(), 1);
    EXPECT_TRUE(Flagged(goal));
}

TEST_F(Driving, AnUnreachableDestinationIsGivenUpAtTheEleventhFailedPlan)
{
    TrackMover* unit = Place(XY(40, 40), 0);
    MoveWorld::Draw(39, 39, {"###", "#.#", "###"});
    // An enemy far out of reach is its target.
    TrackMover* enemy = Place(XY(80, 40), 0, 2);
    unit->Assign_Target(As_Target(enemy));
    unit->Assign_Destination(Cell_As_Target(XY(60, 40)));
    unit->PlaysRefusal = 1;
    int plans = 0;
    while (unit->Destination != TARGET_NONE && plans < 20) {
        unit->PathDelay = 0;
        EXPECT_FALSE(unit->Start_Of_Move());
        ++plans;
        if (unit->Destination != TARGET_NONE) {
            EXPECT_EQ(unit->TryTryAgain, 10 - (plans + 1));
            EXPECT_TRUE(unit->PlaysRefusal);
            EXPECT_EQ(unit->Target, As_Target(enemy));
        }
    }
    // The first plan came with the order.
    EXPECT_EQ(plans + 1, 11);
    EXPECT_FALSE(unit->PlaysRefusal);  // the refusal was heard
    EXPECT_EQ(unit->TrackNumber, -1);
    EXPECT_FALSE(unit->IsDriving);
    // With the destination the target out of reach is given up, and the
    // next target search looks only within range.
    EXPECT_EQ(unit->Target, TARGET_NONE);
    EXPECT_TRUE(unit->IsTeamCleared);
}

TEST_F(Driving, AMovingDestinationIsPlannedForAgainAsItComesNear)
{
    TrackMover* unit = Place(XY(40, 40), 0);
    TrackMover* other = Place(XY(40, 37), 0);
    unit->Destination = As_Target(other);
    Give_Path(unit, {0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(unit->Start_Of_Move());
    // Three cells off: the path is cut after three moves, one taken now.
    EXPECT_EQ(unit->Path[0], 0);
    EXPECT_EQ(unit->Path[1], 0);
    EXPECT_EQ(unit->Path[2], FACING_NONE_PATH);
}

TEST_F(Driving, PerTickStopsForADestinationInAnotherZone)
{
    TrackMover* unit = Place(XY(40, 40), 0);
    unit->Mission = MISSION_MOVE;
    Map[XY(40, 30)].ZoneNumber = 5;
    unit->Destination = Cell_As_Target(XY(40, 30));
    unit->Per_Tick_Logic();
    EXPECT_EQ(unit->Destination, TARGET_NONE);
    EXPECT_EQ(unit->TrackNumber, -1);

    // On the Enter mission the zone does not matter.
    unit->Mission = MISSION_ENTER;
    unit->Destination = Cell_As_Target(XY(40, 30));
    unit->Per_Tick_Logic();
    EXPECT_EQ(unit->Destination, Cell_As_Target(XY(40, 30)));
    EXPECT_NE(unit->TrackNumber, -1);
}

TEST_F(Driving, ATeleportedVehicleComesBackWhenItsTimeIsUp)
{
    TrackMover* unit = Place(XY(40, 40), 0);
    unit->IsTeleported = 1;
    unit->TeleportOrigin = Cell_Center_Coord(XY(20, 20));
    unit->TeleportTimer = 3;
    CurrentScenario.IsFadingOut = 0;
    CurrentScenario.IsFadingIn = 1;
    unit->Per_Tick_Logic();
    EXPECT_EQ(unit->Coord, Cell_Center_Coord(XY(40, 40)));
    EXPECT_FALSE(CurrentScenario.IsFadingOut);
    Frame += 3;
    unit->Per_Tick_Logic();
    EXPECT_FALSE(unit->IsTeleported);
    EXPECT_EQ(unit->Coord, Cell_Center_Coord(XY(20, 20)));
    EXPECT_TRUE(Flagged(XY(20, 20)));
    EXPECT_FALSE(Flagged(XY(40, 40)));
    // The return flashes the screen for 90 frames, in place of a fade in.
    EXPECT_TRUE(CurrentScenario.IsFadingOut);
    EXPECT_FALSE(CurrentScenario.IsFadingIn);
    EXPECT_EQ(CurrentScenario.FadeTimer.Value(), 90u);

    // A flash already on runs on as it is.
    Frame += 30;
    unit->IsTeleported = 1;
    unit->TeleportOrigin = Cell_Center_Coord(XY(40, 40));
    unit->TeleportTimer = 0;
    unit->Per_Tick_Logic();
    EXPECT_EQ(unit->Coord, Cell_Center_Coord(XY(40, 40)));
    EXPECT_EQ(CurrentScenario.FadeTimer.Value(), 60u);
    CurrentScenario.IsFadingOut = 0;
    CurrentScenario.FadeTimer = 0;
}

TEST_F(Driving, ATurretlessVehicleHoldsWhileItRotates)
{
    struct Case {
        bool turret, rotating, moves;
    } cases[] = {{false, false, true}, {false, true, false}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turret << c.rotating);
        UnitTypeClass::Type_By_Index(0)->HasTurret = c.turret;
        TrackMover* unit = Place(XY(40, 40), 0);
        Give_Path(unit, {0});
        unit->Start_Of_Move();
        unit->Set_Speed(255);
        unit->SpeedAccum = 7;
        unit->IsRotating = c.rotating;
        EXPECT_EQ(unit->While_Moving(), c.moves);
        EXPECT_EQ(unit->TrackIndex > 0, c.moves);
        EXPECT_EQ(unit->SpeedAccum == 0, !c.moves);
        Remove(unit);
    }
}

namespace {

// A service depot that answers the vehicle's docking call as told.
RadioMessageType DockingAnswer = RADIO_ROGER;
class TestDepot : public BuildingClass {
public:
    TestDepot() : BuildingClass(24, 1) { Strength = 100; }
    RadioMessageType Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param) override
    {
        if (message == RADIO_DOCKING) return DockingAnswer;
        return BuildingClass::Receive_Message(from, message, param);
    }
};
static_assert(sizeof(TestDepot) == sizeof(BuildingClass));

}  // namespace

TEST_F(Driving, TheServiceDepotHandShake)
{
    struct Case {
        const char* name;
        int pad_speed;  // the land speed of the depot's pad
        RadioMessageType answer;
        bool contact;   // still in radio contact afterwards
        bool moving;    // the drive toward it started here
    } cases[] = {
        {"a pad the vehicle cannot stand on", 0, RADIO_ROGER, true, true},
        {"the depot takes it in", 256, RADIO_ROGER, true, false},
        {"the depot refuses the docking", 256, RADIO_NEGATIVE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LandTable[LAND_CLEAR].Speed[SPEED_TRACK] = FixedClass::From_Raw(uint16_t(c.pad_speed));
        DockingAnswer = c.answer;
        TestDepot* depot = new TestDepot();
        depot->Coord = Cell_Center_Coord(XY(50, 50));
        TrackMover* unit = Place(XY(45, 50), 0);
        unit->Assign_Destination(As_Target(depot));
        EXPECT_EQ(unit->Destination, As_Target(depot));
        EXPECT_EQ(unit->In_Radio_Contact(), c.contact);
        EXPECT_EQ(unit->Path[0] != FACING_NONE_PATH, c.moving);

        // A depot busy with another sends the next vehicle nowhere.
        TrackMover* next = Place(XY(45, 52), 0);
        if (c.contact) {
            next->Assign_Destination(As_Target(depot));
            EXPECT_EQ(next->Destination, TARGET_NONE);
        }
        Remove(next);
        Remove(unit);
        delete depot;
    }
}

// A move off the edge of the map is never possible; it does not come out on
// the next row.
TEST_F(Driving, NoMoveLeavesTheMap)
{
    for (int d : {1, 2, 3}) {
        SCOPED_TRACE(d);
        TrackMover* unit = Place(XY(127, 40), d * 32);
        Give_Path(unit, {d});
        EXPECT_TRUE(unit->Start_Of_Move());
        EXPECT_EQ(unit->TrackNumber, -1);
        EXPECT_EQ(unit->Path[0], FACING_NONE_PATH);
        EXPECT_FALSE(Flagged(XY(0, 41)));
        EXPECT_FALSE(Flagged(XY(0, 40)));
        EXPECT_FALSE(Flagged(XY(0, 39)));
        Remove(unit);
    }
    // A curve ending on the edge does not run on into a cell off the map.
    TrackMover* unit = Place(XY(126, 41), 0);
    // On guard it would count as leaving the map and be gone.
    unit->Mission = MISSION_MOVE;
    unit->Set_Speed(255);
    Give_Path(unit, {0, 2, 1});
    EXPECT_FALSE(unit->Start_Of_Move());
    for (int tick = 0; tick < 80 && unit->TrackNumber != -1; ++tick) unit->While_Moving();
    EXPECT_EQ(unit->Coord, Cell_Center_Coord(XY(127, 40)));
    EXPECT_EQ(Flagged_Cells(), 1);
}

// The drive part of the record: a vehicle saved half-way along a curve comes
// back on the same step of the same track; a track entry or a step beyond
// the tables is refused.
TEST_F(Driving, TheDriveRecordKeepsTheTrackAndRefusesStepsBeyondIt)
{
    TrackMover* unit = Place(XY(50, 50), 0);
    Give_Path(unit, {0, 2});
    unit->Start_Of_Move();
    unit->Set_Speed(255);
    unit->SpeedAccum = 3;
    unit->While_Moving();
    unit->IsTeleported = 1;
    unit->TeleportOrigin = Cell_Center_Coord(XY(9, 9));
    ASSERT_GT(unit->TrackIndex, 0);
    RecordWriter writer;
    unit->Walk(writer);
    ASSERT_TRUE(writer.Ok());
    ASSERT_EQ(writer.Size(), UnitClass::RecordSize);

    UnitClass back{NoInitClass()};
    RecordReader reader(writer.Data().data(), writer.Size());
    back.Walk(reader);
    ASSERT_TRUE(reader.Ok()) << reader.Error_Text();
    EXPECT_EQ(back.TrackNumber, 2);
    EXPECT_EQ(back.TrackIndex, unit->TrackIndex);
    EXPECT_EQ(back.SpeedAccum, unit->SpeedAccum);
    EXPECT_EQ(back.StepCoord, unit->StepCoord);
    EXPECT_TRUE(back.IsTeleported);
    EXPECT_EQ(back.TeleportOrigin, unit->TeleportOrigin);

    // The track entry and step are the last two fields of the drive part.
    const int track_at = DriveClass::RecordSize - 8;
    struct Case {
        int offset;
        int32_t value;
        bool ok;
    } cases[] = {
        {track_at, -1, true},  {track_at, TRACK_FACTORY_EXIT, true}, {track_at, TRACK_CONTROL_COUNT, false},
        {track_at, -2, false}, {track_at + 4, DRIVE_TRACK_STEPS_MAX - 1, true},
        {track_at + 4, DRIVE_TRACK_STEPS_MAX, false}, {track_at + 4, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.value);
        std::vector<uint8_t> bytes = writer.Data();
        for (int i = 0; i < 4; ++i) bytes[size_t(c.offset + i)] = uint8_t(uint32_t(c.value) >> (8 * i));
        UnitClass damaged{NoInitClass()};
        RecordReader bad(bytes.data(), int(bytes.size()));
        damaged.Walk(bad);
        EXPECT_EQ(bad.Ok(), c.ok);
    }
}
