// Production from the sidebar as a new player meets it: a new campaign in
// the program on an X server of the test's own, a power plant built from
// the building strip (its clock running while the credits count down),
// placed beside the base with a click, the power bar rising to it, and a
// harvester from the vehicle strip driving out of the war factory. Where
// the icons stand and which cell is free beside the base is learnt first
// from the same mission started in-process on the same data set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/placement.h"
#include "net/session.h"
#include "platform/platform.h"
#include "shell/lifecycle.h"
#include "shell/scenario.h"
#include "support/kitgame.h"
#include "support/xplayer.h"
#include "tools/datakit/scenarios.h"
#include "support/testsupport.h"

namespace {

// A rectangle of picture pixels.
struct Box {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

// What the player will find on the first mission's screen, read from the
// mission started in-process as the game starts it.
struct Layout {
    int PowerIndex = -1;      // the power plant's place in the building strip
    int HarvesterIndex = -1;  // the harvester's place in the other strip
    CELL Site = -1;           // a free cell beside the base for its top-left corner
    int ClickX = 0, ClickY = 0;
    Box Site_Pixels;          // the new plant's cells on the screen
    Box Below_Factory;        // the ground south of the war factory
};

int Strip_Index(const StripClass& strip, const char* name)
{
    for (int i = 0; i < strip.BuildableCount; ++i) {
        const TechnoTypeClass* type = StripClass::Entry_Type(strip.Buildables[i]);
        if (type != nullptr && std::strcmp(type->IniName, name) == 0) return i;
    }
    return -1;
}

// A cell's picture pixels in the first view.
Box Cell_Pixels(CELL cell, int columns = 1, int rows = 1)
{
    int x = 0;
    int y = 0;
    Map.Coord_To_Pixel(XY_Coord(uint16_t((cell & 127) << 8), uint16_t((cell >> 7) << 8)), x, y);
    x += Map.TacPixelX;
    y += Map.TacPixelY;
    return {x, y, x + 24 * columns - 1, y + 24 * rows - 1};
}

Layout Read_Layout()
{
    Layout out;
    testsupport::KitGame game;
    if (game.Begin_First_Mission(false) && PlayerPtr != nullptr) {
        out.PowerIndex = Strip_Index(Map.Column[0], "POWR");
        out.HarvesterIndex = Strip_Index(Map.Column[1], "HARV");
        const int type = BuildingTypeClass::Type_From_Name("POWR");
        const BuildingTypeClass* power = BuildingTypeClass::Type_By_Index(type);
        // The factory's door and the cells below it stay clear of the new
        // plant, which goes east of the first power plant, rings outward.
        const int factory = datakit::KIT_PLAYER_STRUCTURES[2].Cell;
        out.Below_Factory = Cell_Pixels(CELL(factory + 2 * 128), 4, 2);
        const int px = datakit::KIT_PLAYER_STRUCTURES[1].Cell % 128 + 3;
        const int py = datakit::KIT_PLAYER_STRUCTURES[1].Cell / 128;
        for (int ring = 0; ring < 6 && out.Site == -1; ++ring) {
            for (int dy = -ring; dy <= ring && out.Site == -1; ++dy) {
                for (int dx = -ring; dx <= ring && out.Site == -1; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
                    const CELL site = CELL((py + dy) * 128 + px + dx);
                    if (!Passes_Proximity_Check(power, site, PlayerPtr)) continue;
                    if (py + dy + 3 >= factory / 128 && px + dx <= factory % 128 + 4) continue;
                    BuildingClass* trial = new BuildingClass(type, PlayerPtr->Class->ID);
                    if (trial->Unlimbo(Cell_Center_Coord(site), 0)) {
                        // The cursor holds the footprint by its middle cell.
                        int width = 1;
                        int height = 1;
                        for (const int16_t* o = trial->Occupy_List(); *o != REFRESH_EOL; ++o) {
                            width = std::max(width, (*o % 128) + 1);
                            height = std::max(height, (*o / 128) + 1);
                        }
                        const Box middle = Cell_Pixels(CELL(site + width / 2 + (height / 2) * 128));
                        out.ClickX = (middle.X0 + middle.X1) / 2;
                        out.ClickY = (middle.Y0 + middle.Y1) / 2;
                        out.Site_Pixels = Cell_Pixels(site, 2, 2);
                        out.Site = site;
                        trial->Limbo();
                    }
                    delete trial;
                }
            }
        }
    }
    return out;
}

// Pixels of a box that are neither bare ground nor shroud.
int Built_Pixels(const program::XPlayer& game, const Box& box)
{
    return game.Drawn_In(box.X0 + 2, box.Y0 + 2, box.X1, box.Y1);
}

// A strip icon's box: column 0 at x 496, column 1 at 566, rows from y 180.
Box Icon(int column, int row) { return {496 + 70 * column, 180 + 48 * row, 496 + 70 * column + 63, 180 + 48 * row + 47}; }

class ProductionProgram : public program::XPlayerTest {
protected:
    void SetUp() override
    {
        VANTREL_SKIP_UNLESS(platform::Display_Present(), "no X server");
        Plan = Read_Layout();
        ASSERT_GE(Plan.PowerIndex, 0) << "no power plant offered";
        ASSERT_GE(Plan.HarvesterIndex, 0) << "no harvester offered";
        ASSERT_NE(Plan.Site, -1) << "no room beside the base";
        Start_Game();
    }

