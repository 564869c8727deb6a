// The LAN game's set-up screens: the lobby in which a player finds and
// joins a game or chooses to host one, and the host's screen on which the
// game's options are set and the game is started for everyone.
#pragma once

// The whole set-up: true when a game was joined or hosted and starts.
bool Network_Game_Setup();
// -1 cancelled, 0 a joined game starts, 1 the player hosts a game.
int Net_Join_Dialog();
// True when the hosted game starts; false when the host backs out.
bool Net_Host_Dialog();

// A joiner's look-up of the scenario the host announced among its own
// (description, plain file name, length and digest); true when found.
bool Find_Local_Scenario();
