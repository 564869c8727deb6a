// The sound-effect table: the game plays its effects by number. A row's file
// is its base name plus ".AUD", or for the rows with voice variants one of
// ".V00" .. ".V03" chosen by the variation. Rows named "none" are
// placeholders without a file. Effects play from the cached archives, at a
// volume and pan that follow where they happen relative to the tactical view.
#pragma once

#include <cstdint>

#include "library/fixed.h"

constexpr int VOC_NONE = -1;
constexpr int VOC_COUNT = 132;

struct SoundEffectRow {
    const char* Name;
    uint8_t Priority;
    bool Variant;
};

// The rows, by effect number.
extern const SoundEffectRow SoundEffects[VOC_COUNT];

// The first effect whose base name equals the text, ignoring case; -1 for
// none or a null text.
int Sound_Effect_By_Name(const char* name);
// The base name; "none" for VOC_NONE (and a number out of range).
const char* Sound_Effect_Name(int effect);
// The file that plays for an effect and a variation ("ACKNO.V00"), written
// into the buffer; false for a number out of range.
bool Sound_Effect_File_Name(int effect, int variation, char* buffer, int size);

// Plays an effect at a volume (1.0 full, scaled by the player's effect
// volume) and pan (-32767 left .. 32767 right). Nothing plays in quiet mode,
// at effect volume 0, without a sound system, for a number outside the
// table or when the archives hold no whole file for it. Returns the sound's
// handle from the sound system, or -1.
int Play_Sound_Effect(int effect, FixedClass volume = FixedClass(1, 1), int variation = 1, int pan = 0);
// A sound file of the cached archives whose header and samples lie within
// its entry, for the sound system to play in place; null when none is
// there whole.
const void* Find_Sample(const char* name);

// The volume and pan of an effect at a place: full and centred inside the
// tactical view, for no place and without a map; outside the view quieter
// by its distance from the view's corner over the playfield's width, and
// panned by 1,024 a column when it lies beyond half the view's width from
// the view's centre column.
void Effect_Volume_And_Pan(uint32_t coord, FixedClass& volume, int& pan);

// Plays an effect that happens at a place of the map: outside the tactical
// view it is quieter the farther off it is and panned to its side.
// Coordinates 0 and 1 are no place (full volume, centred).
int Sound_Effect_At(int effect, uint32_t coord, int variation = 1);
