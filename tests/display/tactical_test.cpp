// The mouse over the battlefield: the action and cursor for what lies under
// it, clicks that select and order, the band and the right press, and how
// near the base a building may be placed.
#include <gtest/gtest.h>

#include "display/tactical.h"

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "effects/anim.h"
#include "model/fightfixture.h"
#include "shell/event.h"
#include "shell/shellfixture.h"
#include "units/unit.h"

namespace {

// Two of the player's tanks and an enemy one near by, another enemy far
// away; everything discovered, the view at the map's corner.
struct Battlefield : FightWorld {
    Battlefield()
    {
        UnitTypeClass* tank = UnitTypeClass::Type_By_Index(2);
        tank->Primary = Gun;
        tank->MaxAmmo = -1;
        Tank = Place_Unit(2, 1, 10, 10);
        Wingman = Place_Unit(2, 1, 12, 10);
        Foe = Place_Unit(2, 2, 13, 11);
        Far = Place_Unit(2, 2, 40, 40);
        for (UnitClass* unit : {Tank, Wingman, Foe, Far}) {
            if (unit != nullptr) unit->IsDiscoveredByPlayer = 1;
        }
        Map.TacticalCoord = 0;
        Map.TacLeptonWidth = 20 * 256;
        Map.TacLeptonHeight = 16 * 256;
        Map.IsSellMode = Map.IsRepairMode = 0;
        Map.SpecialTargetMode = -1;
        Map.PendingObjectPtr = nullptr;
        Map.PendingObject = nullptr;
        OutList.Clear();
    }
    ~Battlefield()
    {
        OutList.Clear();
        Map.IsSellMode = Map.IsRepairMode = Map.IsBandBox = Map.IsBandPending = 0;
        Map.SpecialTargetMode = -1;
    }
    // The view pixel of a cell's centre (the view's corner at the map's).
    static int Pixel(int cells) { return cells * 24 + 12; }

    UnitClass* Tank;
    UnitClass* Wingman;
    UnitClass* Foe;
    UnitClass* Far;
};

}  // namespace

TEST(MouseActions, TheActionAndItsCursorFollowTheSelectionAndWhatLiesUnderTheMouse)
{
    Battlefield world;
    ASSERT_TRUE(world.Tank && world.Wingman && world.Foe && world.Far);
    enum Selection { NONE, TANK, BOTH };
    enum Mode { PLAIN, SELL, REPAIR, NUKE, PARA_BOMB, CHRONO_TARGET };
    struct Row {
        const char* What;
        Selection Selected;
        Mode Kind;
        UnitClass* Battlefield::*Under;  // null: the cell alone
        int X, Y;
        bool Shrouded;
        int Action;
        int Cursor;
    };
    const Row rows[] = {
        {"nothing selected, an own tank", NONE, PLAIN, &Battlefield::Tank, 10, 10, false, ACTION_SELECT, 21},
        {"nothing selected, an enemy tank", NONE, PLAIN, &Battlefield::Foe, 13, 11, false, ACTION_SELECT, 21},
        {"nothing selected, open ground", NONE, PLAIN, nullptr, 20, 20, false, ACTION_NONE, 0},
        {"a tank, open ground", TANK, PLAIN, nullptr, 20, 20, false, ACTION_MOVE, 18},
        {"a tank, ground under the shroud", TANK, PLAIN, nullptr, 20, 20, true, ACTION_MOVE, 18},
        // A tank has nothing of its own to do: it cannot move there.
        {"a tank, itself", TANK, PLAIN, &Battlefield::Tank, 10, 10, false, ACTION_NOMOVE, 17},
        {"a tank, another own tank", TANK, PLAIN, &Battlefield::Wingman, 12, 10, false, ACTION_SELECT, 21},
        {"a tank alone, an enemy in range", TANK, PLAIN, &Battlefield::Foe, 13, 11, false, ACTION_ATTACK, 37},
        {"a tank alone, an enemy out of range", TANK, PLAIN, &Battlefield::Far, 40, 40, false, ACTION_ATTACK, 22},
        {"two tanks, an enemy in range", BOTH, PLAIN, &Battlefield::Foe, 13, 11, false, ACTION_ATTACK, 22},
        {"sell mode, open ground", NONE, SELL, nullptr, 20, 20, false, 13, 27},
        {"sell mode, under the shroud", NONE, SELL, nullptr, 20, 20, true, 13, 27},
        {"sell mode, an enemy tank", NONE, SELL, &Battlefield::Foe, 13, 11, false, 13, 27},
        {"repair mode, an own tank", NONE, REPAIR, &Battlefield::Tank, 10, 10, false, 14, 26},
        {"aiming the missile", NONE, NUKE, nullptr, 20, 20, false, 20, 30},
        {"aiming the parachute bomb", NONE, PARA_BOMB, &Battlefield::Foe, 13, 11, false, 16, 31},
        {"the chronosphere without a unit", NONE, CHRONO_TARGET, nullptr, 20, 20, false, ACTION_NOMOVE, 17},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        Unselect_All();
        if (row.Selected != NONE) { ASSERT_TRUE(world.Tank->Select()); }
        if (row.Selected == BOTH) { ASSERT_TRUE(world.Wingman->Select()); }
        Map.IsSellMode = row.Kind == SELL;
        Map.IsRepairMode = row.Kind == REPAIR;
        Map.SpecialTargetMode = row.Kind == NUKE ? 1 : row.Kind == PARA_BOMB ? 3 : row.Kind == CHRONO_TARGET ? 9 : -1;
        world.Player->ChronoObject = TARGET_NONE;
        ObjectClass* under = row.Under != nullptr ? world.*row.Under : nullptr;
        CELL cell = FightWorld::Cell(row.X, row.Y);
        ActionType action = Map.Mouse_Action(cell, row.Shrouded, row.Shrouded ? nullptr : under);
        EXPECT_EQ(action, row.Action);
        // Hovering shows the action's cursor.
        Map.On_Left_Up(cell, row.Shrouded, row.Shrouded ? nullptr : under, action, false);
        EXPECT_EQ(Map.Get_Mouse_Shape(), row.Cursor);
    }
}

