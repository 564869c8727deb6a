#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "library/buffer.h"
#include "library/font.h"
#include "model/logic.h"
#include "shell/init.h"
#include "support/busyview.h"
#include "terrain/terrainworld.h"
#include "support/keptfont.h"

namespace {

// The kit's busy map read as a scenario, its left part unseen so that the
// shroud's edges run through the view, drawn into pages of memory.
struct BusyView : ::testing::Test {
    BusyView() : Page(640, 400, Pixels.data(), int32_t(Pixels.size()))
    {
        Map.Init_Once();
        EXPECT_TRUE(Read_Busy_View([](int x, int y) {
            return !(x < 9 && y > 6 && y < 20) && !(x > 20 && x < 24 && y > 10 && y < 14);
        }));
        Old = Set_Draw_Page(&Page);
        Place(XY_Coord(8 * 256, 6 * 256));
    }
    ~BusyView() override { Set_Draw_Page(Old); }

    // The view moved at once to a position, drawn whole.
    void Place(COORDINATE coord)
    {
        ScenarioInitDepth++;
        Map.Set_Tactical_Position(coord);
        ScenarioInitDepth--;
        Map.Draw_Layer(true);
    }
    // The view's pixels of the page.
    std::vector<uint8_t> View_Pixels() const
    {
        std::vector<uint8_t> out;
        int width = (Map.TacLeptonWidth * 24 + 128) / 256;
        int height = (Map.TacLeptonHeight * 24 + 128) / 256;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) out.push_back(Pixels[size_t((Map.TacPixelY + y) * 640 + Map.TacPixelX + x)]);
        }
        return out;
    }

    TerrainWorld World;
    std::vector<uint8_t> Pixels = std::vector<uint8_t>(640 * 400, 0);
    PixelBufferClass Page;
    ViewPortClass* Old = nullptr;
};

int Leptons(int pixels) { return (pixels * 256 + (pixels < 0 ? -12 : 12)) / 24; }

TEST_F(BusyView, EachScrollDrawnInPartsEqualsAWholeDrawing)
{
    ASSERT_GT(Terrains.Count(), 10);
    ASSERT_NE(ShadowShapes, nullptr);
    struct Scroll {
        int Dx;
        int Dy;
    };
    const std::vector<std::vector<Scroll>> table = {
        {{1, 0}},   {{15, 0}},  {{16, 0}}, {{24, 0}}, {{36, 0}}, {{37, 0}},  {{100, 0}}, {{0, 1}},
        {{0, 15}},  {{0, 37}},  {{24, 24}}, {{-36, 16}}, {{24, 0}, {-24, 0}, {24, 0}}, {{5, 3}, {-7, -9}, {13, 36}},
        {{-2000, -2000}},  // held to the playfield's corner
    };
    for (const std::vector<Scroll>& steps : table) {
        Place(XY_Coord(8 * 256, 6 * 256));
        std::string name;
        for (const Scroll& s : steps) {
            name += "(" + std::to_string(s.Dx) + "," + std::to_string(s.Dy) + ")";
            COORDINATE now = Map.TacticalCoord;
            int x = Coord_X(now) + Leptons(s.Dx);
            int y = Coord_Y(now) + Leptons(s.Dy);
            Map.Set_Tactical_Position(XY_Coord(uint16_t(x < 0 ? 0 : x), uint16_t(y < 0 ? 0 : y)));
            Map.Draw_Layer(false);
        }
        std::vector<uint8_t> parts = View_Pixels();
        Map.Draw_Layer(true);
        std::vector<uint8_t> whole = View_Pixels();
        size_t differ = 0;
        for (size_t i = 0; i < parts.size(); i++) differ += parts[i] != whole[i];
        EXPECT_EQ(differ, 0u) << name;
    }
    EXPECT_EQ(Map.TacticalCoord, XY_Coord(2 * 256, 2 * 256));
}

TEST_F(BusyView, ASmallScrollDrawsFewerCells)
{
    int32_t before = CellDrawCount;
    Map.Draw_Layer(true);
    int32_t whole = CellDrawCount - before;
    before = CellDrawCount;
    Map.Set_Tactical_Position(XY_Coord(uint16_t(Coord_X(Map.TacticalCoord) + Leptons(3)), Coord_Y(Map.TacticalCoord)));
    Map.Draw_Layer(false);
    int32_t part = CellDrawCount - before;
    EXPECT_GT(part, 0);
    EXPECT_LT(part * 4, whole);
    // Staying on the same pixel moves the view without drawing a cell.
    before = CellDrawCount;
    Map.Set_Tactical_Position(XY_Coord(uint16_t(Coord_X(Map.TacticalCoord) + 1), Coord_Y(Map.TacticalCoord)));
    COORDINATE desired = Map.DesiredTacticalCoord;
    Map.Draw_Layer(false);
    EXPECT_EQ(Map.TacticalCoord, desired);
}

