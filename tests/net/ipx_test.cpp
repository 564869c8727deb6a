// Three machines of a LAN in one process: IPX managers on their own
// loopback addresses and one UDP port, as instances on one machine play.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/internet.h"
#include "net/ipxmgr.h"
#include "net/session.h"
#include "platform/ipx.h"
#include "net/nettest.h"

namespace {

using nettest::Local_Address;
using nettest::Test_Port;
using nettest::Wait_Until;

using nettest::Node_Of;

// Tests the LAN layer at three levels. LanTest joins three whole managers by real loopback
// datagrams, the IpxGlobal tests hand byte arrays directly to a single global connection, and the
// IpxAddress test only compares addresses. In LanTest machine i sits at host 2 + i, so Node_Of(3)
// is machine 1. Packets move only while the managers are serviced, so a wait has to service the
// sender as well as the receiver, and a test that wants a queue to stay full simply does not
// service.
class LanTest : public nettest::ClockTest {
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        Session.Type = GAME_IPX;
        // Sixteen bytes hold the longest dotted address, fifteen characters, and its terminator.
        char first[16];
        platform::Net_Dotted(Local_Address(2), first);
        // The appended "-4" stretches the broadcast from host 2 to host 4, which takes in all
        // three machines. It is set before any of them can send.
        ASSERT_TRUE(platform::Net_Set_Broadcast((std::string(first) + "-4").c_str()));
        for (int i = 0; i < 3; ++i) {
            Machines[i] = std::make_unique<IPXManagerClass>(198, 520, 10, 8, 0x8813, 0xAA00);
            Machines[i]->Set_Network_Address(Local_Address(2 + i), Test_Port());
            ASSERT_TRUE(Machines[i]->Init()) << "machine " << i;
        }
    }
    void TearDown() override
    {
        // The managers go first, while the session type and the clock fixture they ran under are
        // still in place.
        for (auto& machine : Machines) machine.reset();
        Session.Type = GAME_NORMAL;
        ClockTest::TearDown();
    }
    void Service_All()
    {
        for (auto& machine : Machines) machine->Service();
    }
    // Services every machine until machine takes a global message.
    bool Global_Message(int machine, std::string& text, IPXAddressClass& from)
    {
        char buffer[200];
        int length = 0;
        uint16_t product = 0;
        // All machines are serviced on every try: the sender has to put the packet out before the
        // receiver can take it in. If the wait runs out, text is left unchanged.
        bool got = Wait_Until([&] {
            Service_All();
            return Machines[machine]->Get_Global_Message(buffer, &length, &from, &product);
        });
        if (got) {
            // The payload carries no terminator, so the length decides where the text ends.
            text.assign(buffer, size_t(length));
            EXPECT_EQ(product, 0xAA00);
        }
        return got;
    }

    std::unique_ptr<IPXManagerClass> Machines[3];
};

TEST_F(LanTest, ABroadcastReachesEveryMachineAndADirectedPacketIsAcknowledged)
{
    ASSERT_TRUE(Machines[0]->Send_Global_Message("hello", 5, false, nullptr));
    // Starts at 0 because the sender hears its own broadcast too.
    for (int i = 0; i < 3; ++i) {
        std::string text;
        IPXAddressClass from;
        ASSERT_TRUE(Global_Message(i, text, from)) << "machine " << i;
        EXPECT_EQ(text, "hello");
        EXPECT_TRUE(from == Node_Of(2));
    }

    IPXAddressClass second = Node_Of(3);
    ASSERT_TRUE(Machines[0]->Send_Global_Message("direct", 6, true, &second));
    std::string text;
    IPXAddressClass from;
    ASSERT_TRUE(Global_Message(1, text, from));
    EXPECT_EQ(text, "direct");
    // A packet sent with an acknowledgement wanted stays in the send queue until the answer comes.
    // Machine 1 must be serviced to send that answer and machine 0 to read it.
    EXPECT_TRUE(Wait_Until([&] {
        Service_All();
        return Machines[0]->Global_Send_Count() == 0;
    })) << "the acknowledgement clears the sender's queue";
    char buffer[200];
    int length;
    uint16_t product;
    Service_All();
    EXPECT_FALSE(Machines[2]->Get_Global_Message(buffer, &length, &from, &product)) << "only the addressee has it";
}

