// Game selection: the main menu over the title and what its choices start.
#pragma once

// Lets the player choose the next game and starts it; false when the player
// quits. The menu's choices that start games (the expansion missions, a
// campaign, internet, saved and multiplayer games) bring the menu back for
// now; the intro movie plays and Exit fades to black and quits.
bool Choose_Game(int mode);
