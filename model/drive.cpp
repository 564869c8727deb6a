/*
 * Drives a vehicle or ship from cell to cell along laid tracks. Assign_Destination sets the goal
 * and drops the old path; Start_Of_Move plans a path, turns the body toward its first step, checks
 * the cell and picks a track; While_Moving walks that track on a speed budget, and Per_Tick_Logic
 * ties them together. TrackNumber (-1 for none) and TrackIndex hold the place on the track, and
 * StepCoord is the point it ends at. Calls that enter cells, scatter others or change orders may
 * leave the object inactive, so IsActive is read again after them.
 */
#include "model/drive.h"

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/team.h"
#include "library/mono.h"
#include "model/drivetrack.h"
#include "model/tables.h"
#include "model/savetimer.h"
#include "shell/gameassert.h"
#include "shell/globals.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "terrain/overlay.h"
#include "units/unit.h"

namespace {

// The refusal sound of a move that cannot start ("SCOLDY1").
constexpr int VOC_REFUSAL = 72;
// A step's budget: one track step per 10 units.
constexpr int STEP_COST = 10;

// Rounds a facing to the nearest of eight directions: 15 gives 0, 16 gives 1, and 240 gives (256
// >> 5) & 7, which is 0 again.
constexpr int Direction_Of(int facing)
{
    return ((facing + 16) >> 5) & 7;
}

// The neighbour of a cell on the map in a direction; -1 off the map (or
// while the map has no cells).
CELL Map_Neighbour(CELL cell, int direction)
{
    if (!Map.Is_Valid_Cell(cell)) return -1;
    CELL next = Adjacent_Cell(cell, direction);
    return Map.Is_Valid_Cell(next) ? next : -1;
}

// The distance in whole cells, rounded.
int Cells_Rounded(int leptons)
{
    return ((leptons >> 8) & 0xFF) + ((leptons & 0xFF) >= 128 ? 1 : 0);
}

bool Is_Mobile_Target(TARGET target)
{
    switch (Target_Kind(target)) {
    case RTTI_UNIT:
    case RTTI_VESSEL:
    case RTTI_INFANTRY: return As_Techno(target) != nullptr;
    default: return false;
    }
}

// Picks one entry of the list, so a repeated entry is heard more often: 17 comes three times in
// five on selection. The draw uses NonSyncRandom and not the scenario's SyncRandom, from which
// decisions such as Scatter's are drawn. The count must match the list's length.
void Play_Voice(const DriveClass& object, const int* effects, int count)
{
    int effect = effects[NonSyncRandom(0, count - 1)];
    if (SelectionVoiceOn) Sound_Effect_At(effect, 1, -(object.ID + 1));
}

}  // namespace

DriveClass::DriveClass(RTTIType rtti, int32_t id, int house)
    : FootClass(rtti, id, house), IsHarvesting(0), IsTeleported(0), IsTurretLocked(0), IsDriveBit3(0),
      TeleportTimer(0), TeleportOrigin(0), SpeedAccum(0), TrackNumber(-1), TrackIndex(0)
{
}

// Does nothing at this level. Start_Of_Move calls it with the cell about to be entered, before the
// track is chosen, and checks IsActive afterwards.
void DriveClass::Crush_Cell(CELL, bool)
{
    GAME_ASSERT(IsActive);
}

bool DriveClass::Aim_Turret(int)
{
    GAME_ASSERT(IsActive);
    return true;
}

void DriveClass::Fixup_Path(uint8_t*)
{
    GAME_ASSERT(IsActive);
}

// Only sets the desired facing; the turn itself is made tick by tick in Per_Tick_Logic while no
// track is laid.
void DriveClass::Turn_Toward(int facing)
{
    GAME_ASSERT(IsActive);
    if (PrimaryFacing.Current_Facing() != uint8_t(facing)) PrimaryFacing.Set_Desired(uint8_t(facing));
}

// Voices -----------------------------------------------------------------------

void DriveClass::Response_Select()
{
    GAME_ASSERT(IsActive);
    static const int Effects[] = {16, 17, 17, 17, 7};  // "VEHIC1", "YESSIR1", "AWAIT1"
    Play_Voice(*this, Effects, 5);
}

