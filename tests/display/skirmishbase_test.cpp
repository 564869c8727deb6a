// A skirmish base built as a player builds it: the construction vehicle
// deployed, then every structure the building strip offers bought with a
// click on its icon, taken up with a click once it is ready and placed
// beside the base with a click on the map, in-process on the kit's
// skirmish map with the headless display and the manual clock.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "houses/placement.h"
#include "library/buffer.h"
#include "library/draw.h"
#include "net/session.h"
#include "platform/timer.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/rules.h"
#include "support/kitgame.h"
#include "ui/options.h"
#include "units/unit.h"

namespace {

class SkirmishBase : public ::testing::Test, public testsupport::KitGame {
protected:
    SkirmishBase() { PlayerOptions.GameSpeed = 0; }
    ~SkirmishBase() override { PlayerOptions.GameSpeed = 3; }

    static void Input(platform::InputEvent::Type kind, int x, int y, int button = 1)
    {
        platform::InputEvent event;
        event.Kind = kind;
        event.Button = uint8_t(button);
        event.X = x;
        event.Y = y;
        platform::Inject_Input_Event(event);
    }
    // The pointer moved to the point and clicked there, a frame a step.
    static void Click(int x, int y, int button = 1)
    {
        // Far apart in time from the last: no double click.
        platform::Manual_Clock_Advance(600);
        Input(platform::InputEvent::POINTER_MOVE, x, y);
        Main_Loop();
        Input(platform::InputEvent::BUTTON_DOWN, x, y, button);
        Main_Loop();
        Input(platform::InputEvent::BUTTON_UP, x, y, button);
        Main_Loop();
    }
    // The screen pixel of a coordinate in the tactical view.
    static bool Pixel(COORDINATE coord, int& x, int& y)
    {
        if (!Map.Coord_To_Pixel(coord, x, y)) return false;
        x += Map.TacPixelX;
        y += Map.TacPixelY;
        return true;
    }
    static UnitClass* Player_Mcv()
    {
        for (int i = 0; i < Units.Count(); ++i) {
            UnitClass* unit = Units.Active_Ptr(i);
            if (unit->House == PlayerPtr && unit->Class->ID == UNIT_MCV) return unit;
        }
        return nullptr;
    }
    static int Player_Buildings(int type)
    {
        int count = 0;
        for (int i = 0; i < Buildings.Count(); ++i) {
            const BuildingClass* b = Buildings.Active_Ptr(i);
            count += b->House == PlayerPtr && b->Class->ID == type && !b->IsInLimbo ? 1 : 0;
        }
        return count;
    }
    // The colours of a rectangle of the drawn page (both corners in).
    static std::vector<int> Picture(int x0, int y0, int x1, int y1)
    {
        std::vector<int> colours;
        HiddenPage.Lock();
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) colours.push_back(Get_Pixel(HiddenPage, x, y));
        }
        HiddenPage.Unlock();
        return colours;
    }
    static int Changed(const std::vector<int>& a, const std::vector<int>& b)
    {
        int count = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i] ? 1 : 0;
        return count;
    }
    // A cell in view where the type may stand for the player, and its pixel.
    static CELL Site(const BuildingTypeClass* type, int& x, int& y)
    {
        for (CELL cell = 0; cell < MAP_CELL_TOTAL; ++cell) {
            if (!Map.In_Playfield(cell) || !Passes_Proximity_Check(type, cell, PlayerPtr)) continue;
            if (!type->Can_Place_At(cell)) continue;
            // Neither the footprint nor the cell under the pointer is
            // taken or at the view's edge.
            if (!Pixel(Cell_Center_Coord(cell), x, y)) continue;
            if (x < 40 || y < 40 || x > 420 || y > 340) continue;
            return cell;
        }
        return -1;
    }
};

}  // namespace

