#include "ui/score.h"

#include <cstdio>
#include <cstring>

#include "shell/scenario.h"

void Show_Score_Screen() {}

void Show_Multiplayer_Score() {}

const char* Map_Selection_Screen()
{
    static char next[sizeof CurrentScenario.ScenarioFileName];
    const char* name = CurrentScenario.ScenarioFileName;
    if (std::strlen(name) < 7) return nullptr;
    std::snprintf(next, sizeof next, "SC%c%02d%cA.INI", name[2], (ScenarioNumber + 1) % 100, name[5]);
    return next;
}

void Ending_Placeholder() {}