TEST_F(LanTest, PrivateConnectionsCarryGamePacketsToEveryPlayer)
{
    // Each side creates its own connection and picks its own id for the other: machine 0 knows the
    // others as 13 and 14, and both of them know machine 0 as 12.
    ASSERT_TRUE(Machines[0]->Create_Connection(13, "Bea", Node_Of(3)));
    ASSERT_TRUE(Machines[0]->Create_Connection(14, "Cid", Node_Of(4)));
    ASSERT_TRUE(Machines[1]->Create_Connection(12, "Ann", Node_Of(2)));
    ASSERT_TRUE(Machines[2]->Create_Connection(12, "Ann", Node_Of(2)));
    EXPECT_STREQ(Machines[0]->Connection_Name(14), "Cid");
    EXPECT_EQ(Machines[0]->Connection_Index(13), 0);
    // Two connections fill indices 0 and 1, so index 2 has no id and gives -1.
    EXPECT_EQ(Machines[0]->Connection_ID(2), -1);

    // The id -1 addresses every connection. Each gets its own queued copy, and the wait on
    // Private_Send_Count(-1) below ends once all are acknowledged.
    ASSERT_TRUE(Machines[0]->Send_Message("turn", 4, true, -1));
    char buffer[520];
    int length = 0;
    int id = 0;
    for (int i = 1; i < 3; ++i) {
        ASSERT_TRUE(Wait_Until([&] {
            Service_All();
            return Machines[i]->Get_Message(buffer, &length, &id);
        })) << "machine " << i;
        EXPECT_EQ(std::string(buffer, size_t(length)), "turn");
        // The id reported is the receiver's own name for the connection, hence 12 on both
        // machines.
        EXPECT_EQ(id, 12);
    }
    EXPECT_TRUE(Wait_Until([&] {
        Service_All();
        return Machines[0]->Private_Send_Count(-1) == 0;
    }));

    // Both answer; the reader takes them from one connection after the other.
    ASSERT_TRUE(Machines[1]->Send_Message("b1", 2, true, 12));
    ASSERT_TRUE(Machines[1]->Send_Message("b2", 2, true, 12));
    ASSERT_TRUE(Machines[2]->Send_Message("c1", 2, true, 12));
    // Wait until all three are queued before reading the first; otherwise the order of the senders
    // would depend on arrival times.
    ASSERT_TRUE(Wait_Until([&] {
        Service_All();
        return Machines[0]->Private_Receive_Count(13) == 2 && Machines[0]->Private_Receive_Count(14) == 1;
    }));
    std::vector<int> senders;
    while (Machines[0]->Get_Message(buffer, &length, &id)) senders.push_back(id);
    // The reader moves on to the next connection after each message: b1 from 13, c1 from 14, then
    // b2 from 13. Emptying one connection before the next would give 13, 13, 14.
    EXPECT_EQ(senders, (std::vector<int>{13, 14, 13}));
    EXPECT_TRUE(Machines[0]->Delete_Connection(13));
    EXPECT_FALSE(Machines[0]->Delete_Connection(13));
    EXPECT_EQ(Machines[0]->Num_Connections(), 1);
}

TEST_F(LanTest, SendingToAllWithOneFullQueueSendsToNone)
{
    ASSERT_TRUE(Machines[0]->Create_Connection(13, "Bea", Node_Of(3)));
    ASSERT_TRUE(Machines[0]->Create_Connection(14, "Cid", Node_Of(4)));
    // Nothing is serviced here, so no packet leaves the queue: eight fill it and the ninth is
    // refused.
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(Machines[0]->Send_Message("x", 1, true, 14));
    EXPECT_FALSE(Machines[0]->Send_Message("x", 1, true, 14));
    EXPECT_EQ(Machines[0]->SendOverflows, 1);
    // Room is needed on every connection before anything is queued. Connection 13 has space but
    // still gets nothing, and the failed call adds one overflow, not one per connection.
    EXPECT_FALSE(Machines[0]->Send_Message("all", 3, true, -1));
    EXPECT_EQ(Machines[0]->SendOverflows, 2);
    EXPECT_EQ(Machines[0]->Private_Send_Count(13), 0);
    EXPECT_FALSE(Machines[0]->Send_Message("x", 1, true, 99)) << "no such player";
}

