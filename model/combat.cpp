#include "model/combat.h"

#include <cstdint>

#include "effects/weapon.h"
#include "shell/rules.h"
#include "shell/special.h"

int Modify_Damage(int damage, int warhead, int armor, int distance)
{
    if (damage == 0 || (SpecialFlags & SPECIAL_NO_DAMAGE) != 0) return 0;
    const WarheadTypeClass* head = WarheadTypeClass::Type_By_Index(warhead);
    if (head == nullptr) return 0;

    if (damage < 0) return (distance < 8 && armor == 0) ? damage : 0;

    if (armor < 0 || armor >= WARHEAD_ARMOR_COUNT) armor = 0;
    // The product is taken in 64 bits: rules values may be as large as an
    // int holds, and a factor of up to 256 would overflow 32 bits.
    int64_t result = (int64_t(damage) * head->Verses[armor].Raw() + 128) >> 8;
    if (result != 0) {
        int64_t step = head->Spread == 0 ? 2 : int64_t(head->Spread) * 5;
        if (step < 1) step = 1;  // a negative spread falls off as 0 does not: every lepton
        int64_t d = distance / step;
        if (d < 0) d = 0;
        if (d > 16) d = 16;
        if (d != 0) result /= d;
        if (d < 4 && result < Rules.MinDamage) result = Rules.MinDamage;
    }
    return int(result < Rules.MaxDamage ? result : Rules.MaxDamage);
}