void DriveClass::Response_Move()
{
    GAME_ASSERT(IsActive);
    static const int Effects[] = {8, 8, 8, 5, 6, 6};  // "MOVOUT1", "ACKNO", "AFFIRM1"
    Play_Voice(*this, Effects, 6);
}

void DriveClass::Response_Attack()
{
    GAME_ASSERT(IsActive);
    static const int Effects[] = {6, 5, 17, 17, 17};  // "AFFIRM1", "ACKNO", "YESSIR1"
    Play_Voice(*this, Effects, 5);
}

// Orders and life on the map ------------------------------------------------------

bool DriveClass::Limbo()
{
    GAME_ASSERT(IsActive);
    // The cells held ahead are released first, while the object is still on the map.
    if (!IsInLimbo) Stop_Driver();
    return FootClass::Limbo();
}

bool DriveClass::Stop_Driver()
{
    GAME_ASSERT(IsActive);
    // The object's own marks are lifted around the release and placed last, so they have the final
    // word on a cell that is both its own and the track's end. TrackNumber and TrackIndex must
    // still describe the old track here, because Mark_Track finds the middle cell through them;
    // callers reset them only afterwards.
    if (StepCoord != 0) {
        bool down = IsDown;
        if (down) Mark_On_Map(MARK_LIFT);
        Mark_Track(StepCoord, false);
        if (down) Mark_On_Map(MARK_PLACE);
    }
    return FootClass::Stop_Driver();
}

// Stage 2 comes from While_Moving at the end of a track or on the jump into the next curve, stage
// 1 at a track's middle cell, and stage 0 from Per_Tick_Logic after a turn on the spot. Only stage
// 2 counts as arrival, and the destination is dropped before the FootClass step runs.
void DriveClass::Cell_Entry_Process(int stage)
{
    GAME_ASSERT(IsActive);
    if (stage == 2 && Destination != TARGET_NONE &&
        Cell_Of_Coord(Center_Coord()) == As_Cell_Number(Destination)) {
        Destination = TARGET_NONE;
        Clear_Path();
    }
    FootClass::Cell_Entry_Process(stage);
}

void DriveClass::Scatter(COORDINATE threat, bool forced, bool)
{
    GAME_ASSERT(IsActive);
    if (IsInLimbo || Mission == MISSION_STICKY || Mission == MISSION_SLEEP || Destination != TARGET_NONE) return;
    if (What_Am_I() == RTTI_UNIT && static_cast<const UnitClass*>(this)->IsDumping) return;
    // An object with a target leaves its place only one time in four unless forced. The draw
    // happens only when the two tests before it pass, so they must come out alike on every
    // machine.
    if (Target != TARGET_NONE && !forced && CurrentScenario.SyncRandom(1, 4) != 1) return;

    CELL own = Cell_Of_Coord(Coord);
    int d;
    if (threat != 0) {
        d = Direction_Of(Facing8_Between(Coord_X(threat), Coord_Y(threat), Coord_X(Coord), Coord_Y(Coord)));
    } else {
        d = Direction_Of(PrimaryFacing.Current_Facing());
    }
    // Shifts the direction by -1, 0 or 1; the mask wraps it, so north (0) less one becomes 7.
    d = (d + CurrentScenario.SyncRandom(0, 2) - 1) & 7;

    // Every free neighbour in turn takes the destination over: the last in
    // this order is where the vehicle goes.
    for (int i = 0; i < 8; ++i) {
        CELL next = Map_Neighbour(own, (d + i) & 7);
        if (next == -1 || !Map.In_Playfield(next)) continue;
        if (Can_Enter_Cell(next) != MOVE_OK) continue;
        Assign_Destination(Cell_As_Target(next));
        if (!IsActive) return;
    }
}

