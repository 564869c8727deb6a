// The message box's layout and keys, read back from the visible page, and
// the question over a running game.
#include "ui/msgbox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "library/keyboard.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/video.h"
#include "editor/editdlg.h"
#include "shell/disc.h"
#include "shell/gameassert.h"
#include "shell/globals.h"
#include "shell/init.h"
#include "shell/lifecycle.h"
#include "shell/startup.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/textstring.h"
#include "ui/button.h"
#include "uifixture.h"
#include "support/scripted.h"
#include "support/testsupport.h"

namespace {

struct Rect {
    int X, Y, W, H;
};

class MessageBoxes : public ::testing::Test {
protected:
    UiScreen Screen;

    // The box: every pixel that is not the cleared background.
    Rect Box()
    {
        std::vector<uint8_t> p = Pixels_Of(VisiblePage);
        int x1 = 640, y1 = 400, x2 = -1, y2 = -1;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 640; ++x) {
                if (p[static_cast<size_t>(y) * 640 + x] == 0) continue;
                x1 = std::min(x1, x);
                y1 = std::min(y1, y);
                x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
        }
        return {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
    }

    // Raised buttons, from their light top-left edges, left to right.
    std::vector<Rect> Buttons()
    {
        int light = GadgetScheme->HighlightColor;
        std::vector<uint8_t> p = Pixels_Of(VisiblePage);
        auto Pixel = [&](int x, int y) { return int(p[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)]); };
        std::vector<Rect> found;
        for (int y = 1; y < 399; ++y) {
            for (int x = 1; x < 639; ++x) {
                if (Pixel(x, y) != light || Pixel(x - 1, y) == light || Pixel(x, y - 1) == light) continue;
                if (Pixel(x + 1, y) != light || Pixel(x, y + 1) != light) continue;
                int w = 1;
                while (x + w < 640 && Pixel(x + w, y) == light) ++w;
                int h = 1;
                while (y + h < 400 && Pixel(x, y + h) == light) ++h;
                found.push_back({x, y, w + 1, h + 1});
            }
        }
        std::sort(found.begin(), found.end(), [](const Rect& a, const Rect& b) { return a.X < b.X; });
        return found;
    }

    int Ask(const std::vector<uint16_t>& keys, const char* message, const char* b1, const char* b2 = nullptr,
            const char* b3 = nullptr)
    {
        Clear_View_Locked(VisiblePage, 0);
        for (uint16_t key : keys) Press_Key(key);
        int caption = 0;
        return Message_Box(caption, message, b1, b2, b3);
    }
};

TEST_F(MessageBoxes, TheBoxIsSizedToItsTextAndItsButtonsStandInTheirPlaces)
{
    Print_Text_Style(nullptr, 0, 0, nullptr, 0, STYLE_FONT_GRAD6 | STYLE_NO_SHADOW);
    int line = CurrentFontHeight + LineGap;
    int row = CurrentFontHeight + LineGap + 4;
    int ok_width = std::max(Font_Text_Width("OK") + 16, 60);
    int long_width = Font_Text_Width("Much longer text") + 16;

    // No buttons: returns at once; 260 wide, text height + 80.
    int caption = 0;
    Clear_View_Locked(VisiblePage, 0);
    Message_Box(caption, "Hi", nullptr);
    Rect plain = Box();
    EXPECT_EQ(plain.W, 260);
    EXPECT_EQ(plain.H, line + 80);
    EXPECT_EQ(plain.X, (640 - 260) / 2);
    EXPECT_EQ(plain.Y, (400 - plain.H) / 2);

    // One button: 40 taller, the button centred.
    Ask({SCAN_RETURN}, "Hi", "OK");
    Rect one = Box();
    EXPECT_EQ(one.H, line + 120);
    std::vector<Rect> b = Buttons();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].W, ok_width);
    EXPECT_EQ(b[0].X, one.X + (one.W - ok_width) / 2);
    EXPECT_EQ(b[0].Y, one.Y + one.H - (row + 30));

    // Two: both as wide as the wider text, 40 from the edges; button 1 is
    // on (still raised).
    Ask({SCAN_RETURN}, "Hi", "OK", "Much longer text");
    Rect two = Box();
    b = Buttons();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].W, long_width);
    EXPECT_EQ(b[1].W, long_width);
    EXPECT_EQ(b[0].X, two.X + 40);
    EXPECT_EQ(b[1].X + b[1].W, two.X + two.W - 40);

    // Three: the third in the middle, only as wide as its text + 8.
    Ask({SCAN_RETURN}, "Hi", "OK", "No", "Maybe");
    Rect three = Box();
    b = Buttons();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[1].W, Font_Text_Width("Maybe") + 8);
    EXPECT_EQ(b[1].X, three.X + (three.W - b[1].W) / 2);

    // An empty second button hides the third.
    Ask({SCAN_RETURN}, "Hi", "OK", "", "Maybe");
    EXPECT_EQ(Buttons().size(), 1u);

    // A long text of several lines widens the box to the text + 80.
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    Clear_View_Locked(VisiblePage, 0);
    Message_Box(caption, words.c_str(), nullptr);
    Rect wide = Box();
    EXPECT_GT(wide.W, 400);
    EXPECT_LE(wide.W, 510 + 80);
    EXPECT_GT(wide.H, 2 * line + 80 - 1);
}

