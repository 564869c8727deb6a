// The chat link (a local socket to the chat program) and the start text it
// brings: framing, the link's trust checks, the start packet, the results
// sent back, and the reading of the start settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "net/chatlink.h"
#include "net/chatstart.h"
#include "net/internet.h"
#include "net/session.h"
#include "platform/chatlink.h"
#include "shell/choose.h"
#include "shell/special.h"
#include "support/chatside.h"
#include "support/testsupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A packet starts with its total length in 4 bytes, high byte first. The total counts the 8 header
// bytes too, so 8 is the smallest sound value.
TEST(ChatPacketReader, SplitsTheStreamAndBreaksOnBadLengths)
{
    Bytes one = platform::Chat_Make_Packet(0, "abc", 3);
    Bytes two = platform::Chat_Make_Packet(2, nullptr, 0);
    Bytes stream = one;
    stream.insert(stream.end(), two.begin(), two.end());
    // Byte by byte, the same two packets come out.
    platform::ChatPacketReader reader;
    // All 11 + 8 = 19 bytes go in before a packet is taken out, so the reader has to hold the
    // first packet while it gathers the second.
    for (uint8_t byte : stream) ASSERT_TRUE(reader.Feed(&byte, 1));
    Bytes packet;
    ASSERT_TRUE(reader.Next(packet));
    EXPECT_EQ(packet, one);
    ASSERT_TRUE(reader.Next(packet));
    EXPECT_EQ(packet, two);
    EXPECT_FALSE(reader.Next(packet));

    struct Case {
        const char* What;
        uint32_t Total;
        bool Broken;
    };
    const Case cases[] = {
        {"below the header", 7, true},
        {"zero", 0, true},
        {"the largest", uint32_t(platform::CHAT_MESSAGE_MAX), false},
        {"one over the largest", uint32_t(platform::CHAT_MESSAGE_MAX) + 1, true},
        {"huge", 0xFFFFFFFFu, true},
    };
    for (const Case& c : cases) {
        platform::ChatPacketReader bad;
        // A total of 7 becomes 00 00 00 07. Only the header is fed, so for the largest sound total
        // Feed succeeds while Next still has nothing to give.
        const uint8_t header[8] = {uint8_t(c.Total >> 24), uint8_t(c.Total >> 16), uint8_t(c.Total >> 8),
                                   uint8_t(c.Total), 0, 0, 0, 0};
        EXPECT_EQ(!bad.Feed(header, sizeof(header)), c.Broken) << c.What;
        EXPECT_FALSE(bad.Next(packet)) << c.What;
    }
    // The limit covers header and data together, so this much data is already 8 bytes too many.
    // The stream holds just 19 bytes, so the length has to be refused before any data is copied.
    EXPECT_TRUE(platform::Chat_Make_Packet(1, stream.data(), size_t(platform::CHAT_MESSAGE_MAX)).empty())
        << "a packet over the limit is not made";
}

// Gives each test its own runtime directory, where the game's link and the test's ChatSide meet.
// ChatLink and the platform link are shared by the whole process, so both are cleared before and
// after each test.
class ChatLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("VANTREL_RUNTIME_DIR", Dir.Path().c_str(), 1);
        platform::Chat_Link_Close();
        ChatLink.Free_Start_Packet();
        ChatLink.Start_Listening();
    }
    void TearDown() override
    {
        platform::Chat_Link_Close();
        ChatLink.Free_Start_Packet();
        unsetenv("VANTREL_RUNTIME_DIR");
    }
    // Services the link until the start packet comes or the time is up.
    const char* Wait_Start(testsupport::ChatSide& chat, int ms = 2000)
    {
        chat.Wait_For([&] { return ChatLink.Start_Packet() != nullptr; }, ms);
        return ChatLink.Start_Packet();
    }

    testsupport::TempDir Dir;
};

TEST_F(ChatLinkTest, TheStartTextArrivesAndALaterOneReplacesIt)
{
    testsupport::ChatSide chat(Dir.Path());
    ASSERT_TRUE(chat.Listening());
    chat.Send(CHAT_START_GAME, "[Internet]\r\nAddress=127.0.0.1\r\n");
    ASSERT_NE(Wait_Start(chat), nullptr);
    EXPECT_STREQ(ChatLink.Start_Packet(), "[Internet]\r\nAddress=127.0.0.1\r\n");
    chat.Send(CHAT_HEART_BEAT, "");
    chat.Send(CHAT_START_GAME, "second");
    // The first text is still held, so a non-null Start_Packet alone would end the wait at once.
    // The third answer shows that the second text has been taken.
    chat.Wait_For([&] { return ChatLink.Start_Packet() != nullptr && chat.Answers().size() >= 3; });
    EXPECT_STREQ(ChatLink.Start_Packet(), "second");
    EXPECT_EQ(ChatLink.Start_Packet_Length(), 6);
    EXPECT_EQ(chat.Answers(), (std::vector<int>{1, 1, 1}));
}

