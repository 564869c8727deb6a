// The ground vehicles and ships, which follow drive tracks from cell to
// cell.
#pragma once

#include <cstdint>

#include "model/foot.h"

class DriveClass : public FootClass {
public:
    // What driving over a cell does to what stands in it: nothing here.
    virtual void Crush_Cell(CELL cell, bool warning);
    // Turns the turret toward a facing; true when it points there.
    virtual bool Aim_Turret(int facing);

    bool Limbo() override;
    void Debug_Dump(DebugScreenClass* mono) const override;
    // Arriving in the destination's cell ends the move there.
    void Cell_Entry_Process(int stage) override;

    void Walk(RecordWalker& w);
    static constexpr int RecordSize = FootClass::RecordSize + 26;

    uint8_t IsHarvesting : 1;
    uint8_t IsTeleported : 1;   // moved away by the teleport and returns when TeleportTimer runs out
    uint8_t IsTurretLocked : 1;
    uint8_t IsDriveBit3 : 1;    // cleared and never set
    CountdownClass<FrameTickSource> TeleportTimer;
    COORDINATE TeleportOrigin;
    int32_t SpeedAccum;   // movement carried from one tick to the next
    int32_t TrackNumber;  // the track being driven, -1 none
    int32_t TrackIndex;   // the next step of the track

protected:
    DriveClass(RTTIType rtti, int32_t id, int house);
    DriveClass(RTTIType rtti, NoInitClass x) : FootClass(rtti, x) {}
};
