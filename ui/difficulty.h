// The question of a new campaign's difficulty: a slider of five positions
// from the player's easiest game to the hardest, confirmed with its button
// or Return.
#pragma once

// The slider's position, 0 to 4 (2, the middle, unless the player moves
// it). There is no way out but to confirm.
int Difficulty_Dialog();
