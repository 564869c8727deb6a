// What the targets of the game's own readers share: the game started once
// a process, as the program starts it, on the data kit's data set (written
// into the work folder), the headless display and the manual clock; a
// scenario begun as the game selection begins it; and frames played as the
// game loop plays them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/housetype.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/timer.h"
#include "model/logic.h"
#include "net/session.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "platform/window.h"
#include "shell/choose.h"
#include "shell/init.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/scenario.h"
#include "shell/startup.h"
#include "tests/support/session.h"
#include "ui/score.h"
#include "tools/datakit/datakit.h"

#include "fuzz.h"

namespace fuzz {

// Every message box answered yes, as a player would to go on: the
// platform's box (before the screen exists) by the hook, the game's own
// boxes by Return keys kept waiting in the keyboard (each box takes one and
// chooses its first button). Nothing else in a fuzzed game reads keys.
inline int Answer_Yes(const char*, const char*, unsigned) { return platform::IDYES; }

inline void Keep_Box_Answers()
{
    constexpr int ANSWERS = 16;
    while (TheKeyboard != nullptr && TheKeyboard->Queued() < ANSWERS && TheKeyboard->Queue_Event(KEY_RETURN)) {
    }
}

// The data set written, the screen, keyboard and timer made as the program
// makes them, and the game initialised; once a process. The game runs
// without sound, as on a machine without a sound card: on the manual clock
// nothing plays a sound to its end, so the waits for speech to end (the
// game's exit) would never end.
inline void Start_Game()
{
    // A copy of the data set the build tree holds, or one written here when
    // it has none.
    std::string data = Work_Dir() + "/data";
    std::error_code error;
    if (std::filesystem::exists(std::string(VANTREL_FUZZ_DATA) + "/.stamp")) {
        std::filesystem::copy(VANTREL_FUZZ_DATA, data, std::filesystem::copy_options::recursive, error);
        if (error) {
            std::fprintf(stderr, "could not copy the data set: %s\n", error.message().c_str());
            std::abort();
        }
    } else if (!datakit::Build_Data_Set(data)) {
        std::fprintf(stderr, "the data kit could not write the data set\n");
        std::abort();
    }
    std::filesystem::current_path(data);
    platform::Manual_Clock_Enable(true);
    platform::Platform_Start();
    new SystemTimerClass(60);
    new KeyboardClass();
    Create_Main_Window(nullptr, 1, 640, 400);
    SoundAvailable = false;
    Set_Video_Mode(640, 400, 8);
    VisiblePage.Init(640, 400, nullptr, 0, GBC_VISIBLE);
    HiddenPage.Init(640, 400, nullptr, 0, 0);
    VisibleView.Attach(&VisiblePage, 0, 0, 640, 400);
    HiddenView.Attach(&HiddenPage, 0, 0, 640, 400);
    new MouseCursorClass(&VisibleView, 48, 48);
    HasFocus = HadFocusAtLastPump = true;
    if (!Initialize_Game()) {
        std::fprintf(stderr, "the game did not initialise\n");
        std::abort();
    }
    platform::Set_Message_Box_Hook(Answer_Yes);
    // The players of the last session go at the end, as at the end of the
    // program's games.
    std::atexit([] { Session.Free_Lists(); });
}

// The session a scenario is begun in: one person alone, or a skirmish of
// one person ("Local" of the Greeks) and three computer players, each
// with 10,000 credits, at technology level 10.
inline void Set_Session(bool skirmish)
{
    Session.Free_Lists();
    Session.Play = Session.Record = false;
    Session.RecordFile = nullptr;
    Session.Type = skirmish ? GAME_SKIRMISH : GAME_NORMAL;
    CurrentScenario.IsToInherit = 0;
    CurrentScenario.CarriedMoney = 0;
    BuildLevel = 1;
    if (skirmish) testsupport::Skirmish_Session(2, true, 6);
}

// Begins the named scenario as a restart begins it (without its movies),
// or only prepares it (cleared, read and set up) as every start of a
// scenario does first: from frame 0 with a fixed seed. False when it could
// not be read.
inline bool Begin(const char* name, bool whole = true)
{
    Keep_Box_Answers();
    GameRunning = true;
    PlayerWins = PlayerLoses = PlayerRestarts = false;
    Frame = 0;
    OutList.Clear();
    DoList.Clear();
    CurrentScenario.SyncRandom.Seed = 4711;
    CurrentScenario.Set_Scenario_Name(name);
    ScenarioInitDepth = 0;
    return whole ? Begin_Scenario(CurrentScenario.ScenarioFileName, false)
                 : Prepare_Scenario(CurrentScenario.ScenarioFileName);
}

// Frames as the game loop plays them, without the player's input and
// without the end of the scenario (whose screens wait for the player):
// the screen drawn (when asked), the logic, the event queue and the
// upkeep. Stops when the game is over.
inline void Play_Frames(int frames, bool draw = true)
{
    for (int f = 0; f < frames && GameRunning; ++f) {
        Keep_Box_Answers();
        if (draw) Map.Render();
        DisplayLayers[LAYER_GROUND].Sort();
        Logic.Process();
        Process_Event_Queue();
        Score.GameTime += 4;
        Background_Service();
        PlayerWins = PlayerLoses = PlayerRestarts = false;
        ++Frame;
    }
}

}  // namespace fuzz