// The limit is inclusive: START_TEXT_MAX + 1 bytes are answered with 0 and leave nothing held,
// while exactly START_TEXT_MAX bytes, sent afterwards by the same ChatSide, are taken.
TEST_F(ChatLinkTest, AStartTextOverTheLimitIsRefused)
{
    testsupport::ChatSide chat(Dir.Path());
    chat.Send(CHAT_START_GAME, std::string(ChatLinkClass::START_TEXT_MAX + 1, 'x'));
    chat.Wait_For([&] {
        ChatLink.Service();
        return !chat.Answers().empty();
    });
    EXPECT_EQ(chat.Answers(), std::vector<int>{0});
    EXPECT_EQ(ChatLink.Start_Packet(), nullptr);
    chat.Send(CHAT_START_GAME, std::string(ChatLinkClass::START_TEXT_MAX, 'y'));
    ASSERT_NE(Wait_Start(chat), nullptr);
    EXPECT_EQ(ChatLink.Start_Packet_Length(), ChatLinkClass::START_TEXT_MAX);
}

TEST_F(ChatLinkTest, ABrokenStreamDropsTheLinkAndTheGameConnectsAgain)
{
    testsupport::ChatSide chat(Dir.Path());
    chat.Send_Raw({0, 0, 0, 3, 0, 0, 0, 0});
    // The link has to be seen up first. Before it is made Chat_Link_Connected is false too, and
    // the second wait would end without a link having been dropped.
    chat.Wait_For([&] {
        ChatLink.Service();
        return chat.Connected();
    });
    chat.Wait_For([&] {
        ChatLink.Service();
        return !platform::Chat_Link_Connected();
    });
    EXPECT_EQ(ChatLink.Start_Packet(), nullptr);
}

TEST_F(ChatLinkTest, ALinkOthersMayUseIsNotTrusted)
{
    // Octal modes of the link: 0666 opens it to group and others, 0660 to the group alone, 0604 to
    // others for reading. Each is enough to have it refused.
    for (mode_t mode : {0666, 0660, 0604}) {
        testsupport::ChatSide chat(Dir.Path(), mode);
        chat.Send(CHAT_START_GAME, "x");
        // This wait is meant to run out, so each mode costs the full 400 ms.
        EXPECT_FALSE(chat.Wait_For([&] { return ChatLink.Start_Packet() != nullptr || chat.Connected(); }, 400))
            << std::oct << mode;
        EXPECT_FALSE(ChatLink.Send_Packet("r", 1, CHAT_GAME_RESULTS));
    }
    // Nor is a plain file of that name.
    std::ofstream(Dir.File(platform::CHAT_LINK_NAME)) << "x";
    EXPECT_FALSE(platform::Chat_Link_Trusted(Dir.File(platform::CHAT_LINK_NAME).c_str()));
}

TEST_F(ChatLinkTest, ResultsGoOnlyToAChatProgramThatTakesThem)
{
    EXPECT_FALSE(ChatLink.Send_Packet("none", 4, CHAT_GAME_RESULTS)) << "no chat program";
    {
        // The mode 0600 is sound, but this side refuses what it is sent, so Send_Packet has to
        // report the chat program's answer and not just that the bytes went out.
        testsupport::ChatSide refusing(Dir.Path(), 0600, false);
        EXPECT_FALSE(ChatLink.Send_Packet("nope", 4, CHAT_GAME_RESULTS));
    }
    // Ends any link to the side that refused, so that the next send connects afresh to the new
    // ChatSide.
    platform::Chat_Link_Close();
    testsupport::ChatSide chat(Dir.Path());
    ASSERT_TRUE(ChatLink.Send_Packet("data", 4, CHAT_GAME_RESULTS));
    auto packets = chat.Packets();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], platform::Chat_Make_Packet(CHAT_GAME_RESULTS, "data", 4));
}

