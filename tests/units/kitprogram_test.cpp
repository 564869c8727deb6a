// The first mission's soldiers and harvester as a player meets them: the
// program on an X server of the test's own in a copy of the data set,
// worked with real X input (xdotool) and its window read back
// (ImageMagick's import). Soldiers taken in a band walk where they are
// sent; the credits on the tab rise once the harvester has unloaded.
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
    // The kit's clear ground: green over red and blue.
    bool Ground() const { return G > 60 && G > R + 20 && G > B + 20; }
};

class KitProgram : public ::testing::Test {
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
    // The picture of a rectangle, one value a pixel.
    std::string Area(int x0, int y0, int x1, int y1) const
    {
        std::string area;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                Colour c = At(x, y);
                area += char(c.R * 3 + c.G * 5 + c.B * 7);
            }
        }
        return area;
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
    void Band(int x0, int y0, int x1, int y1)
    {
        auto at = [&](int x, int y) {
            return " mousemove --window " + Shown.Id + " " + std::to_string(Shown.Window_X(x)) + " " +
                   std::to_string(Shown.Window_Y(y));
        };
        Run_On(Server->Display, "xdotool" + at(x0, y0) + " mousedown 1 sleep 0.2" + at((x0 + x1) / 2, (y0 + y1) / 2) +
                                    " sleep 0.2" + at(x1, y1) + " sleep 0.3 mouseup 1");
    }

    // The main menu stands over the title, which shows round its buttons.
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

    // The view's pixel of a cell's centre: the mission's view has its top
    // left at the centre of the cell ten columns and eight rows from the
    // home waypoint, under the 16-pixel top bar.
    static int Centre_X(int cell) { return ((cell & 127) - (datakit::KIT_HOME_CELL % 128 - 10)) * 24; }
    static int Centre_Y(int cell) { return 16 + ((cell >> 7) - (datakit::KIT_HOME_CELL / 128 - 8)) * 24; }
    // Pixels of the cell's square that are not the ground: what stands on it.
    int Covered(int cell) const
    {
        int covered = 0;
        for (int dy = -11; dy < 11; ++dy) {
            for (int dx = -11; dx < 11; ++dx) covered += At(Centre_X(cell) + dx, Centre_Y(cell) + dy).Ground() ? 0 : 1;
        }
        return covered;
    }
    int Covered_Around(int cell) const
    {
        int covered = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) covered += Covered(cell + dx + 128 * dy);
        }
        return covered;
    }

    testsupport::TempDir Dir;
    std::unique_ptr<program::PrivateXServer> Server;
    std::unique_ptr<program::Child> Game;
    program::GameWindow Shown;
    std::string Shot;
    std::string Title;
};

TEST_F(KitProgram, SoldiersSentOffWalkThereAndTheHarvesterRaisesTheCredits)
{
    ASSERT_TRUE(Until([&] { return Menu_Up(); })) << "the menu did not come";
    // A new campaign: the middle difficulty, the Allies.
    Keys("Return");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Keys("Return");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Keys("Return");

    // The mission begins with the riflemen and the squad beside them on
    // their cells, the ground to the east of them clear.
    const int riflemen = datakit::KIT_PLAYER_RIFLE_CELL;
    const int squad = datakit::KIT_PLAYER_SQUAD_CELL;
    const int goal = riflemen + 6;
    ASSERT_TRUE(Until([&] {
        Read();
        return Have_Shot() && Covered(riflemen) > 20 && Covered(squad) > 20 && Covered_Around(goal) < 20;
    }, 90)) << "the mission did not begin with the soldiers";

    // The credits settle on what the mission gives.
    std::string credits;
    int unchanged = 0;
    ASSERT_TRUE(Until([&] {
        Read();
        std::string now = Area(500, 0, 620, 14);
        unchanged = now == credits ? unchanged + 1 : 0;
        credits = now;
        return unchanged >= 6;
    })) << "the credits never settled";

    // A band round both cells takes the soldiers; a click on open ground
    // sends them: they leave their cells and stand round the goal.
    Band(Centre_X(riflemen) - 16, Centre_Y(riflemen) - 16, Centre_X(squad) + 16, Centre_Y(squad) + 14);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Click(Centre_X(goal), Centre_Y(goal));
    Point(4, 4);  // the pointer off the goal, where it would count as a soldier
    EXPECT_TRUE(Until([&] {
        Read();
        // Seven soldiers standing round the goal cover most of its
        // neighbourhood's ground, half of the goal's own.
        return Covered(riflemen) < 10 && Covered(squad) < 10 && Covered(goal) > 150 && Covered_Around(goal) > 450;
    }, 90)) << "the soldiers did not arrive";

    // The harvester meanwhile fills up at the gold and brings it home: the
    // number on the tab changes (nothing is bought, so it can only rise).
    EXPECT_TRUE(Until([&] {
        Read();
        return Have_Shot() && Area(500, 0, 620, 14) != credits;
    }, 240)) << "the credits did not rise";
    EXPECT_TRUE(Game->Running());
}

}  // namespace
