// The scenario record: the state of the mission or map being played.
#pragma once

#include <cstdint>

#include "library/fixed.h"
#include "library/random.h"
#include "library/timer.h"
#include "model/coord.h"

class RecordWalker;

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

    // The file of the scenario being played; after a win, the next one's.
    // Taking a name sets ScenarioNumber from its fourth and fifth
    // characters; null is ignored.
    void Set_Scenario_Name(const char* name);
    char ScenarioFileName[512] = {};
    // [Basic] "Name".
    char Description[44] = {};
    // Movie numbers of [Basic], -1 none.
    int8_t IntroMovie = -1;
    int8_t BriefMovie = -1;
    int8_t WinMovie = -1;
    int8_t LoseMovie = -1;
    int8_t ActionMovie = -1;
    char BriefingText[1024] = {};
    int8_t ScenarioTheme = -1;
    // The share (at most 1) of the money carried from the last won mission
    // that the player receives, and the most received (-1: no limit).
    FixedClass CarryOverMoney;
    int32_t CarriedMoney = 0;
    int32_t CarryOverCap = 0;
    int32_t Percent = 0;

    // Sets a global flag 0..29 (any other number changes nothing and
    // answers 0); a change marks IsGlobalChanged and resets the trigger
    // events that test that flag. Answers the previous value.
    int Set_Global_Flag(int index, int value);
    int32_t GlobalFlags[30] = {};

    // The [Basic] flags.
    uint16_t IsToCarryOver : 1 = 0;
    uint16_t IsToInherit : 1 = 0;
    uint16_t IsCivEvac : 1 = 0;
    uint16_t IsEndOfGame : 1 = 0;
    uint16_t IsTimerInherit : 1 = 0;
    uint16_t IsNoSpyPlane : 1 = 0;
    uint16_t IsSkipScore : 1 = 0;
    uint16_t IsOneTimeOnly : 1 = 0;
    uint16_t IsSkipMapSelect : 1 = 0;
    // Four saved view positions (cells).
    CELL ViewBookmarks[4] = {};
    // Intact bridge pieces on the map, for the bridge trigger events.
    int32_t IntactBridges = 0;

    // The record a saved game holds, ScenarioNumber in its place among the
    // fields.
    void Walk(RecordWalker& w);
    static constexpr int RecordSize = 1986;
};

// Nonzero while a scenario is being read or set up: every cell is then clear
// to move into and objects may be placed outside the playfield.
extern int ScenarioInitDepth;

extern ScenarioClass CurrentScenario;

// The campaign scenario being played (the music's rotation starts some
// themes from a scenario on).
extern int ScenarioNumber;
