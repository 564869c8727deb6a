// The game loop's shared counters.
#pragma once

#include <cstdint>

// The game frame counter: game time at 15 frames a second; every machine of
// a multiplayer game counts the same frames.
extern int32_t Frame;
