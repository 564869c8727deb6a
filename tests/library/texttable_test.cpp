/*
 * Takes texts through a writer and a reader and checks that they come back unchanged, or are
 * refused. The first half builds a table image with the datakit writer and looks texts up by
 * number in its raw bytes, so both sides must agree on the offset layout. The second half packs
 * certain character pairs into single bytes with the top bit set, and puts characters that would
 * clash with those behind an escape byte. Its two string helpers size the buffers and turn a
 * refusal into a test failure.
 */
#include "library/texttable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tools/datakit/textwriter.h"

namespace {

TEST(TextTable, WriterRoundTripFindsEveryText)
{
    // The 300-character text pushes "last" past offset 255, so both bytes of an offset count.
    std::vector<std::string> texts = {"", "Cancel", "Credits: %d", std::string(300, 'x'), "last"};
    auto table = datakit::Build_Text_Table(texts);
    ASSERT_TRUE(table);
    // Text 0 begins right after the offset array.
    EXPECT_EQ(Text_From_Table(table->data(), 0), reinterpret_cast<const char*>(table->data()) + 2 * texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_STREQ(Text_From_Table(table->data(), static_cast<int>(i)), texts[i].c_str()) << i;
    }
}

TEST(TextTable, NullTableNegativeNumberAndBuiltInTexts)
{
    auto table = datakit::Build_Text_Table(std::vector<std::string>{"", "one"});
    ASSERT_TRUE(table);
    EXPECT_EQ(Text_From_Table(nullptr, 1), nullptr);
    // Without a table even a number that has a built-in text gives null.
    EXPECT_EQ(Text_From_Table(nullptr, 4570), nullptr);
    EXPECT_EQ(Text_From_Table(table->data(), -1), nullptr);
    // The table holds only texts 0 and 1, so this text cannot come from its offsets.
    EXPECT_STREQ(Text_From_Table(table->data(), 4570), "Guest");
    EXPECT_STREQ(Text_From_Table(table->data(), 4567), "Internet H2H");
    EXPECT_STREQ(Text_From_Table(table->data(), 4588), "Resolving address of host...");
    EXPECT_EQ(Text_From_Table(table->data(), 4589), nullptr);
}

TEST(TextTable, WriterRefusesTablesPastSixteenBitOffsets)
{
    // The last text's offset must stay below 64 KiB.
    std::vector<std::string> fits = {std::string(65000, 'a'), "end"};
    // Two offsets take 4 bytes and the first text 65001 with its terminator, so "end" starts at
    // 65005, below 65536.
    EXPECT_TRUE(datakit::Build_Text_Table(fits));
    std::vector<std::string> too_big = {std::string(70000, 'a'), "end"};
    EXPECT_FALSE(datakit::Build_Text_Table(too_big));
}

TEST(TextTable, NumberedTextsFillTheGapsAndRefuseDoubles)
{
    // The entries come out of order, and the highest number, 3, sets the size: four texts, with 0
    // and 2 left empty.
    auto table = datakit::Build_Text_Table(std::vector<datakit::NumberedText>{{3, "three"}, {1, "one"}});
    ASSERT_TRUE(table);
    EXPECT_STREQ(Text_From_Table(table->data(), 0), "");
    EXPECT_STREQ(Text_From_Table(table->data(), 2), "");
    EXPECT_STREQ(Text_From_Table(table->data(), 3), "three");
    EXPECT_FALSE(datakit::Build_Text_Table(std::vector<datakit::NumberedText>{{1, "a"}, {1, "b"}}));
}



std::string Packed(const std::string& text)
{
    // An escaped character takes two bytes, the worst case, so twice the length is enough room.
    std::string out(2 * text.size(), '\0');
    int size = Pack_Text(text.data(), int(text.size()), out.data(), int(out.size()));
    EXPECT_GE(size, 0);
    // A refusal is -1, which would turn into a huge unsigned size in resize without the clamp.
    out.resize(std::max(size, 0));
    return out;
}

std::string Unpacked(const std::string& packed, int room)
{
    std::string out(room, '\0');
    int size = Unpack_Text(packed.data(), int(packed.size()), out.data(), room);
    EXPECT_GE(size, 0);
    out.resize(std::max(size, 0));
    return out;
}

TEST(PackedText, AKnownSamplePacksIntoPairs)
{
    // th, "e ", ra, in, " i", "n ", then s (no pair with p), pa, in.
    EXPECT_EQ(Packed("the rain in spain"), "\x90\x88\xc2\xa0\x83\xa8s\xf2\xa0");
    // Characters with the top bit and the escape byte itself go behind the
    // escape byte, as the character minus 127.
    EXPECT_EQ(Packed("\x80"), std::string("\x1b\x01"));
    EXPECT_EQ(Packed("\xff"), std::string("\x1b\x80"));
    // 0x1b minus 127 is -100, which as a byte is 0x9c.
    EXPECT_EQ(Packed("\x1b" "x"), std::string("\x1b\x9c" "x"));
    // An escaped character breaks no pair on either side.
    EXPECT_EQ(Packed("t\xe9h"), std::string("t\x1b\x6a" "h"));
    EXPECT_EQ(Packed(""), "");
}

TEST(PackedText, EveryPairByteUnpacksToItsTablePairAndPacksBack)
{
    for (int byte = 0x80; byte < 0x100; ++byte) {
        std::string pair = Unpacked(std::string(1, char(byte)), 2);
        ASSERT_EQ(pair.size(), 2u);
        // Bits 3 to 6 pick the first character and all seven low bits the second, so each first
        // character has its own eight partners. Byte 0x88 takes entries 1 and 8: 'e' and a space.
        EXPECT_EQ(pair[0], PackedFirst[(byte >> 3) & 15]) << byte;
        EXPECT_EQ(pair[1], PackedSecond[byte & 127]) << byte;
        // No pair stands twice in the tables.
        EXPECT_EQ(Packed(pair), std::string(1, char(byte))) << byte;
    }
}

TEST(PackedText, VariedTextsComeBackWhole)
{
    std::string every_byte;
    for (int c = 0; c < 256; ++c) every_byte += char(c);
    std::string pairs_and_escapes;
    for (int i = 0; i < 40; ++i) pairs_and_escapes += std::string("the\x1b\xe4th") + char(0x80 + i * 3);
    const std::string cases[] = {
        "Mission accomplished. Reinforcements have arrived.",
        every_byte,
        std::string("\x1b\x1b\x1b", 3),
        std::string("a\0b\0", 4),
        pairs_and_escapes,
        "\x7f\x80\x81\xfe\xff",
        "e",
    };
    for (const std::string& text : cases) {
        std::string packed = Packed(text);
        EXPECT_LE(packed.size(), 2 * text.size());
        // A packed byte yields at most two characters, so this room cannot fall short.
        EXPECT_EQ(Unpacked(packed, int(2 * packed.size())), text);
    }
    EXPECT_LT(Packed(cases[0]).size(), cases[0].size() * 3 / 4);
}

TEST(PackedText, RefusesWhatDoesNotFitAndCutEscapes)
{
    // Seven characters become seven bytes: two pairs save two, two escapes cost two.
    const std::string text = "the \xe9t\xe9";
    const std::string packed = Packed(text);
    ASSERT_EQ(packed, std::string("\x90\x88\x1b\x6a" "t\x1b\x6a"));
    char out[16];
    EXPECT_EQ(Pack_Text(text.data(), int(text.size()), out, int(packed.size())), int(packed.size()));
    for (int room = 0; room < int(packed.size()); ++room) {
        EXPECT_EQ(Pack_Text(text.data(), int(text.size()), out, room), -1) << room;
    }
    EXPECT_EQ(Unpack_Text(packed.data(), int(packed.size()), out, int(text.size())), int(text.size()));
    for (int room = 0; room < int(text.size()); ++room) {
        EXPECT_EQ(Unpack_Text(packed.data(), int(packed.size()), out, room), -1) << room;
    }
    // The last byte is an escape without its character.
    EXPECT_EQ(Unpack_Text(packed.data(), int(packed.size()) - 1, out, sizeof(out)), -1);
    EXPECT_EQ(Unpack_Text("a\x1b", 2, out, sizeof(out)), -1);
    // A null source is refused even at length 0, unlike an empty text, which packs to size 0.
    EXPECT_EQ(Unpack_Text(nullptr, 0, out, sizeof(out)), -1);
    EXPECT_EQ(Pack_Text(text.data(), -1, out, sizeof(out)), -1);
}

}  // namespace
