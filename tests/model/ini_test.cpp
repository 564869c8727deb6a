/*
 * Exercises the INI reader and writer from outside: text goes in through an in-memory straw, comes
 * back through the typed getters, and is written out again through a pipe or a disk file. The
 * three helpers wrap those routes so that the tests compare plain strings. Several tests are
 * tables, where each row fills an INI object of its own, so no row sees the entries of another.
 * Others change one object step by step, and there the order of the statements matters.
 */
#include "model/ini.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/buffpipe.h"
#include "library/buffstraw.h"
#include "library/diskfile.h"
#include "support/testsupport.h"
#include "tools/datakit/iniwriter.h"

namespace {

// Parse's answer is passed on unchanged, because a refusal is itself a result under test: text
// without a section header gives false.
bool Parse_Text(INIClass& ini, const std::string& text)
{
    BufferStrawClass straw(text.data(), static_cast<int>(text.size()));
    return ini.Parse(straw);
}

// Write's return value is the number of bytes produced. Cutting the string to it drops the zero
// filling, which would otherwise make every comparison fail.
std::string Written(const INIClass& ini)
{
    std::string out(1 << 16, '\0');
    BufferPipeClass pipe(out.data(), static_cast<int>(out.size()));
    int count = ini.Write(pipe);
    out.resize(count);
    return out;
}

// The marked default tells a missing entry from real text. Values longer than 255 characters come
// back cut.
std::string Value(const INIClass& ini, const char* section, const char* entry)
{
    char buffer[256];
    ini.Get_String(section, entry, "<absent>", buffer, sizeof(buffer));
    return buffer;
}

TEST(IniText, ReadingRules)
{
    INIClass ini;
    // 128 characters, so that with "L=" the line is 130 long. The reader keeps 127 of them, which
    // leaves 125 for the value.
    std::string long_value(130 - 2, 'v');
    ASSERT_TRUE(Parse_Text(ini,
                           "ignored=before any header\r\n"
                           "[Basic] extra\r\n"
                           "  Name = Some Value ; note\r\n"
                           "a=1\r\n"
                           "a=2\r\n"
                           "=no name\r\n"
                           "no equals\r\n"
                           "empty=\r\n"
                           "; only a comment\r\n"
                           "eq=x=y\r\n"
                           "[Lonely]\r\n"
                           "[BASIC]\n"
                           "L=" + long_value + "\n"
                           "kept=no line feed"));
    EXPECT_EQ(Value(ini, "Basic", "Name"), "Some Value");
    // Both "a" lines are stored, and a lookup by name finds the first.
    EXPECT_EQ(ini.Get_Int("Basic", "a", 0), 1);
    // Name, a, a and eq. The lines with no name, no equals sign, no value or just a comment add
    // nothing, so eq stands at index 3.
    EXPECT_EQ(ini.Entry_Count("Basic"), 4);
    // Only the first equals sign splits the line; later ones belong to the value.
    EXPECT_EQ(Value(ini, "Basic", "eq"), "x=y");
    EXPECT_EQ(Value(ini, "Basic", "empty"), "<absent>");
    EXPECT_EQ(ini.Find_Section("Lonely"), nullptr);  // a header right before another gives no section
    EXPECT_EQ(Value(ini, "BASIC", "L").size(), 125u);  // the line keeps 127 characters
    EXPECT_EQ(Value(ini, "BASIC", "kept"), "no line feed");  // the last line needs no line feed
    // Section names are case-sensitive: Basic and BASIC are two sections with their own entries.
    EXPECT_EQ(ini.Section_Count(), 2);
    EXPECT_STREQ(ini.Get_Entry("Basic", 3), "eq");
    EXPECT_EQ(ini.Get_Entry("Basic", 4), nullptr);
    EXPECT_EQ(ini.Get_Entry("Nowhere", 0), nullptr);

    // Lines before the first header are skipped, but a text without any header makes Parse fail.
    INIClass headless;
    EXPECT_FALSE(Parse_Text(headless, "a=1\r\nb=2\r\n"));
}

TEST(IniText, WriterRoundTripAndSaveOrder)
{
    datakit::IniWriter writer;
    writer.Section("General").Entry("Gravity", 3).Entry("Name", "A B C");
    writer.Section("Maximums").Entry("Weapon", 34).Entry("Flag", true);
    // Going back to a section already begun adds to it: Late comes out under the first General
    // block, ahead of Maximums.
    writer.Section("General").Entry("Late", "x");
    ASSERT_EQ(writer.Problems(), "");
    INIClass ini;
    ASSERT_TRUE(Parse_Text(ini, writer.Text()));
    EXPECT_EQ(Written(ini), writer.Text());
    EXPECT_EQ(Written(ini),
              "[General]\r\nGravity=3\r\nName=A B C\r\nLate=x\r\n\r\n[Maximums]\r\nWeapon=34\r\nFlag=yes\r\n\r\n");

    testsupport::TempDir dir;
    std::string path = dir.File("OUT.INI");
    DiskFileClass file(path.c_str());
    EXPECT_EQ(ini.Save(file), static_cast<int>(writer.Text().size()));
    // A new INI object and a new file object, so the result can come only from what is on disk.
    INIClass again;
    DiskFileClass reread(path.c_str());
    ASSERT_TRUE(again.Load(reread));
    EXPECT_EQ(Written(again), writer.Text());
}

TEST(IniText, WriterReportsWhatTheReaderWouldLose)
{
    datakit::IniWriter writer;
    // One entry for each loss: a semicolon would start a comment, an empty value is dropped by the
    // reader, 130 characters overrun the line limit, and a second "a" would be hidden behind the
    // first.
    writer.Section("S").Entry("a", "1;2").Entry("b", "").Entry("c", std::string(130, 'x')).Entry("a", "3");
    std::string problems = writer.Problems();
    EXPECT_NE(problems.find("[S] a: a ';'"), std::string::npos) << problems;
    EXPECT_NE(problems.find("[S] b: empty"), std::string::npos) << problems;
    EXPECT_NE(problems.find("[S] c: line longer"), std::string::npos) << problems;
    EXPECT_NE(problems.find("[S] a: given twice"), std::string::npos) << problems;
}

TEST(IniText, SectionsAndEntriesByName)
{
    INIClass ini;
    ASSERT_TRUE(Parse_Text(ini, "[Basic]\nA=1\nB=2\n[BASIC]\nA=3\n"));
    EXPECT_EQ(ini.Get_Int("Basic", "A"), 1);
    EXPECT_EQ(ini.Get_Int("BASIC", "A"), 3);
    EXPECT_EQ(ini.Get_Int("basic", "A", -1), -1);

    EXPECT_TRUE(ini.Put_String("Basic", "A", "9"));  // replaced entries move to the end
    EXPECT_STREQ(ini.Get_Entry("Basic", 1), "A");
    // Empty or null text removes the entry instead of storing it. The section stays, and is
    // written as a bare header.
    EXPECT_TRUE(ini.Put_String("Basic", "A", ""));
    EXPECT_TRUE(ini.Put_String("Basic", "B", nullptr));
    EXPECT_NE(ini.Find_Section("Basic"), nullptr);
    EXPECT_EQ(ini.Entry_Count("Basic"), 0);
    EXPECT_EQ(Written(ini), "[Basic]\r\n\r\n[BASIC]\r\nA=3\r\n\r\n");
    EXPECT_FALSE(ini.Put_String(nullptr, "A", "1"));
    EXPECT_FALSE(ini.Put_String("Basic", nullptr, "1"));

    EXPECT_TRUE(ini.Put_String("New", "K", "v"));
    EXPECT_EQ(Value(ini, "New", "K"), "v");
    // Clear narrows with its arguments: section and entry remove one entry and keep the section, a
    // section alone removes it whole, and no argument empties everything.
    EXPECT_TRUE(ini.Clear("New", "K"));
    EXPECT_EQ(ini.Entry_Count("New"), 0);
    EXPECT_TRUE(ini.Clear("New"));
    EXPECT_EQ(ini.Find_Section("New"), nullptr);
    EXPECT_TRUE(ini.Clear());
    EXPECT_EQ(ini.Section_Count(), 0);
}

TEST(IniText, GetStringCutsTrimsAndDefaults)
{
    INIClass ini;
    ASSERT_TRUE(Parse_Text(ini, "[S]\nK=abcdef\n"));
    // Size 4 leaves room for three characters and the terminator. The old contents would show if a
    // call left the buffer unwritten.
    char buffer[4] = "zzz";
    EXPECT_EQ(ini.Get_String("S", "K", "d", buffer, 4), 3);
    EXPECT_STREQ(buffer, "abc");
    // The cut comes before the trimming; the other way round the result would be "pad".
    EXPECT_EQ(ini.Get_String("S", "X", "  pad  ", buffer, 4), 1);  // "  p" trimmed
    EXPECT_STREQ(buffer, "p");
    EXPECT_EQ(ini.Get_String("S", "X", nullptr, buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(ini.Get_String(nullptr, "K", "dflt", buffer, 4), 3);
    EXPECT_STREQ(buffer, "dfl");
}

TEST(IniText, IntegerHexAndBooleanTextForms)
{
    // In the Int and Hex columns -7 is the default handed to the getter, meaning that no number
    // was read. It differs from 0, which is what Get_Int gives for words such as "maybe".
    struct Case {
        const char* Text;
        int Int;
        int Hex;
        int Bool;  // -1 the default
    };
    // Get_Int takes a leading $ or a trailing h as hexadecimal and otherwise reads leading decimal
    // digits, so "12abc" is 12. Get_Hex knows no $ but stops at the first character that is no hex
    // digit: "False" gives 0xFA. Get_Bool goes by the first character, which makes "12abc" true
    // and "Nope" false.
    const Case cases[] = {
        {"$1F", 31, -7, -1},  {"1Fh", 31, 31, 1},    {"1FH", 31, 31, 1},   {"31", 31, 49, -1},
        {"12abc", 12, 0x12ABC, 1}, {"-5", -5, -5, -1}, {"+7", 7, 7, -1},  {"abc", 0, 0xABC, -1},
        {"$zz", -7, -7, -1},  {"xyzh", -7, -7, -1},  {"yes", 0, -7, 1},    {"True", 0, -7, 1},
        {"1", 1, 1, 1},       {"no", 0, -7, 0},      {"False", 0, 0xFA, 0}, {"0", 0, 0, 0},
        {"maybe", 0, -7, -1}, {"Nope", 0, -7, 0},
    };
    for (const Case& c : cases) {
        INIClass ini;
        ASSERT_TRUE(ini.Put_String("S", "K", c.Text));
        EXPECT_EQ(ini.Get_Int("S", "K", -7), c.Int) << c.Text;
        EXPECT_EQ(ini.Get_Hex("S", "K", -7), c.Hex) << c.Text;
        // Asking with both defaults proves that a row marked -1 returns the default and not a
        // fixed answer.
        EXPECT_EQ(ini.Get_Bool("S", "K", true), c.Bool == -1 ? true : c.Bool == 1) << c.Text;
        EXPECT_EQ(ini.Get_Bool("S", "K", false), c.Bool == -1 ? false : c.Bool == 1) << c.Text;
    }
    INIClass ini;
    EXPECT_EQ(ini.Get_Int("S", "absent", 5), 5);
    EXPECT_EQ(ini.Get_Hex("S", "absent", 6), 6);
    EXPECT_TRUE(ini.Get_Bool("S", "absent", true));
}

TEST(IniText, NumericPutForms)
{
    struct Case {
        int Form;
        int Value;
        const char* Text;
    };
    // Form 1 appends h, form 2 puts $ in front, and others such as 7 fall back to decimal. In form
    // 2, -1 is written as its 32-bit pattern and has to read back as -1.
    const Case cases[] = {{0, 31, "31"}, {1, 31, "1Fh"}, {2, 31, "$1F"}, {7, -4, "-4"}, {0, -1, "-1"}, {2, -1, "$FFFFFFFF"}};
    for (const Case& c : cases) {
        INIClass ini;
        ini.Put_Int("S", "K", c.Value, c.Form);
        EXPECT_EQ(Value(ini, "S", "K"), c.Text);
        EXPECT_EQ(ini.Get_Int("S", "K", 0), c.Value) << c.Text;
    }
    INIClass ini;
    ini.Put_Hex("S", "H", 255);
    // Bare digits without $ or h, so Get_Hex is the getter that reads them back.
    EXPECT_EQ(Value(ini, "S", "H"), "FF");
    ini.Put_Bool("S", "B", true);
    EXPECT_EQ(Value(ini, "S", "B"), "yes");
    ini.Put_Bool("S", "B", false);
    EXPECT_EQ(Value(ini, "S", "B"), "no");
}

TEST(IniText, FixedTextForms)
{
    struct Case {
        const char* Text;
        int Raw;
    };
    // Raw values are 256ths: 1.75 * 256 = 448, and 150% is 1.5 * 256 = 384.
    const Case cases[] = {{"0.5", 128}, {"50%", 128}, {"1.75", 448}, {".25", 64}, {"2", 512}, {"150%", 384}};
    for (const Case& c : cases) {
        INIClass ini;
        ini.Put_String("S", "K", c.Text);
        // The default of 1 matches no row, so text that fails to read cannot pass by chance.
        EXPECT_EQ(ini.Get_Fixed("S", "K", FixedClass::From_Raw(1)).Raw(), c.Raw) << c.Text;
    }
    INIClass ini;
    EXPECT_EQ(ini.Get_Fixed("S", "absent", FixedClass::From_Raw(77)).Raw(), 77);
    ini.Put_Fixed("S", "K", FixedClass::From_Raw(448));
    EXPECT_EQ(Value(ini, "S", "K"), "1.75");
}

TEST(IniText, TextBlocksBreakAtWhiteSpaceAndKeepUnbrokenText)
{
    std::string words;
    for (int i = 0; i < 40; ++i) {
        words += "word" + std::to_string(i) + " ";
    }
    INIClass ini;
    ASSERT_TRUE(ini.Put_Text_Block("Briefing", words.c_str()));
    ASSERT_GT(ini.Entry_Count("Briefing"), 1);
    for (int i = 0; i < ini.Entry_Count("Briefing"); ++i) {
        // Pieces are stored under the names "1", "2" and so on, one above their index.
        std::string piece = Value(ini, "Briefing", std::to_string(i + 1).c_str());
        EXPECT_LE(piece.size(), 74u);
        EXPECT_NE(piece.back(), ' ');
    }
    char joined[1024];
    // The words make 270 characters, ten of 6 and thirty of 7. The space at the very end is lost,
    // which leaves 269.
    EXPECT_EQ(ini.Get_Text_Block("Briefing", joined, sizeof(joined)), static_cast<int>(words.size() - 1));
    EXPECT_EQ(std::string(joined) + " ", words);

    // A text with no white space to break at is kept whole, in pieces.
    std::string solid(200, 'x');
    ASSERT_TRUE(ini.Put_Text_Block("Solid", solid.c_str()));
    std::string back;
    for (int i = 0; i < ini.Entry_Count("Solid"); ++i) {
        back += Value(ini, "Solid", std::to_string(i + 1).c_str());
    }
    EXPECT_EQ(back, solid);

    char small[8];
    // Seven characters and the terminator. With size 1 only the terminator fits.
    EXPECT_EQ(ini.Get_Text_Block("Briefing", small, sizeof(small)), 7);
    EXPECT_STREQ(small, "word0 w");
    EXPECT_EQ(ini.Get_Text_Block("Briefing", small, 1), 0);
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(ini.Put_Text_Block(nullptr, "x"));
}

TEST(IniText, Base64BlocksRoundTrip)
{
    std::vector<uint8_t> data(200);
    for (size_t i = 0; i < data.size(); ++i) {
        // 37 is odd, so the 200 bytes all differ and a lost or swapped one shows.
        data[i] = static_cast<uint8_t>(i * 37 + 5);
    }
    INIClass ini;
    ASSERT_TRUE(ini.Put_Base64_Block("Pack", data.data(), static_cast<int>(data.size())));
    EXPECT_EQ(Value(ini, "Pack", "1").size(), 70u);
    // 200 bytes make 67 groups of four characters. At 70 a line that is three full lines and one
    // of 58.
    EXPECT_EQ(ini.Entry_Count("Pack"), 4);  // 268 characters
    std::vector<uint8_t> back(300);
    EXPECT_EQ(ini.Get_Base64_Block("Pack", back.data(), static_cast<int>(back.size())), 200);
    back.resize(200);
    EXPECT_EQ(back, data);
    uint8_t few[10];
    // Ten bytes end inside a group of three, so decoding has to stop partway through a group.
    EXPECT_EQ(ini.Get_Base64_Block("Pack", few, sizeof(few)), 10);
    EXPECT_EQ(few[9], data[9]);
    EXPECT_FALSE(ini.Put_Base64_Block("Pack", nullptr, 3));
    EXPECT_FALSE(ini.Put_Base64_Block("Pack", data.data(), 0));
    EXPECT_EQ(ini.Get_Base64_Block(nullptr, few, sizeof(few)), 0);
}

TEST(IniText, StripComment)
{
    // An array, since the text is changed in place. Spaces are trimmed only when a semicolon is
    // found.
    char text[] = "  value ; comment";
    INIClass::Strip_Comment(text);
    EXPECT_STREQ(text, "value");
    char plain[] = "  untouched  ";
    INIClass::Strip_Comment(plain);
    EXPECT_STREQ(plain, "  untouched  ");
}

}  // namespace
