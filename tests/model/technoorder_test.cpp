// The player's orders: the actions a selected combat object offers for an
// object or a cell under the mouse (with the modifier keys held through the
// platform's input), and the orders queued as command events.
#include <gtest/gtest.h>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/weapon.h"
#include "library/keyboard.h"
#include "model/combatfixture.h"
#include "model/logic.h"
#include "platform/window.h"
#include "shell/event.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/select.h"
#include "terrain/overlay.h"

namespace {

constexpr CELL Cell_At(int x, int y) { return CELL(y * 128 + x); }

// Keyboard usages of the modifier keys.
constexpr uint16_t USAGE_CTRL = 0xE0;   // force attack
constexpr uint16_t USAGE_SHIFT = 0xE1;  // select
constexpr uint16_t USAGE_ALT = 0xE2;    // force move, queue move

void Key(uint16_t usage, bool down)
{
    platform::InputEvent event;
    event.Kind = down ? platform::InputEvent::KEY_DOWN : platform::InputEvent::KEY_UP;
    event.Scancode = usage;
    platform::Inject_Input_Event(event);
}

class Orders : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Reset_Input_State();
        Map.Alloc_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        GameRunning = true;
        EditorMode = false;
        ScenarioInitDepth = 0;
        OutList.Clear();
        SelectionVoiceOn = false;
        FormMove = false;
        for (int type = 0; type < UNIT_COUNT; ++type) UnitTypeClass::Type_By_Index(type)->IsSelectable = 1;
        UnitTypeClass::Type_By_Index(1)->Primary = WeaponTypes.Active_Ptr(0);
        UnitTypeClass::Type_By_Index(1)->IsTargetable = 1;
        UnitTypeClass::Type_By_Index(0)->IsTargetable = 1;
    }
    void TearDown() override
    {
        platform::Reset_Input_State();
        platform::Clear_Window_Messages();
        Unselect_All();
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        GameRunning = false;
        OutList.Clear();
        SelectionVoiceOn = true;
        FormMove = false;
        Map.Free_Cells();
    }
    UnitClass* Placed_Unit(int type, int house, CELL cell)
    {
        UnitClass* unit = new UnitClass(type, house);
        EXPECT_TRUE(unit->Unlimbo(Cell_Center_Coord(cell), 0));
        unit->IsDiscoveredByPlayer = 1;
        return unit;
    }

    CombatWorld World;
    KeyboardClass Keyboard;
};

}  // namespace

TEST_F(Orders, ActionsOnObjects)
{
    UnitClass* tank = Placed_Unit(1, 1, Cell_At(20, 20));     // armed, the player's
    UnitClass* truck = Placed_Unit(0, 1, Cell_At(22, 20));    // unarmed, the player's
    UnitClass* enemy = Placed_Unit(0, 2, Cell_At(60, 20));    // far off
    ASSERT_TRUE(tank->Select());

    // Itself, alone in the selection: its own act.
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(tank), ACTION_SELF);
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(nullptr), ACTION_NONE);
    // An enemy out of range: go and attack it.
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(enemy), ACTION_ATTACK);
    // An unarmed vehicle cannot attack: the enemy is only selected; so is a
    // friend not yet selected.
    EXPECT_EQ(truck->TechnoClass::Action_On_Object(enemy), ACTION_SELECT);
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(truck), ACTION_SELECT);
    // An armed one pointing at an enemy it cannot attack: nothing.
    Map[Cell_At(60, 20)].ZoneNumber = 9;
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(enemy), ACTION_NONE);
    Map[Cell_At(60, 20)].ZoneNumber = 0;

    // Two selected, one pointing at the other: never its own act nor select.
    ASSERT_TRUE(truck->Select());
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(truck), ACTION_NONE);
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(tank), ACTION_NONE);
    Key(USAGE_SHIFT, true);
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(truck), ACTION_TOGGLE_SELECT);
    Key(USAGE_SHIFT, false);

    // Force-move: move onto it. Force-move and force-attack: guard the
    // area, only for what can fire; otherwise the move.
    Key(USAGE_ALT, true);
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(enemy), ACTION_MOVE);
    Key(USAGE_CTRL, true);
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(enemy), ACTION_GUARD_AREA);
    EXPECT_EQ(truck->TechnoClass::Action_On_Object(enemy), ACTION_MOVE);
    Key(USAGE_ALT, false);
    // Force-attack alone: even a friend is attacked.
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(truck), ACTION_ATTACK);
    Key(USAGE_CTRL, false);

    // Another house's objects offer the player nothing but selection.
    Unselect_All();
    EXPECT_EQ(enemy->TechnoClass::Action_On_Object(tank), ACTION_SELECT);
    EXPECT_EQ(enemy->TechnoClass::Action_On_Object(enemy), ACTION_SELECT);
}

