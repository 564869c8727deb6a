/*
 * Checks the platform's timers and waits, mostly against a manual clock that stands still until a
 * test advances it, so that expected times are exact numbers. Callbacks run inside the advance, on
 * the thread that makes it, and report back through the user pointer given at the start. The tests
 * with a second thread hold both in step with atomic flags or the count of waits. Two tests leave
 * the manual clock off and check real time within bounds.
 */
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
    // Reads the clock inside the callback, so the record shows the due time, such as start + 16,
    // and not the end of the advance at start + 50.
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
    // One advance of 50 covers 16, 32 and 48 for the fast timer, 25 and 50 for the slow one: a
    // tick due exactly at the end still runs.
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
    // The failure is spent on one start: the next one yields 0 and this code as last error, the
    // one after succeeds.
    platform::Timer_Fail_Next_Start(1167);
    Record r;
    EXPECT_EQ(platform::Timer_Start(16, Note_Time, &r), 0);
    EXPECT_EQ(platform::Timer_Last_Error(), 1167);
    auto id = platform::Timer_Start(16, Note_Time, &r);
    EXPECT_NE(id, 0);
    platform::Timer_Stop(id);
}

// Polls, in real time, for what another thread does; false after 5 s.
template <typename Done>
bool Eventually(Done done)
{
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A callback running on the thread that advances the clock, while another
// thread stops its timer and then frees what the callback uses.
struct Busy {
    std::atomic<bool> Entered{false};
    std::atomic<bool> Stopping{false};
    std::atomic<bool> Finished{false};
    // Plain, not atomic: the test assigns it before the clock advances, and the callback runs only
    // within an advance.
    platform::TimerId Id = 0;
    bool StopItself = false;
};

void Busy_Callback(void* user)
{
    auto* busy = static_cast<Busy*>(user);
    if (busy->StopItself) {
        platform::Timer_Stop(busy->Id);  // must not wait for itself
        busy->Finished = true;
        return;
    }
    busy->Entered = true;
    while (!busy->Stopping) std::this_thread::yield();
    // Linger a little past the stop call, as real work would.
    for (int i = 0; i < 20000; ++i) std::this_thread::yield();
    busy->Finished = true;
}

TEST_F(ManualClock, AStopWaitsForTheRunningCallbackUnlessItIsThatCallback)
{
    Busy busy;
    busy.Id = platform::Timer_Start(16, Busy_Callback, &busy);
    ASSERT_NE(busy.Id, 0);
    std::thread clock([] { platform::Manual_Clock_Advance(16); });
    while (!busy.Entered) std::this_thread::yield();
    // Has to come before the stop: the callback spins until it sees this flag, and the stop waits
    // for the callback, so the other order would hang.
    busy.Stopping = true;
    platform::Timer_Stop(busy.Id);
    EXPECT_TRUE(busy.Finished);
    clock.join();

    Busy itself;
    itself.StopItself = true;
    itself.Id = platform::Timer_Start(16, Busy_Callback, &itself);
    // Three periods long, though the callback stops its timer in the first.
    platform::Manual_Clock_Advance(48);
    EXPECT_TRUE(itself.Finished);
}

TEST_F(ManualClock, WaitsEndWhenAnotherThreadHasAdvancedTheClockOrOnStop)
{
    std::atomic<bool> stop{false};
    std::atomic<int> ended{0};  // 1 on time, 2 stopped
    // Taken before the thread starts. Once the count has risen the wait is under way; an advance
    // made earlier would not count towards its 25 ms.
    uint64_t waits = platform::Manual_Clock_Waits();
    std::thread waiter([&] { ended = platform::Wait_Milliseconds(25, stop) ? 1 : 2; });
    ASSERT_TRUE(Eventually([&] { return platform::Manual_Clock_Waits() > waits; }));
    platform::Manual_Clock_Advance(24);
    platform::Manual_Clock_Advance(1);
    waiter.join();
    EXPECT_EQ(ended, 1);

    // A minute of the manual clock that nobody advances: only the stop flag
    // ends it.
    waits = platform::Manual_Clock_Waits();
    std::thread stopped([&] { ended = platform::Wait_Milliseconds(60000, stop) ? 1 : 2; });
    ASSERT_TRUE(Eventually([&] { return platform::Manual_Clock_Waits() > waits; }));
    // Leaves the wait 1000 ms short of its end, so only the flag can finish it.
    platform::Manual_Clock_Advance(59000);
    stop = true;
    stopped.join();
    EXPECT_EQ(ended, 2);
    // With the flag still set, even a wait of no length reports a stop.
    EXPECT_FALSE(platform::Wait_Milliseconds(0, stop));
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
    // Three periods of the 10 ms timer, time enough for one still running to show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(RealTicks.load(), ticks) << "callback ran after Timer_Stop";
}

TEST(RealClock, WaitsLastTheirTime)
{
    std::atomic<bool> stop{false};
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(platform::Wait_Milliseconds(20, stop));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

}  // namespace
