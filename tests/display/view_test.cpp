// Placing the view: on a coordinate or the selection, on the player's
// forces at the start of a mission; and which infantry spots are free.
#include <gtest/gtest.h>

#include "buildings/building.h"
#include "display/display.h"
#include "model/fightfixture.h"
#include "units/unit.h"

namespace {

struct ViewWorld : FightWorld {
    ViewWorld()
    {
        Map.TacLeptonWidth = 20 * 256;
        Map.TacLeptonHeight = 16 * 256;
        Map.TacticalCoord = Map.DesiredTacticalCoord = XY_Coord(60 * 256, 60 * 256);
    }
    UnitClass* Own(int x, int y)
    {
        UnitClass* unit = Place_Unit(2, 1, x, y);
        if (unit != nullptr) unit->IsDiscoveredByPlayer = 1;
        return unit;
    }
};

TEST(ViewPlacement, CenterMapTakesTheCoordinateOrTheSelectionsMiddle)
{
    ViewWorld world;
    UnitClass* a = world.Own(30, 40);
    UnitClass* b = world.Own(36, 50);
    ASSERT_TRUE(a && b);
    const COORDINATE start = Map.DesiredTacticalCoord;
    struct Row {
        const char* What;
        COORDINATE Coord;
        int Selected;  // how many of the two are selected
        COORDINATE Expected;
    };
    // The middle of the two tanks' centres: (33.5, 45.5) cells.
    const Row rows[] = {
        {"a coordinate", XY_Coord(50 * 256, 60 * 256), 0, XY_Coord(40 * 256, 52 * 256)},
        {"a coordinate with a selection", XY_Coord(50 * 256, 60 * 256), 2, XY_Coord(40 * 256, 52 * 256)},
        {"one selected", 0, 1, XY_Coord(30 * 256 + 128 - 10 * 256, 40 * 256 + 128 - 8 * 256)},
        {"two selected", 0, 2, XY_Coord(23 * 256 + 128, 37 * 256 + 128)},
        {"nothing selected", 0, 0, start},
        {"near the corner: held to the playfield", XY_Coord(3 * 256, 2 * 256), 0, XY_Coord(256, 256)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        Unselect_All();
        if (row.Selected >= 1) { ASSERT_TRUE(a->Select()); }
        if (row.Selected >= 2) { ASSERT_TRUE(b->Select()); }
        Map.DesiredTacticalCoord = start;
        Map.Center_Map(row.Coord);
        EXPECT_EQ(Map.DesiredTacticalCoord, row.Expected);
    }
}

TEST(ViewPlacement, PlayerForcesSetHomeTheBookmarksAndTheView)
{
    ViewWorld world;
    // Nothing of the player's on the map: home is cell 0 and the view goes
    // to the playfield's corner.
    world.Place_Unit(2, 2, 90, 90);
    UnitClass* parked = new UnitClass(2, 1);  // never put down
    Map.Center_On_Player_Forces();
    EXPECT_EQ(CurrentScenario.Waypoints[WAYPOINT_HOME], 0);
    for (CELL bookmark : CurrentScenario.ViewBookmarks) EXPECT_EQ(bookmark, 0);
    EXPECT_EQ(Map.DesiredTacticalCoord, XY_Coord(256, 256));

    // Two tanks count once each, a building sixteen times; columns and rows
    // are averaged apart, the enemy and the tank off the map not at all.
    ASSERT_NE(world.Own(30, 40), nullptr);
    ASSERT_NE(world.Own(34, 44), nullptr);
    BuildingClass* yard = new BuildingClass(0, 1);
    ASSERT_NE(yard, nullptr);
    yard->Coord = Cell_Center_Coord(FightWorld::Cell(50, 60));
    yard->IsInLimbo = 0;
    CELL at = Cell_Of_Coord(yard->Center_Coord());
    int column = (30 + 34 + 16 * (at & 127)) / 18;
    int row = (40 + 44 + 16 * (at >> 7)) / 18;
    Map.Center_On_Player_Forces();
    CELL home = FightWorld::Cell(column, row);
    EXPECT_EQ(CurrentScenario.Waypoints[WAYPOINT_HOME], home);
    for (CELL bookmark : CurrentScenario.ViewBookmarks) EXPECT_EQ(bookmark, home);
    EXPECT_EQ(Map.DesiredTacticalCoord, Cell_Center_Coord(FightWorld::Cell(column - 10, row - 8)));
    yard->IsInLimbo = 1;
    delete yard;
    delete parked;
}

TEST(ViewPlacement, SpotUnoccupiedReadsTheSpotsOfTheCell)
{
    ViewWorld world;
    CELL cell = FightWorld::Cell(20, 20);
    COORDINATE centre = Cell_Center_Coord(cell);
    COORDINATE corner = centre - XY_Coord(64, 64);
    ASSERT_NE(CellClass::Spot_Index(centre), CellClass::Spot_Index(corner));
    EXPECT_TRUE(Map.Spot_Unoccupied(centre));
    EXPECT_TRUE(Map.Spot_Unoccupied(corner));
    Map[cell].OccupancyBits |= uint8_t(1u << CellClass::Spot_Index(corner));
    EXPECT_TRUE(Map.Spot_Unoccupied(centre));
    EXPECT_FALSE(Map.Spot_Unoccupied(corner));
    // A coordinate off the map's top or left counts as free.
    EXPECT_TRUE(Map.Spot_Unoccupied(XY_Coord(0xFF80, 0x0880)));
    EXPECT_TRUE(Map.Spot_Unoccupied(XY_Coord(0x0880, 0xFF80)));
    Map[cell].OccupancyBits = 0;
}

}  // namespace

// The shroud's edge of a revealed cell follows its unrevealed neighbours,
// each neighbour its own bit (north-east first, north last): every one of
// the 256 masks, set up as neighbours, gives its table entry; revealed all
// round it is plain ground, and with only north, east, south and west
// unrevealed (mask 170) it is drawn as black shroud.
TEST(ShroudEdge, EachMaskOfUnrevealedNeighboursGivesItsEntry)
{
    FightWorld world;
    const CELL cell = FightWorld::Cell(40, 40);
    // Directions 0 (north) to 7 (north-west); bit 7 is north, bit 0 the
    // direction after it.
    auto bit_of = [](int direction) { return (direction + 7) % 8; };
    for (int mask = 0; mask < 256; ++mask) {
        SCOPED_TRACE(mask);
        Map[cell].IsRevealed = 1;
        Map[cell].IsFullyVisible = 0;
        for (int direction = 0; direction < 8; ++direction) {
            Map[cell].Adjacent_Cell(direction).IsRevealed = (mask >> bit_of(direction) & 1) ? 0 : 1;
        }
        EXPECT_EQ(Map.Shroud_Edge(cell), ShroudEdgeTable[mask]);
    }
    EXPECT_EQ(ShroudEdgeTable[0], -1);
    EXPECT_EQ(ShroudEdgeTable[170], -2);
    EXPECT_EQ(ShroudEdgeTable[255], -2);
    // North alone or south alone unrevealed: an edge frame, not the same.
    EXPECT_GE(ShroudEdgeTable[128], 0);
    EXPECT_GE(ShroudEdgeTable[8], 0);
    EXPECT_NE(ShroudEdgeTable[128], ShroudEdgeTable[8]);
}
