#include <gtest/gtest.h>

#include "model/facing.h"

TEST(Facing, Facing32RunsMatchTheRotationImages)
{
    struct Run {
        int first, last, step;
    } runs[] = {
        {0, 4, 0},       {5, 13, 1},      {14, 21, 2},     {22, 32, 3},     {33, 38, 4},
        {39, 45, 5},     {46, 52, 6},     {53, 59, 7},     {60, 66, 8},     {67, 73, 9},
        {74, 80, 10},    {81, 87, 11},    {88, 95, 12},    {96, 103, 13},   {104, 112, 14},
        {113, 121, 15},  {122, 132, 16},  {133, 141, 17},  {142, 150, 18},  {151, 160, 19},
        {161, 166, 20},  {167, 173, 21},  {174, 180, 22},  {181, 187, 23},  {188, 194, 24},
        {195, 201, 25},  {202, 208, 26},  {209, 215, 27},  {216, 223, 28},  {224, 231, 29},
        {232, 240, 30},  {241, 249, 31},  {250, 255, 0},
    };
    for (const Run& r : runs)
        for (int f = r.first; f <= r.last; f++) EXPECT_EQ(Facing32[f], r.step) << "facing " << f;
}

TEST(Facing, Facing8BetweenPicksTheCompassDirection)
{
    struct Case {
        int x1, y1, x2, y2, facing;
    } cases[] = {
        {0, 0, 3, -1, 64},    // east: 1 is below (3 + 1) / 2
        {0, 0, 3, -2, 32},    // north-east from a slope of one half
        {5, 5, 5, 5, 32},     // the same point
        {0, 0, 0, -9, 0},     // north
        {0, 0, 9, 0, 64},     // east
        {0, 0, 0, 9, 128},    // south
        {0, 0, -9, 0, 192},   // west
        {0, 0, -1, -9, 0},    // north-west quadrant, north axis wraps to 0
        {0, 0, 4, 4, 96},     // south-east
        {0, 0, -4, 4, 160},   // south-west
        {0, 0, -4, -4, 224},  // north-west
        {0, 0, -9, 2, 192},
        {0, 0, 2, 9, 128},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Facing8_Between(c.x1, c.y1, c.x2, c.y2), c.facing)
            << "(" << c.x1 << "," << c.y1 << ") to (" << c.x2 << "," << c.y2 << ")";
}

TEST(Facing, Facing256BetweenIsLinearPerQuadrant)
{
    struct Case {
        int x2, y2, facing;
    } cases[] = {
        {0, -10, 0},   {10, 0, 63},    {0, 10, 127},   {-10, 0, 192},  {10, -10, 32},
        {-10, 10, 160}, {10, 10, 95},  {-10, -10, 223}, {0, 0, 255},
        {5, -10, 16},   // l = 5 * 32 / 10 in the north half
        {10, -5, 47},   // the east half measures backward: 64 - 16 - 1
        {-3, 100, 128}, // south-west quadrant: l = 0 measured from south
    };
    for (const Case& c : cases) EXPECT_EQ(Facing256_Between(0, 0, c.x2, c.y2), c.facing) << c.x2 << "," << c.y2;
}

TEST(Facing, SetReportsAChange)
{
    FacingClass f;
    EXPECT_EQ(f.Current, 0);
    EXPECT_EQ(f.Desired, 0);
    EXPECT_FALSE(f.Set_Desired(0));
    EXPECT_TRUE(f.Set_Desired(40));
    EXPECT_EQ(f.Desired, 40);
    EXPECT_TRUE(f.Set_Current(7));
    EXPECT_FALSE(f.Set_Current(7));
    EXPECT_EQ(f.Current, 7);
}

TEST(Facing, TurnTowardStepsTheShortWayByTheRate)
{
    struct Case {
        int current, desired, rate, after;
        bool redraw;
    } cases[] = {
        {0, 200, 10, 246, true},   // diff -56: counter-clockwise
        {0, 128, 10, 246, true},   // diff -128 turns counter-clockwise too
        {0, 3, 3, 3, false},       // within one image step
        {0, 3, 4, 3, false},       // closer than the rate: reaches it
        {0, 50, 10, 10, true},
        {250, 10, 10, 4, false},   // across north: 250 and 4 share image 0
        {0, 0, 10, 0, false},      // already there
        {0, 128, 200, 129, true},  // the rate is limited to 127
        {100, 90, 0, 100, false},  // no rate, no turn
    };
    for (const Case& c : cases) {
        FacingClass f;
        f.Set_Current(uint8_t(c.current));
        f.Set_Desired(uint8_t(c.desired));
        EXPECT_EQ(f.Turn_Toward(c.rate), c.redraw) << c.current << "->" << c.desired << " rate " << c.rate;
        EXPECT_EQ(f.Current, c.after) << c.current << "->" << c.desired << " rate " << c.rate;
        EXPECT_EQ(f.Desired, c.desired);
    }
}

TEST(Facing, TurnTowardReachesTheDesiredFacing)
{
    FacingClass f;
    f.Set_Desired(128);
    f.Turn_Toward(200);
    EXPECT_EQ(f.Current, 129);
    f.Turn_Toward(200);
    EXPECT_EQ(f.Current, 128);
    EXPECT_FALSE(f.Turn_Toward(200));
}
