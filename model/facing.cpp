/*
 * Turns coordinate differences into compass or 256-step facings, and steps a stored facing toward
 * a wanted one. Both measures first fold the points into one quadrant, then compare the smaller
 * axis difference with the larger using integers alone. The rotation step works on the two stored
 * bytes and uses the image table to report a visible change.
 */
#include "model/facing.h"

const uint8_t Facing32[256] = {
     0,  0,  0,  0,  0,  1,  1,  1,  1,  1,  1,  1,  1,  1,  2,  2,
     2,  2,  2,  2,  2,  2,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
     3,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,  5,  5,  5,  6,  6,
     6,  6,  6,  6,  6,  7,  7,  7,  7,  7,  7,  7,  8,  8,  8,  8,
     8,  8,  8,  9,  9,  9,  9,  9,  9,  9, 10, 10, 10, 10, 10, 10,
    10, 11, 11, 11, 11, 11, 11, 11, 12, 12, 12, 12, 12, 12, 12, 12,
    13, 13, 13, 13, 13, 13, 13, 13, 14, 14, 14, 14, 14, 14, 14, 14,
    14, 15, 15, 15, 15, 15, 15, 15, 15, 15, 16, 16, 16, 16, 16, 16,
    16, 16, 16, 16, 16, 17, 17, 17, 17, 17, 17, 17, 17, 17, 18, 18,
    18, 18, 18, 18, 18, 18, 18, 19, 19, 19, 19, 19, 19, 19, 19, 19,
    19, 20, 20, 20, 20, 20, 20, 21, 21, 21, 21, 21, 21, 21, 22, 22,
    22, 22, 22, 22, 22, 23, 23, 23, 23, 23, 23, 23, 24, 24, 24, 24,
    24, 24, 24, 25, 25, 25, 25, 25, 25, 25, 26, 26, 26, 26, 26, 26,
    26, 27, 27, 27, 27, 27, 27, 27, 28, 28, 28, 28, 28, 28, 28, 28,
    29, 29, 29, 29, 29, 29, 29, 29, 30, 30, 30, 30, 30, 30, 30, 30,
    30, 31, 31, 31, 31, 31, 31, 31, 31, 31,  0,  0,  0,  0,  0,  0,
};

namespace {

// The shared first step of both "between" measures: the differences with
// north positive, made non-negative, and the base facing of their quadrant
// (0 north-east, 64 south-east, 128 south-west, 192 north-west).
struct Quadrant {
    int Base;
    unsigned long long Dx;
    unsigned long long Dy;
};

Quadrant Quadrant_Of(int x1, int y1, int x2, int y2)
{
    // Widened before subtracting, so coordinates at opposite ends of the int range cannot
    // overflow.
    long long dx = (long long)x2 - x1;
    long long dy = (long long)y1 - y2;
    int base = 0;
    if (dx < 0) {
        base = 192;
        dx = -dx;
    }
    if (dy < 0) {
        base ^= 64;
        dy = -dy;
    }
    return {base, (unsigned long long)dx, (unsigned long long)dy};
}

}  // namespace

int Facing8_Between(int x1, int y1, int x2, int y2)
{
    Quadrant q = Quadrant_Of(x1, y1, x2, y2);
    unsigned long long small = q.Dx < q.Dy ? q.Dx : q.Dy;
    unsigned long long big = q.Dx < q.Dy ? q.Dy : q.Dx;
    // Rounding the half up sends 5 east, 2 north (2 < 3) to 64, but 2 east, 1 north (1 >= 1) to
    // 32.
    if (small >= (big + 1) / 2) return (q.Base + 32) & 0xFF;
    int axis = q.Base & 64;
    if (q.Dx > q.Dy) axis ^= 64;
    // The mask matters in the north-west quadrant, where north comes out as 192 + 64 and must wrap
    // to 0.
    return (q.Base + axis) & 0xFF;
}

int Facing256_Between(int x1, int y1, int x2, int y2)
{
    Quadrant q = Quadrant_Of(x1, y1, x2, y2);
    // Must precede the division, since big is 0 for equal points.
    if (q.Dx == 0 && q.Dy == 0) return 255;
    unsigned long long small = q.Dx < q.Dy ? q.Dx : q.Dy;
    unsigned long long big = q.Dx < q.Dy ? q.Dy : q.Dx;
    int l = int((small * 32) / big);
    int half = q.Base & 64;
    if (q.Dx > q.Dy) half ^= 64;
    if (half == 0) return q.Base + l;
    // Measures back from the quadrant's end: 3 east, 1 north gives l = 10 and 0 + 53. The extra 1
    // keeps north-west results at 255 or below, so no mask is needed.
    return q.Base + (64 - l - 1);
}

bool FacingClass::Set_Desired(uint8_t facing)
{
    bool changed = Desired != facing;
    Desired = facing;
    return changed;
}

bool FacingClass::Set_Current(uint8_t facing)
{
    bool changed = Current != facing;
    Current = facing;
    return changed;
}

bool FacingClass::Turn_Toward(int rate)
{
    if (Current == Desired) return false;
    if (rate > 127) rate = 127;
    if (rate < 0) rate = 0;
    uint8_t old = Current;
    // The signed byte picks the short way across north: from 250 to 10 is +16, while exactly
    // opposite is -128.
    int diff = int8_t(uint8_t(Desired - Current));
    int size = diff < 0 ? -diff : diff;
    if (size < rate) {
        Current = Desired;
    } else {
        Current = uint8_t(diff < 0 ? Current - rate : Current + rate);
    }
    return Facing32[old] != Facing32[Current];
}
