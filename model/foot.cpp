/*
 * Drives objects that travel over the map, from the order given to the step taken. An order or a
 * mission sets Destination or Target; Plan_Path turns Destination into a short list of directions
 * in Path, and Start_Driver and Stop_Driver open and close a single step through StepCoord and
 * IsDriving. The mission methods look at Target and Destination on each run and either close in,
 * look for something to shoot or fall back to idling. Radio messages, damage and entering a cell
 * change the same few fields from outside the missions, so a change to one of them is felt in most
 * of the others. Calls that can end the object, such as crates, damage and triggers, are followed
 * by a test before its members are used again.
 */
#include "model/foot.h"

#include <algorithm>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "houses/team.h"
#include "houses/trigger.h"
#include "library/cursor.h"
#include "library/mono.h"
#include "model/facing.h"
#include "model/findpath.h"
#include "model/savetimer.h"
#include "model/saveload.h"
#include "shell/event.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "shell/speech.h"
#include "units/infantry.h"
#include "units/unit.h"

FootClass::FootClass(RTTIType rtti, int32_t id, int house)
    : TechnoClass(rtti, id, house), IsTeamCleared(0), IsJoined(0), PlaysRefusal(0), NeedsFullLook(0), IsFiring(0),
      IsDeploying(0), IsRotating(0), IsDriving(0), IsSortedLower(0), IsFormation(0), IsNavQueueLoop(0), Speed(0),
      SpeedBias(FixedClass::From_Raw(256)), FormationXOffset(FORMATION_NONE), FormationYOffset(FORMATION_NONE),
      Destination(TARGET_NONE), SuspendedDestination(TARGET_NONE), NavQueue{}, Group(255), Member(nullptr),
      PathThreshold(1), PathDelay(0), TryTryAgain(10), RallyTimer(0), FormationSpeed(0), FormationMaxSpeed(0),
      StepCoord(0)
{
    for (uint8_t& step : Path) step = FACING_NONE_PATH;
}

// Gives the point the object is driving to, or its own centre when StepCoord is 0.
// Cell_Entry_Process measures range to a moving target with it. The base class is named outright
// so that an override of Center_Coord is not used here.
COORDINATE FootClass::Current_Step_Coord() const
{
    GAME_ASSERT(IsActive);
    return StepCoord != 0 ? StepCoord : AbstractClass::Center_Coord();
}

// Opens a new step after closing the old one. False means no step is under way: the coordinate was
// 0, or the crate in the cell took the object out of its move. A cell outside the map skips the
// crate and the step stands.
bool FootClass::Start_Driver(COORDINATE& coord)
{
    GAME_ASSERT(IsActive);
    Stop_Driver();
    if (coord == 0) return false;
    StepCoord = coord;
    IsDriving = 1;
    CELL cell = Cell_Of_Coord(coord);
    if (!Map.Is_Valid_Cell(cell) || Map[cell].Pick_Up_Crate(this)) return true;
    // The crate destroyed the object or moved it elsewhere.
    if (IsActive) {
        // Written only while the object is still active, since a crate may have ended it. The step
        // is dropped because it led from a place where the object may no longer be.
        StepCoord = 0;
        IsDriving = 0;
    }
    return false;
}

// True only if a step was under way. With StepCoord already 0 it returns early and leaves Speed
// and IsDriving as they are, so it is not a general way to zero the speed.
bool FootClass::Stop_Driver()
{
    GAME_ASSERT(IsActive);
    if (StepCoord == 0) return false;
    StepCoord = 0;
    Set_Speed(0);
    IsDriving = 0;
    return true;
}

int FootClass::Offload_Cargo_Step(FootClass*)
{
    GAME_ASSERT(IsActive);
    return 0;
}

void FootClass::Fixup_Path(uint8_t*)
{
    GAME_ASSERT(IsActive);
}

void FootClass::Set_Speed(int speed)
{
    GAME_ASSERT(IsActive);
    // Speed is a single byte, so the value is clamped before the cast: 300 becomes 255, where a
    // bare cast would give 44, and -5 becomes 0.
    Speed = uint8_t(speed < 0 ? 0 : speed > 255 ? 255 : speed);
}

void FootClass::Clear_Path()
{
    for (uint8_t& step : Path) step = FACING_NONE_PATH;
}

bool FootClass::Unlimbo(COORDINATE coord, int facing)
{
    GAME_ASSERT(IsActive);
    if (!TechnoClass::Unlimbo(coord, facing)) return false;
    // Its own house sees it at once: the player's own objects look around.
    Revealed_To(House);
    // The steps in Path are directions counted from the place where they were planned, so they
    // mean nothing from a new position.
    Clear_Path();
    return true;
}

void FootClass::Detach(TARGET target, bool everything)
{
    GAME_ASSERT(IsActive);
    // Noted before the base call, so that the test at the end does not depend on what that call
    // does to Target.
    bool was_target = target != TARGET_NONE && target == Target;
    TechnoClass::Detach(target, everything);
    if (target == TARGET_NONE) return;
    // The editor keeps what its objects were set to go back to.
    if (!EditorMode && ArchiveTarget == target) ArchiveTarget = TARGET_NONE;
    // This must come before the test of Destination. Restore_Mission assigns SuspendedDestination,
    // so if both fields named the lost target, the object would be sent straight back to it.
    if (SuspendedDestination == target) {
        SuspendedDestination = TARGET_NONE;
        SuspendedMission = MISSION_NONE;
    }
    if (Destination == target) {
        Destination = TARGET_NONE;
        Clear_Path();
        Restore_Mission();
    }
    // Closes the gaps left by the lost target, which may be queued more than once: A, T, B, T
    // becomes A, B and then empty entries. The queue has to stay packed from the front, as its
    // readers take entry 0 as next and the first empty entry as the end.
    int kept = 0;
    for (int i = 0; i < FOOT_NAV_QUEUE_LENGTH; ++i) {
        if (NavQueue[i] != target) NavQueue[kept++] = NavQueue[i];
    }
    while (kept < FOOT_NAV_QUEUE_LENGTH) NavQueue[kept++] = TARGET_NONE;
    // An object of a human house also drops the rest of its path when its target goes, even if it
    // was heading somewhere else.
    if (was_target && House.Is_Valid() && House->IsHuman) Clear_Path();
}

void FootClass::Override_Mission(MissionType mission, TARGET target, TARGET destination)
{
    GAME_ASSERT(IsActive);
    // Saved before Assign_Destination overwrites it. There is room for one destination only: a
    // second override before a restore replaces the saved one with the destination of the first
    // override.
    SuspendedDestination = Destination;
    TechnoClass::Override_Mission(mission, target, destination);
    Assign_Destination(destination);
}

