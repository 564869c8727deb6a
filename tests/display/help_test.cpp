// The help text: when it shows, where its box goes, what takes it away and
// what is drawn again then, and its cost line. On the headless display
// with the data set's fonts and texts and the manual clock.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "display/help.h"
#include "shell/lookups.h"
#include "display/sidebar.h"
#include "display/mapfixture.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/palette.h"
#include "platform/window.h"
#include "shell/palettes.h"
#include "shell/textstring.h"
#include "ui/dialog.h"
#include "ui/uifixture.h"

namespace {

constexpr int SOLDIER = 60;  // "Enemy Soldier"
constexpr int ORE = 484;     // "Ore Field"

class HelpScreen : public ::testing::Test {
protected:
    HelpScreen()
    {
        Map.ArrayCellCount = MAP_CELL_TOTAL;
        Map.Alloc_Cells();
        // The sidebar's pieces come from this data set's archives.
        for (const void*& piece : SidePieces) piece = nullptr;
        Map.SidebarClass::Init_Once();
        // The strips it draws too (another test's archive may have held
        // the ones loaded before).
        for (StripClass& column : Map.Column) column.Reload_Shapes();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        Map.Activate(1);
        Map.Set_Tactical_Position(Cell_Center_Coord(CELL(10 * 128 + 10)));
        Map.TacticalCoord = Map.DesiredTacticalCoord;
        Map.Help_Text(0);
        Map.HelpText = 0;
        Rest(70);
    }
    ~HelpScreen() override
    {
        Map.HelpText = 0;
        Map.Activate(0);
        ScreenGadgets = nullptr;
        // No font is left selected once the data set's fonts go.
        CurrentFontWidths = nullptr;
        for (const void*& piece : SidePieces) piece = nullptr;
    }
    // System ticks pass on the manual clock.
    static void Rest(int ticks)
    {
        for (int i = 0; i < ticks; i++) {
            uint32_t now = Current_Tick();
            while (Current_Tick() == now) platform::Manual_Clock_Advance(1);
        }
    }
    // One frame's input with the mouse at a place.
    static void Frame_At(int x, int y)
    {
        platform::Set_Pointer_Position(x, y);
        int key = 0;
        Map.HelpClass::Update(key, x, y);
    }
    static bool Shown() { return Map.HelpText != 0 && Map.HelpDelay.Expired(); }
    static int Width_Of(int text)
    {
        Print_Text_Style(nullptr, 0, 0, nullptr, 0, STYLE_FONT_HELP | STYLE_NO_SHADOW);
        return Font_Text_Width(Text_String(text));
    }

    UiScreen Screen;
    MapFixture Fixture;
};

TEST_F(HelpScreen, ATextShowsAfterASecondOfRestOrAtOnceWhenQuick)
{
    ASSERT_GT(Width_Of(SOLDIER), 0);
    // Normal: not before 60 ticks of rest.
    platform::Set_Pointer_Position(200, 100);
    Map.Help_Text(SOLDIER);
    EXPECT_EQ(Map.HelpColor, 80);
    EXPECT_FALSE(Map.HelpPositioned);
    Frame_At(200, 100);
    Rest(59);
    Frame_At(200, 100);
    EXPECT_FALSE(Shown());
    // The same text asked for again neither restarts the wait nor moves it.
    Map.Help_Text(SOLDIER, 300, 300);
    EXPECT_EQ(Map.HelpX, 200);
    Rest(1);
    Frame_At(200, 100);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Map.DrawX, 210);
    EXPECT_EQ(Map.DrawY, 100);
    EXPECT_EQ(Map.HelpWidth, Width_Of(SOLDIER));
    // The mouse moving on takes it away.
    Frame_At(201, 100);
    EXPECT_EQ(Map.HelpText, 0);

    // Quick, at a place given: the text ends there, shown on the next tick.
    Map.Help_Text(ORE, 470, 200, 14, true);
    Map.Set_Cost(750);
    EXPECT_TRUE(Map.HelpPositioned);
    Frame_At(100, 300);
    Rest(1);
    Frame_At(120, 300);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Map.DrawX, 470 - Width_Of(ORE));
    EXPECT_EQ(Map.Cost, 750);
}

TEST_F(HelpScreen, AMovedMouseCancelsAWaitingText)
{
    platform::Set_Pointer_Position(200, 100);
    Map.Help_Text(SOLDIER);
    Frame_At(201, 100);
    EXPECT_EQ(Map.HelpText, 0);
    EXPECT_EQ(Map.HelpX, 201);
    Rest(70);
    Frame_At(201, 100);
    EXPECT_FALSE(Shown());
}

TEST_F(HelpScreen, TheBoxStaysInsideTheView)
{
    // Near the right edge it ends three pixels inside the view; near the
    // bottom it moves up; it never starts left of or above the view.
    struct Case {
        int X, Y;
    } cases[] = {{470, 100}, {479, 399}, {0, 16}};
    for (const Case& c : cases) {
        Map.HelpText = 0;
        platform::Set_Pointer_Position(c.X, c.Y);
        Map.Help_Text(SOLDIER);
        Frame_At(c.X, c.Y);
        int right = 480 - 3;
        EXPECT_LE(Map.DrawX + Map.HelpWidth, right) << c.X;
        if (c.X + 10 + Map.HelpWidth > right) { EXPECT_EQ(Map.DrawX + Map.HelpWidth, right) << c.X; }
        EXPECT_LE(Map.DrawY + 10, 16 + 384 - 1) << c.Y;
        EXPECT_GE(Map.DrawX, 1);
        EXPECT_GE(Map.DrawY, 17);
    }
}

