// The debug switches of the game shell.
#pragma once

#include "library/timer.h"

// Set from the command line: the debug keys and the editor are available.
extern bool DebugEnabled;
// Toggled by a debug key: a human house of a campaign may build every type
// up to tech level 98 without its prerequisites.
extern bool DebugBuildAll;

// The debug status, refreshed once a frame at most every 60 system ticks
// and only while the monochrome debug screen is enabled; what its pages
// show comes with the debug keys.
extern TickCountdownClass DebugStatusTimer;
void Update_Debug_Status();