bool FootClass::Restore_Mission()
{
    GAME_ASSERT(IsActive);
    // When the base has no mission to bring back, the present destination stays. Otherwise the
    // destination saved by Override_Mission replaces it, even if that is TARGET_NONE.
    if (!TechnoClass::Restore_Mission()) return false;
    Assign_Destination(SuspendedDestination);
    return true;
}

void FootClass::Halt_All_Activity()
{
    GAME_ASSERT(IsActive);
    Assign_Destination(TARGET_NONE);
    Clear_Path();
    Stop_Driver();
    TechnoClass::Halt_All_Activity();
}

void FootClass::Assign_Destination(TARGET target)
{
    GAME_ASSERT(IsActive);
    Destination = target;
    // Starts the next Plan_Path at the lowest threshold again; without this a new goal would
    // inherit the level an earlier failed search had climbed to. Path is left alone here, so a
    // caller that wants the old steps gone must also call Clear_Path.
    PathThreshold = 1;
}

void FootClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    uint16_t flags = Flag_Word();
    for (int bit = 0; bit <= 10; ++bit) {
        // Six flags to a row, 13 columns apart, from row 19. Bit 7, IsDriving, lands at column 1 +
        // 1 * 13 = 14 of row 20, and a set flag is shown with attribute 112.
        mono->Fill_Attribute(1 + (bit % 6) * 13, 19 + bit / 6, 12, 1, (flags >> bit) & 1 ? 112 : 2);
    }
    mono->Set_Cursor(1, 11);
    mono->Printf("%02X", unsigned(Speed));
    if (Destination != TARGET_NONE) {
        mono->Set_Cursor(4, 11);
        mono->Printf("%08X", unsigned(Destination));
    }
    if (SuspendedDestination != TARGET_NONE) {
        mono->Set_Cursor(13, 11);
        mono->Printf("%08X", unsigned(SuspendedDestination));
    }
    if (Group != 255) {
        mono->Set_Cursor(22, 11);
        mono->Printf("%d", int(Group));
    }
    char path[FOOT_PATH_LENGTH + 1];
    // Directions 0 to 7 print as digits and other values as a dash, so an empty path shows as a
    // row of dashes.
    for (int i = 0; i < FOOT_PATH_LENGTH; ++i) path[i] = Path[i] < 8 ? char('0' + Path[i]) : '-';
    path[FOOT_PATH_LENGTH] = '\0';
    mono->Set_Cursor(26, 11);
    mono->Print(path);
    mono->Set_Cursor(39, 11);
    mono->Printf("%2d", int(PathThreshold));
    mono->Set_Cursor(42, 11);
    mono->Printf("%4d", int(PathDelay.Value()));
    mono->Set_Cursor(47, 11);
    mono->Printf("%3d", int(TryTryAgain));
    if (StepCoord != 0) {
        mono->Set_Cursor(51, 11);
        mono->Printf("%08X", unsigned(StepCoord));
    }
    TechnoClass::Debug_Dump(mono);
}

// Packs the flags for the saved record and for the debug screen. The bit positions must match
// those in Set_Flag_Word: moving a flag in one place only would load it into another flag.
uint16_t FootClass::Flag_Word() const
{
    return uint16_t(IsTeamCleared | IsJoined << 1 | PlaysRefusal << 2 | NeedsFullLook << 3 | IsFiring << 4 |
                    IsDeploying << 5 | IsRotating << 6 | IsDriving << 7 | IsSortedLower << 8 | IsFormation << 9 |
                    IsNavQueueLoop << 10);
}

void FootClass::Set_Flag_Word(uint16_t flags)
{
    IsTeamCleared = flags & 1;
    IsJoined = (flags >> 1) & 1;
    PlaysRefusal = (flags >> 2) & 1;
    NeedsFullLook = (flags >> 3) & 1;
    IsFiring = (flags >> 4) & 1;
    IsDeploying = (flags >> 5) & 1;
    IsRotating = (flags >> 6) & 1;
    IsDriving = (flags >> 7) & 1;
    IsSortedLower = (flags >> 8) & 1;
    IsFormation = (flags >> 9) & 1;
    IsNavQueueLoop = (flags >> 10) & 1;
}

// The order and widths of these calls are the layout of the record, so adding, removing or
// reordering a field changes what older saves mean.
void FootClass::Walk(RecordWalker& w)
{
    TechnoClass::Walk(w);
    w.Bits("FootFlags", [&] { return uint32_t(Flag_Word()); }, [&](uint32_t v) { Set_Flag_Word(uint16_t(v)); }, 2);
    w.Int("Speed", Speed, 1);
    // Three filler bytes bring the one-byte Speed up to four bytes in the record. They are zeroed
    // and belong to no member.
    uint8_t spare[3] = {};
    w.Bytes("(speed spare)", spare, 3);
    w.Bits("SpeedBias", [&] { return SpeedBias.Raw(); }, [&](uint32_t v) { SpeedBias = FixedClass::From_Raw(uint16_t(v)); }, 2);
    w.Int("FormationXOffset", FormationXOffset, 4);
    w.Int("FormationYOffset", FormationYOffset, 4);
    w.Target("Destination", Destination);
    w.Target("SuspendedDestination", SuspendedDestination);
    for (TargetField& queued : NavQueue) w.Target("NavQueue", queued);
    // The team is kept as its heap ID, with -1 for none. Decode_Pointers later checks that the ID
    // still names a team.
    w.Int("Team", Team.ID, 4, -1, 0x7FFFFFFF);
    w.Int("Group", Group, 1);
    w.Pointer("Member", Member);
    for (uint8_t& step : Path) w.Int("Path", step, 1);
    w.Int("PathThreshold", PathThreshold, 1);
    Walk_Countdown(w, "PathDelay", PathDelay);
    w.Int("TryTryAgain", TryTryAgain, 4);
    Walk_Countdown(w, "RallyTimer", RallyTimer);
    w.Int("FormationSpeed", FormationSpeed, 1);
    w.Int("FormationMaxSpeed", FormationMaxSpeed, 1);
    w.Int("StepCoord", StepCoord, 4);
}

namespace {

// The mobile combat object a target number names; null for any other.
FootClass* As_Foot(uint32_t target)
{
    // The kind is tested before the cast because As_Techno can also return a building, which is
    // not a FootClass; casting one would give a pointer to the wrong type.
    switch (Target_Kind(target)) {
        case RTTI_AIRCRAFT:
        case RTTI_INFANTRY:
        case RTTI_UNIT:
        case RTTI_VESSEL: return static_cast<FootClass*>(As_Techno(target));
        default: return nullptr;
    }
}

}  // namespace