TEST_F(Orders, AGroundUnitDoesNotAttackAcrossZones)
{
    UnitClass* tank = Placed_Unit(1, 1, Cell_At(20, 20));
    UnitClass* island = Placed_Unit(0, 2, Cell_At(60, 20));
    Map[Cell_At(60, 20)].ZoneNumber = 9;
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(island), ACTION_NONE);
    // What flies goes anywhere.
    UnitTypeClass::Type_By_Index(1)->MovementKind = SPEED_WINGED;
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(island), ACTION_ATTACK);

    // Within reach of its weapon a ground unit fires across the water.
    UnitTypeClass::Type_By_Index(1)->MovementKind = SPEED_TRACK;
    UnitClass* shore = Placed_Unit(0, 2, Cell_At(22, 20));
    Map[Cell_At(22, 20)].ZoneNumber = 9;
    WeaponTypes.Active_Ptr(0)->Range = 5 * 256;
    EXPECT_EQ(tank->TechnoClass::Action_On_Object(shore), ACTION_ATTACK);
}

TEST_F(Orders, ALoanedObjectSelectsNothing)
{
    UnitClass* lent = Placed_Unit(0, 1, Cell_At(20, 20));
    UnitClass* other = Placed_Unit(0, 1, Cell_At(22, 20));
    lent->IsOnLoan = 1;
    EXPECT_EQ(lent->TechnoClass::Action_On_Object(other), ACTION_NONE);
    Key(USAGE_SHIFT, true);
    EXPECT_EQ(lent->TechnoClass::Action_On_Object(other), ACTION_NONE);
    Key(USAGE_SHIFT, false);
}

