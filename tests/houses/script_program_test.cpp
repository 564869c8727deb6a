// The first mission's script as a new player meets it: the program on an X
// server of the test's own in a copy of the data set, a new campaign begun
// with real key presses (xdotool), the window read back (ImageMagick's
// import). Soon after the start the reinforcement's tanks drive in to the
// home waypoint; the riflemen, sent onto the marked cells above the power
// plant, spring the ambush: the enemy's tank on guard east of home leaves
// its post with the enemy's gathered guards to attack.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "support/xplayer.h"
#include "tools/datakit/scenarios.h"

namespace {

using program::Colour;
using program::Left_X;
using program::Top_Y;

class ScriptProgram : public program::XPlayerTest {
protected:
    // The vehicles' olive in the rectangle of cells from the first's corner
    // to the last's.
    int Vehicle_Pixels(int first, int last) const
    {
        return Game.Count_In(Left_X(first), Top_Y(first), Left_X(last) + 23, Top_Y(last) + 23,
                             [](const Colour& c) { return c.Body(); });
    }
};

TEST_F(ScriptProgram, TheReinforcementDrivesInAndTheMarkedCellsSendTheEnemysGuards)
{
    ASSERT_TRUE(Game.New_Campaign()) << Game.Why;
    const int home = datakit::KIT_HOME_CELL;
    const int scout = datakit::KIT_ENEMY_CELLS[0];
    // The ground round home: three rows above the home waypoint's to its
    // own, two columns either side, clear of the player's vehicles and
    // construction vehicle.
    const int round_first = home - 3 * 128 - 2, round_last = home + 2;
    // The mission's view: ground beside the player's first vehicle.
    const int tank = datakit::KIT_PLAYER_CELLS[0];
    ASSERT_TRUE(Game.Until_Shown([&] { return Game.At(Left_X(tank) + 30, Top_Y(tank) + 12).Ground(); }, 90))
        << "the mission did not begin";
    int before = -1;
    ASSERT_TRUE(Game.Until_Shown([&] {
        before = Vehicle_Pixels(round_first, round_last);
        return Vehicle_Pixels(scout, scout) > 60;
    }, 60)) << "the mission did not begin with the enemy's tank east of home";

    // The reinforcement comes in at the north edge and makes for home:
    // two tanks' worth of olive stands round it.
    ASSERT_TRUE(Game.Until_Shown([&] { return Vehicle_Pixels(round_first, round_last) > before + 150; }, 60))
        << "no reinforcement arrived at home";
    // Nothing has called the enemy's guards yet: its tank still stands.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_TRUE(Game.Read());
    ASSERT_GT(Vehicle_Pixels(scout, scout), 60) << "the enemy's tank left before the ambush";

    // The riflemen, taken with a band, sent onto the marked cell above the
    // power plant: the enemy's tank on guard leaves its post. The band and
    // the order are given again while the tank stands (a click can come
    // before the game is ready for it); a band round the cell the riflemen
    // have left takes nothing, and the order then moves none.
    const int riflemen = datakit::KIT_PLAYER_RIFLE_CELL;
    const int marked = 36 * 128 + 26;  // one of the mission's two cells of "ambush"
    const int rest = home - 4 * 128;   // bare ground: no help text stays
    EXPECT_TRUE(Game.Until_Done([&] {
        Game.Click(Left_X(rest) + 12, Top_Y(rest) + 12, 3);
        Game.Band(Left_X(riflemen) + 1, Top_Y(riflemen) + 1, Left_X(riflemen) + 22, Top_Y(riflemen) + 22);
        Game.Click(Left_X(marked) + 12, Top_Y(marked) + 12);
        Game.Point(Left_X(rest) + 12, Top_Y(rest) + 12);
    }, [&] { return Vehicle_Pixels(scout, scout) < 10; }, 90, 20))
        << "the enemy's tank did not leave its post";
    EXPECT_TRUE(Game.Running());
}

}  // namespace
