// The command line: switches that set up the run before the window exists.
#pragma once

#include <cstdint>

// Reads the arguments (argument 0 is the program, passed over): each is
// upper-cased in place and tested in a fixed order, the first test that
// matches deciding. False when the program is to end at once: the usage
// text was asked for, or "-X" named a letter it does not know. Other
// unknown arguments are ignored.
bool Read_Command_Line(int argc, char* argv[]);

// The digest a hidden switch is known by: of the upper-cased text, its
// other characters replaced by letters drawn from their place, padded, and
// folded through the rotating checksum forwards and backwards.
uint32_t Switch_Digest(const char* text);

// "-XQ": no sound effects, speech or music, and the effects' archive is not
// cached.
extern bool QuietMode;
// "-XM": the monochrome debug screen is on and shows the debug status
// pages. It is the debug screen's own switch under the name the command
// line and the debug keys use.
extern bool& MonoOutputEnabled;
// A hidden switch: the cheat keys of the game screen work.
extern bool CheatKeysEnabled;
