// Tagged packets and the internet game's results packet.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "houses/housefixture.h"
#include "net/results.h"
#include "net/session.h"
#include "net/tagpacket.h"
#include "shell/special.h"
#include "net/chatlink.h"
#include "platform/chatlink.h"
#include "support/chatside.h"
#include "support/testsupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Create_Wire hands over an array from new[], which is copied and then has to be freed here with
// delete[].
Bytes Wire_Of(TaggedPacketClass& packet)
{
    int length = 0;
    uint8_t* wire = packet.Create_Wire(length);
    Bytes bytes(wire, wire + length);
    delete[] wire;
    return bytes;
}

TEST(TaggedPacket, TheWireFormIsBigEndianPaddedAndInReverseOrder)
{
    TaggedPacketClass packet;
    packet.Add_Field(new TaggedFieldClass("TYPE", static_cast<unsigned char>(51)));
    packet.Add_Field(new TaggedFieldClass("BASE", "ON"));
    packet.Add_Field(new TaggedFieldClass("CRED", static_cast<uint32_t>(10000)));
    packet.Add_Field(new TaggedFieldClass("SHRT", static_cast<int16_t>(-2)));
    const uint8_t chunk[3] = {1, 2, 3};
    packet.Add_Field(new TaggedFieldClass("BLC1", chunk, 3));
    // After the four header bytes, each field is a tag, a type, a size and its data padded to a
    // multiple of four. The size leaves the padding out: the chunk counts 3, and "ON" counts 3
    // with its NUL. Five fields of 12 bytes and the header make 64.
    const Bytes expected = {
        0x00, 0x40, 0x00, 0x00,                                                   // 64 bytes, id 0
        'B', 'L', 'C', '1', 0x00, 0x14, 0x00, 0x03, 0x01, 0x02, 0x03, 0x00,       // chunk
        'S', 'H', 'R', 'T', 0x00, 0x03, 0x00, 0x02, 0xFF, 0xFE, 0x00, 0x00,       // short
        'C', 'R', 'E', 'D', 0x00, 0x06, 0x00, 0x04, 0x00, 0x00, 0x27, 0x10,       // unsigned long
        'B', 'A', 'S', 'E', 0x00, 0x07, 0x00, 0x03, 'O', 'N', 0x00, 0x00,         // string
        'T', 'Y', 'P', 'E', 0x00, 0x02, 0x00, 0x01, 0x33, 0x00, 0x00, 0x00,       // unsigned char
    };
    EXPECT_EQ(Wire_Of(packet), expected);
    EXPECT_EQ(Wire_Of(packet), expected) << "a packet can be written out again";

    TaggedPacketClass read(expected.data(), int(expected.size()));
    EXPECT_EQ(read.Size, 64);
    uint32_t credits = 0;
    int16_t small = 0;
    unsigned char type = 0;
    char text[8];
    EXPECT_TRUE(read.Get_Field("CRED", credits));
    EXPECT_EQ(credits, 10000u);
    EXPECT_TRUE(read.Get_Field("SHRT", small));
    EXPECT_EQ(small, -2);
    EXPECT_TRUE(read.Get_Field("TYPE", type));
    EXPECT_EQ(type, 51);
    EXPECT_TRUE(read.Get_Field("BASE", text, int(sizeof(text))));
    EXPECT_STREQ(text, "ON");
    uint8_t two[2] = {};
    // The length goes in as the room in the buffer and comes out as the field's size. Only two of
    // the three bytes fit, and a caller notices the cut by comparing the two lengths.
    int length = 2;
    EXPECT_TRUE(read.Get_Field("BLC1", static_cast<void*>(two), length));
    EXPECT_EQ(length, 3) << "the field's whole size";
    EXPECT_EQ(two[1], 2);
    EXPECT_FALSE(read.Get_Field("NONE", credits));
    // Read back, the list holds the fields in the order they were added, so
    // writing it again turns the wire round.
    Bytes again = Wire_Of(read);
    ASSERT_EQ(again.size(), expected.size());
    EXPECT_EQ(std::string(again.begin() + 4, again.begin() + 8), "TYPE");
    EXPECT_EQ(std::string(again.end() - 12, again.end() - 8), "BLC1");

    TaggedPacketClass empty;
    // Without fields the header still goes out, and its size counts itself.
    EXPECT_EQ(Wire_Of(empty), (Bytes{0x00, 0x04, 0x00, 0x00}));
}

