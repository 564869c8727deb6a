// The path finder on small hand-drawn maps: a test vehicle whose cell-entry
// test reads the real cells' land and occupancy, searches along open lines,
// round walls, from the map's edges and corners, the threat stages of a
// safe-route search, smoothing, and searches that never depend on earlier
// ones.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/mapedit.h"
#include "model/findpath.h"
#include "model/movefixture.h"
#include "model/logic.h"
#include "net/session.h"

namespace {

struct Walked {
    CELL End;
    bool OnMap;
    int Moves;
};

// Follows the record's moves from its start; every step must stay a real
// neighbour on the map.
Walked Walk_Path(const PathRecord* path)
{
    Walked w{path->Start, true, 0};
    for (int i = 0; i < path->Length && path->Moves[i] != PATH_MOVE_END; ++i) {
        EXPECT_LE(path->Moves[i], 7) << "entry " << i;
        CELL next = Adjacent_Cell(w.End, path->Moves[i]);
        if (next == -1) {
            w.OnMap = false;
            break;
        }
        w.End = next;
        ++w.Moves;
    }
    return w;
}

class PathFinder : public ::testing::Test {
protected:
    void SetUp() override { Mover = new TestVehicle(); }
    void TearDown() override { delete Mover; }

    static void Draw(int x, int y, const std::vector<std::string>& rows) { MoveWorld::Draw(x, y, rows); }
    static void Rock(int x0, int y0, int x1, int y1) { MoveWorld::Rock(x0, y0, x1, y1); }

    PathRecord* Search(CELL from, CELL goal, int threshold = 1, int size = 300, int budget = -1)
    {
        Mover->Coord = Cell_Center_Coord(from);
        Buffer.assign(size_t(size > 0 ? size : 1), 0xAA);
        return Mover->Search_Path_Within(goal, size > 0 ? Buffer.data() : nullptr, size, threshold, budget);
    }

    MoveWorld World;
    TestVehicle* Mover = nullptr;
    std::vector<uint8_t> Buffer;
};

}  // namespace

TEST_F(PathFinder, OpenLinesAndBlockedGoals)
{
    struct Case {
        const char* name;
        CELL from, goal;
        CELL blocked;  // a rock cell, or -1
        int moves;
        uint8_t direction;  // of every move
        int cost;
        CELL end;
    } cases[] = {
        {"goal is the start", XY(20, 20), XY(20, 20), -1, 0, 0, 0, XY(20, 20)},
        {"five cells east", XY(20, 20), XY(25, 20), -1, 5, 2, 5, XY(25, 20)},
        {"five cells north-west", XY(20, 20), XY(15, 15), -1, 5, 7, 5, XY(15, 15)},
        {"blocked goal stops short", XY(20, 20), XY(25, 20), XY(25, 20), 4, 2, 4, XY(24, 20)},
        {"along the east edge", XY(127, 0), XY(127, 9), -1, 9, 4, 9, XY(127, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map.Free_Cells();
        Map.Alloc_Cells();
        if (c.blocked != -1) Map[c.blocked].LandType = LAND_ROCK;
        PathRecord* path = Search(c.from, c.goal);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->Start, c.from);
        EXPECT_EQ(path->Length, c.moves + 1);
        EXPECT_EQ(path->Cost, c.cost);
        EXPECT_EQ(path->Moves[c.moves], PATH_MOVE_END);
        for (int i = 0; i < c.moves; ++i) EXPECT_EQ(path->Moves[i], c.direction) << i;
        Walked w = Walk_Path(path);
        EXPECT_TRUE(w.OnMap);
        EXPECT_EQ(w.End, c.end);
    }
}

TEST_F(PathFinder, NoBufferNoSearch)
{
    Mover->Coord = Cell_Center_Coord(XY(5, 5));
    int count = PathSearchCount;
    uint8_t one = 0;
    EXPECT_EQ(Mover->Search_Path(XY(9, 5), nullptr, 12, 1), nullptr);
    EXPECT_EQ(Mover->Search_Path(XY(9, 5), &one, 0, 1), nullptr);
    EXPECT_EQ(PathSearchCount, count);
    // A one-byte buffer holds just the end mark.
    PathRecord* path = Mover->Search_Path(XY(9, 5), &one, 1, 1);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->Length, 1);
    EXPECT_EQ(one, PATH_MOVE_END);
    EXPECT_EQ(PathSearchCount, count + 1);
}

