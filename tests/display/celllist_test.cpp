// The cells' occupier and overlapper lists with real objects, and the map
// operations over them: placing, revealing and jamming.
#include <gtest/gtest.h>

#include <string>

#include "buildings/building.h"
#include "display/mapfixture.h"
#include "houses/house.h"
#include "platform/debug.h"
#include "terrain/terrain.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "buildings/buildingtype.h"
#include "ui/scheme.h"

namespace {

// Gives each test a map and two houses, number 1 for the player and number 2 for the enemy; the
// numbers matter because alliance and jamming masks use them as bit positions. Members are
// initialised in the order they are declared, so SavedPlayer takes the value PlayerPtr has once
// Fixture is built, and the destructor body puts it back before Fixture is torn down.
class CellLists : public ::testing::Test {
protected:
    CellLists() : SavedPlayer(PlayerPtr)
    {
        Player = new HouseClass(1);
        Enemy = new HouseClass(2);
        PlayerPtr = Player;
    }
    ~CellLists() override { PlayerPtr = SavedPlayer; }

    MapFixture Fixture;
    HouseClass* Player;
    HouseClass* Enemy;

private:
    HouseClass* SavedPlayer;
};

std::string Debug_Text;
// Appends, so a test that reads Debug_Text clears it first.
void Collect(const char* text) { Debug_Text += text; }

// Follows the Next links from the head of the cell's list, so the result shows order as well as
// membership.
std::vector<ObjectClass*> Occupiers(const CellClass& cell)
{
    std::vector<ObjectClass*> list;
    for (ObjectClass* o = cell.Cell_Occupier(); o != nullptr; o = o->Next) list.push_back(o);
    return list;
}

TEST_F(CellLists, BuildingGoesLastOthersFirstAndOneBuildingACell)
{
    // A cell number is row * 128 + column, so row 40, column 40 is 5160, and adding or subtracting
    // 128 moves one row.
    CellClass& cell = Map[CELL(40 * 128 + 40)];
    UnitClass* unit = new UnitClass(0, 1);
    BuildingClass* building = new BuildingClass(11, 1);
    InfantryClass* soldier = new InfantryClass(0, 1);
    ASSERT_TRUE(cell.Occupy_Down(unit));
    ASSERT_TRUE(cell.Occupy_Down(building));
    ASSERT_TRUE(cell.Occupy_Down(soldier));
    // The unit goes in first, the building goes behind it, and the soldier then goes to the front.
    // An object has only one Next link, so a building covering several cells can end the list of
    // each of them.
    EXPECT_EQ(Occupiers(cell), (std::vector<ObjectClass*>{soldier, unit, building}));
    // The soldier is in the list but adds no bit here.
    EXPECT_EQ(cell.OccupancyBits, OCCUPY_VEHICLE | OCCUPY_BUILDING);
    EXPECT_EQ(cell.Cell_Occupier(), soldier);
    EXPECT_EQ(reinterpret_cast<ObjectClass*>(cell.Building_Here()), building);
    EXPECT_EQ(reinterpret_cast<ObjectClass*>(cell.Unit_Here()), unit);
    EXPECT_EQ(cell.Vessel_Here(), nullptr);

    // A second building is refused with a message, the list untouched.
    BuildingClass* second = new BuildingClass(12, 2);
    Debug_Text.clear();
    platform::DebugSink old = platform::Set_Debug_Sink(&Collect);
    EXPECT_FALSE(cell.Occupy_Down(second));
    platform::Set_Debug_Sink(old);
    EXPECT_NE(Debug_Text.find("already holds a building"), std::string::npos);
    EXPECT_EQ(Occupiers(cell), (std::vector<ObjectClass*>{soldier, unit, building}));

    // Taking the middle one out relinks the rest.
    cell.Occupy_Up(unit);
    EXPECT_EQ(Occupiers(cell), (std::vector<ObjectClass*>{soldier, building}));
    // A link left behind would pull the old cell's list along when the unit is placed again.
    EXPECT_EQ(unit->Next, nullptr);
    EXPECT_EQ(cell.OccupancyBits, OCCUPY_BUILDING);
    cell.Occupy_Up(building);
    // The bits are zero while the soldier still stands in the cell, so zero does not mean an empty
    // list.
    EXPECT_EQ(cell.OccupancyBits, 0u);
    EXPECT_EQ(Occupiers(cell), (std::vector<ObjectClass*>{soldier}));
}

TEST_F(CellLists, FullOverlapperSlotsMakeRoomOnlyForABuilding)
{
    CellClass& cell = Map[CELL(40 * 128 + 40)];
    UnitClass* units[6];
    for (UnitClass*& unit : units) {
        unit = new UnitClass(0, 1);
        cell.Overlap_Down(unit);
    }
    cell.Overlap_Down(units[2]);  // already there: nothing
    // The last empty slot is taken first.
    EXPECT_EQ(cell.Overlapper[5], units[0]);
    // Slots fill from the back: units[i] lands in slot 5 - i.
    EXPECT_EQ(cell.Overlapper[0], units[5]);
    UnitClass* extra = new UnitClass(0, 1);
    cell.Overlap_Down(extra);  // dropped silently
    for (ObjectClass* slot : cell.Overlapper) EXPECT_NE(slot, extra);
    BuildingClass* building = new BuildingClass(11, 1);
    cell.Overlap_Down(building);
    EXPECT_EQ(cell.Overlapper[0], building);  // the first non-building
    cell.Overlap_Up(building);
    // The slot is left empty; units[5], which the building pushed out, does not come back.
    EXPECT_EQ(cell.Overlapper[0], nullptr);
}

TEST_F(CellLists, PlacingABuildingOverAnotherIsRefused)
{
    BuildingClass* first = new BuildingClass(11, 1);
    BuildingClass* second = new BuildingClass(11, 2);
    CELL cell = CELL(30 * 128 + 30);
    ASSERT_TRUE(Map.Place_Object(cell, first));
    // The list holds offsets from the placing cell and ends with REFRESH_EOL.
    const int16_t* list = first->Occupy_List();
    int cells = 0;
    for (int i = 0; list[i] != REFRESH_EOL; i++, cells++) {
        EXPECT_EQ(reinterpret_cast<ObjectClass*>(Map[CELL(cell + list[i])].Building_Here()), first) << i;
    }
    // With an empty list the loop above would pass without checking a cell.
    ASSERT_GT(cells, 0);
    // The overlapping [STRUCTURES] entry while every cell is clear.
    ScenarioInitDepth = 1;
    platform::DebugSink old = platform::Set_Debug_Sink(&Collect);
    // Both buildings are of type 11 and go to the same cell, so their footprints coincide. A
    // failed EXPECT does not leave the test, so the sink and ScenarioInitDepth are still put back.
    EXPECT_FALSE(Map.Place_Object(cell, second));
    platform::Set_Debug_Sink(old);
    ScenarioInitDepth = 0;
    EXPECT_EQ(reinterpret_cast<ObjectClass*>(Map[cell].Building_Here()), first);
    Map.Remove_Object(cell, first);
    EXPECT_EQ(Map[cell].Building_Here(), nullptr);
    EXPECT_EQ(Map[cell].OccupancyBits, 0u);
}

// Counts over the whole map, so a cell revealed outside the expected area changes the result too.
int Revealed_Count()
{
    int count = 0;
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) count += Map[CELL(cell)].IsRevealed;
    return count;
}

