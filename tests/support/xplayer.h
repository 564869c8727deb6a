// A test player at the game's window: the program started as a player
// starts it, in a copy of the data set on an X server of the test's own,
// its picture read back from the window (ImageMagick's import) and worked
// with real X input (xdotool). One per test; everything it started ends
// with it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "display/sidebar.h"
#include "platform/platform.h"
#include "support/program.h"
#include "support/testsupport.h"
#include "tools/datakit/scenarios.h"
#include "tools/datakit/shapeart.h"

namespace program {

struct Colour {
    int R = 0, G = 0, B = 0;
    bool Black() const { return R < 16 && G < 16 && B < 16; }
    bool White() const { return R > 200 && G > 200 && B > 200; }
    // The kit's clear ground: green over red and blue.
    bool Ground() const { return G > 60 && G > R + 20 && G > B + 20; }
    // The kit's vehicles in the first missions, in their houses' colours:
    // Greece's light blue (brighter than the water), the USSR's red or the
    // undyed yellow; unlike smoke, the water and the ground.
    bool Body() const
    {
        bool yellow = R > 100 && G > 100 && B < 90 && std::abs(R - G) < 30;
        bool light_blue = B >= 160 && B > R + 60 && B > G + 60;
        bool red = R > 90 && 2 * G < R && 2 * B < R;
        return yellow || light_blue || red;
    }
    // Within the tolerance in every channel.
    bool Near(const Colour& other, int tolerance = 4) const
    {
        return std::abs(R - other.R) <= tolerance && std::abs(G - other.G) <= tolerance &&
               std::abs(B - other.B) <= tolerance;
    }
    bool operator==(const Colour&) const = default;
};

// The picture pixel of a cell's top-left corner in the kit's first
// mission's view, which has its top left at the centre of the cell ten
// columns and eight rows from the home waypoint, under the 16-pixel top bar.
inline int Left_X(int cell) { return ((cell & 127) - (datakit::KIT_HOME_CELL % 128 - 10)) * 24 - 12; }
inline int Top_Y(int cell) { return 16 + ((cell >> 7) - (datakit::KIT_HOME_CELL / 128 - 8)) * 24 - 12; }
// The radar's pixel of a cell column and row in that view: 3 pixels a cell
// from the view's top left, one pixel in from the map area at (496, 21).
inline int Radar_X(int cell_x) { return 496 + 1 + (cell_x - (datakit::KIT_HOME_CELL % 128 - 10)) * 3 + 1; }
inline int Radar_Y(int cell_y) { return 21 + 1 + (cell_y - (datakit::KIT_HOME_CELL / 128 - 8)) * 3 + 1; }

// Pixels that differ by more than the tolerance between two readings of
// the same rectangle.
inline int Pixels_Changed(const std::vector<Colour>& a, const std::vector<Colour>& b, int tolerance = 0)
{
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i].Near(b[i], tolerance) ? 0 : 1;
    return count;
}

class XPlayer {
public:
    // Why the game could not be started; empty once it runs. Skipped()
    // tells a machine without the tools from a failure.
    std::string Why;
    // Called with the game's directory once the data set is there, before
    // the program starts: a player's own settings go in here.
    std::function<void(const std::string&)> Prepare;

    // Starts the X server and the program, and waits for its window.
    // Extra variables go to the program (see Child).
    bool Start(const std::vector<std::string>& extra = {}, const std::vector<std::string>& arguments = {})
    {
        if (!Tool_Present("Xvfb") || !Tool_Present("xdotool") || !Tool_Present("import")) {
            Why = "no Xvfb, xdotool or ImageMagick";
            NoTools = true;
            return false;
        }
        Server = std::make_unique<PrivateXServer>();
        if (Server->Display.empty()) return Fail("Xvfb did not start");
        Copy_Data_Set(Dir.Path());
        if (Prepare) Prepare(Dir.Path());
        Game = std::make_unique<Child>(Dir.Path(), false, Server->Display, extra, arguments);
        if (Game->Pid <= 0) return Fail("the program did not start");
        if (!Until([&] { return Find_Game_Window(Server->Display, Shown); })) return Fail("no window");
        // The pointer rests in the picture's top left corner, off the
        // buttons.
        Point(4, 4);
        Why.clear();
        return true;
    }
    bool Skipped() const { return NoTools; }
    // The copy's own directory (the data set's copy and what it writes).
    const std::string& Directory() const { return Dir.Path(); }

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
    // Reads the window's picture until the check of it holds.
    bool Until_Shown(const std::function<bool()>& check, int seconds = 60)
    {
        return Until([&] { return Read() && check(); }, seconds);
    }
    // Gives the input, then reads the window until the check of it holds,
    // giving the input again whenever it has not held for `again` seconds:
    // a click can come before the game is ready for it, or land on
    // something passing by, and a loaded machine runs the game slower.
    bool Until_Done(const std::function<void()>& input, const std::function<bool()>& check, int seconds = 60,
                    int again = 5)
    {
        auto now = [] { return std::chrono::steady_clock::now(); };
        const auto until = now() + std::chrono::seconds(seconds);
        auto next = now() + std::chrono::seconds(again);
        input();
        while (now() < until) {
            if (Read() && check()) return true;
            if (now() >= next) {
                input();
                next = now() + std::chrono::seconds(again);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }

    // Reads the window; false when there was no whole picture.
    bool Read()
    {
        Shot = Run_On(Server->Display, "import -silent -window " + Shown.Id + " -depth 8 rgb:- 2>/dev/null");
        return Have_Shot();
    }
    bool Have_Shot() const { return Shot.size() >= size_t(Shown.Width) * size_t(Shown.Height) * 3; }
    // A pixel of the game's 640 x 400 picture in the last reading.
    Colour At(int x, int y) const
    {
        if (!Have_Shot() || x < 0 || y < 0 || x >= 640 || y >= 400) return {};
        size_t i = (size_t(Shown.Window_Y(y)) * size_t(Shown.Width) + size_t(Shown.Window_X(x))) * 3;
        return {uint8_t(Shot[i]), uint8_t(Shot[i + 1]), uint8_t(Shot[i + 2])};
    }
    // A rectangle of the picture (both corners in), row by row.
    std::vector<Colour> Region(int x0, int y0, int x1, int y1) const
    {
        std::vector<Colour> pixels;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) pixels.push_back(At(x, y));
        }
        return pixels;
    }
    // Pixels of the rectangle that meet the test.
    int Count_In(int x0, int y0, int x1, int y1, const std::function<bool(const Colour&)>& test) const
    {
        int count = 0;
        for (const Colour& c : Region(x0, y0, x1, y1)) count += test(c) ? 1 : 0;
        return count;
    }