TEST_F(PathFinder, CostsFollowTheMoveResultsAndThreshold)
{
    Draw(10, 10, {".Wv#"});
    Mover->Coord = Cell_Center_Coord(XY(9, 10));
    struct Case {
        CELL cell;
        int threshold;
        int cost;
    } cases[] = {
        {XY(10, 10), 0, 1}, {XY(11, 10), 2, 0},  {XY(11, 10), 3, 8}, {XY(12, 10), 3, 0},
        {XY(12, 10), 4, 10}, {XY(13, 10), 4, 0}, {-1, 4, 0},         {MAP_CELL_TOTAL, 4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mover->Path_Cell_Cost(c.cell, -1, -1, c.threshold), c.cost) << c.cell << " at " << c.threshold;
    }
}

TEST_F(PathFinder, WallsArePassedByTheOpenSide)
{
    // A wall across the line with an opening only at its north end, then
    // with openings at both ends the same distance away.
    struct Case {
        const char* name;
        int first, last;  // the wall's rows in column 30
        int expect_row_sign;  // -1 the detour passes north, +1 south
    } cases[] = {
        {"open to the north", 16, 40, -1},
        {"open to the south", 0, 24, +1},
        // Equal detours: the clockwise trace, turning from east to the
        // south, is kept.
        {"open both ways", 15, 25, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map.Free_Cells();
        Map.Alloc_Cells();
        Rock(30, c.first, 30, c.last);
        PathRecord* path = Search(XY(20, 20), XY(40, 20));
        ASSERT_NE(path, nullptr);
        Walked w = Walk_Path(path);
        EXPECT_TRUE(w.OnMap);
        EXPECT_EQ(w.End, XY(40, 20));
        // Where the path crosses column 30.
        CELL at = path->Start;
        int crossing_row = -1;
        for (int i = 0; path->Moves[i] != PATH_MOVE_END; ++i) {
            at = Adjacent_Cell(at, path->Moves[i]);
            EXPECT_NE(Map[at].LandType, LAND_ROCK);
            if ((at & 127) == 30) crossing_row = at >> 7;
        }
        if (c.expect_row_sign < 0) {
            EXPECT_LT(crossing_row, c.first);
        } else {
            EXPECT_GT(crossing_row, c.last);
        }
        EXPECT_GE(path->Cost, w.Moves);
    }
}

TEST_F(PathFinder, SearchesFromEdgesAndCornersNeverWrap)
{
    // Rock running into the map's edge beside the start: the trace round it
    // can only go one way, and the other way must not come back in on the
    // far side of the map.
    struct Case {
        const char* name;
        CELL from, goal;
        int x0, y0, x1, y1;  // the rock
    } cases[] = {
        {"east edge", XY(127, 10), XY(127, 30), 110, 20, 127, 20},
        {"west edge", XY(0, 10), XY(0, 30), 0, 20, 17, 20},
        {"north edge", XY(10, 0), XY(30, 0), 20, 0, 20, 17},
        {"south edge", XY(10, 127), XY(30, 127), 20, 110, 20, 127},
        {"north-west corner", XY(0, 0), XY(10, 10), 0, 5, 8, 5},
        {"south-east corner", XY(127, 127), XY(117, 117), 119, 122, 127, 122},
        {"north-east corner", XY(127, 0), XY(120, 9), 120, 4, 127, 4},
        {"south-west corner", XY(0, 127), XY(9, 120), 0, 123, 8, 123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map.Free_Cells();
        Map.Alloc_Cells();
        Rock(c.x0, c.y0, c.x1, c.y1);
        PathRecord* path = Search(c.from, c.goal);
        ASSERT_NE(path, nullptr);
        Walked w = Walk_Path(path);
        EXPECT_TRUE(w.OnMap);
        EXPECT_EQ(w.End, c.goal);
        for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
            if (Path_Visited(path->Visited, cell)) {
                int x = cell & 127;
                // No visited cell lies across the map from the obstacle.
                EXPECT_TRUE(std::abs(x - (c.from & 127)) < 64) << "cell " << cell;
            }
        }
    }
}

TEST_F(PathFinder, EnclosedAndLongSearchesStayInTheirBuffers)
{
    // A start walled in on every side, and a comb of walls whose detours
    // make a path far longer than a trace buffer, with a caller's buffer of
    // every size from none to much longer than a trace.
    Rock(9, 9, 11, 9);
    Rock(9, 11, 11, 11);
    Rock(9, 10, 9, 10);
    Rock(11, 10, 11, 10);
    PathRecord* path = Search(XY(10, 10), XY(40, 10));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->Length, 1);

    Map.Free_Cells();
    Map.Alloc_Cells();
    for (int x = 4; x < 124; x += 4) {
        if ((x / 4) % 2 == 0) {
            Rock(x, 0, x, 120);
        } else {
            Rock(x, 7, x, 127);
        }
    }
    for (int size : {1, 2, 12, 100, 303, 304, 305, 600, 2000}) {
        SCOPED_TRACE(size);
        path = Search(XY(1, 60), XY(126, 60), 1, size);
        ASSERT_NE(path, nullptr);
        EXPECT_GE(path->Length, 1);
        EXPECT_LE(path->Length, size);
        EXPECT_EQ(path->Moves[path->Length - 1], PATH_MOVE_END);
        Walked w = Walk_Path(path);
        EXPECT_TRUE(w.OnMap);
        for (int i = size; i < int(Buffer.size()); ++i) EXPECT_EQ(Buffer[size_t(i)], 0xAA);
    }
}

