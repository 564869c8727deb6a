#include "model/combat.h"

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
    damage = head->Verses[armor] * damage;
    if (damage != 0) {
        int step = head->Spread == 0 ? 2 : head->Spread * 5;
        int d = distance / step;
        if (d < 0) d = 0;
        if (d > 16) d = 16;
        if (d != 0) damage /= d;
        if (d < 4 && damage <= Rules.MinDamage) damage = Rules.MinDamage;
    }
    return damage < Rules.MaxDamage ? damage : Rules.MaxDamage;
}
