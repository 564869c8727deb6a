// The life of real combat objects on a real map: types read from the data
// set's rules, objects made for a house, placed (cells, display layer,
// logic list), run by the logic pass, selected, in radio contact, carried,
// damaged, taken off the map and deleted.
#include <gtest/gtest.h>

#include <string>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "library/buffstraw.h"
#include "model/combatfixture.h"
#include "model/logic.h"
#include "model/qvini.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/select.h"
#include "tools/datakit/iniwriter.h"
#include "tools/datakit/settings.h"
#include "units/aircraft.h"
#include "units/vessel.h"

namespace {

bool In_Layer(const LayerClass& layer, const ObjectClass* object)
{
    for (int i = 0; i < layer.Count(); ++i) {
        if (layer[i] == object) return true;
    }
    return false;
}

bool In_Cell(CELL cell, const ObjectClass* object)
{
    for (ObjectClass* link = Map[cell].Cell_Occupier(); link != nullptr; link = link->Next) {
        if (link == object) return true;
    }
    return false;
}

class ObjectLife : public ::testing::Test {
protected:
    void SetUp() override
    {
        Map.Alloc_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        GameRunning = true;
        EditorMode = false;
        ScenarioInitDepth = 0;

        std::string text = datakit::Rules_Ini().Text();
        QVINIClass rules;
        BufferStrawClass straw(text.data(), int(text.size()));
        ASSERT_TRUE(rules.Parse(straw));
        for (int i = 0; i < UnitTypes.Count(); ++i) ASSERT_TRUE(UnitTypes.Active_Ptr(i)->Read_Rules_Section(rules));
        for (int i = 0; i < InfantryTypes.Count(); ++i) InfantryTypes.Active_Ptr(i)->Read_Rules_Section(rules);
        for (int i = 0; i < BuildingTypes.Count(); ++i) BuildingTypes.Active_Ptr(i)->Read_Rules_Section(rules);
    }
    void TearDown() override
    {
        Unselect_All();
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        GameRunning = false;
        Map.Free_Cells();
    }

    CombatWorld World;
};

}  // namespace

TEST_F(ObjectLife, FromTheTypeToTheFreedSlot)
{
    const CELL here = CELL(40 * 128 + 40);
    const CELL beside = CELL(40 * 128 + 42);

    // Made from its type for the player's house: in limbo, at full strength.
    UnitClass* carrier = static_cast<UnitClass*>(UnitTypeClass::Type_By_Index(4)->Create_Object(World.Player));
    ASSERT_NE(carrier, nullptr);
    EXPECT_TRUE(carrier->IsInLimbo);
    EXPECT_EQ(carrier->Strength, UnitTypeClass::Type_By_Index(4)->MaxStrength);
    EXPECT_EQ(carrier->Techno_Type_Class().Passenger_Capacity(), 5);

    // Placed: the cell, the ground layer, the logic list, its facing.
    carrier->Assign_Mission(MISSION_GUARD);
    ASSERT_TRUE(carrier->Unlimbo(Cell_Center_Coord(here), 64));
    EXPECT_FALSE(carrier->IsInLimbo);
    EXPECT_TRUE(carrier->IsDown);
    EXPECT_TRUE(In_Cell(here, carrier));
    EXPECT_TRUE(In_Layer(DisplayLayers[LAYER_GROUND], carrier));
    EXPECT_TRUE(In_Layer(Logic, carrier));
    EXPECT_EQ(carrier->PrimaryFacing.Current_Facing(), 64);
    EXPECT_TRUE(carrier->HasEnteredMap);
    EXPECT_EQ(carrier->Mission, MISSION_GUARD);  // the queued mission starts on placing
    EXPECT_FALSE(carrier->Unlimbo(Cell_Center_Coord(here), 0));  // already placed

    // The logic pass runs its mission on the mission timer.
    carrier->MissionTimer = 0;
    Logic.Process();
    EXPECT_GE(carrier->MissionTimer.Value(), 15u);  // the guard looks round again in 15..17 frames
    EXPECT_LE(carrier->MissionTimer.Value(), 17u);

    // Selected, and replaced in the selection by an object of another
    // player-control class.
    ASSERT_TRUE(carrier->Select());
    EXPECT_TRUE(carrier->IsSelected);
    ASSERT_EQ(CurrentObject.Count(), 1);
    UnitClass* enemy = new UnitClass(3, 2);
    ASSERT_TRUE(enemy->Unlimbo(Cell_Center_Coord(CELL(60 * 128 + 60)), 0));
    enemy->IsDiscoveredByPlayer = 1;  // only what the player has seen is selectable
    EXPECT_TRUE(enemy->Select());
    EXPECT_FALSE(carrier->IsSelected);
    EXPECT_EQ(CurrentObject.Count(), 1);
    ASSERT_TRUE(carrier->Select());

    // In radio contact with a building of the other house.
    BuildingClass* refinery = new BuildingClass(12, 2);
    ASSERT_TRUE(refinery->Unlimbo(Cell_Center_Coord(CELL(50 * 128 + 50)), 0));
    EXPECT_EQ(carrier->Transmit_Message(RADIO_HELLO, refinery), RADIO_ROGER);
    EXPECT_EQ(refinery->Contact_With_Whom(), carrier);

    // Carrying two soldiers who stood on the map.
    InfantryClass* first = new InfantryClass(0, 1);
    InfantryClass* second = new InfantryClass(2, 1);
    ASSERT_TRUE(first->Unlimbo(Cell_Center_Coord(beside), 0));
    ASSERT_TRUE(second->Unlimbo(Cell_Center_Coord(CELL(beside + 128)), 0));
    carrier->Cargo.Attach_Chain(second);
    carrier->Cargo.Attach_Chain(first);
    EXPECT_EQ(carrier->Cargo.How_Many(), 2);
    EXPECT_TRUE(first->IsInLimbo);
    EXPECT_FALSE(In_Cell(beside, first));
    EXPECT_FALSE(In_Layer(Logic, first));
    EXPECT_EQ(first->Next, second);

    // Damaged.
    int damage = 30;
    int before = carrier->Strength;
    EXPECT_EQ(carrier->Take_Damage(damage, 0, 0, nullptr, true), DAMAGE_LIGHT);
    EXPECT_EQ(carrier->Strength, before - 30);

    // Taken off the map: out of the cell, the layers, the logic list and the
    // selection, its contact told "Over and out.".
    ASSERT_TRUE(carrier->Limbo());
    EXPECT_TRUE(carrier->IsInLimbo);
    EXPECT_FALSE(In_Cell(here, carrier));
    EXPECT_FALSE(In_Layer(DisplayLayers[LAYER_GROUND], carrier));
    EXPECT_FALSE(In_Layer(Logic, carrier));
    EXPECT_FALSE(carrier->IsSelected);
    EXPECT_EQ(CurrentObject.Count(), 0);
    EXPECT_EQ(refinery->Contact_With_Whom(), nullptr);
    EXPECT_EQ(refinery->LastMessages[0], RADIO_OVER_OUT);

    // Deleted: its slot is free again, and the next vehicle takes it.
    int slot = carrier->ID;
    delete carrier;
    EXPECT_FALSE(Units.Is_Allocated(slot));
    UnitClass* next = new UnitClass(0, 1);
    EXPECT_EQ(next->ID, slot);
}

