// The main menu of the program as a player meets it: the program started on
// an X server of the test's own in a copy of the data set, its window read
// back and worked with real X input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "net/chatlink.h"
#include "support/chatside.h"
#include "support/program.h"
#include "support/testsupport.h"
#include "tools/datakit/shapeart.h"

namespace {

using program::Run_On;

using program::GameWindow;

// Waits for the game's window and takes its place and size.
bool Find_Window(const std::string& display, GameWindow& window, int seconds = 60)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (program::Find_Game_Window(display, window)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// The window's pixels as 8-bit red, green, blue.
std::string Read_Window(const std::string& display, const GameWindow& window)
{
    return Run_On(display, "import -silent -window " + window.Id + " -depth 8 rgb:- 2>/dev/null");
}

// The data kit's title picture (which the data set packs into an archive)
// through an independent PCX reader.
std::string Title_Picture()
{
    testsupport::TempDir pictures;
    if (!datakit::Write_Shape_Data(pictures.Path())) return "";
    return Run_On("", "convert " + pictures.File("TITLE.PCX") + " -depth 8 rgb:- 2>/dev/null");
}

struct Area {
    int X1, Y1, X2, Y2;  // picture pixels, both corners included
    bool Holds(int x, int y) const { return x >= X1 && x <= X2 && y >= Y1 && y <= Y2; }
};

// Pixels of the picture (640 x 400, scaled into the window) that differ
// from the title picture outside the areas allowed to.
int Differences(const std::string& shown, const GameWindow& window, const std::string& title,
                const std::vector<Area>& allowed, int* inside = nullptr)
{
    int different = 0;
    if (inside != nullptr) *inside = 0;
    if (shown.size() < size_t(window.Width) * size_t(window.Height) * 3 || title.size() < 640u * 400u * 3u) return -1;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            size_t s = (size_t(window.Window_Y(y)) * size_t(window.Width) + size_t(window.Window_X(x))) * 3;
            size_t t = (size_t(y) * 640 + size_t(x)) * 3;
            bool same = true;
            for (int c = 0; c < 3; ++c) same &= std::abs(int(uint8_t(shown[s + c])) - int(uint8_t(title[t + c]))) <= 4;
            bool excused = false;
            for (const Area& a : allowed) excused |= a.Holds(x, y);
            if (excused) {
                if (!same && inside != nullptr) ++*inside;
            } else if (!same) {
                ++different;
            }
        }
    }
    return different;
}

class MainMenuProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        VANTREL_SKIP_UNLESS(platform::Display_Present(), "no X server");
        VANTREL_SKIP_UNLESS(program::Tool_Present("xdotool") && program::Tool_Present("import"), "no xdotool");
        Server = std::make_unique<program::PrivateXServer>();
        ASSERT_FALSE(Server->Display.empty()) << "Xvfb did not start";
        program::Copy_Data_Set(Dir.Path());
        Title = Title_Picture();
        ASSERT_EQ(Title.size(), 640u * 400u * 3u);
        Game = std::make_unique<program::Child>(Dir.Path(), false, Server->Display);
        ASSERT_GT(Game->Pid, 0);
        ASSERT_TRUE(Find_Window(Server->Display, Shown)) << "no window";
        // The pointer rests in the picture's top left corner, off the
        // buttons.
        Point(4, 4);
        ASSERT_TRUE(Wait_For_Menu()) << "the menu did not come";
        // The first pass of the menu draws its buttons once more: the
        // picture counts once it holds still.
        std::string last = Read_Window(Server->Display, Shown);
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            Fresh = Read_Window(Server->Display, Shown);
            if (Same_Buttons(Fresh, last)) break;
            last = Fresh;
        }
    }

    void Point(int x, int y)
    {
        Run_On(Server->Display, "xdotool mousemove --window " + Shown.Id + " " + std::to_string(Shown.Window_X(x)) + " " +
                                    std::to_string(Shown.Window_Y(y)));
    }
    void Keys(const std::string& keys)
    {
        Run_On(Server->Display, "xdotool windowfocus --sync " + Shown.Id + " key --delay 150 " + keys);
    }

    // The menu is up when the title shows everywhere but over the buttons,
    // the version and the cursor, and the buttons are drawn.
    bool Wait_For_Menu(int seconds = 60)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            int inside = 0;
            int outside = Differences(Read_Window(Server->Display, Shown), Shown, Title, Allowed(), &inside);
            if (outside == 0 && inside > 1000) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }
    // The buttons' area alike in two pictures of the window.
    bool Same_Buttons(const std::string& a, const std::string& b) const
    {
        if (a.size() != b.size() || a.size() < size_t(Shown.Width) * size_t(Shown.Height) * 3) return false;
        for (int y = 174; y <= 312; ++y) {
            for (int x = 204; x <= 440; ++x) {
                size_t i = (size_t(Shown.Window_Y(y)) * size_t(Shown.Width) + size_t(Shown.Window_X(x))) * 3;
                for (int c = 0; c < 3; ++c) {
                    if (std::abs(int(uint8_t(a[i + c])) - int(uint8_t(b[i + c]))) > 4) return false;
                }
            }
        }
        return true;
    }
    // A menu opened anew looks as the first did, the focus on the new
    // campaign; the menu left by Return shows its chosen button pressed, so
    // keys are sent only once the new one stands.
    bool Wait_For_New_Menu(int seconds = 60)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            std::string shown = Read_Window(Server->Display, Shown);
            if (Same_Buttons(shown, Fresh)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }
    std::vector<Area> Allowed() const
    {
        return {
            {204, 174, 440, 312},  // the buttons (six, from 174 to 294 + 18)
            {300, 320, 440, 350},  // "V" and the version, right-aligned at 438
            {0, 0, 48, 48},        // the cursor at the top left corner
        };
    }

    testsupport::TempDir Dir;
    std::unique_ptr<program::PrivateXServer> Server;
    std::unique_ptr<program::Child> Game;
    GameWindow Shown;
    std::string Title;
    std::string Fresh;
};

