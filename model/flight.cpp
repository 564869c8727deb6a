/*
 * Turns a speed fraction into leptons per step and moves a coordinate by whole tens.
 */
#include "model/flight.h"

void FlightClass::Set_Speed(int fraction, int maximum)
{
    // The fraction is an unsigned 8.8 value: kept to 16 bits.
    int ratio = uint16_t(fraction);
    Speed = uint8_t((ratio * maximum + 128) >> 8);
}

FlightClass::AdvanceResult FlightClass::Advance(COORDINATE& coord, uint8_t facing)
{
    if (Speed == 0) return ADVANCE_NONE;
    int32_t total = Remainder + Speed;
    // Speed 25 with Remainder 7 makes 32: the point moves 30 and 2 are carried.
    Remainder = total % 10;
    if (total / 10 == 0) return ADVANCE_NONE;
    COORDINATE moved = Move_Coord(coord, facing, int16_t(total - Remainder));
    if (moved == coord) return ADVANCE_NONE;
    if (Coord_Is_Off_Map(moved)) return ADVANCE_REFUSED;
    coord = moved;
    return ADVANCE_MOVED;
}
