// Shape sets: the accessors, the load-time check, and the pixel decoder on
// sets the data kit writes.
#include <gtest/gtest.h>

#include <vector>

#include "library/lcw.h"
#include "library/shape.h"
#include "tools/datakit/shapewriter.h"

namespace {

using datakit::Picture;

// Pixel values come out as 0 or 4 to 10: with seed 1 the first row begins 1, 8, 4, 0 before the
// cut and 0, 8, 4, 0 after it. Staying below 16 matters, because the colour tables used with these
// pictures have 16 entries.
Picture Sample(int width, int height, int seed)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int v = (x * 7 + y * 3 + seed) % 11;
            p.At(x, y) = static_cast<uint8_t>(v < 4 ? 0 : v);  // runs of transparency
        }
    }
    return p;
}

// Expands a shape the way the cursor does and decodes its pixels.
std::vector<uint8_t> Decode(const uint8_t* shape)
{
    int width = Shape_Width(shape);
    int height = Shape_Full_Height(shape);
    int length = Shape_Data_Length(shape);
    const uint8_t* colours = (Shape_Flags(shape) & SHAPE_HAS_COLOUR_TABLE) != 0 ? shape + SHAPE_HEADER_SIZE : nullptr;
    // The optional colour table lies between the header and the pixel data, so the data moves back
    // by the table's size when the flag is set.
    const uint8_t* data = shape + SHAPE_HEADER_SIZE + (colours != nullptr ? SHAPE_COLOUR_TABLE_SIZE : 0);
    std::vector<uint8_t> expanded(static_cast<size_t>(length));
    if ((Shape_Flags(shape) & SHAPE_UNCOMPRESSED) == 0) {
        EXPECT_EQ(LCW_Unpack_Limited(data, expanded.data(), length, 1 << 20), length);
        // An uncompressed shape skips this step and its zero-run data is read straight from the
        // set.
        data = expanded.data();
    }
    std::vector<uint8_t> out(static_cast<size_t>(width * height));
    EXPECT_TRUE(Shape_Decode_Pixels(data, length, width, height, colours, out.data()));
    return out;
}

TEST(Shape, AccessorsReadThePackedHeader)
{
    // Three shapes at offsets 12, 40 and 90 from the table.
    std::vector<uint8_t> set(200, 0);
    // The count is the 16-bit word at byte 0 and the offset table starts at byte 2. Offsets count
    // from the table, so the shape with offset 90 lies at byte 92.
    set[0] = 3;
    uint32_t offsets[3] = {12, 40, 90};
    for (int i = 0; i < 3; ++i) {
        for (int b = 0; b < 4; ++b) set[2 + 4 * i + b] = static_cast<uint8_t>(offsets[i] >> (8 * b));
    }
    EXPECT_EQ(Shape_Frame_Count(set.data()), 3);
    EXPECT_EQ(Shape_From_Set(set.data(), 2), set.data() + 92);
    EXPECT_EQ(Shape_From_Set(set.data(), 3), nullptr);
    EXPECT_EQ(Shape_From_Set(set.data(), -1), nullptr);
    EXPECT_EQ(Shape_From_Set(nullptr, 0), nullptr);

    uint8_t* shape = set.data() + 92;
    // The layout is flags, height, width, full height, stored word and data length, with the words
    // low byte first: 0x34, 0x12 is a width of 0x1234.
    uint8_t header[10] = {0x03, 0x00, 20, 0x34, 0x12, 30, 0xCD, 0xAB, 0x10, 0x02};
    std::copy(header, header + 10, shape);
    EXPECT_EQ(Shape_Width(shape), 0x1234);
    EXPECT_EQ(Shape_Full_Height(shape), 30);
    EXPECT_EQ(Shape_Stored_Word(shape), 0xABCD);
    EXPECT_EQ(Shape_Stored_Word(nullptr), 0);
    EXPECT_EQ(Shape_Data_Length(shape), 0x210);
    // The setter returns the height it replaces, and the field is one byte: 300 is kept as 300 -
    // 256 = 44. Restoring then copies the full height, 30, back over it.
    EXPECT_EQ(Set_Shape_Height(shape, 300), 20);
    EXPECT_EQ(Shape_Height(shape), 44);
    EXPECT_EQ(Restore_Shape_Height(shape), 44);
    EXPECT_EQ(Shape_Height(shape), 30);
    EXPECT_EQ(Shape_Word_Before(shape + 10, 1), 0xABCD);
}