TEST(MouseActions, EveryCodeHasItsCursorRevealedAndUnderTheShroud)
{
    const int normal[33] = {0,  18, 17, 19, 20, 22, 22, 21, 21, 19, 25, 23, 24, 27, 26, 32, 31,
                            31, 31, 29, 30, 31, 31, 18, 31, 31, 33, 34, 35, 36, 38, 39, 40};
    const int shrouded[33] = {0,  18, 18, 18, 18, 18, 18, 18, 18, 18, 26, 27, 27, 27, 26, 18, 31,
                              31, 31, 29, 30, 31, 31, 18, 31, 31, 33, 34, 0,  0,  38, 39, 40};
    for (int code = 0; code < 33; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(Action_Cursor_Shape(code, false), normal[code]);
        EXPECT_EQ(Action_Cursor_Shape(code, true), shrouded[code]);
    }
    // An aircraft that cannot go somewhere under the shroud says so; codes
    // past the table show nothing, or the move cursor under the shroud.
    EXPECT_EQ(Action_Cursor_Shape(ACTION_NOMOVE, true, true), 17);
    EXPECT_EQ(Action_Cursor_Shape(33, false), 0);
    EXPECT_EQ(Action_Cursor_Shape(33, true), 18);
}

TEST(MouseActions, ClicksSelectOrderThroughEventsAndTheRightPressUnselects)
{
    Battlefield world;
    ASSERT_TRUE(world.Tank && world.Foe);
    CELL tank_cell = FightWorld::Cell(10, 10);
    // A click on the own tank selects it and orders nothing.
    ActionType action = Map.Mouse_Action(tank_cell, false, world.Tank);
    Map.On_Left_Press(Battlefield::Pixel(10), Battlefield::Pixel(10));
    Map.On_Left_Held(Battlefield::Pixel(10) + 3, Battlefield::Pixel(10) - 4);  // too little for a band
    EXPECT_FALSE(Map.IsBandBox);
    Map.On_Left_Release(tank_cell, Battlefield::Pixel(10), Battlefield::Pixel(10), world.Tank, action, false);
    EXPECT_TRUE(world.Tank->IsSelected);
    EXPECT_EQ(CurrentObject.Count(), 1);
    EXPECT_EQ(OutList.Count, 0);

    // A click on open ground queues the move as an event and moves nothing.
    CELL goal = FightWorld::Cell(20, 14);
    COORDINATE before = world.Tank->Coord;
    action = Map.Mouse_Action(goal, false, nullptr);
    ASSERT_EQ(action, ACTION_MOVE);
    Map.On_Left_Release(goal, Battlefield::Pixel(20), Battlefield::Pixel(14), nullptr, action, false);
    // The click's flash goes first, for the player's house, in the goal
    // cell.
    ASSERT_EQ(OutList.Count, 2);
    const EventClass& flash = OutList[0];
    EXPECT_EQ(flash.Type, EventClass::ANIMATION);
    EXPECT_EQ(flash.Byte_At(5), ANIM_MOVE_FLASH);
    EXPECT_EQ(int8_t(flash.Byte_At(6)), PlayerPtr->Type_Number());
    EXPECT_EQ(Cell_Of_Coord(flash.Word_At(7)), goal);
    const EventClass& move = OutList[1];
    EXPECT_EQ(move.Type, EventClass::MEGAMISSION);
    EXPECT_EQ(move.Word_At(5), As_Target(world.Tank));
    EXPECT_EQ(move.Byte_At(9), MISSION_MOVE);
    EXPECT_EQ(move.Word_At(14), Cell_As_Target(goal));
    EXPECT_EQ(world.Tank->Coord, before);

    // A click on the enemy queues the attack on it.
    action = Map.Mouse_Action(FightWorld::Cell(13, 11), false, world.Foe);
    ASSERT_EQ(action, ACTION_ATTACK);
    Map.On_Left_Release(FightWorld::Cell(13, 11), Battlefield::Pixel(13), Battlefield::Pixel(11), world.Foe, action,
                        false);
    ASSERT_EQ(OutList.Count, 3);
    EXPECT_EQ(OutList[2].Byte_At(9), MISSION_ATTACK);
    EXPECT_EQ(OutList[2].Word_At(10), As_Target(world.Foe));

    // The right press unselects, unless a mode or an aim is to be ended first.
    Map.IsSellMode = 1;
    Map.On_Right_Press();
    EXPECT_FALSE(Map.IsSellMode);
    EXPECT_TRUE(world.Tank->IsSelected);
    Map.SpecialTargetMode = 3;
    Map.On_Right_Press();
    EXPECT_EQ(Map.SpecialTargetMode, -1);
    EXPECT_TRUE(world.Tank->IsSelected);
    Map.On_Right_Press();
    EXPECT_EQ(CurrentObject.Count(), 0);
}

