// The internet connect screens in-process, over the UDP transport on
// loopback, the other machine a bare socket of the test: a host that backs
// out signs off to the peer the start named and leaves the session's
// stealth and open flags as they were.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "net/internet.h"
#include "net/internetdlg.h"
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
        Old = std::filesystem::current_path().string();
        std::filesystem::current_path(Dir.Path());
        Session.Type = GAME_INTERNET;
        InternetPort = uint16_t(nettest::Test_Port() + 13);
        InternetTransport.BindAddress = Local_Address(2);
        platform::Net_Dotted(Local_Address(3), InternetHost);
        Peer = platform::Net_Open_Datagram(Local_Address(3), InternetPort, false);
        ASSERT_NE(Peer, platform::NO_NET_SOCKET);
        ASSERT_TRUE(InternetTransport.Init());
        InternetTransport.Start_Server();
        ASSERT_EQ(InternetTransport.Connected, 1);
        ASSERT_TRUE(Init_Network());
        Focus = HasFocus;
        HasFocus = true;
    }
    void TearDown() override
    {
        InternetTransport.Close();
        InternetTransport.BindAddress = 0;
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
    Session.Stealth = true;
    Session.GameOpen = 0;
    // Nobody joins: only Escape ends the wait.
    Press(SCAN_ESCAPE);
    EXPECT_FALSE(Server_Remote_Connect());
    EXPECT_TRUE(Session.Stealth);
    EXPECT_EQ(Session.GameOpen, 0);
    EXPECT_EQ(Session.Players.Count(), 0);
    usleep(20000);
    const std::vector<int> commands = Commands_Received();
    EXPECT_GE(std::count(commands.begin(), commands.end(), int(NET_SIGN_OFF)), 2) << "the sign-off, twice";
    EXPECT_TRUE(std::filesystem::exists("VANTREL.INI")) << "the settings are written";
}

}  // namespace