TEST_F(MessageBoxes, ABoxTallerThanTheScreenKeepsTheLinesThatFit)
{
    std::string lines;
    for (int i = 0; i < 100; ++i) lines += "line@";
    Clear_View_Locked(VisiblePage, 0);
    int caption = 0;
    Message_Box(caption, lines.c_str(), nullptr);
    Rect box = Box();
    EXPECT_GE(box.Y, 0);
    EXPECT_LE(box.Y + box.H, 400);
}

TEST_F(MessageBoxes, KeysChooseByPositionLetterAndEscape)
{
    struct Case {
        std::vector<uint16_t> Keys;
        int Buttons;
        int Result;
    } cases[] = {
        {{SCAN_RETURN}, 1, 0},
        {{SCAN_RETURN}, 2, 0},
        {{SCAN_RIGHT, SCAN_RETURN}, 2, 1},
        {{SCAN_LEFT, SCAN_RETURN}, 2, 1},
        {{SCAN_RIGHT, SCAN_RETURN}, 3, 2},  // the middle one is button 3
        {{SCAN_RIGHT, SCAN_RIGHT, SCAN_RETURN}, 3, 1},
        {{SCAN_LEFT, SCAN_RETURN}, 3, 1},
        {{SCAN_RIGHT, SCAN_RIGHT, SCAN_RIGHT, SCAN_RETURN}, 3, 0},
        {{SCAN_ESCAPE}, 1, 0},
        {{SCAN_ESCAPE}, 2, 1},
        {{SCAN_ESCAPE}, 3, 2},
        {{0x11}, 2, 1},  // n: "No"
        {{0x1C}, 3, 0},  // y: "Yes" before "Yonder"
    };
    const char* texts[3] = {"Yes", "No", "Yonder"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Buttons * 100 + c.Result);
        EXPECT_EQ(Ask(c.Keys, "Really?", texts[0], c.Buttons > 1 ? texts[1] : nullptr, c.Buttons > 2 ? texts[2] : nullptr),
                  c.Result);
        Pump_Window_Messages();
        Flush_Key_Events();
    }
}

TEST_F(MessageBoxes, AClickOnAButtonChoosesIt)
{
    Clear_View_Locked(VisiblePage, 0);
    int caption = 0;
    // Draw once to find the second button, then click it.
    Message_Box(caption, "Pick", nullptr);
    Clear_View_Locked(VisiblePage, 0);
    Press_Key(SCAN_ESCAPE);
    Message_Box(caption, "Pick", "Left", "Right");
    std::vector<Rect> b = Buttons();
    ASSERT_EQ(b.size(), 2u);
    Pump_Window_Messages();
    Flush_Key_Events();
    platform::Manual_Clock_Advance(600);
    Button(true, b[0].X + 5, b[0].Y + 5);
    Button(false, b[0].X + 5, b[0].Y + 5);
    Clear_View_Locked(VisiblePage, 0);
    EXPECT_EQ(Message_Box(caption, "Pick", "Left", "Right"), 0);
}