TEST(MouseActions, ABandSelectsTheOwnUnitsInsideIt)
{
    Battlefield world;
    ASSERT_TRUE(world.Tank && world.Wingman && world.Foe);
    // Sell mode never starts a band.
    Map.IsSellMode = 1;
    Map.On_Left_Press(Battlefield::Pixel(9), Battlefield::Pixel(9));
    EXPECT_FALSE(Map.IsBandPending);
    Map.IsSellMode = 0;

    // From above the first tank to below the enemy, past the second: both
    // own tanks, not the enemy.
    Map.On_Left_Press(Battlefield::Pixel(9), Battlefield::Pixel(9));
    EXPECT_TRUE(Map.IsBandPending);
    Map.On_Left_Held(Battlefield::Pixel(9) + 5, Battlefield::Pixel(9));
    EXPECT_TRUE(Map.IsBandBox);
    Map.On_Left_Held(Battlefield::Pixel(14), Battlefield::Pixel(12));
    EXPECT_EQ(Map.BandNewX, Battlefield::Pixel(14));
    Map.On_Left_Release(FightWorld::Cell(14, 12), Battlefield::Pixel(14), Battlefield::Pixel(12), nullptr,
                        ACTION_NONE, false);
    EXPECT_FALSE(Map.IsBandBox);
    EXPECT_FALSE(Map.IsBandPending);
    EXPECT_TRUE(world.Tank->IsSelected);
    EXPECT_TRUE(world.Wingman->IsSelected);
    EXPECT_FALSE(world.Foe->IsSelected);
    EXPECT_EQ(OutList.Count, 0);

    // A band dragged past the view's edge ends at the edge.
    Map.On_Left_Press(Battlefield::Pixel(1), Battlefield::Pixel(1));
    Map.On_Left_Held(2000, -50);
    EXPECT_EQ(Map.BandNewX, 20 * 24 - 1);
    EXPECT_EQ(Map.BandNewY, 0);
    Map.IsBandBox = Map.IsBandPending = 0;
}

