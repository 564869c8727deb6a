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
#include "support/testsupport.h"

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

// Whether a box of the picture has stood still: true once readings of it
// have stayed the same for the given time.
class Stillness {
public:
    explicit Stillness(std::chrono::milliseconds hold) : Hold(hold) {}
    bool Still(const std::vector<Colour>& now)
    {
        const auto at = std::chrono::steady_clock::now();
        if (Last.empty() || Changed(now, Last) >= 10) {
            Last = now;
            Since = at;
            return false;
        }
        return at - Since >= Hold;
    }
    void Forget() { Last.clear(); }
    const std::vector<Colour>& Last_Seen() const { return Last; }

private:
    std::chrono::milliseconds Hold;
    std::vector<Colour> Last;
    std::chrono::steady_clock::time_point Since;
};

// Whether what a reading shows has held at every reading for the given
// time (a helicopter on its pad turns its rotor, so its picture does not
// stand still).
class Holding {
public:
    explicit Holding(std::chrono::milliseconds hold) : Hold(hold) {}
    bool Held(bool now)
    {
        const auto at = std::chrono::steady_clock::now();
        if (!now) {
            Started = false;
            return false;
        }
        if (!Started) {
            Started = true;
            Since = at;
        }
        return at - Since >= Hold;
    }

private:
    std::chrono::milliseconds Hold;
    bool Started = false;
    std::chrono::steady_clock::time_point Since;
};

class AircraftSeaProgram : public program::XPlayerTest {
protected:
    void SetUp() override
    {
        VANTREL_SKIP_UNLESS(platform::Display_Present(), "no X server");
        Plan = Read_Layout();
        ASSERT_GE(Plan.HelicopterIndex, 0) << "no helicopter offered";
        ASSERT_GE(Plan.GunboatIndex, 0) << "no gunboat offered";
        ASSERT_GT(Plan.ShipCell, 0) << "the shipyard lets nothing out";
        Start_Game();
    }

    // The row of cells over the pad.
    std::vector<Colour> Above_Pad() const
    {
        return Game.Region(Home_X(PAD_CELL - 128), Home_Y(PAD_CELL - 128), Home_X(PAD_CELL - 128) + 47,
                           Home_Y(PAD_CELL - 128) + 23);
    }
    std::vector<Colour> Pad() const { return Game.Region(Home_X(PAD_CELL), Home_Y(PAD_CELL), Home_X(PAD_CELL) + 47, Home_Y(PAD_CELL) + 47); }

    // The body of a vehicle (in its house's colour) in the middle of a
    // cell: a dozen pixels or more while it stands there.
    int Scout_Pixels(int cell) const
    {
        return Game.Count_In(Home_X(cell) + 4, Home_Y(cell) + 4, Home_X(cell) + 19, Home_Y(cell) + 19,
                             [](const Colour& c) { return c.Body(); });
    }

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
    ASSERT_TRUE(Game.Until_Shown([&] { return Game.At(Home_X(tank) + 30, Home_Y(tank) + 12).Ground(); }, 120))
        << "the mission did not begin";
    Game.Read();
    const std::vector<Colour> with_helicopter = Pad();

    // The pad's own helicopter goes to the clear ground east of it, and
    // the pad stands empty. Nothing is chosen after the order (a right
    // click): the pad shows its helicopter as before until it lifts off,
    // and stays the same once it is gone. The order is given again should
    // the helicopter still stand there.
    Stillness pad(std::chrono::seconds(3));
    auto send_off = [&] {
        Game.Click(240, 100, 3);
        Game.Click(Home_X(PAD_CELL + 1), Home_Y(PAD_CELL + 1) + 18);
        Game.Click(Home_X(GOAL_CELL) + 12, Home_Y(GOAL_CELL) + 12);
        Game.Click(240, 100, 3);
    };
    ASSERT_TRUE(Game.Until_Done(send_off, [&] {
        if (Changed(Pad(), with_helicopter) < 60) {
            pad.Forget();
            return false;
        }
        return pad.Still(Pad());
    }, 90, 20)) << "the helicopter did not leave its pad";
    const std::vector<Colour> empty = pad.Last_Seen();
    EXPECT_GT(Changed(empty, with_helicopter), 60) << "the pad is not empty";
    // The row over the empty pad, from the same reading: one at the
    // mission's start can come before the view round the pad is drawn.
    const std::vector<Colour> clear_above = Above_Pad();