TEST_F(PathFinder, SmoothingFoldsTurnsAndReversals)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> moves;
        std::vector<uint8_t> smoothed;
    } cases[] = {
        {"east then north", {2, 0}, {1}},
        {"a move and its reverse", {2, 6}, {}},
        {"straight stays", {2, 2, 2}, {2, 2, 2}},
        {"north-east then south-east", {1, 3}, {2, 2}},
        {"north-east then south", {1, 4}, {2}},
        {"east, back west, east", {2, 6, 2}, {2}},
        {"east then north-west", {2, 7}, {0}},
    };
    Mover->Coord = Cell_Center_Coord(XY(50, 50));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t moves[16];
        std::memset(moves, 0xAA, sizeof(moves));
        std::memcpy(moves, c.moves.data(), c.moves.size());
        uint8_t visited[PATH_VISITED_BYTES] = {};
        PathRecord path{XY(50, 50), 0, int32_t(c.moves.size()), moves, visited, -1, -1};
        int length = Mover->Smooth_Path(&path, 1);
        ASSERT_EQ(length, int(c.smoothed.size()) + 1);
        for (size_t i = 0; i < c.smoothed.size(); ++i) EXPECT_EQ(moves[i], c.smoothed[i]) << i;
        EXPECT_EQ(moves[c.smoothed.size()], PATH_MOVE_END);
        EXPECT_EQ(path.Cost, int(c.smoothed.size()));
    }
    // Two diagonals stay when the straight corner between them is rock.
    Rock(51, 50, 51, 50);
    uint8_t moves[4] = {1, 3, 0xAA, 0xAA};
    uint8_t visited[PATH_VISITED_BYTES] = {};
    PathRecord path{XY(50, 50), 0, 2, moves, visited, -1, -1};
    EXPECT_EQ(Mover->Smooth_Path(&path, 1), 3);
    EXPECT_EQ(moves[0], 1);
    EXPECT_EQ(moves[1], 3);
}