TEST_F(BusyView, ConversionsAndScrolling)
{
    Place(XY_Coord(8 * 256, 6 * 256));
    EXPECT_EQ(Map.Click_Cell(0, 16), CELL(6 * 128 + 8));
    EXPECT_EQ(Map.Click_Cell(24 * 3 + 5, 16 + 24 * 2 + 23), CELL(8 * 128 + 11));
    EXPECT_EQ(Map.Click_Cell(0, 15), -1);
    EXPECT_EQ(Map.Click_Cell(0, 16 + 16 * 24), -1);
    // Scrolling north-west at the playfield's top edge runs west.
    Place(XY_Coord(8 * 256, 2 * 256));
    int distance = 256;
    EXPECT_TRUE(Map.Scroll_Map(224, distance, false));
    EXPECT_EQ(Map.DesiredTacticalCoord, XY_Coord(8 * 256, 2 * 256)) << "only asked";
    EXPECT_TRUE(Map.Scroll_Map(224, distance, true));
    EXPECT_EQ(Map.DesiredTacticalCoord, XY_Coord(7 * 256, 2 * 256));
    // Toward the corner only what is left is moved.
    Place(XY_Coord(2 * 256 + 100, 2 * 256));
    distance = 256;
    EXPECT_TRUE(Map.Scroll_Map(192, distance, true));
    EXPECT_EQ(distance, 100);
    distance = 256;
    Place(XY_Coord(2 * 256, 2 * 256));
    EXPECT_FALSE(Map.Scroll_Map(192, distance, true));
    distance = 0;
    EXPECT_FALSE(Map.Scroll_Map(64, distance, true));
    // Clipping a line to the view.
    COORDINATE start = XY_Coord(0, 0x300);
    COORDINATE end = XY_Coord(0x900, 0x300);
    EXPECT_TRUE(Map.Clip_Line_To_View(start, end));
    EXPECT_EQ(start, XY_Coord(2 * 256, 0x300));
    start = XY_Coord(0, 0x300);
    end = XY_Coord(0x100, 0x300);
    EXPECT_FALSE(Map.Clip_Line_To_View(start, end));
    EXPECT_EQ(start, XY_Coord(0, 0x300));
}

TEST_F(BusyView, EntryCellsStayOnTheMapAndHelpTextsStayInTheirList)
{
    // A playfield against the map's edge: the cells beyond it are off the
    // map, so the entry is on the playfield's own edge.
    Map.Set_Map_Dimensions(0, 0, 40, 30);
    for (int edge = 0; edge < 4; edge++) {
        CELL cell = Map.Calculated_Entry_Cell(edge, 0, -1, SPEED_TRACK);
        EXPECT_TRUE(Map.Is_Valid_Cell(cell)) << edge;
        int x = cell & 127;
        int y = cell >> 7;
        EXPECT_TRUE(x <= 40 && y <= 30) << edge;
    }
    Map.Set_Map_Dimensions(2, 2, 40, 30);
    CurrentScenario.Waypoints[5] = CELL(15 * 128 + 3);  // near the left side
    CELL cell = Map.Calculated_Entry_Cell(0, 0, 5, SPEED_TRACK);
    EXPECT_EQ(cell & 127, 1);
    // A short text lists its cells; a long one is too wide for the list.
    testsupport::KeptFont kept;
    Set_Font(Game_Data_File("8POINT.FNT"));
    ASSERT_GT(Font_Text_Width("Hi"), 0);
    const int16_t* list = Map.Text_Overlap_List("Hi", 100, 100);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list[0], REFRESH_EOL);
    EXPECT_EQ(Map.Text_Overlap_List(std::string(200, 'W').c_str(), 10, 100), nullptr);
    EXPECT_EQ(Map.Text_Overlap_List("", 10, 100)[0], REFRESH_EOL);
}

TEST_F(BusyView, UnseenGroundIsBlackAndTheSeenEdgeIsShaded)
{
    Place(XY_Coord(2 * 256, 2 * 256));
    // Cell (3, 10) is unseen; cell (9, 10) is seen beside unseen ground.
    auto block = [&](int x, int y) {
        std::vector<uint8_t> out;
        int px = (x - 2) * 24;
        int py = (y - 2) * 24;
        for (int row = 0; row < 24; row++) {
            for (int col = 0; col < 24; col++) out.push_back(Pixels[size_t((16 + py + row) * 640 + px + col)]);
        }
        return out;
    };
    EXPECT_EQ(block(3, 10), std::vector<uint8_t>(24 * 24, 12));
    ASSERT_GE(Map.Shroud_Edge(TerrainWorld::Cell(9, 10)), 0);
    std::vector<uint8_t> shaded = block(9, 10);
    Map[TerrainWorld::Cell(9, 10)].Draw_It((9 - 2) * 24, (10 - 2) * 24);
    EXPECT_NE(block(9, 10), shaded);
}

}  // namespace