TEST_F(MessageBoxes, APreservedBoxPutsTheScreenBack)
{
    Clear_View_Locked(VisiblePage, 3);
    std::vector<uint8_t> before = Pixels_Of(VisiblePage);
    int caption = 23;
    Message_Box(caption, "Notice", nullptr, nullptr, nullptr, true);
    EXPECT_EQ(Pixels_Of(VisiblePage), before);
    Press_Key(SCAN_RETURN);
    Message_Box_Text(caption, "Question", 23, 19, 0, true);
    EXPECT_EQ(Pixels_Of(VisiblePage), before);
    EXPECT_EQ(DrawPage, &VisibleView);
}

TEST_F(MessageBoxes, TheQuestionOverTheGameAnswersByKeyAndFalseWhenTheGameEnds)
{
    // The shell asks it as its pending dialog: the map takes no input
    // meanwhile.
    PendingDialog = 2;
    GameRunning = true;
    Press_Key(SCAN_RETURN);
    EXPECT_TRUE(Confirm_Dialog());
    Pump_Window_Messages();
    Flush_Key_Events();
    Press_Key(SCAN_ESCAPE);
    EXPECT_FALSE(Confirm_Dialog());
    Pump_Window_Messages();
    Flush_Key_Events();
    GameRunning = false;
    Press_Key(SCAN_RETURN);
    EXPECT_FALSE(Confirm_Dialog());
    Pump_Window_Messages();
    Flush_Key_Events();
    PendingDialog = 0;
}

}  // namespace

