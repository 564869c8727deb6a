// The list menu and the main menu worked with scripted input on the
// headless display and the manual clock.
#include "ui/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "library/keyboard.h"
#include "library/sound.h"
#include "library/textwin.h"
#include "platform/timer.h"
#include "library/palette.h"
#include "net/chatlink.h"
#include "shell/choose.h"
#include "shell/palettes.h"
#include "shell/textstring.h"
#include "shell/theme.h"
#include "ui/button.h"
#include "uifixture.h"

namespace {

struct Rect {
    int X, Y, W, H;
};

class MenuScreens : public ::testing::Test {
protected:
    UiScreen Screen;

    // Raised buttons on the visible page, from their light top-left edges.
    std::vector<Rect> Raised_Buttons()
    {
        int light = GadgetScheme->HighlightColor;
        std::vector<uint8_t> p = Pixels_Of(VisiblePage);
        auto at = [&](int x, int y) { return int(p[size_t(y) * 640 + size_t(x)]); };
        std::vector<Rect> found;
        for (int y = 1; y < 399; ++y) {
            for (int x = 1; x < 639; ++x) {
                if (at(x, y) != light || at(x - 1, y) == light || at(x, y - 1) == light) continue;
                if (at(x + 1, y) != light || at(x, y + 1) != light) continue;
                int w = 1;
                while (x + w < 640 && at(x + w, y) == light) ++w;
                int h = 1;
                while (y + h < 400 && at(x, y + h) == light) ++h;
                found.push_back({x, y, w + 1, h + 1});
            }
        }
        std::sort(found.begin(), found.end(), [](const Rect& a, const Rect& b) { return a.Y < b.Y; });
        return found;
    }

    void Key(uint16_t scancode, bool down)
    {
        platform::InputEvent event;
        event.Kind = down ? platform::InputEvent::KEY_DOWN : platform::InputEvent::KEY_UP;
        event.Scancode = scancode;
        platform::Inject_Input_Event(event);
    }
    void Drain()
    {
        Pump_Window_Messages();
        Flush_Key_Events();
    }
};

TEST_F(MenuScreens, WithoutTheExpansionSixButtonsStand24PixelsApart)
{
    // No input: the menu ends after its time-out on the manual clock. It
    // asks for the intro theme, which the theme player takes while the
    // sound system runs and the music archive is there.
    setenv("VANTREL_AUDIO", "headless", 1);
    ASSERT_TRUE(Init_Sound(nullptr, 16, false, 22050, 0));
    ScoresPresent = true;
    EXPECT_EQ(Main_Menu(60), MENU_TIMED_OUT);
    int theme = ThemePlayer.What_Is_Playing() == THEME_NONE ? ThemePlayer.Queued_Theme() : ThemePlayer.What_Is_Playing();
    EXPECT_STREQ(ThemePlayer.Base_Name(theme), "INTRO");
    ThemePlayer.Stop();
    ScoresPresent = false;
    Shutdown_Sound();
    std::vector<Rect> buttons = Raised_Buttons();
    ASSERT_EQ(buttons.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[size_t(i)].Y, 174 + 24 * i);
        EXPECT_EQ(buttons[size_t(i)].H, 18);
        EXPECT_EQ(buttons[size_t(i)].X, i == 5 ? 256 : 204);
        EXPECT_EQ(buttons[size_t(i)].W, i == 5 ? 126 : 236);
    }
}

TEST_F(MenuScreens, InputRestartsTheTimeOut)
{
    // The menu takes one event a pass and a pass takes at least a
    // millisecond of the manual clock: eighty letters, which choose
    // nothing, keep a menu of two ticks (33 ms) open until the last.
    for (int i = 0; i < 80; ++i) Press_Key(SCAN_A);
    uint32_t start = platform::Clock_Milliseconds();
    EXPECT_EQ(Main_Menu(2), MENU_TIMED_OUT);
    EXPECT_GE(platform::Clock_Milliseconds() - start, 80u);
    EXPECT_EQ(Peek_Key_Event(), 0);
}

