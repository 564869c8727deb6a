/*
 * Runs an object's current order by calling its handler whenever a countdown reaches zero, and
 * reloads the countdown with the frames the handler returns. New orders only enter a queue:
 * Per_Tick_Logic does not look at it, so an order given by Assign_Mission takes effect once
 * Start_Queued_Mission is called. Override_Mission and Restore_Mission put one order aside and
 * bring it back through that same queue. Set_Mission is the one way past it.
 */
#include "model/mission.h"

#include "library/mono.h"
#include "model/names.h"
#include "model/savetimer.h"
#include "shell/gameassert.h"

namespace {

// Indexed by the MissionType value, so the order here must follow the enum: entry 18, "Selling",
// is MISSION_DECONSTRUCTION.
const char* const MissionNames[MISSION_COUNT] = {
    "Sleep",  "Attack", "Move",     "QMove",    "Retreat", "Guard",        "Sticky",  "Enter",
    "Capture", "Harvest", "Area Guard", "Return", "Stop",    "Ambush",       "Hunt",    "Unload",
    "Sabotage", "Construction", "Selling", "Repair", "Rescue", "Missile", "Harmless",
};

// The frames every handler of this layer waits: 30 seconds.
constexpr int MISSION_DEFAULT_DELAY = 450;

}  // namespace

MissionClass::MissionClass(RTTIType rtti, int32_t id)
    : ObjectClass(rtti, id), Mission(MISSION_NONE), SuspendedMission(MISSION_NONE), MissionQueue(MISSION_NONE),
      MissionStatus(0), MissionTimer(0)
{
}

MissionType MissionClass::Get_Mission() const
{
    GAME_ASSERT(IsActive);
    // An object with no current order reports the one it is waiting to start.
    return Mission == MISSION_NONE ? MissionQueue : Mission;
}

void MissionClass::Assign_Mission(MissionType mission)
{
    GAME_ASSERT(IsActive);
    // Converted before the comparison below, so a QMove given to an object already on Move is
    // ignored too.
    if (mission == MISSION_QMOVE) mission = MISSION_MOVE;
    // Leaves the queue as it is: with Guard current and Attack queued, assigning Guard again keeps
    // Attack waiting.
    if (mission == MISSION_NONE || mission == Mission) return;
    MissionQueue = mission;
}

bool MissionClass::Start_Queued_Mission()
{
    GAME_ASSERT(IsActive);
    if (MissionQueue == MISSION_NONE) return false;
    Mission = MissionQueue;
    MissionQueue = MISSION_NONE;
    // A zero timer lets the new handler run at the next tick instead of waiting out the old
    // order's delay, and status 0 starts it at its first step.
    MissionTimer = 0;
    MissionStatus = 0;
    return true;
}

int MissionClass::Mission_Sleep() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Ambush() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Attack() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Capture() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Guard() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Area_Guard() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Harvest() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Hunt() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Move() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Retreat() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Return() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Stop() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Unload() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Enter() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Construction() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Selling() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Repair() { return MISSION_DEFAULT_DELAY; }
int MissionClass::Mission_Missile() { return MISSION_DEFAULT_DELAY; }

void MissionClass::Set_Mission(MissionType mission)
{
    GAME_ASSERT(IsActive);
    Mission = mission;
    MissionQueue = MISSION_NONE;
}

void MissionClass::Override_Mission(MissionType mission, TARGET, TARGET)
{
    GAME_ASSERT(IsActive);
    // Read before Assign_Mission overwrites the queue. With Guard current and Move queued, it is
    // Move that is put aside.
    SuspendedMission = MissionQueue != MISSION_NONE ? MissionQueue : Mission;
    Assign_Mission(mission);
}

bool MissionClass::Restore_Mission()
{
    GAME_ASSERT(IsActive);
    if (SuspendedMission == MISSION_NONE) return false;
    // Goes through the queue like any other order, so the restored mission still has to be
    // started.
    Assign_Mission(SuspendedMission);
    SuspendedMission = MISSION_NONE;
    return true;
}

