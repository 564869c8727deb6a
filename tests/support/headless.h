// The display, keyboard and timer of a started game, in-process on the
// headless display and the manual clock, in the current folder: what every
// in-process game (the tests' screens, the fuzz targets, the benchmarks)
// starts from. Free of the test framework.
#pragma once

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/sound.h"
#include "library/timer.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "platform/window.h"
#include "shell/startup.h"

namespace testsupport {

// With sound, the sound system is started on the headless device; without,
// the game runs as on a machine without a sound card.
inline void Start_Headless_Screen(bool sound)
{
    platform::Manual_Clock_Enable(true);
    platform::Platform_Start();
    new SystemTimerClass(60);
    new KeyboardClass();
    Create_Main_Window(nullptr, 1, 640, 400);
    SoundAvailable = sound && Init_Sound(nullptr, 16, false, 22050, 0);
    Set_Video_Mode(640, 400, 8);
    VisiblePage.Init(640, 400, nullptr, 0, GBC_VISIBLE);
    HiddenPage.Init(640, 400, nullptr, 0, 0);
    VisibleView.Attach(&VisiblePage, 0, 0, 640, 400);
    HiddenView.Attach(&HiddenPage, 0, 0, 640, 400);
    new MouseCursorClass(&VisibleView, 48, 48);
    HasFocus = HadFocusAtLastPump = true;
}

}  // namespace testsupport
