// The sound-effect table: the game plays its effects by number. A row's file
// is its base name plus ".AUD" (or ".V00" .. ".V03" for the rows with voice
// variants). Rows named "none" are placeholders without a file.
#pragma once

#include <cstdint>

#include "library/fixed.h"

constexpr int VOC_NONE = -1;
constexpr int VOC_COUNT = 132;

// The base names, by effect number.
extern const char* const SoundEffectNames[VOC_COUNT];

// The first effect whose base name equals the text, ignoring case; -1 for
// none or a null text.
int Sound_Effect_By_Name(const char* name);
// The base name; "none" for VOC_NONE (and a number out of range).
const char* Sound_Effect_Name(int effect);

// Plays an effect of the table at a volume (1.0 full) and pan (-32767 left
// .. 32767 right): its sound file from the cached archives, while digital
// sound is available. The voice variants of the response rows are not
// chosen yet: every effect plays its ".AUD" file. Returns the sound's
// handle from the sound system, or -1 when nothing plays.
int Play_Sound_Effect(int effect, FixedClass volume = FixedClass(1, 1), int variation = 1, int pan = 0);

// Plays an effect that happens at a place of the map. The tactical view
// does not yet tell how far off and to which side the place lies, so it
// plays at full volume, centred.
int Sound_Effect_At(int effect, uint32_t coord, int variation = 1);