TEST(MouseActions, ABandThatLeavesTheViewEndsThereAndSelects)
{
    Battlefield world;
    ASSERT_TRUE(world.Tank && world.Wingman && world.Foe);
    Map.On_Left_Press(Battlefield::Pixel(9), Battlefield::Pixel(9));
    Map.On_Left_Held(Battlefield::Pixel(14), Battlefield::Pixel(12));
    ASSERT_TRUE(Map.IsBandBox);
    int key = 0;
    Map.Update(key, Map.TacPixelX + Battlefield::Pixel(14), Map.TacPixelY + Battlefield::Pixel(12));
    EXPECT_TRUE(Map.IsBandBox);
    EXPECT_FALSE(world.Tank->IsSelected);
    // Out below the view: the band ends on the bottom edge.
    Map.Update(key, Map.TacPixelX + Battlefield::Pixel(14), Map.TacPixelY + 16 * 24 + 30);
    EXPECT_FALSE(Map.IsBandBox);
    EXPECT_FALSE(Map.IsBandPending);
    EXPECT_TRUE(world.Tank->IsSelected);
    EXPECT_TRUE(world.Wingman->IsSelected);
    EXPECT_FALSE(world.Foe->IsSelected);
    EXPECT_EQ(OutList.Count, 0);
}

TEST(MouseActions, ABuildingIsPlacedOnlyNearTheBase)
{
    Battlefield world;
    BuildingTypeClass::Populate_Heap();
    BuildingTypeClass* power = BuildingTypeClass::Type_By_Index(BuildingTypeClass::Type_From_Name("POWR"));
    BuildingTypeClass* sandbags = BuildingTypeClass::Type_By_Index(BuildingTypeClass::Type_From_Name("SBAG"));
    BuildingTypeClass* yard = BuildingTypeClass::Type_By_Index(BuildingTypeClass::Type_From_Name("FACT"));
    ASSERT_TRUE(power && sandbags && yard && sandbags->IsWall);
    // A 2 x 2 footprint whose top left cell is (19, 19).
    static const int16_t square[] = {0, 1, 128, 129, REFRESH_EOL};
    Map.Set_Cursor_Shape(square);
    Map.CursorCell = FightWorld::Cell(20, 20);
    Map.PendingHouse = int8_t(world.Player->Class->ID);
    // No type, a type that is no building, the editor: always.
    EXPECT_TRUE(Map.Passes_Proximity_Check(nullptr));
    EXPECT_TRUE(Map.Passes_Proximity_Check(UnitTypeClass::Type_By_Index(2)));
    EditorMode = true;
    EXPECT_TRUE(Map.Passes_Proximity_Check(power));
    EditorMode = false;
    // Adjacent 1: nothing near.
    EXPECT_FALSE(Map.Passes_Proximity_Check(power));
    // A cell of the house beside the footprint lets walls join it.
    Map[FightWorld::Cell(21, 19)].OwnerHouse = Map.PendingHouse;
    EXPECT_TRUE(Map.Passes_Proximity_Check(sandbags));
    EXPECT_FALSE(Map.Passes_Proximity_Check(power));
    Map[FightWorld::Cell(21, 19)].OwnerHouse = -1;
    // A base building of the house two cells off (a neighbour's side
    // neighbour), not three.
    BuildingClass* base = new BuildingClass(yard->Type, world.Player->Class->ID);
    ASSERT_NE(base, nullptr);
    base->IsInLimbo = 0;
    base->Coord = FightWorld::Centre(22, 19);
    Map[FightWorld::Cell(22, 19)].Occupy_Down(base);
    EXPECT_TRUE(Map.Passes_Proximity_Check(power));
    yard->IsBaseNormal = 0;
    EXPECT_FALSE(Map.Passes_Proximity_Check(power));
    yard->IsBaseNormal = 1;
    Map[FightWorld::Cell(22, 19)].Occupy_Up(base);
    base->Coord = FightWorld::Centre(23, 19);
    Map[FightWorld::Cell(23, 19)].Occupy_Down(base);
    EXPECT_FALSE(Map.Passes_Proximity_Check(power));
    // Footprint cells off the playfield refuse at once.
    Map.CursorCell = FightWorld::Cell(1, 1);
    EXPECT_FALSE(Map.Passes_Proximity_Check(sandbags));
    // Further reach: within Adjacent cells of a base building's edge.
    Map.CursorCell = FightWorld::Cell(20, 20);
    power->Adjacent = 3;
    int edge = (yard->Width() + yard->Height()) / 2;
    base->Coord = FightWorld::Centre(40, 20);
    EXPECT_FALSE(Map.Passes_Proximity_Check(power));
    // Its coordinate is its corner: its centre in that cell.
    base->Coord = FightWorld::Centre(20 + 3 + edge, 20) - XY_Coord(384, 384);
    EXPECT_TRUE(Map.Passes_Proximity_Check(power));
    base->IsInLimbo = 1;
    EXPECT_FALSE(Map.Passes_Proximity_Check(power));
    Map[FightWorld::Cell(23, 19)].Occupy_Up(base);
    delete base;
    power->Adjacent = 1;
    Map.Set_Cursor_Shape(nullptr);
    Map.PendingHouse = -1;
}

