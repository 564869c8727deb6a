// A LAN game of three players on one machine, each copy of the program in
// its own directory on its own loopback address and started as a player
// starts it, on an X server of its own, worked through its menus with real
// X input (xdotool) and read back from its window: one hosts from the main
// menu, the others find the game in their lobby and join, the host starts,
// all three play the same map with every player listed, an order keeps
// them in step, a player who closes the game and one whose machine dies are
// taken out on the others; two who resign leave the third the winner, and
// every copy shows the score of the same game.
#include <gtest/gtest.h>

#include <signal.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <vector>
#include <iterator>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "library/buffstraw.h"
#include "library/memfile.h"
#include "model/qvini.h"
#include "net/nettest.h"
#include "support/xplayer.h"
#include "tools/datakit/skirmish.h"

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

    // Every copy reaches the lobby, Ann hosts, the others join, Ann starts
    // (or, with resume, loads the saved network game): every copy shows the
    // map, its own forces on open ground, and every player's name in its
    // sidebar. What failed, or empty.
    std::string Meet_And_Start(bool resume = false)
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

    // Copies started again in their own directories, as before.
    std::string Start_Again(int first = 0, int last = 2)
    {
        const std::string port = std::to_string(nettest::Test_Port() + 7);
        for (int i = first; i <= last; ++i) {
            const std::string address = "127.0.0." + std::to_string(i + 1);
            if (!Copies[i]->Game.Start({"VANTREL_NET_ADDRESS=" + address, "VANTREL_IPX_PORT=" + port,
                                        "VANTREL_NET_BROADCAST=127.0.0.1-3"})) {
                return Copies[i]->Name + " did not start again: " + Copies[i]->Game.Why;
            }
        }
        return "";
    }

    bool Out_Of_Step(int i) { return std::filesystem::exists(Game(i).Program().Directory + "/OUT.TXT"); }

    std::array<std::unique_ptr<Copy>, 3> Copies;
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

// Resigns from the game through the options menu's resign button and its
// question. The menu is drawn over a running game: its buttons only take a
// click once the whole menu stands.
void Resign(XPlayer& game)
{
    const Colour tab = game.At(240, 200);
    ASSERT_TRUE(game.Until_Done([&] { game.Click(80, 5); }, [&] { return !game.At(240, 200).Near(tab, 24); }, 30))
        << "no options menu";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    game.Click(320, 190);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    game.Click(265, 234);
}

// Saves the network game through the options menu's save button, the one
// above resign.
void Save(XPlayer& game)
{
    const Colour tab = game.At(240, 200);
    ASSERT_TRUE(game.Until_Done([&] { game.Click(80, 5); }, [&] { return !game.At(240, 200).Near(tab, 24); }, 30))
        << "no options menu";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    game.Click(320, 170);
}

// The score screen: the players' names down its left side over black, no
// map.
bool Score_Shown(XPlayer& game)
{
    return game.Count_In(0, 70, 470, 390, [](const Colour& c) { return c.Ground(); }) < 300 &&
           game.Count_In(25, 85, 70, 145, Lit) > 20;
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
    // Closed from its score screen, every copy ends well.
    for (int i = 0; i < 3; ++i) {
        kill(Game(i).Program().Pid, SIGTERM);
        EXPECT_EQ(Game(i).Program().Wait(60, false), 0) << Copies[i]->Name;
    }
}

// Bob saves the game: the save reaches every copy, and each writes its own
// "SAVEGAME.NET". All three quit and start again; Ann resumes the saved
// game from her host screen, the others join her again, and every copy
// plays on from the saved game in step with the others (a copy whose
// loaded game differed from the others' would find the sums apart and
// write the out-of-sync report).
TEST_F(LanProgram, ASavedNetworkGameResumesOnEveryCopy)
{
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
    for (int i = 0; i < 3; ++i) {
        kill(Game(i).Program().Pid, SIGTERM);
        EXPECT_EQ(Game(i).Program().Wait(60, false), 0) << Copies[i]->Name;
        ASSERT_TRUE(saved(i));
    }

    const std::string again = Start_Again();
    ASSERT_TRUE(again.empty()) << again;
    const std::string resumed = Meet_And_Start(true);
    ASSERT_TRUE(resumed.empty()) << resumed;
    std::this_thread::sleep_for(std::chrono::seconds(10));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Out_Of_Step(i)) << Copies[i]->Name << " is out of step";
        EXPECT_TRUE(Game(i).Running()) << Copies[i]->Name;
    }
    for (int i = 0; i < 3; ++i) {
        kill(Game(i).Program().Pid, SIGTERM);
        EXPECT_EQ(Game(i).Program().Wait(60, false), 0) << Copies[i]->Name;
    }
}

// A map of Ann's own that the others lack: the kit's skirmish map under
// another name and title, sealed with its digest.
std::string Write_Own_Map(const std::string& path)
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

// Ann hosts on a map she made; Bob and Cid ask for it, receive it, store
// it, and all three play it.
TEST_F(LanProgram, JoinersWithoutTheHostsMapReceiveItAndPlay)
{
    kill(Game(0).Program().Pid, SIGTERM);
    ASSERT_EQ(Game(0).Program().Wait(60, false), 0);
    const std::string map = Write_Own_Map(Game(0).Directory() + "/ANNMAP.MPR");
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
    for (int i = 0; i < 3; ++i) {
        XPlayer& game = Game(i);
        EXPECT_TRUE(game.Until_Shown(
            [&] {
                return game.Count_In(0, 16, 470, 390, [](const Colour& c) { return c.Ground(); }) > 2000 &&
                       Player_Row_Shown(game, 2);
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