void FootClass::Decode_Pointers()
{
    TechnoClass::Decode_Pointers();
    Decode_Pointer("Member", Member, &As_Foot);
    // An ID that names no team is reported and reset to -1, so that later tests see an object
    // without a team. The teams must be in place before this runs, since the ID is looked up here.
    if (Team.ID != -1 && As_Team(Build_Target(RTTI_TEAM, uint32_t(Team.ID))) == nullptr) {
        Decode_Failed("Team", Build_Target(RTTI_TEAM, uint32_t(Team.ID)));
        Team.ID = -1;
    }
    for (TARGET queued : NavQueue) Decode_Target("NavQueue", queued);
    Decode_Target("Destination", Destination);
    Decode_Target("SuspendedDestination", SuspendedDestination);
}

// --- movement, destination and the navigation queue ---

bool FootClass::Plan_Path()
{
    GAME_ASSERT(IsActive);
    // Emptied first, because an empty Path[0] at the end is how the method knows that it found
    // nothing.
    Clear_Path();
    if (Destination == TARGET_NONE) return false;

    // A goal the object can never stand on is replaced by the first
    // enterable cell beside it on the object's side, unless the object is
    // close enough to go as near as it can.
    CELL goal = As_Cell_Number(Destination);
    if (Can_Enter_Cell(goal) == MOVE_NO && Distance_To_Target(Destination) > Rules.CloseEnoughDistance) {
        CELL own = Cell_Of_Coord(Center_Coord());
        // The direction from the goal back to the object, 0 to 7; the tries then fan out to both
        // sides of it. With d = 2 the neighbours are tried in the order 2, 3, 1, 4, 0, 5, 7, 6. If
        // none can be entered, the goal stays as it was.
        int d = Facing8_Between(goal & 127, (goal >> 7) & 127, own & 127, (own >> 7) & 127) / 32;
        static const int Tries[8] = {0, 1, -1, 2, -2, 3, -3, 4};
        for (int turn : Tries) {
            CELL next = Adjacent_Cell(goal, (d + turn) & 7);
            if (next != -1 && Can_Enter_Cell(next) <= MOVE_CLOAK) {
                goal = next;
                break;
            }
        }
    }

    // The object is off the map while the search runs and is put back after the loop. A return
    // added between the two marks would leave it lifted.
    Mark_On_Map(MARK_LIFT);
    int highest = 4;
    // A human house's object on a move order and already close to its destination gives up one
    // threshold earlier.
    if (House.Is_Valid() && House->IsHuman && Mission == MISSION_MOVE &&
        Distance_To_Target(Destination) < Rules.CloseEnoughDistance) {
        highest = 3;
    }
    uint8_t moves[200];
    PathRecord* found = nullptr;
    for (;;) {
        PathRecord* path = Search_Path(goal, moves, int(sizeof(moves)), PathThreshold);
        // A path of cost 0 counts as no path. PathThreshold is a member and keeps its level
        // between calls, so another attempt at the same destination goes on from where this one
        // ended instead of starting at 1.
        if (path != nullptr && path->Cost > 0) {
            found = path;
            break;
        }
        // The thresholds below the least result the search turned down
        // would find the same: they are passed over.
        int next = PathThreshold + 1;
        // At threshold 1 with LeastRefused 3 and highest 4, next goes from 2 to 3 and one useless
        // search is saved. With LeastRefused 9 it is held to 5, which ends the loop and still fits
        // the byte.
        if (FootClass::LeastRefused > next) next = std::max(next, std::min(FootClass::LeastRefused, highest + 1));
        PathThreshold = uint8_t(next);
        if (PathThreshold > highest) break;
    }
    Mark_On_Map(MARK_PLACE);

    if (found != nullptr) {
        Fixup_Path(found->Moves);
        // Only the first FOOT_PATH_LENGTH moves are kept. A longer route is travelled in pieces,
        // with a new plan for the rest.
        for (int i = 0; i < FOOT_PATH_LENGTH && i < found->Length; ++i) {
            if (found->Moves[i] == PATH_MOVE_END) break;
            Path[i] = found->Moves[i];
        }
    }
    // The rule is a fixed-point number with 8 fraction bits, scaled by 900 and rounded: a raw 128,
    // one half, gives 450. The delay is set after a failure as well as after a success.
    PathDelay = uint32_t((int(Rules.PathDelay.Raw()) * 900 + 128) >> 8);
    if (Path[0] != FACING_NONE_PATH) return true;
    Stop_Driver();
    return false;
}

bool FootClass::Queue_Navigation_Target(TARGET target)
{
    GAME_ASSERT(IsActive);
    if (target == TARGET_NONE) return false;
    int fill = 0;
    while (fill < FOOT_NAV_QUEUE_LENGTH && NavQueue[fill] != TARGET_NONE) ++fill;
    // Queueing the object itself behind other targets adds no entry; it marks the queue as a loop.
    // On an empty queue its own target is handled like any other.
    if (target == As_Target(this) && fill > 0) {
        IsNavQueueLoop = 1;
    } else {
        // The first entry of a fresh queue clears a loop flag left from an earlier one. When the
        // queue is full the target is not stored, though the method still returns true.
        if (fill == 0) IsNavQueueLoop = 0;
        if (fill < FOOT_NAV_QUEUE_LENGTH) NavQueue[fill] = target;
    }
    if (Destination == TARGET_NONE && Mission == MISSION_GUARD) Enter_Idle_Mode(false);
    return true;
}

// True means the object has a destination when this returns, whether it already had one or took
// the next from the queue.
bool FootClass::Next_Queued_Destination()
{
    GAME_ASSERT(IsActive);
    if (Destination != TARGET_NONE) return true;
    if (NavQueue[0] == TARGET_NONE) return false;
    TARGET next = NavQueue[0];
    Assign_Destination(next);
    for (int i = 1; i < FOOT_NAV_QUEUE_LENGTH; ++i) NavQueue[i - 1] = NavQueue[i];
    NavQueue[FOOT_NAV_QUEUE_LENGTH - 1] = TARGET_NONE;
    // The assigned target goes back in at the first empty entry, so A, B, C becomes B, C, A. The
    // shift above has just freed the last entry, so there is room even when the queue was full.
    if (IsNavQueueLoop) {
        for (TargetField& queued : NavQueue) {
            if (queued == TARGET_NONE) {
                queued = next;
                break;
            }
        }
    }
    return true;
}

