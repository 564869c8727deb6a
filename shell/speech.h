// The announcer's speech lines by number: one line waits at a time and one
// plays, from a buffer filled from the speech archive. A line asked for
// while another waits is dropped; one asked for while another plays waits
// until it ends. A line played again from the buffer does not count as
// playing, so asking for it once more is heard once more.
#pragma once

#include <cstdint>

// Speech numbers; -1 is no speech.
constexpr int VOX_NONE = -1;
constexpr int VOX_STRUCTURE_DESTROYED = 7;  // "STRCKIL1"
constexpr int VOX_NO_POWER = 8;            // "NOPOWR1"
constexpr int VOX_REINFORCEMENTS = 11;     // "REINFOR1"
constexpr int VOX_BASE_ATTACK = 16;        // "BASEATK1"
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

// The base names, by speech number.
extern const char* const SpeechNames[VOX_COUNT];

// The line waiting to start, the line last started from its file (it may
// still play) and the line the buffer holds; VOX_NONE for none.
extern int QueuedSpeech;
extern int PlayingSpeech;
extern int BufferedSpeech;

// The base name; "none" for VOX_NONE and numbers outside the table.
const char* Speech_Name(int speech);
// Asks for a line; nothing in quiet mode, at effect volume 0, without a
// sound system, for a number outside the table, for the line already
// waiting or playing from its file, or while another waits.
void Speak(int speech);
// Starts the waiting line once the buffer's sound has ended; once a frame.
void Speech_Service();
// Drops the waiting line and stops the buffer's sound.
void Silence_Speech();
// Runs the service; true while a line waits or the buffer's sound plays.
bool Speech_Busy();
