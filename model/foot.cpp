#include "model/foot.h"

#include "houses/house.h"
#include "library/mono.h"
#include "houses/team.h"
#include "model/savetimer.h"
#include "model/saveload.h"
#include "shell/gameassert.h"

FootClass::FootClass(RTTIType rtti, int32_t id, int house)
    : TechnoClass(rtti, id, house), IsTeamCleared(0), IsJoined(0), PlaysRefusal(0), NeedsFullLook(0), IsFiring(0),
      IsDeploying(0), IsRotating(0), IsDriving(0), IsSortedLower(0), IsFormation(0), IsNavQueueLoop(0), Speed(0),
      SpeedBias(FixedClass::From_Raw(256)), XFormOffset(FORMATION_NONE), YFormOffset(FORMATION_NONE),
      Destination(TARGET_NONE), SuspendedDestination(TARGET_NONE), NavQueue{}, Group(255), Member(nullptr),
      PathThreshold(1), PathDelay(0), TryTryAgain(10), RallyTimer(0), FormationSpeed(0), FormationMaxSpeed(0),
      HeadToCoord(0)
{
    for (uint8_t& step : Path) step = FACING_NONE_PATH;
}

COORDINATE FootClass::Current_Step_Coord() const
{
    GAME_ASSERT(IsActive);
    return HeadToCoord != 0 ? HeadToCoord : AbstractClass::Center_Coord();
}

bool FootClass::Start_Driver(COORDINATE& coord)
{
    GAME_ASSERT(IsActive);
    Stop_Driver();
    if (coord == 0) return false;
    HeadToCoord = coord;
    IsDriving = 1;
    return true;
}

bool FootClass::Stop_Driver()
{
    GAME_ASSERT(IsActive);
    if (HeadToCoord == 0) return false;
    HeadToCoord = 0;
    Set_Speed(0);
    IsDriving = 0;
    return true;
}

int FootClass::Offload_Cargo_Step(FootClass*)
{
    GAME_ASSERT(IsActive);
    return 0;
}

bool FootClass::Approach_Target()
{
    GAME_ASSERT(IsActive);
    return false;
}

void FootClass::Fixup_Path(uint8_t*)
{
    GAME_ASSERT(IsActive);
}

void FootClass::Set_Speed(int speed)
{
    GAME_ASSERT(IsActive);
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
    ObjectClass::Revealed_To(House);
    Clear_Path();
    return true;
}

void FootClass::Detach(TARGET target, bool everything)
{
    GAME_ASSERT(IsActive);
    bool was_target = target != TARGET_NONE && target == Target;
    TechnoClass::Detach(target, everything);
    if (target == TARGET_NONE) return;
    if (ArchiveTarget == target) ArchiveTarget = TARGET_NONE;
    if (SuspendedDestination == target) {
        SuspendedDestination = TARGET_NONE;
        SuspendedMission = MISSION_NONE;
    }
    if (Destination == target) {
        Destination = TARGET_NONE;
        Clear_Path();
        Restore_Mission();
    }
    int kept = 0;
    for (int i = 0; i < FOOT_NAV_QUEUE_LENGTH; ++i) {
        if (NavQueue[i] != target) NavQueue[kept++] = NavQueue[i];
    }
    while (kept < FOOT_NAV_QUEUE_LENGTH) NavQueue[kept++] = TARGET_NONE;
    if (was_target && House.Is_Valid() && House->IsHuman) Clear_Path();
}

void FootClass::Override_Mission(MissionType mission, TARGET target, TARGET destination)
{
    GAME_ASSERT(IsActive);
    SuspendedDestination = Destination;
    TechnoClass::Override_Mission(mission, target, destination);
    Assign_Destination(destination);
}

bool FootClass::Restore_Mission()
{
    GAME_ASSERT(IsActive);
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

void FootClass::Death_Announcement(const TechnoClass*) const
{
    GAME_ASSERT(IsActive);
}

void FootClass::Assign_Destination(TARGET target)
{
    GAME_ASSERT(IsActive);
    Destination = target;
    PathThreshold = 1;
}

void FootClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    uint16_t flags = Flag_Word();
    for (int bit = 0; bit <= 10; ++bit) {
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
    if (HeadToCoord != 0) {
        mono->Set_Cursor(51, 11);
        mono->Printf("%08X", unsigned(HeadToCoord));
    }
    TechnoClass::Debug_Dump(mono);
}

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

void FootClass::Walk(RecordWalker& w)
{
    TechnoClass::Walk(w);
    w.Bits("FootFlags", [&] { return uint32_t(Flag_Word()); }, [&](uint32_t v) { Set_Flag_Word(uint16_t(v)); }, 2);
    w.Int("Speed", Speed, 1);
    uint8_t spare[3] = {};
    w.Bytes("(speed spare)", spare, 3);
    w.Bits("SpeedBias", [&] { return SpeedBias.Raw(); }, [&](uint32_t v) { SpeedBias = FixedClass::From_Raw(uint16_t(v)); }, 2);
    w.Int("XFormOffset", XFormOffset, 4);
    w.Int("YFormOffset", YFormOffset, 4);
    w.Target("Destination", Destination);
    w.Target("SuspendedDestination", SuspendedDestination);
    for (TARGET& queued : NavQueue) w.Target("NavQueue", queued);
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
    w.Int("HeadToCoord", HeadToCoord, 4);
}

namespace {

// The mobile combat object a target number names; null for any other.
FootClass* As_Foot(uint32_t target)
{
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
    if (Team.ID != -1 && As_Team(Build_Target(RTTI_TEAM, uint32_t(Team.ID))) == nullptr) {
        Decode_Failed("Team", Build_Target(RTTI_TEAM, uint32_t(Team.ID)));
        Team.ID = -1;
    }
    for (TARGET& queued : NavQueue) Decode_Target("NavQueue", queued);
    Decode_Target("Destination", Destination);
    Decode_Target("SuspendedDestination", SuspendedDestination);
}
