// A new campaign as a player starts it: the program on an X server of the
// test's own in a copy of the data set, worked with real X input (xdotool),
// its window read back (ImageMagick's import) and closed through the window
// system.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/xplayer.h"
#include "tools/datakit/mapwriter.h"
#include "tools/datakit/scenarios.h"

namespace {

using program::Run_On;

// The window system's close request (what a window manager sends when the
// player closes the window), sent with the X library the display already
// has, loaded when needed; false when it is not there. The event is the X
// protocol's client message, laid out as the library's header has it.
struct XCloseRequest {
    int Type;
    unsigned long Serial;
    int SendEvent;
    void* Connection;
    unsigned long Window;
    unsigned long MessageType;
    int Format;
    long Data[5];
};
union XEventRecord {
    XCloseRequest Client;
    long Pad[24];
};
constexpr int X_CLIENT_MESSAGE = 33;

bool Ask_Window_To_Close(const std::string& display, const std::string& window)
{
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr) return false;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
    auto atom = reinterpret_cast<unsigned long (*)(void*, const char*, int)>(dlsym(x11, "XInternAtom"));
    auto send = reinterpret_cast<int (*)(void*, unsigned long, int, long, XEventRecord*)>(dlsym(x11, "XSendEvent"));
    auto flush = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XFlush"));
    auto close = reinterpret_cast<int (*)(void*)>(dlsym(x11, "XCloseDisplay"));
    bool sent = false;
    void* connection = open != nullptr ? open(display.c_str()) : nullptr;
    if (connection != nullptr && atom != nullptr && send != nullptr && flush != nullptr && close != nullptr) {
        XEventRecord event{};
        event.Client.Type = X_CLIENT_MESSAGE;
        event.Client.Window = std::strtoul(window.c_str(), nullptr, 10);
        event.Client.MessageType = atom(connection, "WM_PROTOCOLS", 0);
        event.Client.Format = 32;
        event.Client.Data[0] = long(atom(connection, "WM_DELETE_WINDOW", 0));
        sent = send(connection, event.Client.Window, 0, 0, &event) != 0;
        flush(connection);
    }
    if (connection != nullptr && close != nullptr) close(connection);
    dlclose(x11);
    return sent;
}

using program::Colour;

class CampaignProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::Display_Present()) GTEST_SKIP() << "no X server";
        if (!Game.Start()) {
            if (Game.Skipped()) GTEST_SKIP() << Game.Why;
            FAIL() << Game.Why;
        }
    }

    // The view's pixel of a cell's centre: the mission's view has its top
    // left at the centre of the cell ten columns and eight rows from the
    // home waypoint, under the 16-pixel top bar.
    static int Centre_X(int cell) { return ((cell & 127) - (datakit::KIT_HOME_CELL % 128 - 10)) * 24; }
    static int Centre_Y(int cell) { return 16 + ((cell >> 7) - (datakit::KIT_HOME_CELL / 128 - 8)) * 24; }
    // A selected vehicle's health bar: a bright green bar (colour 4, full
    // health) two rows high just above its body, some rows over its centre
    // by the vehicle's size.
    bool Bar_Over(int cell) const
    {
        for (int top = -14; top <= -5; ++top) {
            int bright = 0;
            for (int dy : {top, top + 1}) {
                for (int dx = -6; dx <= 6; ++dx) {
                    Colour c = Game.At(Centre_X(cell) + dx, Centre_Y(cell) + dy);
                    if (c.G > 200 && c.R < 140 && c.B < 140) ++bright;
                }
            }
            if (bright >= 20) return true;
        }
        return false;
    }

    // Cells of the view near another, in it.
    static std::vector<int> Around(int cell)
    {
        std::vector<int> cells;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int near = cell + dy * 128 + dx;
                if (Centre_X(near) >= 12 && Centre_X(near) < 628 && Centre_Y(near) >= 28 && Centre_Y(near) < 388) {
                    cells.push_back(near);
                }
            }
        }
        return cells;
    }
    // A selected vehicle stands on the cell or next to it.
    bool Bar_Near(int cell) const
    {
        for (int near : Around(cell)) {
            if (Bar_Over(near)) return true;
        }
        return false;
    }
    // The cell's middle shows the ground in most of its pixels: nothing
    // stands there.
    bool Ground_Shows(int cell) const
    {
        int ground = 0;
        for (int dy = -6; dy < 6; ++dy) {
            for (int dx = -6; dx < 6; ++dx) ground += Game.At(Centre_X(cell) + dx, Centre_Y(cell) + dy).Ground() ? 1 : 0;
        }
        return ground >= 120;
    }
    // A vehicle's body (not fire, smoke, a crater or the ground) in the
    // middle of the cell.
    bool Body_Shows(int cell) const
    {
        int seen = 0;
        for (int dy = -8; dy < 8; ++dy) {
            for (int dx = -8; dx < 8; ++dx) seen += Game.At(Centre_X(cell) + dx, Centre_Y(cell) + dy).Body() ? 1 : 0;
        }
        return seen >= 12;
    }
    // A band dragged with the left button from one picture pixel to another.
    void Band(int x0, int y0, int x1, int y1)
    {
        auto at = [&](int x, int y) {
            return " mousemove --window " + Game.Window().Id + " " + std::to_string(Game.Window().Window_X(x)) + " " +
                   std::to_string(Game.Window().Window_Y(y));
        };
        Run_On(Game.Display(), "xdotool" + at(x0, y0) + " mousedown 1 sleep 0.2" + at((x0 + x1) / 2, (y0 + y1) / 2) +
                                    " sleep 0.2" + at(x1, y1) + " sleep 0.3 mouseup 1");
    }

    // A vehicle picked alone: a right click drops what was chosen (a
    // click on a chosen vehicle would be an order to it), then a click on
    // the vehicle's cell.
    void Pick(int cell)
    {
        Game.Click(Centre_X(cell), Centre_Y(cell), 3);
        Game.Click(Centre_X(cell), Centre_Y(cell));
    }

    program::XPlayer Game;
};

