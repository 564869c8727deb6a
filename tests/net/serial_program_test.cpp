// A game over a null-modem cable: two copies of the program, each in its
// own directory on an X server of its own, joined by a pseudo-terminal
// cable (each given its end as COM2, as a player names the device of a
// port), worked through the menus with real X input: both save the port
// settings and test the link, one becomes the host and one the guest, they
// chat, the host starts, both play the same map in step; the cable is
// pulled, both try to get the link back, give up, take the other player
// out and play on, and both end well. A long game's state sums are read off
// the cable; a saved game resumes on both; over two scripted modems one
// dials from the phone book and the other answers, and a guest without the
// host's map fetches it over the line.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/hayes.h"
#include "net/lanplay.h"
#include "support/ptyrelay.h"
#include "support/serialsums.h"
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
    }

    // A new cable, its bytes read by a new reader, and both copies started
    // (again, in their own directories) on its ends.
    void Start_Copies(const std::function<void(const std::string&)>& prepare = {})
    {
        Cable.reset();
        Sums = std::make_unique<serialsums::Reader>();
        Cable = std::make_unique<ptyrelay::Cable>(
            [reader = Sums.get()](int from, const uint8_t* bytes, size_t count) { reader->Take(from, bytes, count); });
        ASSERT_TRUE(Cable->Ready());
        for (int i = 0; i < 2; ++i) {
            Games[i].Prepare = prepare;
            if (!Games[i].Start({"VANTREL_COM2=" + Cable->End(i)})) {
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

    // Both copies test the link: one becomes the host, the other the guest
    // (the link test decides which), and the guest hears the host's
    // options. What failed, or empty; Host is set.
    std::string Meet()
    {
        for (int i = 0; i < 2; ++i) {
            const std::string failed = Test_The_Link(i);
            if (!failed.empty()) return failed;
        }
        Host = -1;
        const bool met = XPlayer::Until(
            [&] {
                for (int i = 0; i < 2; ++i) {
                    if (Games[i].Read() && Games[1 - i].Read() && Is_Host(Games[i]) && Is_Guest(Games[1 - i])) Host = i;
                }
                return Host >= 0;
            },
            90);
        if (!met) return "the link test made no host and guest";
        XPlayer& guest = Games[1 - Host];
        if (!guest.Until_Shown([&] { return guest.Count_In(20, 168, 200, 176, Lit) > 20; }, 30)) {
            return "the guest has not heard the host's options";
        }
        return "";
    }

    // The host starts (or, with resume, loads the saved game: its Load
    // button is drawn as Start is); both copies show the map with both
    // players. What failed, or empty.
    std::string Start_Game(bool resume = false)
    {
        XPlayer& host = Games[Host];
        if (resume && !host.Until_Shown([&] { return host.At(533, 369).Near(host.At(106, 369), 24); }, 10)) {
            return "the host offers no saved game";
        }
        host.Click(resume ? 533 : 106, 369);
        for (XPlayer& game : Games) {
            if (!game.Until_Shown(
                    [&] { return Map_Shown(game) && Player_Row_Shown(game, 0) && Player_Row_Shown(game, 1); }, 90)) {
                return "a copy has no map with both players";
            }
        }
        return "";
    }

    bool Out_Of_Step(XPlayer& game) { return std::filesystem::exists(game.Program().Directory + "/OUT.TXT"); }

    void End_Both()
    {
        for (XPlayer& game : Games) {
            kill(game.Program().Pid, SIGTERM);
            EXPECT_EQ(game.Program().Wait(60, false), 0);
        }
    }

    std::unique_ptr<serialsums::Reader> Sums;
    std::unique_ptr<ptyrelay::Cable> Cable;
    std::array<XPlayer, 2> Games;
    int Host = -1;
};

TEST_F(SerialProgram, TwoCopiesOverACableChatPlayInStepAndPlayOnWhenTheCableIsPulled)
{
    Start_Copies();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string failed = Meet();
    ASSERT_TRUE(failed.empty()) << failed;
    XPlayer& ann = Games[Host];
    XPlayer& bob = Games[1 - Host];
    ASSERT_TRUE(ann.Until_Shown([&] { return ann.Count_In(32, 76, 100, 83, Lit) > 6; }, 30))
        << "the host does not list the guest";

    // Bob says hello: the line shows in the host's chat area.
    ann.Read();
    const std::vector<Colour> chat_before = ann.Region(31, 221, 300, 233);
    bob.Keys("h e l l o Return");
    EXPECT_TRUE(ann.Until_Shown(
        [&] { return program::Pixels_Changed(chat_before, ann.Region(31, 221, 300, 233), 24) > 20; }, 30))
        << "the chat line did not arrive";

    failed = Start_Game();
    ASSERT_TRUE(failed.empty()) << failed;

    // An order keeps both in step: neither writes the out-of-sync report.
    bob.Click(131, 208);
    bob.Click(60, 150);
    std::this_thread::sleep_for(std::chrono::seconds(8));
    for (XPlayer& game : Games) EXPECT_FALSE(Out_Of_Step(game)) << "out of step";

    // The cable is pulled: each copy waits, tries to get the link back,
    // gives up, keeps the game and plays on with the other player out.
    Cable->Stop();
    for (XPlayer& game : Games) {
        EXPECT_TRUE(game.Until_Shown([&] { return Map_Shown(game) && !Player_Row_Shown(game, 1); }, 120))
            << "a copy still waits for the other player";
        EXPECT_TRUE(game.Running());
        EXPECT_TRUE(std::filesystem::exists(game.Program().Directory + "/SAVEGAME.NET"));
    }
    End_Both();
}

// A long game as fast as it goes, both players giving orders now and then:
// every state sum the two machines send each other over the cable, read
// off the line, agrees for ten thousand frames; then the guest resigns and
// both show the score of the game, the host's link kept alive there.
TEST_F(SerialProgram, ALongGameAgreesOnEveryFrameItsSumsCrossTheCableForAndEndsOnTheScore)
{
    Start_Copies(lanplay::Fastest_Game);
    if (IsSkipped() || HasFatalFailure()) return;
    std::string failed = Meet();
    ASSERT_TRUE(failed.empty()) << failed;
    failed = Start_Game();
    ASSERT_TRUE(failed.empty()) << failed;

    const auto began = std::chrono::steady_clock::now();
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> x(40, 440), y(60, 360);
    for (int turn = 0; std::min(Sums->Last_Frame(0), Sums->Last_Frame(1)) < 10000; ++turn) {
        ASSERT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(420))
            << "the game stands at frame " << Sums->Last_Frame(0) << " and " << Sums->Last_Frame(1);
        XPlayer& game = Games[turn % 2];
        game.Band(140, 120, 340, 300);
        game.Click(x(random), y(random));
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const int agreed = Sums->Frames_Both_Sent();
    std::printf("%d frames summed by both copies, to frame %d, in %.0f s\n", agreed, Sums->Last_Frame(0), seconds);
    EXPECT_EQ(Sums->Differences(), "");
    // A sum goes with each packet of events, every few frames (more apart
    // on a slower machine).
    EXPECT_GT(agreed, 1000);

    XPlayer& ann = Games[Host];
    XPlayer& bob = Games[1 - Host];
    ASSERT_TRUE(lanplay::Resign_Until(bob, [&] { return lanplay::Score_Shown(bob); })) << "the guest has no score";
    EXPECT_TRUE(ann.Until_Shown([&] { return lanplay::Score_Shown(ann); }, 90)) << "the host has no score";
    // The guest stays with the host's score screen for a while: the
    // keep-alive tells it the host is there.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    EXPECT_TRUE(ann.Running() && bob.Running());
    for (XPlayer& game : Games) EXPECT_FALSE(Out_Of_Step(game)) << "out of step";
    End_Both();
}

// The host saves the running game: both copies write SAVEGAME.NET. Both
// quit and start again on a new cable; whichever becomes the host loads the
// saved game, the other joins it, and both play on from it in step (the
// sums they send begin near the frame saved and agree).
TEST_F(SerialProgram, ASavedSerialGameResumesOnBothCopies)
{
    Start_Copies();
    if (IsSkipped() || HasFatalFailure()) return;
    std::string failed = Meet();
    ASSERT_TRUE(failed.empty()) << failed;
    failed = Start_Game();
    ASSERT_TRUE(failed.empty()) << failed;
    Games[1 - Host].Click(131, 208);
    Games[1 - Host].Click(60, 150);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    lanplay::Save(Games[Host]);
    auto saved = [&](XPlayer& game) { return std::filesystem::exists(game.Program().Directory + "/SAVEGAME.NET"); };
    for (XPlayer& game : Games) EXPECT_TRUE(XPlayer::Until([&] { return saved(game); }, 60)) << "no saved game";
    const int32_t saved_near = std::max(Sums->Last_Frame(0), Sums->Last_Frame(1));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    End_Both();
    for (XPlayer& game : Games) ASSERT_TRUE(saved(game));
    ASSERT_GT(saved_near, 0);

    Start_Copies();
    if (HasFatalFailure()) return;
    failed = Meet();
    ASSERT_TRUE(failed.empty()) << failed;
    failed = Start_Game(true);
    ASSERT_TRUE(failed.empty()) << failed;
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const auto first = Sums->Sums_Of(0);
    ASSERT_FALSE(first.empty()) << "no sums crossed the new cable: " << Sums->Last_Frame(1) << " the other way; saved near "
                                << saved_near << "; " << Cable->Carried[0] << " and " << Cable->Carried[1] << " bytes";
    EXPECT_GT(first.begin()->first, saved_near / 2) << "the game began again rather than resuming";
    EXPECT_EQ(Sums->Differences(), "");
    EXPECT_GT(Sums->Frames_Both_Sent(), 10);
    for (XPlayer& game : Games) {
        EXPECT_FALSE(Out_Of_Step(game)) << "out of step";
        EXPECT_TRUE(game.Running());
    }
    End_Both();
}

// Two copies on two scripted modems on one line: Bob answers, Ann dials a
// number typed into her phone book; the dialler hosts. Ann's directory is
// made ready by prepare before she starts.
class SerialModemProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::Display_Present()) GTEST_SKIP() << "no X server";
        ASSERT_TRUE(Modems.Ready());
    }

    void Start_Copies(const std::function<void(const std::string&)>& prepare = {})
    {
        Games[0].Prepare = prepare;
        for (int i = 0; i < 2; ++i) {
            if (!Games[i].Start({"VANTREL_COM2=" + Modems.End(i)})) {
                if (Games[i].Skipped()) GTEST_SKIP() << Games[i].Why;
                FAIL() << Games[i].Why;
            }
        }
    }

    // What failed, or empty once the guest has heard the host's options.
    std::string Dial_And_Answer()
    {
        XPlayer& ann = Games[0];
        XPlayer& bob = Games[1];
        std::string failed = Reach_Saved_Settings(bob, "the answering copy");
        if (!failed.empty()) return failed;
        bob.Click(320, 112);
        failed = Reach_Saved_Settings(ann, "the dialling copy");
        if (!failed.empty()) return failed;
        // The phone book opens with the number field ready for typing.
        const Colour menu = ann.At(320, 300);
        if (!ann.Until_Done([&] { ann.Click(320, 92); }, [&] { return !ann.At(320, 300).Near(menu, 24); })) {
            return "no phone book";
        }
        ann.Keys("5 5 5 1 2 3 4 Return");
        if (!XPlayer::Until([&] { return ann.Read() && bob.Read() && Is_Host(ann) && Is_Guest(bob); }, 120)) {
            return "the modems did not connect the two set-ups";
        }
        if (!bob.Until_Shown([&] { return bob.Count_In(20, 168, 200, 176, Lit) > 20; }, 30)) {
            return "the guest has not heard the host's options";
        }
        return "";
    }

    // The host starts; both show the map with both players, stay in step
    // a while and end well (hanging their modems up).
    void Play_And_End()
    {
        Games[0].Click(106, 369);
        for (XPlayer& game : Games) {
            ASSERT_TRUE(game.Until_Shown(
                [&] { return Map_Shown(game) && Player_Row_Shown(game, 0) && Player_Row_Shown(game, 1); }, 90))
                << "a copy has no map with both players";
        }
        std::this_thread::sleep_for(std::chrono::seconds(4));
        for (XPlayer& game : Games) {
            EXPECT_FALSE(std::filesystem::exists(game.Program().Directory + "/OUT.TXT")) << "out of step";
        }
        for (XPlayer& game : Games) {
            kill(game.Program().Pid, SIGTERM);
            EXPECT_EQ(game.Program().Wait(90, false), 0);
        }
    }

    hayes::ModemPair Modems;
    std::array<XPlayer, 2> Games;
};