    // A helicopter and a gunboat from the sidebar: the helicopter stands
    // on the pad when it is built.
    Order(Plan.HelicopterIndex);
    Order(Plan.GunboatIndex);
    // Down on the pad: drawn on it, nothing a cell higher (an aircraft in
    // the air is drawn a cell above its shadow), for a second.
    auto landed = [&] { return Changed(Pad(), empty) > 60 && Changed(Above_Pad(), clear_above) < 10; };
    Holding built(std::chrono::seconds(1));
    ASSERT_TRUE(Game.Until_Shown([&] { return built.Held(landed()); }, 240)) << "no helicopter on the pad";

    // Sent at the enemy's scout (in sight of the first helicopter now), it
    // takes off, fires all it has and comes back to the pad, the scout
    // gone from its place (its hurt raises the alarm, and it goes with the
    // enemy's guards), and stays landed a second. The order is given again
    // whenever the helicopter stands on the pad with the scout still at its
    // post: the first order can come before the game takes it, and a scout
    // the first round only hurt can stay. The scout's place is judged by
    // the body shown there, not against an earlier reading, which could
    // have been taken while something else passed over it.
    const int scout = datakit::KIT_ENEMY_CELLS[0];
    ASSERT_TRUE(Game.Until_Shown([&] { return Scout_Pixels(scout) >= 12; }, 30)) << "the scout is not at its post";
    bool left = false;
    Holding back(std::chrono::seconds(1));
    EXPECT_TRUE(Game.Until_Done([&] {
        if (!landed() || Scout_Pixels(scout) < 12) return;
        Game.Click(240, 100, 3);
        Game.Click(Home_X(PAD_CELL + 1), Home_Y(PAD_CELL + 1) + 18);
        Game.Click(Home_X(scout) + 12, Home_Y(scout) + 12);
    }, [&] {
        if (Changed(Pad(), empty) < 30) left = true;
        return back.Held(left && landed() && Scout_Pixels(scout) < 12);
    // Alone the game gets there in half a minute; a loaded machine runs it
    // slower.
    }, 300, 20)) << "the helicopter did not attack and come back to its pad (left " << left << ", pad changed by "
                 << Changed(Pad(), empty) << ", the row above by " << Changed(Above_Pad(), clear_above)
                 << ", scout pixels " << Scout_Pixels(scout) << ")";
    EXPECT_TRUE(left) << "the helicopter never left the pad";

    // The gunboat lies by the shipyard: with nothing chosen, a click on the
    // radar shows the sea there.
    const int craft = datakit::KIT_ENEMY_SHIP_CELLS[2];
    auto craft_box = [&] { return Game.Region(Sea_X(craft), Sea_Y(craft), Sea_X(craft) + 23, Sea_Y(craft) + 23); };
    ASSERT_TRUE(Game.Until_Done([&] {
        Game.Click(240, 100, 3);
        Game.Click(Radar_X(SEA_X), Radar_Y(SEA_Y));
    }, [&] {
        return !Game.At(Sea_X(Plan.ShipCell) + 12, Sea_Y(Plan.ShipCell) + 12).Black() &&
               !Game.At(Sea_X(Plan.ShipCell) + 12, Sea_Y(Plan.ShipCell) + 12).Ground();
    }, 30, 5)) << "the view did not move to the sea";
    // The view has stopped: the landing craft's box stays the same.
    Stillness sea(std::chrono::seconds(1));
    ASSERT_TRUE(Game.Until_Shown([&] { return sea.Still(craft_box()); }, 30)) << "the view did not settle";
    const std::vector<Colour> craft_before = sea.Last_Seen();
    // The landing craft shows from the start, in sight of the player's own.
    ASSERT_LT(std::count_if(craft_before.begin(), craft_before.end(), [](const Colour& c) { return c.Black(); }), 20);
    // Hits show on the landing craft, which stays where it lies; the
    // order is given again while none has shown.
    int hits = 0;
    EXPECT_TRUE(Game.Until_Done([&] {
        if (hits > 0) return;
        Game.Click(Sea_X(Plan.ShipCell) + 12, Sea_Y(Plan.ShipCell) + 12, 3);
        Game.Click(Sea_X(Plan.ShipCell) + 12, Sea_Y(Plan.ShipCell) + 12);
        Game.Click(Sea_X(craft) + 12, Sea_Y(craft) + 12);
    }, [&] {
        hits += Changed(craft_box(), craft_before) > 40;
        return hits >= 3;
    }, 90, 20)) << "the gunboat did not hit the landing craft";
    EXPECT_TRUE(Game.Running());
}

}  // namespace
