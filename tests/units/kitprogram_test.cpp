// The first mission's soldiers and harvester as a player meets them: the
// program on an X server of the test's own in a copy of the data set,
// worked with real X input (xdotool) and its window read back
// (ImageMagick's import). Soldiers taken in a band walk where they are
// sent; the credits on the tab rise once the harvester has unloaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/xplayer.h"
#include "tools/datakit/scenarios.h"

namespace {

using program::Colour;

class KitProgram : public program::XPlayerTest {
protected:
    // The view's pixel of a cell's centre in the mission's first view.
    static int Centre_X(int cell) { return program::Left_X(cell) + 12; }
    static int Centre_Y(int cell) { return program::Top_Y(cell) + 12; }
    // What stands on the cell and the eight round it.
    int Covered_Around(int cell) const
    {
        int covered = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) covered += Game.Covered(cell + dx + 128 * dy);
        }
        return covered;
    }
};

TEST_F(KitProgram, SoldiersSentOffWalkThereAndTheHarvesterRaisesTheCredits)
{
    // A new campaign: the middle difficulty, the Allies.
    ASSERT_TRUE(Game.New_Campaign()) << Game.Why;

    // The mission begins with the riflemen and the squad beside them on
    // their cells, the ground to the east of them clear.
    const int riflemen = datakit::KIT_PLAYER_RIFLE_CELL;
    const int squad = datakit::KIT_PLAYER_SQUAD_CELL;
    const int goal = riflemen + 6;
    ASSERT_TRUE(Game.Until_Shown([&] {
        return Game.Covered(riflemen) > 20 && Game.Covered(squad) > 20 && Covered_Around(goal) < 20;
    }, 90)) << "the mission did not begin with the soldiers";

    // The credits settle on what the mission gives.
    std::vector<Colour> credits;
    int unchanged = 0;
    ASSERT_TRUE(Game.Until([&] {
        Game.Read();
        std::vector<Colour> now = Game.Region(500, 0, 619, 13);
        unchanged = now == credits ? unchanged + 1 : 0;
        credits = now;
        return unchanged >= 6;
    })) << "the credits never settled";

    // A band round both cells takes the soldiers; a click on open ground
    // sends them: they leave their cells and stand round the goal. The
    // band and the order are given again while they have not arrived (a
    // click can come before the game is ready for it); a band round cells
    // the soldiers have left takes nothing, and the order then moves none.
    EXPECT_TRUE(Game.Until_Done([&] {
        Game.Click(Centre_X(goal), Centre_Y(goal) - 48, 3);
        Game.Band(Centre_X(riflemen) - 16, Centre_Y(riflemen) - 16, Centre_X(squad) + 16, Centre_Y(squad) + 14);
        Game.Click(Centre_X(goal), Centre_Y(goal));
        Game.Point(4, 4);  // the pointer off the goal, where it would count as a soldier
    }, [&] {
        // Seven soldiers standing round the goal cover most of its
        // neighbourhood's ground, half of the goal's own.
        return Game.Covered(riflemen) < 10 && Game.Covered(squad) < 10 && Game.Covered(goal) > 150 &&
               Covered_Around(goal) > 450;
    }, 120, 20)) << "the soldiers did not arrive";

    // The harvester meanwhile fills up at the gold and brings it home: the
    // number on the tab changes (nothing is bought, so it can only rise).
    EXPECT_TRUE(Game.Until_Shown([&] { return Game.Region(500, 0, 619, 13) != credits; }, 240))
        << "the credits did not rise";
    EXPECT_TRUE(Game.Running());
}

}  // namespace
