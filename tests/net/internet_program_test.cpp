// An internet game of two players on one machine, arranged as the chat
// program arranges one: each copy of the program in its own directory on its
// own loopback address and X server, the chat program's side (this test)
// listening on each copy's link, handing it its start text and heart beats
// and taking its results. The host and the client find each other without
// any input, play in step to the end, and report the same game; a copy whose
// peer dies reports the connection lost.
#include <gtest/gtest.h>

#include <signal.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/chatlink.h"
#include "net/nettest.h"
#include "net/tagpacket.h"
#include "support/chatside.h"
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

std::string Local(int copy) { return "127.0.0." + std::to_string(31 + copy); }

// The start text the chat program hands each player: the other machine's
// address, the port, who hosts, and the match's options.
std::string Start_Text(int copy, uint16_t port)
{
    const char* names[2] = {"Ann", "Bob"};
    return "[Internet]\r\nAddress=" + Local(1 - copy) + "\r\nPort=" + std::to_string(port) +
           "\r\nHost=" + (copy == 0 ? "1" : "0") + "\r\nGameID=4711\r\n\r\n[Options]\r\nHandle=" + names[copy] +
           "\r\nColor=" + std::to_string(2 + 2 * copy) + "\r\nSide=" + std::to_string(copy) +
           "\r\nCredits=5000\r\nBases=1\r\nBuildLevel=10\r\nUnitCount=10\r\n\r\n[Timing]\r\nMaxAhead=9\r\n"
           "SendRate=3\r\n";
}

struct Copy {
    XPlayer Game;
    // Where the copy keeps its registry, which names the chat program to
    // start again after the game: a script that leaves a mark.
    testsupport::TempDir Config;
    std::unique_ptr<testsupport::ChatSide> Chat;

    std::string Restarted() const { return Config.Path() + "/restarted"; }
};

// The results packet's fields this test reads.
struct Results {
    bool Read = false;
    int Completion = -99;
    int Type = 0;
    uint32_t Id = 0;
    int32_t Seconds = 0;
    int32_t FramesPerSecond = 0;
    std::string Scenario, First, Second;
    uint32_t Credits = 0, Units = 0, Tech = 0;
    std::vector<uint8_t> Wire;
};

Results Decode(const std::vector<uint8_t>& packet)
{
    Results out;
    if (packet.size() <= size_t(platform::CHAT_HEADER_SIZE)) return out;
    out.Wire.assign(packet.begin() + platform::CHAT_HEADER_SIZE, packet.end());
    TaggedPacketClass results(out.Wire.data(), int(out.Wire.size()));
    char completion = 0;
    unsigned char type = 0;
    char text[64] = {};
    out.Read = results.Get_Field("CMPL", completion) && results.Get_Field("TYPE", type) &&
               results.Get_Field("IDNO", out.Id) && results.Get_Field("DURA", out.Seconds) &&
               results.Get_Field("AFPS", out.FramesPerSecond);
    out.Completion = completion;
    out.Type = type;
    if (results.Get_Field("SCEN", text, int(sizeof text))) out.Scenario = text;
    if (results.Get_Field("NAM1", text, int(sizeof text))) out.First = text;
    if (results.Get_Field("NAM2", text, int(sizeof text))) out.Second = text;
    results.Get_Field("CRED", out.Credits);
    results.Get_Field("UNIT", out.Units);
    results.Get_Field("TECH", out.Tech);
    return out;
}

class InternetProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        VANTREL_SKIP_UNLESS(platform::Display_Present(), "no X server");
        const uint16_t port = uint16_t(nettest::Test_Port() + 11);
        for (int i = 0; i < 2; ++i) {
            Copies[i] = std::make_unique<Copy>();
            Copy& copy = *Copies[i];
            const std::string config = copy.Config.Path();
            std::filesystem::create_directories(config + "/vantrel");
            std::ofstream(config + "/parlo.sh") << "#!/bin/sh\ntouch '" << copy.Restarted() << "'\n";
            std::filesystem::permissions(config + "/parlo.sh", std::filesystem::perms::owner_all);
            std::ofstream(config + "/vantrel/registry.ini")
                << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnwick\\Parlo]\nInstallPath=" << config << "/parlo.sh\n";
            if (!copy.Game.Start({"VANTREL_NET_ADDRESS=" + Local(i), "XDG_CONFIG_HOME=" + config})) {
                VANTREL_SKIP_UNLESS(!copy.Game.Skipped(), copy.Game.Why);
                FAIL() << copy.Game.Why;
            }
            // The chat program is there as the copy comes up: its menu
            // links up and takes the start text.
            copy.Chat = std::make_unique<testsupport::ChatSide>(copy.Game.Program().Directory);
            ASSERT_TRUE(copy.Chat->Listening());
            copy.Chat->Send(CHAT_START_GAME, Start_Text(i, port));
        }
    }

    XPlayer& Game(int i) { return Copies[i]->Game; }

    // The chat program's heart beat to each copy still linked.
    void Beat()
    {
        for (auto& copy : Copies) {
            if (copy->Chat != nullptr && copy->Chat->Connected()) copy->Chat->Send(CHAT_HEART_BEAT, "");
        }
    }

    // Both copies show the map with both players in the sidebar, without
    // any input: the host took the client, the client joined the first game
    // it heard of.
    bool Both_On_The_Map()
    {
        for (int i = 0; i < 2; ++i) {
            XPlayer& game = Game(i);
            if (!game.Until_Shown(
                    [&] {
                        Beat();
                        return game.Count_In(0, 16, 470, 390, [](const Colour& c) { return c.Ground(); }) > 2000 &&
                               Player_Row_Shown(game, 0) && Player_Row_Shown(game, 1);
                    },
                    120)) {
                return false;
            }
        }
        return true;
    }

    // Plays on (the heart beats going) for the seconds given.
    void Play_For(int seconds)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            Beat();
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }

    Results Results_Of(int i, int seconds)
    {
        testsupport::ChatSide& chat = *Copies[i]->Chat;
        if (!chat.Wait_For([&] { return !chat.Packets().empty(); }, seconds * 1000)) return {};
        return Decode(chat.Packets()[0]);
    }

    bool Out_Of_Step(int i) { return std::filesystem::exists(Game(i).Program().Directory + "/OUT.TXT"); }

    std::array<std::unique_ptr<Copy>, 2> Copies;
};

// Resigns through the options menu's resign button and its question.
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

TEST_F(InternetProgram, TwoCopiesTheChatProgramStartsPlayInStepToTheEndAndReportTheSameGame)
{
    ASSERT_TRUE(Both_On_The_Map()) << "the copies did not meet";
    // Long enough for more than 10,000 frames at the pace a loaded machine
    // keeps; every frame's state sums are compared between the copies.
    Play_For(270);
    Resign(Game(0));
    const Results host = Results_Of(0, 90);
    const Results client = Results_Of(1, 90);
    ASSERT_TRUE(host.Read) << "no results from the host";
    ASSERT_TRUE(client.Read) << "no results from the client";
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(Out_Of_Step(i)) << "copy " << i << " is out of step";

    // The same game on both: the first human house (the host's) lost.
    EXPECT_EQ(host.Type, 50);
    EXPECT_EQ(client.Type, 51);
    EXPECT_EQ(host.Completion, 4);
    EXPECT_EQ(client.Completion, host.Completion);
    for (const Results* r : {&host, &client}) {
        EXPECT_EQ(r->Id, 4711u);
        EXPECT_EQ(r->First, "Ann");
        EXPECT_EQ(r->Second, "Bob");
        EXPECT_EQ(r->Scenario, host.Scenario);
        EXPECT_EQ(r->Credits, 5000u) << "the host's options hold on both";
        EXPECT_EQ(r->Units, 10u);
        EXPECT_EQ(r->Tech, 10u);
        EXPECT_GE(int64_t(r->Seconds) * r->FramesPerSecond, 10000) << "frames played";
    }
    // The copy kept is the one sent, in the copy's own directory.
    for (int i = 0; i < 2; ++i) {
        std::ifstream kept(Game(i).Program().Directory + "/packet.net", std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()};
        EXPECT_EQ(bytes, (i == 0 ? host : client).Wire);
    }

    // The chat program goes away; once the score is seen, each copy starts
    // it again and is back at its menu.
    for (int i = 0; i < 2; ++i) {
        Copies[i]->Chat.reset();
        XPlayer& game = Game(i);
        const std::string mark = Copies[i]->Restarted();
        EXPECT_TRUE(game.Until_Done([&] { game.Click(320, 200); }, [&] { return std::filesystem::exists(mark); }, 60))
            << "copy " << i << " did not start the chat program again";
        EXPECT_TRUE(game.Until([&] { return game.Menu_Up(); })) << "copy " << i << " is not back at its menu";
    }
    for (int i = 0; i < 2; ++i) {
        kill(Game(i).Program().Pid, SIGTERM);
        EXPECT_EQ(Game(i).Program().Wait(60, false), 0);
    }
}

