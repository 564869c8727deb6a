/*
 * Scores one object as a defender: early exits settle those already engaged or unavailable, the
 * rest get threat times 256, divided by travel steps when out of range.
 */
#include "model/foot.h"

#include "model/technotype.h"
#include "shell/gameassert.h"

int FootClass::Defender_Rating(const ObjectClass* attacker) const
{
    GAME_ASSERT(IsActive);
    if (attacker == nullptr) return 0;
    if (Target == As_Target(attacker)) return -Threat_Value();

    const TechnoClass* target = As_Techno(Target);
    // Only a target with a primary weapon rules the object out.
    if (target != nullptr && target->Techno_Type_Class().Primary != nullptr) return 0;
    if (Team.Is_Valid() || Mission == MISSION_HARVEST) return 0;
    int threat = Threat_Value();
    if (threat == 0) return 0;

    // 64 bits: a rules threat value times 256 may pass what an int holds.
    int64_t value = int64_t(threat) * 256;
    int gap = Distance_To_Target(As_Target(attacker)) - Weapon_Range(0);
    if (gap > 0) {
        int speed = Techno_Type_Class().MaxSpeed;
        // Keeps a zero speed out of the division.
        if (speed < 2) speed = 1;
        int steps = gap / speed;
        if (steps < 1) steps = 1;
        // Threat 10, gap 1000, speed 20: 2560 / 50 = 51.
        value /= steps;
        // However far, it stays above 0, which means none.
        if (value < 1) value = 1;
    }
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : int(value);
}