// Gives the object a new goal. A harvester sent to a refinery, or a unit sent to a depot, first
// says hello by radio; a building busy with another contact turns the goal into TARGET_NONE. A
// depot that also answers the docking message ends the call without starting a move. In the other
// cases the goal is stored, the path dropped and a move started unless a track is still being
// driven.
void DriveClass::Assign_Destination(TARGET target)
{
    GAME_ASSERT(IsActive);
    if (target == Destination) return;

    BuildingClass* building = As_Building(target);
    if (building != nullptr && What_Am_I() == RTTI_UNIT) {
        const UnitClass* unit = static_cast<const UnitClass*>(this);
        int type = building->Class.Is_Valid() ? building->Class->ID : -1;
        bool harvester = unit->Class.Is_Valid() && unit->Class->IsHarvester;

        if (type == BUILDING_PROC && harvester && Radio != building) {
            if (building->In_Radio_Contact()) {
                target = TARGET_NONE;
            } else if (Transmit_Message(RADIO_HELLO, building) == RADIO_ROGER) {
                if (Mission != MISSION_ENTER && Mission != MISSION_HARVEST) Assign_Mission(MISSION_ENTER);
            }
        } else if (type == BUILDING_FIX && Radio != building) {
            // A depot already in contact with this vehicle is no busy depot.
            if (building->In_Radio_Contact()) {
                target = TARGET_NONE;
            } else if (Transmit_Message(RADIO_HELLO, building) == RADIO_ROGER) {
                // The vehicle waits on the pad, the cell to the lower left of
                // the depot's centre cell.
                CELL pad = CELL(Cell_Of_Coord(building->Center_Coord()) + 127);
                const LandRowClass* land =
                    Map.Is_Valid_Cell(pad) && Map[pad].LandType < LAND_COUNT ? &LandTable[Map[pad].LandType] : nullptr;
                int kind = Techno_Type_Class().MovementKind;
                // Docking is offered only if this movement kind has a speed on the pad's land. If
                // the depot declines, contact is closed and the building stays an ordinary
                // destination.
                if (land != nullptr && kind < LAND_SPEED_COUNT && land->Speed[kind].Raw() != 0) {
                    int32_t param = 0;
                    if (Transmit_Message_With_Param(RADIO_DOCKING, param) == RADIO_ROGER) {
                        FootClass::Assign_Destination(target);
                        Clear_Path();
                        return;
                    }
                    Transmit_Message(RADIO_OVER_OUT);
                }
            }
        }
        if (!IsActive) return;
    }

    FootClass::Assign_Destination(target);
    Clear_Path();
    // Start_Of_Move itself calls in here with TARGET_NONE; the nested call then finds neither goal
    // nor path and just stops the driver. While a track is driven, it is finished first.
    if (!IsDriving) Start_Of_Move();
}

void DriveClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    mono->Fill_Attribute(66, 14, 12, 1, IsTeleported ? 112 : 2);
    FootClass::Debug_Dump(mono);
}

// Tracks -------------------------------------------------------------------------

COORDINATE DriveClass::Track_Step_Coord(COORDINATE offset, int& facing) const
{
    uint8_t flags = TrackNumber >= 0 && TrackNumber < TRACK_CONTROL_COUNT ? TrackControl[TrackNumber].Flags : 0;
    TrackStep step{int16_t(offset & 0xFFFF), int16_t(offset >> 16), uint8_t(facing)};
    COORDINATE laid = Track_Transform(step, flags, facing);
    // The halves are added apart so that a negative offset cannot carry into the other axis: x
    // 0x0580 plus 0xFF80 (-128) gives 0x0500, with the overflow cut off.
    return XY_Coord(uint16_t(Coord_X(StepCoord) + Coord_X(laid)), uint16_t(Coord_Y(StepCoord) + Coord_Y(laid)));
}

// Sets or clears the vehicle bit of the track's end cell and of its middle cell. The middle cell
// counts only while TrackIndex has not reached it, so a cell already passed is left alone. A
// headto of 0 does nothing.
void DriveClass::Mark_Track(COORDINATE headto, bool on)
{
    if (headto == 0) return;
    auto mark = [on](COORDINATE coord) {
        CELL cell = Cell_Of_Coord(coord);
        if (Coord_Is_Off_Map(coord) || !Map.Is_Valid_Cell(cell)) return;
        if (on) {
            Map[cell].OccupancyBits |= OCCUPY_VEHICLE;
        } else {
            Map[cell].OccupancyBits &= ~OCCUPY_VEHICLE;
        }
    };
    if (TrackNumber >= 0 && TrackNumber < TRACK_CONTROL_COUNT) {
        const RawTrackType& raw = RawTracks[TrackControl[TrackNumber].Track];
        if (raw.Steps != nullptr && raw.Cell >= 0 && raw.Cell > TrackIndex) {
            int facing = 0;
            COORDINATE offset = Track_Transform(raw.Steps[raw.Cell], TrackControl[TrackNumber].Flags, facing);
            mark(XY_Coord(uint16_t(Coord_X(headto) + Coord_X(offset)), uint16_t(Coord_Y(headto) + Coord_Y(offset))));
        }
    }
    mark(headto);
}