void FootClass::Clear_Navigation_Queue()
{
    // The loop flag is left as it is; Queue_Navigation_Target clears it when the next first entry
    // comes in.
    for (TargetField& queued : NavQueue) queued = TARGET_NONE;
}

CELL FootClass::Formation_Cell(CELL cell) const
{
    if (!IsFormation) return cell;
    // A cell holds its column in the low seven bits and its row in the next seven. The offsets can
    // carry the cell outside the playfield, so both parts are clamped: with PlayfieldX 10 and
    // PlayfieldWidth 50 the last column is 59, and 57 + 5 becomes 59.
    int x = (cell & 127) + FormationXOffset;
    int y = ((cell >> 7) & 127) + FormationYOffset;
    int left = Map.PlayfieldX;
    int top = Map.PlayfieldY;
    int right = left + Map.PlayfieldWidth - 1;
    int bottom = top + Map.PlayfieldHeight - 1;
    x = x < left ? left : x > right ? right : x;
    y = y < top ? top : y > bottom ? bottom : y;
    return CELL(x + MAP_CELL_W * y);
}

void FootClass::Per_Tick_Logic()
{
    TechnoClass::Per_Tick_Logic();
    // Tested after the base call, which may have ended the object or taken it off the map.
    if (!IsActive || IsTethered || IsInLimbo) return;
    if (What_Am_I() == RTTI_AIRCRAFT) return;
    // In range of its target, it stands and fires instead of moving on.
    if (Target != TARGET_NONE && In_Range_Of_Target(Target, 0)) Assign_Destination(TARGET_NONE);
}

COORDINATE FootClass::Sort_Coord() const
{
    COORDINATE coord = Coord;
    bool lower = IsSortedLower != 0;
    // An object tethered to a unit is sorted as lower even without its flag. The shift of 256 or
    // 48 goes into the returned value only; Coord itself does not change.
    if (!lower && IsTethered && Radio != nullptr && Radio->What_Am_I() == RTTI_UNIT) lower = true;
    return XY_Coord(Coord_X(coord), uint16_t(Coord_Y(coord) + (lower ? 256 : 48)));
}

bool FootClass::Mark_On_Map(MarkType mark)
{
    GAME_ASSERT(IsActive);
    // Objects above the ground stand in no cell, yet are down on the map
    // (drawn, and lifted again): the map's placing leaves their cells alone.
    if (!TechnoClass::Mark_On_Map(mark)) return false;
    // Lifting and placing are finished by the base call. The other marks ask for a redraw, so both
    // the overlapped and the occupied cells are refreshed.
    if (mark == MARK_LIFT || mark == MARK_PLACE) return true;
    CELL cell = Cell_Of_Coord(Coord);
    if (mark == MARK_FORCE_REDRAW) {
        Map.Refresh_Cells(cell, Overlap_List(true));
    } else {
        Map.Refresh_Cells(cell, Overlap_List());
    }
    Map.Refresh_Cells(cell, Occupy_List());
    return true;
}

// --- missions, approach and target choice ---

namespace {

// The reach of the object's longer weapon.
int Longer_Weapon_Range(const ObjectClass& object)
{
    int primary = object.Weapon_Range(0);
    int secondary = object.Weapon_Range(1);
    return primary > secondary ? primary : secondary;
}

}  // namespace

int FootClass::Mission_Move()
{
    GAME_ASSERT(IsActive);
    // A step still being driven or a mission waiting in the queue keeps the move alive; going idle
    // here would cut across either of them.
    if (Destination == TARGET_NONE && !IsDriving && MissionQueue == MISSION_NONE) {
        Enter_Idle_Mode(false);
        return 1;
    }
    // Objects of a human house do not pick targets of their own while moving, so a move order is
    // not turned into a fight.
    if (Target == TARGET_NONE && !(House.Is_Valid() && House->IsHuman)) Acquire_Nearby_Target(THREAT_IN_RANGE);
    return 18;
}

int FootClass::Mission_Capture()
{
    GAME_ASSERT(IsActive);
    // The capture is over once the destination is gone, whatever cleared it. Until then the method
    // only waits.
    if (Destination != TARGET_NONE) return 13;
    Enter_Idle_Mode(false);
    CELL cell = Cell_Of_Coord(Center_Coord());
    // A capturer left standing inside a building steps out of it.
    if (Map.Is_Valid_Cell(cell) && Map[cell].Building_Here() != nullptr) Scatter(0, true);
    return 13;
}

int FootClass::Mission_Attack()
{
    GAME_ASSERT(IsActive);
    if (Target != TARGET_NONE) {
        Approach_Target();
    } else {
        Enter_Idle_Mode(false);
    }
    return 17;
}

int FootClass::Mission_Guard()
{
    GAME_ASSERT(IsActive);
    if (!Acquire_Nearby_Target(THREAT_IN_RANGE)) Idle_Action();
    // While the weapon is still rearming, the time left is returned, so that the next look comes
    // when it can fire again. The random number is drawn only when there is no such wait.
    uint32_t rearm = ArmTimer.Value();
    if (rearm != 0) return int(rearm);
    return 15 + CurrentScenario.SyncRandom(0, 2);
}

int FootClass::Mission_Hunt()
{
    GAME_ASSERT(IsActive);
    if (!Acquire_Nearby_Target(0)) {
        Idle_Action();
        return 20;
    }
    // The kind must be known before the type is cast, as only infantry has an InfantryTypeClass.
    // Infantry that matches neither case below goes on to the ordinary approach.
    if (What_Am_I() == RTTI_INFANTRY) {
        const InfantryTypeClass& type = static_cast<const InfantryTypeClass&>(Type_Class());
        // The engineer and the thief take what they find; a demolisher
        // goes into a building it finds to blow it up.
        if (type.ID == INFANTRY_ENGINEER || type.ID == INFANTRY_THIEF) {
            Assign_Destination(Target);
            Set_Mission(MISSION_CAPTURE);
            return 20;
        }
        if (type.C4 && As_Building(Target) != nullptr) {
            Assign_Destination(Target);
            Set_Mission(MISSION_SABOTAGE);
            return 20;
        }
    }
    Approach_Target();
    return 20;
}

