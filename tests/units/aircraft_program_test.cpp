// The player's helicopter as a new player first orders it: the program on
// an X server of the test's own in a copy of the data set, a new campaign
// begun with real key presses (xdotool), the helicopter on its pad picked
// and sent to a cell with real mouse clicks, and the window read back
// (ImageMagick's import) until it stands there on the ground.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "support/program.h"
#include "support/testsupport.h"
#include "tools/datakit/scenarios.h"
#include "tools/datakit/shapewriter.h"

namespace {

using program::Run_On;

struct Colour {
    int R = 0, G = 0, B = 0;
    bool Black() const { return R < 16 && G < 16 && B < 16; }
    // The kit's clear ground: green over red and blue.
    bool Ground() const { return G > 60 && G > R + 20 && G > B + 20; }
};

// The helipad of the player's base, and the cell the helicopter is sent to:
// clear ground in sight of the base, east of the pad.
constexpr int PAD_CELL = 44 * 128 + 24;
constexpr int GOAL_CELL = 39 * 128 + 34;

class AircraftProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::Display_Present()) GTEST_SKIP() << "no X server";
        if (!program::Tool_Present("xdotool") || !program::Tool_Present("import")) GTEST_SKIP() << "no xdotool";
        bool listed = false;
        for (const datakit::KitStructure& s : datakit::KIT_PLAYER_STRUCTURES) listed |= s.Cell == PAD_CELL;
        ASSERT_TRUE(listed) << "the kit's mission has no helipad there";
        Server = std::make_unique<program::PrivateXServer>();
        ASSERT_FALSE(Server->Display.empty()) << "Xvfb did not start";
        program::Copy_Data_Set(Dir.Path());
        testsupport::TempDir pictures;
        ASSERT_TRUE(datakit::Write_Shape_Data(pictures.Path()));
        Title = Run_On("", "convert " + pictures.File("TITLE.PCX") + " -depth 8 rgb:- 2>/dev/null");
        ASSERT_EQ(Title.size(), 640u * 400u * 3u);
        Game = std::make_unique<program::Child>(Dir.Path(), false, Server->Display);
        ASSERT_GT(Game->Pid, 0);
        ASSERT_TRUE(Until([&] { return program::Find_Game_Window(Server->Display, Shown); })) << "no window";
        Run_On(Server->Display, "xdotool mousemove --window " + Shown.Id + " " + std::to_string(Shown.Window_X(4)) +
                                    " " + std::to_string(Shown.Window_Y(4)));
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
    // The main menu stands: the title shows round its buttons.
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
                if (buttons) inside += same ? 0 : 1;
                else if (!same && !version && !cursor) return false;
            }
        }
        return inside > 250;
    }
    bool Changed(int x, int y, const Colour& was)
    {
        Read();
        Colour c = At(x, y);
        return Have_Shot() && (std::abs(c.R - was.R) > 24 || std::abs(c.G - was.G) > 24 || std::abs(c.B - was.B) > 24);
    }
    void Keys(const std::string& keys)
    {
        Run_On(Server->Display, "xdotool windowfocus --sync " + Shown.Id + " key --delay 150 " + keys);
    }
    void Click(int x, int y)
    {
        Run_On(Server->Display, "xdotool mousemove --window " + Shown.Id + " " + std::to_string(Shown.Window_X(x)) +
                                    " " + std::to_string(Shown.Window_Y(y)) + " sleep 0.3 click 1");
    }

    // The view's pixel of a cell's top-left corner: the mission's view has
    // its top left at the centre of the cell ten columns and eight rows from
    // the home waypoint, under the 16-pixel top bar.
    static int Left_X(int cell) { return ((cell & 127) - (datakit::KIT_HOME_CELL % 128 - 10)) * 24 - 12; }
    static int Top_Y(int cell) { return 16 + ((cell >> 7) - (datakit::KIT_HOME_CELL / 128 - 8)) * 24 - 12; }
    // How much of a band of a cell's picture (rows first..last) is neither
    // bare ground nor shroud.
    int Drawn_Pixels(int cell, int first, int last) const
    {
        int drawn = 0;
        for (int dy = first; dy < last; dy += 2) {
            for (int dx = 2; dx < 22; dx += 2) {
                Colour c = At(Left_X(cell) + dx, Top_Y(cell) + dy);
                if (!c.Ground() && !c.Black()) ++drawn;
            }
        }
        return drawn;
    }
    // Standing on the cell: its body drawn there, nothing hovering a cell
    // higher (an aircraft in the air is drawn a cell above its shadow).
    bool Landed_On(int cell)
    {
        Read();
        return Have_Shot() && Drawn_Pixels(cell, 4, 20) > 12 && Drawn_Pixels(cell - 128, 2, 12) == 0;
    }

    testsupport::TempDir Dir;
    std::unique_ptr<program::PrivateXServer> Server;
    std::unique_ptr<program::Child> Game;
    program::GameWindow Shown;
    std::string Shot;
    std::string Title;
};

TEST_F(AircraftProgram, AHelicopterSentToACellFliesThereAndLands)
{
    // A new campaign as the Allies, each box taken with Return once it shows.
    ASSERT_TRUE(Until([&] { return Menu_Up(); })) << "the menu did not come";
    Colour title = At(75, 200);
    Keys("Return");
    ASSERT_TRUE(Until([&] { return Changed(75, 200, title); })) << "no difficulty dialog";
    Colour dialog = At(319, 142);
    Keys("Return");
    ASSERT_TRUE(Until([&] { return Changed(319, 142, dialog); })) << "no side question";
    Keys("Return");
    const int tank = datakit::KIT_PLAYER_CELLS[0];
    ASSERT_TRUE(Until([&] {
        Read();
        return Have_Shot() && At(Left_X(tank) + 30, Top_Y(tank) + 12).Ground();
    })) << "the mission did not begin";
    ASSERT_TRUE(Until([&] {
        Read();
        return Drawn_Pixels(GOAL_CELL, 2, 22) == 0;
    }, 20)) << "the goal is not bare ground";

    // The helicopter stands on the pad's landing spot: pick it, then click
    // the goal.
    const int heli_x = Left_X(PAD_CELL + 1);
    const int heli_y = Top_Y(PAD_CELL + 1) + 18;
    Click(heli_x, heli_y);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Click(Left_X(GOAL_CELL) + 12, Top_Y(GOAL_CELL) + 12);

    // It takes off, flies over and comes down: seen a cell above the goal
    // while it sinks there (a vehicle is never drawn so), then its body on
    // the goal, and still there a second later.
    bool hovered = false;
    EXPECT_TRUE(Until([&] {
        const bool landed = Landed_On(GOAL_CELL);
        if (!landed && Drawn_Pixels(GOAL_CELL - 128, 2, 12) > 6) hovered = true;
        if (!landed || !hovered) return false;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return Landed_On(GOAL_CELL);
    }, 90)) << "the helicopter did not land on the goal";
    EXPECT_TRUE(Game->Running());
}

}  // namespace
