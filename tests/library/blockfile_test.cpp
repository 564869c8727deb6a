/*
 * Builds blocks in memory, each a header followed by stored or LCW-packed data, and checks what
 * Uncompress_Block makes of them. Block and Packed produce the input, and Expand runs the call on
 * exact-size buffers and hands back both the returned size and the whole destination. A good block
 * returns the size from its header, a malformed one returns -1, and a null pointer returns 0. The
 * last test feeds damaged and random blocks and checks only that the result stays in range.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "library/blockfile.h"
#include "library/lcw.h"
#include "codec_samples.h"

using codecsamples::Bytes;

namespace {

// The size and skip go into the header as given and are not derived from the data, which lets the
// tests build headers that contradict what follows them. Any extra bytes counted by skip must
// already stand at the front of data.
Bytes Block(uint8_t method, uint32_t size, int16_t skip, const Bytes& data)
{
    Bytes out(COMP_HEADER_SIZE);
    Write_Comp_Header(out.data(), {method, 0xAA, size, skip});
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes Packed(const Bytes& data)
{
    // The packed length is known only after packing, so the buffer starts at the packer's upper
    // bound and is then cut to the length returned.
    Bytes out(size_t(LCW_Pack_Bound(int(data.size()))));
    out.resize(size_t(LCW_Pack(data.data(), out.data(), int(data.size()))));
    return out;
}

struct Result {
    int Size;
    Bytes Destination;
};

// Block and destination are heap blocks of exactly their sizes.
Result Expand(const Bytes& block, int room, uint8_t fill = 0xEE)
{
    auto in = codecsamples::Heap_Copy(block);
    auto out = codecsamples::Heap_Copy(Bytes(size_t(room), fill));
    int size = Uncompress_Block(in.get(), out.get(), int(block.size()), room);
    // The whole destination is copied back, not just the expanded bytes, so a caller can check
    // that the fill past the end survived.
    return {size, Bytes(out.get(), out.get() + room)};
}

}  // namespace

TEST(CompressedBlock, HeaderLayout)
{
    uint8_t bytes[COMP_HEADER_SIZE];
    Write_Comp_Header(bytes, {COMP_METHOD_LCW, 0, 0x01020304, -2});
    // Both numbers are stored low byte first: 0x01020304 becomes 04 03 02 01, and -2 as a 16-bit
    // value, 0xFFFE, becomes FE FF.
    const uint8_t expected[COMP_HEADER_SIZE] = {4, 0, 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF};
    EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof(bytes)));
    CompHeaderType header = Read_Comp_Header(expected);
    EXPECT_EQ(header.Method, 4);
    EXPECT_EQ(header.Size, 0x01020304u);
    EXPECT_EQ(header.Skip, -2);
}

TEST(CompressedBlock, Methods)
{
    Bytes ten = codecsamples::Noise(10, 1);
    Bytes picture = codecsamples::Samples(5000, 2)[3].Data;  // runs
    Bytes extra(64, 0x33);
    Bytes extra_then_picture = extra;
    Bytes packed = Packed(picture);
    extra_then_picture.insert(extra_then_picture.end(), packed.begin(), packed.end());
    struct Case {
        const char* Name;
        Bytes Block;
        int Room;
        Bytes Expected;  // the destination's start
    };
    // The rooms of 16 and 6000 exceed the sizes of 10 and 5000, which leaves fill bytes for the
    // loop below to check. In the third case the header asks for 4 of the 10 stored bytes, and
    // only those 4 may be copied.
    const Case cases[] = {
        {"stored, method 0", Block(0, 10, 0, ten), 10, ten},
        {"stored, any other method", Block(7, 10, 0, ten), 16, ten},
        {"stored, a part of the data", Block(0, 4, 0, ten), 4, Bytes(ten.begin(), ten.begin() + 4)},
        {"LCW", Block(COMP_METHOD_LCW, 5000, 0, packed), 5000, picture},
        {"LCW behind 64 bytes of extra data", Block(COMP_METHOD_LCW, 5000, 64, extra_then_picture), 6000, picture},
    };
    for (const Case& c : cases) {
        Result result = Expand(c.Block, c.Room);
        EXPECT_EQ(result.Size, int(Read_Comp_Header(c.Block.data()).Size)) << c.Name;
        EXPECT_TRUE(std::equal(c.Expected.begin(), c.Expected.end(), result.Destination.begin())) << c.Name;
        // Nothing past the expanded size is touched.
        for (size_t i = c.Expected.size(); i < result.Destination.size(); i++) ASSERT_EQ(result.Destination[i], 0xEE);
    }
    // Method 3 reports its size and leaves the destination as it was.
    Result none = Expand(Block(COMP_METHOD_NONE, 10, 0, {}), 10);
    EXPECT_EQ(none.Size, 10);
    EXPECT_EQ(none.Destination, Bytes(10, 0xEE));
}

TEST(CompressedBlock, StoredDataMayOverlapTheDestination)
{
    Bytes block = Block(0, 20, 0, codecsamples::Noise(20, 3));
    // The expected bytes are saved first because the call overwrites part of its own source. With
    // an 8-byte header the data lies at offsets 8 to 27 and the destination at 2 to 21, so 14
    // bytes are shared.
    Bytes expected(block.begin() + COMP_HEADER_SIZE, block.end());
    EXPECT_EQ(Uncompress_Block(block.data(), block.data() + 2, int(block.size()), int(block.size()) - 2), 20);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.begin() + 2));
}

TEST(CompressedBlock, CorruptBlocksFail)
{
    Bytes picture = codecsamples::Samples(3000, 4)[6].Data;
    Bytes packed = Packed(picture);
    Bytes cut(packed.begin(), packed.begin() + long(packed.size() / 2));
    struct Case {
        const char* Name;
        Bytes Block;
        int Room;
    };
    // Each block breaks one rule while staying within the others where it can. For example, the
    // 2000 packed bytes fit the room of 3000, so only the header's claim of 2999 can make that
    // block fail.
    const Case cases[] = {
        {"shorter than a header", Bytes(7, 0), 100},
        {"negative extra length", Block(0, 4, -1, Bytes(10, 0)), 100},
        {"extra data beyond the block", Block(0, 4, 11, Bytes(10, 0)), 100},
        {"expanded size beyond the destination", Block(COMP_METHOD_LCW, 3001, 0, packed), 3000},
        {"method 3 beyond the destination", Block(COMP_METHOD_NONE, 101, 0, {}), 100},
        {"stored data short of the size", Block(0, 11, 0, Bytes(10, 0)), 100},
        {"LCW data cut short", Block(COMP_METHOD_LCW, 3000, 0, cut), 3000},
        {"LCW data making fewer bytes", Block(COMP_METHOD_LCW, 2999, 0, Packed(Bytes(2000, 1))), 3000},
        {"huge expanded size", Block(COMP_METHOD_LCW, 0xFFFFFFFF, 0, packed), 3000},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.Block, c.Room).Size, -1) << c.Name;
    // Only one byte stands behind the claimed block length of 8, so the null check has to come
    // before any read of the header.
    uint8_t byte = 0;
    EXPECT_EQ(Uncompress_Block(nullptr, &byte, 8, 1), 0);
    EXPECT_EQ(Uncompress_Block(&byte, nullptr, 8, 1), 0);
}

TEST(CompressedBlock, GarbageNeverEscapesTheBuffers)
{
    std::mt19937 random(31);
    Bytes good = Block(COMP_METHOD_LCW, 3000, 0, Packed(codecsamples::Samples(3000, 5)[4].Data));
    for (int round = 0; round < 2000; round++) {
        // Odd rounds use pure noise of 0 to 299 bytes. Even rounds start from a valid block, so
        // that the damage reaches the LCW decoder and not just the header checks.
        Bytes block = round % 2 ? codecsamples::Noise(random() % 300, random()) : good;
        if (round % 2 == 0) {
            // The loop runs one to four times, since flips starts at 0 to 3 and counts down
            // through 0. The resize after it keeps between one byte and the full length, so it
            // never grows the block.
            for (int flips = int(random() % 4); flips >= 0; flips--) block[random() % block.size()] ^= uint8_t(random());
            block.resize(random() % block.size() + 1);
        }
        // The length test must come first, because noise can be empty and block[0] would then not
        // exist.
        if (block.size() >= COMP_HEADER_SIZE && round % 3 == 0) block[0] = COMP_METHOD_LCW;
        int room = int(random() % 4000);
        int size = Expand(block, room).Size;
        EXPECT_TRUE(size >= -1 && size <= room);
    }
}
