/*
 * Exercises four small pieces of game state without a map: a flash countdown, speed and movement,
 * a projectile fuse and a door. The first three groups build a fresh object, set its fields or
 * call its setter, then step it by hand and compare each result. The door group differs in that
 * its stages are timed by the global Frame, so its fixture sets that counter and moves it forward
 * before each Process. The dump test also changes a global, DebugScreenOn, and puts the old value
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/flasher.h"
#include "model/flight.h"
#include "library/mono.h"
#include "model/door.h"
#include "model/fuse.h"
#include "shell/loop.h"

TEST(Flasher, SevenFlashesLightOnOddCounts)
{
    FlasherClass flasher;
    flasher.FlashCount = 7;
    std::vector<int> lit;
    for (int step = 0; step < 7; step++) {
        EXPECT_TRUE(flasher.Process());
        lit.push_back(flasher.IsLit);
    }
    EXPECT_EQ(lit, (std::vector<int>{0, 1, 0, 1, 0, 1, 0}));  // counts 6, 5, 4, 3, 2, 1, 0
    // At zero the call reports false and the unsigned count stays at 0 instead of wrapping round.
    EXPECT_FALSE(flasher.Process());
    EXPECT_EQ(flasher.FlashCount, 0u);
    EXPECT_EQ(flasher.IsLit, 0u);
}

TEST(Flasher, DebugDumpShowsTheFlashesLeft)
{
    bool was_on = DebugScreenOn;
    DebugScreenOn = true;
    {
        // The page lives in an inner block, so it is destroyed before the flag is put back.
        DebugScreenClass mono;
        ASSERT_NE(mono.Get_Page(), -1);
        mono.Clear();
        FlasherClass flasher;
        flasher.FlashCount = 7;
        flasher.Debug_Dump(&mono);
        std::string text = Debug_Screen_Text(mono.Get_Page());
        // One empty line to begin with, so characters before the first newline have somewhere to
        // go. Row n of the page is then lines[n].
        std::vector<std::string> lines(1);
        for (char c : text) {
            if (c == '\n') {
                lines.emplace_back();
            } else {
                lines.back().push_back(c);
            }
        }
        ASSERT_GT(lines.size(), 7u);
        // The count is right-aligned in two columns after 50 blanks. The comparison is exact, so
        // nothing may follow the digit on that row.
        EXPECT_EQ(lines[7], std::string(50, ' ') + " 7") << text;
    }
    DebugScreenOn = was_on;
}

TEST(Flight, SetSpeedRoundsTheFractionOfTheMaximum)
{
    // The fraction is in 256ths and the result rounds to nearest: 128 of 41 is 20.5 and gives 21,
    // 64 of 10 is 2.5 and gives 3, and 255 of 100 is 99.6 and gives 100.
    struct Case {
        int fraction, maximum, speed;
    } cases[] = {{256, 40, 40}, {128, 40, 20}, {128, 41, 21}, {0, 90, 0}, {255, 100, 100}, {64, 10, 3}};
    for (const Case& c : cases) {
        FlightClass flight;
        flight.Set_Speed(c.fraction, c.maximum);
        EXPECT_EQ(flight.Speed, c.speed) << c.fraction << " of " << c.maximum;
    }
}

TEST(Flight, AdvanceMovesInWholeTens)
{
    // What does not fill a ten is carried to the next call. Speed 7 runs 7, 14, 11, 8, 15, which
    // moves 0, 10, 10, 0, 10 and leaves 7, 4, 1, 8, 5.
    struct Case {
        int speed;
        std::vector<int> moves;
    } cases[] = {{25, {20, 30, 20, 30}}, {7, {0, 10, 10, 0, 10}}, {10, {10, 10}}, {0, {0, 0}}};
    for (const Case& c : cases) {
        // One flight serves the whole list of moves, since the carried remainder is what makes 20
        // and 30 alternate at speed 25.
        FlightClass flight;
        flight.Speed = uint8_t(c.speed);
        COORDINATE coord = XY_Coord(0x2000, 0x2080);
        for (int expected : c.moves) {
            COORDINATE before = coord;
            FlightClass::AdvanceResult result = flight.Advance(coord, 64);  // east: 127 / 128 of the step
            int moved = Coord_X(coord) - Coord_X(before);
            // East moves are 127/128 of the distance: 20 becomes 19, 30 becomes 29.
            EXPECT_EQ(moved, expected == 0 ? 0 : ((expected * 127) >> 7)) << "speed " << c.speed;
            EXPECT_EQ(result, expected == 0 ? FlightClass::ADVANCE_NONE : FlightClass::ADVANCE_MOVED);
        }
    }
}

TEST(Flight, AdvanceRefusesToLeaveTheMap)
{
    FlightClass flight;
    flight.Speed = 30;
    // Facing 0 is north, towards smaller y. A move of about 30 from y 16 would go below 0, so the
    // coordinate must come back untouched.
    COORDINATE coord = XY_Coord(0x4000, 0x0010);
    EXPECT_EQ(flight.Advance(coord, 0), FlightClass::ADVANCE_REFUSED);
    EXPECT_EQ(coord, XY_Coord(0x4000, 0x0010));
    EXPECT_EQ(flight.Remainder, 0);
}

TEST(Fuse, SetFuseKeepsTheTimerAtLeastTheArmingDelay)
{
    BulletFuseClass fuse;
    fuse.Set_Fuse(XY_Coord(0, 0), XY_Coord(300, 100), 3, 10);
    EXPECT_EQ(fuse.Timer, 10);
    EXPECT_EQ(fuse.ArmingDelay, 10);
    // Distance is the longer side plus half the shorter: 300 + 100 / 2 = 350.
    EXPECT_EQ(fuse.LastDistance, 350);
    fuse.Set_Fuse(XY_Coord(0, 0), XY_Coord(0, 0), 900, 400);
    // Both values are cut to 255, so the arming delay of 400 cannot push the timer past that limit
    // either.
    EXPECT_EQ(fuse.Timer, 255);
    EXPECT_EQ(fuse.ArmingDelay, 255);
}

TEST(Fuse, ArmingHoldsTheFuseUntilTheTimerFiresIt)
{
    BulletFuseClass fuse;
    const COORDINATE here = XY_Coord(0x1000, 0x1000);
    fuse.Set_Fuse(here, here, 3, 10);  // the target is right here
    // The timer of 3 was raised to the delay of 10, so ten checks are held back even at distance
    // 0, and the eleventh fires.
    for (int check = 0; check < 10; check++) EXPECT_FALSE(fuse.Check_Fuse(here)) << check;
    EXPECT_TRUE(fuse.Check_Fuse(here));  // armed, and its timer has run out too
}

TEST(Fuse, ProximityFiresNearTheTargetOrPastTheClosestPoint)
{
    const COORDINATE target = XY_Coord(0x2000, 0x2000);
    {
        BulletFuseClass fuse;
        // A delay of 0 and a timer of 255 leave nearness as the one thing that can fire the fuse
        // within these few checks.
        fuse.Set_Fuse(XY_Coord(0x2000, 0x2400), target, 255, 0);
        EXPECT_FALSE(fuse.Check_Fuse(XY_Coord(0x2000, 0x2100)));
        EXPECT_FALSE(fuse.Check_Fuse(XY_Coord(0x2000, 0x2010)));  // 16 away: not yet
        EXPECT_TRUE(fuse.Check_Fuse(XY_Coord(0x2000, 0x200F)));   // 15 away
    }
    {
        // Passing 100 leptons east of the target, heading north in steps of 40.
        BulletFuseClass fuse;
        fuse.Set_Fuse(XY_Coord(0x2000 + 100, 0x2000 + 200), target, 255, 0);
        std::vector<bool> fired;
        // At y +160 the distance is 160 + 100 / 2 = 210, at 0 it is 100, and at -40 it has grown
        // to 120. It never gets below 16, so the growth is what fires it.
        for (int y = 160; y >= -200; y -= 40) {
            bool f = fuse.Check_Fuse(XY_Coord(uint16_t(0x2000 + 100), uint16_t(0x2000 + y)));
            fired.push_back(f);
            if (f) break;
        }
        // Distances 210, 170, 130, 120, 100, 120: fires where it grows.
        EXPECT_EQ(fired, (std::vector<bool>{false, false, false, false, false, true}));
    }
    {
        // Far from the target a growing distance does not fire.
        BulletFuseClass fuse;
        // The distance grows from 768 to 1024 here, yet the fuse holds: growth counts only close
        // to the target.
        fuse.Set_Fuse(XY_Coord(0x2000, 0x2300), target, 255, 0);
        EXPECT_FALSE(fuse.Check_Fuse(XY_Coord(0x2000, 0x2400)));
    }
}

class DoorTest : public ::testing::Test {
protected:
    // Starting from a fixed frame makes the stage timing repeatable, and TearDown returns the
    // shared counter to 0 for later tests.
    void SetUp() override { Frame = 1000; }
    void TearDown() override { Frame = 0; }

    // The stage drawn on each of the next frames, one Process a frame.
    std::vector<int> Run(DoorClass& door, int frames)
    {
        std::vector<int> stages;
        for (int i = 0; i < frames; i++) {
            // The frame moves before Process, so entry 0 is the first frame after the start call,
            // not the start itself.
            Frame++;
            door.Process();
            stages.push_back(door.Current_Stage());
        }
        return stages;
    }
};

TEST_F(DoorTest, OpensAndClosesStageByStage)
{
    DoorClass door;
    EXPECT_TRUE(door.Is_Door_Closed());
    EXPECT_EQ(door.Current_Stage(), 0);
    ASSERT_TRUE(door.Start_Opening(3, 5));
    EXPECT_EQ(door.Current_Stage(), 0);
    // Rate 3 steps the count on frames 3, 6, 9 and 12. The fourth step reaches the last stage and
    // opens the door, while the drawn stage stays at 3.
    EXPECT_EQ(Run(door, 15), (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3}));
    EXPECT_TRUE(door.Is_Door_Open());
    EXPECT_EQ(door.Rate, 0);

    ASSERT_TRUE(door.Start_Closing(3, 5));
    EXPECT_EQ(door.Current_Stage(), 3);
    // Closing counts up as well, but the drawn stage is 3 less the count, so the pictures run
    // backwards.
    EXPECT_EQ(Run(door, 15), (std::vector<int>{3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(door.Is_Door_Closed());
}

TEST_F(DoorTest, StartsAreRefusedFromTheWrongState)
{
    DoorClass door;
    EXPECT_FALSE(door.Start_Closing(3, 5));
    EXPECT_TRUE(door.Is_Door_Closed());
    ASSERT_TRUE(door.Start_Opening(3, 5));
    Run(door, 3);
    EXPECT_FALSE(door.Start_Opening(2, 9));  // already opening: nothing changes
    EXPECT_EQ(door.Rate, 3);
    // Five stages are counted 0 to 4, and three frames at rate 3 have made one step.
    EXPECT_EQ(door.LastStage, 4);
    EXPECT_EQ(door.Stage, 1);
    Run(door, 20);
    EXPECT_FALSE(door.Start_Opening(3, 5));  // open
    // Turned back while closing, the count starts again from 0.
    ASSERT_TRUE(door.Start_Closing(3, 5));
    // Six frames are two steps, so stage 3 - 2 = 1 is drawn when the door is turned back.
    Run(door, 6);
    EXPECT_EQ(door.Current_Stage(), 1);
    ASSERT_TRUE(door.Start_Opening(3, 5));
    EXPECT_EQ(door.Stage, 0);
    EXPECT_EQ(door.Current_Stage(), 0);
}

TEST_F(DoorTest, EachStageAsksForARedraw)
{
    DoorClass door;
    door.Start_Opening(2, 3);
    Frame++;
    door.Process();
    EXPECT_FALSE(door.Is_To_Redraw());
    Frame++;
    door.Process();
    EXPECT_TRUE(door.Is_To_Redraw());
    door.Clear_Redraw();
    // One Process after two frames is enough for the step, because the door goes by Frame and not
    // by the number of calls.
    Frame += 2;
    door.Process();  // the last stage: open
    EXPECT_TRUE(door.Is_To_Redraw());
    EXPECT_TRUE(door.Is_Door_Open());
    door.Clear_Redraw();
    Frame += 10;
    door.Process();  // standing still
    EXPECT_FALSE(door.Is_To_Redraw());
}
