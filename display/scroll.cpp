#include "display/scroll.h"

#include "library/buffer.h"
#include "library/keyboard.h"
#include "model/facing.h"
#include "model/saveload.h"
#include "platform/window.h"
#include "shell/loop.h"
#include "ui/options.h"

CountdownClass<SystemTickSource> ScrollTimer;
uint8_t ScrollDirection = 0;
const int ScrollDistance[9] = {448, 384, 320, 256, 192, 128, 64, 32, 16};

namespace {

// The mouse position spread out so that the corners' regions are wide:
// near the middle of an edge the direction is straight, near a corner it is
// diagonal.
int Stretch_X(int x)
{
    if (x < 100) return x * 2 - 100 < 0 ? 0 : x * 2 - 100;
    if (x > 540) return x * 2 - 540 > 640 ? 640 : x * 2 - 540;
    return x + (320 - x) / 2;
}

int Stretch_Y(int y)
{
    if (y < 100) return y * 2 - 100 < 0 ? 0 : y * 2 - 100;
    if (y > 300) return y * 2 - 300 > 400 ? 400 : y * 2 - 300;
    return y;
}

}  // namespace

void ScrollClass::Init_Buttons()
{
    // The scroll still running on from the last map (the mouse left at an
    // edge as it ended) does not carry the next one's view away.
    ScrollTimer = 0u;
    Inertia = 0;
    HelpClass::Init_Buttons();
}

void ScrollClass::Update(int& key, int x, int y)
{
    if (!IsBandBox) {
        // A pointer that has left the window rests where it crossed the edge;
        // it does not scroll from there.
        bool at_edge = (x == 0 || y == 0 || x == VisiblePage.Get_Width() - 1 || y == VisiblePage.Get_Height() - 1) &&
                       platform::Pointer_In_Window();
        if (at_edge || Inertia != 0) {
            int facing = at_edge ? Facing256_Between(320, 200, Stretch_X(x), Stretch_Y(y)) : ScrollDirection;
            int direction = ((facing + 16) / 32) & 7;
            ScrollDirection = uint8_t((facing + 16) & ~31);
            int rate = PlayerOptions.ScrollRate < 0 ? 0 : PlayerOptions.ScrollRate > 7 ? 7 : PlayerOptions.ScrollRate;
            int index;
            if (EditorMode) {
                index = rate + 1;
            } else {
                index = 8 - Inertia;
                if (index < rate + 1) {
                    index = rate + 1;
                    Inertia = 8 - (rate + 1);
                }
            }
            if (Is_Key_Down(KN_RMOUSE)) {
                index++;
                if (index < 4) index = 4;
                if (index > 8) index = 8;
            }
            int distance = ScrollDistance[index] / 2;
            if (!Scroll_Map(ScrollDirection, distance, false)) {
                Override_Mouse_Shape(9 + direction, false);
            } else {
                Override_Mouse_Shape(1 + direction, false);
                if (Is_Key_Down(KN_LMOUSE) || IsAutoScroll) {
                    distance = ScrollDistance[index];
                    Scroll_Map(ScrollDirection, distance, true);
                    if (EditorMode) {
                        ScrollTimer = 1u;
                    } else if (ScrollTimer.Expired() && at_edge) {
                        ScrollTimer = 1u;
                        Inertia++;
                    }
                }
            }
        }
        if (!EditorMode && !at_edge && ScrollTimer.Expired()) {
            if (Inertia > 0) Inertia--;
            ScrollTimer = 1u;
        }
    }
    HelpClass::Update(key, x, y);
}

void ScrollClass::Walk(RecordWalker& w)
{
    w.Bits("ScrollBits", [&] { return uint32_t(IsAutoScroll); }, [&](uint32_t v) { IsAutoScroll = v & 1; }, 4);
    w.Int("Inertia", Inertia, 4, 0, 8);
}
