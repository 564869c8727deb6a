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
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/program.h"
#include "support/testsupport.h"
#include "tools/datakit/mapwriter.h"
#include "tools/datakit/scenarios.h"
#include "tools/datakit/shapewriter.h"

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

struct Colour {
    int R = 0, G = 0, B = 0;
    bool Black() const { return R < 16 && G < 16 && B < 16; }
    // The kit's clear ground: green over red and blue.
    bool Ground() const { return G > 60 && G > R + 20 && G > B + 20; }
    // The kit's vehicles: olive, unlike fire, smoke and the ground.
    bool Body() const { return R > 100 && G > 100 && B < 90 && std::abs(R - G) < 30; }
};

class CampaignProgram : public ::testing::Test {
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
        // The pointer rests in the picture's top left corner, off the
        // buttons.
        Point(4, 4);
    }

    // Polls until the check holds; false when the time ran out.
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
    // A picture pixel of the last reading.
    Colour At(int x, int y) const
    {
        if (!Have_Shot()) return {};
        size_t i = (size_t(Shown.Window_Y(y)) * size_t(Shown.Width) + size_t(Shown.Window_X(x))) * 3;
        return {uint8_t(Shot[i]), uint8_t(Shot[i + 1]), uint8_t(Shot[i + 2])};
    }
    // The sum of a square's colours: what stands on a cell changes it.
    long Block(int x, int y, int size = 20) const
    {
        long sum = 0;
        for (int dy = 0; dy < size; ++dy) {
            for (int dx = 0; dx < size; ++dx) {
                Colour c = At(x + dx, y + dy);
                sum += c.R * 3 + c.G * 5 + c.B * 7;
            }
        }
        return sum;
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

    // The main menu stands: the buttons are drawn over the title, which
    // shows round them.
    bool Menu_Up()
    {
        Read();
        if (!Have_Shot() || Title.size() < 640u * 400u * 3u) return false;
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
    // A pixel no longer as it was in an earlier reading: what the next
    // screen put there.
    bool Changed(int x, int y, const Colour& was)
    {
        Read();
        Colour c = At(x, y);
        return Have_Shot() && (std::abs(c.R - was.R) > 24 || std::abs(c.G - was.G) > 24 || std::abs(c.B - was.B) > 24);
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
                    Colour c = At(Centre_X(cell) + dx, Centre_Y(cell) + dy);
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
            for (int dx = -6; dx < 6; ++dx) ground += At(Centre_X(cell) + dx, Centre_Y(cell) + dy).Ground() ? 1 : 0;
        }
        return ground >= 120;
    }
    // A vehicle's body (not fire, smoke, a crater or the ground) in the
    // middle of the cell.
    bool Body_Shows(int cell) const
    {
        int seen = 0;
        for (int dy = -8; dy < 8; ++dy) {
            for (int dx = -8; dx < 8; ++dx) seen += At(Centre_X(cell) + dx, Centre_Y(cell) + dy).Body() ? 1 : 0;
        }
        return seen >= 12;
    }
    // A band dragged with the left button from one picture pixel to another.
    void Band(int x0, int y0, int x1, int y1)
    {
        auto at = [&](int x, int y) {
            return " mousemove --window " + Shown.Id + " " + std::to_string(Shown.Window_X(x)) + " " +
                   std::to_string(Shown.Window_Y(y));
        };
        Run_On(Server->Display, "xdotool" + at(x0, y0) + " mousedown 1 sleep 0.2" + at((x0 + x1) / 2, (y0 + y1) / 2) +
                                    " sleep 0.2" + at(x1, y1) + " sleep 0.3 mouseup 1");
    }

    testsupport::TempDir Dir;
    std::unique_ptr<program::PrivateXServer> Server;
    std::unique_ptr<program::Child> Game;
    program::GameWindow Shown;
    std::string Shot;
    std::string Title;
};

