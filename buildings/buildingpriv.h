// What the building object's modules share among themselves: the type
// numbers their rules single out, and the redraw of the power bar.
#pragma once

#include <cstdint>

#include "library/fixed.h"

namespace building_detail {

constexpr int TYPE_DOME = 6;   // "DOME", the radar dome
constexpr int TYPE_GAP = 7;    // "GAP"
constexpr int TYPE_FACT = 11;  // "FACT"
constexpr int TYPE_PROC = 12;  // "PROC"
constexpr int TYPE_HPAD = 14;  // "HPAD"
constexpr int TYPE_SAM = 15;   // "SAM"
constexpr int TYPE_AFLD = 16;  // "AFLD"
constexpr int TYPE_KENN = 23;  // "KENN"
constexpr int TYPE_FIX = 24;   // "FIX"
constexpr int TYPE_SYRD = 27;  // "SYRD"
constexpr int TYPE_SPEN = 28;  // "SPEN"

// The local player's power moved: the power bar and the screen are drawn
// again.
void Redraw_Power();

// A time the rules give in minutes, in game frames.
inline int Frames_Of_Minutes(FixedClass minutes) { return int((uint32_t(minutes.Raw()) * 900u + 128u) >> 8); }

}  // namespace building_detail
