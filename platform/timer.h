// Periodic timers and the clock behind them. Each real timer runs its
// callback on a thread of its own at absolute times (start + n * period), so
// a late callback does not push the later ones back. With the manual clock
// on, timers do not run on their own: tests advance the clock by hand and the
// due callbacks run, in time order, on the thread that advances it.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

using TimerCallback = void (*)(void* user);
using TimerId = int;  // 0 is no timer

// Starts a periodic timer; 0 when it cannot be started (see Timer_Last_Error).
TimerId Timer_Start(unsigned period_ms, TimerCallback callback, void* user);

// Stops a timer. When it returns, the callback is not running and will not
// run again (unless called from inside that very callback, which it ends
// after it returns).
void Timer_Stop(TimerId id);

// The error code of the last failed Timer_Start; 0 when none failed.
int Timer_Last_Error();

// Makes the next Timer_Start fail with the error code (fault injection).
void Timer_Fail_Next_Start(int error_code);

// True on a thread that is running a timer callback.
bool On_Timer_Thread();

// Milliseconds of the active clock: the manual clock while it is on, else a
// monotonic clock. Only differences mean anything.
uint32_t Clock_Milliseconds();

// The manual clock. Timers started while it is on stay manual.
void Manual_Clock_Enable(bool on);
bool Manual_Clock_Enabled();
void Manual_Clock_Advance(unsigned ms);

// Sleeps on the active clock: on the manual clock it advances it instead.
void Sleep_Milliseconds(unsigned ms);

// Waits on the active clock for ms, for a thread of its own: on the manual
// clock it waits until another thread has advanced the clock that far (or
// has turned the manual clock off). Ends early, returning false, once stop
// is set; the flag is looked at every few milliseconds of real time.
bool Wait_Milliseconds(unsigned ms, const std::atomic<bool>& stop);

// How many waits on the manual clock have begun: a test that advances the
// clock sees by it that a waiting thread has done its work and waits again.
uint64_t Manual_Clock_Waits();

}  // namespace platform
