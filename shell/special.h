// The special options of a game: a 4-byte record whose first byte holds
// the option bits. During a game they change only when a command event
// executes, so on the same frame on every machine.
#pragma once

#include <cstdint>

constexpr uint32_t SPECIAL_SHROUD_REGROWS = 0x01;  // the shroud grows back over time
constexpr uint32_t SPECIAL_INSTANT_RECHARGE = 0x02;  // special weapons recharge in one frame
constexpr uint32_t SPECIAL_PLAY_INTRO = 0x04;      // the first run: the intro plays
constexpr uint32_t SPECIAL_CAPTURE_THE_FLAG = 0x08;  // each house defends a flag
constexpr uint32_t SPECIAL_NO_DAMAGE = 0x10;       // no weapon does damage
constexpr uint32_t SPECIAL_ORE_GROWS = 0x40;       // ore grows denser in its cells
constexpr uint32_t SPECIAL_ORE_SPREADS = 0x80;     // ore spreads into the cells beside it

extern uint32_t SpecialFlags;

// A game of more than one player grows ore as its host chose: the two ore
// bits above, which every machine holds alike, become the rules' ore flags
// whatever the rules file or the scenario say. Each reading of the rules
// (a scenario's start, a game's load) undoes them, so it calls this after.
// A single-player game keeps the rules' flags.
void Apply_Ore_Options();
