// The internet game's counter arrays: counting by index, the byte order
// turned for sending and back.
#include "houses/counter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(CounterArray, CountsOnlyIndexesBelowItsCount)
{
    CounterArrayClass counters(5);
    ASSERT_EQ(counters.Count(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(counters.Counters()[i], 0);
    counters.Increment(0);
    counters.Increment(4);
    counters.Increment(4);
    // Type numbers the array does not count by change nothing.
    for (int index : {-1, 5, 20, 31, 32, 254, 255}) {
        counters.Increment(index);
        counters.Decrement(index);
        EXPECT_EQ(counters.Value(index), 0) << index;
    }
    EXPECT_EQ(counters.Value(0), 1);
    EXPECT_EQ(counters.Value(4), 2);
    counters.Decrement(4);
    EXPECT_EQ(counters.Value(4), 1);
    counters.Decrement(1);
    EXPECT_EQ(counters.Value(1), -1);

    // A full counter wraps instead of overflowing.
    counters.Counters()[2] = INT32_MAX;
    counters.Increment(2);
    EXPECT_EQ(counters.Value(2), INT32_MIN);

    CounterArrayClass copy(counters);
    counters.Clear();
    EXPECT_EQ(counters.Value(4), 0);
    EXPECT_EQ(copy.Value(4), 1);  // a copy has its own counters
    copy = counters;
    EXPECT_EQ(copy.Value(0), 0);

    CounterArrayClass none(-3);
    EXPECT_EQ(none.Count(), 0);
    none.Increment(0);
    none.To_Network_Order();
    EXPECT_EQ(none.Value(0), 0);
}

TEST(CounterArray, NetworkOrderIsBigEndianAndTurnedOnlyOnce)
{
    CounterArrayClass counters(3);
    counters.Increment(0);
    counters.Counters()[1] = 0x01020304;
    counters.Counters()[2] = -2;
    counters.To_Network_Order();
    counters.To_Network_Order();  // a second call converts nothing
    EXPECT_TRUE(counters.Is_Network_Order());
    uint8_t bytes[12];
    std::memcpy(bytes, counters.Counters(), sizeof(bytes));
    const uint8_t expected[12] = {0, 0, 0, 1, 1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFE};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(bytes[i], expected[i]) << i;
    counters.To_Host_Order();
    counters.To_Host_Order();
    EXPECT_FALSE(counters.Is_Network_Order());
    EXPECT_EQ(counters.Value(0), 1);
    EXPECT_EQ(counters.Value(1), 0x01020304);
    EXPECT_EQ(counters.Value(2), -2);

    // Host order to host order changes nothing.
    CounterArrayClass plain(1);
    plain.Increment(0);
    plain.To_Host_Order();
    EXPECT_EQ(plain.Value(0), 1);
}

}  // namespace
