// The internet connect screens in-process, over the UDP transport on
// loopback, the other machine a bare socket of the test: a host that backs
// out signs off to the peer the start named and leaves the session's
// stealth and open flags as they were.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "net/internet.h"
#include "net/connect.h"
#include "net/internetdlg.h"
#include "net/ipx.h"
#include "net/ipxmgr.h"
#include "net/netsetup.h"
#include "net/nettest.h"
#include "net/session.h"
#include "platform/window.h"
#include "shell/startup.h"
#include "support/kitgame.h"
#include "support/testsupport.h"

namespace {

using nettest::Local_Address;

// Runs the blocking connect calls against a scripted opponent and judges them by the datagrams
// that cross between the two. The fixture binds the transport to host 2 and the Peer socket to
// host 3 on one shared port, so each end is the other's named address. A test sets its Session
// fields, calls Start, and then enters the connect call. That call returns only on an injected
// Escape, queued beforehand or pressed by a second thread, so a test without one would hang.
constexpr uint16_t SCAN_ESCAPE = 0x29;

void Press(uint16_t scancode)
{
    for (auto kind : {platform::InputEvent::KEY_DOWN, platform::InputEvent::KEY_UP}) {
        platform::InputEvent event;
        event.Kind = kind;
        event.Scancode = scancode;
        platform::Inject_Input_Event(event);
    }
}

class InternetConnect : public ::testing::Test, public testsupport::KitGame {
protected:
    void SetUp() override
    {
        // The connect call writes its settings to the current directory, so each test runs inside
        // Dir. TearDown must change back before Dir is destroyed.
        Old = std::filesystem::current_path().string();
        std::filesystem::current_path(Dir.Path());
        Session.Type = GAME_INTERNET;
        InternetPort = uint16_t(nettest::Test_Port() + 13);
        InternetTransport.BindAddress = Local_Address(2);
        platform::Net_Dotted(Local_Address(3), InternetHost);
        // Open before the transport starts, so whatever it sends first waits in this socket's
        // buffer until the test reads it.
        Peer = platform::Net_Open_Datagram(Local_Address(3), InternetPort, false);
        ASSERT_NE(Peer, platform::NO_NET_SOCKET);
        Focus = HasFocus;
        HasFocus = true;
    }
    void Start(bool server)
    {
        ASSERT_TRUE(InternetTransport.Init());
        if (server) {
            InternetTransport.Start_Server();
        } else {
            InternetTransport.Start_Client();
        }
        // Connected is expected at once, with no pumping in between, because InternetHost holds a
        // dotted address that needs no lookup. Init_Network then runs on a transport that is
        // already connected.
        ASSERT_EQ(InternetTransport.Connected, 1);
        ASSERT_TRUE(Init_Network());
    }
    void TearDown() override
    {
        InternetTransport.Close();
        InternetTransport.BindAddress = 0;
        // TearDown also runs after a failed SetUp, when there may be no socket to close.
        if (Peer != platform::NO_NET_SOCKET) platform::Net_Close(Peer);
        std::strcpy(InternetHost, "127.0.0.1");
        InternetPort = 1234;
        Session.Type = GAME_NORMAL;
        Session.Stealth = false;
        HasFocus = Focus;
        std::filesystem::current_path(Old);
    }
    // The set-up commands the peer received.
    std::vector<int> Commands_Received()
    {
        // Drains what has already arrived and does not wait, so a caller must first give the
        // datagrams time to come in.
        std::vector<int> commands;
        uint8_t datagram[1024];
        for (;;) {
            uint32_t from = 0;
            uint16_t port = 0;
            int length = platform::Net_Receive_From(Peer, datagram, int(sizeof datagram), from, port);
            if (length <= 0) break;
            // The global channel's header, then the set-up packet.
            if (length == 9 + int(sizeof(SetupPacketClass))) commands.push_back(datagram[9] | (datagram[10] << 8));
        }
        return commands;
    }