    // White pixels in a rectangle: the letters printed there.
    int White_In(int x0, int y0, int x1, int y1) const
    {
        return Count_In(x0, y0, x1, y1, [](const Colour& c) { return c.White(); });
    }
    // The power bar's top: the highest row of the bar's left column in a
    // colour (green, yellow or red), not the frame's grey or the slot's
    // black; 352 when there is no bar.
    int Power_Bar_Top() const
    {
        for (int y = 190; y <= 351; ++y) {
            Colour c = At(490, y);
            int high = std::max({c.R, c.G, c.B});
            int low = std::min({c.R, c.G, c.B});
            if (high - low > 60 && At(491, y) == c) return y;
        }
        return 352;
    }
    // Pixels of a cell's square in the first view that are not bare ground:
    // what stands there.
    int Covered(int cell) const
    {
        return Count_In(Left_X(cell) + 1, Top_Y(cell) + 1, Left_X(cell) + 22, Top_Y(cell) + 22,
                        [](const Colour& c) { return !c.Ground(); });
    }
    // Of every second pixel each way from the corner, short of the far
    // edges, those that are neither bare ground nor shroud: what is drawn
    // there.
    int Drawn_In(int x0, int y0, int x1, int y1) const
    {
        int drawn = 0;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) {
                Colour c = At(x, y);
                if (!c.Ground() && !c.Black()) ++drawn;
            }
        }
        return drawn;
    }
    // Reads the window until the power bar's top stands above the row and
    // holds there over a second and a half; top holds the last one read.
    bool Until_Power_Bar_Settles(int& top, int above, int seconds = 60)
    {
        return Until([&] {
            Read();
            int was = top;
            top = Power_Bar_Top();
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            return top < above && top == was;
        }, seconds);
    }

    // The last reading as a picture file, for looking at a failure.
    bool Save_Shot(const std::string& path) const
    {
        if (!Have_Shot()) return false;
        const std::string raw = path + ".rgb";
        FILE* file = std::fopen(raw.c_str(), "wb");
        if (file == nullptr) return false;
        std::fwrite(Shot.data(), 1, Shot.size(), file);
        std::fclose(file);
        int status = -1;
        Run_On("", "convert -size " + std::to_string(Shown.Width) + "x" + std::to_string(Shown.Height) +
                       " -depth 8 rgb:" + raw + " " + path + " 2>/dev/null",
               &status);
        std::remove(raw.c_str());
        return status == 0;
    }

    // Input at picture pixels, as a player gives it.
    void Point(int x, int y) { Run_On(Server->Display, "xdotool mousemove --window " + Shown.Id + At_Pixel(x, y)); }
    void Click(int x, int y, int button = 1)
    {
        Run_On(Server->Display,
               "xdotool mousemove --window " + Shown.Id + At_Pixel(x, y) + " click " + std::to_string(button));
    }
    void Keys(const std::string& keys)
    {
        Run_On(Server->Display, "xdotool windowfocus --sync " + Shown.Id + " key --delay 150 " + keys);
    }
    // A band dragged with the left button from one corner through the
    // middle to the other.
    void Band(int x0, int y0, int x1, int y1)
    {
        Run_On(Server->Display, "xdotool mousemove --window " + Shown.Id + At_Pixel(x0, y0) + " mousedown 1 sleep 0.2" +
                                    " mousemove --window " + Shown.Id + At_Pixel((x0 + x1) / 2, (y0 + y1) / 2) +
                                    " sleep 0.2 mousemove --window " + Shown.Id + At_Pixel(x1, y1) +
                                    " sleep 0.3 mouseup 1");
    }
    // The button held down at the pixel for the time, then let go.
    void Hold(int x, int y, int button, double seconds)
    {
        Run_On(Server->Display, "xdotool mousemove --window " + Shown.Id + At_Pixel(x, y) + " mousedown " +
                                    std::to_string(button) + " sleep " + std::to_string(seconds) + " mouseup " +
                                    std::to_string(button));
    }
    // Scrolls a sidebar strip (column 0 at x 496, column 1 at 566) down
    // from the top row shown until its entry shows, a click on its down
    // button a row; the entry's row.
    int Show_In_Strip(int column, int index, int& top)
    {
        for (; index - top >= STRIP_ROWS; ++top) {
            Click(496 + 70 * column + 36 + 8, 180 + 193 + 6);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        return index - top;
    }

    // The main menu stands: its buttons drawn over the title, which shows
    // round them.
    bool Menu_Up()
    {
        if (!Title_Read()) return false;
        if (!Read()) return false;
        int inside = 0;
        for (int y = 0; y < 400; y += 2) {
            for (int x = 0; x < 640; x += 2) {
                size_t t = (size_t(y) * 640 + size_t(x)) * 3;
                Colour title{uint8_t(Title[t]), uint8_t(Title[t + 1]), uint8_t(Title[t + 2])};
                bool same = At(x, y).Near(title);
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

    // From the main menu into the first mission of a new campaign: Return
    // takes the first button, the middle difficulty and the Allies, each
    // screen known by what it changes. False when a screen did not come.
    bool New_Campaign()
    {
        if (!Until([&] { return Menu_Up(); })) return Fail("the menu did not come");
        for (auto [x, y] : {std::pair{75, 200}, std::pair{319, 142}}) {
            Colour was = At(x, y);
            Keys("Return");
            if (!Until_Shown([&] { return !At(x, y).Near(was, 24); })) return Fail("no screen after the menu");
        }
        Keys("Return");
        return Through_Briefing();
    }

    // The last picture read, and the briefing screen's as it was first
    // seen on the way into a mission.
    const std::string& Picture() const { return Shot; }
    std::string BriefingPicture;

    // The briefing screen stands: the paper of a side round the text, the
    // light grey of the Allies or the dusk red of the USSR.
    bool Briefing_Up() const
    {
        for (auto [x, y] : {std::pair{40, 40}, std::pair{600, 360}, std::pair{40, 360}, std::pair{320, 30}}) {
            Colour c = At(x, y);
            int high = std::max({c.R, c.G, c.B});
            int low = std::min({c.R, c.G, c.B});
            bool grey = low > 140 && high - low < 40;
            bool red = c.R > 130 && c.G > 50 && c.G < 120 && c.B < 100;
            if (!grey && !red) return false;
        }
        return true;
    }

    // From the side's choice through the mission's opening movie (Escape
    // skips it) and its briefing (Return leaves it) to the mission.
    bool Through_Briefing(int seconds = 90)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        bool seen = false;
        while (std::chrono::steady_clock::now() < until) {
            if (Read()) {
                if (Briefing_Up()) {
                    if (!seen) BriefingPicture = Shot;
                    seen = true;
                    Keys("Return");
                } else if (seen) {
                    return true;
                } else {
                    Keys("Escape");
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        return Fail("the briefing did not come or did not go");
    }

    bool Running() const { return Game != nullptr && Game->Running(); }
    Child& Program() { return *Game; }
    const std::string& Display() const { return Server->Display; }
    const GameWindow& Window() const { return Shown; }

private:
    bool Fail(const std::string& why)
    {
        Why = why;
        return false;
    }
    std::string At_Pixel(int x, int y) const
    {
        return " " + std::to_string(Shown.Window_X(x)) + " " + std::to_string(Shown.Window_Y(y));
    }
    // The title picture as the data kit makes it.
    bool Title_Read()
    {
        if (Title.size() == 640u * 400u * 3u) return true;
        testsupport::TempDir pictures;
        if (!datakit::Write_Shape_Data(pictures.Path())) return false;
        Title = Run_On("", "convert " + pictures.File("TITLE.PCX") + " -depth 8 rgb:- 2>/dev/null");
        return Title.size() == 640u * 400u * 3u;
    }

    testsupport::TempDir Dir;
    std::unique_ptr<PrivateXServer> Server;
    std::unique_ptr<Child> Game;
    GameWindow Shown;
    std::string Shot;
    std::string Title;
    bool NoTools = false;
};

// A test with a player at the game's window, started before the test;
// skipped where there is no X server or no tools to drive the game.
class XPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { Start_Game(); }
    // Starts the player: a skip, or a fatal failure, where it cannot.
    void Start_Game()
    {
        VANTREL_SKIP_UNLESS(platform::Display_Present(), "no X server");
        if (!Game.Start()) {
            VANTREL_SKIP_UNLESS(!Game.Skipped(), Game.Why);
            FAIL() << Game.Why;
        }
    }

    XPlayer Game;
};

}  // namespace program
