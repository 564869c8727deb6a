// The scenario record: the state of the mission or map being played.
#pragma once

#include <cstdint>

#include "library/random.h"
#include "library/timer.h"

class ScenarioClass {
public:
    ScenarioClass() : SyncRandom(0) { ElapsedTime.Start(); }

    // The synchronised random generator: every random choice of the game
    // logic draws from it, so that every machine of a multiplayer game draws
    // the same numbers in the same order.
    RandomClass SyncRandom;

    // The scenario's playing time, started when it is built.
    StopwatchClass<FrameTickSource> ElapsedTime;
    // The mission timer of the trigger events and actions: it offers its
    // event while it runs with nothing remaining.
    CountdownClass<FrameTickSource> MissionTimer{0};
    // Frames to the next regrowth of the shroud.
    CountdownClass<FrameTickSource> ShroudTimer{0};
    // The colour fades' countdown (a fade takes 90 frames).
    CountdownClass<FrameTickSource> FadeTimer{0};

    // Set between two logic passes: a bridge was destroyed, a global flag
    // was set or cleared. The logic pass offers their trigger events and
    // clears both.
    uint16_t IsBridgeDestroyed : 1 = 0;
    uint16_t IsGlobalChanged : 1 = 0;
    // The colour saturation fades out, or back in, over FadeTimer.
    uint16_t IsFadingOut : 1 = 0;
    uint16_t IsFadingIn : 1 = 0;
};

extern ScenarioClass CurrentScenario;
