// The session's settings, its part of saved games and recordings, and the
// connections it makes for a network game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/buffpipe.h"
#include "library/buffstraw.h"
#include "library/memfile.h"
#include "net/session.h"
#include "support/testsupport.h"

namespace {

// Runs a session test inside a temporary directory of its own. The session's settings and scenario
// calls take no path, so the working directory decides which VANTREL.INI, packages and maps they
// meet. Home is read while the fixture is built, before SetUp moves away, and TearDown goes back
// there before the members, Dir among them, are destroyed.
class SessionFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(chdir(Dir.Path().c_str()), 0); }
    void TearDown() override { ASSERT_EQ(chdir(Home.c_str()), 0); }
    void Write(const char* name, const std::string& text) const
    {
        // Binary mode keeps the bytes as given, and the stream closes on return, so a session that
        // reads next finds the whole text.
        std::ofstream out(Dir.File(name), std::ios::binary);
        out << text;
    }
    std::string Read(const char* name) const
    {
        std::ifstream in(Dir.File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string Home = std::filesystem::current_path().string();
    testsupport::TempDir Dir;
};

TEST_F(SessionFiles, SettingsAreReadWithTheirDefaultsAndWrittenBack)
{
    // Bob's entry stops after the number, so his other fields must come from defaults; Carol's
    // fills all nine. There is no section of modem init strings, which brings out the built-in
    // one.
    Write("VANTREL.INI",
          "[Options]\nGameSpeed=2\n"
          "[MultiPlayer]\nHandle=Alice\nColor=3\n"
          "[SerialDefaults]\nPort=3F8h\nIRQ=0\nBaud=19200\nDialMethod=X\n"
          "[PhoneBook]\n000=bob|555-1234\n001=Carol|99|2e8|5|9600|P|1|2|*70\n");
    SessionClass session;
    session.Read_Settings();
    EXPECT_STREQ(session.Handle, "Alice");
    EXPECT_EQ(session.PreferredColor, 3);
    EXPECT_EQ(session.PlayerHouse, 8);
    EXPECT_EQ(session.PhoneIndex, -1);
    // The file's 3F8h and 19200 are dropped along with the IRQ: port, IRQ and baud fall back
    // together to 0, -1 and -1.
    EXPECT_EQ(int(session.SerialSettings.Port), 0) << "an IRQ of 0 resets the port";
    EXPECT_EQ(int(session.SerialSettings.IRQ), -1);
    EXPECT_EQ(int(session.SerialSettings.Baud), -1);
    EXPECT_EQ(session.SerialSettings.DialMethod, 0) << "an unknown method dials by tone";
    EXPECT_EQ(int(session.SerialSettings.CallWaitStringIndex), 3);
    ASSERT_EQ(session.InitStrings.Count(), 1);
    EXPECT_STREQ(session.InitStrings[0]->Text, "ATZ");
    ASSERT_EQ(session.PhoneBook.Count(), 2);
    const PhoneEntry& bob = *session.PhoneBook[0];
    // Names are raised to upper case on reading, so the text written back differs from the text
    // first read.
    EXPECT_STREQ(bob.Name, "BOB");
    EXPECT_STREQ(bob.Number, "555-1234");
    EXPECT_EQ(int(bob.Settings.IRQ), -1);
    EXPECT_EQ(int(bob.Settings.Baud), -1);
    EXPECT_EQ(int(bob.Settings.CallWaitStringIndex), 3);
    const PhoneEntry& carol = *session.PhoneBook[1];
    // Phone book ports are hexadecimal without a suffix: 2e8 is 0x2E8, while the defaults section
    // writes its port with a trailing h.
    EXPECT_EQ(int(carol.Settings.Port), 0x2E8);
    EXPECT_EQ(carol.Settings.DialMethod, 1);
    EXPECT_STREQ(carol.Settings.CallWaitString, "*70");

    session.Write_Settings();
    std::string text = Read("VANTREL.INI");
    EXPECT_NE(text.find("GameSpeed=2"), std::string::npos) << "other sections stay";
    EXPECT_NE(text.find("Port=0h"), std::string::npos);
    EXPECT_NE(text.find("000=ATZ"), std::string::npos);
    // The phone book goes from the last entry to the first, each under its
    // own position.
    size_t carol_at = text.find("001=CAROL|99|2e8|5|9600|P|1|2|*70");
    // Bob's missing fields are now spelled out: port 0, IRQ and baud -1, T for tone, init string
    // 0, call-wait choice 3. The closing bar stands before an empty call-wait string.
    size_t bob_at = text.find("000=BOB|555-1234|0|-1|-1|T|0|3|");
    ASSERT_NE(carol_at, std::string::npos);
    ASSERT_NE(bob_at, std::string::npos);
    EXPECT_LT(carol_at, bob_at);

    // A fresh session can have these values only from the file, so this checks that the written
    // form reads back.
    SessionClass again;
    again.Read_Settings();
    ASSERT_EQ(again.PhoneBook.Count(), 2);
    // Carol was written first but is still entry 1, so the reversed order in the file does not
    // reverse the book.
    const PhoneEntry& carol_again = *again.PhoneBook[1];
    EXPECT_STREQ(carol_again.Name, "CAROL");
    EXPECT_STREQ(carol_again.Number, "99");
    EXPECT_EQ(int(carol_again.Settings.Port), 0x2E8);
    EXPECT_EQ(int(carol_again.Settings.IRQ), 5);
    EXPECT_EQ(int(carol_again.Settings.Baud), 9600);
    EXPECT_EQ(carol_again.Settings.DialMethod, 1);
    EXPECT_EQ(int(carol_again.Settings.InitStringIndex), 1);
    EXPECT_EQ(int(carol_again.Settings.CallWaitStringIndex), 2);
    EXPECT_STREQ(carol_again.Settings.CallWaitString, "*70");
}

TEST_F(SessionFiles, ScenarioPackagesAndMapsMakeTheScenarioList)
{
    // A package lists scenarios by file name and title in one section, while a loose map carries
    // its own title and digest. The second map has neither, to bring out the substitutes.
    Write("EXTRA.PKT", "[Missions]\nSCMX1EA=Extra One\nSCMX2EA=Extra Two\n");
    Write("duel.mpr", "[Basic]\nName=The Duel\n[Digest]\n1=abcdef\n");
    Write("plain.mpr", "[Basic]\n");
    SessionClass session;
    session.Read_Scenario_Descriptions();
    std::vector<std::string> files;
    for (int i = 0; i < session.ScenarioList.Count(); ++i) files.emplace_back(session.ScenarioList[i]->FileName);
    // Compares names with their case and gives null when there is no match, hence an ASSERT before
    // the first use of a result.
    auto find = [&](const char* name) -> const ScenarioDescription* {
        for (int i = 0; i < session.ScenarioList.Count(); ++i) {
            if (std::strcmp(session.ScenarioList[i]->FileName, name) == 0) return session.ScenarioList[i];
        }
        return nullptr;
    };
    ASSERT_NE(find("SCMX2EA"), nullptr);
    EXPECT_STREQ(find("SCMX2EA")->Description, "Extra Two");
    ASSERT_NE(find("duel.mpr"), nullptr);
    EXPECT_STREQ(find("duel.mpr")->Description, "The Duel");
    EXPECT_STREQ(find("duel.mpr")->Digest, "abcdef");
    ASSERT_NE(find("plain.mpr"), nullptr);
    EXPECT_STREQ(find("plain.mpr")->Description, "No Name");
    EXPECT_STREQ(find("plain.mpr")->Digest, "No Digest");
}

TEST(SessionRecords, TheSavedPartIs39BytesAndAShortOneIsRefused)
{
    SessionClass session;
    session.PreferredColor = 2;
    session.Color = 5;
    session.PlayerHouse = 9;
    session.NumPlayers = 3;
    session.Credits = 7000;
    session.Goodies = true;
    session.UnitCount = 12;
    session.SavingGame = 1;
    uint8_t bytes[64] = {};
    BufferPipeClass pipe(bytes, sizeof(bytes));
    ASSERT_TRUE(session.Save(pipe));
    // Three single bytes come first, then four-byte integers, low byte first: 3 players is 3, 0,
    // 0, 0, and 7000 credits, 0x1B58, is 0x58, 0x1B, 0, 0 at offset 11.
    const uint8_t head[] = {2, 5, 9, 3, 0, 0, 0, 1, 0, 0, 0, 0x58, 0x1B, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, head, sizeof(head)), 0);
    EXPECT_EQ(bytes[38], 0) << "SavingGame's last byte";
    // SavingGame fills bytes 35 to 38, low byte first, so its 1 stands at 35.
    EXPECT_EQ(bytes[35], 1);
    EXPECT_EQ(bytes[39], 0) << "nothing after 39 bytes";

    SessionClass loaded;
    BufferStrawClass straw(bytes, 39);
    ASSERT_TRUE(loaded.Load(straw));
    EXPECT_EQ(loaded.Color, 5);
    EXPECT_EQ(loaded.Credits, 7000);
    EXPECT_TRUE(loaded.Goodies);
    EXPECT_EQ(loaded.SavingGame, 1);

    SessionClass cut;
    cut.Credits = 1;
    // One byte short. The credits at offsets 11 to 14 are still present, so a loader that filled
    // fields as it went would leave 7000 here instead of 1.
    BufferStrawClass short_straw(bytes, 38);
    EXPECT_FALSE(cut.Load(short_straw));
    EXPECT_EQ(cut.Credits, 1) << "nothing taken from a short record";
}

