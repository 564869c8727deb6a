// A scenario file looked over before the editor clears its map for it: a
// file that cannot be read is reported by its section and key, and the map
// stays as it was.
#pragma once

#include <string>

// True when the file reads as a scenario; otherwise false with what is
// wrong ("[Map] Width=200 lies outside the map") in error.
bool Check_Scenario_INI(const char* name, std::string& error);
