// Three copies of the program in a LAN game through a relay (tests/support/
// udprelay.h) that stands in for each copy in the others' eyes and reads the
// state sums they send each other: a long game with a computer house and
// orders from every player agrees on every frame on every machine, and a
// playback of the host's recording, in this process, sums the same; with the
// relay dropping, duplicating and reordering datagrams the game still agrees
// and ends.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "net/lanplay.h"
#include "net/session.h"
#include "shell/choose.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "support/kitgame.h"
#include "support/udprelay.h"

namespace {

using lanplay::Player_Row_Shown;
using lanplay::Resign;
using lanplay::Score_Shown;
using program::XPlayer;
using testsupport::UdpRelay;

constexpr int PORT_OFFSET = 9;

class LanRelay : public lanplay::ThreeCopies {
protected:
    // The copies on 127.0.0.11-13, the relay on 127.0.0.21-23 standing in
    // for them; the host records its game.
    void Start(UdpRelay::Faults faults)
    {
        Relay = std::make_unique<UdpRelay>(std::vector<std::string>{"127.0.0.11", "127.0.0.12", "127.0.0.13"},
                                           std::vector<std::string>{"127.0.0.21", "127.0.0.22", "127.0.0.23"},
                                           uint16_t(nettest::Test_Port() + PORT_OFFSET), faults, 4711);
        ASSERT_TRUE(Relay->Ready()) << "the relay cannot listen";
        Start_Copies(11, "127.0.0.21-23", PORT_OFFSET, {"-XX"}, lanplay::Fastest_Game);
    }

    // Every copy's game until the relay has seen each one's sum of the
    // frame, a player's order now and then: a band drawn over the middle
    // of the view, then a click somewhere on it. False when the time ran
    // out first.
    bool Play_Until(int32_t frame, int seconds)
    {
        std::mt19937 random(1234);
        std::uniform_int_distribution<int> x(40, 440), y(60, 360);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (int turn = 0; std::chrono::steady_clock::now() < until; ++turn) {
            bool all = true;
            for (size_t i = 0; i < 3; ++i) all = all && Relay->Last_Frame(i) >= frame;
            if (all) return true;
            XPlayer& game = Game(turn % 3);
            game.Band(140, 120, 340, 300);
            game.Click(x(random), y(random));
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        return false;
    }

    // Cid resigns, then Bob, then Ann (the computer's house plays on
    // alone); every copy shows the score, none wrote the out-of-sync
    // report, and closed from its score screen each ends well. The one who
    // resigns is read while waiting, so the host's window, where the row
    // must go dark, is read in the check itself.
    void Resign_And_End()
    {
        for (int i = 2; i > 0; --i) {
            ASSERT_TRUE(lanplay::Resign_Until(Game(i),
                                              [&] { return Game(0).Read() && !Player_Row_Shown(Game(0), i); }))
                << Copies[i]->Name << " is still listed";
        }
        ASSERT_TRUE(lanplay::Resign_Until(Game(0), [&] { return Score_Shown(Game(0)); })) << "Ann has no score";
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(Game(i).Until_Shown([&] { return Score_Shown(Game(i)); }, 90))
                << Copies[i]->Name << " has no score";
        }
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(Out_Of_Step(i)) << Copies[i]->Name << " is out of step";
        for (int i = 0; i < 3; ++i) {
            kill(Game(i).Program().Pid, SIGTERM);
            EXPECT_EQ(Game(i).Program().Wait(60, false), 0) << Copies[i]->Name;
        }
    }

    // The frames every copy sent its sum of; the sums differ on none.
    int Frames_All_Agree_On()
    {
        EXPECT_EQ(Relay->Differences(), "");
        const auto first = Relay->Sums_Of(0);
        const auto second = Relay->Sums_Of(1);
        const auto third = Relay->Sums_Of(2);
        int frames = 0;
        for (const auto& [frame, sum] : first) frames += second.count(frame) != 0 && third.count(frame) != 0;
        return frames;
    }

    // The host's computer players: one, on the gauge's first step.
    static void One_Computer(XPlayer& host) { host.Click(199, 181); }

    std::unique_ptr<UdpRelay> Relay;
};

TEST_F(LanRelay, ALongGameAgreesOnEveryFrameOnEveryMachineAndInItsPlayback)
{
    Start({});
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string failed = Meet_And_Start(One_Computer);
    ASSERT_TRUE(failed.empty()) << failed;
    const auto began = std::chrono::steady_clock::now();
    EXPECT_TRUE(Play_Until(10000, 420)) << "the game did not reach its 10,000th frame: " << Relay->Last_Frame(0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    Resign_And_End();
    const int agreed = Frames_All_Agree_On();
    const auto host = Relay->Sums_Of(0);
    std::printf("%d frames summed alike by all three copies, to frame %d, in %.0f s\n", agreed,
                host.empty() ? 0 : host.rbegin()->first, seconds);
    EXPECT_GT(agreed, 2000);

    // The host's recording played back here: every frame's sum is the one
    // the machines sent.
    const std::string recording = Game(0).Program().Directory + "/RECORD.BIN";
    ASSERT_TRUE(std::filesystem::exists(recording));
    testsupport::KitGame replay;
    ASSERT_TRUE(replay.Started);
    std::filesystem::copy_file(recording, replay.Screen.Dir.File("RECORD.BIN"),
                               std::filesystem::copy_options::overwrite_existing);
    Session.Play = true;
    ASSERT_TRUE(Choose_Game(1));
    ASSERT_EQ(Session.Type, GAME_IPX);
    std::map<int32_t, uint32_t> played;
    for (int f = 0; f < 30000; ++f) {
        const int32_t frame = Frame;
        const bool over = Main_Loop();
        played[frame] = StateCRC;
        if (over) break;
    }
    if (Session.RecordFile != nullptr) Session.RecordFile->Close();
    Session.RecordFile = nullptr;
    Session.Play = false;
    int compared = 0, differing = 0;
    for (const auto& [frame, sum] : host) {
        auto replayed = played.find(frame);
        if (replayed == played.end()) continue;
        ++compared;
        if (replayed->second != sum && ++differing <= 5) ADD_FAILURE() << "frame " << frame << " sums apart";
    }
    std::printf("the playback ran %zu frames; %d of the host's sums compared, %d apart\n", played.size(), compared,
                differing);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(compared, 2000);
}

// Options the host changes just before the start (its computer player)
// are among the datagrams lost or held back: every copy must still start
// the same game.
TEST_F(LanRelay, DatagramsDroppedDuplicatedAndReorderedLeaveTheGameInStepToItsEnd)
{
    Start({10, 5, 10});
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string failed = Meet_And_Start(One_Computer);
    ASSERT_TRUE(failed.empty()) << failed;
    EXPECT_TRUE(Play_Until(1500, 180)) << "the game stands at frame " << Relay->Last_Frame(0);
    Resign_And_End();
    const UdpRelay::Counts counts = Relay->Tally();
    const int agreed = Frames_All_Agree_On();
    std::printf("%lld datagrams: %lld dropped, %lld duplicated, %lld reordered; %d frames summed alike\n",
                (long long)counts.Datagrams, (long long)counts.Dropped, (long long)counts.Duplicated,
                (long long)counts.Reordered, agreed);
    EXPECT_GT(counts.Dropped, 0);
    EXPECT_GT(counts.Duplicated, 0);
    EXPECT_GT(counts.Reordered, 0);
    EXPECT_GT(agreed, 300);
}

}  // namespace