TEST(SessionRecords, ThePlayerListOfARecordingRoundTripsAndBadCountsAreRefused)
{
    SessionClass session;
    // Differs from the GAME_NORMAL of a new session, so the refusal cases below can tell whether a
    // failed read changed the type.
    session.Type = GAME_IPX;
    session.SendRate = 4;
    for (int i = 0; i < 2; ++i) {
        auto* node = new NetNode;
        node->Name[0] = 'P';
        node->Name[1] = char('0' + i);
        node->Color = uint8_t(i + 1);
        node->HouseID = int8_t(12 + i);
        node->LastHeard = 1000 + i;
        session.Players.Add(node);
    }
    std::vector<uint8_t> block(200, 0);
    {
        MemoryFileClass file(block.data(), int(block.size()));
        ASSERT_TRUE(file.Open(WRITE));
        ASSERT_TRUE(session.Write_Player_List(file));
        // A header of 49 bytes and 29 for each player: 107 bytes for two, well inside the 200 of
        // the block.
        EXPECT_EQ(file.Size(), 49 + 2 * 29);
    }
    EXPECT_EQ(block[45], 2) << "the player count";
    EXPECT_EQ(std::memcmp(&block[49], "P0", 2), 0);
    // The house is byte 24 of a player's record; the first player's is 12.
    EXPECT_EQ(block[49 + 24], 12);

    // Takes the bytes by value, so the block stays as written for the next case, and takes the
    // length apart from them, so a file can be cut short without resizing the buffer.
    auto read = [&](std::vector<uint8_t> bytes, int length, SessionClass& into) {
        MemoryFileClass file(bytes.data(), length);
        file.Open(READ);
        return into.Read_Player_List(file);
    };
    SessionClass back;
    ASSERT_TRUE(read(block, 49 + 58, back));
    ASSERT_EQ(back.Players.Count(), 2);
    EXPECT_STREQ(back.Players[1]->Name, "P1");
    EXPECT_EQ(int(back.Players[1]->LastHeard), 1001);
    EXPECT_EQ(back.Type, GAME_IPX);
    EXPECT_EQ(back.SendRate, 4);

    struct Case {
        const char* What;
        int Length;
        int Offset;
        uint8_t Value;
    };
    // The count is a four-byte integer at offset 45. Setting its top byte, at 48, to 0x7F turns 2
    // into 0x7F000002. The cut of 49 + 40 leaves one whole player and 11 bytes of the second.
    const Case cases[] = {
        {"cut in the header", 30, 0, 0},
        {"cut in a player", 49 + 40, 0, 0},
        {"nine players", 49 + 58, 45, 9},
        {"a huge count", 49 + 58, 48, 0x7F},
        {"an unknown game type", 49 + 58, 0, 6},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = block;
        // Offset 0 with value 0 means no byte is changed, only the length; the game type case also
        // has offset 0 but a value of 6, so it is applied.
        if (c.Offset != 0 || c.Value != 0) bad[size_t(c.Offset)] = c.Value;
        SessionClass into;
        // A player already in the list shows whether a refused read clears or extends it.
        into.Players.Add(new NetNode);
        EXPECT_FALSE(read(bad, c.Length, into)) << c.What;
        EXPECT_EQ(into.Players.Count(), 1) << c.What << ": the list stays";
        EXPECT_EQ(into.Type, GAME_NORMAL) << c.What;
    }
    std::vector<uint8_t> none = block;
    // Four bytes of 0xFF make the count -1. The file ends right after the header, so the read can
    // succeed only if it looks for no player records.
    none[45] = none[46] = none[47] = none[48] = 0xFF;
    SessionClass empty;
    EXPECT_TRUE(read(none, 49, empty)) << "a negative count reads no players";
    EXPECT_EQ(empty.Players.Count(), 0);
}

}  // namespace
