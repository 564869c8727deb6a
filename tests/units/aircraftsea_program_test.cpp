// A helicopter and a ship built from the sidebar as a new player builds
// them: the program on an X server of the test's own, a new campaign begun
// and everything done with real X input (xdotool), the window read back.
// The pad's own helicopter is sent off the pad, a helicopter and a gunboat
// are ordered from the sidebar; the new helicopter is sent at the enemy's
// scout and comes back to land on the pad, the gunboat is found through
// the radar and sent at the enemy's landing craft, which is hit. Where the
// icons stand and where the gunboat comes out is learnt first from the
// same mission started in-process on the same data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "buildings/building.h"
#include "display/display.h"
#include "display/sidebar.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "net/session.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "shell/init.h"
#include "shell/lifecycle.h"
#include "shell/scenario.h"
#include "support/kitgame.h"
#include "support/xplayer.h"
#include "tools/datakit/scenarios.h"
#include "units/vessel.h"

namespace {

using program::Colour;

constexpr int PAD_CELL = 44 * 128 + 24;
// Clear ground in sight of the base, east of the pad, where the pad's own
// helicopter is sent: from there it sees the enemy's scout.
constexpr int GOAL_CELL = 39 * 128 + 35;
// The sea view: the radar click centres the view on this cell.
constexpr int SEA_X = 30, SEA_Y = 69;

// What the player finds in the mission, read in-process.
struct Layout {
    int HelicopterIndex = -1;  // places in the right strip
    int GunboatIndex = -1;
    int ShipCell = -1;         // where the gunboat comes out
};

int Strip_Index(const StripClass& strip, const char* name)
{
    for (int i = 0; i < strip.BuildableCount; ++i) {
        const TechnoTypeClass* type = StripClass::Entry_Type(strip.Buildables[i]);
        if (type != nullptr && std::strcmp(type->IniName, name) == 0) return i;
    }
    return -1;
}

Layout Read_Layout()
{
    Layout out;
    testsupport::KitGame game;
    if (game.Begin_First_Mission(false) && PlayerPtr != nullptr) {
        out.HelicopterIndex = Strip_Index(Map.Column[1], "HELI");
        out.GunboatIndex = Strip_Index(Map.Column[1], "PT");
        const datakit::KitStructure& yard =
            datakit::KIT_PLAYER_STRUCTURES[std::size(datakit::KIT_PLAYER_STRUCTURES) - 1];
        BuildingClass* building = Map[CELL(yard.Cell + 129)].Building_Here();
        VesselClass* boat = new VesselClass(VesselTypeClass::Type_From_Name("PT"), PlayerPtr->Type_Number());
        if (building != nullptr && boat != nullptr) out.ShipCell = building->Find_Exit_Cell(boat);
        delete boat;
    }
    return out;
}

// A cell's top-left picture pixel in the first view (its top left at the
// centre of the cell ten columns and eight rows from home, under the
// 16-pixel bar) and in the sea view (the centre cell's middle at the
// view's middle).
int Home_X(int cell) { return program::Left_X(cell); }
int Home_Y(int cell) { return program::Top_Y(cell); }
int Sea_X(int cell) { return 240 + ((cell & 127) - SEA_X) * 24 - 12; }
int Sea_Y(int cell) { return 16 + 192 + ((cell >> 7) - SEA_Y) * 24 - 12; }

// The radar: 3 pixels a cell from the first view's top left.
using program::Radar_X;
using program::Radar_Y;

// Pixels that differ between two readings of the same box.
int Changed(const std::vector<Colour>& a, const std::vector<Colour>& b)
{
    return program::Pixels_Changed(a, b, 24);
}

class AircraftSeaProgram : public program::XPlayerTest {
protected:
    void SetUp() override
    {
        if (!platform::Display_Present()) GTEST_SKIP() << "no X server";
        Plan = Read_Layout();
        ASSERT_GE(Plan.HelicopterIndex, 0) << "no helicopter offered";
        ASSERT_GE(Plan.GunboatIndex, 0) << "no gunboat offered";
        ASSERT_GT(Plan.ShipCell, 0) << "the shipyard lets nothing out";
        Start_Game();
    }

    // The box of a cell's picture in the first view, a band of rows.
    std::vector<Colour> Home_Cell(int cell, int first = 0, int last = 23) const
    {
        return Game.Region(Home_X(cell), Home_Y(cell) + first, Home_X(cell) + 23, Home_Y(cell) + last);
    }
    // The row of cells over the pad.
    std::vector<Colour> Above_Pad() const
    {
        return Game.Region(Home_X(PAD_CELL - 128), Home_Y(PAD_CELL - 128), Home_X(PAD_CELL - 128) + 47,
                           Home_Y(PAD_CELL - 128) + 23);
    }
    std::vector<Colour> Pad() const { return Game.Region(Home_X(PAD_CELL), Home_Y(PAD_CELL), Home_X(PAD_CELL) + 47, Home_Y(PAD_CELL) + 47); }

    // A strip entry shown and clicked: the strip scrolled down to it first.
    void Order(int index)
    {
        const int row = Game.Show_In_Strip(1, index, Top);
        Game.Click(566 + 32, 180 + 48 * row + 24);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }

