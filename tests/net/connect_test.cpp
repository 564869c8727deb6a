// The connection protocol between two connections joined by a wire the test
// controls (it can lose, repeat and reorder packets), on the manual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/connect.h"
#include "net/nettest.h"

namespace {

using Packet = std::vector<uint8_t>;

// One end of the wire: what the connection sends is kept in Sent until the test takes it and hands
// it, or not, to the other end. Data may be up to 64 bytes long, the magic number is 0xAA00 and
// the retry interval is 2 ticks.
class WireConnection : public ConnectionClass {
public:
    explicit WireConnection(int entries = 8, uint32_t retry_limit = 0xFFFFFFFFu, uint32_t timeout = 0xFFFFFFFFu)
        : ConnectionClass(entries, entries, 64, 0xAA00, 2, retry_limit, timeout)
    {
        Init();
    }
    bool Send(const void* data, int length, const void*, int) override
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        Sent.emplace_back(bytes, bytes + length);
        return true;
    }
    // Takes what was written to the wire so far.
    std::vector<Packet> Take()
    {
        std::vector<Packet> out;
        out.swap(Sent);
        return out;
    }
    std::vector<Packet> Sent;
};

// Builds a packet by hand, so a test can choose ids and kinds that a sender would not give. The
// header is 7 bytes: 2 for the magic number, 1 for the kind, 4 for the id.
Packet Raw(uint16_t magic, uint8_t type, uint32_t id, const std::string& data = "")
{
    Packet packet(7 + data.size());
    Put_Comm_Header(packet.data(), magic, type, id);
    std::memcpy(packet.data() + 7, data.data(), data.size());
    return packet;
}

std::vector<std::string> Drain(ConnectionClass& connection)
{
    std::vector<std::string> out;
    // Matches the 64 bytes of data that WireConnection allows in a packet.
    char buffer[64];
    int length = 0;
    while (connection.Get_Packet(buffer, &length)) out.emplace_back(buffer, size_t(length));
    return out;
}

int Acks_For(const std::vector<Packet>& packets, uint32_t id)
{
    int count = 0;
    for (const Packet& packet : packets) {
        CommHeaderType header = Get_Comm_Header(packet.data());
        if (header.PacketType == PACKET_ACK && header.PacketID == id) ++count;
    }
    return count;
}

class ConnectionTest : public nettest::ClockTest {};

TEST_F(ConnectionTest, ReliablePacketsArriveOnceAndInOrderWhateverTheWireDoes)
{
    WireConnection sender;
    WireConnection receiver;
    for (const char* text : {"zero", "one", "two"}) ASSERT_TRUE(sender.Send_Packet(text, int(std::strlen(text)), true));
    ASSERT_TRUE(sender.Service());
    std::vector<Packet> wire = sender.Take();
    ASSERT_EQ(wire.size(), 3u) << "a fresh packet goes out on the first service";

    // 1 and 2 arrive before 0: nothing can be read, the gap stays open.
    EXPECT_TRUE(receiver.Receive_Packet(wire[1].data(), int(wire[1].size())));
    EXPECT_TRUE(receiver.Receive_Packet(wire[2].data(), int(wire[2].size())));
    // Here -1 says that not even id 0 has arrived. Once it does, the two waiting packets count as
    // well and InOrderID goes straight to 2.
    EXPECT_EQ(receiver.InOrderID, -1);
    EXPECT_TRUE(Drain(receiver).empty());
    EXPECT_TRUE(receiver.Receive_Packet(wire[0].data(), int(wire[0].size())));
    EXPECT_EQ(receiver.InOrderID, 2);
    // A repeat of one already in order is acknowledged again, not kept.
    EXPECT_TRUE(receiver.Receive_Packet(wire[1].data(), int(wire[1].size())));
    EXPECT_EQ(Drain(receiver), (std::vector<std::string>{"zero", "one", "two"}));
    EXPECT_TRUE(Drain(receiver).empty());
    // The receiver is not serviced in this test, so its acknowledgements go out as packets arrive.
    // There are four: one each for 0 and 2, and two for 1.
    std::vector<Packet> acks = receiver.Take();
    EXPECT_EQ(Acks_For(acks, 0), 1);
    EXPECT_EQ(Acks_For(acks, 1), 2);
    EXPECT_EQ(Acks_For(acks, 2), 1);
    EXPECT_EQ(receiver.ReliableReceived, 3);

    // The acknowledgements clear the sender's queue, each with a sample of
    // the response time.
    Advance_Ticks(4);
    for (const Packet& ack : acks) EXPECT_TRUE(sender.Receive_Packet(ack.data(), int(ack.size())));
    EXPECT_TRUE(sender.Service());
    EXPECT_EQ(sender.Queue->Num_Send(), 0);
    // Four acknowledgements but three samples: the second one for id 1 adds none. The clock moved
    // 4 ticks before they were handed over, hence the mean of 4.
    EXPECT_EQ(sender.Queue->DelaySamples, 3u);
    EXPECT_EQ(sender.Queue->Mean_Response_Time(), 4u);
    EXPECT_TRUE(sender.Take().empty());
}