TEST_F(SkirmishBase, EveryStructureOfTheStripIsBuiltTakenUpWhenReadyAndPlaced)
{
    Skirmish_Session(2, true, 6);
    ASSERT_TRUE(Begin("SCM01EA.INI"));
    ASSERT_NE(PlayerPtr, nullptr);
    Rules.BuildSpeed = FixedClass(1, 16);
    PlayerPtr->Credits = 200000;

    // The vehicle, selected with a click, driven to open ground clear of
    // the units round it, and clicked again: it deploys.
    for (int f = 0; f < 15; ++f) Main_Loop();
    ASSERT_NE(Player_Mcv(), nullptr);
    const BuildingTypeClass* yard = BuildingTypeClass::Type_By_Index(BUILDING_FACT);
    int x = 0, y = 0;
    ASSERT_TRUE(Pixel(Player_Mcv()->Center_Coord(), x, y));
    Click(x, y);
    ASSERT_TRUE(Player_Mcv()->IsSelected);
    const CELL from = Cell_Of_Coord(Player_Mcv()->Center_Coord());
    CELL open = -1;
    for (int d = 3; d < 8 && open == -1; ++d) {
        for (int dy : {-d, d}) {
            for (int dx : {-d, d}) {
                const CELL c = CELL(from + dy * 128 + dx);
                if (open == -1 && yard->Can_Place_At(Offset_Cell(c, -1, -1)) && Pixel(Cell_Center_Coord(c), x, y) &&
                    x > 30 && y > 30 && x < 440 && y < 360) {
                    open = c;
                }
            }
        }
    }
    ASSERT_NE(open, -1);
    ASSERT_TRUE(Pixel(Cell_Center_Coord(open), x, y));
    Click(x, y);
    for (int f = 0; f < 600 && Cell_Of_Coord(Player_Mcv()->Center_Coord()) != open; ++f) Main_Loop();
    ASSERT_EQ(Cell_Of_Coord(Player_Mcv()->Center_Coord()), open);
    for (int f = 0; f < 30; ++f) Main_Loop();
    Click(x, y);
    for (int frame = 0; frame < 300 && Player_Mcv() != nullptr; ++frame) Main_Loop();
    ASSERT_EQ(Player_Mcv(), nullptr) << "the construction vehicle did not deploy";
    ASSERT_EQ(Player_Buildings(BUILDING_FACT), 1);
    for (int f = 0; f < 60; ++f) Main_Loop();

    StripClass& strip = Map.Column[0];
    std::set<std::string> placed, unplaced;
    for (int round = 0; round < 40; ++round) {
        // The first icon not built yet; placed ones stay offered.
        int index = -1;
        for (int i = 0; i < strip.BuildableCount && index == -1; ++i) {
            const TechnoTypeClass* type = StripClass::Entry_Type(strip.Buildables[i]);
            if (type != nullptr && placed.count(type->IniName) == 0) index = i;
        }
        if (index == -1) break;
        const auto* type = static_cast<const BuildingTypeClass*>(StripClass::Entry_Type(strip.Buildables[index]));
        SCOPED_TRACE(type->IniName);
        PlayerPtr->Credits = 200000;
        // The icon shown in the strip's first row.
        strip.TopIndex = index;
        strip.Flag_To_Redraw();
        const int icon_x = 496 + 30, icon_y = 180 + 20;
        Click(icon_x, icon_y);
        FactoryClass* factory = nullptr;
        for (int frame = 0; frame < 3000; ++frame) {
            factory = PlayerPtr->Get_Factory(RTTI_BUILDINGTYPE);
            if (factory != nullptr && factory->Has_Completed()) break;
            Main_Loop();
        }
        ASSERT_NE(factory, nullptr) << "production did not start";
        ASSERT_TRUE(factory->Has_Completed()) << "production did not finish";

        // The first time: the yard's picture with the pointer over it, twice
        // (what its own drawing changes from frame to frame).
        BuildingClass* fact = nullptr;
        for (int i = 0; i < Buildings.Count(); ++i) {
            if (Buildings.Active_Ptr(i)->House == PlayerPtr && Buildings.Active_Ptr(i)->Class->ID == BUILDING_FACT) {
                fact = Buildings.Active_Ptr(i);
            }
        }
        ASSERT_NE(fact, nullptr);
        int yx = 0, yy = 0;
        ASSERT_TRUE(Pixel(Cell_Center_Coord(Cell_Of_Coord(fact->Coord)), yx, yy));
        auto over_yard = [&] {
            Input(platform::InputEvent::POINTER_MOVE, yx + 24, yy + 24);
            for (int f = 0; f < 3; ++f) Main_Loop();
            return Picture(yx - 12, yy - 12, yx + 59, yy + 59);
        };
        std::vector<int> bare, again;
        if (placed.empty()) {
            bare = over_yard();
            again = over_yard();
        }

        // Ready: a click takes it up for placing, it is not given up.
        const int before = PlayerPtr->Credits;
        Click(icon_x, icon_y);
        ASSERT_NE(Map.PendingObjectPtr, nullptr) << "the finished structure was not taken up";
        EXPECT_EQ(Map.PendingObject, type);
        EXPECT_EQ(PlayerPtr->Get_Factory(RTTI_BUILDINGTYPE), factory);
        EXPECT_EQ(PlayerPtr->Credits, before) << "nothing refunded";

        if (placed.empty()) {
            // The placement cursor over the yard: its squares are drawn over
            // the building, red, where the new one may not stand.
            const std::vector<int> marked = over_yard();
            const int noise = Changed(bare, again);
            const int changed = Changed(bare, marked);
            EXPECT_GT(changed, noise + 24 * 24) << "the cursor's squares do not show over the building";
        }

        const CELL site = Site(type, x, y);
        placed.insert(type->IniName);
        if (site == -1) {
            // The yards for ships need the sea, which this start lacks: a
            // right click gives the finished one up.
            Click(icon_x, icon_y, 3);
            for (int f = 0; f < 5; ++f) Main_Loop();
            EXPECT_EQ(PlayerPtr->Get_Factory(RTTI_BUILDINGTYPE), nullptr);
            unplaced.insert(type->IniName);
            continue;
        }
        const int had = Player_Buildings(type->ID);
        // The pointer's cell is the footprint's corner less the cursor's
        // offset: the placement order names the corner the cursor shows.
        ASSERT_TRUE(Pixel(Cell_Center_Coord(CELL(site - Map.CursorOffset)), x, y));
        // Over the spot the cursor covers every cell the placement needs,
        // the bib's too, so a taken one shows red before the click.
        platform::Manual_Clock_Advance(600);
        Input(platform::InputEvent::POINTER_MOVE, x, y);
        Main_Loop();
        for (const int16_t* offset = type->Occupied_Cells(true); *offset != REFRESH_EOL; ++offset) {
            EXPECT_TRUE(Map[CELL(site + *offset)].HasPlacementCursor) << "offset " << *offset;
        }
        Click(x, y);
        // A wall becomes the cell's overlay.
        auto stands = [&] {
            return type->IsWall ? Map[site].OverlayType != CELL_OVERLAY_NONE : Player_Buildings(type->ID) == had + 1;
        };
        for (int f = 0; f < 10 && !stands(); ++f) Main_Loop();
        ASSERT_TRUE(stands()) << "not placed";
        EXPECT_EQ(Map.PendingObjectPtr, nullptr);
        for (int f = 0; f < 30; ++f) Main_Loop();
    }
    // Power, refinery, barracks, war factory and the rest of what the
    // campaign's bases hold.
    for (const char* name : {"POWR", "PROC", "WEAP"}) EXPECT_EQ(placed.count(name), 1u) << name;
    EXPECT_GE(placed.size(), 8u);
    for (const std::string& name : unplaced) {
        EXPECT_TRUE(name == "SYRD" || name == "SPEN" || name == "SYRF" || name == "SPEF") << name;
    }
}
