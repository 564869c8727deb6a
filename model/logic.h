// The per-frame logic pass and the logic layer: every object that takes
// part in the game logic, in the order it joined. The pass advances the
// scenario's timed effects, the triggers that watch time and global flags,
// the teams, the vortex, every logic object, the map, the factories and the
// houses in one fixed order, which is the lockstep contract of multiplayer
// games: every machine does the same things in the same order.
#pragma once

#include <cstdint>

#include "library/timer.h"
#include "model/layer.h"
#include "model/target.h"

class DebugScreenClass;

class LogicClass : public LayerClass {
public:
    LogicClass() = default;

    // One logic pass; Main_Loop runs it once per frame after input and
    // drawing.
    void Process();
    // When the target is a trigger's, every occurrence of that trigger
    // leaves LogicTriggers (keeping LogicTriggerIndex on the trigger that
    // moves into a freed place); other targets are ignored. Called when a
    // trigger leaves the game.
    void Detach_Trigger(TARGET target);
    // Fills the logic page of the debug screen: elapsed time, the live
    // counts of the heaps, the scrolling history of the frame load and the
    // per-frame counters, and the load bar.
    // The frame (its template text) first when asked: a fresh page.
    void Debug_Page(DebugScreenClass& page, bool frame = true);
};

extern LogicClass Logic;

// Logic passes since the debug page last showed them.
extern int32_t LogicFrames;
// The trigger of LogicTriggers the pass is at; steps back by one when a
// trigger at or before it leaves the list.
extern int32_t LogicTriggerIndex;
// Set when an earthquake is to happen (a crate, a special weapon); the
// next logic pass shakes the screen and damages every logic object, and
// Main_Loop clears it right after that pass.
extern int32_t PendingQuake;

// Processor-cycle stopwatches for timing parts of the frame, made at game
// start only where the cycle counter is reliable; null otherwise. Stopwatch
// CYCLE_TIMER_LOGIC times the per-object logic calls.
constexpr int CYCLE_TIMER_COUNT = 22;
constexpr int CYCLE_TIMER_LOGIC = 3;
constexpr int CYCLE_TIMER_PATH = 1;  // times every path search
constexpr int CYCLE_TIMER_RENDER = 18;     // the screen's render
constexpr int CYCLE_TIMER_SHOW_PAGE = 19;  // showing the hidden page
extern CycleStopwatchClass* CycleTimers;
// Whether the debug screen shows the stopwatches' page. The stopwatches of
// the per-object logic calls and of the path searches, which run thousands
// of times a frame, time only while it does: elsewhere their readings of
// the cycle counter would cost more than the sums they keep.
extern bool CycleTimersShown;
inline CycleStopwatchClass* Shown_Cycle_Timers() { return CycleTimersShown ? CycleTimers : nullptr; }

// Per-frame counters that the debug page shows and resets: each owner
// raises its counter by one per path search, cell drawn, target search and
// sidebar strip drawn.
extern int32_t PathSearchCount;
extern int32_t CellDrawCount;
extern int32_t TargetSearchCount;
extern int32_t StripDrawCount;
// The frame pacing's idle count (Wait_For_Frame raises it; the debug page
// shows it, held to 60, and resets it).
extern int32_t FrameIdleCount;