TEST_F(CampaignProgram, ANewCampaignBeginsTheMissionWhereClicksDriveVehiclesRoundWaterAndAtAnEnemyTheyDestroy)
{
    // The new campaign asks the difficulty (its box from (70, 120) over
    // the title), then the side (a box in the middle over the first);
    // Return takes the middle difficulty and the Allies.
    ASSERT_TRUE(Game.New_Campaign()) << Game.Why;

    // The mission: the view at the home waypoint, the ground that the
    // player's vehicles see drawn round them, the view's far corner (left
    // of the sidebar) under the shroud.
    const int tank = datakit::KIT_PLAYER_CELLS[0];
    const int goal = tank + 4 * 128 - 2;
    ASSERT_TRUE(Game.Until_Shown([&] {
        return Game.At(Centre_X(tank) + 18, Centre_Y(tank)).Ground() && !Game.At(Centre_X(tank), Centre_Y(tank)).Ground() &&
               Game.At(Centre_X(goal), Centre_Y(goal)).Ground() && Game.At(470, 390).Black();
    }, 120)) << "the mission did not begin";
    EXPECT_FALSE(Bar_Over(tank));

    // A click on the vehicle selects it: its health bar shows.
    ASSERT_TRUE(Game.Until_Done([&] { Pick(tank); }, [&] { return Bar_Over(tank); }, 30, 3))
        << "the vehicle was not selected";
    // A click on the ground sends it there: it leaves its cell and stands
    // on the goal.
    EXPECT_TRUE(Game.Until_Done([&] { Game.Click(Centre_X(goal), Centre_Y(goal)); }, [&] {
        return Game.At(Centre_X(tank), Centre_Y(tank)).Ground() && !Game.At(Centre_X(goal), Centre_Y(goal)).Ground();
    }, 90, 15)) << "the vehicle did not arrive";
    EXPECT_TRUE(Game.Running());

    // The personnel carrier, once its rocket soldiers have walked up from
    // beside it and boarded (a click while one crosses its cell can pick
    // the soldier), sent to the far shore of the pool: it drives round the
    // water and stands there.
    const int carrier = datakit::KIT_PLAYER_CELLS[3];
    const int shore = datakit::KIT_POOL_CELL + datakit::KIT_POOL_HEIGHT * 128 + datakit::KIT_POOL_WIDTH / 2;
    int clear = 0;
    ASSERT_TRUE(Game.Until_Shown([&] {
        clear = Ground_Shows(datakit::KIT_APC_SQUAD_CELL) && Body_Shows(carrier) ? clear + 1 : 0;
        return clear >= 4;
    }, 60)) << "the rocket soldiers did not board the carrier";
    ASSERT_TRUE(Game.Until_Done([&] { Pick(carrier); }, [&] { return Bar_Over(carrier); }, 30, 3))
        << "the carrier was not selected";
    EXPECT_TRUE(Game.Until_Done([&] { Game.Click(Centre_X(shore), Centre_Y(shore)); },
                                [&] { return Ground_Shows(carrier) && Bar_Near(shore); }, 90, 20))
        << "the carrier did not reach the far shore";

    // The tanks and the jeep taken in a band (dragged from the ground
    // below the first tank's right to above its left), sent east
    // until the enemy there shows, then set on it: it burns and is gone.
    const int enemy = datakit::KIT_ENEMY_CELLS[0];
    const int second = datakit::KIT_PLAYER_CELLS[1];
    ASSERT_TRUE(Game.Until_Done([&] {
        Game.Click(Centre_X(goal), Centre_Y(goal), 3);
        Band(Centre_X(second) + 14, Centre_Y(goal) + 14, Centre_X(goal) - 30, Centre_Y(second) - 14);
    }, [&] { return Bar_Over(second) && Bar_Near(goal); }, 30, 5)) << "the band did not select the vehicles";
    ASSERT_TRUE(Game.Until_Done([&] { Game.Click(Centre_X(second + 5), Centre_Y(second + 5)); },
                                [&] { return Body_Shows(enemy); }, 120, 20))
        << "the enemy did not come out of the shroud";
    // The order is given again while the enemy still shows, should the
    // first have been lost.
    clear = 0;
    EXPECT_TRUE(Game.Until_Done([&] {
        if (clear == 0) Game.Click(Centre_X(enemy), Centre_Y(enemy));
    }, [&] {
        clear = Body_Shows(enemy) ? 0 : clear + 1;
        return clear >= 8;
    }, 240, 30)) << "the enemy was not destroyed";

    // Closed through the window system, the program ends with 0 and no
    // sanitizer report (which would change the code).
    ASSERT_TRUE(Ask_Window_To_Close(Game.Display(), Game.Window().Id));
    EXPECT_EQ(Game.Program().Wait(60, false), 0);
}

