#include "model/drive.h"

#include "model/drivetrack.h"

#include "library/mono.h"
#include "model/savetimer.h"
#include "shell/gameassert.h"

DriveClass::DriveClass(RTTIType rtti, int32_t id, int house)
    : FootClass(rtti, id, house), IsHarvesting(0), IsTeleported(0), IsTurretLocked(0), IsDriveBit3(0),
      TeleportTimer(0), TeleportOrigin(0), SpeedAccum(0), TrackNumber(-1), TrackIndex(0)
{
}

void DriveClass::Crush_Cell(CELL, bool)
{
    GAME_ASSERT(IsActive);
}

bool DriveClass::Aim_Turret(int)
{
    GAME_ASSERT(IsActive);
    return true;
}

bool DriveClass::Limbo()
{
    GAME_ASSERT(IsActive);
    if (!IsInLimbo) Stop_Driver();
    return FootClass::Limbo();
}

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

void DriveClass::Debug_Dump(DebugScreenClass* mono) const
{
    GAME_ASSERT(IsActive);
    mono->Fill_Attribute(66, 14, 12, 1, IsTeleported ? 112 : 2);
    FootClass::Debug_Dump(mono);
}

void DriveClass::Walk(RecordWalker& w)
{
    FootClass::Walk(w);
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
    w.Int("TrackNumber", TrackNumber, 4, -1, TRACK_CONTROL_COUNT - 1);
    w.Int("TrackIndex", TrackIndex, 4, 0, DRIVE_TRACK_STEPS_MAX - 1);
}
