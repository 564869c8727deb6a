/*
 * Turns the mouse's place around a centre into a facing and shows it as one of eight pointer
 * positions. The constructor works out all mark and tip points once, so drawing only looks them up
 * by Direction8. Do_Action writes Direction and Direction8 from the mouse and compares with
 * LastDirection8 to report only a change of eighth. The drag flag is shared by all dials.
 */
#include "ui/dial.h"

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "model/facing.h"
#include "ui/dialog.h"
#include "ui/scheme.h"

bool DirectionDialClass::IsDialDragging = false;

namespace {

// Each eighth is centred on its direction: 240 to 255 and 0 to 15 give 0, 16 to 47 give 1. The sum
// must wrap at 256, or 240 would give 8 and run past the point tables.
uint8_t Eight_Way(uint8_t facing)
{
    return uint8_t(uint8_t(facing + 16) / 32);
}

}  // namespace

DirectionDialClass::DirectionDialClass(int id, int x, int y, int width, int height, int facing)
    : ControlClass(id, x, y, width, height, MOUSE_LEFT_PRESS | MOUSE_LEFT_HELD | MOUSE_LEFT_RELEASE, true)
{
    int w = Width;
    int h = Height;
    CenterX = X + w / 2;
    CenterY = Y + h / 2;
    // The marks stand at 40 % of the size out along the axes and 28 % along
    // each axis on the diagonals; the pointer's tips at 30 % and 21 %.
    const int axis_x = 4 * w / 10, axis_y = 4 * h / 10, diag_x = 28 * w / 100, diag_y = 28 * h / 100;
    const int tip_x = 3 * w / 10, tip_y = 3 * h / 10, tip_dx = 21 * w / 100, tip_dy = 21 * h / 100;
    // Index 0 points up and the rest go clockwise, with y growing downward; odd indexes are the
    // diagonals.
    const int sx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    const int sy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    for (int d = 0; d < 8; ++d) {
        bool diagonal = (d & 1) != 0;
        MarkPoints[d] = {CenterX + sx[d] * (diagonal ? diag_x : axis_x), CenterY + sy[d] * (diagonal ? diag_y : axis_y)};
        TipPoints[d] = {CenterX + sx[d] * (diagonal ? tip_dx : tip_x), CenterY + sy[d] * (diagonal ? tip_dy : tip_y)};
    }
    Direction = uint8_t(facing);
    Direction8 = LastDirection8 = Eight_Way(Direction);
}

void DirectionDialClass::Set_Direction(int facing)
{
    Direction = uint8_t(facing);
    // LastDirection8 follows too, so a later press in the same eighth counts as no change.
    Direction8 = LastDirection8 = Eight_Way(Direction);
    Mark_For_Redraw();
}

bool DirectionDialClass::Do_Action(uint32_t flags, int& key)
{
    Update_Sticky(flags);
    if ((flags & MOUSE_LEFT_PRESS) != 0) IsDialDragging = true;
    // A held button counts only after a press on a dial, so dragging in from elsewhere does not
    // turn the pointer.
    if ((flags & MOUSE_LEFT_PRESS) != 0 || ((flags & MOUSE_LEFT_HELD) != 0 && IsDialDragging)) {
        Direction = uint8_t(Facing8_Between(CenterX, CenterY, Mouse_X(), Mouse_Y()));
        Direction8 = Eight_Way(Direction);
        if (Direction8 != LastDirection8) {
            LastDirection8 = Direction8;
            ControlClass::Do_Action(flags, key);
        } else {
            // Still within the same eighth: the event is used up, but no code is reported.
            key = 0;
            ControlClass::Do_Action(0, key);
        }
        return true;
    }
    if ((flags & MOUSE_LEFT_RELEASE) != 0) {
        key = 0;
        IsDialDragging = false;
    }
    return ControlClass::Do_Action(0, key);
}

bool DirectionDialClass::Draw_Self(bool forced)
{
    if (!ControlClass::Draw_Self(forced)) return false;
    GadgetCursorHide off(X, Y, X + Width - 1, Y + Height - 1);
    Draw_Box(X, Y, Width, Height, 0, true);
    for (const Point& mark : MarkPoints) Draw_Box(mark.X - 1, mark.Y - 1, 3, 3, 1, false);
    const Point& tip = TipPoints[Direction8 & 7];
    if (DrawPage != nullptr) {
        // The shadow goes first, one pixel right and down, so that the bright line lies over it.
        Draw_View_Line(*DrawPage, CenterX + 1, CenterY + 1, tip.X + 1, tip.Y + 1, GadgetScheme->ShadowColor);
        Draw_View_Line(*DrawPage, CenterX, CenterY, tip.X, tip.Y, GadgetScheme->HighlightColor);
    }
    return true;
}