TEST_F(MenuScreens, WithTheExpansionSevenButtonsStand20PixelsApart)
{
    std::ofstream("EXPAND.DAT") << "x";
    ASSERT_TRUE(Expansion_Present());
    EXPECT_EQ(Main_Menu(60), MENU_TIMED_OUT);
    std::vector<Rect> buttons = Raised_Buttons();
    ASSERT_EQ(buttons.size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(buttons[size_t(i)].Y, 174 + 20 * i) << i;
}

TEST_F(MenuScreens, KeysMoveTheFocusWithWrapAndReturnChoosesIt)
{
    struct Case {
        bool Expansion;
        std::vector<uint16_t> Keys;
        int Result;
    } cases[] = {
        {false, {SCAN_RETURN}, MENU_NEW_CAMPAIGN},
        {false, {SCAN_DOWN, SCAN_RETURN}, MENU_INTERNET},
        {false, {SCAN_UP, SCAN_RETURN}, MENU_EXIT},  // from 101 round to 106
        {false, {SCAN_UP, SCAN_DOWN, SCAN_RETURN}, MENU_NEW_CAMPAIGN},  // from 106 round to 101
        // Escape does nothing here (Backspace opens the credits).
        {false, {SCAN_ESCAPE, SCAN_RETURN}, MENU_NEW_CAMPAIGN},
        {true, {SCAN_RETURN}, MENU_EXPANSION},
        {true, {SCAN_UP, SCAN_RETURN}, MENU_EXIT},
        {true, {SCAN_UP, SCAN_DOWN, SCAN_RETURN}, MENU_EXPANSION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Result);
        if (c.Expansion) std::ofstream("EXPAND.DAT") << "x";
        for (uint16_t key : c.Keys) Press_Key(key);
        EXPECT_EQ(Main_Menu(), c.Result);
        Drain();
        std::remove("EXPAND.DAT");
    }
}

TEST_F(MenuScreens, AClickOnAButtonChoosesIt)
{
    platform::Manual_Clock_Advance(1000);
    Button(true, 300, 230);  // ID 103 at 222
    Button(false, 300, 231);
    EXPECT_EQ(Main_Menu(), MENU_LOAD);
    Drain();
}

TEST_F(MenuScreens, GameSelectionShowsTheMenuOverTheTitleAndExitFadesToBlack)
{
    Set_Palette(BlackPalette);
    // Up from the new campaign wraps to Exit.
    Press_Key(SCAN_UP);
    Press_Key(SCAN_RETURN);
    EXPECT_FALSE(Choose_Game(1));
    EXPECT_TRUE(ChatLink.Is_Listening());
    EXPECT_TRUE(GamePalette == InterfacePalette);
    EXPECT_FALSE(InterfacePalette == BlackPalette);
    EXPECT_TRUE(ActivePalette == BlackPalette);
    EXPECT_EQ(ThemePlayer.What_Is_Playing(), THEME_NONE);
    // The menu stood over the title: five raised buttons above Exit, drawn
    // pressed by Return.
    std::vector<Rect> raised = Raised_Buttons();
    ASSERT_EQ(raised.size(), 5u);
    EXPECT_EQ(raised[0].Y, 174);
    EXPECT_EQ(raised[4].Y, 270);
}

TEST_F(MenuScreens, TheListMenuChoosesByKeyLetterAndClickAndRemembersItsPlace)
{
    const char* entries[] = {"Alpha", "Beta", "Gamma", nullptr};
    ::Menus[0].Selection = 0;
    // Only presses: a release, like any key that is no menu key, ends it.
    auto keys = [&](std::initializer_list<uint16_t> scancodes) {
        for (uint16_t code : scancodes) Key(code, true);
        int chosen = Run_List_Menu(entries);
        for (uint16_t code : scancodes) Key(code, false);
        Drain();
        return chosen;
    };
    EXPECT_EQ(keys({SCAN_DOWN, SCAN_RETURN}), 1);
    EXPECT_EQ(TextWindow, 0);
    // It opens on the entry chosen last.
    EXPECT_EQ(keys({SCAN_RETURN}), 1);
    EXPECT_EQ(keys({0x0A}), 2);  // g
    EXPECT_EQ(keys({SCAN_ESCAPE}), -1);
    EXPECT_EQ(MenuLastKey, KEY_ESCAPE);
    EXPECT_EQ(keys({SCAN_SPACE}), 2);
    Key(SCAN_UP, true);
    Key(SCAN_UP, false);
    EXPECT_EQ(Run_List_Menu(entries), -1);
    EXPECT_EQ(MenuLastKey, KEY_UP | KN_RLSE_BIT);
    Drain();
    // The box grows upward from 174 by the entries' lines.
    Print_Text_Style(nullptr, 0, 0, nullptr, 0, STYLE_FONT_8POINT | STYLE_DROP_SHADOW);
    int box_y = TextWindowTable[MENU_WINDOW][WINDOWY];
    int box_x = TextWindowTable[MENU_WINDOW][WINDOWX];
    EXPECT_EQ(box_y, 174 - 3 * (CurrentFontHeight + LineGap));
    EXPECT_EQ(TextWindowTable[MENU_WINDOW][WINDOWHEIGHT], 3 * CurrentFontHeight + 5);
    // A click outside ends the menu; inside it chooses the line under it.
    platform::Manual_Clock_Advance(1000);
    Button(true, 5, 5);
    EXPECT_EQ(Run_List_Menu(entries), -1);
    EXPECT_EQ(MenuLastKey, KEY_LEFT_PRESS);
    Drain();
    int top = box_y + 3;
    platform::Manual_Clock_Advance(1000);
    Button(true, box_x + 2 * CurrentFontWidth, top + 2 * CurrentFontHeight + 1);
    EXPECT_EQ(Run_List_Menu(entries), 2);
    Drain();
    EXPECT_EQ(Run_List_Menu(nullptr), -1);
}

TEST(MenuParts, EntryIndexAndPointInRect)
{
    struct Case {
        int Position;
        uint32_t Mask;
        int First;
        int Index;
    } cases[] = {
        {2, 0xFFFFFFFFu, 0, 2},
        {0, 0xFF, 0, 0},
        {2, 0xFF, 0, 2},
        {0, 0b1010, 0, 1},
        {1, 0b1010, 0, 3},
        {1, 0b1010, 1, 2},  // counted from bit 1
    };
    for (const Case& c : cases) EXPECT_EQ(Menu_Entry_Index(c.Position, c.Mask, c.First), c.Index) << c.Position;
    EXPECT_TRUE(Point_In_Rect(5, 5, 5, 5, 5, 5));
    EXPECT_FALSE(Point_In_Rect(6, 5, 5, 5, 5, 5));
    EXPECT_TRUE(Always_True());
}

}  // namespace
