// The game screen's keys in the kit's first mission, in-process: the base
// and next keys pick and centre, orders go out as command events, groups
// are made, picked and added with the digits and their modifiers, the view
// bookmarks store and return, and keys without a command stay unhandled.
#include <gtest/gtest.h>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/keyboard.h"
#include "model/foot.h"
#include "shell/cmdline.h"
#include "shell/debug.h"
#include "shell/event.h"
#include "shell/hotkeys.h"
#include "shell/scenario.h"
#include "shell/select.h"
#include "support/kitgame.h"
#include "ui/options.h"
#include "units/unit.h"

namespace {

class HotKeys : public testsupport::KitGameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Started);
        ASSERT_TRUE(Begin_First_Mission(false));
        ASSERT_NE(PlayerPtr, nullptr);
        Unselect_All();
        OutList.Clear();
    }
    void TearDown() override
    {
        Unselect_All();
        OutList.Clear();
    }
    static int Press(int key)
    {
        Handle_Hot_Keys(key);
        return key;
    }
    // The player's vehicles on the map.
    static std::vector<UnitClass*> Player_Units()
    {
        std::vector<UnitClass*> units;
        for (int i = 0; i < Units.Count(); ++i) {
            UnitClass* unit = Units.Active_Ptr(i);
            if (unit != nullptr && !unit->IsInLimbo && static_cast<HouseClass*>(unit->House) == PlayerPtr) {
                units.push_back(unit);
            }
        }
        return units;
    }
};

TEST_F(HotKeys, BaseAndNextPickAndCentre)
{
    Map.DesiredTacticalCoord = 0;
    EXPECT_EQ(Press(PlayerOptions.KeyBase), 0);
    ASSERT_EQ(CurrentObject.Count(), 1);
    ASSERT_EQ(CurrentObject[0]->What_Am_I(), RTTI_BUILDING);
    EXPECT_EQ(static_cast<BuildingClass*>(CurrentObject[0])->Class->Type, BUILDING_FACT);
    EXPECT_NE(Map.DesiredTacticalCoord, 0u) << "the view goes to the yard";

    // Home with nothing picked is the base key too.
    Unselect_All();
    EXPECT_EQ(Press(PlayerOptions.KeyHome1), 0);
    ASSERT_EQ(CurrentObject.Count(), 1);
    ObjectClass* yard = CurrentObject[0];

    EXPECT_EQ(Press(PlayerOptions.KeyNext), 0);
    ASSERT_EQ(CurrentObject.Count(), 1);
    EXPECT_NE(CurrentObject[0], yard);
    ObjectClass* next = CurrentObject[0];
    // With a modifier the key goes back.
    EXPECT_EQ(Press(PlayerOptions.KeyNext | KN_SHIFT_BIT), 0);
    ASSERT_EQ(CurrentObject.Count(), 1);
    EXPECT_NE(CurrentObject[0], next);
}

TEST_F(HotKeys, OrdersGoOutAsEventsForWhatMayTakeThem)
{
    // Only a building picked: stop and guard order nothing.
    Press(PlayerOptions.KeyBase);
    for (int key : {PlayerOptions.KeyStop, PlayerOptions.KeyGuard}) EXPECT_EQ(Press(key), 0);
    EXPECT_EQ(OutList.Count, 0);

    std::vector<UnitClass*> units = Player_Units();
    ASSERT_GE(units.size(), 2u);
    Unselect_All();
    units[0]->Select();
    units[1]->Select();
    Press(PlayerOptions.KeyStop);
    ASSERT_EQ(OutList.Count, 2);
    EXPECT_EQ(OutList[0].Type, EventClass::IDLE);
    Press(PlayerOptions.KeyScatter);
    ASSERT_EQ(OutList.Count, 4);
    EXPECT_EQ(OutList[3].Type, EventClass::SCATTER);
    Press(PlayerOptions.KeyGuard);
    EXPECT_EQ(OutList.Count, 6);
    EXPECT_EQ(OutList[5].Type, EventClass::MEGAMISSION);
    // The options keys ask for the menu between frames.
    OutList.Clear();
    EXPECT_EQ(Press(PlayerOptions.KeyOption1), 0);
    ASSERT_EQ(OutList.Count, 1);
    EXPECT_EQ(OutList[0].Type, EventClass::OPTIONS);
    // A key without a command is left for others; a release does nothing.
    EXPECT_EQ(Press('q'), 'q');
    EXPECT_EQ(Press(PlayerOptions.KeyStop | KN_RLSE_BIT), PlayerOptions.KeyStop | KN_RLSE_BIT);
}

