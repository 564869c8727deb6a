// The path finder of mobile objects. The search is not best-first: it walks
// the straight line toward the goal and, where the line is blocked, traces
// round the obstacle both ways, keeping the shorter detour; a last pass
// folds needless turns out of the moves. Costs come from the object's own
// cell-entry test through a fixed table. Everything lives in fixed static
// buffers that each search resets: one search at a time, no allocation, and
// no result depends on an earlier search.
#pragma once

#include <cstdint>

#include "model/coord.h"

// A move list entry: a direction 0..7 (north clockwise), a move removed
// while smoothing, or the end of the list.
constexpr uint8_t PATH_MOVE_REMOVED = 254;
constexpr uint8_t PATH_MOVE_END = 255;
// The trace buffers, and the moves a trace may hold (one entry stays free
// for the end mark).
constexpr int PATH_TRACE_BUFFER = 304;
constexpr int PATH_TRACE_LIMIT = 302;
// Steps of one trace, and obstacle attempts along one blocked line.
constexpr int PATH_TRACE_STEPS = 100;
constexpr int PATH_OBSTACLE_ATTEMPTS = 5;
constexpr int PATH_VISITED_BYTES = MAP_CELL_TOTAL / 8;

// The cost of a cell by the object's move result 0..5 (0 impassable).
extern const int PathCellCost[6];

struct PathRecord {
    CELL Start;           // the cell the path starts from
    int32_t Cost;         // the summed cell costs
    int32_t Length;       // entries of the move list (the end mark counted)
    uint8_t* Moves;       // directions, PATH_MOVE_REMOVED, PATH_MOVE_END
    uint8_t* Visited;     // a bit a cell, set for the cells passed through
    CELL LastOverlap;     // where the path last crossed itself (-1 none)
    CELL LastFixup;       // where a trace was last backed up (-1 none)
};

// (px - gx)(sy - gy) - (py - gy)(sx - gx): 0 on the line from s to g, the
// sign telling the side.
constexpr int Side_Of_Line(int px, int py, int sx, int sy, int gx, int gy)
{
    return (px - gx) * (sy - gy) - (py - gy) * (sx - gx);
}

// The direction 0..7 from one cell toward another.
int Cell_Direction(CELL from, CELL to);

// The visited bit of a cell in a bit array.
inline bool Path_Visited(const uint8_t* visited, int cell)
{
    return cell >= 0 && cell < MAP_CELL_TOTAL && (visited[cell >> 3] & (1u << (cell & 7))) != 0;
}