TEST(ChatPacket, ReceivedPacketsAreCheckedAgainstTheirLength)
{
    ChatLink.Free_Start_Packet();
    Bytes start = platform::Chat_Make_Packet(CHAT_START_GAME, "hi", 2);
    // The packet is 8 + 2 = 10 bytes long: 7 cuts into the header, while 9 leaves the header whole
    // and the data one byte short.
    EXPECT_EQ(ChatLink.Packet_Received(start.data(), 7), 0) << "shorter than a header";
    EXPECT_EQ(ChatLink.Packet_Received(start.data(), 9), 0) << "shorter than its length";
    EXPECT_EQ(ChatLink.Start_Packet_Length(), 0);
    Bytes odd = platform::Chat_Make_Packet(77, "?", 1);
    EXPECT_EQ(ChatLink.Packet_Received(odd.data(), int(odd.size())), 1) << "unknown types are taken and ignored";
    EXPECT_EQ(ChatLink.Packet_Received(start.data(), int(start.size())), 1);
    EXPECT_EQ(ChatLink.Start_Packet_Length(), 2);
    ChatLink.Free_Start_Packet();
}

// The INI text with CR LF line ends, as the chat program writes it.
std::string Crlf(const std::string& text)
{
    // Each LF gets a CR in front, so the input has to use bare line feeds; a text that already had
    // CR LF would end up with two CRs.
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

class StartText : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::strcpy(InternetHost, "10.0.0.9");
        InternetPort = 1234;
        InternetServer = 0;
        ChatStarted = 0;
    }
    bool Read(const std::string& lines)
    {
        std::string text = Crlf(lines);
        return Read_Internet_Start_Settings(text.c_str(), int(text.size()));
    }
};

// The keys form a chain: without Address nothing is taken, an address alone changes just the host,
// and ChatStarted is set when Port and Host follow as well. One unsound value refuses the text and
// leaves all four globals as they were.
TEST_F(StartText, TheTransportChainTakesOnlySoundValues)
{
    struct Case {
        const char* What;
        const char* Text;
        bool Sound;
        const char* Host;
        int Port;
        int Server;
        int Started;
    };
    const Case cases[] = {
        {"all three, host", "[Internet]\nAddress=127.0.0.2\nPort=5000\nHost=1\n", true, "127.0.0.2", 5000, 1, 1},
        {"a host value holding a 1", "[Internet]\nAddress=a.example\nPort=1\nHost=x1y\n", true, "a.example", 1, 1, 1},
        {"a client", "[Internet]\nAddress=peer-2.lan\nPort=65535\nHost=0\n", true, "peer-2.lan", 65535, 0, 1},
        {"no address alters nothing", "[Internet]\nPort=5000\nHost=1\n", true, "10.0.0.9", 1234, 0, 0},
        {"an address alone", "[Internet]\nAddress=127.0.0.3\n", true, "127.0.0.3", 1234, 0, 0},
        {"no host key", "[Internet]\nAddress=127.0.0.3\nPort=99\n", true, "127.0.0.3", 99, 0, 0},
        {"port 0", "[Internet]\nAddress=127.0.0.3\nPort=0\nHost=1\n", false, "10.0.0.9", 1234, 0, 0},
        {"port 65536", "[Internet]\nAddress=127.0.0.3\nPort=65536\nHost=1\n", false, "10.0.0.9", 1234, 0, 0},
        {"port -1", "[Internet]\nAddress=127.0.0.3\nPort=-1\n", false, "10.0.0.9", 1234, 0, 0},
        {"port with letters", "[Internet]\nAddress=127.0.0.3\nPort=80x\n", false, "10.0.0.9", 1234, 0, 0},
        {"an address with a path", "[Internet]\nAddress=../../etc\nPort=5\n", false, "10.0.0.9", 1234, 0, 0},
        {"an address with a blank", "[Internet]\nAddress=a b\nPort=5\n", false, "10.0.0.9", 1234, 0, 0},
        {"an address with a shell character", "[Internet]\nAddress=a;b\nPort=5\n", false, "10.0.0.9", 1234, 0, 0},
        {"an address longer than its field",
         "[Internet]\nAddress=aaaaaaaaaa.bbbbbbbbbb.cccccccccc.dddddddddd\nPort=5\n", false, "10.0.0.9", 1234, 0, 0},
        {"an empty label", "[Internet]\nAddress=a..b\nPort=5\n", false, "10.0.0.9", 1234, 0, 0},
    };
    for (const Case& c : cases) {
        // The framework calls SetUp once per test, not per row. Without this call a row that
        // alters nothing would find the values of the row before.
        SetUp();
        EXPECT_EQ(Read(c.Text), c.Sound) << c.What;
        EXPECT_STREQ(InternetHost, c.Host) << c.What;
        EXPECT_EQ(InternetPort, c.Port) << c.What;
        EXPECT_EQ(InternetServer, c.Server) << c.What;
        EXPECT_EQ(ChatStarted, c.Started) << c.What;
        // Written on this system, with bare line feeds: read the same.
        SetUp();
        EXPECT_EQ(Read_Internet_Start_Settings(c.Text, int(std::strlen(c.Text))), c.Sound) << c.What;
        EXPECT_STREQ(InternetHost, c.Host) << c.What;
        EXPECT_EQ(InternetServer, c.Server) << c.What;
    }
}

