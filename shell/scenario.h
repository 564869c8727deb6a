// The scenario record: the state of the mission or map being played.
#pragma once

#include "library/random.h"

class ScenarioClass {
public:
    ScenarioClass() : SyncRandom(0) {}

    // The synchronised random generator: every random choice of the game
    // logic draws from it, so that every machine of a multiplayer game draws
    // the same numbers in the same order.
    RandomClass SyncRandom;
};

extern ScenarioClass CurrentScenario;
