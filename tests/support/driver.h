// A player at the game program's window: the program started as a child
// process in a copy of the data set on an X server of the test's own,
// worked with real X input (xdotool) and read back from its window
// (ImageMagick's import), picture pixel by picture pixel.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "platform/platform.h"
#include "support/program.h"
#include "support/testsupport.h"
#include "tools/datakit/shapewriter.h"

namespace program {

struct Colour {
    int R = 0, G = 0, B = 0;
    bool Black() const { return R < 16 && G < 16 && B < 16; }
    bool White() const { return R > 200 && G > 200 && B > 200; }
    // The kit's clear ground: green over red and blue.
    bool Ground() const { return G > 60 && G > R + 20 && G > B + 20; }
    // The kit's vehicles: olive, unlike fire, smoke and the ground.
    bool Body() const { return R > 100 && G > 100 && B < 90 && std::abs(R - G) < 30; }
    // Far from another colour in any channel.
    bool Differs(const Colour& other) const
    {
        return std::abs(R - other.R) > 24 || std::abs(G - other.G) > 24 || std::abs(B - other.B) > 24;
    }
    bool operator==(const Colour&) const = default;
};

class Driver {
public:
    // Why the driver cannot run here; empty when it can.
    static std::string Missing()
    {
        if (!platform::Display_Present()) return "no X server";
        if (!Tool_Present("xdotool") || !Tool_Present("import")) return "no xdotool";
        return "";
    }

    // The program started and its window found, the mouse parked in its
    // corner; false and why otherwise.
    bool Start(std::string& why)
    {
        Server = std::make_unique<PrivateXServer>();
        if (Server->Display.empty()) return (why = "Xvfb did not start"), false;
        Copy_Data_Set(Dir.Path());
        testsupport::TempDir pictures;
        if (!datakit::Write_Shape_Data(pictures.Path())) return (why = "no title picture"), false;
        Title = Run_On("", "convert " + pictures.File("TITLE.PCX") + " -depth 8 rgb:- 2>/dev/null");
        if (Title.size() != 640u * 400u * 3u) return (why = "the title picture did not convert"), false;
        Game = std::make_unique<Child>(Dir.Path(), false, Server->Display);
        if (Game->Pid <= 0) return (why = "the program did not start"), false;
        if (!Until([&] { return Find_Game_Window(Server->Display, Shown); })) return (why = "no window"), false;
        Point(4, 4);
        return true;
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

    // The window as it shows now.
    void Read() { Shot = Run_On(Server->Display, "import -silent -window " + Shown.Id + " -depth 8 rgb:- 2>/dev/null"); }
    bool Have_Shot() const { return Shot.size() >= size_t(Shown.Width) * size_t(Shown.Height) * 3; }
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
    // A picture pixel of the last reading (black without one).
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
    // A rectangle's pixels as read, for comparing readings.
    std::string Area(int x0, int y0, int x1, int y1) const
    {
        std::string out;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                Colour c = At(x, y);
                out += {char(c.R), char(c.G), char(c.B)};
            }
        }
        return out;
    }
    // A pixel read anew no longer as it was.
    bool Changed(int x, int y, const Colour& was)
    {
        Read();
        return Have_Shot() && At(x, y).Differs(was);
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

    // Through the menu, the difficulty and the side into the first
    // mission: Return takes the first button, the middle difficulty and the
    // Allies, each screen known by what it changes. False and why when a
    // screen did not come.
    bool Begin_Campaign(std::string& why)
    {
        if (!Until([&] { return Menu_Up(); })) return (why = "the menu did not come"), false;
        for (auto [x, y] : {std::pair{75, 200}, std::pair{319, 142}}) {
            Read();
            Colour was = At(x, y);
            Keys("Return");
            if (!Until([&] { return Changed(x, y, was); })) {
                why = "no next screen after the one showing at " + std::to_string(x) + "," + std::to_string(y);
                return false;
            }
        }
        Keys("Return");
        return true;
    }

    void Point(int x, int y)
    {
        Run_On(Server->Display, "xdotool mousemove --window " + Shown.Id + " " + std::to_string(Shown.Window_X(x)) + " " +
                                    std::to_string(Shown.Window_Y(y)));
    }
    void Click(int x, int y, int button = 1)
    {
        Run_On(Server->Display, "xdotool mousemove --window " + Shown.Id + " " + std::to_string(Shown.Window_X(x)) + " " +
                                    std::to_string(Shown.Window_Y(y)) + " click " + std::to_string(button) +
                                    " 2>/dev/null");
    }
    void Keys(const std::string& keys)
    {
        Run_On(Server->Display, "xdotool windowfocus --sync " + Shown.Id + " key --delay 150 " + keys);
    }

    testsupport::TempDir Dir;
    std::unique_ptr<PrivateXServer> Server;
    std::unique_ptr<Child> Game;
    GameWindow Shown;
    std::string Shot;
    std::string Title;
};

}  // namespace program
