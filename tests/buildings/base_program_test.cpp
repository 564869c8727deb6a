// The player's base as a new player first sees it: the program on an X
// server of the test's own in a copy of the data set, a new campaign begun
// with real key presses (xdotool), the window read back (ImageMagick's
// import) and closed through the window system.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

class BaseProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::Display_Present()) GTEST_SKIP() << "no X server";
        if (!program::Tool_Present("xdotool") || !program::Tool_Present("import")) GTEST_SKIP() << "no xdotool";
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
    // A pixel no longer as it was in an earlier reading.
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

    // The view's pixel of a cell's top-left corner: the mission's view has
    // its top left at the centre of the cell ten columns and eight rows from
    // the home waypoint, under the 16-pixel top bar.
    static int Left_X(int cell) { return ((cell & 127) - (datakit::KIT_HOME_CELL % 128 - 10)) * 24 - 12; }
    static int Top_Y(int cell) { return 16 + ((cell >> 7) - (datakit::KIT_HOME_CELL / 128 - 8)) * 24 - 12; }
    // How much of a cell's picture is neither bare ground nor shroud.
    int Built_Pixels(int cell) const
    {
        int built = 0;
        for (int dy = 2; dy < 22; dy += 2) {
            for (int dx = 2; dx < 22; dx += 2) {
                Colour c = At(Left_X(cell) + dx, Top_Y(cell) + dy);
                if (!c.Ground() && !c.Black()) ++built;
            }
        }
        return built;
    }
    // The picture of a building's cells as read: its foundation, the kit's
    // sizes by type.
    std::vector<int> Building_Picture(const datakit::KitStructure& s) const
    {
        const std::string type = s.Type;
        int columns = type == "FACT" || type == "WEAP" || type == "PROC" ? 3 : 2;
        int rows = type == "FACT" || type == "PROC" ? 3 : 2;
        std::vector<int> out;
        for (int dy = 0; dy < rows * 24; ++dy) {
            for (int dx = 0; dx < columns * 24; ++dx) {
                Colour c = At(Left_X(s.Cell) + dx, Top_Y(s.Cell) + dy);
                out.push_back(c.R << 16 | c.G << 8 | c.B);
            }
        }
        return out;
    }
    // The player's buildings standing whole within the first view.
    static std::vector<datakit::KitStructure> Base_In_View()
    {
        std::vector<datakit::KitStructure> in_view;
        for (const datakit::KitStructure& s : datakit::KIT_PLAYER_STRUCTURES) {
            if (Top_Y(s.Cell) >= 16 && Left_X(s.Cell) >= 0 && Left_X(s.Cell) + 72 <= 400) in_view.push_back(s);
        }
        return in_view;
    }

    testsupport::TempDir Dir;
    std::unique_ptr<program::PrivateXServer> Server;
    std::unique_ptr<program::Child> Game;
    program::GameWindow Shown;
    std::string Shot;
    std::string Title;
};

TEST_F(BaseProgram, TheFirstMissionShowsThePlayersBaseDrawnAndMoving)
{
    std::vector<datakit::KitStructure> base = Base_In_View();
    ASSERT_GE(base.size(), 5u);
    // The new campaign, the middle difficulty and the Allies, each taken
    // with Return once its box shows.
    ASSERT_TRUE(Until([&] { return Menu_Up(); })) << "the menu did not come";
    Colour title = At(75, 200);
    Keys("Return");
    ASSERT_TRUE(Until([&] { return Changed(75, 200, title); })) << "no difficulty dialog";
    Colour dialog = At(319, 142);
    Keys("Return");
    ASSERT_TRUE(Until([&] { return Changed(319, 142, dialog); })) << "no side question";
    Keys("Return");
    // The mission's view: ground beside the player's first vehicle.
    const int tank = datakit::KIT_PLAYER_CELLS[0];
    ASSERT_TRUE(Until([&] {
        Read();
        return Have_Shot() && At(Left_X(tank) + 30, Top_Y(tank) + 12).Ground();
    })) << "the mission did not begin";

    // Every building of the base in view stands drawn on its cell where
    // bare ground would show.
    ASSERT_TRUE(Until([&] {
        Read();
        for (const datakit::KitStructure& s : base) {
            if (Built_Pixels(s.Cell) < 40) return false;
        }
        return true;
    }, 30)) << "the base is not drawn";

    // The base moves: the barracks' loop runs, and a few seconds later some
    // building's picture has changed.
    std::vector<std::vector<int>> first;
    for (const datakit::KitStructure& s : base) first.push_back(Building_Picture(s));
    EXPECT_TRUE(Until([&] {
        Read();
        for (size_t i = 0; i < base.size(); ++i) {
            if (Building_Picture(base[i]) != first[i]) return true;
        }
        return false;
    }, 30)) << "nothing in the base moves";
    EXPECT_TRUE(Game->Running());
}

}  // namespace
