// A game over a null-modem cable: two copies of the program, each in its
// own directory on an X server of its own, joined by a pseudo-terminal
// cable (each given its end as COM2, as a player names the device of a
// port), worked through the menus with real X input: both save the port
// settings and test the link, one becomes the host and one the guest, they
// chat, the host starts, both play the same map in step; the cable is
// pulled, both try to get the link back, give up, take the other player
// out and play on, and both end well.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/hayes.h"
#include "support/ptyrelay.h"
#include "support/xplayer.h"

namespace {

using program::Colour;
using program::XPlayer;

bool Lit(const Colour& c) { return c.R + c.G + c.B > 150; }

bool Player_Row_Shown(XPlayer& game, int row)
{
    const int top = 42 + 13 * row;
    return game.Count_In(495, top, 530, top + 7, Lit) > 6;
}

bool Map_Shown(XPlayer& game)
{
    return game.Count_In(0, 16, 470, 390, [](const Colour& c) { return c.Ground(); }) > 2000;
}

// Multiplayer, Modem/Serial, and the port settings saved as they open
// (COM2): the serial menu stands again.
std::string Reach_Saved_Settings(XPlayer& game, const std::string& who)
{
    if (!game.Until([&] { return game.Menu_Up(); })) return who + " has no menu";
    game.Read();
    const Colour title = game.At(320, 80);
    if (!game.Until_Done([&] { game.Click(320, 252); }, [&] { return !game.At(320, 80).Near(title, 24); })) {
        return who + " has no game types";
    }
    // The serial menu's frame stands higher than the game types'.
    const Colour before = game.At(320, 52);
    if (!game.Until_Done([&] { game.Click(320, 108); }, [&] { return !game.At(320, 52).Near(before, 24); })) {
        return who + " has no serial menu";
    }
    // The settings fill the screen: its port list is black.
    if (!game.Until_Done([&] { game.Click(320, 152); }, [&] { return game.At(100, 120).Black(); })) {
        return who + " has no settings";
    }
    if (!game.Until_Done([&] { game.Click(212, 372); }, [&] { return !game.At(100, 120).Black(); })) {
        return who + " could not save the settings";
    }
    return "";
}

// The host's screen has its scenario list where the guest's has none; the
// guest's has its list of games lower down.
bool Is_Guest(XPlayer& game) { return game.At(300, 150).Black() && !game.At(300, 75).Black(); }
bool Is_Host(XPlayer& game) { return game.At(300, 100).Black() && !game.At(300, 150).Black(); }

class SerialProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::Display_Present()) GTEST_SKIP() << "no X server";
        ASSERT_TRUE(Cable.Ready());
        for (int i = 0; i < 2; ++i) {
            if (!Games[i].Start({"VANTREL_COM2=" + Cable.End(i)})) {
                if (Games[i].Skipped()) GTEST_SKIP() << Games[i].Why;
                FAIL() << Games[i].Why;
            }
        }
    }

    std::string Test_The_Link(int i)
    {
        std::string failed = Reach_Saved_Settings(Games[i], "copy " + std::to_string(i));
        if (failed.empty()) Games[i].Click(320, 132);
        return failed;
    }

    ptyrelay::Cable Cable;
    std::array<XPlayer, 2> Games;
};

