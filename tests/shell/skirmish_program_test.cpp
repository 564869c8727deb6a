// A skirmish as a player starts it through the real window: the main menu's
// multiplayer choice, the game types, the skirmish set-up, and the map that
// Start brings up. The program on an X server of the test's own, worked with
// real X input (xdotool) and read back from its window.
#include <gtest/gtest.h>

#include "support/xplayer.h"

namespace {

using program::Colour;

class SkirmishProgram : public program::XPlayerTest {};

}  // namespace

TEST_F(SkirmishProgram, TheMainMenuLeadsThroughTheSetUpToTheSkirmishMap)
{
    ASSERT_TRUE(Game.Until([&] { return Game.Menu_Up(); })) << "the menu did not come";
    // Each screen is known by what it changes: the game types' frame over
    // the title, then the set-up's frame over the whole picture.
    Game.Read();
    Colour title = Game.At(320, 80);
    Game.Keys("Down Down Down Return");
    ASSERT_TRUE(Game.Until_Shown([&] { return !Game.At(320, 80).Near(title, 24); })) << "no game types";
    Colour corner = Game.At(600, 380);
    Game.Keys("Down Return");
    ASSERT_TRUE(Game.Until_Shown([&] { return !Game.At(600, 380).Near(corner, 24); })) << "no skirmish set-up";
    // Start: the map's screen takes the place of the whole set-up.
    ASSERT_TRUE(Game.Until_Shown([&] { return Game.At(300, 110).Black(); })) << "no scenario list";
    const std::vector<Colour> setup = Game.Region(0, 0, 639, 399);
    ASSERT_TRUE(Game.Until_Done([&] { Game.Click(100, 368); },
                                [&] {
                                    // Not the set-up's green frame: the open field round the player's start.
                                    return program::Pixels_Changed(setup, Game.Region(0, 0, 639, 399), 8) > 128000 &&
                                           Game.Count_In(0, 16, 470, 390, [](const Colour& c) { return c.Ground(); }) >
                                               2000;
                                },
                                90))
        << "the skirmish map did not come";
    EXPECT_TRUE(Game.Running());
}