bool DriveClass::Start_Track(int control, COORDINATE coord)
{
    GAME_ASSERT(IsActive);
    TrackNumber = control;
    TrackIndex = 0;
    return Start_Driver(coord);
}

int DriveClass::Top_Speed() const
{
    int e;
    if (IsFormation) {
        e = FormationMaxSpeed;
    } else {
        int house = House.Is_Valid() ? House->GroundspeedBias.Raw() : 256;
        // Both biases are fractions of 256, rounded at each step: speed 40 with bias 384 gives
        // (15360 + 128) >> 8 = 60, and a house at 256 keeps 60. A formation's speed skips the
        // biases and the cap but not the halving below.
        e = (((Techno_Type_Class().MaxSpeed * SpeedBias.Raw() + 128) >> 8) * house + 128) >> 8;
        if (e > 255) e = 255;
    }
    // Ships, and vehicles carrying a flag, go at half speed.
    bool flag = What_Am_I() == RTTI_UNIT && static_cast<const UnitClass*>(this)->FlagOwner != -1;
    if (flag || What_Am_I() == RTTI_VESSEL) e /= 2;
    return e;
}

void DriveClass::Shift_Path(int count)
{
    // Each read lies at or ahead of its write, so the path shifts in place; the freed tail is
    // filled with the end value.
    for (int i = 0; i < FOOT_PATH_LENGTH; ++i) {
        Path[i] = i + count < FOOT_PATH_LENGTH ? Path[i + count] : FACING_NONE_PATH;
    }
}

void DriveClass::Play_Refusal()
{
    // The flag is cleared whether or not the sound played, so repeated failures stay silent until
    // it is set again.
    if (PlaysRefusal) Play_Sound_Effect(VOC_REFUSAL, FixedClass(1, 1), 1, 0);
    PlaysRefusal = 0;
}

// Returns true only when the object gave up its own goal, being close enough to it and in no radio
// contact; callers then stop at once. Otherwise an ally in the way is told to scatter and the
// result is still false, so the caller goes on with its own checks of the cell.
bool DriveClass::Gives_Way_To_Friend(CELL cell)
{
    if (cell == -1 || !Map.In_Playfield(cell) || Can_Enter_Cell(cell) != MOVE_TEMP) return false;
    TechnoClass* techno = Map[cell].Techno_At_Point(0, 0);
    if (techno == nullptr || !House.Is_Valid() || !House->Is_Ally(techno)) return false;
    if (Destination != TARGET_NONE && Distance_To_Target(Destination) < Rules.CloseEnoughDistance &&
        !In_Radio_Contact()) {
        Assign_Destination(TARGET_NONE);
        return true;
    }
    Map[cell].Scatter_Occupants(0, true, true);
    return false;
}

// The cell must be valid, which MOVE_DESTROYABLE ensures at both calls. An object in the cell is
// dealt with before a wall, and an allied one ends the search without an attack.
void DriveClass::Attack_Obstacle(CELL cell)
{
    ObjectClass* object = Map[cell].Object_At_Point(0, 0);
    if (object != nullptr) {
        if (!House.Is_Valid() || !House->Is_Ally(object)) Override_Mission(MISSION_ATTACK, As_Target(object), TARGET_NONE);
        return;
    }
    const OverlayTypeClass* overlay =
        Map[cell].OverlayType == CELL_OVERLAY_NONE ? nullptr : OverlayTypeClass::From_Index(Map[cell].OverlayType);
    if (overlay != nullptr && overlay->IsWall) Override_Mission(MISSION_ATTACK, Cell_As_Target(cell), TARGET_NONE);
}