TEST_F(StartText, ATextOverTheLimitIsRefusedWhole)
{
    std::string text = Crlf("[Internet]\nAddress=127.0.0.2\nPort=5000\nHost=1\n");
    text.resize(ChatLinkClass::START_TEXT_MAX, ' ');
    EXPECT_TRUE(Read_Internet_Start_Settings(text.c_str(), int(text.size())));
    SetUp();
    text.push_back(' ');
    EXPECT_FALSE(Read_Internet_Start_Settings(text.c_str(), int(text.size())));
    EXPECT_STREQ(InternetHost, "10.0.0.9");
    EXPECT_FALSE(Read_Internet_Start_Settings(nullptr, 0));
    EXPECT_FALSE(Read_Game_Options(text.c_str(), int(text.size())));
}

TEST_F(StartText, GameOptionsAreTakenWithinTheirRanges)
{
    Session.Free_Lists();
    auto* first = new ScenarioDescription;
    first->Set("Green Acres", "SCM01EA.INI", "");
    auto* second = new ScenarioDescription;
    second->Set("Twin Rivers", "SCM02EA.INI", "");
    Session.ScenarioList.Add(first);
    // A scenario's slot is its place in the list, so Twin Rivers, added second, is slot 1.
    Session.ScenarioList.Add(second);
    SpecialFlags = 0;
    const std::string text = Crlf(
        "[Options]\nHandle=AVeryLongPlayerName\nColor=3\nSide=5\nCredits=7000\nBases=1\nGravlite=1\nCrates=1\n"
        "Shadow=1\nBuildLevel=7\nUnitCount=12\nSeed=-42\nCapFlag=1\nAI=2\nScenario=Twin Rivers\n"
        "[Timing]\nMaxAhead=12\nSendRate=4\n");
    ASSERT_TRUE(Read_Game_Options(text.c_str(), int(text.size())));
    EXPECT_STREQ(Session.Handle, "AVeryLongPl") << "cut to the field";
    EXPECT_EQ(Session.Color, 3);
    EXPECT_EQ(Session.PlayerHouse, 9);
    EXPECT_EQ(Session.Credits, 7000);
    EXPECT_TRUE(Session.Bases);
    EXPECT_TRUE(Session.Goodies);
    EXPECT_EQ(SpecialFlags, SPECIAL_SHROUD_REGROWS | SPECIAL_CAPTURE_THE_FLAG | 0xC0u);
    EXPECT_EQ(BuildLevel, 7);
    EXPECT_EQ(Session.UnitCount, 12);
    EXPECT_EQ(Seed, -42);
    // AI=2 is stored as 1, not as the number given.
    EXPECT_EQ(Session.AIEnabled, 1);
    EXPECT_EQ(Session.ScenarioSlot, 1);
    EXPECT_EQ(Session.MaxAhead, 12);
    EXPECT_EQ(Session.SendRate, 4);

    // Out of range, each option keeps its default; an unknown scenario the
    // first slot.
    const std::string bad = Crlf(
        "[Options]\nColor=200\nCredits=-5\nBuildLevel=99\nUnitCount=100000\nAI=50\nScenario=Nowhere\n"
        "[Timing]\nMaxAhead=0\nSendRate=9999999999\n");
    // Bad options do not fail the read, unlike bad transport values. Session still holds the first
    // text's values, so Credits going from 7000 to 0 shows that a read starts from the defaults.
    ASSERT_TRUE(Read_Game_Options(bad.c_str(), int(bad.size())));
    EXPECT_EQ(Session.Color, 0);
    EXPECT_EQ(Session.Credits, 0);
    EXPECT_EQ(BuildLevel, 0);
    EXPECT_EQ(Session.UnitCount, 0);
    EXPECT_EQ(Session.AIEnabled, 0);
    // Side and Handle are absent from this text; a missing option gets its default too.
    EXPECT_EQ(Session.PlayerHouse, 8);
    EXPECT_STREQ(Session.Handle, "Noname");
    EXPECT_EQ(Session.ScenarioSlot, 0);
    EXPECT_EQ(Session.MaxAhead, 9);
    EXPECT_EQ(Session.SendRate, 3);
    EXPECT_EQ(SpecialFlags, 0u);
    Session.Free_Lists();
}

}  // namespace
