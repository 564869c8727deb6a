// The data disc the game needs. On this platform the data set lies in the
// program's directory (or on the search path), never on a removable disc,
// so a request for a disc is met at once.
#pragma once

// -1 any data disc (the start), -2 none, otherwise that disc.
extern int RequiredDisc;

// True when the wanted disc is present; false when the player gave up.
bool Require_Disc(int disc);