TEST_F(Orders, ActionsOnCells)
{
    UnitClass* tank = Placed_Unit(1, 1, Cell_At(20, 20));
    UnitClass* truck = Placed_Unit(0, 1, Cell_At(22, 20));
    UnitClass* enemy = Placed_Unit(0, 2, Cell_At(60, 20));
    EXPECT_EQ(tank->TechnoClass::Action_On_Cell(Cell_At(30, 30)), ACTION_MOVE);
    EXPECT_EQ(enemy->TechnoClass::Action_On_Cell(Cell_At(30, 30)), ACTION_NONE);
    EXPECT_EQ(tank->TechnoClass::Action_On_Cell(-1), ACTION_NONE);

    // Force-attack on open ground; on ore (an overlay that is no wall) the
    // move decides.
    Key(USAGE_CTRL, true);
    EXPECT_EQ(tank->TechnoClass::Action_On_Cell(Cell_At(30, 30)), ACTION_ATTACK);
    EXPECT_EQ(truck->TechnoClass::Action_On_Cell(Cell_At(30, 30)), ACTION_MOVE);
    int ore = -1, wall = -1;
    for (int i = 0; i < OverlayTypes.Count(); ++i) {
        const OverlayTypeClass* type = OverlayTypes.Active_Ptr(i);
        if (type->IsOre && ore < 0) ore = type->Type;
        if (type->IsWall && !type->IsWooden && wall < 0) wall = type->Type;
    }
    ASSERT_GE(ore, 0);
    ASSERT_GE(wall, 0);
    Map[Cell_At(31, 30)].OverlayType = uint8_t(ore);
    EXPECT_EQ(tank->TechnoClass::Action_On_Cell(Cell_At(31, 30)), ACTION_MOVE);

    // A wall: only with a warhead that breaks walls.
    OverlayTypeClass::From_Index(wall)->IsTargetable = 1;
    Map[Cell_At(32, 30)].OverlayType = uint8_t(wall);
    if (WeaponTypes.Active_Ptr(0)->Warhead == nullptr) WeaponTypes.Active_Ptr(0)->Warhead = WarheadTypes.Active_Ptr(0);
    WarheadTypeClass* warhead = WeaponTypes.Active_Ptr(0)->Warhead;
    warhead->IsWallBreaker = 0;
    warhead->IsWoodBreaker = 1;
    EXPECT_NE(tank->TechnoClass::Action_On_Cell(Cell_At(32, 30)), ACTION_ATTACK);
    warhead->IsWallBreaker = 1;
    EXPECT_EQ(tank->TechnoClass::Action_On_Cell(Cell_At(32, 30)), ACTION_ATTACK);

    // Both force keys: guard the area, for what can fire.
    Key(USAGE_ALT, true);
    EXPECT_EQ(tank->TechnoClass::Action_On_Cell(Cell_At(30, 30)), ACTION_GUARD_AREA);
    EXPECT_EQ(truck->TechnoClass::Action_On_Cell(Cell_At(30, 30)), ACTION_MOVE);
    Key(USAGE_ALT, false);
    Key(USAGE_CTRL, false);

    // A building with a weapon gets no attack on open ground from the key.
    BuildingClass* turret = new BuildingClass(0, 1);
    BuildingTypeClass::Type_By_Index(0)->Primary = WeaponTypes.Active_Ptr(0);
    ++ScenarioInitDepth;  // standing finished, on a cell the player has not seen
    ASSERT_TRUE(turret->Unlimbo(Cell_Center_Coord(Cell_At(40, 40)), 0));
    --ScenarioInitDepth;
    Key(USAGE_CTRL, true);
    EXPECT_NE(turret->TechnoClass::Action_On_Cell(Cell_At(41, 41)), ACTION_ATTACK);
    Key(USAGE_CTRL, false);
}

TEST_F(Orders, AssignedMissionsBecomeEvents)
{
    UnitClass* tank = Placed_Unit(1, 1, Cell_At(20, 20));
    TARGET there = Cell_As_Target(Cell_At(30, 30));
    EXPECT_TRUE(tank->Player_Assign_Mission(MISSION_MOVE, TARGET_NONE, there));
    ASSERT_EQ(OutList.Count, 1);
    EXPECT_EQ(OutList[0].Type, EventClass::MEGAMISSION);
    EXPECT_EQ(OutList[0].Word_At(5), As_Target(tank));
    EXPECT_EQ(OutList[0].Byte_At(9), MISSION_MOVE);
    EXPECT_EQ(OutList[0].Word_At(14), there);
    // Only the event changes the mission, on its frame.
    EXPECT_NE(tank->MissionQueue, MISSION_MOVE);

    // A queue-move key makes a move a queued move, but not an attack.
    Key(USAGE_ALT, true);
    EXPECT_TRUE(tank->Player_Assign_Mission(MISSION_MOVE, TARGET_NONE, there));
    EXPECT_EQ(OutList[1].Byte_At(9), MISSION_QMOVE);
    EXPECT_TRUE(tank->Player_Assign_Mission(MISSION_ATTACK, there, TARGET_NONE));
    EXPECT_EQ(OutList[2].Byte_At(9), MISSION_ATTACK);
    Key(USAGE_ALT, false);

    // A group in formation sends its speed with the order.
    FormMove = true;
    FormSpeed = 1;
    FormMaxSpeed = 40;
    EXPECT_TRUE(tank->Player_Assign_Mission(MISSION_MOVE, TARGET_NONE, there));
    EXPECT_EQ(OutList[3].Type, EventClass::MEGAMISSION_FORMATION);
    EXPECT_EQ(OutList[3].Byte_At(18), 1);
    EXPECT_EQ(OutList[3].Byte_At(19), 40);
    FormMove = false;

    // A full ring drops the order.
    while (OutList.Count < OUT_LIST_SIZE) OutList.Add(EventClass());
    EXPECT_FALSE(tank->Player_Assign_Mission(MISSION_MOVE, TARGET_NONE, there));
}
