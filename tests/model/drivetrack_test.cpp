// The drive tracks as laid for every pair of moves: where they start and
// end, how far a step goes, that the body turns one way only, the steps the
// layout fixes, and where a vehicle leaving a curve for the next one comes
// out on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/drivetrack.h"

namespace {

struct Point {
    int X, Y, Facing;
};

// Step i of the entry's track as laid, relative to the end of the move.
Point Laid(int entry, int i)
{
    const TrackControlType& control = TrackControl[entry];
    int facing = 0;
    COORDINATE offset = Track_Transform(RawTracks[control.Track].Steps[i], control.Flags, facing);
    return {int16_t(offset & 0xFFFF), int16_t(offset >> 16), facing};
}

// The signed turn from one facing to another, -128..127.
int Turn(int from, int to)
{
    return int8_t(uint8_t(to - from));
}

constexpr int DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

double Distance(Point a, Point b)
{
    return std::hypot(double(a.X - b.X), double(a.Y - b.Y));
}

}  // namespace

TEST(DriveTracks, LengthsAndIndices)
{
    struct Row {
        int track, length, jump, entry, cell;
    } rows[] = {
        {1, 24, -1, 0, -1}, {2, 32, -1, 0, -1}, {3, 55, 37, 12, 22}, {4, 39, 26, 11, 19},
        {5, 62, 45, 15, 31}, {6, 57, 44, 16, 27}, {13, 36, -1, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.track);
        EXPECT_EQ(Track_Length(r.track), r.length);
        EXPECT_EQ(RawTracks[r.track].Jump, r.jump);
        EXPECT_EQ(RawTracks[r.track].Entry, r.entry);
        EXPECT_EQ(RawTracks[r.track].Cell, r.cell);
    }
    int longest = 0;
    for (int track = 0; track < RAW_TRACK_COUNT; ++track) longest = std::max(longest, Track_Length(track));
    EXPECT_EQ(longest, DRIVE_TRACK_STEPS_MAX);  // the saved TrackIndex's bound
    for (int track : {0, 7, 8, 9, 10, 11, 12}) EXPECT_EQ(Track_Length(track), 0) << track;
    EXPECT_EQ(Track_Length(-1), 0);
    EXPECT_EQ(Track_Length(RAW_TRACK_COUNT), 0);
}

TEST(DriveTracks, TheLayoutsFixedSteps)
{
    struct Row {
        int track, step, x, y, facing;
    } rows[] = {
        {1, 0, 0, 245, 0},      {1, 1, 0, 234, 0},      {1, 22, 0, 3, 0},        {2, 0, -248, 248, 32},
        {2, 1, -240, 240, 32},  {3, 0, -256, 501, 0},   {3, 13, -256, 363, 0},   {3, 14, -256, 352, 1},
        {3, 15, -254, 342, 3},  {3, 19, -243, 301, 8},  {3, 22, -229, 272, 12},  {3, 36, -144, 144, 31},
        {3, 37, -136, 136, 32}, {3, 38, -128, 128, 32}, {4, 0, -256, 245, 0},    {4, 11, -236, 128, 5},
        {4, 19, -195, 56, 36},  {4, 26, -126, 20, 60},  {4, 37, -11, 0, 64},     {5, 0, -504, -8, 32},
        {5, 15, -384, -128, 32}, {5, 20, -346, -164, 32}, {5, 31, -245, -212, 66}, {5, 41, -160, -158, 96},
        {5, 45, -128, -128, 96}, {6, 0, -512, 256, 32}, {6, 16, -384, 128, 32},  {6, 22, -338, 85, 32},
        {6, 27, -294, 55, 45},  {6, 34, -229, 21, 64},  {6, 44, -128, 0, 64},    {13, 0, 0, -372, 128},
        {13, 1, 0, -362, 128},  {13, 2, 0, -351, 128},  {13, 3, 0, -340, 128},   {13, 33, 0, -20, 128},
        {13, 34, 0, -10, 128},
    };
    for (const Row& r : rows) {
        const TrackStep& step = RawTracks[r.track].Steps[r.step];
        EXPECT_EQ(step.X, r.x) << r.track << ":" << r.step;
        EXPECT_EQ(step.Y, r.y) << r.track << ":" << r.step;
        EXPECT_EQ(step.Facing, r.facing) << r.track << ":" << r.step;
    }
    // The first curve turns by these amounts after its straight part.
    const int rises[] = {1, 3, 4, 5, 7, 8};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(RawTracks[3].Steps[14 + i].Facing, rises[i]);
    // The north-east-to-south-east curve turns by 3 a step or a little more.
    for (int i = 21; i <= 41; ++i) {
        int rise = RawTracks[5].Steps[i].Facing - RawTracks[5].Steps[i - 1].Facing;
        EXPECT_TRUE(rise == 3 || rise == 4) << i;
    }
}

