// The scenario file: one INI text read into the game state section by
// section, each section by the class that owns it, and written back.
#pragma once

class QVINIClass;

// The format level of the scenario being read: below 2 the team types and
// triggers use their older entries and the overlays their older list,
// below 3 the map pack interleaves each cell's template and icon. The
// writer always writes 3.
extern int NewINIFormat;

// Reads the named scenario into the cleared game state; false when the
// file cannot be read or its map cannot be used. A file whose digest does
// not match its text is used all the same after a message.
bool Read_Scenario_INI(const char* name);
// Writes the scenario as the game holds it into the named file, keeping
// the sections of an existing file of that name that no writer produces
// (the scenario's rules above all), or those of the file named by keep_from
// (a scenario saved under a new name keeps what its own file held); the
// file gets a digest. The file is replaced whole or not at all.
bool Write_Scenario_INI(const char* name, const char* keep_from = nullptr);

// The rules that a scenario may change, read from an INI: every rules
// section but the multiplayer defaults and the heap maxima.
void Read_Scenario_Rules(const QVINIClass& ini);
// The rules a scenario is played by: the rules file's first, so that what
// an earlier scenario changed is undone, then the scenario's own changes on
// top (none without a scenario), then the ore options of the session's
// special options.
void Read_Rules_For_Scenario(const QVINIClass* scenario);