TEST_F(SerialModemProgram, OneAnswersTheOtherDialsFromThePhoneBookAndTheyPlay)
{
    Start_Copies();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string failed = Dial_And_Answer();
    ASSERT_TRUE(failed.empty()) << failed;
    EXPECT_TRUE(Modems.Connected());
    const std::vector<std::string> dialled = Modems.Commands(0);
    EXPECT_NE(std::find(dialled.begin(), dialled.end(), "ATDT5551234"), dialled.end());
    Play_And_End();
}

// Ann hosts on her own map; Bob asks for it over the line, receives it
// whole under its name, and both play it.
TEST_F(SerialModemProgram, AGuestWithoutTheHostsMapFetchesItOverTheLineAndTheyPlayIt)
{
    std::string map;
    Start_Copies([&](const std::string& directory) { map = lanplay::Write_Own_Map(directory + "/ANNMAP.MPR"); });
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_GT(map.size(), size_t(2 * 192));
    const std::string failed = Dial_And_Answer();
    ASSERT_TRUE(failed.empty()) << failed;
    // Her map is the second in her list; the guest's panel names it.
    XPlayer& bob = Games[1];
    bob.Read();
    const std::vector<Colour> named = bob.Region(20, 168, 200, 176);
    Games[0].Click(448, 76);
    ASSERT_TRUE(bob.Until_Shown(
        [&] { return program::Pixels_Changed(named, bob.Region(20, 168, 200, 176), 24) > 10; }, 30))
        << "the guest was not told of the other map";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    Play_And_End();
    std::ifstream in(bob.Directory() + "/ANNMAP.MPR", std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, map) << "the guest does not hold Ann's map";
    EXPECT_FALSE(std::filesystem::exists(bob.Directory() + "/TRANSFER.$$$"));
}

}  // namespace
