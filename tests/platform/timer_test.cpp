#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/timer.h"

namespace {

struct ManualClock : testing::Test {
    void SetUp() override { platform::Manual_Clock_Enable(true); }
    void TearDown() override { platform::Manual_Clock_Enable(false); }
};

struct Record {
    std::vector<uint32_t> Times;
};

void Note_Time(void* user)
{
    static_cast<Record*>(user)->Times.push_back(platform::Clock_Milliseconds());
}

TEST_F(ManualClock, CallbacksRunAtAbsoluteTimesInOrder)
{
    Record fast, slow;
    uint32_t start = platform::Clock_Milliseconds();
    auto a = platform::Timer_Start(16, Note_Time, &fast);
    auto b = platform::Timer_Start(25, Note_Time, &slow);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    platform::Manual_Clock_Advance(50);
    platform::Timer_Stop(a);
    platform::Timer_Stop(b);
    platform::Manual_Clock_Advance(100);
    EXPECT_EQ(fast.Times, (std::vector<uint32_t>{start + 16, start + 32, start + 48}));
    EXPECT_EQ(slow.Times, (std::vector<uint32_t>{start + 25, start + 50}));
    EXPECT_EQ(platform::Clock_Milliseconds(), start + 150);
}

TEST_F(ManualClock, InjectedFailureIsReported)
{
    platform::Timer_Fail_Next_Start(1167);
    Record r;
    EXPECT_EQ(platform::Timer_Start(16, Note_Time, &r), 0);
    EXPECT_EQ(platform::Timer_Last_Error(), 1167);
    auto id = platform::Timer_Start(16, Note_Time, &r);
    EXPECT_NE(id, 0);
    platform::Timer_Stop(id);
}

std::atomic<int> RealTicks{0};
void Count_Tick(void*) { RealTicks.fetch_add(1); }

TEST(RealClock, TicksAtRoughlyItsRate)
{
    RealTicks = 0;
    auto id = platform::Timer_Start(10, Count_Tick, nullptr);
    ASSERT_NE(id, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    platform::Timer_Stop(id);
    int ticks = RealTicks.load();
    // 30 expected; the bounds are wide because CI machines are busy.
    EXPECT_GE(ticks, 10);
    EXPECT_LE(ticks, 40);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(RealTicks.load(), ticks) << "callback ran after Timer_Stop";
}

}  // namespace