namespace {

int PlatformBoxes = 0;

// On the headless display too the game asks in its own boxes, once the
// screen can show them, and the player's keys answer them: each box of the
// game, drawn in the middle of the screen, the platform's box never asked.
TEST(GameBoxes, OnTheHeadlessDisplayTheGamesOwnBoxesAskAndKeysAnswerThem)
{
    {
        UiScreen screen;
        Set_Palette(BlackPalette);
        EXPECT_FALSE(Game_Boxes_Ready()) << "nothing of a box shows on a black palette";
    }
    PlatformBoxes = 0;
    platform::MessageBoxHook old = platform::Set_Message_Box_Hook(+[](const char*, const char*, unsigned) {
        ++PlatformBoxes;
        return platform::IDOK;
    });
    // The end of the program: the code it ends with, -1 when it went on.
    auto ends = [](auto&& run) {
        testsupport::ExitTrap trap;
        try {
            run();
        } catch (const platform::ExitCalled& exit) {
            return exit.Code;
        }
        return -1;
    };
    struct Case {
        const char* What;
        uint16_t Key;
        std::function<int()> Ask;
        int Answer;
    } cases[] = {
        {"a lost mission: replay it", SCAN_RETURN, [] { return Scenario_Message(309, 13, 14); }, 0},
        {"a lost mission: Escape ends the game", SCAN_ESCAPE, [] { return Scenario_Message(309, 13, 14); }, 1},
        {"out of sync: stop", uint16_t(SCAN_A + 18), [] { return Scenario_Message(267, 334, 146); }, 1},
        {"out of sync: play on alone", SCAN_RETURN, [] { return Scenario_Message(267, 334, 146); }, 0},
        {"a late event", SCAN_RETURN, [] { return Scenario_Message(268, 23); }, 0},
        {"the map's templates broken: continue", uint16_t(SCAN_A + 2),
         [] {
             int caption = 0;
             return Message_Box(caption, "Map Error!", "Stop", "Continue");
         },
         1},
        {"the data disc asked for: Cancel", 0,
         [] {
             // A drive whose disc is another one; the question flushes
             // the keyboard first: the player answers once it is there.
             testsupport::TempDir dir;
             std::filesystem::create_directories(dir.File("OTHER"));
             std::ofstream(dir.File("OTHER") + "/MAIN.MIX") << "mix";
             platform::Clear_Drives();
             platform::Set_Drive(3, platform::DriveKind::CDROM, dir.File("OTHER").c_str());
             CDDriveList = CDDriveListClass();
             DiscDrive = PreviousDiscDrive = 0;
             CurrentDisc = -1;
             GamePalette = InterfacePalette;
             testsupport::ScriptedPlayer player({[] { testsupport::Inject_Key(testsupport::USB_ESCAPE); }});
             const bool had = Require_Disc(-1);
             platform::Clear_Drives();
             CDDriveList = CDDriveListClass();
             DiscDrive = PreviousDiscDrive = 0;
             CurrentDisc = -1;
             return had ? 0 : 1;
         },
         1},
        {"the editor's question: no", uint16_t(SCAN_A + 13), [] { return Editor_Ask_Yes("Save Changes?") ? 0 : 1; }, 1},
        {"out of memory ends the program", SCAN_RETURN, [&] { return ends([] { Memory_Error_Exit(); }); }, 255},
        {"a failed check ends the program", SCAN_RETURN, [&] { return ends([] { Game_Assert("x", 7, "unit"); }); },
         255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A screen of its own: the end of the program lets it go.
        UiScreen screen;
        // The title brings the interface's colours.
        Load_Title_Screen(false);
        Set_Palette(InterfacePalette);
        ASSERT_TRUE(Game_Boxes_Ready());
        Clear_View_Locked(VisiblePage, 0);
        Flush_Key_Events();
        if (c.Key != 0) Press_Key(c.Key);
        EXPECT_EQ(c.Ask(), c.Answer);
        EXPECT_EQ(PlatformBoxes, 0);
        // (The end of the program has let the pages go.)
        if (c.Answer == 255) continue;
        std::vector<uint8_t> p = Pixels_Of(VisiblePage);
        ASSERT_EQ(p.size(), size_t(640 * 400));
        EXPECT_NE(p[200 * 640 + 320 - 60], 0) << "the box stands in the middle of the screen";
        EXPECT_EQ(p[0], 0);
        ShutdownState = 0;
    }
    platform::Set_Message_Box_Hook(old);
    std::remove("ASSERT.TXT");
}

// In a window, once the screen can show it, a failed check tells the player
// in the game's own box, answered here with Return.
TEST(GameBoxes, InAWindowTheAssertionIsShownInTheGamesBox)
{
    if (!platform::Display_Present()) {
        if (testsupport::Display_Required()) FAIL() << "VANTREL_REQUIRE_DISPLAY is set but there is no display";
        GTEST_SKIP() << "no display";
    }
    setenv("VANTREL_VIDEO", "sdl2", 1);
    struct Headless {
        ~Headless() { setenv("VANTREL_VIDEO", "headless", 1); }
    } headless;
    UiScreen screen;
    if (std::string(platform::Video_Backend_Name()) != "sdl2") {
        if (testsupport::Display_Required()) FAIL() << "the SDL2 display did not start";
        GTEST_SKIP() << "the SDL2 display did not start";
    }
    // A black palette would show nothing of the box; the title brings the
    // interface's colours.
    Set_Palette(BlackPalette);
    EXPECT_FALSE(Game_Boxes_Ready());
    Load_Title_Screen(false);
    EXPECT_FALSE(Game_Boxes_Ready());
    Set_Palette(InterfacePalette);
    ASSERT_TRUE(Game_Boxes_Ready());

    PlatformBoxes = 0;
    platform::Set_Message_Box_Hook(+[](const char*, const char*, unsigned) {
        ++PlatformBoxes;
        return platform::IDOK;
    });
    Clear_View_Locked(VisiblePage, 0);
    Press_Key(SCAN_RETURN);
    testsupport::ExitTrap trap;
    try {
        Game_Assert("x", 7, "unit");
        ADD_FAILURE() << "returned";
    } catch (const platform::ExitCalled& exit) {
        EXPECT_EQ(exit.Code, 255);
    }
    platform::Set_Message_Box_Hook(nullptr);
    EXPECT_EQ(PlatformBoxes, 0);
    // The box stood in the middle of the screen, its one button below the
    // line of text.
    std::vector<uint8_t> p = Pixels_Of(VisiblePage);
    ASSERT_EQ(p.size(), size_t(640 * 400)) << "the visible page could not be read";
    EXPECT_NE(p[200 * 640 + 320], 0);
    EXPECT_EQ(p[0], 0);
}

}  // namespace
