// Three copies of the program in a LAN game through a relay (tests/support/
// udprelay.h) that stands in for each copy in the others' eyes and reads the
// state sums they send each other: a long game with a computer house and
// orders from every player agrees on every frame on every machine, and a
// playback of the host's recording, in this process, sums the same; with the
// relay dropping, duplicating and reordering datagrams the game still agrees
// and ends; with the relay altering one copy's orders, every copy reports
// the game out of sync.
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

// The game's out-of-sync box: its light frame's top and bottom bars across
// the middle of the view.
bool Out_Of_Sync_Box_Shown(XPlayer& game)
{
    auto light = [](const program::Colour& c) { return c.R > 120 && c.G > 120 && c.B > 120; };
    return game.Count_In(200, 140, 440, 146, light) > 1400 && game.Count_In(200, 250, 440, 256, light) > 1400;
}

// The value after "label" in a report, or empty.
std::string Report_Value(const std::string& report, const std::string& label)
{
    const size_t at = report.find(label);
    if (at == std::string::npos) return "";
    const size_t from = report.find_first_not_of(' ', at + label.size());
    return report.substr(from, report.find('\n', from) - from);
}

// The relay sends Ann's move orders on to Cid with another cell: Cid's
// units go elsewhere and its game parts from Ann's and Bob's, which stay
// alike. On one frame each copy finds a peer's sum differs from its own,
// writes its report of what its own sum is built from and asks whether to
// play on alone. Ann and Bob play on, each alone, and are not asked again;
// Cid stops, and its game ends.
TEST_F(LanRelay, OrdersAlteredOnTheirWayToOneCopyPartItsGameAndEveryCopyReportsItOutOfSync)
{
    Start({});
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string failed = Meet_And_Start();
    ASSERT_TRUE(failed.empty()) << failed;
    Relay->Alter_Orders(0, 2);
    std::mt19937 random(99);
    std::uniform_int_distribution<int> x(40, 440), y(60, 360);
    auto reported = [&] { return Out_Of_Step(0) || Out_Of_Step(1) || Out_Of_Step(2); };
    for (int turn = 0; turn < 60 && !reported(); ++turn) {
        Game(0).Band(140, 120, 340, 300);
        Game(0).Click(x(random), y(random));
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    Relay->Alter_Orders(-1, -1);
    ASSERT_GT(Relay->Tally().Altered, 0) << "no move order went from Ann to Cid";
    std::string reports[3], offending[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Game(i).Until([&] { return Out_Of_Step(i); }, 30)) << Copies[i]->Name << " wrote no report";
        EXPECT_TRUE(Game(i).Until_Shown([&] { return Out_Of_Sync_Box_Shown(Game(i)); }, 30))
            << Copies[i]->Name << " shows no out-of-sync box";
        std::ifstream in(Game(i).Program().Directory + "/OUT.TXT");
        std::stringstream text;
        text << in.rdbuf();
        reports[i] = text.str();
        offending[i] = reports[i].substr(std::min(reports[i].find("Offending event:"), reports[i].size()));
    }
    // All found it on one frame. Ann and Bob agree and name Cid's sum; Cid
    // names Ann's, the first house's. Each offending sum is the other
    // side's own of that frame, in its ring of sums.
    const std::string frame = Report_Value(reports[0], "My Frame:");
    ASSERT_FALSE(frame.empty()) << reports[0];
    const int ring = (std::stoi(frame) - std::stoi(Report_Value(offending[0], "Delay:"))) & 31;
    const std::string entry = "CRC[" + std::to_string(ring) + "]=";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Report_Value(reports[i], "My Frame:"), frame) << Copies[i]->Name;
        EXPECT_EQ(Report_Value(offending[i], "Type:"), std::to_string(EventClass::FRAMEINFO)) << Copies[i]->Name;
        EXPECT_EQ(Report_Value(offending[i], "Frame:"), frame) << Copies[i]->Name;
    }
    EXPECT_EQ(Report_Value(offending[1], "ID:"), Report_Value(offending[0], "ID:"));
    EXPECT_NE(Report_Value(offending[2], "ID:"), Report_Value(offending[0], "ID:"));
    EXPECT_EQ(Report_Value(offending[0], "CRC:"), Report_Value(reports[2], entry));
    EXPECT_EQ(Report_Value(offending[2], "CRC:"), Report_Value(reports[0], entry));
    EXPECT_EQ(Report_Value(reports[0], entry), Report_Value(reports[1], entry));
    EXPECT_NE(Report_Value(reports[0], entry), Report_Value(reports[2], entry));
    for (const char* house : {"Multi1: IsHuman:1", "Multi2: IsHuman:1", "Multi3: IsHuman:1"}) {
        EXPECT_NE(reports[2].find(house), std::string::npos) << house;
    }

    // Play On (the first button) on Ann's and Bob's, Stop on Cid's.
    Game(0).Keys("Return");
    Game(1).Keys("Return");
    Game(2).Keys("Escape");
    for (int i = 0; i < 2; ++i) {
        XPlayer& game = Game(i);
        EXPECT_TRUE(game.Until_Shown([&] { return !Out_Of_Sync_Box_Shown(game) && !Player_Row_Shown(game, 1); }, 30))
            << Copies[i]->Name << " does not play on alone";
    }
    EXPECT_TRUE(Game(2).Until_Shown([&] { return lanplay::Lobby_Shown(Game(2)); }, 30)) << "Cid's game goes on";
    // Alone, neither is asked again by what the others sent before.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    for (int i = 0; i < 2; ++i) {
        Game(i).Read();
        EXPECT_FALSE(Out_Of_Sync_Box_Shown(Game(i))) << Copies[i]->Name << " is asked again";
    }
    for (int i = 0; i < 3; ++i) {
        kill(Game(i).Program().Pid, SIGTERM);
        EXPECT_EQ(Game(i).Program().Wait(60, false), 0) << Copies[i]->Name;
    }
}

}  // namespace
