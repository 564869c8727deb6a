// A LAN game of three players on one machine, each copy of the program in
// its own directory on its own loopback address and started as a player
// starts it, on an X server of its own, worked through its menus with real
// X input (xdotool) and read back from its window: one hosts from the main
// menu, the others find the game in their lobby and join, the host starts,
// all three play the same map with every player listed, and a player who
// closes the game is taken out on the others.
#include <gtest/gtest.h>

#include <signal.h>

#include <array>
#include <memory>
#include <string>

#include "net/nettest.h"
#include "support/xplayer.h"

namespace {

using program::Colour;
using program::XPlayer;

bool Lit(const Colour& c) { return c.R + c.G + c.B > 150; }

// The sidebar's list of players: one row of text a player.
bool Player_Row_Shown(XPlayer& game, int row)
{
    const int top = 42 + 13 * row;
    return game.Count_In(495, top, 530, top + 7, Lit) > 6;
}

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
        // The lobby: the games' list box black where the game types' frame
        // stood, the chat area under it.
        return Game.Until_Done([&] { Game.Click(320, 153); },
                               [&] { return Game.At(100, 100).Black() && !Game.At(320, 250).Black(); });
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

class LanProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::Display_Present()) GTEST_SKIP() << "no X server";
        const std::string port = std::to_string(nettest::Test_Port() + 7);
        const char* names[3] = {"Ann", "Bob", "Cid"};
        for (int i = 0; i < 3; ++i) {
            Copies[i] = std::make_unique<Copy>();
            Copies[i]->Name = names[i];
            Copies[i]->ColourBox = 2 + 2 * i;
            const std::string address = "127.0.0." + std::to_string(i + 1);
            if (!Copies[i]->Game.Start({"VANTREL_NET_ADDRESS=" + address, "VANTREL_IPX_PORT=" + port,
                                        "VANTREL_NET_BROADCAST=127.0.0.1-3"})) {
                if (Copies[i]->Game.Skipped()) GTEST_SKIP() << Copies[i]->Game.Why;
                FAIL() << Copies[i]->Game.Why;
            }
        }
    }

    XPlayer& Game(int i) { return Copies[i]->Game; }

    std::array<std::unique_ptr<Copy>, 3> Copies;
};

TEST_F(LanProgram, ThreeCopiesMeetInTheLobbyJoinTheHostAndPlayTheSameMap)
{
    for (auto& copy : Copies) ASSERT_TRUE(copy->Reach_The_Lobby()) << copy->Name << " has no lobby";
    for (auto& copy : Copies) copy->Take_Name_And_Colour();

    // Ann hosts: her screen lists the scenarios where the lobby had its
    // frame.
    ASSERT_TRUE(Game(0).Until_Done([&] { Game(0).Click(532, 375); }, [&] { return Game(0).At(448, 60).Black(); }))
        << "no host screen";

    // The others see her game under the lobby's entry, select it and join:
    // the join button gives way to the game's options.
    for (int i = 1; i < 3; ++i) {
        XPlayer& game = Game(i);
        ASSERT_TRUE(game.Until_Shown([&] { return game.Count_In(31, 71, 120, 78, Lit) > 6; }))
            << Copies[i]->Name << " does not see the game";
        const Colour join = game.At(100, 375);
        ASSERT_TRUE(game.Until_Done(
            [&] {
                game.Click(100, 75);
                game.Click(105, 375);
            },
            [&] { return !game.At(100, 375).Near(join, 24); }))
            << Copies[i]->Name << " was not accepted";
    }
    // The host's list holds all three.
    ASSERT_TRUE(Game(0).Until_Shown([&] { return Game(0).Count_In(32, 42, 100, 49, Lit) > 6; }))
        << "the host does not list the third player";

    // Start: every copy shows the map, its own forces on open ground, and
    // every player's name in its sidebar.
    Game(0).Click(116, 375);
    for (int i = 0; i < 3; ++i) {
        XPlayer& game = Game(i);
        ASSERT_TRUE(game.Until_Shown(
            [&] {
                return game.Count_In(0, 16, 470, 390, [](const Colour& c) { return c.Ground(); }) > 2000 &&
                       Player_Row_Shown(game, 0) && Player_Row_Shown(game, 1) && Player_Row_Shown(game, 2);
            },
            90))
            << Copies[i]->Name << " has no map with three players";
    }

    // Cid closes his game: it ends at once, and the others take him out of
    // their lists.
    kill(Game(2).Program().Pid, SIGTERM);
    EXPECT_EQ(Game(2).Program().Wait(60, false), 0);
    for (int i = 0; i < 2; ++i) {
        XPlayer& game = Game(i);
        EXPECT_TRUE(game.Until_Shown([&] { return !Player_Row_Shown(game, 2) && Player_Row_Shown(game, 1); }, 30))
            << Copies[i]->Name << " still lists the player who left";
        EXPECT_TRUE(game.Running());
    }
    for (int i = 0; i < 2; ++i) {
        kill(Game(i).Program().Pid, SIGTERM);
        EXPECT_EQ(Game(i).Program().Wait(60, false), 0);
    }
}

}  // namespace
