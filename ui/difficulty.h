// The question of a new campaign's difficulty: a slider of five positions
// from the player's easiest game to the hardest, confirmed with its button
// or Return.
#pragma once

#include <cstdint>

// The slider's position, 0 to 4 (2, the middle, unless the player moves
// it). There is no way out but to confirm.
int Difficulty_Dialog();

// The special options' start value, before the command line adds to them:
// the first byte holds only ore growth and spread (0xC0); the other three
// bytes are left as they are.
void Init_Special_Options(uint32_t& flags);
