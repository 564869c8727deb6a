// The command line: switches that set up the run before the window exists.
#pragma once

// Reads the arguments (argument 0 is the program); false when the program
// is to end at once (usage asked for, an unknown switch). Every argument is
// accepted for now: no switch changes anything yet.
bool Read_Command_Line(int argc, char* argv[]);

// "-XQ": no sound effects, speech or music, and the effects' archive is not
// cached. No switch sets it yet: every run has sound.
extern bool QuietMode;
// "-XM": the monochrome debug screen shows the debug status pages. No
// switch sets it yet.
extern bool MonoOutputEnabled;
