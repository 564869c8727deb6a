// The debug switches of the game shell.
#pragma once

// Set from the command line: the debug keys and the editor are available.
extern bool DebugEnabled;
// Toggled by a debug key: a human house of a campaign may build every type
// up to tech level 98 without its prerequisites.
extern bool DebugBuildAll;
