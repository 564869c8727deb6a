// Facings: the direction an object, a turret or a projectile points in,
// 0..255 with 0 north, 64 east, 128 south, 192 west, increasing clockwise.
// The eight compass directions are the multiples of 32 (direction d is the
// facing d * 32).
#pragma once

#include <cstdint>

// The image step 0..31 of a 32-frame rotation set for each facing. The runs
// are not uniform: they follow the drawn frames, not the arithmetic.
extern const uint8_t Facing32[256];

// The compass direction (a multiple of 32) from point 1 toward point 2, in
// any one unit (cells or leptons). Slopes from one half upward count as
// diagonal; two equal points give 32.
int Facing8_Between(int x1, int y1, int x2, int y2);

// The facing from point 1 toward point 2, linear in the ratio of the axis
// differences within each quadrant (not an arc tangent); in the quadrant
// halves that measure backward the result falls one step short of the axis
// (east 63, south 127). Two equal points give 255.
int Facing256_Between(int x1, int y1, int x2, int y2);

// The current and the desired facing of a body or turret, and the rotation
// step between them. Two bytes, current first.
class FacingClass {
public:
    FacingClass() : Current(0), Desired(0) {}

    uint8_t Current_Facing() const { return Current; }
    uint8_t Desired_Facing() const { return Desired; }

    // Each stores the facing; true when it differed from the old value.
    bool Set_Desired(uint8_t facing);
    bool Set_Current(uint8_t facing);

    // One step of at most rate (limited to 127) from the current toward the
    // desired facing, the short way round (the opposite facing turns
    // counter-clockwise). True when the 32-step image changed, which means
    // the owner must be redrawn.
    bool Turn_Toward(int rate);

    uint8_t Current;
    uint8_t Desired;
};
static_assert(sizeof(FacingClass) == 2);
