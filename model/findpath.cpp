// The path finder: line walk, obstacle traces, back-up and smoothing.
#include "model/findpath.h"

#include <cstring>

#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "library/timer.h"
#include "model/facing.h"
#include "model/foot.h"
#include "model/logic.h"
#include "net/session.h"

const int PathCellCost[6] = {1, 1, 3, 8, 10, 0};

namespace {

// The search's own buffers, reset by every search.
PathRecord MainPath;
uint8_t MainVisited[PATH_VISITED_BYTES];
PathRecord TracePath[2];
uint8_t TraceVisited[2][PATH_VISITED_BYTES];
uint8_t TraceMoves[2][PATH_TRACE_BUFFER];
// The destination of the running search, for the threat test.
CELL SearchGoal = -1;

// Threat counts only this far (leptons) from the destination's centre.
constexpr int THREAT_FREE_RADIUS = 1280;
// Cloaked enemies farther than this are not held against a move.
constexpr int NEAR_RADIUS = 256;

void Mark(uint8_t* visited, int cell)
{
    if (cell >= 0 && cell < MAP_CELL_TOTAL) visited[cell >> 3] |= uint8_t(1u << (cell & 7));
}

void Unmark(uint8_t* visited, int cell)
{
    if (cell >= 0 && cell < MAP_CELL_TOTAL) visited[cell >> 3] &= uint8_t(~(1u << (cell & 7)));
}

int Side(int cell, int sx, int sy, int gx, int gy)
{
    return Side_Of_Line(cell & 127, cell >> 7, sx, sy, gx, gy);
}

int Sign(int value) { return (value > 0) - (value < 0); }

bool Is_Diagonal(int direction) { return (direction & 1) != 0; }

// What Can_Enter_Cell answered for each cell during the running search:
// nothing the searcher or the map holds changes while it searches, and the
// traces ask of the same cells many times. Every kind answers the same
// whatever the facing asked about.
struct EntryAnswers {
    const FootClass* Searcher = nullptr;
    uint32_t Search = 0;
    uint32_t Asked[MAP_CELL_TOTAL] = {};  // the search that asked, or older
    uint8_t Answer[MAP_CELL_TOTAL] = {};
};
EntryAnswers Answers;

// The answers are kept for a searcher while it searches.
class SearchAnswers {
public:
    explicit SearchAnswers(const FootClass* searcher) : Previous(Answers.Searcher)
    {
        if (++Answers.Search == 0) {
            std::memset(Answers.Asked, 0, sizeof(Answers.Asked));
            Answers.Search = 1;
        }
        Answers.Searcher = searcher;
    }
    ~SearchAnswers() { Answers.Searcher = Previous; }
    SearchAnswers(const SearchAnswers&) = delete;
    SearchAnswers& operator=(const SearchAnswers&) = delete;

private:
    const FootClass* Previous;
};


}  // namespace

int Cell_Direction(CELL from, CELL to)
{
    int f = Facing8_Between(from & 127, (from >> 7) & 127, to & 127, (to >> 7) & 127);
    return ((f + 16) >> 5) & 7;
}

int FootClass::LeastRefused = MOVE_NO + 1;

int FootClass::Path_Cell_Cost(int cell, int facing, int threat, int threshold) const
{
    if (cell < 0 || cell >= MAP_CELL_TOTAL) return 0;
    int result;
    if (Answers.Searcher == this) {
        if (Answers.Asked[cell] != Answers.Search) {
            Answers.Answer[cell] = uint8_t(Can_Enter_Cell(CELL(cell), facing));
            Answers.Asked[cell] = Answers.Search;
        }
        result = Answers.Answer[cell];
    } else {
        result = Can_Enter_Cell(CELL(cell), facing);
    }
    if (result < 0 || result > MOVE_NO) return 0;
    COORDINATE centre = Cell_Center_Coord(CELL(cell));
    // Far cells are taken up to moving blocks whatever the threshold.
    if (result < MOVE_MOVING_BLOCK && Distance_Between(centre, Center_Coord()) > NEAR_RADIUS) threshold = MOVE_MOVING_BLOCK;
    if (result > threshold) {
        if (result < LeastRefused) LeastRefused = result;
        return 0;
    }
    if (Session.Type == GAME_NORMAL && threat != -1 && SearchGoal != -1) {
        if (Distance_Between(centre, Cell_Center_Coord(SearchGoal)) > THREAT_FREE_RADIUS &&
            Map.Cell_Threat(CELL(cell), House) > threat) {
            return 0;
        }
    }
    return PathCellCost[result];
}

