// The player's helicopter as a new player first orders it: the program on
// an X server of the test's own in a copy of the data set, a new campaign
// begun with real key presses (xdotool), the helicopter on its pad picked
// and sent to a cell with real mouse clicks, and the window read back
// (ImageMagick's import) until it stands there on the ground.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/xplayer.h"
#include "tools/datakit/scenarios.h"

namespace {

using program::Left_X;
using program::Top_Y;

// The helipad of the player's base, and the cell the helicopter is sent to:
// clear ground in sight of the base, east of the pad.
constexpr int PAD_CELL = 44 * 128 + 24;
constexpr int GOAL_CELL = 39 * 128 + 34;

class AircraftProgram : public program::XPlayerTest {
protected:
    void SetUp() override
    {
        bool listed = false;
        for (const datakit::KitStructure& s : datakit::KIT_PLAYER_STRUCTURES) listed |= s.Cell == PAD_CELL;
        ASSERT_TRUE(listed) << "the kit's mission has no helipad there";
        Start_Game();
    }

    // How much of a band of a cell's picture (rows first..last) is neither
    // bare ground nor shroud.
    int Drawn_Pixels(int cell, int first, int last) const
    {
        return Game.Drawn_In(Left_X(cell) + 2, Top_Y(cell) + first, Left_X(cell) + 22, Top_Y(cell) + last);
    }
    // Standing on the cell: its body drawn there, nothing hovering a cell
    // higher (an aircraft in the air is drawn a cell above its shadow).
    bool Landed_On(int cell)
    {
        return Game.Read() && Drawn_Pixels(cell, 4, 20) > 12 && Drawn_Pixels(cell - 128, 2, 12) == 0;
    }
};

TEST_F(AircraftProgram, AHelicopterSentToACellFliesThereAndLands)
{
    // A new campaign as the Allies, each box taken with Return once it shows.
    ASSERT_TRUE(Game.New_Campaign()) << Game.Why;
    const int tank = datakit::KIT_PLAYER_CELLS[0];
    ASSERT_TRUE(Game.Until_Shown([&] { return Game.At(Left_X(tank) + 30, Top_Y(tank) + 12).Ground(); }))
        << "the mission did not begin";
    ASSERT_TRUE(Game.Until_Shown([&] { return Drawn_Pixels(GOAL_CELL, 2, 22) == 0; }, 20))
        << "the goal is not bare ground";

    // The helicopter stands on the pad's landing spot: pick it (after a
    // right click lets go of anything else), then click the goal.
    const int heli_x = Left_X(PAD_CELL + 1);
    const int heli_y = Top_Y(PAD_CELL + 1) + 18;

    // It takes off, flies over and comes down: seen a cell above the goal
    // while it sinks there (a vehicle is never drawn so), then its body on
    // the goal, and still there a second later. The order is given again
    // while it has not come over the goal (a click can come before the game
    // is ready for it); once the helicopter has left, the click on the pad
    // picks nothing and the one on the goal orders nothing.
    bool hovered = false;
    EXPECT_TRUE(Game.Until_Done([&] {
        if (hovered) return;
        Game.Click(heli_x, heli_y - 48, 3);
        Game.Click(heli_x, heli_y);
        Game.Click(Left_X(GOAL_CELL) + 12, Top_Y(GOAL_CELL) + 12);
    }, [&] {
        const bool landed = Landed_On(GOAL_CELL);
        if (!landed && Drawn_Pixels(GOAL_CELL - 128, 2, 12) > 6) hovered = true;
        if (!landed || !hovered) return false;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return Landed_On(GOAL_CELL);
    }, 120, 20)) << "the helicopter did not land on the goal";
    EXPECT_TRUE(Game.Running());
}

}  // namespace