TEST_F(ObjectLife, CarriedOverObjectsComeBackOnTheMap)
{
    UnitClass* tank = new UnitClass(3, 2);
    ASSERT_TRUE(tank->Unlimbo(0x05400A10, 0));
    tank->Strength = 77;
    CarryoverClass record(tank);
    tank->Limbo();
    delete tank;

    record.Create_Object();
    ASSERT_EQ(Units.Count(), 1);
    UnitClass* back = Units.Active_Ptr(0);
    EXPECT_FALSE(back->IsInLimbo);
    EXPECT_EQ(back->Coord, 0x05800A80u);
    EXPECT_EQ(back->Strength, 77);
    EXPECT_EQ(back->House, World.Enemy);
    EXPECT_TRUE(In_Cell(650, back));
    EXPECT_TRUE(In_Layer(Logic, back));
}

// Whatever kind of foot object is deleted on the map leaves its cell, the
// display layers and the logic list with it.
TEST_F(ObjectLife, EveryFootObjectDeletedOnTheMapLeavesTheLayers)
{
    struct Case {
        const char* What;
        ObjectClass* Object;
        CELL Cell;
    };
    const Case cases[] = {
        {"soldier", new InfantryClass(0, 1), CELL(30 * 128 + 30)},
        {"ship", new VesselClass(VESSEL_PT, 1), CELL(30 * 128 + 40)},
        {"aircraft", new AircraftClass(AIRCRAFT_HELI, 1), CELL(30 * 128 + 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_NE(c.Object, nullptr);
        // Put down as a scenario puts its objects, wherever the cell is.
        ++ScenarioInitDepth;
        const bool placed = c.Object->Unlimbo(Cell_Center_Coord(c.Cell), 0);
        --ScenarioInitDepth;
        ASSERT_TRUE(placed);
        ASSERT_TRUE(In_Layer(Logic, c.Object));
        delete c.Object;
        EXPECT_FALSE(In_Layer(Logic, c.Object));
        for (int layer = 0; layer < LAYER_COUNT; ++layer) EXPECT_FALSE(In_Layer(DisplayLayers[layer], c.Object)) << layer;
        EXPECT_FALSE(In_Cell(c.Cell, c.Object));
    }
}
