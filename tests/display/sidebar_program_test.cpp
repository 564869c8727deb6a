// The sidebar, power bar and tab row of a new campaign as a player sees
// them: the program on an X server of the test's own in a copy of the data
// set, worked with real X input (xdotool) and read back from its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "support/program.h"
#include "support/testsupport.h"
#include "tools/datakit/shapewriter.h"

namespace {

using program::Run_On;

struct Colour {
    int R = 0, G = 0, B = 0;
    bool Black() const { return R < 16 && G < 16 && B < 16; }
    bool White() const { return R > 200 && G > 200 && B > 200; }
    bool operator==(const Colour&) const = default;
};

class SidebarProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::Display_Present()) GTEST_SKIP() << "no X server";
        if (!program::Tool_Present("xdotool") || !program::Tool_Present("import")) GTEST_SKIP() << "no xdotool";
        Server = std::make_unique<program::PrivateXServer>();
        ASSERT_FALSE(Server->Display.empty()) << "Xvfb did not start";
        program::Copy_Data_Set(Dir.Path());
        Game = std::make_unique<program::Child>(Dir.Path(), false, Server->Display);
        ASSERT_GT(Game->Pid, 0);
        testsupport::TempDir pictures;
        ASSERT_TRUE(datakit::Write_Shape_Data(pictures.Path()));
        Title = Run_On("", "convert " + pictures.File("TITLE.PCX") + " -depth 8 rgb:- 2>/dev/null");
        ASSERT_EQ(Title.size(), 640u * 400u * 3u);
        ASSERT_TRUE(Until([&] { return program::Find_Game_Window(Server->Display, Shown); })) << "no window";
        Point(4, 4);
    }
    static bool Until(const std::function<bool()>& check, int seconds = 60)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (check()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }
    void Read() { Shot = Run_On(Server->Display, "import -silent -window " + Shown.Id + " -depth 8 rgb:- 2>/dev/null"); }
    bool Have_Shot() const { return Shot.size() >= size_t(Shown.Width) * size_t(Shown.Height) * 3; }
    Colour At(int x, int y) const
    {
        if (!Have_Shot()) return {};
        size_t i = (size_t(Shown.Window_Y(y)) * size_t(Shown.Width) + size_t(Shown.Window_X(x))) * 3;
        return {uint8_t(Shot[i]), uint8_t(Shot[i + 1]), uint8_t(Shot[i + 2])};
    }
    // White pixels in a rectangle: the letters printed there.
    int White_In(int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) count += At(x, y).White() ? 1 : 0;
        }
        return count;
    }
    // The bar's top: the highest row of the bar's left column in a colour
    // (green, yellow or red), not the frame's grey or the slot's black.
    int Bar_Top() const
    {
        for (int y = 190; y <= 351; ++y) {
            Colour c = At(490, y);
            int high = std::max({c.R, c.G, c.B});
            int low = std::min({c.R, c.G, c.B});
            if (high - low > 60 && At(491, y) == c) return y;
        }
        return 352;
    }
    // The main menu stands: its buttons drawn over the title, which shows
    // round them.
    bool Menu_Up()
    {
        Read();
        if (!Have_Shot()) return false;
        int inside = 0;
        for (int y = 0; y < 400; y += 2) {
            for (int x = 0; x < 640; x += 2) {
                size_t t = (size_t(y) * 640 + size_t(x)) * 3;
                Colour c = At(x, y);
                bool same = std::abs(c.R - uint8_t(Title[t])) <= 4 && std::abs(c.G - uint8_t(Title[t + 1])) <= 4 &&
                            std::abs(c.B - uint8_t(Title[t + 2])) <= 4;
                bool buttons = x >= 204 && x <= 440 && y >= 174 && y <= 312;
                bool version = x >= 300 && x <= 440 && y >= 320 && y <= 350;
                bool cursor = x <= 48 && y <= 48;
                if (buttons) {
                    inside += same ? 0 : 1;
                } else if (!same && !version && !cursor) {
                    return false;
                }
            }
        }
        return inside > 250;
    }
    void Point(int x, int y)
    {
        Run_On(Server->Display, "xdotool mousemove --window " + Shown.Id + " " + std::to_string(Shown.Window_X(x)) + " " +
                                    std::to_string(Shown.Window_Y(y)));
    }
    void Click(int x, int y) { program::Click_At(Server->Display, Shown, x, y); }
    void Keys(const std::string& keys)
    {
        Run_On(Server->Display, "xdotool windowfocus --sync " + Shown.Id + " key --delay 150 " + keys);
    }

    testsupport::TempDir Dir;
    std::unique_ptr<program::PrivateXServer> Server;
    std::unique_ptr<program::Child> Game;
    program::GameWindow Shown;
    std::string Shot;
    std::string Title;
};

TEST_F(SidebarProgram, ANewCampaignShowsTheSidebarCreditsAndPowerAndTheSellButtonTogglesItsMode)
{
    // Through the menu, the difficulty and the side into the first mission:
    // Return takes the first button, the middle difficulty and the Allies,
    // each screen known by what it changes.
    ASSERT_TRUE(Until([&] { return Menu_Up(); })) << "the menu did not come";
    for (auto [x, y] : {std::pair{75, 200}, std::pair{319, 142}}) {
        Read();
        Colour was = At(x, y);
        Keys("Return");
        ASSERT_TRUE(Until([&] {
            Read();
            return Have_Shot() && !(At(x, y) == was);
        })) << "no next screen after the menu at " << x << "," << y;
    }
    Keys("Return");
    // The sidebar stands at the right: its lowest piece, its buttons and
    // their letters; the credits tab shows the money.
    ASSERT_TRUE(Until([&] {
        Read();
        return Have_Shot() && !At(620, 390).Black() && White_In(498, 150, 630, 171) > 20 &&
               White_In(500, 0, 620, 13) > 10;
    })) << "no sidebar";
    // The player's power plants make a bar in the power column, which
    // climbs to its height and stays.
    int top = 352;
    ASSERT_TRUE(Until([&] {
        Read();
        int was = top;
        top = Bar_Top();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return top < 340 && top == was;
    })) << "no power bar standing";

    // The sell button: the player's base can be sold from, so the mode
    // comes on and the button shows it; a second click ends it.
    Read();
    Colour off = At(548, 153);
    Click(548, 160);
    EXPECT_TRUE(Until([&] {
        Read();
        return !(At(548, 153) == off);
    }, 20)) << "the sell button did not come on";
    // Far enough apart not to be a double click.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Click(548, 160);
    EXPECT_TRUE(Until([&] {
        Read();
        return At(548, 153) == off;
    }, 20)) << "the sell button did not go off";
    EXPECT_TRUE(Game->Running());
}

}  // namespace
