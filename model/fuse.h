// The fuse of a projectile: a timer that sets it off by itself, an arming
// delay during which it cannot go off, and a proximity test against the
// target point. An 8-byte record saved with its owner.
#pragma once

#include <cstdint>

#include "model/coord.h"

class BulletFuseClass {
public:
    BulletFuseClass() : Timer(0), ArmingDelay(0), TargetCoord(0), LastDistance(0) {}

    // Sets the fuse toward the target; the timer is at least the arming
    // delay, and both are at most 255.
    void Set_Fuse(COORDINATE location, COORDINATE target, int timer, int arming);

    // Once per projectile step: true when the projectile must detonate now
    // (the timer ran out, it is within 16 leptons, or it has passed its
    // closest point within 256 leptons). Never true while arming.
    bool Check_Fuse(COORDINATE location);

    uint8_t Timer;          // steps until the fuse goes off by itself
    uint8_t ArmingDelay;    // steps before the fuse may fire
    COORDINATE TargetCoord;
    uint16_t LastDistance;  // the distance to the target at the last check
} __attribute__((packed));
static_assert(sizeof(BulletFuseClass) == 8);
