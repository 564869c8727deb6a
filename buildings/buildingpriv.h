// What the building object's modules share among themselves: the redraw
// of the power bar and the minutes of the rules in frames.
#pragma once

#include <cstdint>

#include "library/fixed.h"

namespace building_detail {

// The local player's power moved: the power bar and the screen are drawn
// again.
void Redraw_Power();

// A time the rules give in minutes, in game frames.
inline int Frames_Of_Minutes(FixedClass minutes) { return int((uint32_t(minutes.Raw()) * 900u + 128u) >> 8); }

}  // namespace building_detail