// Returns true whenever there is a target, even if nothing had to change. An existing destination
// is kept, so repeated calls do not keep choosing new cells.
bool FootClass::Approach_Target()
{
    GAME_ASSERT(IsActive);
    if (Target == TARGET_NONE) return false;
    if (Destination != TARGET_NONE || (In_Range_Of_Target(Target, 0) && HasEnteredMap)) return true;

    int range = Longer_Weapon_Range(*this);
    if (const BuildingClass* building = As_Building(Target)) {
        const BuildingTypeClass& type = static_cast<const BuildingTypeClass&>(building->Type_Class());
        // Range is measured to a building's middle, so the reach grows with its size: a building
        // of 2 by 3 cells adds 5 * 64 = 320.
        range += (type.Width() + type.Height()) * 64;
    }

    // Starts a little inside the full reach and steps inward. A range of 1024 gives rings at 841,
    // 585 and 329; the next, 73, is under the limit and ends the search.
    int r = range - 183;
    if (r < 0) r = 0;
    COORDINATE target = As_Coord(Target);
    COORDINATE centre = AbstractClass::Center_Coord();
    uint8_t facing = uint8_t(Facing256_Between(Coord_X(target), Coord_Y(target), Coord_X(centre), Coord_Y(centre)));
    // Angles are in 256ths of a circle, measured from the line between target and object. The
    // straight line is tried first, then both sides in turn, out to a quarter circle, so the
    // object tends to stay on its own side of the target.
    static const int Offsets[13] = {0, 8, -8, 16, -16, 24, -24, 32, -32, 48, -48, 64, -64};
    CELL chosen = -1;
    while (chosen == -1 && r > 128) {
        for (int offset : Offsets) {
            COORDINATE p = Move_Coord(target, uint8_t(facing + offset), int16_t(r));
            CELL cell = Cell_Of_Coord(p);
            if (Distance_Between(p, target) < r && Can_Enter_Cell(cell) <= MOVE_CLOAK && Map.In_Playfield(cell)) {
                chosen = cell;
                break;
            }
        }
        r -= 256;
    }
    // With no suitable cell the object heads for the target itself. That is also the outcome when
    // the reach is 311 or less, as the loop above then does not run at all.
    Assign_Destination(chosen != -1 ? Cell_As_Target(chosen) : Target);
    return true;
}

int FootClass::Mission_Area_Guard()
{
    GAME_ASSERT(IsActive);
    if (What_Am_I() == RTTI_UNIT && static_cast<const UnitTypeClass&>(Type_Class()).IsHarvester) {
        Set_Mission(MISSION_HARVEST);
        return 1 + CurrentScenario.SyncRandom(1, 10);
    }
    // The first run without an archive target makes the present position home. Later runs guard
    // that same point, however far the object has moved.
    if (ArchiveTarget == TARGET_NONE) ArchiveTarget = Fine_Coord_As_Target(Center_Coord());
    TARGET home = ArchiveTarget;
    // Having nowhere to go, or being too far out, makes it drop its target and return. With a
    // longer weapon range of 1024 that limit is 1280 from home.
    if (Destination == TARGET_NONE || Distance_To_Target(home) > Longer_Weapon_Range(*this) + 256) {
        Assign_Target(TARGET_NONE);
        Assign_Destination(home);
    }
    if (Target != TARGET_NONE) {
        Approach_Target();
    } else {
        // Looks round as if it stood at home, so that it never wanders off
        // after what it sees on the way.
        COORDINATE here = Coord;
        // Coord is written directly, without marking the map, so it must be restored before
        // anything else uses it. The result is kept in a variable for that reason, and the return
        // comes after the restore.
        Coord = As_Coord(home);
        bool found = Acquire_Nearby_Target(THREAT_AREA);
        Coord = here;
        if (found) return 1;
        Idle_Action();
    }
    return 10 + CurrentScenario.SyncRandom(1, 5);
}

int FootClass::Mission_Enter()
{
    GAME_ASSERT(IsActive);
    // The radio contact comes first, then the archive target. Any answer but RADIO_ROGER breaks
    // off the contact, and the object goes idle, as it does when there is no partner.
    RadioClass* partner = Radio;
    if (partner == nullptr) partner = As_Techno(ArchiveTarget);
    if (partner != nullptr) {
        if (Transmit_Message(RADIO_DOCKING, partner) == RADIO_ROGER) return 5;
        Transmit_Message(RADIO_OVER_OUT, partner);
    }
    Enter_Idle_Mode(false);
    return 5;
}

TARGET FootClass::Find_Best_Target(ThreatType threat) const
{
    GAME_ASSERT(IsActive);
    bool cleared = IsTeamCleared != 0;
    // While clearing for its team, the object looks only within range, whatever was asked for. The
    // flag stays set as long as targets turn up and is dropped on the first search that finds
    // none.
    if (cleared) threat = ThreatType((threat & ~THREAT_AREA) | THREAT_IN_RANGE);
    // A person's cloaking guard stays hidden until told to fire.
    if (House.Is_Valid() && House->IsHuman && Mission == MISSION_GUARD && CanCloak) return TARGET_NONE;
    // Only the kind bits are tested, so a request that carries just THREAT_IN_RANGE or THREAT_AREA
    // still gets the default kinds. Ships are added for vessels only.
    if ((threat & 0x3DF8) == 0) {  // no kind asked for
        threat |= THREAT_INFANTRY | THREAT_VEHICLES | THREAT_BUILDINGS;
        if (What_Am_I() == RTTI_VESSEL) threat |= THREAT_SHIPS;
    }
    TARGET best = TechnoClass::Find_Best_Target(threat);
    // The search the team's clearing asked for is done; the object is a
    // heap element, never a constant, so its flag may change here.
    if (cleared && best == TARGET_NONE) const_cast<FootClass*>(this)->IsTeamCleared = 0;
    return best;
}

bool FootClass::Is_Team_Busy() const
{
    GAME_ASSERT(IsActive);
    // An object that has not entered the map yet is not busy, even if it is on loan or its team is
    // leaving.
    if (!HasEnteredMap) return false;
    if (IsOnLoan || Mission == MISSION_RETREAT) return true;
    return Team.Is_Valid() && Team->Is_Leaving_Map();
}

bool FootClass::Is_Recruitable(const HouseClass* house) const
{
    GAME_ASSERT(IsActive);
    if (IsInLimbo) return false;
    // A null house accepts an object of any house; otherwise the owner must match. An object that
    // already has a team is refused, so one team cannot take members from another.
    if (house != nullptr && !(House == house)) return false;
    if (Team.Is_Valid()) return false;
    return MissionClass::Is_Recruitable_Mission(Mission);
}

// --- orders, messages, damage reactions and cell entry ---

