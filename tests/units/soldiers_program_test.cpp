// The first mission's soldiers at work as a new player meets them: the
// program on an X server of the test's own in a copy of the data set, a new
// campaign begun with real key presses (xdotool), the window read back
// (ImageMagick's import). The engineer, picked with a click and sent into
// the burnt silo of the enemy's friend, takes it; the riflemen, taken with a
// band and sent at the silo's wounded guards, shoot them down; the silo is
// then the player's to sell.
#include <gtest/gtest.h>

#include <string>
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

    // A picked soldier's health bar, bright green (full health) a few rows
    // over the soldier on the spot: its pixels in the box round there.
    int Bar_Pixels(int cell, int spot) const
    {
        const int x = Spot_X(cell, spot), y = Spot_Y(cell, spot);
        return Game.Count_In(x - 10, y - 14, x + 6, y - 7,
                             [](const Colour& c) { return c.G > 200 && c.R < 140 && c.B < 140; });
    }
    // The soldier on the spot is there: his legs below it, where bare
    // ground shows once he has walked off.
    bool On_Spot(int cell, int spot) const
    {
        const int x = Spot_X(cell, spot), y = Spot_Y(cell, spot);
        return Game.Count_In(x - 4, y + 2, x, y + 8, [](const Colour& c) { return !c.Ground(); }) > 10;
    }

    // The guards' red (their house's colour) on their cell and where their
    // heads stand over it.
    int Guard_Pixels(int cell) const
    {
        return Game.Count_In(Left_X(cell), Top_Y(cell) - 6, Left_X(cell) + 23, Top_Y(cell) + 23,
                             [](const Colour& c) { return c.R > 90 && 2 * c.G < c.R && 2 * c.B < c.R; });
    }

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

    // The engineer, on spot 1 of the squad's cell, picked (after a right
    // click lets go of anything else) until his health bar shows, then
    // sent into the silo past its sleeping guards until he has left his
    // spot. Each is given again while its result does not show: a click can
    // come before the game is ready for it.
    ASSERT_TRUE(On_Spot(squad, 1)) << "no engineer on his spot";
    ASSERT_TRUE(Game.Until_Done([&] {
        Game.Click(Left_X(REST_CELL) + 12, Top_Y(REST_CELL) + 12, 3);
        Game.Click(Spot_X(squad, 1), Spot_Y(squad, 1));
    }, [&] { return Bar_Pixels(squad, 1) >= 12; }, 30, 3)) << "the engineer was not picked";
    ASSERT_TRUE(Game.Until_Done([&] {
        Game.Click(Left_X(silo) + 12, Top_Y(silo) + 12);
        Rest();
    }, [&] { return !On_Spot(squad, 1); }, 60, 10)) << "the engineer did not set off";

    // A band round the riflemen takes them (their health bars show); a
    // click on a guard sends them against the guards, who fall: their red
    // is gone from their cell. The click is given again only while a guard
    // stands, as one on the cell after they fell would send the riflemen
    // there.
    const auto band = [&] {
        Game.Click(Left_X(REST_CELL) + 12, Top_Y(REST_CELL) + 12, 3);
        Game.Band(Left_X(riflemen) + 1, Top_Y(riflemen) + 1, Left_X(riflemen) + 22, Top_Y(riflemen) + 22);
    };
    ASSERT_TRUE(Game.Until_Done(band, [&] { return Bar_Pixels(riflemen, 1) >= 12 && Bar_Pixels(riflemen, 2) >= 12; },
                                30, 5))
        << "the band did not take the riflemen";
    ASSERT_GT(Guard_Pixels(guards), 20) << "no guards by the silo";
    ASSERT_TRUE(Game.Until_Done([&] {
        if (Game.Read() && Guard_Pixels(guards) < 4) return;
        Game.Click(Spot_X(guards, 1), Spot_Y(guards, 1));
        Rest();
    }, [&] { return Guard_Pixels(guards) < 4; }, 90, 20)) << "the guards still stand";

    // The silo is the player's now: with nothing picked, the sidebar's sell
    // button and a click on the silo sell it, as no one's silo but the
    // player's would be. The credits rise and the building is gone from its
    // cell, where a soldier of its crew may come out and stand. Each try
    // begins with two right clicks, which end the sell mode should the last
    // try have left it on and then let go of everything, so the button
    // turns the mode on.
    ASSERT_TRUE(Game.Read());
    ASSERT_GT(Game.Covered(silo), 200) << "the silo is gone";
    const std::vector<Colour> credits = Credits();
    EXPECT_TRUE(Game.Until_Done([&] {
        Game.Click(Left_X(REST_CELL) + 12, Top_Y(REST_CELL) + 12, 3);
        Game.Click(Left_X(REST_CELL) + 12, Top_Y(REST_CELL) + 12, 3);
        Game.Click(563, 160);
        Game.Click(Left_X(silo) + 12, Top_Y(silo) + 12);
        Rest();
    }, [&] { return Game.Covered(silo) < 120 && Credits() != credits; }, 90, 10))
        << "the silo was not the player's to sell";
    EXPECT_TRUE(Game.Running());
}

}  // namespace
