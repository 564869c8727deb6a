#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "platform/timer.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/utility.h"

void Shake_Screen(int count)
{
    Hide_Mouse_Cursor();
    Copy_View(VisibleView, HiddenView);
    for (int i = 0; i < count * 2; ++i) {
        uint32_t start = TickClock.Time();
        int direction = 1;
        while (direction == 1) direction = CurrentScenario.SyncRandom.Range(0, 2);
        if (direction == 2) {
            Blit_View_To_View(HiddenView, VisibleView, 0, 0, 0, 2, 640, 398, false);
        } else {
            Blit_View_To_View(HiddenView, VisibleView, 0, 2, 0, 0, 640, 398, false);
        }
        // A tick each, without taking messages; nothing to wait for without
        // a running system timer. A tick clock that does not move (stopped,
        // or a clock nobody advances) is waited for no longer than three
        // ticks' worth, so a shake can never hold the game.
        const uint32_t began = platform::Clock_Milliseconds();
        while (TickClock.Time() == start && TheSystemTimer != nullptr && TheSystemTimer->Is_Running() &&
               platform::Clock_Milliseconds() - began < 50) {
            platform::Sleep_Milliseconds(1);
        }
    }
    Copy_View(HiddenView, VisibleView);
    Show_Mouse_Cursor();
}
