// The player's base as a new player first sees it: the program on an X
// server of the test's own in a copy of the data set, a new campaign begun
// with real key presses (xdotool), the window read back (ImageMagick's
// import) and closed through the window system.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/xplayer.h"
#include "tools/datakit/scenarios.h"

namespace {

using program::Colour;
using program::Left_X;
using program::Top_Y;

class BaseProgram : public program::XPlayerTest {
protected:
    // How much of a cell's picture is neither bare ground nor shroud.
    int Built_Pixels(int cell) const
    {
        return Game.Drawn_In(Left_X(cell) + 2, Top_Y(cell) + 2, Left_X(cell) + 22, Top_Y(cell) + 22);
    }
    // The picture of a building's cells as read: its foundation, the kit's
    // sizes by type.
    std::vector<int> Building_Picture(const datakit::KitStructure& s) const
    {
        const std::string type = s.Type;
        int columns = type == "FACT" || type == "WEAP" || type == "PROC" ? 3 : 2;
        int rows = type == "FACT" || type == "PROC" ? 3 : 2;
        std::vector<int> out;
        for (int dy = 0; dy < rows * 24; ++dy) {
            for (int dx = 0; dx < columns * 24; ++dx) {
                Colour c = Game.At(Left_X(s.Cell) + dx, Top_Y(s.Cell) + dy);
                out.push_back(c.R << 16 | c.G << 8 | c.B);
            }
        }
        return out;
    }
    // The player's buildings standing whole within the first view.
    static std::vector<datakit::KitStructure> Base_In_View()
    {
        std::vector<datakit::KitStructure> in_view;
        for (const datakit::KitStructure& s : datakit::KIT_PLAYER_STRUCTURES) {
            if (Top_Y(s.Cell) >= 16 && Top_Y(s.Cell) + 72 <= 400 && Left_X(s.Cell) >= 0 && Left_X(s.Cell) + 72 <= 400) {
                in_view.push_back(s);
            }
        }
        return in_view;
    }
};

TEST_F(BaseProgram, TheFirstMissionShowsThePlayersBaseDrawnAndMoving)
{
    std::vector<datakit::KitStructure> base = Base_In_View();
    ASSERT_GE(base.size(), 5u);
    // The new campaign, the middle difficulty and the Allies, each taken
    // with Return once its box shows.
    ASSERT_TRUE(Game.New_Campaign()) << Game.Why;
    // The mission's view: ground beside the player's first vehicle.
    const int tank = datakit::KIT_PLAYER_CELLS[0];
    ASSERT_TRUE(Game.Until([&] {
        Game.Read();
        return Game.Have_Shot() && Game.At(Left_X(tank) + 30, Top_Y(tank) + 12).Ground();
    })) << "the mission did not begin";

    // Every building of the base in view stands drawn on its cell where
    // bare ground would show.
    ASSERT_TRUE(Game.Until([&] {
        Game.Read();
        for (const datakit::KitStructure& s : base) {
            if (Built_Pixels(s.Cell) < 40) return false;
        }
        return true;
    }, 30)) << "the base is not drawn";

    // The base moves: the barracks' loop runs, and a few seconds later some
    // building's picture has changed.
    std::vector<std::vector<int>> first;
    for (const datakit::KitStructure& s : base) first.push_back(Building_Picture(s));
    EXPECT_TRUE(Game.Until([&] {
        Game.Read();
        for (size_t i = 0; i < base.size(); ++i) {
            if (Building_Picture(base[i]) != first[i]) return true;
        }
        return false;
    }, 30)) << "nothing in the base moves";
    EXPECT_TRUE(Game.Running());
}

}  // namespace
