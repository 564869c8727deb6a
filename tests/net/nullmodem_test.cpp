// The serial link: frames reassembled from the bytes of the line, two
// managers joined by a pseudo-terminal cable trading acknowledged packets,
// the set-up packet's texts bounded, the messages a running game sorts out,
// and the port settings' typed ports and dial strings.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "net/nullmgr.h"
#include "net/serialmenu.h"
#include "net/serialsetup.h"
#include "net/session.h"
#include "platform/serial.h"
#include "shell/event.h"
#include "support/ptyrelay.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One frame as the wire carries it: marks, length, packet, sum, CR.
Bytes Frame(const Bytes& packet)
{
    // Eleven bytes surround the packet: six in front, then four of sum and the CR. Length and sum
    // both go low byte first and cover the packet alone, not the marks.
    Bytes frame = {0xBD, 0xDA, uint8_t(packet.size()), uint8_t(packet.size() >> 8), 0xAF, 0xDE};
    frame.insert(frame.end(), packet.begin(), packet.end());
    uint32_t sum = Serial_Checksum(packet.data(), int(packet.size()));
    for (int i = 0; i < 4; ++i) frame.push_back(uint8_t(sum >> (8 * i)));
    frame.push_back(13);
    return frame;
}

// A connection packet without acknowledgement (NDATA) carrying the text.
Bytes Packet(const std::string& text, uint32_t id = 0)
{
    Bytes packet(COMM_HEADER_SIZE);
    Put_Comm_Header(packet.data(), 0x1234, PACKET_DATA_NOACK, id);
    packet.insert(packet.end(), text.begin(), text.end());
    return packet;
}

// Opens a manager on one end of a cable, through the port number the
// address 0x2F8 (COM2) or 0x2E8 (COM4) selects.
bool Open_On(NullModemManagerClass& manager, int address, const std::string& path)
{
    // The path has to be in place before Init, which opens the port by address; 0x2F8 sets the
    // path of index 1.
    platform::Serial_Set_Device_Path(NullModemManagerClass::Port_Number(address), path.c_str());
    return manager.Init(address, 3, 19200, 0, 8, 1);
}

std::string Delivered(NullModemManagerClass& manager)
{
    char buffer[256] = {};
    int length = 0;
    if (!manager.Get(buffer, &length)) return "";
    return std::string(buffer, size_t(length));
}

// Feed gives bytes straight to Take_Bytes, so a test decides exactly where one read ends and the
// next begins. The cable is there to give Init a port to open.
class Framing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Cable.Ready());
        ASSERT_TRUE(Open_On(Manager, 0x2F8, Cable.End(0)));
    }
    void TearDown() override
    {
        Manager.Shutdown();
        // The path is not part of the fixture and would outlive it, so it is cleared before
        // another test opens index 1.
        platform::Serial_Set_Device_Path(1, nullptr);
    }
    void Feed(const Bytes& bytes) { Manager.Take_Bytes(bytes.data(), int(bytes.size())); }

    // Declared before the manager and so destroyed after it: the line is still there when the
    // manager goes.
    ptyrelay::Cable Cable;
    // Packet writes the same 0x1234 into its headers, so the two have to change together. 247 is
    // the largest packet taken.
    NullModemManagerClass Manager{16, 16, 247, 0x1234};
};

