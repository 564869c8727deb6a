#include "terrain/theater.h"

const TheaterDataType Theaters[THEATER_COUNT] = {
    {"TEMPERATE", "TEMPERAT", "TEM"},
    {"SNOW", "SNOW", "SNO"},
    {"INTERIOR", "INTERIOR", "INT"},
};

int LastTheater = THEATER_NONE;