TEST(Shape, WrittenSetsCheckAndDecodeToTheirPictures)
{
    // Entry 0 stays 0, so transparent pixels look the same with and without a table; the other
    // entries move every drawn colour, for example 4 to 203.
    const uint8_t table[16] = {0, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214};
    // The width of 300 does not fit in a byte, so it exercises both bytes of the width field.
    std::vector<Picture> pictures = {Sample(30, 24, 1), Sample(48, 48, 2), Sample(7, 3, 3), Sample(300, 2, 0)};
    std::vector<std::vector<uint8_t>> shapes;
    shapes.push_back(datakit::Write_Shape(pictures[0], true));
    shapes.push_back(datakit::Write_Shape(pictures[1], false));
    shapes.push_back(datakit::Write_Shape(pictures[2], true, table));
    shapes.push_back(datakit::Write_Shape(pictures[3], false, table));
    std::vector<uint8_t> set = datakit::Write_Shape_Set(shapes);
    ASSERT_TRUE(Shape_Set_Check(set.data(), set.size()));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* shape = static_cast<uint8_t*>(Shape_From_Set(set.data(), i));
        std::vector<uint8_t> want = pictures[static_cast<size_t>(i)].Pixels;
        if (i >= 2) {
            for (uint8_t& p : want) p = table[p & 15];
        }
        EXPECT_EQ(Decode(shape), want);
    }
    // A compressed shape with a colour table keeps its LCW data at byte 26.
    auto* third = static_cast<uint8_t*>(Shape_From_Set(set.data(), 2));
    std::vector<uint8_t> unpacked(static_cast<size_t>(Shape_Data_Length(third)));
    EXPECT_EQ(LCW_Unpack(third + 26, unpacked.data(), static_cast<int>(unpacked.size()), 4096),
              Shape_Data_Length(third));
}

TEST(Shape, CheckRefusesSetsThatDoNotHoldWhatTheySay)
{
    std::vector<std::vector<uint8_t>> shapes = {datakit::Write_Shape(Sample(20, 20, 5), true),
                                                datakit::Write_Shape(Sample(20, 20, 6), false)};
    std::vector<uint8_t> set = datakit::Write_Shape_Set(shapes);
    ASSERT_TRUE(Shape_Set_Check(set.data(), set.size()));
    for (size_t cut = 0; cut < set.size(); ++cut) {
        EXPECT_FALSE(Shape_Set_Check(set.data(), cut)) << "cut at " << cut;
    }
    std::vector<uint8_t> bad = set;
    bad[2] = 0xF0;  // the first offset past the end
    EXPECT_FALSE(Shape_Set_Check(bad.data(), bad.size()));
    bad = set;
    // Two shapes make an 8-byte offset table, so the first shape starts at byte 10 and its data
    // length is at bytes 18 and 19. Writing both bytes carries an overflow of the low one.
    int length = (bad[18] | (bad[19] << 8)) + 1;  // the first shape says one byte more than it holds
    bad[18] = static_cast<uint8_t>(length);
    bad[19] = static_cast<uint8_t>(length >> 8);
    EXPECT_FALSE(Shape_Set_Check(bad.data(), bad.size()));
    EXPECT_FALSE(Shape_Set_Check(nullptr, 10));
}

TEST(Shape, DecoderStopsAtThePicturesEnd)
{
    uint8_t out[12];
    const uint8_t long_run[] = {5, 0, 20};  // a run past 3 x 4 pixels
    EXPECT_FALSE(Shape_Decode_Pixels(long_run, 3, 3, 4, nullptr, out));
    const uint8_t short_data[] = {5, 6, 0};  // a zero without its count
    EXPECT_FALSE(Shape_Decode_Pixels(short_data, 3, 3, 4, nullptr, out));
    // One pixel, ten zeros and one pixel fill the 12 places exactly; the run covers indices 1 to
    // 10.
    const uint8_t exact[] = {5, 0, 10, 7};
    EXPECT_TRUE(Shape_Decode_Pixels(exact, 4, 3, 4, nullptr, out));
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[10], 0);
    EXPECT_EQ(out[11], 7);
}

}  // namespace