    testsupport::TempDir Dir;
    std::string Old;
    bool Focus = true;
    platform::NetSocket Peer = platform::NO_NET_SOCKET;
};

TEST_F(InternetConnect, AHostThatBacksOutSignsOffAndLeavesStealthAndOpenAsTheyWere)
{
    std::strcpy(Session.Handle, "Ann");
    // TearDown resets Stealth to false, so true is the value that shows the call really left it
    // alone.
    Session.Stealth = true;
    Session.GameOpen = 0;
    Start(true);
    // Nobody joins: only Escape ends the wait.
    Press(SCAN_ESCAPE);
    // Escape is already queued when this call begins. If the call emptied the input queue on
    // entry, it would wait forever.
    EXPECT_FALSE(Server_Remote_Connect());
    EXPECT_TRUE(Session.Stealth);
    EXPECT_EQ(Session.GameOpen, 0);
    EXPECT_EQ(Session.Players.Count(), 0);
    usleep(20000);
    const std::vector<int> commands = Commands_Received();
    EXPECT_GE(std::count(commands.begin(), commands.end(), int(NET_SIGN_OFF)), 2) << "the sign-off, twice";
    EXPECT_TRUE(std::filesystem::exists("VANTREL.INI")) << "the settings are written";
}

// The other machine as a host that refuses: it answers the game queries
// with its open game and refuses every join.
TEST_F(InternetConnect, AClientJoinsTheFirstGameItHearsOfAndAsksNoMoreOnceRefused)
{
    std::strcpy(Session.Handle, "Bob");
    Start(false);
    std::atomic<bool> stop{false};
    // Not locked: the host thread alone touches the set until join, and the test reads it only
    // afterwards.
    std::set<uint32_t> requests;
    std::atomic<int> refused{0};
    // Client_Remote_Connect blocks the test's thread, so the other machine has to answer from a
    // thread of its own.
    std::thread host([&] {
        auto send = [&](uint8_t type, uint32_t id, const SetupPacketClass* packet) {
            uint8_t datagram[GLOBAL_HEADER_SIZE + sizeof(SetupPacketClass)] = {};
            Put_Comm_Header(datagram, GLOBAL_MAGIC, type, id);
            datagram[7] = 0x00;
            datagram[8] = 0xAA;
            int length = GLOBAL_HEADER_SIZE;
            if (packet != nullptr) {
                std::memcpy(datagram + GLOBAL_HEADER_SIZE, packet->Bytes, sizeof(packet->Bytes));
                length += int(sizeof(packet->Bytes));
            }
            platform::Net_Send_To(Peer, datagram, length, Local_Address(2), InternetPort);
        };
        uint32_t next_id = 0;
        // The maximum time means no refusal yet: now minus it is hugely negative and never exceeds
        // 1500 ms.
        auto refused_at = std::chrono::steady_clock::time_point::max();
        while (!stop) {
            uint8_t datagram[1024];
            uint32_t from = 0;
            uint16_t port = 0;
            int length = platform::Net_Receive_From(Peer, datagram, int(sizeof datagram), from, port);
            if (length == GLOBAL_HEADER_SIZE + int(sizeof(SetupPacketClass))) {
                const uint32_t id = datagram[3] | (datagram[4] << 8) | (datagram[5] << 16) | (uint32_t(datagram[6]) << 24);
                // Acknowledge before looking at the command, so that a resent packet is
                // acknowledged again even when its request is already in the set.
                if (datagram[2] == PACKET_DATA_ACK) send(PACKET_ACK, id, nullptr);
                SetupPacketClass packet;
                std::memcpy(packet.Bytes, datagram + GLOBAL_HEADER_SIZE, sizeof(packet.Bytes));
                SetupPacketClass reply;
                if (packet.Command() == NET_GAME_QUERY) {
                    reply.Set_Command(NET_GAME_ANSWER);
                    reply.Set_Name("Ann");
                    reply.Put32(setup::FLAGS, 1);
                    send(PACKET_DATA_NOACK, next_id++, &reply);
                } else if (packet.Command() == NET_JOIN_REQUEST && requests.insert(id).second) {
                    // Reached only for an id not seen before. A resend keeps its id, so the set
                    // counts separate requests rather than datagrams.
                    reply.Set_Command(NET_JOIN_REFUSE);
                    reply.Put32(setup::REASON, REFUSE_GAME_FULL);
                    send(PACKET_DATA_NOACK, next_id++, &reply);
                    if (++refused == 1) refused_at = std::chrono::steady_clock::now();
                }
            } else if (length <= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // Long after the refusal, the player gives up.
            if (std::chrono::steady_clock::now() - refused_at > std::chrono::milliseconds(1500)) {
                Press(SCAN_ESCAPE);
                // Back to the maximum, so Escape is pressed once and not on every later pass.
                refused_at = std::chrono::steady_clock::time_point::max();
            }
        }
    });
    const bool joined = Client_Remote_Connect();
    // Stop, then join, then read the results; a thread still running at the end of the test would
    // use locals that are gone.
    stop = true;
    host.join();
    EXPECT_FALSE(joined);
    EXPECT_EQ(requests.size(), 1u) << "asked once, without input, and not again once refused";
    EXPECT_EQ(Session.Players.Count(), 0);
}

}  // namespace
