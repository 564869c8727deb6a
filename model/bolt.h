// The path of a tesla bolt on the screen: steps of 8 pixels that wander at
// random toward the end point, drawn as frames of the lightning shape.
#pragma once

#include "library/random.h"

struct BoltPoint {
    int X;
    int Y;
    int Frame;  // of the lightning shape: 0-3 on the first pass, 4-7 after
};

// One pass from (sx, sy) toward (tx, ty): the points drawn, at most
// capacity of them. A pass ends within 5 by 6 pixels of the end, or when it
// has taken as many steps as a pass may (the random turns can make a bolt
// circle round its end without reaching it). Far from the end (more than 30
// pixels on an axis) each step may turn left or right: on the first pass
// only an odd draw turns. Returns the number of points.
int Bolt_Pass(int sx, int sy, int tx, int ty, bool first_pass, RandomClass& random, BoltPoint* points,
              int capacity);

// The most steps a pass between two points takes.
int Bolt_Step_Limit(int sx, int sy, int tx, int ty);