TEST_F(HelpScreen, GoingRedrawsTheCellsUnderTheBoxAndScrollingTakesItAway)
{
    platform::Set_Pointer_Position(100, 100);
    Map.Help_Text(SOLDIER, -1, -1, 14, true);
    Frame_At(100, 100);
    Rest(1);
    ASSERT_TRUE(Shown());
    CellRedraw.Clear();
    // The cell under the box's start is among those drawn again.
    CELL under = Map.Click_Cell(Map.DrawX + 2, Map.DrawY + 2);
    Map.Help_Text(0);
    EXPECT_TRUE(Map.Is_Cell_Marked(under));
    // A real scroll and a jump of the view take a text away; asking only
    // whether the view could scroll does not.
    for (int how = 0; how < 3; how++) {
        Map.Help_Text(ORE, 100, 100, 14, true);
        int distance = 256;
        if (how == 0) Map.Scroll_Map(64, distance, false);
        if (how == 1) Map.Scroll_Map(64, distance, true);
        if (how == 2) Map.Set_Tactical_Position(Cell_Center_Coord(CELL(30 * 128 + 30)));
        EXPECT_EQ(Map.HelpText, how == 0 ? ORE : 0) << how;
    }
}

// An object's name, asked for where the mouse is over the map, stays while
// the mouse moves over the map and goes when it leaves the map: for the tab
// row, the strip between the view and the sidebar, the sidebar. A text of
// the sidebar stays while the mouse is off the map.
TEST_F(HelpScreen, AMapTextGoesWhenTheMouseLeavesTheMap)
{
    struct Case {
        int X, Y;
        bool Stays;
    } cases[] = {{250, 150, true}, {479, 399, true}, {200, 15, false}, {485, 200, false}, {560, 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        Map.Help_Text(0);
        Frame_At(200, 100);
        Map.Help_Text(SOLDIER, 200, 100, 6);
        Rest(60);
        Frame_At(200, 100);
        ASSERT_TRUE(Shown());
        Frame_At(c.X, c.Y);
        EXPECT_EQ(Map.HelpText, c.Stays ? SOLDIER : 0);
    }
    Map.Help_Text(0);
    Map.Help_Text(ORE, 560, 200, 14, true);
    Frame_At(560, 200);
    Rest(1);
    Frame_At(300, 8);
    EXPECT_EQ(Map.HelpText, ORE);
}

// Any text goes when the pointer leaves the window, which leaves its last
// place in the window behind: a map text at that place, a sidebar text.
TEST_F(HelpScreen, ATextGoesWhenThePointerLeavesTheWindow)
{
    platform::InputEvent leave;
    leave.Kind = platform::InputEvent::POINTER_LEAVE;
    for (bool sidebar : {false, true}) {
        SCOPED_TRACE(sidebar);
        const int x = sidebar ? 560 : 200;
        Map.Help_Text(0);
        Frame_At(x, 100);
        if (sidebar) {
            Map.Help_Text(ORE, x, 100, 14, true);
        } else {
            Map.Help_Text(SOLDIER, x, 100, 6);
        }
        Rest(60);
        Frame_At(x, 100);
        ASSERT_TRUE(Shown());
        platform::Clear_Window_Messages();
        platform::Inject_Input_Event(leave);
        EXPECT_FALSE(platform::Pointer_In_Window());
        platform::WindowMessage message{};
        ASSERT_TRUE(platform::Peek_Window_Message(message, true));
        EXPECT_EQ(message.Message, platform::WM_MOUSELEAVE);
        int key = 0;
        Map.HelpClass::Update(key, x, 100);
        EXPECT_EQ(Map.HelpText, 0);
        // Back in the window, a text may come again.
        platform::InputEvent move;
        move.X = x;
        move.Y = 100;
        platform::Inject_Input_Event(move);
        EXPECT_TRUE(platform::Pointer_In_Window());
        platform::Clear_Window_Messages();
    }
}

// The box over the map: its text and frame, printed the way the game
// prints them, read as light on the dark background in every theater's
// palette.
TEST_F(HelpScreen, TheTextIsLightOnItsDarkBoxInEveryTheater)
{
    platform::Set_Pointer_Position(100, 100);
    Map.Help_Text(ORE, -1, -1, 14, true);
    Map.Set_Cost(750);
    Frame_At(100, 100);
    Rest(1);
    ASSERT_TRUE(Shown());
    Clear_View_Locked(*DrawPage, 0);
    Map.HelpClass::Draw_Layer(false);
    int f = CurrentFontHeight;
    std::set<int> ink;
    int background = 0;
    DrawPage->Lock();
    for (int y = Map.DrawY - 1; y <= Map.DrawY + 2 * f - 1; y++) {
        for (int x = Map.DrawX - 1; x <= Map.DrawX + Map.HelpWidth + 1; x++) {
            int c = Get_Pixel(*DrawPage, x, y);
            if (c == 12) background++;
            else if (c != 0) ink.insert(c);
        }
    }
    DrawPage->Unlock();
    ASSERT_FALSE(ink.empty());
    EXPECT_GT(background, 0);
    auto brightness = [](const RGBClass& c) { return int(c.Red) + c.Green + c.Blue; };
    for (int theater = 0; theater < THEATER_COUNT; theater++) {
        SCOPED_TRACE(theater);
        Map.Set_Theater(theater);
        ASSERT_EQ(LastTheater, theater);
        for (int c : ink) {
            // Of the 189 a component sum can reach, the box's background
            // keeps near 0 and its text at least half.
            EXPECT_GE(brightness(GamePalette[c]), 95) << "colour " << c;
            EXPECT_GE(brightness(GamePalette[c]) - brightness(GamePalette[12]), 90) << "colour " << c;
        }
    }
}

}  // namespace