TEST_F(CellLists, RevealAreaByRadius)
{
    CELL centre = CELL(60 * 128 + 60);
    // Radius 11 is too large and radius 0 too small: both reveal nothing.
    Map.Reveal_Area(centre, 11, Player, false);
    EXPECT_EQ(Revealed_Count(), 0);
    Map.Reveal_Area(centre, 0, Player, false);
    EXPECT_EQ(Revealed_Count(), 0);
    Map.Reveal_Area(centre, 1, Enemy, false);  // not the player's sight
    EXPECT_EQ(Revealed_Count(), 0);
    // Allies holds one bit for each house number; bit 1 is Player. It is the looking house's own
    // mask that is set here.
    Enemy->Allies |= 1u << 1;  // an ally's sight is the player's
    Map.Reveal_Area(centre, 1, Enemy, false);
    EXPECT_EQ(Revealed_Count(), 5);
    Enemy->Allies &= ~(1u << 1);
    // Without this the five cells would still be revealed and the next count would prove nothing.
    Map.Clear_State();
    Map.Reveal_Area(centre, 1, Player, false);  // the cell and four neighbours
    EXPECT_EQ(Revealed_Count(), 5);
    EXPECT_TRUE(Map[CELL(centre - 128)].IsRevealed);
    // centre - 129 is the diagonal neighbour, outside radius 1.
    EXPECT_FALSE(Map[CELL(centre - 129)].IsRevealed);
    Map.Clear_State();
    // Incremental at radius 3 skips only the centre.
    Map.Reveal_Area(centre, 3, Player, true);
    EXPECT_FALSE(Map[centre].IsRevealed);
    EXPECT_TRUE(Map[CELL(centre + 1)].IsRevealed);
    // Near the edge the sight does not wrap to the next row.
    Map.Clear_State();
    Map.Set_Map_Dimensions(0, 0, 128, 128);
    // Column 127 is the last of its row. Its cell number is 2687, and 2688 is already row 21,
    // column 0, so plain addition to the east would reveal the wrong side of the map.
    Map.Reveal_Area(CELL(20 * 128 + 127), 2, Player, false);
    EXPECT_FALSE(Map[CELL(21 * 128 + 0)].IsRevealed);
    EXPECT_TRUE(Map[CELL(20 * 128 + 126)].IsRevealed);
}