TEST_F(LanTest, ForgedAndMalformedDatagramsAreDropped)
{
    ASSERT_TRUE(Machines[1]->Create_Connection(12, "Ann", Node_Of(2)));
    // A stranger speaks the game's protocol from an address nobody knows.
    platform::IpxEndpoint stranger;
    // The stranger uses the right port and socket number, so its game packet is well formed and
    // only the sender's address gives it away.
    stranger.Set_Address(Local_Address(5), Test_Port());
    ASSERT_EQ(stranger.Open_Socket(Machines[1]->Socket), 0);
    uint8_t game[12];
    // Seven header bytes and five of payload make the twelve.
    Put_Comm_Header(game, 0xAA00, PACKET_DATA_NOACK, 0);
    std::memcpy(game + 7, "fake!", 5);
    IPXAddressClass target = Node_Of(3);
    ASSERT_TRUE(stranger.Send_Packet(target.NodeAddress, game, sizeof(game), target.NetworkNumber, target.NodeAddress));

    // Datagrams that are no IPX packets for this socket.
    platform::NetSocket raw = platform::Net_Open_Datagram(Local_Address(6), 0, false);
    ASSERT_NE(raw, platform::NO_NET_SOCKET);
    // Builds a datagram of size bytes whose header claims total. The length is stored high byte
    // first, so 40 becomes 0x00 0x28, while the socket number is copied as it lies in memory.
    // Passing different values makes the claim untrue.
    auto header = [&](int total, uint16_t socket, int size) {
        std::vector<uint8_t> bytes(size_t(size), 0);
        bytes[2] = uint8_t(total >> 8);
        bytes[3] = uint8_t(total);
        std::memcpy(&bytes[16], &socket, 2);
        return bytes;
    };
    std::vector<std::vector<uint8_t>> junk = {
        {},
        {0x12, 0x35},
        std::vector<uint8_t>(29, 0),
        header(40, Machines[1]->Socket, 30),    // claims 40, holds 30
        header(30, uint16_t(0x4444), 30),       // another socket
        std::vector<uint8_t>(1100, 0xFF),       // longer than a packet
    };
    std::vector<uint8_t> wrong_magic = header(40, Machines[1]->Socket, 30);
    // Growing to 40 makes the true length match the claim, so the ten 0x77 bytes reach the check
    // of the magic instead of failing on length.
    wrong_magic.resize(40, 0x77);
    junk.push_back(wrong_magic);
    std::vector<uint8_t> short_global = header(33, Machines[1]->Socket, 33);
    // Three bytes follow the 30 of the IPX header: enough for the magic, low byte first, but short
    // of the nine a global header needs.
    short_global[30] = 0x35;
    short_global[31] = 0x12;
    junk.push_back(short_global);  // the global magic, but no whole header
    for (const auto& bytes : junk) {
        platform::Net_Send_To(raw, bytes.data(), int(bytes.size()), Local_Address(3), Test_Port());
    }
    // Then a good broadcast from the stranger, to know everything before it
    // has been read.
    uint8_t hello[9 + 2];
    Put_Comm_Header(hello, GLOBAL_MAGIC, PACKET_DATA_NOACK, 0);
    hello[7] = 0x00;
    hello[8] = 0xAA;
    hello[9] = 'o';
    hello[10] = 'k';
    ASSERT_TRUE(stranger.Send_Packet(target.NodeAddress, hello, sizeof(hello), target.NetworkNumber, target.NodeAddress));

    std::string text;
    IPXAddressClass from;
    // The first message delivered must be "ok". Had any of the junk got through as a global
    // message, it would have come out here instead.
    ASSERT_TRUE(Global_Message(1, text, from));
    EXPECT_EQ(text, "ok");
    EXPECT_TRUE(from == Node_Of(5)) << "the sender is where the datagram came from";
    char buffer[520];
    int length = 0;
    int id = 0;
    EXPECT_FALSE(Machines[1]->Get_Message(buffer, &length, &id)) << "nobody's game packet";
    // The cut global packet is refused, and counted; the stranger's game
    // packet is dropped without a count.
    EXPECT_EQ(Machines[1]->ReceiveOverflows, 1);
    // The forged packet must not land in Ann's queue just because hers is the only connection.
    EXPECT_EQ(Machines[1]->Connection(0)->Queue->Num_Receive(), 0);
    platform::Net_Close(raw);
}