bool FootClass::Path_Append_Cell(PathRecord* path, int cell, int facing, int cost, int threshold) const
{
    if (path == nullptr || cell < 0 || cell >= MAP_CELL_TOTAL) return false;
    if (!Path_Visited(path->Visited, cell)) {
        path->Moves[path->Length++] = uint8_t(facing & 7);
        path->Cost += cost;
        Mark(path->Visited, cell);
        return true;
    }
    // A step straight back: the last move is taken back.
    if (path->Length > 0 && path->Moves[path->Length - 1] == ((facing & 7) ^ 4)) {
        --path->Length;
        Unmark(path->Visited, Adjacent_Cell(cell, (facing & 7) ^ 4));
        return true;
    }
    if (cell == path->LastOverlap) return false;

    // The path crosses itself: everything after its first stand on the
    // cell is cut off.
    path->LastOverlap = CELL(cell);
    CELL at = path->Start;
    int position = 0;
    while (at != cell && position < path->Length) {
        at = Adjacent_Cell(at, path->Moves[position]);
        ++position;
        if (at == -1) return false;
    }
    if (at != cell) return false;
    for (int i = position; i < path->Length; ++i) {
        at = Adjacent_Cell(at, path->Moves[i]);
        if (at == -1) break;
        path->Cost -= Path_Cell_Cost(at, path->Moves[i], -1, threshold);
        Unmark(path->Visited, at);
    }
    path->Length = position;
    return true;
}

bool FootClass::Path_Back_Up(PathRecord* path, CELL& cell, int& facing, int sx, int sy, int gx, int gy,
                             int threshold) const
{
    if (path == nullptr) return false;
    CELL p = Adjacent_Cell(cell, (facing & 7) ^ 4);
    int g = facing & 7;
    bool flag = false;
    for (int i = path->Length - 1; i >= 0 && p != -1; --i) {
        if (Side(p, sx, sy, gx, gy) == 0 || flag) {
            if (Is_Diagonal(g) && p != path->LastFixup) {
                cell = p;
                // The trace goes on in the facing of the move before the
                // one into p; the very first move has none before it and
                // gives its own.
                facing = i > 0 ? path->Moves[i - 1] : path->Moves[0];
                path->LastFixup = p;
                path->Length = i + 1;
                return true;
            }
            flag = !flag;
        }
        g = path->Moves[i];
        path->Cost -= Path_Cell_Cost(p, g, -1, threshold);
        Unmark(path->Visited, p);
        p = Adjacent_Cell(p, g ^ 4);
    }
    path->Length = 0;
    return false;
}

