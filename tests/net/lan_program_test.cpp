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
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <vector>
#include <iterator>
#include <map>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "library/buffstraw.h"
#include "library/memfile.h"
#include "model/qvini.h"
#include "net/lanplay.h"
#include "net/nettest.h"
#include "support/udprelay.h"
#include "tools/datakit/skirmish.h"

namespace {

using lanplay::Player_Row_Shown;
using lanplay::Colour;
using lanplay::Lit;
using lanplay::Resign;
using lanplay::Save;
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
    // Both took his house over on the same frame: they play on in step.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(Out_Of_Step(i)) << Copies[i]->Name << " is out of step";

    // Bob's machine dies: Ann waits for him, then takes him out and plays on.
    kill(Game(1).Program().Pid, SIGKILL);
    Game(1).Program().Wait(10, false);
    EXPECT_TRUE(Game(0).Until_Shown([&] { return !Player_Row_Shown(Game(0), 1) && Player_Row_Shown(Game(0), 0); }, 60))
        << "Ann still waits for the player whose machine died";
    EXPECT_TRUE(Game(0).Running());
    kill(Game(0).Program().Pid, SIGTERM);
    EXPECT_EQ(Game(0).Program().Wait(60, false), 0);
}

// Cid's machine dies just after he gave an order, without a word: Ann and
// Bob wait for him, then both take his house over on one frame, having run
// the same of his last events, and play on in step.
TEST_F(LanProgram, BothSurvivorsOfAKilledCopyTakeItsHouseOverInStep)
{
    const std::string failed = Meet_And_Start();
    ASSERT_TRUE(failed.empty()) << failed;
    // Every copy plays first: each player bands his units in the view and
    // sees them marked. The map with three rows is shown before a copy's
    // wait for all the others at the first frame, and a player lost in that
    // wait ends the game for everyone, which this test is not about; a copy
    // answers input only once that wait is over.
    for (int i = 0; i < 3; ++i) {
        XPlayer& game = Game(i);
        // The map as it stands with the pointer off it: two readings alike.
        std::vector<program::Colour> map;
        game.Point(560, 300);
        ASSERT_TRUE(game.Until_Shown([&] {
            std::vector<program::Colour> now = game.Region(0, 16, 470, 390);
            const bool alike = now == map;
            map = std::move(now);
            return alike;
        }, 30));
        ASSERT_TRUE(game.Until_Done(
            [&] {
                game.Band(4, 20, 466, 386);
                game.Point(560, 300);
            },
            [&] { return program::Pixels_Changed(map, game.Region(0, 16, 470, 390), 24) > 60; }, 90, 20))
            << Copies[i]->Name << "'s game does not play";
    }
    Game(2).Click(131, 208);
    Game(2).Click(60, 150);
    kill(Game(2).Program().Pid, SIGKILL);
    Game(2).Program().Wait(10, false);
    for (int i = 0; i < 2; ++i) {
        XPlayer& game = Game(i);
        EXPECT_TRUE(game.Until_Shown([&] { return !Player_Row_Shown(game, 2) && Player_Row_Shown(game, 1); }, 90))
            << Copies[i]->Name << " still waits for the player whose machine died";
        EXPECT_TRUE(game.Running());
    }
    // Bob orders a tank away; both play on for a while in step.
    Game(1).Click(131, 208);
    Game(1).Click(60, 150);
    std::this_thread::sleep_for(std::chrono::seconds(8));
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(Out_Of_Step(i)) << Copies[i]->Name << " is out of step";
        EXPECT_TRUE(Game(i).Running()) << Copies[i]->Name;
    }
    for (int i = 0; i < 2; ++i) {
        kill(Game(i).Program().Pid, SIGTERM);
        EXPECT_EQ(Game(i).Program().Wait(60, false), 0) << Copies[i]->Name;
    }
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

