// The UDP transport of internet games: two transports on their own loopback
// addresses, their socket notifications arriving as window messages that a
// window procedure hands on, as the game's does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/keyboard.h"
#include "net/internet.h"
#include "net/ipxmgr.h"
#include "net/session.h"
#include "platform/window.h"
#include "net/nettest.h"

namespace {

using nettest::Local_Address;
using nettest::Wait_Until;

InternetTransportClass* Peer = nullptr;

// As the game's window procedure: the transports' messages to the
// transports (the game has one; the test's second machine is the peer).
void Route_Message(const platform::WindowMessage& message)
{
    if (message.Message < WM_NET_ACCEPT || message.Message > WM_NET_DATAGRAM) return;
    InternetTransport.Message_Handler(message.Message, message.WParam, message.LParam);
    if (Peer != nullptr) Peer->Message_Handler(message.Message, message.WParam, message.LParam);
}

class InternetTest : public testing::Test {
protected:
    void SetUp() override
    {
        Keyboard = new KeyboardClass();
        OldProcedure = platform::Set_Window_Procedure(Route_Message);
        platform::Clear_Window_Messages();
        Peer = &PeerTransport;
        InternetPort = nettest::Test_Port();
        InternetTransport.StrangerDatagrams = 0;
    }
    void TearDown() override
    {
        InternetTransport.Close();
        PeerTransport.Close();
        Peer = nullptr;
        platform::Set_Window_Procedure(OldProcedure);
        platform::Clear_Window_Messages();
        delete Keyboard;
        std::strcpy(InternetHost, "127.0.0.1");
        InternetPort = 1234;
        Session.Type = GAME_NORMAL;
    }
    // Starts the transport on address host, its peer at peer_host.
    static void Start(InternetTransportClass& transport, int host, int peer_host, bool server)
    {
        transport.BindAddress = Local_Address(host);
        platform::Net_Dotted(Local_Address(peer_host), InternetHost);
        ASSERT_TRUE(transport.Init());
        if (server) {
            transport.Start_Server();
        } else {
            transport.Start_Client();
        }
    }
    static std::string Read_One(InternetTransportClass& transport, int size = 2048)
    {
        std::string data(size_t(size), '\0');
        int length = 0;
        Wait_Until([&] { return (length = transport.Read(data.data(), size)) > 0; });
        data.resize(size_t(length));
        return data;
    }

