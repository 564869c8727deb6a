// Drawing a keyframe frame into a window with the blitter's modes, scaled
// and rotated frames, the visible rectangle of a frame, the radar
// miniatures and the techno types by kind.
#include "shell/shapedraw.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "buildings/buildingtype.h"
#include "library/buffer.h"
#include "library/draw.h"
#include "library/keyframe.h"
#include "library/shapeblit.h"
#include "library/textwin.h"
#include "model/abstract.h"
#include "shell/init.h"
#include "tools/datakit/shapewriter.h"
#include "units/unit.h"

namespace {

// Frames of 8 x 6: frame 0 a 2 x 2 block of colour 20 at (3, 2), frame 1
// empty, frame 2 pixels of colour 30 at (1, 1) and (6, 4).
std::vector<uint8_t> Test_Shape()
{
    datakit::Picture a(8, 6), b(8, 6), c(8, 6);
    for (int y = 2; y < 4; ++y) {
        for (int x = 3; x < 5; ++x) a.Set(x, y, 20);
    }
    c.Set(1, 1, 30);
    c.Set(6, 4, 30);
    return datakit::Write_Keyframes({a, b, c}, std::vector<datakit::FrameKind>(3, datakit::FrameKind::KEY));
}

class ShapeDrawing : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        Reset_Keyframe_Cache();
        KeyframeCacheOn = GetParam();
        Page = std::make_unique<PixelBufferClass>(64, 48, static_cast<unsigned>(0));
        View = std::make_unique<ViewPortClass>(Page.get(), 0, 0, 64, 48);
        Old = Set_Draw_Page(View.get());
        for (int i = 0; i < WINDOW_FIELDS; ++i) Saved[i] = TextWindowTable[5][i];
        TextWindowTable[5][WINDOWX] = 10;
        TextWindowTable[5][WINDOWY] = 8;
        TextWindowTable[5][WINDOWWIDTH] = 20;
        TextWindowTable[5][WINDOWHEIGHT] = 16;
        Clear_View_Locked(*Page, 0);
    }
    void TearDown() override
    {
        for (int i = 0; i < WINDOW_FIELDS; ++i) TextWindowTable[5][i] = Saved[i];
        Set_Draw_Page(Old);
        View.reset();
        Page.reset();
        Reset_Keyframe_Cache();
        KeyframeCacheOn = false;
    }
    int At(int x, int y) { return Get_View_Pixel(*Page, x, y); }
    int Count_Of(int colour)
    {
        int n = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) n += At(x, y) == colour;
        }
        return n;
    }

    std::vector<uint8_t> Shape = Test_Shape();
    std::unique_ptr<PixelBufferClass> Page;
    std::unique_ptr<ViewPortClass> View;
    ViewPortClass* Old = nullptr;
    int32_t Saved[WINDOW_FIELDS];
};

TEST_P(ShapeDrawing, NothingIsDrawnForNoShapeOrFrameMinusOne)
{
    Draw_Shape_Frame(nullptr, 0, 0, 0, 5, 0);
    EXPECT_GE(Scaled_Shape_Buffer_Size(), SCALED_SHAPE_BUFFER_SIZE);
    Draw_Shape_Frame(Shape.data(), -1, 0, 0, 5, 0);
    Draw_Shape_Frame(Shape.data(), 7, 0, 0, 5, 0);  // no such frame
    EXPECT_EQ(Count_Of(0), 64 * 48);
}

struct FlagCase {
    uint32_t Flags;
    bool FirstTable;
    bool SecondTable;
    int X, Y;       // where the block's top-left pixel lands on the page
    int Colour;     // its colour there
};

TEST_P(ShapeDrawing, TheFlagsChooseThePlaceAndTheColourTables)
{
    // The first table (fading) turns 20 into 21; the second (ghost) sends
    // 20 to row 0, whose entry for the background 0 is 50.
    uint8_t fading[256];
    for (int i = 0; i < 256; ++i) fading[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> ghost(512, 0xFF);
    ghost[20] = 0;
    for (int i = 0; i < 256; ++i) ghost[256 + static_cast<size_t>(i)] = 50;
    const FlagCase cases[] = {
        {0, false, false, 10 + 3 + 2, 8 + 2 + 1, 20},
        {SHAPE_CENTER, false, false, 10 + 3 + 2 - 4, 8 + 2 + 1 - 3, 20},
        {SHAPE_FADING, true, false, 15, 11, 21},
        {SHAPE_GHOST, false, true, 15, 11, 50},
        {SHAPE_GHOST | SHAPE_FADING, true, true, 15, 11, 51},  // ghost, then fading
        // Without a table the ghost mode takes the table of zeros.
        {SHAPE_GHOST, false, false, 15, 11, 0},
        // Fading with shimmer becomes the ghost mode with zeros.
        {SHAPE_FADING | SHAPE_SHIMMER, true, false, 15, 11, 0},
        // Bits the blitter would read arguments for are never passed on.
        {0x4000, false, false, 15, 11, 20},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.Flags);
        Clear_View_Locked(*Page, 9);
        Draw_Shape_Frame(Shape.data(), 0, 2, 1, 5, c.Flags, c.FirstTable ? fading : nullptr,
                         c.SecondTable ? ghost.data() : nullptr);
        EXPECT_EQ(At(c.X, c.Y), c.Colour);
        EXPECT_EQ(At(c.X + 1, c.Y + 1), At(c.X, c.Y));
        // Colour 0 of the frame is transparent.
        EXPECT_EQ(At(c.X - 1, c.Y), 9);
        EXPECT_EQ(Count_Of(9), 64 * 48 - 4);
        EXPECT_FALSE(ShapeIsTransformed);
    }
}

