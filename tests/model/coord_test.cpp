/*
 * Checks the map geometry: packing coordinates and cells, distances, moves along a facing, random
 * scatter, and the lists of cells that an image or rectangle touches. A coordinate has y in its
 * high 16 bits and x in its low 16, and in each half the upper byte is the cell and the lower byte
 * the lepton within it. The map is 128 cells wide, so an offset of 128 means one row down. Moves
 * take their steps from SineTable, and scattering is a move along a facing drawn from the
 * scenario's SyncRandom, which is why the scatter tests save and restore that generator.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/coord.h"
#include "shell/scenario.h"

namespace {

// Copies the offsets up to REFRESH_EOL and leaves the marker out, so an empty list gives an empty
// vector. Nothing else ends the loop, so the list must carry the marker.
std::vector<int> List_Of(const int16_t* list)
{
    std::vector<int> out;
    while (*list != REFRESH_EOL) out.push_back(*list++);
    return out;
}

// Each axis is cut to 16 bits on its own, so a negative or too large value wraps without
// disturbing the other axis.
constexpr COORDINATE At(int x, int y) { return XY_Coord(uint16_t(x), uint16_t(y)); }

}  // namespace

TEST(Coord, SineTableMatchesItsKnownPoints)
{
    EXPECT_EQ(SineTable[0], 0);
    EXPECT_EQ(SineTable[64], 127);
    EXPECT_EQ(SineTable[128], 0);
    // One less in size than the peak at 64, and therefore a move of 256 goes 254 leptons east but
    // only 252 west.
    EXPECT_EQ(SineTable[192], -126);
    EXPECT_EQ(SineTable[20], 59);
    EXPECT_EQ(SineTable[166], -102);
    EXPECT_EQ(SineTable[255], -3);
    EXPECT_EQ(SineTable[0 + 20], 59);
    EXPECT_EQ(SineTable[128 - 20], 59);  // the table is not quite symmetric
    EXPECT_EQ(SineTable[64 + 20], 112);
    EXPECT_EQ(SineTable[64 - 20], 111);
}

TEST(Coord, CellOfCoordMasksEachCellByte)
{
    struct Case {
        COORDINATE coord;
        CELL cell;
    } cases[] = {
        {0x05800A80, 650},       // x cell 10, y cell 5
        {0x00000000, 0},
        {0x7FFF7FFF, 16383},
        {0x80000100, 1},         // y cell byte 128 folds onto row 0
        {0x0100FF00, 128 + 127}, // x cell byte 255 folds onto column 127
    };
    // Each cell byte keeps its low 7 bits and the cell is row * 128 + column, so 0x7FFF7FFF gives
    // 127 * 128 + 127 = 16383.
    for (const Case& c : cases) EXPECT_EQ(Cell_Of_Coord(c.coord), c.cell) << std::hex << c.coord;
}

TEST(Coord, DistanceIsLargerAxisPlusHalfTheSmaller)
{
    struct Case {
        COORDINATE a, b;
        int distance;
    } cases[] = {
        {At(0, 0), At(300, 300), 450},
        {At(0, 0), At(300, 100), 350},
        {At(0, 0), At(100, 300), 350},
        {At(1234, 567), At(1234, 567), 0},
        {At(0, 0), At(3, 1), 3},       // integer halves
        {At(500, 0), At(0, 0), 500},   // order does not matter
        {At(0, 65535), At(65535, 0), 65535 + 32767},  // unsigned 16-bit halves
    };
    // For 300 and 100 the result is 300 + 100 / 2 = 350. The last row comes to 98302, so the sum
    // must be held in more than 16 bits.
    for (const Case& c : cases) {
        EXPECT_EQ(Distance_Between(c.a, c.b), c.distance);
        EXPECT_EQ(Distance_Between(c.b, c.a), c.distance);
    }
}

TEST(Coord, MovesFollowTheSineTableAndRoundDown)
{
    struct Case {
        COORDINATE from;
        // Facings run clockwise in 256 steps from 0 at north. The step is distance * table / 128,
        // rounded down, and y has it subtracted. A distance of 1 gives 127 / 128 = 0 to the north,
        // but -126 / 128 = -1 to the south, which moves the point by 1.
        int facing, distance;
        COORDINATE to;
    } cases[] = {
        {At(0x1080, 0x1080), 64, 256, At(0x1080 + 254, 0x1080)},   // east: 127 / 128
        {At(0x1080, 0x1080), 192, 256, At(0x1080 - 252, 0x1080)},  // west: -126 / 128
        {At(0x1080, 0x1080), 0, 256, At(0x1080, 0x1080 - 254)},    // north
        {At(0x1080, 0x1080), 0, 1, At(0x1080, 0x1080)},            // 1 north moves nothing
        {At(0x1080, 0x1080), 128, 1, At(0x1080, 0x1080 + 1)},      // 1 south moves 1
        {At(0x1080, 0x1080), 64, -256, At(0x1080 - 254, 0x1080)},  // negative distance backs up
        {At(0x1080, 0x1080), 32, 100, At(0x1080 + 69, 0x1080 - 69)},
        {At(10, 10), 192, 256, At(uint16_t(10 - 252), 10)},        // the half wraps at 16 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Move_Coord(c.from, uint8_t(c.facing), int16_t(c.distance)), c.to)
            << "facing " << c.facing << " distance " << c.distance;
    }
}

TEST(Coord, FlatMoveHalvesTheNorthSouthStepTowardZero)
{
    uint16_t x = 1000, y = 1000;
    // The table value is halved before the product: 256 * 63 / 128 = 126. Halving the finished
    // step of 254 would give 127 instead.
    Move_Point_Flat(x, y, 0, 256);  // cos 127 halves to 63
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 1000 - 126);
    x = 1000, y = 1000;
    Move_Point_Flat(x, y, 128, 256);  // cos -126 halves to -63
    EXPECT_EQ(y, 1000 + 126);
    x = 1000, y = 1000;
    Move_Point_Flat(x, y, 64, 256);  // east keeps its full step
    EXPECT_EQ(x, 1000 + 254);
    EXPECT_EQ(y, 1000);
}

class ScatterTest : public ::testing::Test {
protected:
    void SetUp() override { Saved = CurrentScenario.SyncRandom; }
    void TearDown() override { CurrentScenario.SyncRandom = Saved; }
    RandomClass Saved;
};

TEST_F(ScatterTest, DrawsExactlyOneNumberPerCall)
{
    const COORDINATE centre = At(0x4080, 0x4080);
    for (int seed : {0, 1, 77, 123456}) {
        CurrentScenario.SyncRandom = RandomClass(uint32_t(seed));
        // A second generator with the same seed repeats the draws, so the test can work out the
        // facing that Scatter_Coord must have used.
        RandomClass expected{uint32_t(seed)};
        for (int call = 0; call < 20; call++) {
            COORDINATE got = Scatter_Coord(centre, 200, false);
            int facing = expected.Range(0, 255);
            EXPECT_EQ(got, Move_Coord(centre, uint8_t(facing), 200));
        }
        // Both generators have drawn the same count: they give the same next.
        EXPECT_EQ(CurrentScenario.SyncRandom.Next(), expected.Next());
    }
}

TEST_F(ScatterTest, OffTheMapKeepsTheCoordinateButStillDraws)
{
    // A point in the top row: every facing with a northward step leads off
    // the map. Find a seed whose first draw points north.
    uint32_t seed = 0;
    for (;; seed++) {
        RandomClass probe(seed);
        int f = probe.Range(0, 255);
        if (f < 32 || f > 224) break;
    }
    // Only 16 leptons below the top edge, so a move of 256 in a northerly direction leaves the
    // map.
    const COORDINATE top = At(0x4010, 0x0010);
    CurrentScenario.SyncRandom = RandomClass(seed);
    EXPECT_EQ(Scatter_Coord(top, 256, false), top);
    RandomClass expected(seed);
    expected.Range(0, 255);
    // The next numbers agree only if the refused move used up its draw as well. Skipping it would
    // shift all later numbers of the scenario's sequence.
    EXPECT_EQ(CurrentScenario.SyncRandom.Next(), expected.Next());

    CurrentScenario.SyncRandom = RandomClass(seed);
    // The coordinate that was kept is still snapped: the cells stay 0x40 and 0x00, and both
    // leptons become 0x80.
    EXPECT_EQ(Scatter_Coord(top, 256, true), At(0x4080, 0x0080));
}

TEST_F(ScatterTest, SnapPutsTheResultOnItsCellCentre)
{
    CurrentScenario.SyncRandom = RandomClass(5);
    for (int i = 0; i < 50; i++) {
        COORDINATE got = Scatter_Coord(At(0x2031, 0x20F0), 300, true);
        // The mask picks the lepton byte of each axis; 0x80 is the middle of the 256 leptons in a
        // cell.
        EXPECT_EQ(got & 0x00FF00FFu, 0x00800080u);
        // The bound is wider than the move of 300, because snapping can add up to 128 leptons on
        // each axis and the distance formula overstates diagonals.
        EXPECT_LE(Distance_Between(got, At(0x2031, 0x20F0)), 600);
    }
}

TEST(Coord, OverlapListOfSmallImagesSpillsByPosition)
{
    struct Case {
        int x_lepton, y_lepton, size;
        std::vector<int> list;
    } cases[] = {
        {128, 128, 10, {0}},
        {250, 128, 10, {0, 1}},
        {128, 10, 10, {0, -128}},
        {250, 10, 10, {0, -128, 1, -127}},
        {250, 250, 10, {0, 1, 128, 129}},
        {128, 250, 10, {0, 128}},
        {5, 250, 10, {0, -1, 128, 127}},
        {5, 128, 10, {0, -1}},
        {5, 5, 10, {0, -1, -128, -129}},
        {129, 128, 24, {0, 1}},    // size 24 may not move off centre at all
        {128, 128, 24, {0}},
        {255, 0, 0, {0}},          // a point never spills
        {180, 128, 14, {0}},       // t = spill[5] = 53
        {182, 128, 14, {0, 1}},
    };
    // The base 0x1000 is cell 16 on both axes, well inside the map, so the added leptons are the
    // position within that cell. With a limit of 53 for size 14, lepton 180 is 52 from the centre
    // and stays in, while 182 is 54 away and spills east.
    for (const Case& c : cases) {
        EXPECT_EQ(List_Of(Overlap_Cell_List(At(0x1000 + c.x_lepton, 0x1000 + c.y_lepton), c.size)), c.list)
            << c.x_lepton << "," << c.y_lepton << " size " << c.size;
    }
}

TEST(Coord, OverlapListOfMiddleImagesReachesByPixels)
{
    // Size 30: half 15; pixel position (lepton * 24) >> 8.
    EXPECT_EQ(List_Of(Overlap_Cell_List(At(0x1080, 0x1080), 30)),
              (std::vector<int>{0, -1, 1, -128, 128, -129, 129, 127, -127}));
    // At pixel (8, 8): 8 - 13 < 0 west and north; 8 + 13 < 24 not east or south.
    EXPECT_EQ(List_Of(Overlap_Cell_List(At(0x1056, 0x1056), 26)), (std::vector<int>{0, -1, -128, -129}));
    // Lepton 0xF0 is pixel 22 and 0x80 is pixel 12, with a half size of 13. 22 + 13 passes 24, so
    // east is touched, but 22 - 13 is not below 0, so west is not. 12 - 13 and 12 + 13 reach both
    // north and south.
    EXPECT_EQ(List_Of(Overlap_Cell_List(At(0x10F0, 0x1080), 26)), (std::vector<int>{0, 1, -128, 128, 129, -127}));
}

TEST(Coord, OverlapListOfBigImagesIsTheFiveByFiveBlock)
{
    std::vector<int> list = List_Of(Overlap_Cell_List(At(0x1000, 0x1000), 49));
    ASSERT_EQ(list.size(), 25u);
    // -254 is -2 * 128 + 2, two rows up and two columns right, and 258 is the same column two rows
    // down. Here the own cell stands in the middle of the list, not at its front.
    EXPECT_EQ(list.front(), -254);
    EXPECT_EQ(list[12], 0);
    EXPECT_EQ(list.back(), 258);
    // Size 48 still takes the measured path.
    EXPECT_EQ(List_Of(Overlap_Cell_List(At(0x1080, 0x1080), 48)).size(), 9u);
}

TEST(Coord, RectListCoversTheCellsOfTheRectangle)
{
    const COORDINATE centre = At(0x1080, 0x1080);
    // No area: the empty list.
    EXPECT_TRUE(List_Of(Rect_Cell_List(centre, 0, 0, 0, 10, false)).empty());
    // A negative size counts as no area, just like 0.
    EXPECT_TRUE(List_Of(Rect_Cell_List(centre, 0, 0, 10, -1, false)).empty());
    // Inside the own cell: the own cell, or nothing with skip.
    EXPECT_EQ(List_Of(Rect_Cell_List(centre, -5, -5, 10, 10, false)), (std::vector<int>{0}));
    EXPECT_TRUE(List_Of(Rect_Cell_List(centre, -5, -5, 10, 10, true)).empty());
    // A rectangle of 24 x 24 pixels from the centre reaches east and south.
    EXPECT_EQ(List_Of(Rect_Cell_List(centre, 0, 0, 24, 24, false)), (std::vector<int>{0, 1, 128, 129}));
    // The centre is pixel 12, so the rectangle starts at pixel -12 and touches the cells to the
    // west and north as well. Skip then drops offset 0 from the four.
    EXPECT_EQ(List_Of(Rect_Cell_List(centre, -24, -24, 24, 24, true)), (std::vector<int>{-129, -128, -1}));
}

TEST(Coord, RectListStopsAt126Offsets)
{
    // From the corner of a cell, 480 pixels cover 20 cells each way, 400 in all. The list goes row
    // by row, so index 20 starts the second row, and it ends after six full rows and 6 cells of
    // the seventh.
    std::vector<int> list = List_Of(Rect_Cell_List(At(0x2000, 0x2000), 0, 0, 24 * 20, 24 * 20, false));
    ASSERT_EQ(list.size(), 126u);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[19], 19);
    EXPECT_EQ(list[20], 128);
}

TEST(CoordNeighbours, OffMapIsNoCell)
{
    struct Case {
        int cell, dx, dy, expect;
    } cases[] = {
        {0, 0, 0, 0},          {0, -1, 0, -1},        {0, 0, -1, -1},        {127, 1, 0, -1},
        {127, -1, 1, 254},     {128 * 127, 0, 1, -1}, {16383, 1, 1, -1},     {16383, -127, -127, 0},
        {-1, 0, 0, -1},        {16384, 0, 0, -1},     {200, 3, -1, 75},
    };
    // Row and column are checked separately, so stepping east from 127 is off the map rather than
    // cell 128. Cell 200 is row 1, column 72; 3 right and 1 up gives 75.
    for (const Case& c : cases) EXPECT_EQ(Offset_Cell(c.cell, c.dx, c.dy), c.expect) << c.cell << " " << c.dx << " " << c.dy;
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(Adjacent_Cell(129, d), 129 + AdjacentCell[d]) << d;
        // Cell 0 is the north-west corner, where only directions 2 to 4, east round to south, lead
        // to a cell. Cell 129 lies one row and one column in, so all eight exist there.
        EXPECT_EQ(Adjacent_Cell(0, d), (d >= 2 && d <= 4) ? AdjacentCell[d] : -1) << d;
    }
    EXPECT_EQ(Adjacent_Cell(127, 2), -1);  // never column 0 of the next row
    // Directions run from 0 to 7; 8 yields no cell and is not wrapped round to 0.
    EXPECT_EQ(Adjacent_Cell(5, 8), -1);
}