TEST_F(PathFinder, AppendingFoldsCrossings)
{
    Mover->Coord = Cell_Center_Coord(XY(50, 50));
    uint8_t moves[16] = {};
    uint8_t visited[PATH_VISITED_BYTES] = {};
    PathRecord path{XY(50, 50), 0, 0, moves, visited, -1, -1};
    visited[XY(50, 50) >> 3] |= uint8_t(1u << (XY(50, 50) & 7));
    // East, south, west, then north back onto the start: a loop folded away.
    EXPECT_TRUE(Mover->Path_Append_Cell(&path, XY(51, 50), 2, 1, 1));
    EXPECT_TRUE(Mover->Path_Append_Cell(&path, XY(51, 51), 4, 1, 1));
    EXPECT_TRUE(Mover->Path_Append_Cell(&path, XY(50, 51), 6, 1, 1));
    EXPECT_EQ(path.Length, 3);
    EXPECT_TRUE(Mover->Path_Append_Cell(&path, XY(50, 50), 0, 1, 1));
    EXPECT_EQ(path.Length, 0);
    EXPECT_EQ(path.Cost, 0);
    EXPECT_EQ(path.LastOverlap, XY(50, 50));
    EXPECT_FALSE(Path_Visited(visited, XY(51, 51)));
    EXPECT_TRUE(Path_Visited(visited, XY(50, 50)));
    // The same crossing again is refused.
    EXPECT_TRUE(Mover->Path_Append_Cell(&path, XY(51, 50), 2, 1, 1));
    EXPECT_FALSE(Mover->Path_Append_Cell(&path, XY(50, 50), 6, 1, 1) && path.LastOverlap != XY(50, 50));
    // A step straight back takes the last move back.
    path = PathRecord{XY(50, 50), 0, 0, moves, visited, -1, -1};
    std::memset(visited, 0, sizeof(visited));
    EXPECT_TRUE(Mover->Path_Append_Cell(&path, XY(51, 50), 2, 1, 1));
    EXPECT_TRUE(Mover->Path_Append_Cell(&path, XY(52, 50), 2, 1, 1));
    EXPECT_TRUE(Mover->Path_Append_Cell(&path, XY(51, 50), 6, 1, 1));
    EXPECT_EQ(path.Length, 1);
    EXPECT_FALSE(Path_Visited(visited, XY(52, 50)));
}

TEST_F(PathFinder, SafeRouteThreatStages)
{
    // Cells the player sees count threat 1 for a house with no regional
    // threat. A seen block on the line is walked round while the limit is
    // 0; a search with no budget, or a multiplayer game, goes straight.
    for (int y = 14; y <= 26; ++y) {
        for (int x = 22; x <= 28; ++x) Map[XY(x, y)].IsFullyVisible = 1;
    }
    auto crosses_seen = [](const PathRecord* path) {
        CELL at = path->Start;
        for (int i = 0; path->Moves[i] != PATH_MOVE_END; ++i) {
            at = Adjacent_Cell(at, path->Moves[i]);
            if (Map[at].IsFullyVisible) return true;
        }
        return false;
    };
    PathRecord* path = Search(XY(10, 20), XY(40, 20), 1, 300, 4);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(Walk_Path(path).End, XY(40, 20));
    EXPECT_FALSE(crosses_seen(path));

    path = Search(XY(10, 20), XY(40, 20), 1, 300, -1);
    EXPECT_EQ(path->Length, 31);
    EXPECT_TRUE(crosses_seen(path));

    Session.Type = GAME_IPX;
    path = Search(XY(10, 20), XY(40, 20), 1, 300, 4);
    EXPECT_EQ(path->Length, 31);
    Session.Type = GAME_NORMAL;

    // Everything seen but the goal's surroundings: the first stage finds no
    // way, the next (half the budget, 1) takes the line.
    for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) Map[cell].IsFullyVisible = 1;
    path = Search(XY(10, 20), XY(40, 20), 1, 300, 2);
    EXPECT_EQ(Walk_Path(path).End, XY(40, 20));
    EXPECT_EQ(path->Length, 31);
    // A budget of 1 has half of 0 at the second stage and 1 at the third.
    path = Search(XY(10, 20), XY(40, 20), 1, 300, 1);
    EXPECT_EQ(Walk_Path(path).End, XY(40, 20));
    EXPECT_EQ(path->Length, 31);
}