    // Scrolls a strip down from its top until its entry shows; its row.
    int Show(int column, int index)
    {
        int top = 0;
        return Game.Show_In_Strip(column, index, top);
    }

    Layout Plan;
};

TEST_F(ProductionProgram, APowerPlantBuiltFromTheSidebarIsPlacedBesideTheBaseAndAHarvesterLeavesTheWarFactory)
{
    ASSERT_TRUE(Game.New_Campaign()) << Game.Why;
    // The sidebar stands, the credits on the tab row, the bar at its height.
    ASSERT_TRUE(Game.Until([&] {
        Game.Read();
        return Game.Have_Shot() && !Game.At(620, 390).Black() && Game.White_In(500, 0, 620, 13) > 10;
    })) << "no sidebar";
    int top = 352;
    ASSERT_TRUE(Game.Until_Power_Bar_Settles(top, 340)) << "no power bar standing";
    Game.Read();
    ASSERT_LT(Built_Pixels(Game, Plan.Site_Pixels), 20) << "the site is not bare";

    // The power plant's icon: a click starts it; the clock runs over the
    // icon while the credits count down.
    const Box icon = Icon(0, Show(0, Plan.PowerIndex));
    Game.Read();
    const std::vector<program::Colour> idle = Game.Region(icon.X0, icon.Y0, icon.X1, icon.Y1);
    std::vector<program::Colour> credits = Game.Region(500, 2, 620, 13);
    Game.Click((icon.X0 + icon.X1) / 2, (icon.Y0 + icon.Y1) / 2);
    int clock_steps = 0;
    int credit_steps = 0;
    int still = 0;
    std::vector<program::Colour> clock = idle;
    ASSERT_TRUE(Game.Until([&] {
        Game.Read();
        if (!Game.Have_Shot()) return false;
        std::vector<program::Colour> now = Game.Region(icon.X0, icon.Y0, icon.X1, icon.Y1);
        still = now == clock ? still + 1 : 0;
        clock_steps += now != clock;
        clock = now;
        std::vector<program::Colour> money = Game.Region(500, 2, 620, 13);
        credit_steps += money != credits;
        credits = money;
        // Finished, the icon holds its ready mark: no longer the idle icon,
        // no longer changing.
        return clock_steps >= 3 && credit_steps >= 3 && still >= 12 && now != idle;
    }, 180)) << "the production did not run: clock " << clock_steps << ", credits " << credit_steps;

    // Finished: a click on the icon takes the plant up, a click on the
    // cell beside the base puts it down.
    Game.Click((icon.X0 + icon.X1) / 2, (icon.Y0 + icon.Y1) / 2);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Game.Click(Plan.ClickX, Plan.ClickY);
    EXPECT_TRUE(Game.Until([&] {
        Game.Read();
        return Built_Pixels(Game, Plan.Site_Pixels) > 60;
    }, 30)) << "no power plant at the site";
    // The bar rises to the greater output and stays.
    const int before = top;
    EXPECT_TRUE(Game.Until_Power_Bar_Settles(top, before, 30)) << "the power bar stayed at " << before;

    // The harvester's icon: built, it drives out of the war factory onto
    // the ground below it.
    const Box truck = Icon(1, Show(1, Plan.HarvesterIndex));
    Game.Read();
    const std::vector<program::Colour> bare = Game.Region(Plan.Below_Factory.X0, Plan.Below_Factory.Y0, Plan.Below_Factory.X1,
                                       Plan.Below_Factory.Y1);
    Game.Click((truck.X0 + truck.X1) / 2, (truck.Y0 + truck.Y1) / 2);
    EXPECT_TRUE(Game.Until([&] {
        Game.Read();
        return Game.Have_Shot() && program::Pixels_Changed(bare, Game.Region(Plan.Below_Factory.X0, Plan.Below_Factory.Y0,
                                                                          Plan.Below_Factory.X1, Plan.Below_Factory.Y1)) > 80;
    }, 180)) << "no vehicle came out of the war factory";
    EXPECT_TRUE(Game.Running());
}

}  // namespace
