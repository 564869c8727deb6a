// The houses of a multiplayer or skirmish game: the session's players take
// the houses Multi1 onward, computer opponents fill the houses after them,
// unused computer houses are emptied, and every house gets a start position
// and its starting forces. Every random choice draws from the scenario's
// synchronised generator in a fixed order, so that each machine of a game
// builds the same start.
#pragma once

#include "model/coord.h"

class TechnoClass;

// The multiplayer houses: at most eight (Multi1 .. Multi8).
constexpr int MULTI_HOUSE_COUNT = 8;
// The start candidates are the waypoints 0..97.
constexpr int START_CANDIDATE_COUNT = 98;

// The players' houses in colour order, the first player of the list the
// local one (PlayerPtr), then the computer players' houses. No house past
// Multi8 is made: players and computer players beyond it are left out, and
// a colour outside 0..7 is taken as the nearest of them.
void Create_Multiplayer_Houses();
// Of the non-human houses among Multi1..Multi8, each beyond the session's
// computer players is deleted with everything it has.
void Remove_Unused_Computer_Houses();
// Start cells from the set waypoints, then each house's construction
// vehicle (with bases) or flag truck (capture the flag without bases),
// vehicles and soldiers scattered around its start.
void Create_Start_Forces();

// Puts a new object on the map at or near a cell: the cell itself when no
// combat object stands in it (infantry share with infantry), else one
// rings out to 31 cells away. False when no cell took it (the object stays
// in limbo; the caller deletes it).
bool Place_Near_Cell(TechnoClass* object, CELL cell);
// Orders the n candidates: a random first, then each time the one farthest
// from all ordered so far. The candidates' array is used up.
void Order_Start_Positions(CELL* candidates, int count, CELL* out);
// The candidate whose nearest taken cell is farthest; a later candidate
// wins ties; 0 without candidates.
int Farthest_Candidate(const CELL* taken, int taken_count, const CELL* candidates, int candidate_count);
// A cell up to d columns and d rows away, inside the playfield.
CELL Random_Cell_Near(CELL cell, int distance);
// The cell d steps away in a direction 0 (north) .. 7 (north-west),
// inside the playfield; another direction leaves the cell.
CELL Cell_In_Direction(CELL cell, int direction, int distance);