TEST_F(CampaignProgram, TheIntroMovieShowsItsFramesAndTheMissionOpensWithItsBriefing)
{
    // The menu's Intro Movie entry plays the prolog: its frames change
    // under the player's eyes until the menu stands again.
    ASSERT_TRUE(Game.Until([&] { return Game.Menu_Up(); })) << "the menu did not come";
    Game.Click(320, 277);
    std::set<size_t> frames;
    bool back = Game.Until([&] {
        bool up = Game.Menu_Up();
        if (!up && Game.Picture().size() == 640u * 400u * 3u) frames.insert(std::hash<std::string>{}(Game.Picture()));
        return up && !frames.empty();
    }, 90);
    EXPECT_TRUE(back) << "the menu did not come back after the intro";
    EXPECT_GE(frames.size(), 10u);

    // A new campaign: difficulty, side, the mission's movie, then its
    // briefing on the side's paper, which Return leaves for the mission.
    ASSERT_TRUE(Game.New_Campaign()) << Game.Why;
    const int tank = datakit::KIT_PLAYER_CELLS[0];
    ASSERT_TRUE(Game.Until_Shown([&] {
        return Game.At(Centre_X(tank) + 18, Centre_Y(tank)).Ground() && Game.At(470, 390).Black();
    }, 120)) << "the mission did not begin";
    const std::string& briefing = Game.BriefingPicture;
    const std::string& map = Game.Picture();
    ASSERT_EQ(briefing.size(), map.size());
    size_t differ = 0;
    for (size_t i = 0; i + 2 < map.size(); i += 3) {
        differ += std::abs(int(uint8_t(briefing[i])) - int(uint8_t(map[i]))) +
                          std::abs(int(uint8_t(briefing[i + 1])) - int(uint8_t(map[i + 1]))) > 40
                      ? 1
                      : 0;
    }
    EXPECT_GT(differ, map.size() / 3 / 2) << "the briefing looked like the map";
    EXPECT_TRUE(Game.Running());
}

}  // namespace