namespace {

// The cell of the zone nearest to the cell, in square rings of radius 0 to
// 15 (each ring row by row from the top, its side rows whole, the others at
// their two ends); -1 when none lies in the playfield.
CELL Nearest_Cell_Of_Zone(CELL cell, int zone)
{
    for (int radius = 0; radius <= 15; ++radius) {
        for (int dy = -radius; dy <= radius; ++dy) {
            bool whole = dy == -radius || dy == radius;
            // At radius 2 the top and bottom rows visit dx -2 to 2, while the rows between step by
            // 4 and visit only -2 and 2. At radius 0 a step of 2 * radius would be 0 and the loop
            // would not end. Nearest is by ring, so a corner of ring 3 is found before a straight
            // cell of ring 4.
            for (int dx = -radius; dx <= radius; dx += whole || radius == 0 ? 1 : 2 * radius) {
                CELL at = Offset_Cell(cell, dx, dy);
                if (at != -1 && Map.In_Playfield(at) && Map[at].ZoneNumber == zone) return at;
            }
        }
    }
    return -1;
}

}  // namespace

void FootClass::Order_On_Object(ActionType action, ObjectClass* object)
{
    GAME_ASSERT(IsActive);
    TARGET whom = As_Target(object);
    // Attack and guard pass the object as the mission's target, while move, enter, capture and
    // sabotage pass it as the destination. Swapping the two would make the object drive to what it
    // should shoot, or the reverse.
    switch (int(action)) {
        case 1:  // move to it
        case 2:
            if (Can_Player_Move()) Player_Assign_Mission(MISSION_MOVE, TARGET_NONE, whom);
            break;
        case 3:  // enter it
            if (Can_Player_Move() && object != nullptr && Is_Combat_Kind(object->What_Am_I())) {
                Player_Assign_Mission(MISSION_ENTER, TARGET_NONE, whom);
            }
            break;
        case 4:  // unload itself
            Player_Assign_Mission(MISSION_UNLOAD);
            break;
        case 5:  // attack it
            if (Can_Player_Fire()) Player_Assign_Mission(MISSION_ATTACK, whom);
            break;
        case 9:  // capture it
            if (Can_Player_Move()) Player_Assign_Mission(MISSION_CAPTURE, TARGET_NONE, whom);
            break;
        case 15:  // sabotage it
            if (Can_Player_Move()) Player_Assign_Mission(MISSION_SABOTAGE, TARGET_NONE, whom);
            break;
        case 26:  // guard it
            if (Can_Player_Fire() && Can_Player_Move()) Player_Assign_Mission(MISSION_GUARD_AREA, whom);
            break;
        default: break;
    }
}

void FootClass::Order_On_Cell(ActionType action, CELL cell)
{
    GAME_ASSERT(IsActive);
    if (!Map.Is_Valid_Cell(cell)) return;
    switch (int(action)) {
        case 1:  // move
            // The player's own click flashes where it points, through the
            // event queue so that it shows when the order is carried out.
            if (SelectionVoiceOn && PlayerPtr != nullptr) {
                // An order given elsewhere than over its cell (on the radar,
                // or a formation's own cell) flashes at the cell's centre.
                COORDINATE under = Map.Pixel_To_Coord(Mouse_X(), Mouse_Y());
                if (under == 0 || Cell_Of_Coord(under) != cell) under = Cell_Center_Coord(cell);
                OutList.Add(EventClass(int8_t(ANIM_MOVE_FLASH), int8_t(PlayerPtr->Type_Number()), under));
            }
            [[fallthrough]];
        // Reached directly, this is the same move order without the flash.
        case 2:
            if (What_Am_I() == RTTI_AIRCRAFT) {
                // Aircraft fly only to ground the player has seen.
                if (!Map[cell].IsFullyVisible) return;
            } else {
                // Ground objects and vessels are sent to a cell in their own zone. If the chosen
                // cell lies in another zone, the nearest cell of their own replaces it; if none is
                // found within 15 rings, the chosen cell stays.
                CELL own = Cell_Of_Coord(Center_Coord());
                int zone = Map[own].ZoneNumber;
                if (Map[cell].ZoneNumber != zone) {
                    CELL near = Nearest_Cell_Of_Zone(cell, zone);
                    if (near != -1) cell = near;
                }
            }
            Player_Assign_Mission(MISSION_MOVE, TARGET_NONE, Cell_As_Target(cell));
            break;
        case 5:  // fire at the ground
            Player_Assign_Mission(MISSION_ATTACK, Cell_As_Target(cell));
            break;
        case 6:
            Player_Assign_Mission(MISSION_HARVEST, TARGET_NONE, Cell_As_Target(cell));
            break;
        case 9:
            if (Can_Player_Move()) Player_Assign_Mission(MISSION_CAPTURE, TARGET_NONE, Cell_As_Target(cell));
            break;
        case 15:
            Player_Assign_Mission(MISSION_SABOTAGE, TARGET_NONE, Cell_As_Target(cell));
            break;
        default: break;
    }
}

RadioMessageType FootClass::Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param)
{
    GAME_ASSERT(IsActive);
    switch (message) {
        case RADIO_TRYING_TO_LOAD:
            // The base still handles the message, but its answer is replaced: an object on its way
            // in, or about to be, agrees to the loading.
            if (Mission == MISSION_ENTER || MissionQueue == MISSION_ENTER) {
                TechnoClass::Receive_Message(from, message, param);
                return RADIO_ROGER;
            }
            break;

        case RADIO_MOVE_HERE:
            if (TARGET(param) != Destination) {
                // Being told to move to the cell it already stands in gets a different answer, so
                // the sender can tell arrival from an order accepted.
                if (TARGET(param) == Cell_As_Target(Cell_Of_Coord(Center_Coord()))) return RADIO_YEA_NOW_WHAT;
                if (Mission == MISSION_GUARD && MissionQueue == MISSION_NONE) {
                    Assign_Mission(MISSION_MOVE);
                    Start_Queued_Mission();
                }
                Assign_Destination(TARGET(param));
                // Clears the mission's wait, so that the new destination is acted on without
                // sitting out the old delay.
                MissionTimer = 0;
            }
            return RADIO_ROGER;

        case RADIO_NEED_TO_MOVE:
            // The destination is written back whatever the answer is. RADIO_NEGATIVE means the
            // object is still on its way; RADIO_ROGER means it has nowhere to go.
            param = int32_t(Destination);
            return Destination != TARGET_NONE ? RADIO_NEGATIVE : RADIO_ROGER;

        case RADIO_RUN_AWAY:
            // Only a destination that is the sender itself is dropped. A sleeping object is woken
            // before it scatters, and the message then still goes to the base.
            if (from != nullptr && Destination == As_Target(from)) Assign_Destination(TARGET_NONE);
            if (Mission == MISSION_SLEEP) {
                Assign_Mission(MISSION_GUARD);
                Start_Queued_Mission();
            }
            Scatter(0, true, true);
            break;

        case RADIO_REPAIR:
            if (Destination != TARGET_NONE) return RADIO_NEGATIVE;
            break;

        default: break;
    }
    return TechnoClass::Receive_Message(from, message, param);
}

