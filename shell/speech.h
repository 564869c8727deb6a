// The announcer's speech lines by number. One line waits at a time: asking
// for another while one waits drops the new one. Playing the lines from the
// sound archives comes with the sound tables; until then a request only
// waits in the queue.
#pragma once

#include <cstdint>

// Speech numbers; -1 is no speech.
constexpr int VOX_NONE = -1;
constexpr int VOX_NO_POWER = 8;            // "NOPOWR1"
constexpr int VOX_REINFORCEMENTS = 11;     // "REINFOR1"
constexpr int VOX_UNIT_LOST = 21;          // "UNITLST1"
constexpr int VOX_CHRONO_CHARGING = 36;    // "CHROCHR1"
constexpr int VOX_CHRONO_READY = 37;       // "CHRORDY1"
constexpr int VOX_SHIP_LOST = 45;          // "NAVYLST1"
constexpr int VOX_SONAR_AVAILABLE = 47;    // "PULSE1"
constexpr int VOX_ABOMB_READY = 52;        // "AREADY1"
constexpr int VOX_IRON_CHARGING = 61;      // "IRONCHG1"
constexpr int VOX_IRON_READY = 62;         // "IRONRDY1"
constexpr int VOX_SPY_PLANE = 69;          // "SPYPLN1"
constexpr int VOX_UNIT_SOLD = 87;          // "UNITSLD1"
constexpr int VOX_ABOMB_PREPPING = 109;    // "APREP1"
constexpr int VOX_COUNT = 116;

// The line waiting to be spoken, VOX_NONE for none.
extern int QueuedSpeech;

// Queues a speech line unless one already waits; VOX_NONE and numbers
// outside the table do nothing.
void Speak(int speech);
// Drops the waiting line.
void Silence_Speech();
