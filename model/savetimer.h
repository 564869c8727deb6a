// The saved form of the library's timers inside object records: 9 bytes, the
// source byte (always 0), the start (-1 while stopped) and the delay.
#pragma once

#include "library/timer.h"
#include "model/saveload.h"

// The start is dumped under the timer's name, the other two bytes under
// fixed names (no text is built per field: the walk also sums every frame).
template <class Source>
void Walk_Countdown(RecordWalker& w, const char* name, CountdownClass<Source>& timer)
{
    // The timer record is packed: its fields are copied, never bound.
    uint8_t source = 0;
    int32_t started = timer.Started;
    uint32_t delay = timer.DelayTime;
    w.Int("(source)", source, 1);
    w.Int(name, started, 4);
    w.Int("(delay)", delay, 4);
    if (w.Is_Reading()) {
        timer.Started = started;
        timer.DelayTime = delay;
    }
}

// A stopwatch in the same 9 bytes: the source byte, the start (-1 while
// stopped) and the time accumulated before it.
template <class Source>
void Walk_Stopwatch(RecordWalker& w, const char* name, StopwatchClass<Source>& watch)
{
    uint8_t source = 0;
    int32_t started = watch.Started;
    uint32_t accumulated = watch.Accumulated;
    w.Int("(source)", source, 1);
    w.Int(name, started, 4);
    w.Int("(accumulated)", accumulated, 4);
    if (w.Is_Reading()) {
        watch.Started = started;
        watch.Accumulated = accumulated;
    }
}