// Prepares the next track from the path. It plans when no path is left, gives up goals it cannot
// reach, turns the body before driving, and lays a track only when the cell ahead can be entered.
// Neither a true nor a false result tells whether a track was started: a turn returns true and a
// successful start returns false. Callers here go by IsActive and TrackNumber.
bool DriveClass::Start_Of_Move()
{
    GAME_ASSERT(IsActive);
    // Off the map there is no cell to drive from.
    if (IsInLimbo) return false;
    bool has_path = Path[0] != FACING_NONE_PATH;
    if (Destination == TARGET_NONE && !has_path) {
        Stop_Driver();
        if (Mission == MISSION_MOVE) Enter_Idle_Mode(false);
        return false;
    }

    // A destination that moves is planned for again as it comes near.
    if (has_path && Is_Mobile_Target(Destination)) {
        int n = Cells_Rounded(Distance_To_Target(Destination));
        // Keeps only as many steps as the target is cells away: 700 leptons round to 3, so entries
        // 3 and up are cut. At 0 the whole path goes and a new one is planned below.
        for (int i = n; i < FOOT_PATH_LENGTH; ++i) Path[i] = FACING_NONE_PATH;
        has_path = Path[0] != FACING_NONE_PATH;
    }

    if (!has_path) {
        if (PathDelay.Value() != 0) return false;
        if (!Plan_Path()) {
            bool near = Destination != TARGET_NONE && Distance_To_Target(Destination) < Rules.CloseEnoughDistance;
            if (near && (Mission == MISSION_MOVE || Mission == MISSION_GUARD_AREA)) {
                Assign_Destination(TARGET_NONE);
                if (!IsActive) return false;
            } else {
                CELL ahead = Map_Neighbour(Cell_Of_Coord(Coord), Direction_Of(PrimaryFacing.Current_Facing()));
                if (Gives_Way_To_Friend(ahead)) return false;
                if (!IsActive) return false;
                // The count is put back to 10 whenever a path gives a usable step, so after that
                // ten failed plans are borne and the eleventh drops the destination.
                if (TryTryAgain > 0) {
                    --TryTryAgain;
                } else {
                    Assign_Destination(TARGET_NONE);
                    if (!IsActive) return false;
                    Play_Refusal();
                }
            }
            // A target out of reach is given up with the destination.
            if (Destination == TARGET_NONE && Target != TARGET_NONE && !In_Range_Of_Target(Target, 0)) {
                IsTeamCleared = 1;
                if (Team.Is_Valid()) Team->Clear_Targets();
                Assign_Target(TARGET_NONE);
            }
            Stop_Driver();
            TrackNumber = -1;
            return false;
        }
    }

    int first = Path[0];
    // Values above 7 are no direction and must not reach the track table index below.
    if (first > 7) {
        Clear_Path();
        TrackNumber = -1;
        return true;
    }
    CELL own = Cell_Of_Coord(Coord);
    CELL cell = Map_Neighbour(own, first);
    if (Gives_Way_To_Friend(cell)) return false;
    if (!IsActive) return false;
    TryTryAgain = 10;

    // A track is laid only once the body faces the first step exactly. The path is kept, and
    // Per_Tick_Logic comes back here after the turn.
    if (PrimaryFacing.Current_Facing() != first * 32) {
        Turn_Toward(first * 32);
        return true;
    }

    // A step off the map is never possible.
    MoveResult r = MOVE_NO;
    if (cell != -1) {
        // The question is asked with the object's own marks off the map, so that they do not enter
        // into the answer.
        Mark_On_Map(MARK_LIFT);
        r = Can_Enter_Cell(cell);
        Mark_On_Map(MARK_PLACE);
    }
    if (r != MOVE_OK) {
        if (Mission == MISSION_MOVE && Destination != TARGET_NONE &&
            Distance_To_Target(Destination) < Rules.CloseEnoughDistance) {
            Assign_Destination(TARGET_NONE);
            if (!IsActive) return false;
        }
        if (cell != -1 && r == MOVE_TEMP) Map[cell].Scatter_Occupants(0, true, true);
        if (cell != -1 && r == MOVE_CLOAK) Map[cell].Uncloak_Occupants();
        if (!IsActive) return false;
        Stop_Driver();
        // Behind something that is itself moving the path is kept and the same step tried again;
        // other refusals force a new plan.
        if (r != MOVE_MOVING_BLOCK) Clear_Path();
        if (r == MOVE_DESTROYABLE) {
            Attack_Obstacle(cell);
        } else {
            Play_Refusal();
        }
        TrackNumber = -1;
        PlaysRefusal = 0;
        return true;
    }

    // The land decides the speed, slower when the vehicle is hurt.
    int kind = IsFormation ? FormationSpeed : Techno_Type_Class().MovementKind;
    int land = Map[cell].LandType < LAND_COUNT ? int(Map[cell].LandType) : int(LAND_CLEAR);
    // A speed of 0, or a movement kind outside the table, falls back to 128. At or below the
    // yellow condition a quarter is taken off: 200 becomes 150.
    int s = kind < LAND_SPEED_COUNT ? LandTable[land].Speed[kind].Raw() : 0;
    if (s == 0) s = 128;
    if (Health_Ratio() <= Rules.ConditionYellow) s -= s / 4;
    if (s != Speed) Set_Speed(s);

    Crush_Cell(cell, true);
    if (!IsActive) return false;

    int second = Path[1] <= 7 ? Path[1] : first;
    // The table is indexed by this step and the next: east then south-east is 2 * 8 + 3 = 19, east
    // alone counts as going straight on, 18. Track 0 means the pair has no track, and the path is
    // dropped.
    TrackNumber = first * 8 + second;
    if (TrackControl[TrackNumber].Track == 0) {
        Clear_Path();
        TrackNumber = -1;
        return true;
    }

    COORDINATE next = Cell_Center_Coord(cell);
    // Such a track runs through the first cell and ends in the one beyond, so the first cell's
    // crate is picked up now and the second cell is checked before both path steps are used up. If
    // either fails, no step is taken.
    if (TrackControl[TrackNumber].Flags & TRACKF_TWO_CELL) {
        r = MOVE_OK;
        if (!Map[cell].Pick_Up_Crate(this)) {
            if (!IsActive) return false;
            r = MOVE_NO;
        }
        CELL beyond = Map_Neighbour(cell, second);
        if (r == MOVE_OK) r = beyond == -1 ? MOVE_NO : Can_Enter_Cell(beyond);
        if (r == MOVE_OK) {
            Shift_Path(2);
            NeedsFullLook = 1;
            next = Cell_Center_Coord(beyond);
        } else {
            if (beyond != -1 && r == MOVE_TEMP) Map[beyond].Scatter_Occupants(0, true, true);
            if (beyond != -1 && r == MOVE_CLOAK) Map[beyond].Uncloak_Occupants();
            if (!IsActive) return false;
            Clear_Path();
            TrackNumber = -1;
            if (r == MOVE_DESTROYABLE) {
                Attack_Obstacle(beyond);
                TrackIndex = 0;
                PlaysRefusal = 0;
                return true;
            }
            next = 0;
        }
    } else {
        Shift_Path(1);
    }

    PlaysRefusal = 0;
    TrackIndex = 0;
    // A refused start undoes the track, the path and the speed, so that the next tick plans
    // afresh.
    if (!Start_Driver(next)) {
        if (!IsActive) return false;
        TrackNumber = -1;
        Clear_Path();
        Set_Speed(0);
    }
    return false;
}

