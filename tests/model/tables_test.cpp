/*
 * Fixed entries of the shared tables are checked by position, along with the small numeric helpers
 * and the name lookup. The positions matter because an entry inserted or removed ahead of a
 * checked one shifts it and fails the test.
 */
#include "model/tables.h"

#include <gtest/gtest.h>

#include "model/names.h"

namespace {

TEST(SmallHelpers, ClampAndSixteenBitForms)
{
    EXPECT_EQ(Clamp(5, 10, 20), 10);
    EXPECT_EQ(Clamp(25, 10, 20), 20);
    EXPECT_EQ(Clamp(15, 10, 20), 15);
    // Bounds the wrong way round: the low test comes first.
    EXPECT_EQ(Clamp(15, 20, 10), 20);
    // 25 is not below 20, so the second test applies and gives 10.
    EXPECT_EQ(Clamp(25, 20, 10), 10);
    // As a signed 16-bit number 0x8000 is -32768, so it is the smaller of the two.
    EXPECT_EQ(Max_Int16(0x7FFF, 0x8000), 0x7FFF);
    EXPECT_EQ(Min_Int16(0x7FFF, 0x8000), -32768);
    EXPECT_EQ(Max_Int(-1, 3), 3);
    EXPECT_EQ(Min_Value(-1, 3), -1);
    EXPECT_EQ(Abs_Int(-7), 7);
    EXPECT_EQ(Max_Unsigned(0xFFFFFFFFu, 1), 0xFFFFFFFFu);
}

TEST(SharedTables, NamesByPosition)
{
    EXPECT_STREQ(MovieNames[0], "AAGUN");
    EXPECT_STREQ(MovieNames[21], "KORINTRO");
    EXPECT_STREQ(MovieNames[MOVIE_NAME_COUNT - 1], "TOOFAR");
    EXPECT_EQ(Name_Index(MovieNames, MOVIE_NAME_COUNT, "spy"), 90);
    EXPECT_EQ(Name_Index(CrateNames, CRATE_COUNT, "TIMEQUAKE"), 15);
    EXPECT_EQ(CrateShares[0], 50);
    EXPECT_EQ(CrateAnims[17], -1);
    EXPECT_EQ(SpecialWeaponTexts[8], 467);
    EXPECT_STREQ(QuarryNames[11], "Fake Buildings");
    EXPECT_STREQ(FormationNames[8], "Line E/W");
    // Case is ignored, but a mere prefix does not match, and null does not match even null.
    EXPECT_TRUE(Same_Name("Line e/w", FormationNames[8]));
    EXPECT_FALSE(Same_Name("Line", FormationNames[8]));
    EXPECT_FALSE(Same_Name(nullptr, nullptr));
}

}  // namespace

namespace {

TEST(SharedTables, LandTableStartsEmpty)
{
    EXPECT_STREQ(LandNames[2], "Water");
    EXPECT_EQ(LandTable[2].Speed[0].Raw(), 0);
    EXPECT_EQ(LandTable[8].Buildable, 0);
}

}  // namespace