TEST_P(ShapeDrawing, TheWindowClipsTheFrame)
{
    // Window 5 is 20 x 16 at (10, 8): a frame at (18, 14) shows only its
    // part inside.
    Draw_Shape_Frame(Shape.data(), 0, 18 - 3 + 1, 14 - 2 + 1, 5, 0);
    EXPECT_EQ(At(29, 23), 20);
    EXPECT_EQ(At(30, 23), 0);
    EXPECT_EQ(At(29, 24), 0);
    EXPECT_EQ(Count_Of(20), 1);
}

TEST_P(ShapeDrawing, ScaledFramesAreDrawnFromTheScratchBufferAtTwiceTheSize)
{
    // Natural size through the scaled path: rotation 0, scale 512 doubles.
    Draw_Shape_Frame(Shape.data(), 0, 10, 8, 5, SHAPE_CENTER, nullptr, nullptr, 0, 512);
    int drawn = Count_Of(20);
    EXPECT_GE(drawn, 12);
    EXPECT_LE(drawn, 20);
    // A frame whose doubled size passes the buffer grows it.
    datakit::Picture big(200, 100, 7);
    std::vector<uint8_t> file = datakit::Write_Keyframes({big}, {datakit::FrameKind::KEY});
    Draw_Shape_Frame(file.data(), 0, 0, 0, 5, 0, nullptr, nullptr, 64, 256);
    EXPECT_GE(Scaled_Shape_Buffer_Size(), 400 * 200);
}

TEST_P(ShapeDrawing, TheVisibleRectangleIsTakenFromNonZeroPixels)
{
    struct Case {
        int Frame;
        ShapeRect Rect;
    } cases[] = {
        {0, {3 - 4, 2 - 3, 2, 2}},
        {1, {-4, -3, 0, 0}},
        {2, {1 - 4, 1 - 3, 6, 4}},
        {3, {0, 0, 0, 0}},  // the frame count itself: past the last
        {-1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Frame);
        ShapeRect r = Shape_Frame_Rect(Shape.data(), c.Frame);
        EXPECT_EQ(r.X, c.Rect.X);
        EXPECT_EQ(r.Y, c.Rect.Y);
        EXPECT_EQ(r.Width, c.Rect.Width);
        EXPECT_EQ(r.Height, c.Rect.Height);
    }
    ShapeRect none = Shape_Frame_Rect(nullptr, 0);
    EXPECT_EQ(none.Width, 0);
}

TEST_P(ShapeDrawing, RadarIconsSampleEachCellAndSkipTransparentColours)
{
    // One 24 x 24 cell: colour 9 everywhere but colour 4 at the sample
    // (9, 9), whose neighbour (10, 10) gives 5 instead.
    datakit::Picture cell(24, 24, 9);
    cell.Set(9, 9, 4);
    cell.Set(10, 10, 5);
    cell.Set(17, 17, 0);
    cell.Set(16, 16, 0);
    cell.Set(18, 18, 0);
    datakit::Picture empty(24, 24);
    std::vector<uint8_t> file = datakit::Write_Keyframes({cell, empty}, std::vector<datakit::FrameKind>(2, datakit::FrameKind::KEY));
    std::unique_ptr<uint8_t[]> block(Build_Radar_Icon(file.data(), 0, -1, 3));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[1], 1);
    const uint8_t expected[9] = {9, 9, 9, 9, 5, 9, 9, 9, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(block[2 + i], expected[i]) << i;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(block[11 + i], 0) << i;
    // Two samples a side: four bytes a cell.
    std::unique_ptr<uint8_t[]> pairs(Build_Radar_Icon(file.data(), 0, 1, 2));
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(pairs[2 + 3], 9);
    EXPECT_EQ(Build_Radar_Icon(nullptr, 0, 1, 3), nullptr);
    EXPECT_EQ(Build_Radar_Icon(file.data(), 1, 5, 3), nullptr);
}

INSTANTIATE_TEST_SUITE_P(CacheOnAndOff, ShapeDrawing, ::testing::Bool());

TEST(TechnoTypes, AnObjectKindAndItsTypeKindGiveTheSameType)
{
    Size_Type_Heaps();
    UnitTypeClass::Populate_Heap();
    BuildingTypeClass::Populate_Heap();
    EXPECT_NE(Techno_Type_Of(RTTI_UNIT, 0), nullptr);
    EXPECT_EQ(Techno_Type_Of(RTTI_UNIT, 0), Techno_Type_Of(RTTI_UNITTYPE, 0));
    EXPECT_EQ(Techno_Type_Of(RTTI_BUILDING, 1), Techno_Type_Of(RTTI_BUILDINGTYPE, 1));
    EXPECT_NE(Techno_Type_Of(RTTI_BUILDING, 1), nullptr);
    EXPECT_EQ(Techno_Type_Of(RTTI_ANIM, 0), nullptr);
    EXPECT_EQ(Techno_Type_Of(RTTI_TERRAIN, 0), nullptr);
}

}  // namespace