bool FootClass::Trace_Obstacle_Edge(CELL from, CELL goal, PathRecord* path, int turn, int facing, int threat,
                                    int /*stage*/, int limit, int threshold) const
{
    if (path == nullptr || path->Moves == nullptr) return false;
    if (from < 0 || from >= MAP_CELL_TOTAL || goal < 0 || goal >= MAP_CELL_TOTAL) return false;
    turn = turn < 0 ? -1 : 1;
    if (limit > PATH_TRACE_LIMIT) limit = PATH_TRACE_LIMIT;
    path->LastOverlap = -1;
    path->LastFixup = -1;
    if (path->Length >= limit) return false;

    int sx = from & 127, sy = from >> 7, gx = goal & 127, gy = goal >> 7;
    CELL cur = from;
    bool online = true;
    int side = 0;
    int steps = 0;
    CELL first_cell = -1;
    int first_facing = -1;
    int search = facing & 7;

    while (path->Length < limit) {
        int f = search;
        CELL n = -1;
        int cost = 0;
        for (;;) {
            f = (f + turn) & 7;
            if (Is_Diagonal(f)) {
                int straight = (f + turn) & 7;
                CELL corner = Adjacent_Cell(cur, straight);
                if (corner == goal) {
                    cost = Path_Cell_Cost(corner, straight, threat, threshold);
                    if (cost != 0) {
                        f = straight;
                        n = corner;
                        break;
                    }
                }
            }
            CELL next = Adjacent_Cell(cur, f);
            bool crossing = false;
            if (next != -1) {
                int next_side = Side(next, sx, sy, gx, gy);
                crossing = next_side != 0 && !online && Sign(next_side) != Sign(side);
                if (crossing && path->Length > 0 && f == (path->Moves[path->Length - 1] ^ 4)) crossing = false;
            }
            if (f == search) return false;  // enclosed
            if (next == -1) continue;
            cost = Path_Cell_Cost(next, f, threat, threshold);
            if (next == goal || (!crossing && cost != 0)) {
                n = next;
                break;
            }
        }

        if (!Path_Append_Cell(path, n, f, cost, threshold)) {
            if (!Path_Back_Up(path, n, f, sx, sy, gx, gy, threshold)) return false;
            f = (f + 2 * turn) & 7;
        }
        int n_side = Side(n, sx, sy, gx, gy);
        if (n_side != 0) {
            side = n_side;
            online = false;
        } else {
            online = true;
        }
        if (++steps >= PATH_TRACE_STEPS) return false;
        if (n == goal) {
            path->Moves[path->Length] = PATH_MOVE_END;
            return true;
        }
        if (n == first_cell && f == first_facing) return false;  // round in a circle
        if (first_cell == -1) {
            first_cell = n;
            first_facing = f;
        }
        search = (f - 3 * turn) & 7;
        cur = n;
    }
    return false;
}

int FootClass::Smooth_Path(PathRecord* path, int threshold) const
{
    if (path == nullptr || path->Moves == nullptr) return 0;
    uint8_t* moves = path->Moves;
    int length = path->Length;
    if (length < 0) length = 0;
    moves[length] = PATH_MOVE_END;
    // Only moves count; the end mark (if counted) stops the walk.
    int count = 0;
    while (count < length && moves[count] != PATH_MOVE_END) ++count;

    static const int8_t turn_of[8] = {0, 0, 1, 2, 3, -2, -1, 0};
    auto previous_live = [&](int index) {
        for (int j = index - 1; j >= 0; --j) {
            if (moves[j] != PATH_MOVE_REMOVED) return j;
        }
        return -1;
    };

    if (count > 1) {
        // The running cell is where the earlier move of the pair starts.
        CELL running = path->Start;
        int qi = moves[0] == PATH_MOVE_REMOVED ? -1 : 0;
        for (int mi = 1; mi < count; ++mi) {
            if (moves[mi] == PATH_MOVE_REMOVED) continue;
            for (;;) {
                if (qi < 0) break;  // nothing earlier: m stands
                int q = moves[qi];
                int m = moves[mi];
                int t = turn_of[(m - q) & 7];
                bool removed = false;
                if (t == 3) {
                    moves[qi] = PATH_MOVE_REMOVED;
                    moves[mi] = PATH_MOVE_REMOVED;
                    removed = true;
                } else if (t == 0) {
                    running = Adjacent_Cell(running, q);
                } else if (Is_Diagonal(q) && (t == 1 || t == -1)) {
                    int o = (q + t) & 7;
                    if (Path_Cell_Cost(Adjacent_Cell(running, o), o, -1, threshold) != 0) {
                        moves[qi] = uint8_t(o);
                        moves[mi] = uint8_t(o);
                    }
                    running = Adjacent_Cell(running, moves[qi]);
                } else if (Is_Diagonal(q)) {
                    moves[mi] = uint8_t((q + Sign(t)) & 7);
                    moves[qi] = PATH_MOVE_REMOVED;
                    removed = true;
                } else {
                    moves[mi] = uint8_t((q + t) & 7);
                    moves[qi] = PATH_MOVE_REMOVED;
                    removed = true;
                }
                if (running == -1) {
                    running = path->Start;  // cannot happen on a walked path
                }
                if (!removed) break;
                // Compare again against the previous live move, stepping
                // the running cell back to where that move starts.
                qi = previous_live(qi);
                if (qi >= 0) {
                    CELL back = Adjacent_Cell(running, moves[qi] ^ 4);
                    running = back == -1 ? path->Start : back;
                } else {
                    running = path->Start;
                }
                if (moves[mi] == PATH_MOVE_REMOVED) break;
            }
            if (moves[mi] != PATH_MOVE_REMOVED) qi = mi;
        }
    }

    // Compact, and cost the moves again along the cells they enter.
    int kept = 0;
    int32_t cost = 0;
    CELL at = path->Start;
    for (int i = 0; i < count; ++i) {
        if (moves[i] > 7) continue;
        moves[kept++] = moves[i];
        at = Adjacent_Cell(at, moves[i]);
        cost += Path_Cell_Cost(at, moves[i], -1, threshold);
    }
    moves[kept] = PATH_MOVE_END;
    path->Cost = cost;
    path->Length = kept + 1;
    return path->Length;
}