TEST_F(CellLists, GoldSpreadsToANeighbourThatCanTakeIt)
{
    CellClass& gold = Map[CELL(30 * 128 + 30)];
    gold.OverlayType = 6;
    gold.OverlayData = 7;
    // The overlay was written straight into the cell, so the land type has to be worked out again.
    gold.Recalc_Land_Type();
    for (int d = 0; d < 8; d++) {
        // Direction 5 is left as the only candidate, so the outcome does not depend on which
        // neighbour is tried first.
        if (d != 5) gold.Adjacent_Cell(d).LandType = LAND_WATER;  // not buildable
    }
    ASSERT_TRUE(gold.Spread_Ore());
    CellClass& taken = gold.Adjacent_Cell(5);
    // Any of the four types from 5 to 8 will do, so a range is checked.
    EXPECT_GE(taken.OverlayType, 5);
    EXPECT_LE(taken.OverlayType, 8);
    EXPECT_EQ(taken.OverlayData, 0);
    EXPECT_EQ(taken.LandType, LAND_ORE);
    EXPECT_EQ(Overlays.Count(), 0);  // the overlay object is not kept
    EXPECT_FALSE(taken.Can_Ore_Spread());  // too thin
    gold.Adjacent_Cell(5).OverlayType = CELL_OVERLAY_NONE;
    // Now all eight neighbours are water and the spread has nowhere to go.
    gold.Adjacent_Cell(5).LandType = LAND_WATER;
    EXPECT_FALSE(gold.Spread_Ore());
}

TEST_F(CellLists, JammingHeldToTheSightTable)
{
    CELL centre = CELL(60 * 128 + 60);
    // Raised above 15, so that the refusal below cannot come from this setting.
    Rules.GapRadius = 20;
    Map.Jam_Area(centre, 15, Enemy);  // past the sight table: nothing
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell++) ASSERT_EQ(Map[CELL(cell)].JammedBy, 0) << cell;
    // The cells must be revealed first, or the check that jamming hides them would pass by itself.
    Map.Reveal_Area(centre, 10, Player, false);
    Map.Jam_Area(centre, 10, Enemy);
    // One bit for each jamming house: Enemy is house 2, so the mask is 4.
    EXPECT_EQ(Map[CELL(centre + 10)].JammedBy, 1 << 2);
    EXPECT_EQ(Map[CELL(centre + 11)].JammedBy, 0);
    EXPECT_FALSE(Map[CELL(centre + 10)].IsRevealed);  // blind to the player again
    Map.Unjam_Area(centre, 10, Enemy);
    EXPECT_EQ(Map[CELL(centre + 10)].JammedBy, 0);
    // Rules is global and outlives the test.
    Rules.GapRadius = 10;
}

}  // namespace

