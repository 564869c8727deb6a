#include "shell/lifecycle.h"

#include "shell/loop.h"

// No scenario follows and none is read again: each end ends the game.
void Win_Scenario()
{
    GameRunning = false;
}

void Lose_Scenario()
{
    GameRunning = false;
}

void Restart_Scenario()
{
    GameRunning = false;
}
