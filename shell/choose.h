// Game selection: the main menu and what it starts.
#pragma once

// Lets the player choose the next game and starts it; false when the player
// quits. Until the main menu exists there is nothing to choose: false.
bool Choose_Game(int mode);