PathRecord* FootClass::Search_Path(CELL goal, uint8_t* buffer, int size, int threshold)
{
    // A member of a team that wants the safest route keeps within its
    // team's summed member threat; everyone else ignores threat.
    int budget = -1;
    if (Team.Is_Valid()) {
        const TeamTypeClass* type = Team->Class;
        if (type != nullptr && type->IsSafeRoute) budget = Team->ThreatSum;
    }
    return Search_Path_Within(goal, buffer, size, threshold, budget);
}

PathRecord* FootClass::Search_Path_Within(CELL goal, uint8_t* buffer, int size, int threshold, int budget)
{
    // A search that does not run turns nothing down at any threshold.
    LeastRefused = MOVE_NO + 1;
    // The end mark needs a byte of its own.
    if (buffer == nullptr || size < 1) return nullptr;
    ++PathSearchCount;
    const SearchAnswers answers(this);
    CycleStopwatchClass* const timers = Shown_Cycle_Timers();
    if (timers != nullptr) timers[CYCLE_TIMER_PATH].Start();

    CELL start = Cell_Of_Coord(Center_Coord());
    if (goal < 0 || goal >= MAP_CELL_TOTAL) goal = start;
    int threat = budget < 0 ? -1 : 0;
    int stage = 0;

    PathRecord& path = MainPath;
    std::memset(MainVisited, 0, sizeof(MainVisited));
    std::memset(TraceVisited, 0, sizeof(TraceVisited));
    std::memset(TraceMoves, 0, sizeof(TraceMoves));
    path.Start = start;
    path.Cost = 0;
    path.Length = 0;
    path.Moves = buffer;
    path.Visited = MainVisited;
    path.LastOverlap = -1;
    path.LastFixup = -1;
    buffer[0] = PATH_MOVE_END;
    Mark(MainVisited, start);
    SearchGoal = goal;
    int limit = size - 1;

    CELL cur = start;
    // Folding and tracing can walk the same ground again; this bounds the
    // whole search however the obstacles lie.
    int rounds = 0;
    bool done = false;
    while (!done && path.Length < limit && ++rounds <= MAP_CELL_TOTAL) {
        if (cur == goal) break;
        int d = Cell_Direction(cur, goal);
        CELL next = Adjacent_Cell(cur, d);
        int cost = Path_Cell_Cost(next, d, threat, threshold);
        if (cost != 0) {
            if (!Path_Append_Cell(&path, next, d, cost, threshold)) break;
            cur = next;
            continue;
        }
        if (next == goal) break;  // the goal itself is blocked

        CELL blocked = next;
        for (int attempt = 0;; ++attempt) {
            if (attempt >= PATH_OBSTACLE_ATTEMPTS) {
                done = true;
                break;
            }
            // The far side: the first cell past the obstacle along the line.
            CELL far = blocked;
            while (far != goal && far != -1) {
                far = Adjacent_Cell(far, Cell_Direction(far, goal));
                if (far == goal || Path_Cell_Cost(far, -1, threat, threshold) != 0) break;
            }
            if (far == -1) {
                done = true;
                break;
            }

            bool found[2] = {false, false};
            if (path.Length < PATH_TRACE_LIMIT) {
                for (int k = 0; k < 2; ++k) {
                    PathRecord& trace = TracePath[k];
                    trace = path;
                    trace.Moves = TraceMoves[k];
                    trace.Visited = TraceVisited[k];
                    std::memcpy(trace.Moves, path.Moves, size_t(path.Length));
                    std::memcpy(trace.Visited, path.Visited, PATH_VISITED_BYTES);
                    found[k] = Trace_Obstacle_Edge(cur, far, &trace, k == 0 ? -1 : 1, d, threat, stage,
                                                   PATH_TRACE_LIMIT, threshold);
                }
            }

            if (found[0] || found[1]) {
                int k = 1;  // clockwise on a tie
                if (!found[1] || (found[0] && TracePath[0].Length < TracePath[1].Length)) k = 0;
                PathRecord& trace = TracePath[k];
                int length = trace.Length < limit ? trace.Length : limit;
                std::memcpy(path.Moves, trace.Moves, size_t(length));
                std::memcpy(path.Visited, trace.Visited, PATH_VISITED_BYTES);
                path.Length = length;
                path.Cost = trace.Cost;
                path.LastOverlap = -1;
                path.LastFixup = -1;
                if (length == 0) done = true;
                cur = far;
                break;
            }

            // Neither way round: walk on along the line past the far side.
            if (far != goal) {
                CELL at = far;
                while (at != goal) {
                    CELL step = Adjacent_Cell(at, Cell_Direction(at, goal));
                    if (step == goal) {
                        at = goal;
                        break;
                    }
                    if (Path_Cell_Cost(step, -1, threat, threshold) == 0) {
                        at = step;
                        break;
                    }
                    at = step;
                }
                if (at != goal) {
                    blocked = at;
                    continue;
                }
            }
            // The goal lies beyond: accept more threat, or give up.
            if (threat == -1) {
                done = true;
            } else {
                if (stage == 0) {
                    threat = budget / 2;
                } else if (stage == 1) {
                    threat += budget;
                } else {
                    threat = -1;
                }
                ++stage;
            }
            break;
        }
    }

    if (path.Length < limit) path.Moves[path.Length++] = PATH_MOVE_END;
    Smooth_Path(&path, threshold);
    if (timers != nullptr) timers[CYCLE_TIMER_PATH].Stop();
    SearchGoal = -1;
    return &path;
}