// Walks the track one step per 10 units of budget and carries the rest over in SpeedAccum. With
// Speed 128 and top speed 60 a tick adds 30: the first makes two steps and keeps 10, the next
// starts at 40 and makes three. Returns true even when the budget was too small for a step. With
// no track, or while a body without a turret is rotating, the saved budget is dropped.
bool DriveClass::While_Moving()
{
    GAME_ASSERT(IsActive);
    if (!IsDriving || TrackNumber < 0 || TrackNumber >= TRACK_CONTROL_COUNT ||
        (IsRotating && !Techno_Type_Class().HasTurret)) {
        SpeedAccum = 0;
        return false;
    }

    int budget = ((Speed * Top_Speed() + 128) >> 8) + SpeedAccum;
    if (budget <= STEP_COST) {
        SpeedAccum = budget;
        return true;
    }

    // Whether the path turns after this track, so that the vehicle may run
    // on into the next curve.
    auto turns_ahead = [this] {
        return Path[0] <= 7 && Path[0] != Direction_Of(uint8_t(TrackControl[TrackNumber].EndFacing));
    };
    bool turn_ahead = turns_ahead();

    bool placed = false;
    // The marks stay lifted through the loop and are put down again around each cell entry; placed
    // records that arrival has already done so.
    Mark_On_Map(MARK_LIFT);
    while (budget > STEP_COST) {
        budget -= STEP_COST;
        const RawTrackType& raw = RawTracks[TrackControl[TrackNumber].Track];
        if (raw.Steps == nullptr || TrackIndex < 0 || TrackIndex >= Track_Length(TrackControl[TrackNumber].Track)) {
            // A track entry without steps (only a damaged record names one)
            // ends the drive where the vehicle is.
            Stop_Driver();
            TrackNumber = -1;
            TrackIndex = 0;
            budget = 0;
            break;
        }
        const TrackStep& step = raw.Steps[TrackIndex];

        // Offsets are measured from StepCoord, so a zero offset after the first step is the
        // track's end. The exact end point is copied before the driver stops, and the marks are
        // placed before the entry step runs. The unspent budget is dropped.
        if (TrackIndex > 0 && step.X == 0 && step.Y == 0) {
            Coord = StepCoord;
            Stop_Driver();
            TrackNumber = -1;
            TrackIndex = 0;
            Mark_On_Map(MARK_PLACE);
            placed = true;
            Cell_Entry_Process(2);
            if (!IsActive) return false;
            budget = 0;
            break;
        }

        int facing = step.Facing;
        Coord = Track_Step_Coord(step.Offset(), facing);
        PrimaryFacing.Set_Current(uint8_t(facing));
        // Desired follows current, so that no turn is left over for Per_Tick_Logic once the track
        // ends.
        PrimaryFacing.Set_Desired(uint8_t(facing));

        if (TrackIndex == raw.Cell && raw.Cell > 0) {
            Mark_On_Map(MARK_PLACE);
            Cell_Entry_Process(1);
            if (!IsActive) return false;
            Mark_On_Map(MARK_LIFT);
        }

        // When the path turns, the object leaves this track at its jump step and joins the next
        // curve partway, without driving to the cell's centre. The new track must have an entry
        // step, and the cell beyond must be free. Otherwise the old track is driven to its end.
        if (TrackIndex == raw.Jump && raw.Jump > 0 && turn_ahead) {
            int next = Path[0];
            int entry = Direction_Of(uint8_t(TrackControl[TrackNumber].EndFacing)) * 8 + next;
            const TrackControlType& to = TrackControl[entry];
            CELL beyond = Map_Neighbour(Cell_Of_Coord(StepCoord), next);
            if (to.Track != 0 && RawTracks[to.Track].Entry != 0 && beyond != -1) {
                switch (Can_Enter_Cell(beyond)) {
                case MOVE_OK: {
                    int speed = Speed;
                    COORDINATE arrived = StepCoord;
                    COORDINATE here = Coord;
                    // The cells still held for the old track are released
                    // before the new one is laid, so that the release
                    // cannot reach a cell of the new track's layout.
                    Stop_Driver();
                    TrackNumber = entry;
                    // One less than the entry step, because the increment at the foot of the loop
                    // follows.
                    TrackIndex = RawTracks[to.Track].Entry - 1;
                    // The old track's end cell is the one arrived in, though
                    // the jump step may lie a few leptons short of it.
                    Coord = arrived;
                    Cell_Entry_Process(2);
                    if (!IsActive) return false;
                    // If the entry step moved the object elsewhere, the new place is kept.
                    if (Coord == arrived) Coord = here;
                    COORDINATE target = Cell_Center_Coord(beyond);
                    if (Start_Driver(target)) {
                        Set_Speed(speed);
                        Shift_Path(1);
                    } else {
                        if (!IsActive) return false;
                        Clear_Path();
                        budget = 0;
                        TrackNumber = -1;
                    }
                    turn_ahead = TrackNumber != -1 && turns_ahead();
                    break;
                }
                case MOVE_CLOAK: Map[beyond].Uncloak_Occupants(); break;
                case MOVE_TEMP:
                    // Only vehicles of a computer house ask the occupants to make way here; for
                    // others the old track simply runs on.
                    if (House.Is_Valid() && !House->IsHuman) Map[beyond].Scatter_Occupants(0, true, true);
                    break;
                default: break;
                }
                if (!IsActive) return false;
            }
        }
        ++TrackIndex;
        if (TrackNumber == -1) break;
    }

    if (!placed) Mark_On_Map(MARK_PLACE);
    SpeedAccum = budget;
    return true;
}

