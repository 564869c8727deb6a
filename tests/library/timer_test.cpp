/*
 * Drives the timer classes by hand, through a frame counter served by a library hook and a manual
 * millisecond clock that runs the system timer's callbacks as it is advanced. The fixture installs
 * both before a test and puts the old state back after it, so the expected values are exact.
 * Timers that count system ticks need a SystemTimerClass first; unless told otherwise it registers
 * itself in TheSystemTimer, and TearDown deletes whatever is still registered there. The last two
 * tests do without the fixture: one checks the sums of a cycle stopwatch, the other lets a real
 * timer run and therefore accepts a range of ticks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "library/timer.h"
#include "library/hooks.h"
#include "platform/debug.h"
#include "platform/thread.h"
#include "platform/timer.h"

namespace {

// The frame counter the frame countdowns read (the game's is its loop's).
int32_t Frame = 0;
// Reads the file-level Frame, so a test lets frames pass simply by assigning to Frame.
int32_t Test_Frame() { return Frame; }

// Every test starts on the manual clock with no system timer, frame 0 and
// TickCount stopped, and leaves things so.
struct Timers : testing::Test {
    void SetUp() override
    {
        platform::Manual_Clock_Enable(true);
        Frame = 0;
        // TickCount is a global that a registered system timer sets running, so it is replaced
        // with a stopped one before and after a test.
        TickCount = TickTimerClass(TICK_SYSTEM, false);
        // Starts from the hooks in force and changes one, so the others keep working.
        // Set_Library_Hooks hands back the previous set, which TearDown needs.
        LibraryHooks hooks = Library_Hooks();
        hooks.FrameCount = Test_Frame;
        SavedHooks = Set_Library_Hooks(hooks);
    }
    void TearDown() override
    {
        // Goes first, while the manual clock the timer was started on is still in force. Deleting
        // null does nothing, so tests that made no timer, or deleted their own, need no special
        // case.
        delete TheSystemTimer;
        TheSystemTimer = nullptr;
        platform::Manual_Clock_Enable(false);
        Frame = 0;
        TickCount = TickTimerClass(TICK_SYSTEM, false);
        Set_Library_Hooks(SavedHooks);
    }
    LibraryHooks SavedHooks{};
    // Advances the manual clock by whole 16 ms periods of the 60 Hz timer.
    static void Ticks(unsigned count) { platform::Manual_Clock_Advance(16 * count); }
};

TEST_F(Timers, FrameCountdownStopsAndResumes)
{
    CountdownClass<FrameTickSource> countdown;
    countdown.Set(100);
    struct Step {
        int Frames;          // frames to pass first
        char Action;         // 'x' stop, 's' start, '-' nothing
        uint32_t Expected;   // the value after the step
        bool Active;
    };
    // The rows run in sequence on one countdown. 100 less 30 frames is 70; the stop holds 70
    // through the next 50 and 10 frames, and the start resumes from there. The second start, 5
    // frames later, restarts nothing, so the value is 65. After 20 and 45 more frames it reaches 0
    // and stays there, still active until it is stopped.
    const Step steps[] = {
        {30, '-', 70, true},  {0, 'x', 70, false}, {50, '-', 70, false}, {10, 's', 70, true},
        {5, 's', 65, true},   {20, '-', 45, true}, {45, '-', 0, true},   {1000, '-', 0, true},
        {0, 'x', 0, false},   {7, 's', 0, true},
    };
    int number = 0;
    for (const Step& step : steps) {
        // The frames pass before the action, so a start after 10 stopped frames must not count
        // those 10.
        Frame += step.Frames;
        if (step.Action == 'x') countdown.Stop();
        if (step.Action == 's') countdown.Start();
        EXPECT_EQ(countdown.Value(), step.Expected) << "step " << number;
        EXPECT_EQ(countdown.Is_Active(), step.Active) << "step " << number;
        // Expiry follows the value alone: a countdown stopped at 0 has expired too.
        EXPECT_EQ(countdown.Expired(), step.Expected == 0) << "step " << number;
        ++number;
    }
    countdown = 12;
    EXPECT_EQ(static_cast<uint32_t>(countdown), 12u);
    // Elapsed_Frames counts up from the last set while the value counts down, so 4 frames after
    // setting 12 it gives 4.
    Frame += 4;
    EXPECT_EQ(countdown.Elapsed_Frames(), 4);
}

TEST_F(Timers, FrameStopwatch)
{
    StopwatchClass<FrameTickSource> watch;
    EXPECT_FALSE(watch.Is_Active());
    EXPECT_EQ(watch.Value(), 0u);
    Frame = 10;
    watch.Start();
    Frame = 15;
    watch.Start();  // no effect while running
    EXPECT_EQ(watch.Value(), 5u);
    watch.Stop();
    Frame = 40;
    EXPECT_EQ(watch.Value(), 5u);
    watch.Start();
    Frame = 43;
    // The 5 frames from the first run plus 43 - 40 from the second; the 25 frames spent stopped
    // are left out.
    EXPECT_EQ(watch.Value(), 8u);
    // Setting replaces the accumulated time without stopping the watch: set to 100 at frame 43, it
    // reads 107 at frame 50.
    watch.Set(100);
    EXPECT_EQ(watch.Value(), 100u);
    EXPECT_EQ(watch.Elapsed_Frames(), 100);
    Frame = 50;
    EXPECT_EQ(watch.Elapsed_Frames(), 107);
}

TEST_F(Timers, SystemTimerTicksOnManualClock)
{
    EXPECT_EQ(Library_Tick(), 0u) << "no system timer yet";
    // The pointer is not kept because the constructor stores the object in TheSystemTimer, through
    // which it is later deleted.
    new SystemTimerClass(60);
    ASSERT_NE(TheSystemTimer, nullptr);
    EXPECT_TRUE(TimerSystemOn);
    EXPECT_TRUE(TickCount.Is_Active());
    Ticks(10);
    EXPECT_EQ(TheSystemTimer->System_Ticks(), 10u);
    EXPECT_EQ(TheSystemTimer->User_Ticks(), 10u);
    EXPECT_EQ(Library_Tick(), 10u);
    // One millisecond short of a period gives no tick; the single millisecond after it completes
    // the 16.
    platform::Manual_Clock_Advance(15);
    EXPECT_EQ(Library_Tick(), 10u) << "period 1000 / 60 = 16 ms";
    platform::Manual_Clock_Advance(1);
    EXPECT_EQ(Library_Tick(), 11u);
    EXPECT_EQ(TickCount.Elapsed(), 11u);
    // The callbacks ran on this thread (the manual clock runs them where it
    // is advanced) and none is running now.
    EXPECT_EQ(TimerThreadIdentity.load(), platform::Current_Thread_Identity());
    EXPECT_EQ(TimerCallbacksInProgress.load(), 0);

    // The destructor itself clears the global pointer and flag. Library_Tick then falls back to 0
    // instead of holding the last count of 11.
    delete TheSystemTimer;
    EXPECT_EQ(TheSystemTimer, nullptr);
    EXPECT_FALSE(TimerSystemOn);
    Ticks(5);
    EXPECT_EQ(Library_Tick(), 0u);
}

TEST_F(Timers, NonGlobalTimerLeavesTheGlobalsAlone)
{
    // The second argument keeps the timer out of the globals. Being a local, it is destroyed
    // before TearDown runs, which would not find it through TheSystemTimer.
    SystemTimerClass own(60, true);
    EXPECT_TRUE(own.Is_Running());
    EXPECT_EQ(TheSystemTimer, nullptr);
    EXPECT_FALSE(TickCount.Is_Active());
    Ticks(3);
    EXPECT_EQ(own.System_Ticks(), 3u);
}

std::string Captured;
// Appends, so a message sent in several pieces still compares as one string; the tests clear
// Captured before each use.
void Capture(const char* text) { Captured += text; }

TEST_F(Timers, FailedStartIsReportedAndTicksStayFrozen)
{
    Captured.clear();
    platform::DebugSink old = platform::Set_Debug_Sink(Capture);
    platform::Timer_Fail_Next_Start(1167);
    SystemTimerClass failed(60);
    // Put back right after the constructor, so that Captured holds the output of the failed start
    // and nothing later.
    platform::Set_Debug_Sink(old);
    EXPECT_EQ(Captured, "Error - timer system failed to start. Error code 1167\n");
    EXPECT_FALSE(failed.Is_Running());
    EXPECT_FALSE(TimerSystemOn);
    EXPECT_EQ(TheSystemTimer, nullptr);
    EXPECT_FALSE(TickCount.Is_Active());
    Ticks(10);
    EXPECT_EQ(failed.System_Ticks(), 0u);
    TickTimerClass watch(TICK_SYSTEM, true);
    EXPECT_FALSE(watch.Is_Active()) << "tick timers do not start without the system timer";
    Delay_Ticks(5);  // returns: no ticks would ever come

    // Rates the period cannot be made of.
    for (unsigned rate : {0u, 2000u}) {
        // A rate of 0 has no period, and 1000 / 2000 is 0 in whole milliseconds. Both fail with
        // code 87 although no failure was arranged.
        Captured.clear();
        old = platform::Set_Debug_Sink(Capture);
        SystemTimerClass bad(rate);
        platform::Set_Debug_Sink(old);
        EXPECT_FALSE(bad.Is_Running()) << rate;
        EXPECT_EQ(Captured, "Error - timer system failed to start. Error code 87\n") << rate;
    }
}

TEST_F(Timers, SystemTickCountdownAndStopwatch)
{
    new SystemTimerClass(60);
    // A countdown made with a value runs at once, while the stopwatch below has to be started.
    CountdownClass<SystemTickSource> countdown(20);
    StopwatchClass<SystemTickSource> watch;
    watch.Start();
    Ticks(5);
    EXPECT_EQ(countdown.Value(), 15u);
    EXPECT_EQ(watch.Value(), 5u);
    watch.Stop();
    countdown.Stop();
    Ticks(5);
    EXPECT_EQ(countdown.Value(), 15u);
    EXPECT_EQ(watch.Value(), 5u);
    countdown.Start();
    watch.Start();
    // The countdown has 15 left and is held at 0 after 20 ticks; the stopwatch adds the same 20 to
    // its 5.
    Ticks(20);
    EXPECT_EQ(countdown.Value(), 0u);
    EXPECT_EQ(watch.Value(), 25u);
}

TEST_F(Timers, TickTimer)
{
    // Must come before the tick timers: one made without a system timer stays inactive even when
    // asked to start.
    new SystemTimerClass(60);
    TickTimerClass watch(TICK_SYSTEM, true);
    EXPECT_TRUE(watch.Is_Active());
    Ticks(5);
    EXPECT_EQ(watch.Elapsed(), 5u);
    EXPECT_EQ(watch.Start(), 5u) << "starting a running watch changes nothing";
    EXPECT_EQ(watch.Stop(), 5u);
    Ticks(5);
    EXPECT_EQ(watch.Elapsed(), 5u);
    EXPECT_EQ(watch.Start(), 5u);
    Ticks(2);
    EXPECT_EQ(watch.Elapsed(), 7u);
    // Reset replaces the time with its first argument and lets the second decide whether the watch
    // runs: 3 and running gives 5 two ticks later, 9 and not running stays stopped.
    EXPECT_EQ(watch.Reset(3, true), 3u);
    Ticks(2);
    EXPECT_EQ(watch.Elapsed(), 5u);
    EXPECT_EQ(watch.Reset(9, false), 9u);
    EXPECT_FALSE(watch.Is_Active());

    TickTimerClass user(TICK_USER, true);
    TickTimerClass other(7, true);
    Ticks(4);
    EXPECT_EQ(user.Elapsed(), 4u);
    EXPECT_EQ(other.Elapsed(), 0u) << "an unknown kind reads time 0";
}

TEST_F(Timers, TickCountdown)
{
    EXPECT_FALSE(CountDown.Is_Active());
    EXPECT_EQ(CountDown.Remaining(), 0);
    new SystemTimerClass(60);
    TickCountdownClass countdown(TICK_SYSTEM, 10, true);
    EXPECT_EQ(countdown.Remaining(), 10);
    Ticks(4);
    EXPECT_EQ(countdown.Remaining(), 6);
    countdown.Stop();
    Ticks(4);
    EXPECT_EQ(countdown.Remaining(), 6) << "stopped: the delay less the accumulated ticks";
    EXPECT_EQ(countdown.Start(), 6);
    Ticks(20);
    EXPECT_EQ(countdown.Remaining(), 0) << "never below 0";
    // Set with false leaves the countdown stopped at the new delay, so 2 ticks change nothing.
    // Without the flag it starts, and 2 ticks leave 1.
    EXPECT_EQ(countdown.Set(3, false), 3);
    EXPECT_FALSE(countdown.Is_Active());
    Ticks(2);
    EXPECT_EQ(countdown.Remaining(), 3);
    EXPECT_EQ(countdown.Set(3), 3);
    Ticks(2);
    EXPECT_EQ(countdown.Remaining(), 1);

    TickCountdownClass idle(TICK_SYSTEM, false);
    EXPECT_EQ(idle.Remaining(), 0);
    EXPECT_FALSE(idle.Is_Active());
}

TEST_F(Timers, DelayTicks)
{
    new SystemTimerClass(60);
    uint32_t clock = platform::Clock_Milliseconds();
    // The test never advances the clock itself here; it moves inside Delay_Ticks, so the
    // difference in milliseconds is the wait alone.
    Delay_Ticks(0);
    EXPECT_EQ(platform::Clock_Milliseconds(), clock) << "a count of 0 does not wait";
    for (int count : {1, 3}) {
        uint32_t before = Library_Tick();
        clock = platform::Clock_Milliseconds();
        Delay_Ticks(count);
        // Each step waits for two tick boundaries after its mark.
        EXPECT_EQ(Library_Tick() - before, 2u * static_cast<uint32_t>(count));
        uint32_t waited = platform::Clock_Milliseconds() - clock;
        // Two boundaries lie one whole period apart, and the first comes 1 to 16 ms after the
        // mark. One step thus takes 17 to 32 ms, and three steps take more than 48 and at most 96.
        EXPECT_GT(waited, 16u * static_cast<uint32_t>(count));
        EXPECT_LE(waited, 32u * static_cast<uint32_t>(count));
    }
}

TEST(CycleStopwatch, RunningSumAfter256Samples)
{
    CycleStopwatchClass watch;
    EXPECT_EQ(watch.Average(), 0u) << "no samples";
    watch.Start(true);
    uint32_t sum = 0;
    // Stop returns the time since Start, not since the previous Stop, so the sum is made of the
    // returned values.
    for (int i = 0; i < 256; ++i) sum += watch.Stop();
    // The unary plus makes a temporary copy, because the macro takes its arguments by reference
    // and a packed member cannot be bound to one.
    EXPECT_EQ(+watch.Samples, 256u);
    EXPECT_EQ(+watch.Total, sum);
    uint32_t before = watch.Total;  // (packed members are read by value)
    uint32_t elapsed = watch.Stop();
    EXPECT_EQ(+watch.Samples, 256u);
    EXPECT_EQ(+watch.Calls, 257u);
    // Once 256 samples are in, a 256th of the total makes room for the new sample. With a total of
    // 25600 and a new sample of 300 it becomes 25600 - 100 + 300 = 25800. Samples stays at 256
    // while Calls goes on counting.
    EXPECT_EQ(+watch.Total, before - before / 256 + elapsed);
    EXPECT_EQ(watch.Average(), watch.Total / 256u);
    // The start stays: a later stop measures from the same start.
    EXPECT_GE(watch.Stop(), elapsed);
    watch.Start(true);
    EXPECT_EQ(+watch.Calls, 0u);
    EXPECT_EQ(+watch.Samples, 0u);
    EXPECT_EQ(+watch.Total, 0u);
}

TEST(RealSystemTimer, AdvancesAtRoughlyItsRate)
{
    // Sleeping moves real time only, so a manual clock left on by an earlier test would leave the
    // timer without ticks.
    ASSERT_FALSE(platform::Manual_Clock_Enabled());
    {
        // The inner block destroys the timer before the check that the global pointer was cleared.
        SystemTimerClass timer(60);
        ASSERT_TRUE(timer.Is_Running());
        ASSERT_EQ(TheSystemTimer, &timer);
        std::this_thread::sleep_for(std::chrono::milliseconds(480));
        uint32_t ticks = timer.System_Ticks();
        // 30 expected (a 16 ms period); wide bounds for a busy machine.
        EXPECT_GE(ticks, 10u);
        EXPECT_LE(ticks, 45u);
        EXPECT_NE(TimerThreadIdentity.load(), platform::Current_Thread_Identity())
            << "real callbacks run on the timer's own thread";
    }
    EXPECT_EQ(TheSystemTimer, nullptr);
    // Starting the timer set TickCount running, and no fixture resets it here.
    TickCount = TickTimerClass(TICK_SYSTEM, false);
}

}  // namespace
