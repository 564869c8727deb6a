// Small shell services that the library and the object model call.
#pragma once

#include <cstdint>

// The tick count of the 60 Hz system timer; 0 while no system timer exists.
// The time source of every countdown that runs on system ticks.
uint32_t Current_Tick();

// The game frame counter, as a time source of frame countdowns.
int32_t Current_Frame();

// True while the visible or the hidden page is locked; the sound system
// starts no sample then.
bool Pages_Locked();

// The library's rotating checksum of a block (RotatingChecksumClass): the
// archive ids of upper-cased file names, the command-line digests.
uint32_t Compute_CRC(const void* data, int length);

// Copies 16-bit cell offsets, at most maximum of them, up to and with the
// end marker 0x7FFF; the position of the marker in the source, or the
// position after the last entry copied when no marker came. Without a
// destination nothing is copied and the source comes back.
constexpr int16_t CELL_LIST_END = 0x7FFF;
const int16_t* Copy_Cell_List(const int16_t* source, int maximum, int16_t* destination);

// Name lookups of scenario and rules texts (ignoring ASCII case, the first
// match winning).
// The arrival edge ("North", "East", "South", "West", "Air"), -1 for none.
int Source_By_Name(const char* name);
// The theater ("TEMPERATE", "SNOW", "INTERIOR"), -1 for none.
int Theater_By_Name(const char* name);
// The crate kind, 0 ("Money") for none.
int Crate_By_Name(const char* name);
// The house bits of an owner name: "soviet" 0x204, "allies" or "allied"
// 0x1FB, a house name its house's bit (0 for the multiplayer houses and any
// other text).
uint32_t Owner_Bits_From_Name(const char* name);