TEST(IpxGlobal, RepeatsAreAcknowledgedAgainButDeliveredOnce)
{
    IPXGlobalConnectionClass global(10, 10, 198, 0xAA00);
    global.Init();
    IPXAddressClass sender = Node_Of(7);
    // Nine header bytes and three of payload, the first of them a letter that tells the packets
    // apart: id 0 carries 'a', id 4 carries 'e'.
    auto packet = [](uint32_t id) {
        std::vector<uint8_t> bytes(12, 0);
        Put_Comm_Header(bytes.data(), GLOBAL_MAGIC, PACKET_DATA_ACK, id);
        bytes[7] = 0x00;
        bytes[8] = 0xAA;
        bytes[9] = uint8_t('a' + id);
        return bytes;
    };
    std::vector<uint8_t> first = packet(0);
    EXPECT_TRUE(global.Receive_Packet(first.data(), int(first.size()), sender));
    // True means the packet was dealt with, not that it was queued: the repeat leaves the count at
    // 1.
    EXPECT_TRUE(global.Receive_Packet(first.data(), int(first.size()), sender));
    EXPECT_EQ(global.Queue->Num_Receive(), 1);
    // Four more packets: the fifth overwrites the table's oldest entry, so 0
    // counts as new again.
    for (uint32_t id = 1; id <= 4; ++id) {
        std::vector<uint8_t> next = packet(id);
        EXPECT_TRUE(global.Receive_Packet(next.data(), int(next.size()), sender));
    }
    EXPECT_EQ(global.Queue->Num_Receive(), 5);
    // Ids 0 to 3 fill the table and 4 takes the place of 0, so 0 is queued a second time and the
    // count goes from 5 to 6.
    EXPECT_TRUE(global.Receive_Packet(first.data(), int(first.size()), sender));
    EXPECT_EQ(global.Queue->Num_Receive(), 6);
    // The same id from another machine is another packet.
    std::vector<uint8_t> other = packet(4);
    // Id 4 from the first sender is still in the table, so only the different address makes this
    // packet new.
    EXPECT_TRUE(global.Receive_Packet(other.data(), int(other.size()), Node_Of(8)));
    EXPECT_EQ(global.Queue->Num_Receive(), 7);
    // Eight bytes, one short of the global header.
    std::vector<uint8_t> cut(first.begin(), first.begin() + 8);
    EXPECT_FALSE(global.Receive_Packet(cut.data(), int(cut.size()), sender));

    char buffer[200];
    int length = 0;
    IPXAddressClass from;
    uint16_t product = 0;
    ASSERT_TRUE(global.Get_Packet(buffer, &length, &from, &product));
    EXPECT_EQ(length, 3);
    EXPECT_EQ(buffer[0], 'a');
    EXPECT_TRUE(from == sender);
    EXPECT_FALSE(global.Get_Packet(buffer, &length, &from, &product)) << "only the oldest entry is looked at";
    // A packet that was read keeps its place at the head until the queue is serviced. Only then
    // can the next of the waiting six be reached.
    global.Service_Receive_Queue();
    EXPECT_TRUE(global.Get_Packet(buffer, &length, &from, &product));
}