    Layout Plan;
    int Top = 0;
};

TEST_F(AircraftSeaProgram, AHelicopterAndAGunboatFromTheSidebarAttackTheEnemyAndTheHelicopterComesBackToItsPad)
{
    ASSERT_TRUE(Game.New_Campaign()) << Game.Why;
    const int tank = datakit::KIT_PLAYER_CELLS[0];
    ASSERT_TRUE(Game.Until_Shown([&] { return Game.At(Home_X(tank) + 30, Home_Y(tank) + 12).Ground(); }))
        << "the mission did not begin";
    Game.Read();
    const std::vector<Colour> with_helicopter = Pad();
    const std::vector<Colour> clear_above = Above_Pad();

    // The pad's own helicopter goes to the clear ground east of it, and
    // the pad stands empty.
    Game.Click(Home_X(PAD_CELL + 1), Home_Y(PAD_CELL + 1) + 18);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Game.Click(Home_X(GOAL_CELL) + 12, Home_Y(GOAL_CELL) + 12);
    // Nothing chosen any more (a right click): the pad shows its
    // helicopter as before until it lifts off, and stays the same once it
    // is gone.
    Game.Click(240, 100, 3);
    std::vector<Colour> empty;
    ASSERT_TRUE(Game.Until_Shown([&] {
        if (Changed(Pad(), with_helicopter) < 60) return false;
        empty = Pad();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return Game.Read() && Changed(Pad(), empty) < 10;
    }, 60)) << "the helicopter did not leave its pad";
    EXPECT_GT(Changed(empty, with_helicopter), 60) << "the pad is not empty";

    // A helicopter and a gunboat from the sidebar: the helicopter stands
    // on the pad when it is built.
    Order(Plan.HelicopterIndex);
    Order(Plan.GunboatIndex);
    ASSERT_TRUE(Game.Until_Shown([&] {
        if (Changed(Pad(), empty) < 60) return false;
        const std::vector<Colour> now = Pad();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return Game.Read() && Changed(Pad(), now) < 10;
    }, 180)) << "no helicopter on the pad";
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // Sent at the enemy's scout (in sight of the first helicopter now), it
    // takes off, fires all it has and comes back to the pad, the scout
    // gone from its place.
    const int scout = datakit::KIT_ENEMY_CELLS[0];
    Game.Read();
    const std::vector<Colour> scout_before = Home_Cell(scout);
    Game.Click(Home_X(PAD_CELL + 1), Home_Y(PAD_CELL + 1) + 18);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Game.Click(Home_X(scout) + 12, Home_Y(scout) + 12);
    // Down on the pad: drawn on it, nothing a cell higher (an aircraft in
    // the air is drawn a cell above its shadow), and so a second later.
    auto landed = [&] { return Changed(Pad(), empty) > 60 && Changed(Above_Pad(), clear_above) < 10; };
    bool left = false;
    EXPECT_TRUE(Game.Until_Shown([&] {
        if (Changed(Pad(), empty) < 30) left = true;
        if (!left || !landed() || Changed(Home_Cell(scout), scout_before) < 100) return false;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return Game.Read() && landed();
    // Alone the game gets there in half a minute; a loaded machine runs it
    // slower.
    }, 300)) << "the helicopter did not attack and come back to its pad";
    EXPECT_TRUE(left) << "the helicopter never left the pad";

    // The gunboat lies by the shipyard: with nothing chosen, a click on the
    // radar shows the sea there.
    Game.Click(240, 100, 3);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Game.Click(Radar_X(SEA_X), Radar_Y(SEA_Y));
    const int craft = datakit::KIT_ENEMY_SHIP_CELLS[2];
    ASSERT_TRUE(Game.Until_Shown([&] {
        return !Game.At(Sea_X(Plan.ShipCell) + 12, Sea_Y(Plan.ShipCell) + 12).Black() &&
               !Game.At(Sea_X(Plan.ShipCell) + 12, Sea_Y(Plan.ShipCell) + 12).Ground();
    }, 20)) << "the view did not move to the sea";
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Game.Read();
    const std::vector<Colour> craft_before =
        Game.Region(Sea_X(craft), Sea_Y(craft), Sea_X(craft) + 23, Sea_Y(craft) + 23);
    // The landing craft shows from the start, in sight of the player's own.
    ASSERT_LT(std::count_if(craft_before.begin(), craft_before.end(), [](const Colour& c) { return c.Black(); }), 20);
    Game.Click(Sea_X(Plan.ShipCell) + 12, Sea_Y(Plan.ShipCell) + 12);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Game.Click(Sea_X(craft) + 12, Sea_Y(craft) + 12);
    // Hits show on the landing craft, which stays where it lies.
    int hits = 0;
    EXPECT_TRUE(Game.Until_Shown([&] {
        hits += Changed(Game.Region(Sea_X(craft), Sea_Y(craft), Sea_X(craft) + 23, Sea_Y(craft) + 23), craft_before) > 40;
        return hits >= 3;
    }, 60)) << "the gunboat did not hit the landing craft";
    EXPECT_TRUE(Game.Running());
}

}  // namespace
