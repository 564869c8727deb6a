// A LAN game of three players on one machine, each copy of the program in
// its own directory on its own loopback address and started as a player
// starts it, on an X server of its own, worked through its menus with real
// X input (xdotool) and read back from its window: one hosts from the main
// menu, the others find the game in their lobby and join, the host starts,
// all three play the same map with every player listed, an order keeps
// them in step, a player who closes the game and one whose machine dies are
// taken out on the others; two who resign leave the third the winner,
// every copy shows the score of the same game, and from it goes back to
// the lobby and the main menu.
#include <gtest/gtest.h>

#include <signal.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "net/lanplay.h"

namespace {

using lanplay::Player_Row_Shown;
using lanplay::Resign;
using lanplay::Score_Shown;
using program::XPlayer;

class LanProgram : public lanplay::ThreeCopies {
protected:
    void SetUp() override { Start_Copies(1, "127.0.0.1-3", 7); }
};

TEST_F(LanProgram, ThreeCopiesMeetInTheLobbyJoinTheHostAndPlayTheSameMap)
{
    const std::string failed = Meet_And_Start();
    ASSERT_TRUE(failed.empty()) << failed;

    // Bob orders a tank away: every copy runs the order in step with the
    // others, so none finds its game state apart from theirs and writes the
    // out-of-sync report.
    Game(1).Click(131, 208);
    Game(1).Click(60, 150);
    std::this_thread::sleep_for(std::chrono::seconds(8));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Out_Of_Step(i)) << Copies[i]->Name << " is out of step";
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

    // Bob's machine dies: Ann waits for him, then takes him out and plays on.
    kill(Game(1).Program().Pid, SIGKILL);
    Game(1).Program().Wait(10, false);
    EXPECT_TRUE(Game(0).Until_Shown([&] { return !Player_Row_Shown(Game(0), 1) && Player_Row_Shown(Game(0), 0); }, 60))
        << "Ann still waits for the player whose machine died";
    EXPECT_TRUE(Game(0).Running());
    kill(Game(0).Program().Pid, SIGTERM);
    EXPECT_EQ(Game(0).Program().Wait(60, false), 0);
}

TEST_F(LanProgram, TwoPlayersResignAndEveryCopyShowsTheScoreOfTheSameGame)
{
    const std::string failed = Meet_And_Start();
    ASSERT_TRUE(failed.empty()) << failed;

    // Cid resigns, then Bob: Ann is left alone and wins; every copy shows
    // the score of the same game.
    Resign(Game(2));
    ASSERT_TRUE(Game(0).Until_Shown([&] { return !Player_Row_Shown(Game(0), 2); }, 60)) << "Cid is still listed";
    Resign(Game(1));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Game(i).Until_Shown([&] { return Score_Shown(Game(i)); }, 90)) << Copies[i]->Name << " has no score";
    }
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Out_Of_Step(i)) << Copies[i]->Name << " is out of step";
    // A click leaves the score screen (once its figures are all written)
    // for the lobby, whose Cancel leads to the main menu; its Exit ends
    // every copy well.
    for (int i = 0; i < 3; ++i) {
        XPlayer& game = Game(i);
        EXPECT_TRUE(game.Until_Done([&] { game.Click(320, 200); },
                                    [&] { return !Score_Shown(game) && lanplay::Lobby_Shown(game); }, 60))
            << Copies[i]->Name << " stays on the score screen";
    }
    for (int i = 0; i < 3; ++i) {
        XPlayer& game = Game(i);
        EXPECT_TRUE(game.Until_Done(
            [&] {
                game.Click(320, 375);
                game.Point(4, 4);  // off the menu's picture
            },
            [&] { return game.Menu_Up(); }, 60))
            << Copies[i]->Name << " has no main menu";
        game.Click(318, 300);
        EXPECT_EQ(game.Program().Wait(60, false), 0) << Copies[i]->Name;
    }
}

}  // namespace