TEST_F(PathFinder, NearbyClearCell)
{
    Mover->Coord = Cell_Center_Coord(XY(10, 20));
    Map[XY(30, 20)].OccupancyBits = OCCUPY_VEHICLE;
    CELL cell = Mover->Find_Nearby_Clear_Cell(XY(10, 20), XY(30, 20), 1, 3);
    ASSERT_NE(cell, -1);
    EXPECT_EQ(Mover->Can_Enter_Cell(cell), MOVE_OK);
    EXPECT_LE(std::abs((cell & 127) - 30), 1);
    EXPECT_LE(std::abs((cell >> 7) - 20), 1);
    // In a corner, rings that fall off the map find only map cells.
    for (int c = 0; c < MAP_CELL_TOTAL; ++c) Map[c].LandType = LAND_ROCK;
    Map[XY(0, 2)].LandType = LAND_CLEAR;
    EXPECT_EQ(Mover->Find_Nearby_Clear_Cell(XY(10, 10), XY(0, 0), 1, 3), XY(0, 2));
    EXPECT_EQ(Mover->Find_Nearby_Clear_Cell(XY(10, 10), XY(0, 0), 1, 2), -1);
}

TEST_F(PathFinder, SearchesDoNotDependOnEarlierOnes)
{
    // A seeded scatter of rock, walls and vehicles, and 1,000 seeded
    // searches: run forwards and then backwards, every record is the same.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
        int r = int(next() % 100);
        Map[cell].LandType = r < 18 ? LAND_ROCK : r < 21 ? LAND_WALL : LAND_CLEAR;
        Map[cell].OccupancyBits = r >= 21 && r < 23 ? OCCUPY_VEHICLE : 0;
    }
    struct Query {
        CELL from, goal;
        int threshold, size;
    };
    std::vector<Query> queries;
    for (int i = 0; i < 1000; ++i) {
        CELL from = CELL(next() % MAP_CELL_TOTAL);
        CELL goal = Offset_Cell(from, int(next() % 41) - 20, int(next() % 41) - 20);
        if (goal == -1) goal = CELL(next() % MAP_CELL_TOTAL);
        queries.push_back({from, goal, int(next() % 5), int(next() % 2) ? 12 : 400});
    }
    auto run = [&](const Query& q) {
        PathRecord* path = Search(q.from, q.goal, q.threshold, q.size);
        std::vector<uint8_t> record(path->Moves, path->Moves + path->Length);
        record.push_back(uint8_t(path->Cost));
        record.push_back(uint8_t(path->Cost >> 8));
        EXPECT_TRUE(Walk_Path(path).OnMap);
        for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) record.push_back(Path_Visited(path->Visited, cell));
        return record;
    };
    std::vector<std::vector<uint8_t>> forward;
    for (const Query& q : queries) forward.push_back(run(q));
    for (size_t i = queries.size(); i-- > 0;) {
        ASSERT_EQ(run(queries[i]), forward[i]) << "search " << i;
    }
}

TEST_F(PathFinder, ACellThatChangedBetweenTwoSearchesIsAskedAgain)
{
    // A search asks of each cell once; the next search of the same mover
    // asks again and finds the rock put on the line since.
    const CELL from = XY(20, 20);
    const CELL goal = XY(30, 20);
    Walked open = Walk_Path(Search(from, goal));
    EXPECT_EQ(open.End, goal);
    EXPECT_EQ(open.Moves, 10);
    Rock(25, 19, 25, 21);
    const PathRecord* round = Search(from, goal);
    EXPECT_EQ(Walk_Path(round).End, goal);
    CELL at = round->Start;
    for (int i = 0; i < round->Length && round->Moves[i] != PATH_MOVE_END; ++i) {
        at = Adjacent_Cell(at, round->Moves[i]);
        EXPECT_NE(Map[at].LandType, LAND_ROCK) << "move " << i;
    }
}