CELL FootClass::Find_Nearby_Clear_Cell(CELL from, CELL target, int first, int last) const
{
    if (target < 0 || target >= MAP_CELL_TOTAL || from < 0 || from >= MAP_CELL_TOTAL) return -1;
    int d = ((Cell_Direction(from, target) ^ 4) - 1) & 7;
    for (int r = first; r < last; ++r) {
        // The ring's corner, then along its side; cells off the map are
        // stepped over by position, never folded onto another row.
        int x = (target & 127), y = (target >> 7);
        static const int8_t dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        static const int8_t dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        x += r * dx[d];
        y += r * dy[d];
        auto try_at = [&](int cx, int cy) -> CELL {
            CELL c = Offset_Cell(0, cx, cy);
            if (c != -1 && Can_Enter_Cell(c, -1) == MOVE_OK) return c;
            return -1;
        };
        if (Is_Diagonal(d)) {
            int s = (d + 3) & 7;
            for (int i = 0; i < 2 * r; ++i) {
                x += dx[s];
                y += dy[s];
                CELL c = try_at(x, y);
                if (c != -1) return c;
            }
        } else {
            int s1 = (d + 2) & 7, s2 = (d + 4) & 7;
            for (int i = 0; i < r; ++i) {
                x += dx[s1];
                y += dy[s1];
                CELL c = try_at(x, y);
                if (c != -1) return c;
            }
            for (int i = 0; i < r; ++i) {
                x += dx[s2];
                y += dy[s2];
                CELL c = try_at(x, y);
                if (c != -1) return c;
            }
        }
    }
    return -1;
}
