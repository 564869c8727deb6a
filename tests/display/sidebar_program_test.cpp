// The sidebar, power bar and tab row of a new campaign as a player sees
// them: the program on an X server of the test's own in a copy of the data
// set, worked with real X input (xdotool) and read back from its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "support/xplayer.h"

namespace {

using program::Colour;

using SidebarProgram = program::XPlayerTest;

TEST_F(SidebarProgram, ANewCampaignShowsTheSidebarCreditsAndPowerAndTheSellButtonTogglesItsMode)
{
    ASSERT_TRUE(Game.New_Campaign()) << Game.Why;
    // The sidebar stands at the right: its lowest piece, its buttons and
    // their letters; the credits tab shows the money.
    ASSERT_TRUE(Game.Until([&] {
        Game.Read();
        return Game.Have_Shot() && !Game.At(620, 390).Black() && Game.White_In(498, 150, 630, 171) > 20 &&
               Game.White_In(500, 0, 620, 13) > 10;
    })) << "no sidebar";
    // The player's power plants make a bar in the power column, which
    // climbs to its height and stays.
    int top = 352;
    ASSERT_TRUE(Game.Until_Power_Bar_Settles(top, 340)) << "no power bar standing";

    // The sell button: the player's base can be sold from, so the mode
    // comes on and the button shows it; a second click ends it.
    Game.Read();
    Colour off = Game.At(548, 153);
    Game.Click(548, 160);
    EXPECT_TRUE(Game.Until([&] {
        Game.Read();
        return !(Game.At(548, 153) == off);
    }, 20)) << "the sell button did not come on";
    // Far enough apart not to be a double click.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Game.Click(548, 160);
    EXPECT_TRUE(Game.Until([&] {
        Game.Read();
        return Game.At(548, 153) == off;
    }, 20)) << "the sell button did not go off";
    EXPECT_TRUE(Game.Running());
}

}  // namespace
