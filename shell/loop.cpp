#include "shell/loop.h"

int32_t Frame = 0;
bool GameRunning = false;

void Shake_Screen(int) {}
bool ShowWholeMap = false;
bool EditorMode = false;