// Bob saves the game: the save reaches every copy, and each writes its own
// "SAVEGAME.NET". All three quit and start again; Ann resumes the saved
// game from her host screen, the others join her again, and every copy
// plays on from the saved game. The copies talk through a relay that reads
// the state sums they send each other: after the load every copy sums the
// same frames alike, and, as nobody gives an order after the save in
// either game, the resumed game sums each frame as the first game did
// before it was left.
TEST_F(LanProgram, ASavedNetworkGameResumesOnEveryCopy)
{
    for (int i = 0; i < 3; ++i) {
        kill(Game(i).Program().Pid, SIGTERM);
        ASSERT_EQ(Game(i).Program().Wait(60, false), 0) << Copies[i]->Name;
    }
    auto relay = [&] {
        return std::make_unique<testsupport::UdpRelay>(
            std::vector<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.3"},
            std::vector<std::string>{"127.0.0.4", "127.0.0.5", "127.0.0.6"},
            uint16_t(nettest::Test_Port() + PortOffset), testsupport::UdpRelay::Faults{}, 1);
    };
    auto first = relay();
    ASSERT_TRUE(first->Ready()) << "the relay cannot listen";
    Broadcast = "127.0.0.4-6";
    const std::string started = Start_Again();
    ASSERT_TRUE(started.empty()) << started;

    const std::string failed = Meet_And_Start();
    ASSERT_TRUE(failed.empty()) << failed;
    Game(1).Click(131, 208);
    Game(1).Click(60, 150);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    Save(Game(1));
    auto saved = [&](int i) { return std::filesystem::exists(Game(i).Program().Directory + "/SAVEGAME.NET"); };
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(XPlayer::Until([&] { return saved(i); }, 60)) << Copies[i]->Name << " wrote no saved game";
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // The first game's sums, before anyone leaves it.
    std::array<std::map<int32_t, uint32_t>, 3> before;
    for (size_t i = 0; i < 3; ++i) before[i] = first->Sums_Of(i);
    for (int i = 0; i < 3; ++i) {
        kill(Game(i).Program().Pid, SIGTERM);
        EXPECT_EQ(Game(i).Program().Wait(60, false), 0) << Copies[i]->Name;
        ASSERT_TRUE(saved(i));
    }
    first.reset();

    auto second = relay();
    ASSERT_TRUE(second->Ready()) << "the relay cannot listen";
    const std::string again = Start_Again();
    ASSERT_TRUE(again.empty()) << again;
    const std::string resumed = Meet_And_Start({}, true);
    ASSERT_TRUE(resumed.empty()) << resumed;
    std::this_thread::sleep_for(std::chrono::seconds(10));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Out_Of_Step(i)) << Copies[i]->Name << " is out of step";
        EXPECT_TRUE(Game(i).Running()) << Copies[i]->Name;
    }
    EXPECT_EQ(second->Differences(), "");
    const int32_t resumed_at = second->Sums_Of(0).empty() ? -1 : second->Sums_Of(0).begin()->first;
    for (size_t i = 0; i < 3; ++i) {
        const std::map<int32_t, uint32_t> after = second->Sums_Of(i);
        ASSERT_FALSE(after.empty()) << Copies[i]->Name << " sent no sums";
        ASSERT_FALSE(before[i].empty()) << Copies[i]->Name << " sent no sums before";
        EXPECT_EQ(after.begin()->first, resumed_at) << Copies[i]->Name << " resumed on another frame";
        EXPECT_GT(resumed_at, before[i].begin()->first);
        EXPECT_LE(resumed_at, before[i].rbegin()->first);
        int compared = 0, apart = 0;
        for (const auto& [frame, sum] : after) {
            auto earlier = before[i].find(frame);
            if (earlier == before[i].end()) continue;
            ++compared;
            if (earlier->second != sum) ++apart;
        }
        EXPECT_GT(compared, 10) << Copies[i]->Name;
        EXPECT_EQ(apart, 0) << Copies[i]->Name << " plays on apart from the game it saved";
        std::printf("%s: the first game summed frames %d-%d, resumed on %d; %d frames of both, %d apart\n",
                    Copies[i]->Name.c_str(), before[i].begin()->first, before[i].rbegin()->first, resumed_at,
                    compared, apart);
    }
    for (int i = 0; i < 3; ++i) {
        kill(Game(i).Program().Pid, SIGTERM);
        EXPECT_EQ(Game(i).Program().Wait(60, false), 0) << Copies[i]->Name;
    }
}

// Ann hosts on a map she made; Bob and Cid ask for it, receive it, store
// it, and all three play it.
TEST_F(LanProgram, JoinersWithoutTheHostsMapReceiveItAndPlay)
{
    kill(Game(0).Program().Pid, SIGTERM);
    ASSERT_EQ(Game(0).Program().Wait(60, false), 0);
    const std::string map = lanplay::Write_Own_Map(Game(0).Directory() + "/ANNMAP.MPR");
    ASSERT_GT(map.size(), size_t(2 * 192));
    const std::string again = Start_Again(0, 0);
    ASSERT_TRUE(again.empty()) << again;

    for (auto& copy : Copies) ASSERT_TRUE(copy->Reach_The_Lobby()) << copy->Name;
    for (auto& copy : Copies) copy->Take_Name_And_Colour();
    ASSERT_TRUE(Game(0).Until_Done([&] { Game(0).Click(532, 375); }, [&] { return Game(0).At(448, 60).Black(); }))
        << "no host screen";
    // Her map is the second in her list.
    Game(0).Click(448, 42);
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
    ASSERT_TRUE(Game(0).Until_Shown([&] { return Game(0).Count_In(32, 42, 100, 49, Lit) > 6; }));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    Game(0).Click(116, 375);
    // The join screen's hatched face counts as ground and its list of
    // players lights the sidebar's third row: only every row tells the map
    // from the screen a joiner waits on while the file arrives.
    for (int i = 0; i < 3; ++i) {
        XPlayer& game = Game(i);
        EXPECT_TRUE(game.Until_Shown(
            [&] {
                return game.Count_In(0, 16, 470, 390, [](const Colour& c) { return c.Ground(); }) > 2000 &&
                       Player_Row_Shown(game, 0) && Player_Row_Shown(game, 1) && Player_Row_Shown(game, 2);
            },
            90))
            << Copies[i]->Name << " has no map with three players";
    }
    for (int i = 1; i < 3; ++i) {
        std::ifstream in(Game(i).Directory() + "/ANNMAP.MPR", std::ios::binary);
        const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(got, map) << Copies[i]->Name << " does not hold Ann's map";
        EXPECT_FALSE(std::filesystem::exists(Game(i).Directory() + "/TRANSFER.$$$"));
    }
    std::this_thread::sleep_for(std::chrono::seconds(5));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Out_Of_Step(i)) << Copies[i]->Name << " is out of step";
        kill(Game(i).Program().Pid, SIGTERM);
        EXPECT_EQ(Game(i).Program().Wait(60, false), 0) << Copies[i]->Name;
    }
}

}  // namespace