// Packet ids are counted by each sender: only the machine a packet went to
// can acknowledge it, not another that acknowledges its own packet of that id.
TEST(IpxGlobal, OnlyTheAddresseeAcknowledgesAPacket)
{
    IPXGlobalConnectionClass global(10, 10, 198, 0xAA00);
    global.Init();
    IPXAddressClass addressee = Node_Of(7);
    ASSERT_TRUE(global.Send_Packet("direct", 6, &addressee, true));
    // Zero-filled, so byte 7 is already the low half of 0xAA00 and only byte 8 has to be set. Id 0
    // matches the first packet this connection sent.
    std::vector<uint8_t> ack(9, 0);
    Put_Comm_Header(ack.data(), GLOBAL_MAGIC, PACKET_ACK, 0);
    ack[8] = 0xAA;
    // An acknowledgement that matches nothing is still accepted as a packet, so the test must look
    // at the queue entry and not at the result.
    EXPECT_TRUE(global.Receive_Packet(ack.data(), int(ack.size()), Node_Of(8)));
    EXPECT_FALSE(global.Queue->Get_Send(0)->Acknowledged) << "another machine's acknowledgement";
    EXPECT_TRUE(global.Receive_Packet(ack.data(), int(ack.size()), addressee));
    EXPECT_TRUE(global.Queue->Get_Send(0)->Acknowledged);
}

TEST(IpxGlobal, ANewPacketThatFindsNoRoomIsNotAcknowledged)
{
    // Counts what would go out on the wire. Nothing is queued for sending and no queue is
    // serviced, so each call to Send is an acknowledgement made by Receive_Packet.
    struct Counting : IPXGlobalConnectionClass {
        Counting() : IPXGlobalConnectionClass(2, 2, 198, 0xAA00) { Init(); }
        bool Send(const void*, int, const void*, int) override
        {
            ++Acks;
            return true;
        }
        int Acks = 0;
    } global;
    for (uint32_t id = 0; id < 3; ++id) {
        uint8_t bytes[10] = {};
        Put_Comm_Header(bytes, GLOBAL_MAGIC, PACKET_DATA_ACK, id);
        bool taken = global.Receive_Packet(bytes, sizeof(bytes), Node_Of(7));
        // The receive queue has two places: ids 0 and 1 fill them, and id 2 is turned away with
        // false.
        EXPECT_EQ(taken, id < 2) << id;
    }
    EXPECT_EQ(global.Acks, 2) << "the sender sends the third again, later";
}

TEST(IpxAddress, NodesDecideWhenANetworkIsUnknown)
{
    const uint8_t net_a[4] = {0, 0, 0, 1};
    const uint8_t net_b[4] = {0, 0, 0, 2};
    const uint8_t zero[4] = {};
    const uint8_t node[6] = {1, 2, 3, 4, 5, 6};
    const uint8_t node2[6] = {1, 2, 3, 4, 5, 7};
    // A network of all zeros counts as unknown and matches any other, leaving the node to decide.
    // With two known networks, as in the next check, the same node is not enough.
    EXPECT_TRUE(IPXAddressClass(net_a, node) == IPXAddressClass(zero, node));
    EXPECT_TRUE(IPXAddressClass(net_a, node) != IPXAddressClass(net_b, node));
    EXPECT_TRUE(IPXAddressClass(zero, node) != IPXAddressClass(zero, node2));
    // The nodes are equal, so the order comes from the networks, 1 before 2.
    EXPECT_TRUE(IPXAddressClass(net_a, node) < IPXAddressClass(net_b, node));
    EXPECT_TRUE(IPXAddressClass().Is_Broadcast());
    EXPECT_FALSE(IPXAddressClass(zero, node).Is_Broadcast());
    // The cast picks the constructor that takes a single pointer. Null gives a fixed address, not
    // a broadcast, which the internet game uses for its peer.
    IPXAddressClass internet(static_cast<const uint8_t*>(nullptr));
    EXPECT_EQ(internet.NodeAddress[5], 1);
    EXPECT_EQ(internet.NetworkNumber[0], 1);
}

}  // namespace
