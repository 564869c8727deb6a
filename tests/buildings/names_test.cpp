/*
 * Checks that building names are found whatever their letter case, with -1 for an unknown one, and
 * that type numbers turn into mask bits.
 */
#include <gtest/gtest.h>

#include "buildings/buildingtype.h"

namespace {

TEST(BuildingNames, LookupsAndMaskBits)
{
    EXPECT_EQ(BuildingTypeClass::Type_From_Name("atek"), 0);
    EXPECT_EQ(BuildingTypeClass::Type_From_Name("TSLA"), 31);
    EXPECT_EQ(BuildingTypeClass::Type_From_Name("weaf"), 32);
    EXPECT_EQ(BuildingTypeClass::Type_From_Name("V19"), 63);
    EXPECT_EQ(BuildingTypeClass::Type_From_Name("BRL3"), 83);
    EXPECT_EQ(BuildingTypeClass::Type_From_Name("V38"), -1);

    // Only types 0 to 31 have a bit; the rest are refused, not folded.
    EXPECT_EQ(Building_Type_Bit(0), 1u);
    EXPECT_EQ(Building_Type_Bit(31), 0x80000000u);
    // Shifting a 32-bit value by 32 is undefined in C++, so the range must be tested before the
    // shift.
    EXPECT_EQ(Building_Type_Bit(32), 0u);
    EXPECT_EQ(Building_Type_Bit(64), 0u);
    EXPECT_EQ(Building_Type_Bit(-1), 0u);
}

}  // namespace
