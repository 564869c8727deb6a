#include "model/fuse.h"

#include <algorithm>

namespace {
// The distance kept between checks is 16 bits; a longer one is held at the
// largest value instead of wrapping to a small one, which could fire the
// proximity test far from the target.
uint16_t Kept_Distance(int distance) { return uint16_t(std::min(distance, 0xFFFF)); }
}  // namespace

void BulletFuseClass::Set_Fuse(COORDINATE location, COORDINATE target, int timer, int arming)
{
    Timer = uint8_t(std::clamp(std::max(timer, arming), 0, 255));
    ArmingDelay = uint8_t(std::clamp(arming, 0, 255));
    TargetCoord = target;
    LastDistance = Kept_Distance(Distance_Between(location, target));
}

bool BulletFuseClass::Check_Fuse(COORDINATE location)
{
    if (Timer > 0) Timer--;
    if (ArmingDelay > 0) {
        ArmingDelay--;
        return false;
    }
    if (Timer == 0) return true;
    int distance = Distance_Between(location, TargetCoord);
    if (distance < 16) return true;
    if (distance < 256 && distance > LastDistance) return true;
    LastDistance = Kept_Distance(distance);
    return false;
}
