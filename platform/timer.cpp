#include "platform/timer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

thread_local int TimerThreadDepth = 0;

struct RealTimer {
    unsigned Period;
    TimerCallback Callback;
    void* User;
    std::mutex Lock;
    std::condition_variable Wake;
    bool Stopping = false;
    std::thread Thread;
};

struct ManualTimer {
    unsigned Period;
    TimerCallback Callback;
    void* User;
    uint64_t Due;
};

std::mutex TableLock;
std::map<TimerId, std::shared_ptr<RealTimer>> RealTimers;
std::map<TimerId, ManualTimer> ManualTimers;
TimerId NextId = 1;
// The manual timer whose callback is running (0 when none) and its thread:
// a stop from another thread waits for that callback to end.
TimerId ManualRunning = 0;
std::thread::id ManualRunner;
std::condition_variable ManualDone;  // with TableLock
int LastError = 0;
int PendingFailure = 0;

std::atomic<bool> ManualOn{false};
std::atomic<uint64_t> ManualNow{0};
std::recursive_mutex AdvanceLock;  // one advance at a time; a callback may sleep
// Wakes the threads waiting on the manual clock when it moves.
std::mutex WaitLock;
std::condition_variable ClockMoved;
uint64_t ManualWaits = 0;

void Run_Real_Timer(std::shared_ptr<RealTimer> timer)
{
    ++TimerThreadDepth;
    auto period = std::chrono::milliseconds(timer->Period);
    auto next = SteadyClock::now() + period;
    std::unique_lock<std::mutex> guard(timer->Lock);
    while (!timer->Stopping) {
        if (timer->Wake.wait_until(guard, next, [&] { return timer->Stopping; })) break;
        guard.unlock();
        timer->Callback(timer->User);
        guard.lock();
        next += period;
        auto now = SteadyClock::now();
        // After a long stall (a debugger, a suspended machine) start afresh
        // rather than firing a burst of catch-up callbacks.
        if (now - next > period * 8) next = now + period;
    }
    --TimerThreadDepth;
}

}  // namespace

TimerId Timer_Start(unsigned period_ms, TimerCallback callback, void* user)
{
    std::lock_guard<std::mutex> guard(TableLock);
    if (PendingFailure != 0) {
        LastError = PendingFailure;
        PendingFailure = 0;
        return 0;
    }
    if (callback == nullptr || period_ms == 0) {
        LastError = 87;  // invalid parameter
        return 0;
    }
    TimerId id = NextId++;
    if (ManualOn.load()) {
        ManualTimers[id] = ManualTimer{period_ms, callback, user, ManualNow.load() + period_ms};
        return id;
    }
    auto timer = std::make_shared<RealTimer>();
    timer->Period = period_ms;
    timer->Callback = callback;
    timer->User = user;
    timer->Thread = std::thread(Run_Real_Timer, timer);
    RealTimers[id] = timer;
    return id;
}

void Timer_Stop(TimerId id)
{
    std::shared_ptr<RealTimer> timer;
    {
        std::unique_lock<std::mutex> guard(TableLock);
        if (ManualTimers.erase(id) != 0) {
            // The callback may be running on the thread advancing the clock:
            // what it touches must outlive it.
            if (ManualRunner != std::this_thread::get_id()) {
                ManualDone.wait(guard, [id] { return ManualRunning != id; });
            }
            return;
        }
        auto it = RealTimers.find(id);
        if (it == RealTimers.end()) return;
        timer = it->second;
        RealTimers.erase(it);
    }
    {
        std::lock_guard<std::mutex> guard(timer->Lock);
        timer->Stopping = true;
    }
    timer->Wake.notify_all();
    if (timer->Thread.get_id() == std::this_thread::get_id()) {
        timer->Thread.detach();
    } else {
        timer->Thread.join();
    }
}

int Timer_Last_Error()
{
    std::lock_guard<std::mutex> guard(TableLock);
    return LastError;
}

void Timer_Fail_Next_Start(int error_code)
{
    std::lock_guard<std::mutex> guard(TableLock);
    PendingFailure = error_code;
}

bool On_Timer_Thread()
{
    return TimerThreadDepth > 0;
}

uint32_t Clock_Milliseconds()
{
    if (ManualOn.load()) return static_cast<uint32_t>(ManualNow.load());
    auto since = SteadyClock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void Manual_Clock_Enable(bool on)
{
    {
        std::lock_guard<std::mutex> guard(WaitLock);
        ManualOn.store(on);
    }
    ClockMoved.notify_all();
}

bool Manual_Clock_Enabled()
{
    return ManualOn.load();
}

void Manual_Clock_Advance(unsigned ms)
{
    std::lock_guard<std::recursive_mutex> advancing(AdvanceLock);
    uint64_t target = ManualNow.load() + ms;
    for (;;) {
        ManualTimer due{};
        TimerId due_id = 0;
        TimerId outer = 0;  // a callback that advances the clock runs others inside it
        {
            std::lock_guard<std::mutex> guard(TableLock);
            for (auto& [id, timer] : ManualTimers) {
                if (timer.Due <= target && (due_id == 0 || timer.Due < due.Due)) {
                    due = timer;
                    due_id = id;
                }
            }
            if (due_id == 0) break;
            ManualTimers[due_id].Due += due.Period;
            outer = ManualRunning;
            ManualRunning = due_id;
            ManualRunner = std::this_thread::get_id();
        }
        if (due.Due > ManualNow.load()) ManualNow.store(due.Due);
        ++TimerThreadDepth;
        due.Callback(due.User);
        --TimerThreadDepth;
        {
            std::lock_guard<std::mutex> guard(TableLock);
            ManualRunning = outer;
        }
        ManualDone.notify_all();
    }
    {
        std::lock_guard<std::mutex> guard(WaitLock);
        ManualNow.store(target);
    }
    ClockMoved.notify_all();
}

void Sleep_Milliseconds(unsigned ms)
{
    if (ManualOn.load()) {
        Manual_Clock_Advance(ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

bool Wait_Milliseconds(unsigned ms, const std::atomic<bool>& stop)
{
    // The stop flag has no wake-up of its own: the wait looks at it in
    // slices this long.
    constexpr auto slice = std::chrono::milliseconds(5);
    // Clock and count under the lock, so that a test which has seen the
    // count rise advances the clock only after the wait has read it.
    std::unique_lock<std::mutex> guard(WaitLock);
    const bool manual = ManualOn.load();
    const uint64_t target = ManualNow.load() + ms;
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(ms);
    if (manual) ++ManualWaits;
    for (;;) {
        if (stop.load()) return false;
        auto now = SteadyClock::now();
        if (manual ? (!ManualOn.load() || ManualNow.load() >= target) : now >= deadline) return true;
        ClockMoved.wait_until(guard, manual ? now + slice : std::min(now + slice, deadline));
    }
}

uint64_t Manual_Clock_Waits()
{
    std::lock_guard<std::mutex> guard(WaitLock);
    return ManualWaits;
}

}  // namespace platform
