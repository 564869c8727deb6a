// The direction dial: a sunken square with eight marks round its centre and
// a pointer from the centre toward the chosen direction. While the left
// button is held on it the pointer follows the mouse in eight steps, and
// each change of direction is reported as the control's code. Its value is
// a facing (0 north, growing clockwise), as the game's objects use.
#pragma once

#include <cstdint>

#include "ui/button.h"

class DirectionDialClass : public ControlClass {
public:
    DirectionDialClass(int id, int x, int y, int width, int height, int facing);

    bool Draw_Self(bool forced) override;
    bool Do_Action(uint32_t flags, int& key) override;

    int Get_Direction() const { return Direction; }
    // Shows the facing; nothing is reported.
    void Set_Direction(int facing);

    struct Point {
        int32_t X;
        int32_t Y;
    };
    int32_t CenterX = 0;
    int32_t CenterY = 0;
    Point MarkPoints[8] = {};
    Point TipPoints[8] = {};
    uint8_t Direction = 0;
    uint8_t Direction8 = 0;
    uint8_t LastDirection8 = 0;

    // A dial took a left press and the button has not been released since
    // (one for every dial).
    static bool IsDialDragging;
};
