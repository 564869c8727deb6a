/*
 * Checks the generator's exact sequence and its draws from a range. Since equal seeds give equal
 * numbers, most expectations come from a second generator that starts at the same seed, or from
 * the seed left behind.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "library/random.h"

namespace {

TEST(Random, FirstNumberFromSeedZero)
{
    RandomClass random(0);
    EXPECT_EQ(random.Next(), 12);
    EXPECT_EQ(random.Seed, 12345u);
    // The next seed, worked out by hand: 12345 * 1103515245 + 12345 mod 2^32.
    random.Next();
    // The product is formed in 64 bits and cut to 32 by the cast, which is the reduction modulo
    // 2^32.
    EXPECT_EQ(random.Seed, static_cast<uint32_t>(12345ull * 1103515245ull + 12345ull));
}

TEST(Random, RangeOfOneValueDrawsNothing)
{
    RandomClass random(77);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(-3, -3), -3);
    EXPECT_EQ(random.Seed, 77u);
}

// The masked draw: the first draw of Next() & mask that is not above the span.
int Expected_Draw(uint32_t seed, int low, uint32_t span, uint32_t mask)
{
    // For a span of 4 the mask is 7, so draws of 5, 6 and 7 are thrown away and drawn again.
    RandomClass reference(seed);
    uint32_t value;
    do {
        value = static_cast<uint32_t>(reference.Next()) & mask;
    } while (value > span);
    return low + static_cast<int>(value);
}

struct RangeCase {
    int Low;
    int High;
    uint32_t Mask;
};

TEST(Random, RangeUsesTheSmallestCoveringMask)
{
    // The mask stops growing at 0x7FFF. Spans above that are never rejected, and their upper part
    // is never reached.
    const RangeCase cases[] = {
        {0, 1, 1},           {0, 2, 3},           {0, 3, 3},          {0, 4, 7},
        {-5, 5, 15},         {100, 227, 127},     {0, 0x3FFF, 0x3FFF}, {0, 0x4000, 0x7FFF},
        {0, 0x7FFF, 0x7FFF}, {0, 0x8000, 0x7FFF}, {0, 100000, 0x7FFF}, {-70000, 70000, 0x7FFF},
    };
    for (const RangeCase& c : cases) {
        // Subtracting as unsigned gives the right span for negative bounds too: -5 to 5 is 10.
        uint32_t span = static_cast<uint32_t>(c.High) - static_cast<uint32_t>(c.Low);
        for (uint32_t seed : {0u, 1u, 99u, 123456789u}) {
            RandomClass random(seed);
            EXPECT_EQ(random.Range(c.Low, c.High), Expected_Draw(seed, c.Low, span, c.Mask))
                << c.Low << ".." << c.High << " seed " << seed;
        }
    }
}

TEST(Random, ReversedBoundsActAsOrdered)
{
    // Both start from the same seed, so one extra draw on either side would put the later values
    // out of step.
    RandomClass a(42), b(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.Range(10, 3), b.Range(3, 10));
}

TEST(Random, ValuesStayInRangeAndCoverIt)
{
    RandomClass random(2024);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int value = random.Range(-4, 5);
        ASSERT_GE(value, -4);
        ASSERT_LE(value, 5);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 10u);
    // A wide span: inside the range, at most 32767 above its low end.
    for (int i = 0; i < 1000; ++i) {
        int value = random.Range(1000, 1000000);
        ASSERT_GE(value, 1000);
        ASSERT_LE(value, 1000 + 32767);
    }
    // The widest span neither overflows nor loops.
    for (int i = 0; i < 100; ++i) {
        // As signed numbers this span would overflow. Every int is at least INT_MIN, so only the
        // upper limit is checked.
        int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LE(value, INT_MIN + 32767);
    }
}

}  // namespace