TEST_F(HotKeys, DigitsMakePickAndAddGroups)
{
    std::vector<UnitClass*> units = Player_Units();
    ASSERT_GE(units.size(), 3u);
    units[0]->Select();
    units[1]->Select();
    EXPECT_EQ(Press('1' | KN_CTRL_BIT), 0);  // assign group 0
    EXPECT_EQ(units[0]->Group, 0);
    EXPECT_EQ(units[1]->Group, 0);
    EXPECT_EQ(units[2]->Group, 255);
    Unselect_All();
    units[2]->Select();
    Press('2' | KN_CTRL_BIT);
    EXPECT_EQ(units[2]->Group, 1);

    // A digit picks its group in place of another group's units.
    Press('1');
    EXPECT_EQ(CurrentObject.Count(), 2);
    EXPECT_FALSE(units[2]->IsSelected);
    // Shift adds; alt picks and centres.
    Press('2' | KN_SHIFT_BIT);
    EXPECT_EQ(CurrentObject.Count(), 3);
    Unselect_All();
    Map.DesiredTacticalCoord = 0;
    Press('2' | KN_ALT_BIT | KN_VK_BIT);
    EXPECT_EQ(CurrentObject.Count(), 1);
    EXPECT_TRUE(units[2]->IsSelected);
    EXPECT_NE(Map.DesiredTacticalCoord, 0u);
    // Assigning an empty selection empties the group.
    Unselect_All();
    Press('1' | KN_CTRL_BIT);
    EXPECT_EQ(units[0]->Group, 255);
    EXPECT_EQ(units[1]->Group, 255);

    // The formation key puts the picked group's members in formation
    // round its centre, and takes them out again.
    units[0]->Select();
    units[1]->Select();
    Press('3' | KN_CTRL_BIT);
    EXPECT_EQ(Press(PlayerOptions.KeyFormation), 0);
    EXPECT_NE(units[0]->FormationXOffset, FORMATION_NONE);
    EXPECT_NE(units[1]->FormationYOffset, FORMATION_NONE);
    Press(PlayerOptions.KeyFormation);
    EXPECT_EQ(units[0]->FormationXOffset, FORMATION_NONE);
}

TEST_F(HotKeys, BookmarksStoreTheViewAndGoBack)
{
    COORDINATE here = Map.TacticalCoord;
    EXPECT_EQ(Press(PlayerOptions.KeyBookmark1 | KN_CTRL_BIT), 0);
    EXPECT_EQ(CurrentScenario.ViewBookmarks[0], Cell_Of_Coord(here));
    Press(PlayerOptions.KeyBase);
    ASSERT_NE(Cell_Of_Coord(Map.DesiredTacticalCoord), Cell_Of_Coord(here));
    Press(PlayerOptions.KeyBookmark1);
    EXPECT_EQ(Cell_Of_Coord(Map.DesiredTacticalCoord), Cell_Of_Coord(here));
}

// Money and the won mission come only with the switches that allow them.
TEST_F(HotKeys, DebugMoneyAndTheCheatWinOnlyWithTheirSwitches)
{
    int credits = PlayerPtr->Credits;
    Press(0x16D);
    Press(0x1477);
    EXPECT_EQ(PlayerPtr->Credits, credits);
    EXPECT_FALSE(PlayerPtr->IsWinning);
    DebugEnabled = CheatKeysEnabled = true;
    Press(0x16D);
    EXPECT_EQ(PlayerPtr->Credits, credits + 10000);
    PlayerPtr->WinBlockers = 2;
    Press(0x1477);
    EXPECT_EQ(PlayerPtr->WinBlockers, 0);
    EXPECT_TRUE(PlayerPtr->IsWinning);
    DebugEnabled = CheatKeysEnabled = false;
}

}  // namespace