TEST(SerialChecksum, RotatesBeforeEachByteIsAdded)
{
    // Worked through: 97, then 97 * 2 + 98 = 292, then 292 * 2 + 99 = 683.
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(Serial_Checksum(abc, 3), 683u);
    const uint8_t high[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The sum's top bit comes round to the bottom.
    uint32_t sum = 0;
    for (uint8_t b : high) sum = ((sum << 1) | (sum >> 31)) + b;
    EXPECT_EQ(Serial_Checksum(high, 5), sum);
}

TEST(SerialPorts, AddressesAndRatesOpenAsTheLineHasThem)
{
    // The index is the COM number less one. An address outside the four, 0 included, gives 4.
    const struct {
        int Address, Port;
    } ports[] = {{0x3F8, 0}, {0x2F8, 1}, {0x3E8, 2}, {0x2E8, 3}, {0x1234, 4}, {0, 4}};
    for (const auto& row : ports) EXPECT_EQ(NullModemManagerClass::Port_Number(row.Address), row.Port) << row.Address;
    EXPECT_EQ(NullModemManagerClass::Open_Baud(14400), 19200);
    EXPECT_EQ(NullModemManagerClass::Open_Baud(28800), 38400);
    EXPECT_EQ(NullModemManagerClass::Open_Baud(57600), 57600);
}

TEST_F(Framing, AFrameSplitOverReadsIsAssembledAndTwoInOneReadTakeTwoCalls)
{
    Bytes one = Frame(Packet("first"));
    // The first cut falls between the length and the second mark, the next one three bytes into
    // the packet, so nothing may be delivered yet.
    Feed(Bytes(one.begin(), one.begin() + 4));
    Feed(Bytes(one.begin() + 4, one.begin() + 9));
    EXPECT_EQ(Delivered(Manager), "");
    Feed(Bytes(one.begin() + 9, one.end()));
    EXPECT_EQ(Delivered(Manager), "first");

    Bytes two = Frame(Packet("second", 1));
    Bytes three = Frame(Packet("third", 2));
    Bytes both = two;
    both.insert(both.end(), three.begin(), three.end());
    Feed(both);
    EXPECT_EQ(Delivered(Manager), "second");
    EXPECT_EQ(Delivered(Manager), "") << "one frame a call";
    // An empty read brings no bytes but makes another pass over the build buffer, where the third
    // frame has been waiting since the joint read.
    Feed({});
    EXPECT_EQ(Delivered(Manager), "third");
}

TEST_F(Framing, NoiseFalseMarksLongFramesAndBadSumsAreSkipped)
{
    // A lone first half of a mark at the end of the noise is kept.
    Feed({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0xBD});
    // The eleven noise bytes are gone, but 0xBD stays because its 0xDA may come with the next
    // read. The good frame is therefore fed without its own first byte.
    EXPECT_EQ(Manager.BuildCount, 1);
    Bytes good = Frame(Packet("kept"));
    Feed(Bytes(good.begin() + 1, good.end()));
    EXPECT_EQ(Delivered(Manager), "kept");

    // A length past the largest packet: dropped at its start mark, the scan
    // going on two bytes later, where the next frame is found.
    Bytes big = {0xBD, 0xDA, 0xF8, 0x00, 0xAF, 0xDE};
    // F8 00 reads as 248, one over the limit of 247. The pass that drops it ends there, so this
    // frame needs the empty read below to be delivered.
    Bytes after = Frame(Packet("after", 1));
    big.insert(big.end(), after.begin(), after.end());
    Feed(big);
    EXPECT_EQ(Delivered(Manager), "");
    Feed({});
    EXPECT_EQ(Delivered(Manager), "after");
    EXPECT_EQ(Manager.ChecksumErrors, 0);

    Bytes bad = Frame(Packet("damaged", 2));
    // Byte 8 is the third of the packet, behind the six framing bytes. Marks and length stay good,
    // so the frame is found whole and fails on its sum alone.
    bad[8] ^= 0x40;
    Feed(bad);
    EXPECT_EQ(Manager.ChecksumErrors, 1);
    EXPECT_EQ(Delivered(Manager), "");
}

TEST_F(Framing, BuildBufferNeverOverflowsWhateverTheLineSends)
{
    // Each of these bytes could be the first half of a mark, so the scan has a reason to keep it.
    Bytes flood(size_t(Manager.BuildSize) * 3, 0xBD);
    Feed(flood);
    EXPECT_LE(Manager.BuildCount, Manager.BuildSize);
    Bytes marks;
    // Every pair is a full start mark with no valid header after it, and the lot lands on whatever
    // the first flood left in the buffer.
    for (int i = 0; i < Manager.BuildSize; ++i) {
        marks.push_back(0xBD);
        marks.push_back(0xDA);
    }
    Feed(marks);
    EXPECT_LE(Manager.BuildCount, Manager.BuildSize);
}

TEST(SerialCable, TwoManagersTradeAcknowledgedPacketsAndOversizedOnesAreRefused)
{
    ptyrelay::Cable cable;
    ASSERT_TRUE(cable.Ready());
    NullModemManagerClass a(16, 16, 247, 0x1234);
    NullModemManagerClass b(16, 16, 247, 0x1234);
    ASSERT_TRUE(Open_On(a, 0x2F8, cable.End(0)));
    ASSERT_TRUE(Open_On(b, 0x2E8, cable.End(1)));
    for (int i = 0; i < 10; ++i) {
        std::string text = "order " + std::to_string(i);
        ASSERT_TRUE(a.Send(text.data(), int(text.size()), true));
    }
    std::vector<std::string> got;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ten arrivals are not enough to stop: the last acknowledgement comes back after its packet is
    // delivered, so the loop also waits for a's queue to empty. The deadline keeps a dead link
    // from hanging the test.
    while ((got.size() < 10 || a.Send_Queue_Count() > 0) && std::chrono::steady_clock::now() < until) {
        a.Service();
        b.Service();
        for (std::string text = Delivered(b); !text.empty(); text = Delivered(b)) got.push_back(text);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(got.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(got[size_t(i)], "order " + std::to_string(i));
    EXPECT_EQ(a.Send_Queue_Count(), 0) << "every packet was acknowledged";
    EXPECT_EQ(b.ChecksumErrors, 0);

    // The far end takes no frame longer than 247 bytes with its header.
    std::string fits(240, 'x');
    // The header takes 7 bytes: 240 + 7 is exactly 247, while 241 would make 248 and is refused
    // and counted.
    std::string too_long(241, 'x');
    EXPECT_TRUE(a.Send(fits.data(), int(fits.size()), false));
    EXPECT_FALSE(a.Send(too_long.data(), int(too_long.size()), false));
    EXPECT_EQ(a.SendOverflows, 1);

    // A closed port sends and reads nothing.
    a.Shutdown();
    EXPECT_FALSE(a.Send("x", 1, false));
    EXPECT_FALSE(a.Service());
    EXPECT_EQ(a.Num_Connections(), 0);
    b.Shutdown();
    platform::Serial_Set_Device_Path(1, nullptr);
    platform::Serial_Set_Device_Path(3, nullptr);
}

TEST(SerialPacket, TextsFromTheOtherEndAreBoundToTheirFields)
{
    uint8_t raw[SERIAL_PACKET_SIZE];
    // With no NUL anywhere in the raw bytes, a text can end only where the reader puts a
    // terminator, in the last byte of its field.
    std::memset(raw, 'A', sizeof raw);
    SerialPacketType packet{};
    EXPECT_FALSE(Read_Serial_Packet(raw, SERIAL_PACKET_SIZE - 1, packet));
    ASSERT_TRUE(Read_Serial_Packet(raw, SERIAL_PACKET_SIZE, packet));
    EXPECT_EQ(std::strlen(packet.Name), sizeof packet.Name - 1);
    EXPECT_EQ(std::strlen(packet.Description), sizeof packet.Description - 1);
    EXPECT_EQ(std::strlen(packet.Message), sizeof packet.Message - 1);
    EXPECT_TRUE(Carries_Role(SERIAL_CONNECT));
    EXPECT_TRUE(Carries_Role(SERIAL_LOADGAME));
    EXPECT_FALSE(Carries_Role(SERIAL_MESSAGE));
    EXPECT_FALSE(Carries_Role(SERIAL_LAST_COMMAND));
}

TEST(SerialGameMessages, SetUpTrafficIsHandledAndTheOwnPacketsComingBackAreEchoes)
{
    // The player count is global and is put back at the end. The checks are EXPECT, not ASSERT, so
    // a failure still reaches that line.
    const int players = Session.NumPlayers;
    Session.NumPlayers = 2;
    auto command = [](uint16_t code) {
        Bytes message(SERIAL_PACKET_SIZE, 0);
        message[0] = uint8_t(code);
        message[1] = uint8_t(code >> 8);
        return message;
    };
    struct Row {
        uint16_t Code;
        bool StartMode;
        int Result;
    } rows[] = {
        {SERIAL_CONNECT, false, SERIAL_HANDLED},  {SERIAL_GAME_OPTIONS, false, SERIAL_HANDLED},
        {SERIAL_TIMING, true, SERIAL_HANDLED},    {SERIAL_SCORE_SCREEN, true, SERIAL_HANDLED},
        {1000, false, SERIAL_HANDLED},            {1003, false, SERIAL_HANDLED},
    };
    for (const Row& row : rows) {
        Bytes message = command(row.Code);
        EXPECT_EQ(Sort_Serial_Message(message.data(), int(message.size()), row.StartMode, 12), row.Result) << row.Code;
    }
    // A game packet: the frame word's sender bits name the house.
    Bytes game(12, 0);
    game[0] = EventClass::FRAMEINFO;
    // The house sits above the low three bits: 13 << 3 is 104. To house 12 this is another
    // player's packet, to house 13 its own come back. A single byte holds no sender, so it is not
    // taken for an echo.
    game[4] = uint8_t(13 << 3);
    EXPECT_EQ(Sort_Serial_Message(game.data(), int(game.size()), false, 12), SERIAL_GAME_PACKET);
    EXPECT_EQ(Sort_Serial_Message(game.data(), int(game.size()), false, 13), SERIAL_ECHO);
    EXPECT_EQ(Sort_Serial_Message(game.data(), 1, false, 13), SERIAL_GAME_PACKET);
    Session.NumPlayers = players;
}

TEST(SerialSettings, TypedPortsAndDialStrings)
{
    // Hex addresses and COM names are read in either case. A COM number outside 1 to 4 gives 0 and
    // sets the flag; other text that names no port, or none at all, gives -1 and leaves it clear.
    const struct {
        const char* Text;
        int Address;
        bool Bad;
    } rows[] = {{"2e8", 0x2E8, false}, {"3F8", 0x3F8, false}, {"com3", 0x3E8, false}, {"COM5", 0, true},
                {"COM0", 0, true},     {"2A0", -1, false},   {"", -1, false}};
    for (const auto& row : rows) {
        bool bad = false;
        EXPECT_EQ(Port_From_Text(row.Text, bad), row.Address) << row.Text;
        EXPECT_EQ(bad, row.Bad) << row.Text;
    }
    SerialSettingsRecord settings;
    settings.CallWaitStringIndex = 1;
    Make_Dial_String(settings, "5551234");
    EXPECT_STREQ(DialString, "70#,5551234");
    settings.CallWaitStringIndex = 3;
    std::memcpy(settings.CallWaitString, "*99,XXXXXXXXXXXX", 16);  // a full field, unterminated
    // The 16 characters of prefix and 30 digits make 46, more than DialString holds. The prefix
    // stays whole and the number loses its end.
    Make_Dial_String(settings, "123456789012345678901234567890");
    EXPECT_EQ(std::strlen(DialString), sizeof DialString - 1) << "cut to its field";
    EXPECT_EQ(std::string(DialString).substr(0, 16), "*99,XXXXXXXXXXXX");

    // One unusable value is enough to fail: first port 0, then a good port with a rate of -1.
    SerialSettingsRecord none;
    none.Port = 0;
    EXPECT_FALSE(Settings_Usable(none));
    none.Port = 0x2F8;
    none.Baud = -1;
    EXPECT_FALSE(Settings_Usable(none));
    none.Baud = 19200;
    EXPECT_TRUE(Settings_Usable(none));
}

}  // namespace