ResultType FootClass::Take_Damage(int& damage, int distance, int warhead, TechnoClass* source, bool forced)
{
    GAME_ASSERT(IsActive);
    ResultType result = TechnoClass::Take_Damage(damage, distance, warhead, source, forced);
    // For a team member the team decides how to react, and none of the single object's responses
    // below are run.
    if (result != DAMAGE_NONE && Team.Is_Valid()) {
        Team->Member_Damaged(this, result, source);
        return result;
    }
    // Unhurt objects have nothing to react to, and a destroyed one must not be given new orders.
    if (result == DAMAGE_NONE || result == DAMAGE_DESTROYED) return result;
    if (source != nullptr && Mission == MISSION_STICKY) Enter_Idle_Mode(false);

    bool human = House.Is_Valid() && House->IsHuman;
    const TechnoTypeClass& type = Techno_Type_Class();
    // A healer or an unarmed object has nothing to answer with.
    bool answers = source != nullptr && House.Is_Valid() && !House->Is_Ally(source) && Average_Damage(-1) > 0;
    if (answers && source->What_Am_I() == RTTI_INFANTRY &&
        static_cast<const InfantryTypeClass&>(source->Type_Class()).IsCanine) {
        answers = false;  // a dog's bite is not worth turning on
    }
    // Only the primary weapon is looked at here, and a missing weapon or projectile counts as
    // unable to answer. An object without anti-air fire therefore does not turn on an aircraft.
    if (answers && source->What_Am_I() == RTTI_AIRCRAFT) {
        answers = type.Primary != nullptr && type.Primary->Projectile != nullptr && type.Primary->Projectile->IsAntiAir;
    }
    if (answers && Target != TARGET_NONE) {
        // With a target already chosen, a human house's object switches only if IsSmartDefense is
        // set. For either kind of house, an armed target in range is kept, so that fire is not
        // drawn away from a threat it is already fighting.
        if (human && !Rules.IsSmartDefense) answers = false;
        const TechnoClass* current = As_Techno(Target);
        if (current != nullptr && current->Is_Weapon_Equipped() && In_Range_Of_Target(Target, 0)) answers = false;
    }
    if (answers) {
        switch (Mission) {
            case MISSION_AMBUSH:
            case MISSION_GUARD:
            case MISSION_RESCUE:
            case MISSION_GUARD_AREA:
            case MISSION_ATTACK:
                // Computer objects go hunting after the source at any distance. A person's object
                // turns on it only when it is in range, and otherwise at most scatters. Other
                // missions fall through to the general scatter at the end.
                if (!human) {
                    Assign_Mission(MISSION_HUNT);
                    Start_Queued_Mission();
                    Assign_Target(As_Target(source));
                } else if (In_Range_Of_Object(source, 0)) {
                    Assign_Target(As_Target(source));
                } else if (Rules.PlayerScatter) {
                    Scatter(0, true);
                }
                return result;
            default: break;
        }
    }

    // An idle object steps aside when hit without being able to answer. One that is driving,
    // fighting or heading somewhere keeps at it, and a person's object needs PlayerScatter for
    // this.
    if (!IsDriving && Target == TARGET_NONE && Destination == TARGET_NONE && What_Am_I() != RTTI_AIRCRAFT &&
        !(human && !Rules.PlayerScatter)) {
        Scatter(0, true);
    }
    return result;
}

namespace {

// Whether any building of the heap is a gap generator: looked for again
// only when a building was made or freed since (a building's type never
// changes), so that a cell entry need not read every building.
bool Gap_Generator_Built()
{
    static bool known = false;
    static uint32_t changes = 0;
    static bool built = false;
    // The known flag is needed for the first call: the heap's change count may itself be 0, which
    // would match the starting value and skip the first look.
    if (!known || changes != Buildings.Changes()) {
        known = true;
        changes = Buildings.Changes();
        built = false;
        for (int i = 0; i < Buildings.Count() && !built; ++i) {
            const BuildingClass* building = Buildings.Active_Ptr(i);
            built = building != nullptr && building->Class.Is_Valid() && building->Class->ID == BUILDING_GAP;
        }
    }
    return built;
}

}  // namespace