// Runs the base step, ends a teleport whose time is up, then drives. Without a track it first
// finishes any turn, one step a tick, and only then looks for a move; with one it carries on along
// it. Nothing here runs in limbo or above the ground.
void DriveClass::Per_Tick_Logic()
{
    GAME_ASSERT(IsActive);
    FootClass::Per_Tick_Logic();
    if (!IsActive || IsInLimbo || Height > 0) return;

    // The teleport's time is up: the vehicle comes back.
    if (IsTeleported && TeleportTimer.Value() == 0) {
        IsTeleported = 0;
        Mark_On_Map(MARK_LIFT);
        Coord = TeleportOrigin;
        Mark_On_Map(MARK_PLACE);
        // The screen flashes as it did when the vehicle went, unless the
        // flash is still on.
        if (!CurrentScenario.IsFadingOut) {
            CurrentScenario.IsFadingOut = 1;
            CurrentScenario.IsFadingIn = 0;
            CurrentScenario.FadeTimer = 90;
        }
    }

    if (TrackNumber == -1) {
        if (PrimaryFacing.Current_Facing() != PrimaryFacing.Desired_Facing()) {
            Mark_On_Map(MARK_FORCE_REDRAW);
            if (PrimaryFacing.Turn_Toward(Techno_Type_Class().ROT)) Mark_On_Map(MARK_FORCE_REDRAW);
            if (!IsRotating) Cell_Entry_Process(0);
            return;
        }
        // A guard without a goal stands still, even if a path is left over.
        if (Mission == MISSION_GUARD && Destination == TARGET_NONE) return;
        if (Destination == TARGET_NONE && Path[0] == FACING_NONE_PATH) {
            Stop_Driver();
            return;
        }
        if (Destination != TARGET_NONE && Mission != MISSION_ENTER) {
            CELL goal = As_Cell_Number(Destination);
            CELL own = Cell_Of_Coord(Coord);
            // Cells of different zones count as out of reach, so the goal is dropped before any
            // path is planned. Entering a building is exempt.
            if (Map.Is_Valid_Cell(goal) && Map.Is_Valid_Cell(own) && Map[goal].ZoneNumber != Map[own].ZoneNumber) {
                Stop_Driver();
                Assign_Destination(TARGET_NONE);
                return;
            }
        }
        Start_Of_Move();
        if (IsActive) While_Moving();
        return;
    }

    While_Moving();
    // The track ended in this tick, so the next one is started at once and gets a tick's budget of
    // its own; otherwise the object would pause at each track's end.
    if (IsActive && TrackNumber == -1 && (Destination != TARGET_NONE || Path[0] != FACING_NONE_PATH)) {
        Start_Of_Move();
        if (IsActive) While_Moving();
    }
}

void DriveClass::Walk(RecordWalker& w)
{
    FootClass::Walk(w);
    // One byte holds the four flags, the first in bit 0: harvesting with a locked turret is 1 + 4
    // = 5. Both functions must use the same bit order.
    w.Bits("DriveFlags",
           [&] { return uint32_t(IsHarvesting | IsTeleported << 1 | IsTurretLocked << 2 | IsDriveBit3 << 3); },
           [&](uint32_t v) {
               IsHarvesting = v & 1;
               IsTeleported = (v >> 1) & 1;
               IsTurretLocked = (v >> 2) & 1;
               IsDriveBit3 = (v >> 3) & 1;
           },
           1);
    Walk_Countdown(w, "TeleportTimer", TeleportTimer);
    w.Int("TeleportOrigin", TeleportOrigin, 4);
    w.Int("SpeedAccum", SpeedAccum, 4);
    // The ranges match the table bounds by which TrackNumber and TrackIndex are used, with -1
    // allowed for no track.
    w.Int("TrackNumber", TrackNumber, 4, -1, TRACK_CONTROL_COUNT - 1);
    w.Int("TrackIndex", TrackIndex, 4, 0, DRIVE_TRACK_STEPS_MAX - 1);
}
