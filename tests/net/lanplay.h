// Three copies of the program on one machine in a LAN game, each in its own
// directory on its own loopback address, on an X server of its own, worked
// through its menus with real X input and read back from its window: the
// lobby, the host's screen, the join, the start, resigning, the score.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "library/buffstraw.h"
#include "library/memfile.h"
#include "model/qvini.h"
#include "net/nettest.h"
#include "support/xplayer.h"
#include "tools/datakit/skirmish.h"

namespace lanplay {

using program::Colour;
using program::XPlayer;


inline bool Lit(const Colour& c) { return c.R + c.G + c.B > 150; }

// The sidebar's list of players: one row of text a player.
inline bool Player_Row_Shown(XPlayer& game, int row)
{
    const int top = 42 + 13 * row;
    return game.Count_In(495, top, 530, top + 7, Lit) > 6;
}

// The lobby: the games' list box black where the game types' frame stood,
// the chat area under it.
inline bool Lobby_Shown(XPlayer& game) { return game.At(100, 100).Black() && !game.At(320, 250).Black(); }

// The lobby, the host's screen and the map as a player meets them.
struct Copy {
    XPlayer Game;
    std::string Name;
    int ColourBox = 0;

    bool Reach_The_Lobby()
    {
        if (!Game.Until([&] { return Game.Menu_Up(); })) return false;
        Game.Read();
        const Colour title = Game.At(320, 250);
        // Multiplayer, then Network among the game types.
        if (!Game.Until_Done([&] { Game.Click(320, 252); }, [&] { return !Game.At(320, 80).Near(title, 24); })) {
            return false;
        }
        return Game.Until_Done([&] { Game.Click(320, 153); }, [&] { return Lobby_Shown(Game); });
    }
    void Take_Name_And_Colour()
    {
        Game.Click(160, 37);
        std::string keys = "BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace";
        for (char c : Name) keys += std::string(" ") + c;
        Game.Keys(keys + " Return");
        Game.Click(430 + 20 * ColourBox, 37);
    }
};

class ThreeCopies : public ::testing::Test {
protected:
    // Starts the three copies, copy i on the address first_host + i of
    // 127.0.0.x, broadcasting to the range given; the host's program takes
    // the arguments. A skip where there is no X server or no tools.
    void Start_Copies(int first_host, const std::string& broadcast, int port_offset,
                      const std::vector<std::string>& host_arguments = {},
                      const std::function<void(const std::string&)>& prepare = {})
    {
        VANTREL_SKIP_UNLESS(platform::Display_Present(), "no X server");
        FirstHost = first_host;
        Broadcast = broadcast;
        PortOffset = port_offset;
        const std::string port = std::to_string(nettest::Test_Port() + port_offset);
        const char* names[3] = {"Ann", "Bob", "Cid"};
        for (int i = 0; i < 3; ++i) {
            Copies[i] = std::make_unique<Copy>();
            Copies[i]->Name = names[i];
            Copies[i]->ColourBox = 2 + 2 * i;
            Copies[i]->Game.Prepare = prepare;
            const std::string address = "127.0.0." + std::to_string(first_host + i);
            if (!Copies[i]->Game.Start({"VANTREL_NET_ADDRESS=" + address, "VANTREL_IPX_PORT=" + port,
                                        "VANTREL_NET_BROADCAST=" + broadcast},
                                       i == 0 ? host_arguments : std::vector<std::string>{})) {
                VANTREL_SKIP_UNLESS(!Copies[i]->Game.Skipped(), Copies[i]->Game.Why);
                FAIL() << Copies[i]->Game.Why;
            }
        }
    }

    XPlayer& Game(int i) { return Copies[i]->Game; }

    // Copies started again in their own directories, on the addresses they
    // had. What failed, or empty.
    std::string Start_Again(int first = 0, int last = 2)
    {
        const std::string port = std::to_string(nettest::Test_Port() + PortOffset);
        for (int i = first; i <= last; ++i) {
            const std::string address = "127.0.0." + std::to_string(FirstHost + i);
            if (!Copies[i]->Game.Start({"VANTREL_NET_ADDRESS=" + address, "VANTREL_IPX_PORT=" + port,
                                        "VANTREL_NET_BROADCAST=" + Broadcast})) {
                return Copies[i]->Name + " did not start again: " + Copies[i]->Game.Why;
            }
        }
        return "";
    }

