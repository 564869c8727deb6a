// The credits screen the main menu opens on Backspace.
#pragma once

// Runs the credits screen and returns when it is over. This build has no
// credits text ("credits.txt") to scroll: it returns at once, showing and
// changing nothing.
void Show_Credits();
