// The scenario record: the state of the mission or map being played.
#pragma once

#include <cstdint>

#include "library/random.h"
#include "library/timer.h"
#include "model/coord.h"

// The scenario's waypoints: 0..97 the start candidates, 98 home, 99 the
// reinforcement point, 100 the last.
constexpr int WAYPOINT_COUNT = 101;
constexpr int WAYPOINT_HOME = 98;
constexpr int WAYPOINT_REINF = 99;

class ScenarioClass {
public:
    ScenarioClass() : SyncRandom(0)
    {
        ElapsedTime.Start();
        for (CELL& waypoint : Waypoints) waypoint = -1;
    }

    // The synchronised random generator: every random choice of the game
    // logic draws from it, so that every machine of a multiplayer game draws
    // the same numbers in the same order.
    RandomClass SyncRandom;

    // The difficulty rows (0 easy, 1 normal, 2 difficult) of the player's
    // house and of the computer's houses, handed to their handicaps.
    uint8_t Difficulty = 1;
    uint8_t ComputerDifficulty = 1;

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

    int8_t Theater = -1;
    CELL Waypoints[WAYPOINT_COUNT];
    // Four saved view positions (cells).
    CELL ViewBookmarks[4] = {};
    // Intact bridge pieces on the map, for the bridge trigger events.
    int32_t IntactBridges = 0;
};

// Nonzero while a scenario is being read or set up: every cell is then clear
// to move into and objects may be placed outside the playfield.
extern int ScenarioInitDepth;

extern ScenarioClass CurrentScenario;

// The campaign scenario being played (the music's rotation starts some
// themes from a scenario on).
extern int ScenarioNumber;
