/*
 * One Walk routine describes a record's fields, and passing it a different walker writes, reads,
 * sizes, sums or dumps that record. The order of the calls in Walk is the byte layout, so
 * reordering or resizing a field changes the expected bytes and the offsets used below. The tests
 * check a round trip first, then short input and values out of range.
 */
#include "model/saveload.h"

#include <gtest/gtest.h>

namespace {

enum ColourType : int8_t { COLOUR_NONE = -1, COLOUR_RED, COLOUR_BLUE, COLOUR_COUNT };

struct Sample {
    int32_t Number = 0;
    int16_t Small = 0;
    ColourType Colour = COLOUR_NONE;
    uint32_t Flag : 1 = 0;
    uint32_t Target = 0;
    char Name[6] = {};

    void Walk(RecordWalker& w)
    {
        w.Int("Number", Number, 4);
        w.Int("Small", Small, 1);  // stored narrower than it is held
        w.Int("Colour", Colour, 1, COLOUR_NONE, COLOUR_COUNT - 1);
        // A bit field cannot be bound to a reference, so it is passed as a getter and a setter.
        w.Bits("Flag", [&] { return Flag; }, [&](uint32_t v) { Flag = v; }, 1);
        w.Target("Target", Target);
        w.Text("Name", Name, sizeof Name);
    }
};

TEST(RecordWalk, WritesFieldsLittleEndianAndReadsThemBack)
{
    Sample s;
    s.Number = -2;
    s.Small = -3;
    s.Colour = COLOUR_BLUE;
    s.Flag = 1;
    s.Target = 0x1C000005;
    std::snprintf(s.Name, sizeof s.Name, "ABCDE");
    RecordWriter writer;
    s.Walk(writer);
    // Number -2 gives FE FF FF FF, Small -3 the single byte FD, and Target 0x1C000005 gives 05 00
    // 00 1C. The name fills all six bytes with its terminator, 17 bytes in total.
    const std::vector<uint8_t> expect = {0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0x01, 0x01, 0x05, 0x00,
                                         0x00, 0x1C, 'A',  'B',  'C',  'D',  'E',  0x00};
    EXPECT_EQ(writer.Data(), expect);
    EXPECT_EQ(Record_Size(s), int(expect.size()));

    Sample back;
    RecordReader reader(writer.Data().data(), writer.Size());
    back.Walk(reader);
    ASSERT_TRUE(reader.Ok()) << reader.Error_Text();
    EXPECT_EQ(back.Number, -2);
    EXPECT_EQ(back.Small, -3);  // sign-extended from one byte
    EXPECT_EQ(back.Colour, COLOUR_BLUE);
    EXPECT_EQ(back.Flag, 1u);
    EXPECT_EQ(back.Target, 0x1C000005u);
    EXPECT_STREQ(back.Name, "ABCDE");
    EXPECT_EQ(reader.Remaining(), 0);

    RecordSummer a, b;
    s.Walk(a);
    back.Walk(b);
    EXPECT_EQ(a.Sum(), b.Sum());
    RecordDumper dump;
    s.Walk(dump);
    EXPECT_NE(dump.Text().find("Small=-3\nColour=1\nFlag=1\n"), std::string::npos) << dump.Text();
}

TEST(RecordWalk, ReadingFailsOnShortInputAndOutOfRangeValues)
{
    Sample s;
    s.Colour = COLOUR_RED;
    RecordWriter writer;
    s.Walk(writer);
    std::vector<uint8_t> bytes = writer.Data();

    // Every cut of the record is refused, and nothing is read past the cut.
    for (int cut = 0; cut < int(bytes.size()); ++cut) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
        Sample back;
        RecordReader reader(part.data(), cut);
        back.Walk(reader);
        EXPECT_FALSE(reader.Ok()) << cut;
    }

    bytes[5] = 7;  // the colour: no such entry
    Sample back;
    RecordReader reader(bytes.data(), int(bytes.size()));
    back.Walk(reader);
    EXPECT_FALSE(reader.Ok());
    EXPECT_NE(reader.Error_Text().find("Colour"), std::string::npos);
    // The refused 7 is not kept, nor is the default of -1: the field ends as 0.
    EXPECT_EQ(back.Colour, 0);
    // The name is terminated inside its length whatever the bytes say.
    std::vector<uint8_t> unterminated = writer.Data();
    // The name starts at byte 11, after 4 + 1 + 1 + 1 + 4 bytes. All six of its bytes become X,
    // and the reader gives up the last one for the terminator.
    for (int i = 11; i < 17; ++i) unterminated[size_t(i)] = 'X';
    RecordReader second(unterminated.data(), int(unterminated.size()));
    back.Walk(second);
    EXPECT_TRUE(second.Ok());
    EXPECT_STREQ(back.Name, "XXXXX");
}

}  // namespace