TEST(MouseActions, TheNextAndPreviousObjectGoRoundTheOwnUnits)
{
    Battlefield world;
    ASSERT_TRUE(world.Tank && world.Wingman);
    ObjectClass* first = Map.Next_Object(nullptr);
    ASSERT_NE(first, nullptr);
    ObjectClass* second = Map.Next_Object(first);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    for (ObjectClass* object : {first, second}) EXPECT_TRUE(object == world.Tank || object == world.Wingman);
    EXPECT_EQ(Map.Next_Object(second), first);
    EXPECT_EQ(Map.Prev_Object(first), second);
    EXPECT_EQ(Map.Prev_Object(nullptr), second);
}

// Before any map is read (or after a game freed it) the cells do not exist:
// clicks and hovering over the view's rectangle find no cell and do nothing.
TEST(MouseActions, InputOverTheViewBeforeAnyMapIsReadDoesNothing)
{
    GameScreen screen(false);
    bool had_cells = Map.Is_Valid_Cell(0);
    Map.Free_Cells();
    Map.TacticalCoord = 0;
    Map.TacPixelX = 0;
    Map.TacPixelY = 16;
    Map.TacLeptonWidth = 20 * 256;
    Map.TacLeptonHeight = 16 * 256;
    const int saved[4] = {TacticalGadget.X, TacticalGadget.Y, TacticalGadget.Width, TacticalGadget.Height};
    TacticalGadget.X = 0;
    TacticalGadget.Y = 16;
    TacticalGadget.Width = 480;
    TacticalGadget.Height = 384;
    OutList.Clear();
    CELL cursor = Map.CursorCell;

    for (int button : {1, 3}) {
        for (auto kind : {platform::InputEvent::POINTER_MOVE, platform::InputEvent::BUTTON_DOWN,
                          platform::InputEvent::BUTTON_UP}) {
            platform::InputEvent event;
            event.Kind = kind;
            event.Button = uint8_t(button);
            event.X = 100;
            event.Y = 100;
            platform::Inject_Input_Event(event);
        }
    }
    for (int pass = 0; pass < 8; ++pass) TacticalGadget.Input();
    int key = 0;
    EXPECT_TRUE(TacticalGadget.Do_Action(MOUSE_LEFT_UP, key));
    EXPECT_EQ(Map.CursorCell, cursor);
    EXPECT_EQ(OutList.Count, 0);
    EXPECT_FALSE(Map.IsBandPending);

    TacticalGadget.X = saved[0];
    TacticalGadget.Y = saved[1];
    TacticalGadget.Width = saved[2];
    TacticalGadget.Height = saved[3];
    GadgetClass::StickyGadget = nullptr;
    GadgetClass::LastList = nullptr;
    if (had_cells) {
        Map.Alloc_Cells();
        Map.Init_Cells();
    }
}