    // Every copy reaches the lobby, Ann hosts, the others join, Ann starts:
    // every copy shows the map, its own forces on open ground, and every
    // player's name in its sidebar. The host's screen is worked with
    // host_options before the start; with resume the host loads the saved
    // network game instead. What failed, or empty.
    std::string Meet_And_Start(const std::function<void(XPlayer&)>& host_options = {}, bool resume = false)
    {
        for (auto& copy : Copies) {
            if (!copy->Reach_The_Lobby()) return copy->Name + " has no lobby";
        }
        for (auto& copy : Copies) copy->Take_Name_And_Colour();

        // Ann hosts: her screen lists the scenarios where the lobby had its
        // frame.
        if (!Game(0).Until_Done([&] { Game(0).Click(532, 375); }, [&] { return Game(0).At(448, 60).Black(); })) {
            return "no host screen";
        }
        // The others see her game under the lobby's entry, select it and
        // join: the join button gives way to the game's options.
        for (int i = 1; i < 3; ++i) {
            XPlayer& game = Game(i);
            if (!game.Until_Shown([&] { return game.Count_In(31, 71, 120, 78, Lit) > 6; })) {
                return Copies[i]->Name + " does not see the game";
            }
            const Colour join = game.At(100, 375);
            if (!game.Until_Done(
                    [&] {
                        game.Click(100, 75);
                        game.Click(105, 375);
                    },
                    [&] { return !game.At(100, 375).Near(join, 24); })) {
                return Copies[i]->Name + " was not accepted";
            }
        }
        // The host's list holds all three.
        if (!Game(0).Until_Shown([&] { return Game(0).Count_In(32, 42, 100, 49, Lit) > 6; })) {
            return "the host does not list the third player";
        }
        if (host_options) host_options(Game(0));
        // With a saved game the host's screen offers its Load button, drawn
        // as the Start button is.
        if (resume && !Game(0).Until_Shown([&] { return Game(0).At(543, 375).Near(Game(0).At(116, 375), 24); }, 10)) {
            return "the host offers no saved game";
        }
        Game(0).Click(resume ? 543 : 116, 375);
        for (int i = 0; i < 3; ++i) {
            XPlayer& game = Game(i);
            if (!game.Until_Shown(
                    [&] {
                        return game.Count_In(0, 16, 470, 390, [](const Colour& c) { return c.Ground(); }) > 2000 &&
                               Player_Row_Shown(game, 0) && Player_Row_Shown(game, 1) && Player_Row_Shown(game, 2);
                    },
                    90)) {
                return Copies[i]->Name + " has no map with three players";
            }
        }
        return "";
    }

    bool Out_Of_Step(int i) { return std::filesystem::exists(Game(i).Program().Directory + "/OUT.TXT"); }

    std::array<std::unique_ptr<Copy>, 3> Copies;
    int FirstHost = 1;
    std::string Broadcast;
    int PortOffset = 0;
};

// The options menu over the running game: its light frame's top and
// bottom bars across the middle of the view, which no map shows. What the
// menu covers tells nothing: its dark green face is within a few shades of
// some ground, and lit ground counts more light pixels than its buttons.
inline bool Options_Menu_Shown(XPlayer& game)
{
    auto light = [](const Colour& c) { return c.R > 120 && c.G > 120 && c.B > 120; };
    return game.Count_In(110, 100, 530, 106, light) > 2000 && game.Count_In(110, 294, 530, 300, light) > 2000;
}

// Opens the options menu with a click on its tab. A click given again while
// the menu stands would close it (a click outside the menu resumes), so the
// menu is looked for in every reading before the tab is clicked again.
inline bool Open_Options_Menu(XPlayer& game)
{
    return game.Until_Done([&] { game.Click(80, 5); }, [&] { return Options_Menu_Shown(game); }, 40, 10);
}

// Resigns from the game through the options menu's resign button and its
// question. The menu is drawn over a running game: its buttons only take a
// click once the whole menu stands.
inline void Resign(XPlayer& game)
{
    ASSERT_TRUE(Open_Options_Menu(game)) << "no options menu";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    game.Click(320, 190);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    game.Click(265, 234);
}

// Resigns until done() shows it took. On a loaded machine the menu can
// stand later than the clicks that work it; a try that did not take is
// backed out of with Escape and made again.
inline bool Resign_Until(XPlayer& game, const std::function<bool()>& done)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (Open_Options_Menu(game)) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            game.Click(320, 190);
            std::this_thread::sleep_for(std::chrono::seconds(3));
            game.Click(265, 234);
        }
        if (game.Until_Shown(done, 30)) return true;
        game.Keys("Escape");
        std::this_thread::sleep_for(std::chrono::seconds(1));
        game.Keys("Escape");
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return false;
}

// Saves the network game through the options menu's save button, the one
// above resign.
inline void Save(XPlayer& game)
{
    ASSERT_TRUE(Open_Options_Menu(game)) << "no options menu";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    game.Click(320, 170);
}

// The score screen: the players' names down its left side over black, no
// map.
inline bool Score_Shown(XPlayer& game)
{
    return game.Count_In(0, 70, 470, 390, [](const Colour& c) { return c.Ground(); }) < 300 &&
           game.Count_In(25, 85, 70, 145, Lit) > 20;
}

// Every player's game as fast as it goes: the host's speed is the game's.
inline void Fastest_Game(const std::string& directory)
{
    const std::string path = directory + "/VANTREL.INI";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string ini = text.str();
    const size_t at = ini.find("GameSpeed=");
    if (at != std::string::npos) ini.replace(at, ini.find('\n', at) - at, "GameSpeed=0");
    std::ofstream(path, std::ios::trunc) << ini;
}

// A map of the host's own that the others lack: the kit's skirmish map under
// another name and title, sealed with its digest.
inline std::string Write_Own_Map(const std::string& path)
{
    const std::string text = datakit::Skirmish_Scenario_Text();
    QVINIClass ini;
    BufferStrawClass straw(text.data(), int(text.size()));
    ini.Load_Checked(straw, false);
    ini.Put_String("Basic", "Name", "Ann's Corners");
    std::vector<char> buffer(text.size() * 2 + 4096);
    MemoryFileClass file(buffer.data(), int(buffer.size()));
    file.Open(WRITE);
    const int length = ini.Save(file, true);
    std::string sealed(buffer.data(), size_t(std::max(length, 0)));
    std::ofstream out(path, std::ios::binary);
    out << sealed;
    return sealed;
}

}  // namespace lanplay
