// Damage of a warhead against an armour class over a distance.
#include <gtest/gtest.h>

#include <climits>

#include "effects/weapon.h"
#include "model/combat.h"
#include "shell/rules.h"
#include "shell/special.h"
#include "heapfixture.h"

TEST(ModifyDamage, WarheadArmourAndDistance)
{
    GameHeaps heaps(RulesClass(), true);
    Rules.MinDamage = 1;
    Rules.MaxDamage = 1000;
    // HE falls off every 2 leptons here (a spread of 0), at full damage
    // against armour 0 and half against armour 2.
    WarheadTypeClass* he = WarheadTypeClass::Type_By_Index(1);
    ASSERT_NE(he, nullptr);
    he->Spread = 0;
    he->Verses[2] = FixedClass(1, 2);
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
        {101, 1, 2, 0, 51},      // half, rounded
        {-50, 1, 0, 7, -50},     // healing at the point of impact on armour 0
        {-50, 1, 0, 8, 0},
        {-50, 1, 1, 0, 0},
        {100, -1, 0, 0, 0},      // no warhead
        {100, 99, 0, 0, 0},      // a number that names no warhead
        {0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Modify_Damage(c.damage, c.warhead, c.armor, c.distance), c.result)
            << c.damage << " at " << c.distance << " armour " << c.armor;
    }
    SpecialFlags |= SPECIAL_NO_DAMAGE;
    EXPECT_EQ(Modify_Damage(100, 1, 0, 0), 0);
    SpecialFlags &= ~SPECIAL_NO_DAMAGE;
}

TEST(ModifyDamage, LargeRulesValuesAreCappedNotWrapped)
{
    GameHeaps heaps(RulesClass(), true);
    WarheadTypeClass* he = WarheadTypeClass::Type_By_Index(1);
    ASSERT_NE(he, nullptr);
    he->Spread = 0;
    he->Verses[0] = FixedClass::From_Raw(0xFFFF);  // just under 256 times
    Rules.MaxDamage = INT_MAX;
    Rules.MinDamage = 1;
    // The factor times the damage passes 32 bits; held at what an int holds.
    EXPECT_EQ(Modify_Damage(INT_MAX, 1, 0, 0), INT_MAX);
    EXPECT_EQ(Modify_Damage(1 << 24, 1, 0, 0), INT_MAX);
    // Within 32 bits it is exact: (damage * raw + 128) >> 8.
    EXPECT_EQ(Modify_Damage(1000, 1, 0, 0), int((1000LL * 0xFFFF + 128) >> 8));
    // Divided by the distance steps after the product, not before.
    EXPECT_EQ(Modify_Damage(1 << 23, 1, 0, 32), int((((1LL << 23) * 0xFFFF + 128) >> 8) / 16));
    Rules.MaxDamage = 1000;
    EXPECT_EQ(Modify_Damage(INT_MAX, 1, 0, 0), 1000);
}