TEST(DriveTracks, EveryLaidTrackRunsFromItsStartCellToTheEnd)
{
    int laid = 0;
    for (int entry = 0; entry < TRACK_CONTROL_COUNT; ++entry) {
        const TrackControlType& control = TrackControl[entry];
        if (control.Track == 0) continue;
        SCOPED_TRACE(entry);
        ++laid;
        int first = entry == TRACK_FACTORY_EXIT ? 4 : entry / 8;
        int second = entry == TRACK_FACTORY_EXIT ? 4 : entry % 8;
        EXPECT_EQ(uint8_t(control.EndFacing), second * 32);
        EXPECT_EQ((control.Flags & TRACKF_TWO_CELL) != 0, first != second);
        int n = Track_Length(control.Track);
        ASSERT_GT(n, 1);

        // It ends on the end point facing the last direction and starts in
        // the start cell (one or two cells back) facing the first.
        Point last = Laid(entry, n - 1);
        EXPECT_EQ(last.X, 0);
        EXPECT_EQ(last.Y, 0);
        EXPECT_EQ(last.Facing, second * 32);
        Point start = Laid(entry, 0);
        EXPECT_EQ(start.Facing, first * 32);
        int sx = entry == TRACK_FACTORY_EXIT ? 0 : -256 * (DX[second] + (first != second ? DX[first] : 0));
        int sy = entry == TRACK_FACTORY_EXIT ? -372 : -256 * (DY[second] + (first != second ? DY[first] : 0));
        EXPECT_LE(std::abs(start.X - sx), 12);
        EXPECT_LE(std::abs(start.Y - sy), 12);

        // Each step goes about 10 or 11 leptons, and the body turns one way.
        int sense = 0;
        for (int i = 1; i < n; ++i) {
            Point a = Laid(entry, i - 1);
            Point b = Laid(entry, i);
            double d = Distance(a, b);
            // (The straight track's last step is the 3 leptons left over.)
            EXPECT_GE(d, i == n - 1 ? 3.0 : 6.0) << "step " << i;
            EXPECT_LE(d, 13.0) << "step " << i;
            int turn = Turn(a.Facing, b.Facing);
            EXPECT_LE(std::abs(turn), 4) << "step " << i;
            if (turn != 0) {
                if (sense == 0) sense = turn > 0 ? 1 : -1;
                EXPECT_EQ(turn > 0 ? 1 : -1, sense) << "step " << i;
            }
            // No step but the last lies on the end point.
            if (i < n - 1) {
                EXPECT_TRUE(b.X != 0 || b.Y != 0) << "step " << i;
            }
        }
        // ... the way the moves turn.
        if (first != second) {
            EXPECT_EQ(sense, Turn(first * 32, second * 32) > 0 ? 1 : -1);
        }
        // A two-cell track's cell step lies in the cell between.
        int cell = RawTracks[control.Track].Cell;
        if (cell >= 0) {
            Point c = Laid(entry, cell);
            int mx = -256 * DX[second];
            int my = -256 * DY[second];
            EXPECT_LT(std::abs(c.X - mx), 128);
            EXPECT_LT(std::abs(c.Y - my), 128);
        }
    }
    EXPECT_EQ(laid, 8 * 5 + 1);
}

// Leaving a curve at its jump step for the curve of the next move: the
// vehicle comes out at the next track's entry step, laid one cell on. The
// steps fixed for the north-then-east curve (its entry step 20 leptons off
// the straight line, its jump step 20 leptons inside the turn and 4 short
// of the end facing) keep the pairs with it apart; every other pair joins
// within 8 leptons on each axis in the same facing.
TEST(DriveTracks, CurvesJoinAtTheirJumpAndEntrySteps)
{
    int pairs = 0;
    for (int a = 0; a < 64; ++a) {
        const TrackControlType& from = TrackControl[a];
        if (from.Track == 0 || RawTracks[from.Track].Jump < 0) continue;
        int end = uint8_t(from.EndFacing) / 32;
        Point jump = Laid(a, RawTracks[from.Track].Jump);
        for (int next = 0; next < 8; ++next) {
            if (next == end) continue;
            int b = end * 8 + next;
            const TrackControlType& to = TrackControl[b];
            if (to.Track == 0 || RawTracks[to.Track].Entry == 0) continue;
            SCOPED_TRACE(testing::Message() << "entry " << a << " then " << b);
            ++pairs;
            Point entry = Laid(b, RawTracks[to.Track].Entry);
            entry.X += 256 * DX[next];
            entry.Y += 256 * DY[next];
            double apart = Distance(jump, entry);
            int turn = std::abs(Turn(jump.Facing, entry.Facing));
            if (from.Track != 4 && to.Track != 4) {
                EXPECT_LE(std::abs(jump.X - entry.X), 8);
                EXPECT_LE(std::abs(jump.Y - entry.Y), 8);
                EXPECT_EQ(turn, 0);
                continue;
            }
            // Which way each curve turns: the same way, or an S-bend.
            bool sbend = Turn(a / 8 * 32, a % 8 * 32) * Turn(b / 8 * 32, b % 8 * 32) < 0;
            struct Apart {
                int from, to;
                bool sbend;
                double apart;
                int turn;
            } const kept[] = {
                {4, 4, false, 2.0, 9}, {4, 4, true, 40.1, 1}, {4, 3, false, 21.0, 4}, {4, 3, true, 21.0, 4},
                {6, 4, false, 20.0, 5}, {6, 4, true, 20.0, 5},
            };
            bool found = false;
            for (const Apart& k : kept) {
                if (k.from != from.Track || k.to != to.Track || k.sbend != sbend) continue;
                found = true;
                EXPECT_LE(apart, k.apart);
                EXPECT_LE(turn, k.turn);
            }
            EXPECT_TRUE(found);
        }
    }
    // Every curve may be followed by two curves of each kind.
    EXPECT_EQ(pairs, 32 * 4);
}