namespace {

// A vehicle that counts how often it looks around.
int Looks = 0;
// The count is kept outside the class because a data member would make it larger than UnitClass.
class LookingUnit : public UnitClass {
public:
    LookingUnit() : UnitClass(0, 1) {}
    // Does not call the base method, so looking only counts and reveals nothing.
    void Look_Around(bool) override { Looks++; }
};
static_assert(sizeof(LookingUnit) == sizeof(UnitClass), "it lives in a vehicle's heap slot");

TEST_F(CellLists, JammingByAnotherHouseRestoresThePlayersSight)
{
    Looks = 0;
    LookingUnit* own = new LookingUnit();
    own->IsDiscoveredByPlayer = 1;
    // Two columns from the centre of the jamming, inside its radius of 3.
    own->Coord = Cell_Center_Coord(CELL(60 * 128 + 62));
    LookingUnit* unseen = new LookingUnit();  // not discovered: left alone
    unseen->Coord = own->Coord;
    DisplayLayers[LAYER_GROUND].Add(own);
    DisplayLayers[LAYER_GROUND].Add(unseen);
    Map.Jam_Area(CELL(60 * 128 + 60), 3, Enemy);
    EXPECT_EQ(Looks, 1);
    Map.Jam_Area(CELL(60 * 128 + 60), 3, Player);  // the player's own gap: no
    EXPECT_EQ(Looks, 1);
    Map.Regrow_Shroud();
    // Regrowing the shroud makes the discovered unit look once more; the undiscovered one still
    // adds nothing.
    EXPECT_EQ(Looks, 2);
}

}  // namespace

namespace {

// A building shows on the radar in its owner's second scheme colour, unless
// its type never shows; the ground's colour otherwise.
TEST_F(CellLists, RadarColourOfABuildingIsItsOwnersSchemes)
{
    CellClass& cell = Map[CELL(41 * 128 + 41)];
    // Taken while the cell is empty, to compare with once the building's type is made invisible.
    int ground = cell.Cell_Color();
    EXPECT_EQ(cell.Cell_Color(true), 0);
    Enemy->ColorScheme = 4;
    // The colour is found through the owner: house 2 has scheme 4, whose TextColor is 201.
    ColorSchemes[4].TextColor = 201;
    BuildingClass* building = new BuildingClass(11, 2);
    ASSERT_TRUE(cell.Occupy_Down(building));
    EXPECT_EQ(cell.Cell_Color(), 201);
    EXPECT_EQ(cell.Cell_Color(true), 201);
    // Units do not colour the cell: only buildings do.
    UnitClass* unit = new UnitClass(0, 2);
    ASSERT_TRUE(Map[CELL(41 * 128 + 42)].Occupy_Down(unit));
    EXPECT_EQ(Map[CELL(41 * 128 + 42)].Cell_Color(true), 0);
    BuildingTypeClass* type = BuildingTypeClass::Type_By_Index(11);
    // The flag belongs to the type, so it changes the building already standing there and must be
    // reset for others of type 11.
    type->IsInvisible = 1;
    EXPECT_EQ(cell.Cell_Color(), ground);
    EXPECT_EQ(cell.Cell_Color(true), 0);
    type->IsInvisible = 0;
    cell.Occupy_Up(building);
    Map[CELL(41 * 128 + 42)].Occupy_Up(unit);
}

}  // namespace

namespace {

TEST_F(CellLists, WhatStandsInACellAnAnimationRefreshesIsDrawnAgainOverIt)
{
    // The view over the cells round (40, 40).
    Map.Init_Once();
    Map.Set_View_Dimensions(0, 16, 20, 16);
    // The mask clears the low byte of each half of the coordinate, moving it from the cell's
    // centre to its corner.
    Map.Set_Tactical_Position(Cell_Center_Coord(CELL(32 * 128 + 30)) & 0xFF00FF00u);
    Map.Draw_Layer(false);
    const CELL cell = CELL(40 * 128 + 40);
    ASSERT_TRUE(Map.In_View(cell));
    UnitClass* unit = new UnitClass(0, 1);
    ASSERT_TRUE(unit->Unlimbo(Cell_Center_Coord(cell), 0));
    Map.Render();
    // Cleared by hand after the drawing, so that a set flag below can only come from
    // Refresh_Cells.
    unit->NeedsRedraw = 0;
    ASSERT_FALSE(Map.Is_Cell_Marked(cell));

    // An animation's cells: its own and the one to the east.
    static const int16_t cells[] = {0, 1, REFRESH_EOL};
    // Counted from cell - 1, the offsets 0 and 1 give 5159 and 5160, and the second is the unit's
    // cell.
    Map.Refresh_Cells(CELL(cell - 1), cells);
    EXPECT_TRUE(Map.Is_Cell_Marked(CELL(cell - 1)));
    EXPECT_TRUE(Map.Is_Cell_Marked(cell));
    EXPECT_TRUE(unit->NeedsRedraw) << "the ground would be drawn over the vehicle";
    delete unit;
}

}  // namespace
