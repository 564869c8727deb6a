/*
 * Checks that overlay and terrain lookups turn a name into its table index, accept lower case, and
 * give -1 for an unknown name or, for overlays, null; two theater rows are checked for their root
 * and suffix.
 */
#include <gtest/gtest.h>

#include "terrain/overlay.h"
#include "terrain/terrain.h"
#include "terrain/theater.h"

namespace {

TEST(TerrainNames, LookupsByName)
{
    EXPECT_EQ(OverlayTypeClass::Type_From_Name("gold01"), 5);
    EXPECT_EQ(OverlayTypeClass::Type_From_Name("FENC"), 23);
    EXPECT_EQ(OverlayTypeClass::Type_From_Name("WWCRATE"), 24);
    EXPECT_EQ(OverlayTypeClass::Type_From_Name("ROCK"), -1);
    EXPECT_EQ(OverlayTypeClass::Type_From_Name(nullptr), -1);

    EXPECT_EQ(TerrainTypeClass::Type_From_Name("t01"), 0);
    EXPECT_EQ(TerrainTypeClass::Type_From_Name("BOXES09"), 33);
    EXPECT_EQ(TerrainTypeClass::Type_From_Name("T04"), -1);

    EXPECT_STREQ(Theaters[THEATER_TEMPERATE].Root, "TEMPERAT");
    EXPECT_STREQ(Theaters[THEATER_INTERIOR].Suffix, "INT");
}

}  // namespace