TEST_F(MainMenuProgram, TheMenuStandsOverTheTitleAndExitEndsWithZero)
{
    // Wait_For_Menu checked the picture; a click on Exit ends the program.
    Point(319, 303);
    Run_On(Server->Display, "xdotool click --window " + Shown.Id + " 1");
    EXPECT_EQ(Game->Wait(60, false), 0);
}

TEST_F(MainMenuProgram, KeysMoveTheFocusEscapeDoesNothingAndReturnChoosesTheIntroOrExit)
{
    Keys("Down Up Escape");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(Game->Running());
    // The intro movie, and the menu with the title after it.
    Keys("Down Down Down Down Return");
    ASSERT_TRUE(Wait_For_New_Menu());
    ASSERT_TRUE(Wait_For_Menu());
    EXPECT_TRUE(Game->Running());
    // Up from the first button wraps to Exit.
    Keys("Up Return");
    EXPECT_EQ(Game->Wait(60, false), 0);
}

TEST_F(MainMenuProgram, TheInternetChoiceWithoutAChatProgramSaysSoAndTheMenuComesBack)
{
    // Internet is the second button. No chat program listens on the link
    // and none is installed: the connecting box waits a moment for one,
    // then gives way to the message, which Escape closes (Escape does
    // nothing at the menu).
    Keys("Down Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    std::string connecting = Read_Window(Server->Display, Shown);
    EXPECT_FALSE(Same_Buttons(connecting, Fresh)) << "a box stands over the menu";
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));
    std::string message = Read_Window(Server->Display, Shown);
    EXPECT_FALSE(Same_Buttons(message, Fresh));
    EXPECT_FALSE(Same_Buttons(message, connecting)) << "the message replaced the connecting box";
    EXPECT_TRUE(Game->Running());
    bool back = false;
    for (int i = 0; i < 20 && !back; ++i) {
        Keys("Escape");
        back = Wait_For_New_Menu(1);
    }
    ASSERT_TRUE(back) << "the menu did not come back";
    ASSERT_TRUE(Wait_For_Menu(30));
    EXPECT_TRUE(Game->Running());
}

TEST_F(MainMenuProgram, AStartTextFromTheChatProgramIsTakenAtTheMenu)
{
    // The chat program comes up after the game and hands it a start text;
    // the game links up from its menu, takes the text and copies it.
    testsupport::ChatSide chat(Dir.Path());
    ASSERT_TRUE(chat.Wait_For([&] { return chat.Connected(); }, 10000)) << "the game did not link up";
    const std::string text = "[Internet]\r\nAddress=127.0.0.1\r\nPort=40123\r\nHost=1\r\n[Options]\r\nHandle=Ann\r\n";
    chat.Send(CHAT_START_GAME, text);
    ASSERT_TRUE(chat.Wait_For([&] { return !chat.Answers().empty(); }, 10000));
    EXPECT_EQ(chat.Answers(), std::vector<int>{1});
    std::string copied;
    chat.Wait_For(
        [&] {
            std::ifstream in(Dir.File("FROMCHAT.TXT"), std::ios::binary);
            copied.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            return copied == text;
        },
        10000);
    EXPECT_EQ(copied, text);
    // The host waits on its connect screen for a peer that never comes;
    // the player backs out of it and the menu returns.
    bool back = false;
    for (int i = 0; i < 20 && !back; ++i) {
        Keys("Escape");
        back = Wait_For_Menu(3);
    }
    ASSERT_TRUE(back);
    EXPECT_TRUE(Game->Running());
}

}  // namespace