TEST_F(CampaignProgram, ANewCampaignBeginsTheMissionWhereClicksDriveVehiclesRoundWaterAndAtAnEnemyTheyDestroy)
{
    ASSERT_TRUE(Until([&] { return Menu_Up(); })) << "the menu did not come";
    // The new campaign asks the difficulty (its box from (70, 120) over
    // the title), then the side (a box in the middle over the first);
    // Return takes the middle difficulty and the Allies.
    Colour title = At(75, 200);
    Keys("Return");
    ASSERT_TRUE(Until([&] { return Changed(75, 200, title); })) << "no difficulty dialog";
    Colour dialog = At(319, 142);
    Keys("Return");
    ASSERT_TRUE(Until([&] { return Changed(319, 142, dialog); })) << "no side question";
    Keys("Return");

    // The mission: the view at the home waypoint, the ground that the
    // player's vehicles see drawn round them, the view's far corner (left
    // of the sidebar) under the shroud.
    const int tank = datakit::KIT_PLAYER_CELLS[0];
    const int goal = tank + 4 * 128 - 2;
    ASSERT_TRUE(Until([&] {
        Read();
        return Have_Shot() && At(Centre_X(tank) + 18, Centre_Y(tank)).Ground() && !At(Centre_X(tank), Centre_Y(tank)).Ground() &&
               At(Centre_X(goal), Centre_Y(goal)).Ground() && At(470, 390).Black();
    })) << "the mission did not begin";
    EXPECT_FALSE(Bar_Over(tank));

    // A click on the vehicle selects it: its health bar shows.
    Click(Centre_X(tank), Centre_Y(tank));
    ASSERT_TRUE(Until([&] {
        Read();
        return Bar_Over(tank);
    }, 20)) << "the vehicle was not selected";
    // A click on the ground sends it there: it leaves its cell and stands
    // on the goal.
    Click(Centre_X(goal), Centre_Y(goal));
    EXPECT_TRUE(Until([&] {
        Read();
        return At(Centre_X(tank), Centre_Y(tank)).Ground() && !At(Centre_X(goal), Centre_Y(goal)).Ground();
    }, 60)) << "the vehicle did not arrive";
    EXPECT_TRUE(Game->Running());

    // The personnel carrier sent to the far shore of the pool before it
    // drives round the water and stands there.
    const int carrier = datakit::KIT_PLAYER_CELLS[3];
    const int shore = datakit::KIT_POOL_CELL + datakit::KIT_POOL_HEIGHT * 128 + datakit::KIT_POOL_WIDTH / 2;
    Click(Centre_X(carrier), Centre_Y(carrier));
    ASSERT_TRUE(Until([&] {
        Read();
        return Bar_Over(carrier);
    }, 20)) << "the carrier was not selected";
    Click(Centre_X(shore), Centre_Y(shore));
    EXPECT_TRUE(Until([&] {
        Read();
        return Ground_Shows(carrier) && Bar_Near(shore);
    }, 60)) << "the carrier did not reach the far shore";

    // The tanks and the jeep taken in a band (dragged from the ground
    // below the first tank's right to above its left), sent east
    // until the enemy there shows, then set on it: it burns and is gone.
    const int enemy = datakit::KIT_ENEMY_CELLS[0];
    const int second = datakit::KIT_PLAYER_CELLS[1];
    Band(Centre_X(second) + 14, Centre_Y(goal) + 14, Centre_X(goal) - 30, Centre_Y(second) - 14);
    ASSERT_TRUE(Until([&] {
        Read();
        return Bar_Over(second) && Bar_Near(goal);
    }, 20)) << "the band did not select the vehicles";
    Click(Centre_X(second + 5), Centre_Y(second + 5));
    ASSERT_TRUE(Until([&] {
        Read();
        return Body_Shows(enemy);
    }, 60)) << "the enemy did not come out of the shroud";
    Click(Centre_X(enemy), Centre_Y(enemy));
    int clear = 0;
    EXPECT_TRUE(Until([&] {
        Read();
        clear = Body_Shows(enemy) ? 0 : clear + 1;
        return clear >= 8;
    }, 180)) << "the enemy was not destroyed";

    // Closed through the window system, the program ends with 0 and no
    // sanitizer report (which would change the code).
    ASSERT_TRUE(Ask_Window_To_Close(Server->Display, Shown.Id));
    EXPECT_EQ(Game->Wait(60, false), 0);
}

}  // namespace
