// The speed accumulator of things that fly (aircraft and projectiles): the
// speed is added each step and the point moves in whole tens of leptons,
// the rest carried to the next step.
#pragma once

#include <cstdint>

#include "model/coord.h"

class FlightClass {
public:
    FlightClass() : Remainder(0), Speed(0) {}

    // speed = fraction (8.8, 256 = full) of the maximum, rounded.
    void Set_Speed(int fraction, int maximum);

    enum AdvanceResult { ADVANCE_NONE = 0, ADVANCE_MOVED = 1, ADVANCE_REFUSED = 2 };

    // One step along the facing. NONE: no whole ten of leptons yet, or the
    // point did not change; REFUSED: the move would leave the map and the
    // coordinate keeps its old value; MOVED: the coordinate was moved.
    AdvanceResult Advance(COORDINATE& coord, uint8_t facing);

    int32_t Remainder;  // leptons accumulated, not yet moved (0..9)
    uint8_t Speed;      // leptons added per step
};
