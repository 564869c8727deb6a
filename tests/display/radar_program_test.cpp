// The radar of the first mission as a player sees and works it: the program
// on an X server of the test's own, driven with real X input and read back
// from its window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/xplayer.h"
#include "tools/datakit/scenarios.h"
#include "support/testsupport.h"

namespace {

using program::Colour;

// The kit's clear ground: green over red and blue.
bool Ground(const Colour& c) { return c.Ground(); }

// The first mission's view: its top left ten columns and eight rows from
// the home waypoint, 20 cells across and 16 down under the 16-pixel top
// bar. Its radar shows 42 cells each way at 3 pixels a cell from the
// view's top left, one pixel in from the map area at (496, 21).
constexpr int VIEW_X = datakit::KIT_HOME_CELL % 128 - 10;
constexpr int VIEW_Y = datakit::KIT_HOME_CELL / 128 - 8;
using program::Radar_X;
using program::Radar_Y;

// Pixels of the tactical view (480 x 384 under the top bar) that show in
// the later picture moved by the offset from the earlier one, out of those
// both show.
double Shifted_Share(const std::vector<Colour>& before, const std::vector<Colour>& after, int dx, int dy)
{
    int same = 0, all = 0;
    for (int y = 0; y + dy < 384; y += 2) {
        for (int x = 0; x + dx < 480; x += 2) {
            ++all;
            same += after[size_t(y) * 480 + size_t(x)].Near(before[size_t(y + dy) * 480 + size_t(x + dx)], 8) ? 1 : 0;
        }
    }
    return all == 0 ? 0.0 : double(same) / all;
}

TEST(RadarProgram, WithTheDomePoweredTheRadarShowsTheMapAndAClickOnItOrTheScreenEdgeMovesTheView)
{
    VANTREL_SKIP_UNLESS(platform::Display_Present(), "no X server");
    program::XPlayer player;
    if (!player.Start()) {
        VANTREL_SKIP_UNLESS(!player.Skipped(), player.Why);
        FAIL() << player.Why;
    }
    ASSERT_TRUE(player.New_Campaign()) << player.Why;

    // The player's base has its dome and the power for it: the radar
    // opens onto the close view, the ground round home drawn, the shroud
    // far off black, a vehicle in a colour of its own.
    const int home_x = datakit::KIT_HOME_CELL % 128, home_y = datakit::KIT_HOME_CELL / 128;
    const int tank = datakit::KIT_PLAYER_CELLS[0];
    auto map_shown = [&] {
        return Ground(player.At(Radar_X(home_x), Radar_Y(home_y))) &&
               player.At(Radar_X(VIEW_X + 40), Radar_Y(VIEW_Y + 40)).Black() &&
               !Ground(player.At(Radar_X(tank % 128), Radar_Y(tank / 128)));
    };
    ASSERT_TRUE(player.Until_Shown(map_shown, 90)) << "the radar did not show the map";
    // Most of the view's part of the radar is the ground the player sees.
    EXPECT_GT(player.Count_In(Radar_X(VIEW_X), Radar_Y(VIEW_Y), Radar_X(VIEW_X + 19), Radar_Y(VIEW_Y + 15), Ground),
              60 * 48 / 3);

    // A click on the radar three cells right of and below the view's
    // middle centres the view there: the picture moves three cells up and
    // left, the vehicles standing where they stood.
    std::vector<Colour> before = player.Region(0, 16, 479, 399);
    player.Click(Radar_X(VIEW_X + 10 + 3), Radar_Y(VIEW_Y + 8 + 3));
    double share = 0;
    EXPECT_TRUE(player.Until_Shown([&] {
        share = Shifted_Share(before, player.Region(0, 16, 479, 399), 72, 72);
        return share > 0.95;
    }, 20)) << "the view did not move three cells each way; the best share " << share;

    // The pointer at the screen's right edge scrolls the view east: the
    // picture moves left, by whatever the scroll has come to.
    std::vector<Colour> centred = player.Region(0, 16, 479, 399);
    player.Point(639, 200);
    EXPECT_TRUE(player.Until_Shown([&] {
        std::vector<Colour> now = player.Region(0, 16, 479, 399);
        for (int dx = 1; dx < 400; ++dx) {
            if (Shifted_Share(centred, now, dx, 0) > 0.95) return true;
        }
        return false;
    }, 20)) << "the view did not scroll east";
    player.Point(300, 200);
    EXPECT_TRUE(player.Running());
}

}  // namespace