TEST_F(InternetProgram, ACopyWhosePeerDiesReportsTheConnectionLost)
{
    ASSERT_TRUE(Both_On_The_Map()) << "the copies did not meet";
    // Well into the game (a machine that dies while the first frame is
    // agreed leaves a game that never began, and no results).
    Play_For(30);
    kill(Game(1).Program().Pid, SIGKILL);
    Game(1).Program().Wait(10, false);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (Copies[0]->Chat->Packets().empty() && std::chrono::steady_clock::now() < until) Play_For(1);
    const Results host = Results_Of(0, 1);
    ASSERT_TRUE(host.Read) << "no results from the copy left (" << Copies[0]->Chat->Packets().size()
                           << " packets, linked " << Copies[0]->Chat->Connected() << ", running " << Game(0).Running()
                           << ")";
    EXPECT_EQ(host.Completion, 0) << "the connection-lost result";
    EXPECT_EQ(host.Type, 50);
    EXPECT_TRUE(Game(0).Running()) << "the copy left plays on";
    kill(Game(0).Program().Pid, SIGTERM);
    EXPECT_EQ(Game(0).Program().Wait(60, false), 0);
}

// Without a chat program the menu's Internet choice waits in its
// "Connecting...." box, then says the chat program cannot be run, and its
// Cancel leads back to the menu.
TEST(InternetMenu, WithoutAChatProgramTheConnectingBoxGivesWayToAnErrorAndTheMenu)
{
    VANTREL_SKIP_UNLESS(platform::Display_Present(), "no X server");
    // A registry of its own that names no chat program.
    testsupport::TempDir config;
    XPlayer game;
    if (!game.Start({"VANTREL_NET_ADDRESS=" + Local(0), "XDG_CONFIG_HOME=" + config.Path()})) {
        VANTREL_SKIP_UNLESS(!game.Skipped(), game.Why);
        FAIL() << game.Why;
    }
    ASSERT_TRUE(game.Until([&] { return game.Menu_Up(); })) << "no main menu";
    auto light = [](const Colour& c) { return c.R > 150 && c.G > 150 && c.B > 150; };
    // The waiting box's face lies over the menu's first buttons; the error
    // box reaches higher, over the title.
    auto connecting = [&] { return light(game.At(320, 165)) && !light(game.At(200, 136)); };
    auto error = [&] { return light(game.At(200, 136)) && light(game.At(440, 136)); };
    game.Click(320, 204);
    EXPECT_TRUE(game.Until_Shown(connecting, 20)) << "no Connecting box";
    ASSERT_TRUE(game.Until_Shown(error, 60)) << "the Connecting box stays";
    EXPECT_TRUE(game.Running());
    // Once: a click again there on the menu would load a saved game.
    game.Click(320, 225);
    EXPECT_TRUE(game.Until([&] { return game.Menu_Up(); }, 30)) << "no menu after the error";
    kill(game.Program().Pid, SIGTERM);
    EXPECT_EQ(game.Program().Wait(60, false), 0);
}

}  // namespace
