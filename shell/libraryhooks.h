// The game's answers to what the support library asks (library/hooks.h):
// the data disc, the fatal-exit release, the out-of-memory exit, the frame
// counter, the text table, the movie palette, the "HardwareFills" setting and
// the debug log.
#pragma once

// Installs them; start-up does so beside the out-of-memory callback. Every
// program built on the game core has them from before main as well, so that
// the game's own tests see the game's answers without running start-up.
void Install_Library_Hooks();
