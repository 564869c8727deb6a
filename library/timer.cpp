#include "library/timer.h"

#include "platform/cpu.h"
#include "platform/debug.h"
#include "platform/thread.h"

SystemTimerClass* TheSystemTimer = nullptr;
bool TimerSystemOn = false;
std::atomic<int> TimerCallbacksInProgress{0};
std::atomic<uint64_t> TimerThreadIdentity{0};

// Both stopped, built before any other file's initialiser can run.
constinit TickTimerClass TickCount(TICK_SYSTEM, false);
constinit TickCountdownClass CountDown(TICK_SYSTEM, false);

SystemTimerClass::SystemTimerClass(unsigned rate, bool not_global) : TimerRate(rate)
{
    // A rate above 1000 gives a period of 0, which the platform refuses like
    // any other bad period; a rate of 0 would divide by zero.
    const int invalid_parameter = 87;
    if (rate != 0) TimerHandle = platform::Timer_Start(1000 / rate, System_Timer_Callback, this);
    TimerSystemOn = TimerHandle != 0;
    if (TimerHandle == 0) {
        int error = rate != 0 ? platform::Timer_Last_Error() : invalid_parameter;
        platform::Debug_Printf("Error - timer system failed to start. Error code %d\n", error);
        return;
    }
    if (!not_global) {
        TheSystemTimer = this;
        TickCount.Start();
    }
}

SystemTimerClass::~SystemTimerClass()
{
    // Once Timer_Stop returns no callback runs on this object any more.
    if (TimerHandle != 0) platform::Timer_Stop(TimerHandle);
    TimerHandle = 0;
    TimerSystemOn = false;
    if (TheSystemTimer == this) TheSystemTimer = nullptr;
}

void System_Timer_Callback(void* timer)
{
    TimerCallbacksInProgress.fetch_add(1);
    TimerThreadIdentity.store(platform::Current_Thread_Identity());
    if (auto* system_timer = static_cast<SystemTimerClass*>(timer)) {
        system_timer->SystemTicks.fetch_add(1, std::memory_order_relaxed);
        system_timer->UserTicks.fetch_add(1, std::memory_order_relaxed);
    }
    TimerCallbacksInProgress.fetch_sub(1);
}

void Delay_Ticks(int count)
{
    if (count <= 0 || !TimerSystemOn || TheSystemTimer == nullptr) return;
    TickTimerClass timer(TICK_SYSTEM, true);
    for (int step = 0; step < count; ++step) {
        uint32_t mark = timer.Elapsed() + 1;
        // Sleeping a millisecond at a time rather than spinning: on the
        // manual clock the sleep is what moves the clock on.
        while (timer.Elapsed() <= mark) platform::Sleep_Milliseconds(1);
    }
}

uint32_t CycleStopwatchClass::Now()
{
    return static_cast<uint32_t>(platform::Cpu_Cycle_Counter() >> 4);
}

uint32_t CycleStopwatchClass::Stop()
{
    uint32_t elapsed = Now() - StartTime;
    if (Samples < 256) {
        Total += elapsed;
        ++Samples;
    } else {
        Total = Total - Total / 256 + elapsed;
    }
    ++Calls;
    return elapsed;
}
