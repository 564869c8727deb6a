// The first mission's soldiers at work as a new player meets them: the
// program on an X server of the test's own in a copy of the data set, a new
// campaign begun with real key presses (xdotool), the window read back
// (ImageMagick's import). The engineer, picked with a click and sent into
// the burnt silo of the enemy's friend, takes it; the riflemen, taken with a
// band and sent at the silo's wounded guards, shoot them down; the silo is
// then the player's to sell.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/xplayer.h"
#include "tools/datakit/scenarios.h"
#include "units/infantry.h"

namespace {

using program::Colour;
using program::Left_X;
using program::Top_Y;

class SoldiersProgram : public program::XPlayerTest {
protected:
    // Where a soldier on the spot of the cell stands, in pixels.
    static int Spot_X(int cell, int spot) { return Left_X(cell) + InfantrySpotX[spot] * 24 / 256; }
    static int Spot_Y(int cell, int spot) { return Top_Y(cell) + InfantrySpotY[spot] * 24 / 256; }

    // The number on the credits tab, as read.
    std::vector<Colour> Credits() const { return Game.Region(500, 0, 620, 14); }

    // The pointer rests on bare ground between the buildings, where no help
    // text of what it last passed over stays drawn.
    void Rest() { Game.Point(Left_X(REST_CELL) + 12, Top_Y(REST_CELL) + 12); }
    static constexpr int REST_CELL = 36 * 128 + 30;
};

TEST_F(SoldiersProgram, TheEngineerTakesTheBurntSiloAndTheRiflemenShootItsGuardsDown)
{
    ASSERT_TRUE(Game.New_Campaign()) << Game.Why;
    const int guards = datakit::KIT_OUTPOST_GUARD_CELL;
    const int silo = datakit::KIT_ENEMY_OUTPOST.Cell;
    const int riflemen = datakit::KIT_PLAYER_RIFLE_CELL;
    const int squad = datakit::KIT_PLAYER_SQUAD_CELL;
    // The mission's view: ground beside the player's first vehicle; the
    // guards beside the silo in sight.
    const int tank = datakit::KIT_PLAYER_CELLS[0];
    ASSERT_TRUE(Game.Until_Shown([&] { return Game.At(Left_X(tank) + 30, Top_Y(tank) + 12).Ground(); }, 90))
        << "the mission did not begin";
    ASSERT_TRUE(Game.Until_Shown(
        [&] { return Game.Covered(guards) > 20 && Game.Covered(silo) > 200 && Game.Covered(riflemen) > 20; }, 60))
        << "the guards and the silo are not in sight";

    // The engineer, on spot 1 of the squad's cell, picked and sent into the
    // silo past its sleeping guards.
    Game.Click(Spot_X(squad, 1), Spot_Y(squad, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Game.Click(Left_X(silo) + 12, Top_Y(silo) + 12);
    Rest();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // A band round the riflemen takes them; a click on a guard sends them
    // against the guards, who fall: their cell shows bare ground.
    Game.Band(Left_X(riflemen) + 1, Top_Y(riflemen) + 1, Left_X(riflemen) + 22, Top_Y(riflemen) + 22);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Game.Click(Spot_X(guards, 1), Spot_Y(guards, 1));
    Rest();
    ASSERT_TRUE(Game.Until_Shown([&] { return Game.Covered(guards) < 5; }, 60)) << "the guards still stand";

    // The silo is the player's now: with nothing picked (a right click lets
    // go of everything), the sidebar's sell button and a click on the silo
    // sell it, as no one's silo but the player's would be. The credits rise
    // and the building is gone from its cell, where a soldier of its crew
    // may come out and stand.
    Game.Click(Left_X(REST_CELL) + 12, Top_Y(REST_CELL) + 12, 3);
    ASSERT_TRUE(Game.Read());
    ASSERT_GT(Game.Covered(silo), 200) << "the silo is gone";
    const std::vector<Colour> credits = Credits();
    Game.Click(563, 160);
    EXPECT_TRUE(Game.Until_Shown([&] {
        if (Game.Covered(silo) < 120 && Credits() != credits) return true;
        Game.Click(Left_X(silo) + 12, Top_Y(silo) + 12);
        Rest();
        return false;
    }, 60)) << "the silo was not the player's to sell";
    EXPECT_TRUE(Game.Running());
}

}  // namespace
