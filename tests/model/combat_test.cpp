// Damage of a warhead against an armour class over a distance.
#include <gtest/gtest.h>

#include "effects/weapon.h"
#include "model/combat.h"
#include "shell/rules.h"
#include "shell/special.h"

TEST(ModifyDamage, WarheadArmourAndDistance)
{
    // The warhead table gives every warhead full damage against every
    // armour and a spread of 0 until the warhead rules are read; HE is 1.
    RulesClass saved = Rules;
    Rules.MinDamage = 1;
    Rules.MaxDamage = 1000;
    struct Case {
        int damage, warhead, armor, distance, result;
    } cases[] = {
        {100, 1, 0, 0, 100},     // at the point of impact
        {100, 1, 0, 1, 100},     // d = 0
        {100, 1, 0, 4, 50},      // d = 2
        {100, 1, 0, 32, 6},      // d = 16 (the most), no minimum from d = 4
        {100, 1, 0, 5000, 6},    // d held at 16
        {1, 1, 0, 6, 1},         // d = 3 lifts 0 to the minimum
        {3, 1, 0, 8, 0},         // d = 4: no minimum
        {5000, 1, 0, 0, 1000},   // the maximum
        {-50, 1, 0, 7, -50},     // healing at the point of impact on armour 0
        {-50, 1, 0, 8, 0},
        {-50, 1, 1, 0, 0},
        {100, -1, 0, 0, 0},      // no warhead
        {0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Modify_Damage(c.damage, c.warhead, c.armor, c.distance), c.result)
            << c.damage << " at " << c.distance << " armour " << c.armor;
    }
    SpecialFlags |= SPECIAL_NO_DAMAGE;
    EXPECT_EQ(Modify_Damage(100, 1, 0, 0), 0);
    SpecialFlags &= ~SPECIAL_NO_DAMAGE;
    Rules = saved;
}
