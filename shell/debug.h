// The debug switches of the game shell, the debug keys and the status
// pages of the monochrome debug screen.
//
// The debug keys work only while DebugEnabled is set: they make objects
// and explosions at the mouse, remove or damage the selected object, turn
// map and drawing aids on and off, switch the debug screen and page
// through its status pages. They act at once on this machine alone: they
// are no command events, are sent to no peer and are not recorded.
//
// The status pages, refreshed once a second while the debug screen is on:
// 0 the selected object's fields, 1 its house, 2 the logic layer's
// counters, 3 where the frame time goes (the cycle stopwatches).
#pragma once

#include <cstdint>

#include "library/timer.h"

class DebugScreenClass;
class ObjectClass;

// Set from the command line: the debug keys and the editor are available.
extern bool DebugEnabled;
// Toggled by a debug key: a human house of a campaign may build every type
// up to tech level 98 without its prerequisites.
extern bool DebugBuildAll;

constexpr int DEBUG_STATUS_PAGES = 4;
// The page shown, 0..3 (2 at the start).
extern uint8_t DebugPageNumber;
// Time to the next refresh of the status; it starts run out.
extern TickCountdownClass DebugStatusTimer;
// The object pages 0 and 1 show; null for none.
extern ObjectClass* DebugObject;
// The playfield (x, y, width, height) put aside by the whole-map key; -1 in
// all four while none is.
extern int32_t SavedPlayfield[4];

// The status pages, made on first use.
DebugScreenClass& Debug_Page(int page);

// A key the game screen's keys left unused: nothing without DebugEnabled,
// for 0, or for a release.
void Handle_Debug_Key(int key);

// Once a frame: while the timer has time left nothing; else it restarts
// with 60 ticks and, while the debug screen is on, the status is printed.
void Update_Debug_Status();
// The timing page onto the page; its frame first when asked (a fresh page).
void Draw_Benchmark_Page(DebugScreenClass& page, bool frame = false);
// One stopwatch's share of the frame and its average cycles, as the page
// prints them ("%-2d%% %7d"), in a buffer of its own.
const char* Benchmark_Text(int stopwatch);
