// The sound-effect table: the game plays its effects by number. A row's file
// is its base name plus ".AUD" (or ".V00" .. ".V03" for the rows with voice
// variants). Rows named "none" are placeholders without a file.
#pragma once

constexpr int VOC_NONE = -1;
constexpr int VOC_COUNT = 132;

// The base names, by effect number.
extern const char* const SoundEffectNames[VOC_COUNT];

// The first effect whose base name equals the text, ignoring case; -1 for
// none or a null text.
int Sound_Effect_By_Name(const char* name);
// The base name; "none" for VOC_NONE (and a number out of range).
const char* Sound_Effect_Name(int effect);
