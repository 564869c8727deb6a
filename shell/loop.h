// The game loop's shared counters.
#pragma once

#include <cstdint>

// The game frame counter: game time at 15 frames a second; every machine of
// a multiplayer game counts the same frames.
extern int32_t Frame;

// Shakes the visible page count x 2 times (the earthquake, a falling
// bridge). The page has no offset to move it by yet, so nothing shows.
void Shake_Screen(int count);
// Debug: every cell is drawn as if revealed.
extern bool ShowWholeMap;
// The scenario editor's mode is on.
extern bool EditorMode;
// True while a game runs: objects are placed and taken off the map only
// then.
extern bool GameRunning;
