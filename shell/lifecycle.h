// The ends of a scenario that the game loop reaches when a house has won or
// lost or the player asked for a restart.
#pragma once

// The player won, or lost: the scenario is over and the game ends
// (GameRunning false) unless a following scenario takes its place.
void Win_Scenario();
void Lose_Scenario();
// The player asked to play the scenario again: the game ends unless the
// scenario can be read once more.
void Restart_Scenario();
