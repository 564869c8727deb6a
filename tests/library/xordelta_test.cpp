#include <gtest/gtest.h>

#include <random>

#include "library/xordelta.h"
#include "tools/datakit/deltawriter.h"
#include "codec_samples.h"

using codecsamples::Bytes;

namespace {

// Applies the delta to a copy of the bytes held in a heap block of their own
// size, so that the sanitizer sees any write past it.
bool Apply(Bytes& bytes, const Bytes& delta)
{
    auto target = codecsamples::Heap_Copy(bytes);
    auto commands = codecsamples::Heap_Copy(delta);
    bool ok = XOR_Delta_Apply(target.get(), commands.get(), int(bytes.size()), int(delta.size()));
    bytes.assign(target.get(), target.get() + bytes.size());
    return ok;
}

Bytes Applied(Bytes bytes, const Bytes& delta)
{
    EXPECT_TRUE(Apply(bytes, delta));
    return bytes;
}

}  // namespace

TEST(XorDelta, Commands)
{
    const Bytes start = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* Name;
        Bytes Delta;
        Bytes Expected;
    };
    const Case cases[] = {
        {"end only", {0x80, 0, 0}, start},
        {"short fill", {0x00, 3, 0xF0, 0x80, 0, 0}, {0xF1, 0xF2, 0xF3, 4, 5, 6, 7, 8}},
        {"short run", {0x02, 0x10, 0x20, 0x80, 0, 0}, {0x11, 0x22, 3, 4, 5, 6, 7, 8}},
        {"short skip then run", {0x86, 0x01, 0xFF, 0x80, 0, 0}, {1, 2, 3, 4, 5, 6, 0xF8, 8}},
        {"long skip", {0x80, 7, 0, 0x01, 0x08, 0x80, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 0}},
        {"long run", {0x80, 2, 0x80, 0x0F, 0x0F, 0x80, 0, 0}, {0x0E, 0x0D, 3, 4, 5, 6, 7, 8}},
        {"long fill", {0x80, 8, 0xC0, 0xFF, 0x80, 0, 0}, {0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8, 0xF7}},
        {"commands after the end", {0x80, 0, 0, 0x01, 0x55}, start},
        {"empty fill", {0x00, 0, 0x55, 0x80, 0, 0}, start},
        {"skip to the very end", {0x88, 0x80, 0, 0}, start},
    };
    for (const Case& c : cases) {
        Bytes bytes = start;
        EXPECT_TRUE(Apply(bytes, c.Delta)) << c.Name;
        EXPECT_EQ(bytes, c.Expected) << c.Name;
        // XOR twice gives back the start.
        EXPECT_EQ(Applied(bytes, c.Delta), start) << c.Name;
    }
}

TEST(XorDelta, CorruptDeltasFail)
{
    struct Case {
        const char* Name;
        Bytes Delta;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"no end", {0x81}},
        {"cut end", {0x80, 0}},
        {"run past the delta", {0x03, 1, 2}},
        {"fill cut off", {0x00, 3}},
        {"long fill without value", {0x80, 1, 0xC0}},
        {"long run past the delta", {0x80, 4, 0x80, 1, 2}},
        {"skip past the buffer", {0x89, 0x80, 0, 0}},
        {"long skip past the buffer", {0x80, 0x00, 0x10, 0x80, 0, 0}},
        {"run past the buffer", {0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x80, 0, 0}},
        {"fill past the buffer", {0x87, 0x00, 2, 0xFF, 0x80, 0, 0}},
        {"long fill past the buffer", {0x80, 0xFF, 0xFF, 1, 0x80, 0, 0}},
    };
    for (const Case& c : cases) {
        Bytes bytes(8, 0);
        EXPECT_FALSE(Apply(bytes, c.Delta)) << c.Name;
    }
    EXPECT_FALSE(XOR_Delta_Apply(nullptr, nullptr, 0, 0));
}

// Rows of 4 bytes, 6 apart: positions wrap to column 0 of the next row, and
// the two bytes between rows are never touched.
TEST(XorDelta, PageRowsWrap)
{
    constexpr int WIDTH = 4, PITCH = 6, HEIGHT = 3;
    Bytes page(PITCH * (HEIGHT - 1) + WIDTH, 0);
    // Skip 3, run of 3 across the first row end, skip 4 (into row 2), fill 2.
    const Bytes delta = {0x83, 0x03, 0xA, 0xB, 0xC, 0x84, 0x00, 2, 0x77, 0x80, 0, 0};
    ASSERT_TRUE(XOR_Delta_To_Page(page.data(), delta.data(), WIDTH, PITCH, false, HEIGHT, int(delta.size())));
    const Bytes expected = {0, 0, 0, 0xA, 0, 0, 0xB, 0xC, 0, 0, 0, 0, 0, 0, 0x77, 0x77};
    EXPECT_EQ(page, expected);

    // With copy on, the bytes are stored over what was there.
    Bytes stored(page.size(), 0x11);
    ASSERT_TRUE(XOR_Delta_To_Page(stored.data(), delta.data(), WIDTH, PITCH, true, HEIGHT, int(delta.size())));
    const Bytes expected_stored = {0x11, 0x11, 0x11, 0xA,  0x11, 0x11, 0xB,  0xC,
                                   0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x77, 0x77};
    EXPECT_EQ(stored, expected_stored);

    // Position 12 is past the last row.
    const Bytes beyond = {0x80, 12, 0, 0x01, 1, 0x80, 0, 0};
    EXPECT_FALSE(XOR_Delta_To_Page(page.data(), beyond.data(), WIDTH, PITCH, false, HEIGHT, int(beyond.size())));
    EXPECT_FALSE(XOR_Delta_To_Page(page.data(), delta.data(), WIDTH, WIDTH - 1, false, HEIGHT, int(delta.size())));
}

// Deltas written by the data kit turn one frame into the other, in the short
// and the long forms of each command.
TEST(XorDelta, WrittenDeltasRoundTrip)
{
    std::mt19937 random(5);
    for (size_t size : {0u, 1u, 100u, 1000u, 40000u}) {
        for (const auto& before : codecsamples::Samples(size, uint32_t(size))) {
            Bytes after = before.Data;
            // Changes in patches of every length, some long enough for the
            // long commands.
            for (size_t at = 0; at < size;) {
                size_t length = random() % (random() % 4 == 0 ? 20000 : 300) + 1;
                uint8_t change = uint8_t(random());
                bool noise = random() % 2;
                for (size_t i = at; i < at + length && i < size; i++) after[i] ^= noise ? uint8_t(random()) : change;
                at += length + random() % 500;
            }
            Bytes delta = datakit::Make_XOR_Delta(before.Data.data(), after.data(), int(size));
            EXPECT_EQ(Applied(before.Data, delta), after) << before.Name << " " << size;
        }
    }
}

TEST(XorDelta, GarbageNeverEscapesTheBuffer)
{
    std::mt19937 random(99);
    for (int round = 0; round < 3000; round++) {
        Bytes garbage = codecsamples::Noise(random() % 100, random());
        Bytes bytes(random() % 200, 0);
        Apply(bytes, garbage);
        int width = int(random() % 20) + 1, height = int(random() % 10), pitch = width + int(random() % 3);
        auto page = codecsamples::Heap_Copy(Bytes(size_t(height ? (height - 1) * pitch + width : 0)));
        auto commands = codecsamples::Heap_Copy(garbage);
        XOR_Delta_To_Page(page.get(), commands.get(), width, pitch, round % 2, height, int(garbage.size()));
    }
}
