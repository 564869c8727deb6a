/*
 * Looks up weapon, projectile, animation and armour names directly, with no rules read and no
 * heaps built here. Case does not matter, and a name must match whole, so "FBALL" does not find
 * "FBALL1".
 */
#include <gtest/gtest.h>

#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"

namespace {

TEST(EffectNames, LookupsByName)
{
    EXPECT_EQ(WeaponTypeClass::Type_From_Name("colt45"), 0);
    EXPECT_EQ(WeaponTypeClass::Type_From_Name("Flamer"), 33);
    EXPECT_EQ(WeaponTypeClass::Type_From_Name("<none>"), -1);
    EXPECT_EQ(WeaponTypeClass::Type_From_Name(nullptr), -1);
    EXPECT_EQ(BulletTypeClass::Type_From_Name("heatseeker"), 5);

    // Shared animation names give their first type.
    EXPECT_EQ(AnimTypeClass::Type_From_Name("samfire"), 25);
    EXPECT_EQ(AnimTypeClass::Type_From_Name("MINIGUN"), 33);
    EXPECT_EQ(AnimTypeClass::Type_From_Name("BURN-S"), 19);
    EXPECT_EQ(AnimTypeClass::Type_From_Name("FBALL"), -1);
    EXPECT_EQ(AnimTypeClass::Type_From_Name(""), -1);
    EXPECT_EQ(AnimTypeClass::Type_From_Name(nullptr), -1);
    EXPECT_STREQ(AnimTypeClass::Name_Of(-1), "");
    EXPECT_STREQ(AnimTypeClass::Name_Of(53), "ELECTRO");
    EXPECT_STREQ(AnimTypeClass::Name_Of(76), "TQUAKE");

    // An armour name that is unknown or null gives 0, not the -1 of the type lookups, so the
    // result still works as an index.
    EXPECT_EQ(Armor_By_Name("CONCRETE"), 4);
    EXPECT_EQ(Armor_By_Name("wood"), 1);
    EXPECT_EQ(Armor_By_Name("steel"), 0);
    EXPECT_EQ(Armor_By_Name(nullptr), 0);
}

}  // namespace