TEST(TaggedPacket, ABadWireFormKeepsTheFieldsBeforeTheFault)
{
    TaggedPacketClass good;
    good.Add_Field(new TaggedFieldClass("AAAA", static_cast<int32_t>(7)));
    good.Add_Field(new TaggedFieldClass("BBBB", "text"));
    const Bytes wire = Wire_Of(good);  // BBBB first, then AAAA
    // In the whole wire BBBB takes bytes 4 to 19, its five characters padded to eight, and AAAA
    // takes bytes 20 to 31. The offsets in the cases rest on this layout.
    struct Case {
        const char* What;
        Bytes Data;
        int Fields;
    };
    auto with = [&wire](size_t at, uint8_t value) {
        Bytes copy = wire;
        copy[at] = value;
        return copy;
    };
    // Offset 1 is the low byte of the total, 4 + 7 and 20 + 7 those of the two sizes, and 4 + 8 +
    // 4 is the NUL of "text". A total of 255 is held to the 32 bytes that came, so both fields
    // survive; a total of 12 ends inside BBBB, so neither does.
    const Case cases[] = {
        {"whole", wire, 2},
        {"cut in the second field", Bytes(wire.begin(), wire.end() - 3), 1},
        {"cut in the first header", Bytes(wire.begin(), wire.begin() + 9), 0},
        {"a total beyond what came", with(1, 0xFF), 2},
        {"a total that ends in the first field", with(1, 12), 0},
        {"a size beyond the packet", with(4 + 7, 0xF0), 0},
        {"a long of two bytes", with(20 + 7, 2), 1},
        {"a string without its NUL", with(4 + 8 + 4, 'x'), 0},
        {"header only", Bytes(wire.begin(), wire.begin() + 4), 0},
        {"three bytes", Bytes(wire.begin(), wire.begin() + 3), 0},
    };
    for (const Case& c : cases) {
        TaggedPacketClass read(c.Data.empty() ? nullptr : c.Data.data(), int(c.Data.size()));
        int fields = 0;
        for (TaggedFieldClass* field = read.FieldList; field != nullptr; field = field->Next) ++fields;
        EXPECT_EQ(fields, c.Fields) << c.What;
    }
}