void FootClass::Cell_Entry_Process(int stage)
{
    GAME_ASSERT(IsActive);
    CELL cell = Cell_Of_Coord(Center_Coord());
    // The work below belongs to stage 2 inside the map; for other stages only the base call at the
    // end is run.
    if (stage == 2 && Map.Is_Valid_Cell(cell)) {
        IsSortedLower = 0;

        // A sensor beside a cloaked enemy gives it away.
        if (CloakState == CLOAKED) {
            for (int direction = 0; direction < 8; ++direction) {
                CELL next = Adjacent_Cell(cell, direction);
                if (next == -1 || !Map.In_Playfield(next)) continue;
                TechnoClass* techno = Map[next].Techno_At_Point(0, 0);
                if (techno != nullptr && House.Is_Valid() && !House->Is_Ally(techno) &&
                    techno->Techno_Type_Class().HasSensors) {
                    Force_Uncloak();
                    break;
                }
            }
        }

        // Within range of what it hunts, it goes no farther.
        if (Target != TARGET_NONE && (Mission == MISSION_ATTACK || Mission == MISSION_GUARD_AREA ||
                                      Mission == MISSION_HUNT || Mission == MISSION_RESCUE)) {
            const TechnoClass* techno = As_Techno(Target);
            bool in_range;
            // A moving target is measured at the point it is driving to, since it will soon be
            // there. The cast holds because a combat object that is not a building is a mobile
            // one.
            if (techno != nullptr && techno->What_Am_I() != RTTI_BUILDING) {
                in_range = In_Range_Of_Coord(static_cast<const FootClass*>(techno)->Current_Step_Coord(), 0);
            } else {
                in_range = In_Range_Of_Target(Target, 0);
            }
            if (in_range) {
                // Written directly instead of through Assign_Destination, so PathThreshold keeps
                // its level. The path is cleared with it, or the object would carry on along the
                // old steps.
                Destination = TARGET_NONE;
                Clear_Path();
            }
        }

        // A cloaked object sets off none of the triggers below. The state is read again here, as
        // Force_Uncloak above may have changed it.
        if (CloakState != CLOAKED) {
            if (Map[cell].CellTrigger.Is_Valid()) {
                Map[cell].CellTrigger->Check_And_Fire(EVENT_ENTERED_BY, this, cell);
                // A trigger's action may end the object, so it is tested after each firing. The
                // early return also skips the base call, which must not run on an object that is
                // gone.
                if (!IsActive) return;
            }
            // The lines across the playfield through the cell (none to
            // look for while no trigger exists).
            int row = (cell >> 7) & 127;
            int column = cell & 127;
            const bool crossings = Triggers.Count() != 0;
            // A trigger anywhere on the object's row counts as a horizontal line through it. The
            // firing is given the trigger's own cell, not the cell the object entered.
            for (int x = Map.PlayfieldX; crossings && x < Map.PlayfieldX + Map.PlayfieldWidth; ++x) {
                CELL at = CELL(x + MAP_CELL_W * row);
                if (!Map[at].CellTrigger.Is_Valid()) continue;
                if (!Map[at].CellTrigger->Has_Event(EVENT_CROSSES_HORIZONTAL_LINE)) continue;
                Map[at].CellTrigger->Check_And_Fire(EVENT_CROSSES_HORIZONTAL_LINE, this, at);
                if (!IsActive) return;
            }
            // The same along the object's column, for vertical lines.
            for (int y = Map.PlayfieldY; crossings && y < Map.PlayfieldY + Map.PlayfieldHeight; ++y) {
                CELL at = CELL(column + MAP_CELL_W * y);
                if (!Map[at].CellTrigger.Is_Valid()) continue;
                if (!Map[at].CellTrigger->Has_Event(EVENT_CROSSES_VERTICAL_LINE)) continue;
                Map[at].CellTrigger->Check_And_Fire(EVENT_CROSSES_VERTICAL_LINE, this, at);
                if (!IsActive) return;
            }
            // The map's triggers watch whole zones: any cell of the zone of
            // a trigger's cell is its ground.
            // A trigger leaving the list (its own firing, or an action's)
            // moves the walk's index back; a walk inside this one keeps
            // this one's place.
            int zone = Map[cell].ZoneNumber;
            int32_t outer = MapTriggerIndex;
            for (MapTriggerIndex = 0; MapTriggerIndex < MapTriggers.Count(); ++MapTriggerIndex) {
                TriggerClass* trigger = MapTriggers[MapTriggerIndex];
                if (trigger == nullptr || !Map.Is_Valid_Cell(trigger->Cell)) continue;
                if (Map[trigger->Cell].ZoneNumber != zone || !trigger->Has_Event(EVENT_ZONE_ENTRY_BY)) continue;
                trigger->Check_And_Fire(EVENT_ZONE_ENTRY_BY, this, cell);
                // Leaves by break, not return, so that MapTriggerIndex is put back before the
                // method ends. A return here would leave an outer walk with the wrong index.
                if (!IsActive) break;
            }
            MapTriggerIndex = outer;
            if (!IsActive) return;
        }

        // Coming near a gap generator of another house makes it lay its
        // shroud again on its next pass, so that what it hides stays
        // hidden from the newcomer.
        COORDINATE centre = Center_Coord();
        // The cached test stands in the loop condition, so with no gap generator built the loop
        // ends before reading a single building.
        for (int i = 0; Gap_Generator_Built() && i < Buildings.Count(); ++i) {
            BuildingClass* building = Buildings.Active_Ptr(i);
            // The house first: it is read without going through the heaps.
            if (building == nullptr || building->House.ID == House.ID || building->IsInLimbo) continue;
            if (!building->Class.Is_Valid() || building->Class->ID != BUILDING_GAP) continue;
            // The division drops the fraction: with GapRadius 10 the limit is 16, so a distance of
            // 4095 gives 15 and counts, while 4096 does not.
            if (Distance_Between(centre, building->Center_Coord()) / 256 < Rules.GapRadius + 6) {
                building->IsJamming = false;
            }
        }
    }
    TechnoClass::Cell_Entry_Process(stage);
}

void FootClass::Detach_All(bool everything)
{
    GAME_ASSERT(IsActive);
    // The team lets go of its member before the base detaches the rest. While ScenarioInitDepth is
    // not 0 the team is left untouched.
    if (Team.Is_Valid() && ScenarioInitDepth == 0) Team->Remove_Member(this);
    TechnoClass::Detach_All(everything);
}

void FootClass::Death_Announcement(const TechnoClass*) const
{
    GAME_ASSERT(IsActive);
    // Only losses of the player's own house are spoken, and nothing is said while there is no
    // player.
    if (PlayerPtr == nullptr || !(House == PlayerPtr)) return;
    Speak(What_Am_I() == RTTI_VESSEL ? VOX_SHIP_LOST : VOX_UNIT_LOST);
}

bool FootClass::Can_Sell() const
{
    GAME_ASSERT(IsActive);
    RTTIType kind = What_Am_I();
    // The order of these tests matters: the radio partner must exist and be a building before it
    // is cast. The object must also stand within 128 of the building's centre; merely being in
    // contact on the way there is not enough. Infantry gets the base class's answer.
    if ((kind == RTTI_AIRCRAFT || kind == RTTI_UNIT || kind == RTTI_VESSEL) && Radio != nullptr &&
        Radio->What_Am_I() == RTTI_BUILDING &&
        static_cast<const BuildingClass*>(Radio.Get())->Techno_Type_Class().ID == BUILDING_FIX &&
        Distance_Between(Center_Coord(), Radio->Center_Coord()) < 128) {
        return true;
    }
    return TechnoClass::Can_Sell();
}

void FootClass::Sell_Back(int control)
{
    GAME_ASSERT(IsActive);
    if (control == 0) return;
    if (PlayerPtr != nullptr && House == PlayerPtr) {
        Speak(VOX_UNIT_SOLD);
        Play_Sound_Effect(Sound_Effect_By_Name("CASHTURN"));
    }
    // The refund is worked out while the object is still whole and on the map, before it is halted
    // and removed.
    if (House.Is_Valid()) House->Refund_Money(Refund_Amount());
    Halt_All_Activity();
    Limbo();
    // The object is gone when this returns, so a caller must not use its pointer afterwards. With
    // control 0 nothing was done and the object still exists.
    delete this;
}