void MissionClass::Per_Tick_Logic()
{
    GAME_ASSERT(IsActive);
    // The fall is advanced first, so an object that lands in this tick already has Height 0 at the
    // test below.
    ObjectClass::Per_Tick_Logic();

    // Still falling (a parachute drop): no orders until it lands.
    RTTIType kind = What_Am_I();
    if ((kind == RTTI_INFANTRY || kind == RTTI_UNIT || kind == RTTI_VESSEL) && Height > 0) return;
    if (MissionTimer.Value() != 0) return;
    if (Strength == 0) return;

    int delay = 0;
    // Some orders share a handler and differ only in their value. The default takes Sleep,
    // Harmless and MISSION_NONE, so an object whose first order is still queued sleeps here.
    switch (Mission) {
        case MISSION_ATTACK: delay = Mission_Attack(); break;
        case MISSION_MOVE:
        case MISSION_QMOVE: delay = Mission_Move(); break;
        case MISSION_RETREAT: delay = Mission_Retreat(); break;
        case MISSION_GUARD:
        case MISSION_STICKY: delay = Mission_Guard(); break;
        case MISSION_ENTER: delay = Mission_Enter(); break;
        case MISSION_CAPTURE:
        case MISSION_SABOTAGE: delay = Mission_Capture(); break;
        case MISSION_HARVEST: delay = Mission_Harvest(); break;
        case MISSION_GUARD_AREA: delay = Mission_Area_Guard(); break;
        case MISSION_RETURN: delay = Mission_Return(); break;
        case MISSION_STOP: delay = Mission_Stop(); break;
        case MISSION_AMBUSH: delay = Mission_Ambush(); break;
        case MISSION_HUNT:
        case MISSION_RESCUE: delay = Mission_Hunt(); break;
        case MISSION_UNLOAD: delay = Mission_Unload(); break;
        case MISSION_CONSTRUCTION: delay = Mission_Construction(); break;
        case MISSION_DECONSTRUCTION: delay = Mission_Selling(); break;
        case MISSION_REPAIR: delay = Mission_Repair(); break;
        case MISSION_MISSILE: delay = Mission_Missile(); break;
        default: delay = Mission_Sleep(); break;
    }
    // A handler may have destroyed the object (a unit that unloads itself
    // into a building): its slot is not touched again.
    if (!IsActive) return;
    // A negative delay means run again next tick; cast unchecked, -1 would become a wait of over
    // four billion frames.
    MissionTimer = delay < 0 ? 0u : uint32_t(delay);
}

void MissionClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    mono->Set_Cursor(1, 9);
    // The padded widths wipe out what a longer name left on the screen before.
    mono->Printf("%-14s", Mission_Name(Mission));
    mono->Set_Cursor(16, 9);
    mono->Printf("%-12s", Mission_Name(MissionQueue));
    mono->Set_Cursor(1, 7);
    mono->Printf("%3d", int(MissionTimer.Value()));
    mono->Set_Cursor(6, 7);
    mono->Printf("%2d", int(MissionStatus));
    ObjectClass::Debug_Dump(mono);
}

MissionType MissionClass::Mission_From_Name(const char* name)
{
    // Name_Index answers -1 for an unknown or null name, which is exactly MISSION_NONE, so the
    // cast needs no extra case.
    return MissionType(Name_Index(MissionNames, MISSION_COUNT, name));
}

const char* MissionClass::Mission_Name(MissionType mission)
{
    // Keeps MISSION_NONE, which is -1, from indexing in front of the table.
    if (mission < 0 || mission >= MISSION_COUNT) return "None";
    return MissionNames[mission];
}

bool MissionClass::Is_Recruitable_Mission(MissionType mission)
{
    switch (mission) {
        case MISSION_SLEEP:
        case MISSION_STICKY:
        case MISSION_GUARD_AREA:
        case MISSION_HUNT:
        case MISSION_HARMLESS: return false;
        default: return true;
    }
}

void MissionClass::Walk(RecordWalker& w)
{
    ObjectClass::Walk(w);
    // The order and widths of these calls are the record's layout, and RecordSize in the header
    // counts them, so a change here must be made there as well. The bounds run from -1 to 22, the
    // values the enum defines.
    w.Int("Mission", Mission, 1, MISSION_NONE, MISSION_COUNT - 1);
    w.Int("SuspendedMission", SuspendedMission, 1, MISSION_NONE, MISSION_COUNT - 1);
    w.Int("MissionQueue", MissionQueue, 1, MISSION_NONE, MISSION_COUNT - 1);
    w.Int("MissionStatus", MissionStatus, 4);
    Walk_Countdown(w, "MissionTimer", MissionTimer);
}