// Two human players in a directory of the test's own, made the current one because the report's
// file is written there. Each test then sets an outcome and sends the report.
class Results : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(Dir.Path().c_str()), 0);
        Session.Type = GAME_INTERNET;
        Session.Free_Lists();
        for (const char* name : {"Ann", "Bob"}) {
            auto* node = new NetNode;
            std::strcpy(node->Name, name);
            Session.Players.Add(node);
        }
        A = HouseClass::Create(HOUSE_MULTI1);
        B = HouseClass::Create(HOUSE_MULTI2);
        ASSERT_TRUE(A != nullptr && B != nullptr);
        A->IsHuman = B->IsHuman = 1;
        A->Set_Player_Name("Ann");
        B->Set_Player_Name("Bob");
        // Credits and stored ore add up to the 1234 that CRD1 reports.
        A->Credits = 1000;
        A->StoredOre = 234;
        Start_Game_Results();
    }
    void TearDown() override
    {
        Session.Free_Lists();
        Session.Type = GAME_NORMAL;
        // A test may end with a report still held. The pointer is cleared as well, so the next
        // test does not find a freed one.
        delete[] CachedResults;
        CachedResults = nullptr;
        platform::Chat_Link_Close();
        // The members are destroyed after TearDown, so the process has left the temporary
        // directory before Dir goes.
        ASSERT_EQ(chdir(Home.c_str()), 0);
    }
    // A missing file reads as no bytes, so an empty result stands for a report that was not
    // written.
    Bytes Packet_File() const
    {
        std::ifstream in(Dir.File("packet.net"), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Taken while the fixture is built, before SetUp changes the directory.
    std::string Home = std::filesystem::current_path().string();
    testsupport::TempDir Dir;
    // The chat program, listening on the link in the game's directory.
    std::optional<testsupport::ChatSide> Chat{std::in_place, Dir.Path()};
    HouseWorld World;
    HouseClass* A = nullptr;
    HouseClass* B = nullptr;
};

TEST_F(Results, ALostGameIsReportedOnceAndCopiedToAFile)
{
    B->IsDefeated = 1;
    A->Statistics[STAT_BUILDINGS_CAPTURED]->Increment(5);
    Stop_Game_Timer();
    Send_Statistics_Packet();
    EXPECT_EQ(ResultsSent, 1);
    Bytes wire = Packet_File();
    ASSERT_GE(wire.size(), 4u);
    auto sent = Chat->Packets();
    ASSERT_EQ(sent.size(), 1u) << "sent over the link";
    EXPECT_EQ(sent[0], platform::Chat_Make_Packet(CHAT_GAME_RESULTS, wire.data(), wire.size()))
        << "the file holds what the chat program took";
    EXPECT_EQ(int((wire[0] << 8) | wire[1]), int(wire.size()));
    EXPECT_EQ(std::string(wire.begin() + 4, wire.begin() + 8), "HRV2") << "the last field added comes first";
    EXPECT_EQ(std::string(wire.end() - 12, wire.end() - 8), "TYPE");

    TaggedPacketClass read(wire.data(), int(wire.size()));
    char completion = 0;
    ASSERT_TRUE(read.Get_Field("CMPL", completion));
    EXPECT_EQ(completion, 1) << "the second player was defeated";
    char scenario[40];
    ASSERT_TRUE(read.Get_Field("SCEN", scenario, int(sizeof(scenario))));
    EXPECT_STREQ(scenario, "Nulls-Ville");
    int32_t credits = 0;
    ASSERT_TRUE(read.Get_Field("CRD1", credits));
    EXPECT_EQ(credits, 1234);
    char name[13];
    ASSERT_TRUE(read.Get_Field("NAM2", name, int(sizeof(name))));
    EXPECT_STREQ(name, "Bob");
    uint32_t captured[84] = {};
    int length = int(sizeof(captured));
    ASSERT_TRUE(read.Get_Field("BLC1", static_cast<void*>(captured), length));
    EXPECT_EQ(length, 84 * 4);
    // The single count goes out as 00 00 00 01, which a little-endian machine reads back as
    // 0x01000000.
    EXPECT_EQ(captured[5], 0x01000000u) << "each counter big-endian";
    // The report needs the counters in network order, but the house goes on using them, so they
    // must be in the machine's order again afterwards.
    EXPECT_EQ(A->Statistics[STAT_BUILDINGS_CAPTURED]->Value(5), 1) << "the house's counters are as they were";
    EXPECT_FALSE(A->Statistics[STAT_BUILDINGS_CAPTURED]->Is_Network_Order());
    // Starts at -1 so that the 0 can only come from the packet. With no seconds to divide by, the
    // rate has to be set to 0 outright.
    int32_t fps = -1;
    ASSERT_TRUE(read.Get_Field("AFPS", fps));
    EXPECT_EQ(fps, 0) << "a game of no seconds has no rate";
}

TEST_F(Results, AnOpenOutcomeIsHeldUntilTheFrameLoopEnds)
{
    // B has a result but is not defeated, so the report is built and cached, and neither the file
    // nor ResultsSent shows it yet.
    B->ResultFlag = 1;
    Send_Statistics_Packet();
    EXPECT_EQ(ResultsSent, 0);
    ASSERT_NE(CachedResults, nullptr);
    int held = CachedResultsLength;
    EXPECT_TRUE(Packet_File().empty());
    Send_Held_Results();
    EXPECT_EQ(ResultsSent, 1);
    EXPECT_EQ(CachedResults, nullptr);
    EXPECT_EQ(int(Packet_File().size()), held);
    // Nothing is held any more, so a second call leaves the file alone.
    Send_Held_Results();
    EXPECT_EQ(int(Packet_File().size()), held);
}

TEST_F(Results, AReportNoChatProgramTookLeavesNoFile)
{
    // A chat program that refuses the report, then none at all: the tries
    // are given up, and no file passes for a delivered report.
    for (bool refusing : {true, false}) {
        // The link is closed first, so the new report cannot go over a connection to the earlier
        // chat program. Only the first pass then puts a program, the refusing one, in its place.
        platform::Chat_Link_Close();
        Chat.reset();
        if (refusing) Chat.emplace(Dir.Path(), 0600, false);
        Start_Game_Results();
        B->IsDefeated = 1;
        Send_Statistics_Packet();
        // The report counts as sent although nobody took it, which ends the tries. The missing
        // file is what tells the two apart.
        EXPECT_EQ(ResultsSent, 1) << refusing;
        EXPECT_TRUE(Packet_File().empty()) << refusing;
    }
}

TEST_F(Results, CompletionCodes)
{
    // Each step adds to the state the one before left, which shows what outranks what: too few
    // human houses first, then a lost connection, then a defeat. A's defeat gives 4, where B's
    // gives 1 in the report of the lost game.
    EXPECT_EQ(Game_Completion_Code(), -1) << "nobody has won or lost";
    A->IsDefeated = 1;
    EXPECT_EQ(Game_Completion_Code(), 4);
    ConnectionLost = 1;
    EXPECT_EQ(Game_Completion_Code(), 0);
    B->IsHuman = 0;
    EXPECT_EQ(Game_Completion_Code(), -1) << "one human house";
}

}  // namespace