TEST_F(SerialProgram, TwoCopiesOverACableChatPlayInStepAndPlayOnWhenTheCableIsPulled)
{
    std::string failed = Test_The_Link(0);
    ASSERT_TRUE(failed.empty()) << failed;
    failed = Test_The_Link(1);
    ASSERT_TRUE(failed.empty()) << failed;

    int host = -1;
    ASSERT_TRUE(XPlayer::Until(
        [&] {
            for (int i = 0; i < 2; ++i) {
                if (Games[i].Read() && Games[1 - i].Read() && Is_Host(Games[i]) && Is_Guest(Games[1 - i])) host = i;
            }
            return host >= 0;
        },
        90))
        << "the link test made no host and guest";
    XPlayer& ann = Games[host];
    XPlayer& bob = Games[1 - host];

    // The guest's options panel shows the host's scenario, and the host
    // lists both players.
    ASSERT_TRUE(bob.Until_Shown([&] { return bob.Count_In(20, 168, 200, 176, Lit) > 20; }, 30))
        << "the guest has not heard the host's options";
    ASSERT_TRUE(ann.Until_Shown([&] { return ann.Count_In(32, 76, 100, 83, Lit) > 6; }, 30))
        << "the host does not list the guest";

    // Bob says hello: the line shows in the host's chat area.
    ann.Read();
    const std::vector<Colour> chat_before = ann.Region(31, 221, 300, 233);
    bob.Keys("h e l l o Return");
    EXPECT_TRUE(ann.Until_Shown(
        [&] { return program::Pixels_Changed(chat_before, ann.Region(31, 221, 300, 233), 24) > 20; }, 30))
        << "the chat line did not arrive";

    // The host starts: both copies show the map with both names.
    ann.Click(106, 369);
    for (XPlayer* game : {&ann, &bob}) {
        ASSERT_TRUE(game->Until_Shown(
            [&] { return Map_Shown(*game) && Player_Row_Shown(*game, 0) && Player_Row_Shown(*game, 1); }, 90))
            << "a copy has no map with both players";
    }

    // An order keeps both in step: neither writes the out-of-sync report.
    bob.Click(131, 208);
    bob.Click(60, 150);
    std::this_thread::sleep_for(std::chrono::seconds(8));
    for (XPlayer* game : {&ann, &bob}) {
        EXPECT_FALSE(std::filesystem::exists(game->Program().Directory + "/OUT.TXT")) << "out of step";
    }

    // The cable is pulled: each copy waits, tries to get the link back,
    // gives up, keeps the game and plays on with the other player out.
    Cable.Stop();
    for (XPlayer* game : {&ann, &bob}) {
        EXPECT_TRUE(game->Until_Shown([&] { return Map_Shown(*game) && !Player_Row_Shown(*game, 1); }, 120))
            << "a copy still waits for the other player";
        EXPECT_TRUE(game->Running());
        EXPECT_TRUE(std::filesystem::exists(game->Program().Directory + "/SAVEGAME.NET"));
    }
    for (XPlayer* game : {&ann, &bob}) {
        kill(game->Program().Pid, SIGTERM);
        EXPECT_EQ(game->Program().Wait(60, false), 0);
    }
}

// The same over two scripted modems on one line: one answers, the other
// dials a number typed into the phone book; the dialler hosts, they play the
// same map, and both end well (hanging their modems up).
TEST(SerialModemProgram, OneAnswersTheOtherDialsFromThePhoneBookAndTheyPlay)
{
    if (!platform::Display_Present()) GTEST_SKIP() << "no X server";
    hayes::ModemPair modems;
    ASSERT_TRUE(modems.Ready());
    std::array<XPlayer, 2> games;
    for (int i = 0; i < 2; ++i) {
        if (!games[i].Start({"VANTREL_COM2=" + modems.End(i)})) {
            if (games[i].Skipped()) GTEST_SKIP() << games[i].Why;
            FAIL() << games[i].Why;
        }
    }
    XPlayer& ann = games[0];
    XPlayer& bob = games[1];
    std::string failed = Reach_Saved_Settings(bob, "the answering copy");
    ASSERT_TRUE(failed.empty()) << failed;
    bob.Click(320, 112);
    failed = Reach_Saved_Settings(ann, "the dialling copy");
    ASSERT_TRUE(failed.empty()) << failed;
    // The phone book opens with the number field ready for typing.
    const Colour menu = ann.At(320, 300);
    ASSERT_TRUE(ann.Until_Done([&] { ann.Click(320, 92); }, [&] { return !ann.At(320, 300).Near(menu, 24); }))
        << "no phone book";
    ann.Keys("5 5 5 1 2 3 4 Return");

    ASSERT_TRUE(XPlayer::Until([&] { return ann.Read() && bob.Read() && Is_Host(ann) && Is_Guest(bob); }, 120))
        << "the modems did not connect the two set-ups";
    EXPECT_TRUE(modems.Connected());
    const std::vector<std::string> dialled = modems.Commands(0);
    EXPECT_NE(std::find(dialled.begin(), dialled.end(), "ATDT5551234"), dialled.end());
    ASSERT_TRUE(bob.Until_Shown([&] { return bob.Count_In(20, 168, 200, 176, Lit) > 20; }, 30))
        << "the guest has not heard the host's options";
    ann.Click(106, 369);
    for (XPlayer* game : {&ann, &bob}) {
        ASSERT_TRUE(game->Until_Shown(
            [&] { return Map_Shown(*game) && Player_Row_Shown(*game, 0) && Player_Row_Shown(*game, 1); }, 90))
            << "a copy has no map with both players";
    }
    std::this_thread::sleep_for(std::chrono::seconds(4));
    for (XPlayer* game : {&ann, &bob}) {
        EXPECT_FALSE(std::filesystem::exists(game->Program().Directory + "/OUT.TXT")) << "out of step";
    }
    for (XPlayer* game : {&ann, &bob}) {
        kill(game->Program().Pid, SIGTERM);
        EXPECT_EQ(game->Program().Wait(90, false), 0);
    }
}

}  // namespace