TEST_F(ConnectionTest, UnacknowledgedPacketsAreSentAgainAfterTheRetryInterval)
{
    WireConnection sender;
    ASSERT_TRUE(sender.Send_Packet("ping", 4, true));
    sender.Service();
    EXPECT_EQ(sender.Take().size(), 1u);
    // More than 2 ticks have to pass: at 2 the sender stays silent, at 3 it sends again.
    Advance_Ticks(2);
    sender.Service();
    EXPECT_TRUE(sender.Take().empty()) << "not before the interval (2 ticks) has passed";
    Advance_Ticks(1);
    sender.Service();
    std::vector<Packet> again = sender.Take();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(uint32_t(Get_Comm_Header(again[0].data()).PacketID), 0u);
    EXPECT_EQ(sender.Queue->Get_Send(0)->TimesSent, 2u);
}

TEST_F(ConnectionTest, UnreliablePacketsGoOnceAndAreNeverTimed)
{
    WireConnection sender;
    WireConnection receiver;
    ASSERT_TRUE(sender.Send_Packet("a", 1, false));
    ASSERT_TRUE(sender.Send_Packet("b", 1, false));
    sender.Service();
    std::vector<Packet> wire = sender.Take();
    ASSERT_EQ(wire.size(), 2u);
    EXPECT_EQ(int(Get_Comm_Header(wire[1].data()).PacketType), int(PACKET_DATA_NOACK));
    Advance_Ticks(10);
    sender.Service();
    EXPECT_TRUE(sender.Take().empty());
    // An unreliable packet leaves the queue once sent, as no acknowledgement will come to release
    // it, and for the same reason it gives no sample of the response time.
    EXPECT_EQ(sender.Queue->Num_Send(), 0);
    EXPECT_EQ(sender.Queue->DelaySamples, 0u);
    for (const Packet& packet : wire) receiver.Receive_Packet(packet.data(), int(packet.size()));
    EXPECT_EQ(Drain(receiver), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(receiver.Take().empty()) << "no acknowledgement for unreliable packets";
}

// If 3 took the last entry, 0 would have nowhere to go and nothing could be read in order any
// more. The refused packet must not be acknowledged, or its sender would stop repeating it.
TEST_F(ConnectionTest, TheLastFreeEntryWaitsForThePacketThatClosesTheGap)
{
    WireConnection receiver(3);
    // Ids 1 and 2 arrive while 0 is missing and take two of the three
    // entries; 3 would take the last one and is refused without an
    // acknowledgement, which 0 then gets.
    Packet one = Raw(0xAA00, PACKET_DATA_ACK, 1, "1");
    Packet two = Raw(0xAA00, PACKET_DATA_ACK, 2, "2");
    Packet zero = Raw(0xAA00, PACKET_DATA_ACK, 0, "0");
    EXPECT_TRUE(receiver.Receive_Packet(one.data(), int(one.size())));
    EXPECT_TRUE(receiver.Receive_Packet(two.data(), int(two.size())));
    EXPECT_EQ(receiver.Queue->Num_Receive(), 2);
    Packet three = Raw(0xAA00, PACKET_DATA_ACK, 3, "3");
    EXPECT_FALSE(receiver.Receive_Packet(three.data(), int(three.size())));
    EXPECT_EQ(Acks_For(receiver.Take(), 3), 0);
    EXPECT_TRUE(receiver.Receive_Packet(zero.data(), int(zero.size())));
    EXPECT_EQ(receiver.InOrderID, 2);
    EXPECT_EQ(Drain(receiver), (std::vector<std::string>{"0", "1", "2"}));
    receiver.Service();
    EXPECT_TRUE(receiver.Receive_Packet(three.data(), int(three.size())));
    EXPECT_EQ(Drain(receiver), (std::vector<std::string>{"3"}));
}

TEST_F(ConnectionTest, RetryAndTimeoutLimitsReportAFailedConnection)
{
    // Transmissions fall at 0, 3 and 6 ticks, each step being just over the interval of 2, and the
    // third one is past the limit.
    WireConnection limited(8, 2);
    ASSERT_TRUE(limited.Send_Packet("x", 1, true));
    EXPECT_TRUE(limited.Service());
    Advance_Ticks(3);
    EXPECT_TRUE(limited.Service());
    Advance_Ticks(3);
    EXPECT_FALSE(limited.Service()) << "the third transmission passes a limit of 2";
    EXPECT_FALSE(limited.Service()) << "and every pass while it stays";
    EXPECT_EQ(limited.Queue->Num_Send(), 1);

    // The retry limit is out of the way here, so the timeout of 10 ticks decides: 9 ticks after
    // the first transmission the connection still holds, at 12 it has failed.
    WireConnection timed(8, 0xFFFFFFFFu, 10);
    ASSERT_TRUE(timed.Send_Packet("x", 1, true));
    timed.Service();
    for (int pass = 0; pass < 3; ++pass) {
        Advance_Ticks(3);
        EXPECT_TRUE(timed.Service());
    }
    Advance_Ticks(3);
    EXPECT_FALSE(timed.Service()) << "12 ticks between the first and the latest transmission";

    WireConnection unlimited;
    ASSERT_TRUE(unlimited.Send_Packet("x", 1, true));
    for (int pass = 0; pass < 50; ++pass) {
        Advance_Ticks(3);
        EXPECT_TRUE(unlimited.Service());
    }
}

TEST_F(ConnectionTest, BadRawPacketsAreRefusedWithoutAnswer)
{
    struct Case {
        const char* What;
        Packet Bytes;
    };
    Packet long_packet = Raw(0xAA00, PACKET_DATA_ACK, 0, std::string(65, 'x'));
    // The 6-byte row begins with 00 AA, the right magic number with its low byte first, so it is
    // not the magic number that refuses it. The long row carries 65 bytes of data, one over the
    // limit.
    const Case cases[] = {
        {"empty", {}},
        {"shorter than the header", {0x00, 0xAA, 0x00, 0x00, 0x00, 0x00}},
        {"another magic number", Raw(0x1234, PACKET_DATA_ACK, 0, "x")},
        {"an unknown kind", Raw(0xAA00, 3, 0, "x")},
        {"kind 255", Raw(0xAA00, 255, 0, "x")},
        {"longer than a packet may be", long_packet},
    };
    for (const Case& c : cases) {
        WireConnection receiver;
        EXPECT_FALSE(receiver.Receive_Packet(c.Bytes.empty() ? nullptr : c.Bytes.data(), int(c.Bytes.size())))
            << c.What;
        EXPECT_TRUE(receiver.Take().empty()) << c.What;
        EXPECT_TRUE(Drain(receiver).empty()) << c.What;
        EXPECT_EQ(receiver.Queue->Num_Receive(), 0) << c.What;
    }
    // An acknowledgement of nothing sent is taken and changes nothing.
    WireConnection sender;
    ASSERT_TRUE(sender.Send_Packet("x", 1, true));
    Packet stray = Raw(0xAA00, PACKET_ACK, 7);
    EXPECT_TRUE(sender.Receive_Packet(stray.data(), int(stray.size())));
    EXPECT_FALSE(sender.Queue->Get_Send(0)->Acknowledged);
    // Data too long for the connection is refused at sending.
    char big[65] = {};
    EXPECT_FALSE(sender.Send_Packet(big, 65, true));
    EXPECT_FALSE(sender.Send_Packet(big, -1, true));
    // Only the first packet used up an id. Had a refused one taken an id too, the receiver would
    // wait for good on a gap that nothing fills.
    EXPECT_EQ(sender.NextReliableID, 1);
}

TEST(PacketQueue, FullQueuesRefuseAndTheOrderSurvivesRemovals)
{
    // Room for 3 packets to send and 2 received, with up to 16 bytes of data and 4 of extra data
    // each.
    PacketQueueClass queue(3, 2, 16, 4);
    EXPECT_TRUE(queue.Queue_Send("a", 1, "xyz", 3));
    EXPECT_TRUE(queue.Queue_Send("b", 1, "long extra", 10));
    EXPECT_TRUE(queue.Queue_Send("c", 1));
    EXPECT_FALSE(queue.Queue_Send("d", 1));
    EXPECT_EQ(queue.Get_Send(0)->ExtraLength, 3);
    EXPECT_EQ(queue.Get_Send(1)->ExtraLength, 0) << "extra data beyond the limit is not kept";
    char data[16];
    int length = 0;
    // Removing b at position 1 moves c up from 2 to 1, so the positions stay without gaps and the
    // new d lands at 2.
    EXPECT_TRUE(queue.Unqueue_Send(data, &length, 1));
    EXPECT_EQ(std::string(data, size_t(length)), "b");
    EXPECT_FALSE(queue.Unqueue_Send(nullptr, nullptr, 2)) << "no entry at that position any more";
    EXPECT_EQ(queue.Get_Send(1)->Data[0], 'c');
    EXPECT_TRUE(queue.Queue_Send("d", 1));
    EXPECT_EQ(queue.Get_Send(2)->Data[0], 'd');
    // Counts the packets accepted so far: a, b, c and the second d. Removing b does not lower it,
    // and the refused d is not in it.
    EXPECT_EQ(queue.Send_Total(), 4);
    EXPECT_EQ(queue.Get_Send(-1), nullptr);
    EXPECT_FALSE(queue.Queue_Receive(data, 17));
}

// From the 257th sample on, the mean so far is taken out of the total before the new sample goes
// in, so the total keeps the weight of 256 samples.
TEST(PacketQueue, TheMeanTurnsIntoARunningMeanAfter256Samples)
{
    PacketQueueClass queue(1, 1, 8, 0);
    // The sum is 128 * 10 + 128 * 11 = 2688, or 10.5 * 256, so the case also shows which way a
    // half is rounded at this point.
    for (int i = 0; i < 256; ++i) queue.Add_Delay(i < 128 ? 10 : 11);
    EXPECT_EQ(queue.Mean_Response_Time(), 10u) << "2688 / 256, rounded down";
    EXPECT_EQ(queue.DelayTotal, 2688u);
    // 257th: total 2688 - 10 + 138 = 2816 = 11 * 256: 11.
    queue.Add_Delay(138);
    EXPECT_EQ(queue.DelayTotal, 2816u);
    EXPECT_EQ(queue.Mean_Response_Time(), 11u);
    // A remainder of 128 rounds up: 2816 - 11 + 139 = 2944 = 11.5 * 256.
    queue.Add_Delay(139);
    EXPECT_EQ(queue.Mean_Response_Time(), 12u);
    EXPECT_EQ(queue.Peak_Response_Time(), 139u);
    queue.Reset_Response_Time();
    EXPECT_EQ(queue.Mean_Response_Time(), 0u);
    EXPECT_EQ(queue.DelaySamples, 0u);
}

TEST(PacketFields, FieldsAndTextsStayWithinTheirBuffer)
{
    uint8_t buffer[8] = {};
    // The calls below work on the buffer begun here and refuse another, so position and high mark
    // belong to this one.
    Packet_Begin(buffer, sizeof(buffer));
    uint16_t word = 0x1234;
    EXPECT_TRUE(Packet_Put_Field(buffer, &word, 2));
    EXPECT_FALSE(Packet_Put_Field(buffer, &word, 3 + 2)) << "fields are 1 to 4 bytes";
    // A text takes two bytes more than its letters: after the word's 2 bytes these 4 + 2 fill the
    // buffer to 8.
    EXPECT_TRUE(Packet_Put_Text(buffer, "abcd"));
    EXPECT_FALSE(Packet_Put_Text(buffer, "x")) << "no room for three more bytes";
    uint8_t other[4];
    EXPECT_FALSE(Packet_Put_Field(other, &word, 2)) << "another buffer";
    EXPECT_EQ(Packet_Position(other), -1);
    EXPECT_EQ(Packet_High_Mark(buffer), 8);
    EXPECT_EQ(Packet_Set_Position(buffer, 0), 0);
    uint16_t back = 0;
    char text[3];
    EXPECT_TRUE(Packet_Get_Field(buffer, &back, 2));
    EXPECT_EQ(back, 0x1234);
    // The 3-byte field takes two letters and the terminator; the rest of "abcd" is dropped and the
    // call still succeeds.
    EXPECT_TRUE(Packet_Get_Text(buffer, text, sizeof(text)));
    EXPECT_STREQ(text, "ab");
    // A length byte that claims more than the buffer holds.
    buffer[2] = 200;
    Packet_Set_Position(buffer, 2);
    EXPECT_FALSE(Packet_Get_Text(buffer, text, sizeof(text)));
}

}  // namespace