    InternetTransportClass PeerTransport;
    KeyboardClass* Keyboard = nullptr;
    platform::WindowProcedure OldProcedure = nullptr;
};

TEST_F(InternetTest, ADottedHostConnectsAtOnceAndDatagramsGoBothWays)
{
    Start(InternetTransport, 2, 3, false);
    EXPECT_EQ(InternetTransport.Connected, 1);
    EXPECT_EQ(InternetTransport.Status, InternetTransportClass::STATUS_CONNECTED);
    // The server's peer is named by its start settings too.
    Start(PeerTransport, 3, 2, true);
    EXPECT_EQ(PeerTransport.Status, InternetTransportClass::STATUS_SERVER_NAMED);
    EXPECT_EQ(PeerTransport.IsServer, 1);

    InternetTransport.Write("hello", 5);
    EXPECT_EQ(Read_One(PeerTransport), "hello");
    EXPECT_EQ(PeerTransport.Destination, Local_Address(2)) << "replies go to the client";
    PeerTransport.Write("back", 4);
    EXPECT_EQ(Read_One(InternetTransport), "back");

    // Longer than a datagram may be: cut to 1024; a short buffer keeps only
    // what fits.
    std::string big(1500, 'b');
    InternetTransport.Write(big.data(), int(big.size()));
    EXPECT_EQ(Read_One(PeerTransport).size(), 1024u);
    InternetTransport.Write("0123456789", 10);
    EXPECT_EQ(Read_One(PeerTransport, 4), "0123");
    char rest[16];
    EXPECT_EQ(PeerTransport.Read(rest, sizeof(rest)), 0) << "the rest of that datagram is gone";
}

TEST_F(InternetTest, OnlyThePeerTheStartNamedIsHeardOnEitherSide)
{
    Start(InternetTransport, 2, 3, false);
    Start(PeerTransport, 3, 2, true);
    platform::NetSocket stranger = platform::Net_Open_Datagram(Local_Address(5), InternetPort, false);
    ASSERT_NE(stranger, platform::NO_NET_SOCKET);
    // The peer's own machine, from another port than the agreed one.
    platform::NetSocket other_port = platform::Net_Open_Datagram(Local_Address(2), uint16_t(InternetPort + 1), false);
    ASSERT_NE(other_port, platform::NO_NET_SOCKET);
    auto from = [&](platform::NetSocket socket, int host) {
        platform::Net_Send_To(socket, "evil", 4, Local_Address(host), InternetPort);
    };

    // A stranger who writes to the server before its client does is not
    // taken for the client, nor is the client's machine on another port.
    from(stranger, 3);
    from(other_port, 3);
    InternetTransport.Write("hello", 5);
    EXPECT_EQ(Read_One(PeerTransport), "hello");
    from(stranger, 3);
    InternetTransport.Write("again", 5);
    EXPECT_EQ(Read_One(PeerTransport), "again");
    char buffer[16];
    EXPECT_EQ(PeerTransport.Read(buffer, sizeof(buffer)), 0);
    EXPECT_EQ(PeerTransport.StrangerDatagrams, 3);
    EXPECT_EQ(PeerTransport.Destination, Local_Address(2)) << "replies go to the named client only";

    // The client hears only its server.
    from(stranger, 2);
    PeerTransport.Write("back", 4);
    EXPECT_EQ(Read_One(InternetTransport), "back");
    EXPECT_EQ(InternetTransport.Read(buffer, sizeof(buffer)), 0);
    EXPECT_EQ(InternetTransport.StrangerDatagrams, 1);
    platform::Net_Close(stranger);
    platform::Net_Close(other_port);
}

TEST_F(InternetTest, TheRingsHoldSixteenDatagrams)
{
    Start(InternetTransport, 2, 3, false);
    Start(PeerTransport, 3, 2, false);
    // Seventeen arrive before the peer looks: the ring takes sixteen.
    for (int i = 0; i < 17; ++i) {
        char text[16];
        std::snprintf(text, sizeof(text), "%d", i);
        InternetTransport.Write(text, int(std::strlen(text)));
    }
    ASSERT_TRUE(Wait_Until([&] {
        uint32_t from;
        uint16_t port;
        (void)from;
        (void)port;
        // The datagrams have all arrived once the socket has them.
        platform::Pump_Window_Events();
        return true;
    }));
    usleep(20000);
    std::string first = Read_One(PeerTransport);
    EXPECT_EQ(first, "0");
    int count = 1;
    char buffer[16];
    while (PeerTransport.Read(buffer, sizeof(buffer)) > 0) ++count;
    EXPECT_EQ(count, 16);

    // Without a socket nothing leaves the send ring: the 17th is dropped.
    InternetTransportClass idle;
    idle.Init();
    for (int i = 0; i < 17; ++i) idle.Write("x", 1);
    int used = 0;
    for (const auto& entry : idle.SendRing) used += entry.InUse;
    EXPECT_EQ(used, 16);
    EXPECT_EQ(idle.SendIn, 0);
}

TEST_F(InternetTest, AHostNameIsLookedUpInTheBackground)
{
    InternetTransport.BindAddress = Local_Address(2);
    std::strcpy(InternetHost, "localhost");
    ASSERT_TRUE(InternetTransport.Init());
    InternetTransport.Start_Client();
    EXPECT_EQ(InternetTransport.Status, InternetTransportClass::STATUS_RESOLVING);
    EXPECT_EQ(InternetTransport.Connected, 0);
    char buffer[8];
    ASSERT_TRUE(Wait_Until([&] {
        InternetTransport.Read(buffer, sizeof(buffer));
        return InternetTransport.Status != InternetTransportClass::STATUS_RESOLVING;
    }));
    EXPECT_EQ(InternetTransport.Status, InternetTransportClass::STATUS_CONNECTED);
    EXPECT_EQ(InternetTransport.Connected, 1);
    EXPECT_STREQ(InternetTransport.ServerAddressText, "127.0.0.1");

    // A name that cannot be found.
    std::strcpy(InternetHost, "");
    InternetTransport.Start_Client();
    ASSERT_TRUE(Wait_Until([&] {
        InternetTransport.Read(buffer, sizeof(buffer));
        return InternetTransport.Status != InternetTransportClass::STATUS_RESOLVING;
    }));
    EXPECT_EQ(InternetTransport.Status, InternetTransportClass::STATUS_LOOKUP_FAILED);
    EXPECT_STREQ(InternetTransport.ServerAddressText, "????");
    EXPECT_EQ(InternetTransport.Connected, 0);
    InternetTransport.Close();
    EXPECT_EQ(InternetTransport.UdpSocket, platform::NO_NET_SOCKET);
    EXPECT_EQ(InternetTransport.Initialised, 0);
}

TEST_F(InternetTest, TheIpxClassesRunOverTheTransportWhileItIsConnected)
{
    Session.Type = GAME_INTERNET;
    Start(InternetTransport, 2, 3, false);
    Start(PeerTransport, 3, 2, false);
    IPXManagerClass manager(198, 520, 10, 8, 0x8813, 0xAA00);
    ASSERT_TRUE(manager.Init()) << "no IPX socket is needed";
    ASSERT_TRUE(manager.Send_Global_Message("setup", 5, false, nullptr));
    manager.Service();
    std::string raw = Read_One(PeerTransport);
    ASSERT_EQ(raw.size(), 9u + 5u);
    EXPECT_EQ(uint8_t(raw[0]), 0x35);
    EXPECT_EQ(uint8_t(raw[1]), 0x12);
    EXPECT_EQ(raw.substr(9), "setup");

    // The peer answers on the private connection the game makes for it.
    IPXAddressClass peer(static_cast<const uint8_t*>(nullptr));
    ASSERT_TRUE(manager.Create_Connection(13, "Far", peer));
    uint8_t packet[7 + 3];
    Put_Comm_Header(packet, 0xAA00, PACKET_DATA_ACK, 0);
    std::memcpy(packet + 7, "ord", 3);
    PeerTransport.Write(packet, sizeof(packet));
    char buffer[520];
    int length = 0;
    int id = 0;
    ASSERT_TRUE(Wait_Until([&] {
        manager.Service();
        return manager.Get_Message(buffer, &length, &id);
    }));
    EXPECT_EQ(std::string(buffer, size_t(length)), "ord");
    EXPECT_EQ(id, 13);
    std::string ack = Read_One(PeerTransport);
    ASSERT_EQ(ack.size(), 7u);
    EXPECT_EQ(ack[2], char(PACKET_ACK));
}

}  // namespace
