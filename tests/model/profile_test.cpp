/*
 * Checks the functions that look up and edit INI text in a plain character buffer, then the reader
 * that fills a settings record from a disk file. The lookups leave the text alone and copy the
 * answer into a buffer, while the puts rewrite the text where it stands, so each put works on what
 * the one before it left. The tests share no state, as each builds its own text or temporary file.
 */
#include "model/profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/diskfile.h"
#include "support/testsupport.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/iniwriter.h"

namespace {

TEST(ProfileText, GetIgnoresCaseAndNeedsTheWholeName)
{
    // PortB stands before Port, so a lookup that matched only the start of a name would answer 7
    // for Port. Both sections hold an Address, which shows that a search stays inside its own
    // section.
    const char* text =
        "[Internet]\r\nAddress=host\r\nPortB=7\r\nPort = 1234 \r\nEmpty=\r\n\r\n[Other]\r\nAddress=elsewhere\r\n";
    char buffer[64];
    EXPECT_NE(Profile_Get_String("internet", "ADDRESS", "dflt", buffer, sizeof(buffer), text), nullptr);
    EXPECT_STREQ(buffer, "host");
    EXPECT_EQ(Profile_Get_Int("Internet", "Port", -1, text), 1234);
    EXPECT_EQ(Profile_Get_Int("Internet", "PortB", -1, text), 7);
    // An entry with nothing after the equals sign counts as no number and gives the default, just
    // as an absent one does.
    EXPECT_EQ(Profile_Get_Int("Internet", "Empty", -1, text), -1);
    EXPECT_EQ(Profile_Get_Int("Internet", "Absent", -1, text), -1);
    // The null result tells the caller that nothing was found, yet the buffer still receives the
    // default and can be used either way.
    EXPECT_EQ(Profile_Get_String("Internet", "Absent", "dflt", buffer, sizeof(buffer), text), nullptr);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(Profile_Get_String("Missing", "Address", "d", buffer, sizeof(buffer), text), nullptr);
    Profile_Get_String("Other", "Address", "d", buffer, sizeof(buffer), text);
    EXPECT_STREQ(buffer, "elsewhere");
    // The size counts the terminator, so 3 leaves room for two characters of "host".
    Profile_Get_String("Internet", "Address", "d", buffer, 3, text);
    EXPECT_STREQ(buffer, "ho");
    EXPECT_EQ(Profile_Get_Hex("Internet", "PortB", text), 7);
    EXPECT_EQ(Profile_Get_Hex("Internet", "Address", text), 0);
}

TEST(ProfileText, ListingForm)
{
    const char* text = "[S]\r\nA=1\r\nB=2\r\n\r\n[T]\r\nC=3\r\n";
    char buffer[32];
    // The filler proves that the zero bytes compared below were written by the call and were not
    // there before.
    std::memset(buffer, 'x', sizeof(buffer));
    // A null entry name asks for the names in the section instead of one value.
    const char* content = Profile_Get_String("S", nullptr, nullptr, buffer, sizeof(buffer), text);
    // "[S]" and its line end take 5 characters, so the result points at the first entry.
    EXPECT_EQ(content, text + 5);
    // The names lie one after another, each with its own terminator, and more zero bytes close the
    // list. The explicit length of 6 is needed because a plain string compare would stop after
    // "A".
    EXPECT_EQ(std::string(buffer, 6), std::string("A\0B\0\0\0", 6));
}

TEST(ProfileText, PutReplacesInPlaceAndAppendsNewSections)
{
    char text[256] = "[Internet]\r\nAddress=host\r\nPort=1\r\n\r\n[Last]\r\nX=1\r\n";
    EXPECT_TRUE(Profile_Put_String("Internet", "Address", "example", text, sizeof(text)));
    EXPECT_STREQ(text, "[Internet]\r\nAddress=example\r\nPort=1\r\n\r\n[Last]\r\nX=1\r\n");
    EXPECT_TRUE(Profile_Put_Int("Fresh", "Count", 42, text, sizeof(text)));
    EXPECT_STREQ(text, "[Internet]\r\nAddress=example\r\nPort=1\r\n\r\n[Last]\r\nX=1\r\n\r\n[Fresh]\r\nCount=42\r\n");
    // A new entry goes directly below the section header, ahead of the older entries.
    EXPECT_TRUE(Profile_Put_String("Internet", "New", "v", text, sizeof(text)));
    EXPECT_EQ(std::string(text).find("[Internet]\r\nNew=v\r\nAddress=example\r\n"), 0u);
    // A null value removes the entry; a null entry name, further down, empties the section but
    // keeps its header.
    EXPECT_TRUE(Profile_Put_String("Internet", "Port", nullptr, text, sizeof(text)));
    EXPECT_EQ(std::string(text).find("Port="), std::string::npos);
    EXPECT_TRUE(Profile_Put_String("Internet", nullptr, nullptr, text, sizeof(text)));
    EXPECT_EQ(std::string(text).find("[Internet]\r\n\r\n[Last]"), 0u);
}

TEST(ProfileText, PutNeverWritesPastTheBuffer)
{
    char text[40] = "[S]\r\nA=1\r\n";
    std::string before = text;
    // The entry line alone needs 32 characters on top of the 10 already there, more than the 40
    // available. The put must refuse before it changes anything.
    EXPECT_FALSE(Profile_Put_String("Section", "Name", "a value that does not fit", text, sizeof(text)));
    EXPECT_EQ(before, text);
    EXPECT_TRUE(Profile_Put_String("S", "A", "22", text, sizeof(text)));
    EXPECT_STREQ(text, "[S]\r\nA=22\r\n");
    EXPECT_TRUE(Profile_Put_String(nullptr, "A", "1", text, sizeof(text)));
}

// A put that reports success reads back, whatever the text around it: a
// header at the very end of the text, a line of one space after it; a
// value that cannot be read back as written is refused and changes nothing.
TEST(ProfileText, APutThatSucceedsReadsBack)
{
    struct Case {
        const char* What;
        const char* Text;
        const char* Value;
        bool Put;
    };
    const Case cases[] = {
        {"header at the end", "[S]", "v", true},
        {"header and one space", "[S]\r\n ", "v", true},
        {"header then a line of one space", "[S]\r\n \r\n", "v", true},
        {"header ending without a line feed", "[S]\r", "v", true},
        {"plain", "[S]\r\nA=1\r\n", "v", true},
        {"a value over two lines", "[S]\r\n", "one\r\nN=two", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        char text[128] = {};
        std::strcpy(text, c.Text);
        const std::string before = text;
        ASSERT_EQ(Profile_Put_String("S", "N", c.Value, text, sizeof(text)), c.Put) << text;
        char back[32];
        if (c.Put) {
            ASSERT_NE(Profile_Get_String("S", "N", "", back, sizeof(back), text), nullptr) << text;
            EXPECT_STREQ(back, c.Value) << text;
        } else {
            EXPECT_EQ(before, text);
        }
    }
}

TEST(ProfileText, SoundSettings)
{
    testsupport::TempDir dir;
    datakit::IniWriter writer;
    // Card is read as hexadecimal, so "1A" becomes 0x1A, while IRQ and Speed are read as decimal.
    writer.Section("Sound").Entry("Card", "1A").Entry("IRQ", 5).Entry("Speed", 22050);
    writer.Section("Language").Entry("Language", "ENGLISH");
    std::string text = writer.Text();
    ASSERT_TRUE(datakit::Write_File(dir.File("S.INI"), std::vector<uint8_t>(text.begin(), text.end())));
    std::string first_path = dir.File("S.INI");
    DiskFileClass file(first_path.c_str());
    SoundSettingsType settings{};
    EXPECT_FALSE(Read_Sound_Settings(file, settings));
    EXPECT_EQ(settings.Card, 0x1A);
    EXPECT_EQ(settings.IRQ, 5);
    EXPECT_EQ(settings.Speed, 22050);
    EXPECT_STREQ(settings.Language, "ENG");

    writer = datakit::IniWriter();
    writer.Section("Other").Entry("A", 1);
    text = writer.Text();
    ASSERT_TRUE(datakit::Write_File(dir.File("T.INI"), std::vector<uint8_t>(text.begin(), text.end())));
    std::string second_path = dir.File("T.INI");
    DiskFileClass other(second_path.c_str());
    // The record still holds the first file's values, so the empty Language shows that the reader
    // overwrites it even when the section is absent.
    EXPECT_TRUE(Read_Sound_Settings(other, settings));
    EXPECT_STREQ(settings.Language, "");
}

}  // namespace
