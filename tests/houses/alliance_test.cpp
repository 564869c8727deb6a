// Alliances: one-sided when made, mutual when ended, with the set-up,
// defeat, special-side, debug and multiplayer rules and their messages.
#include <gtest/gtest.h>

#include <string>

#include "buildings/building.h"
#include "houses/house.h"
#include "houses/housefixture.h"
#include "editor/mapedit.h"
#include "model/logic.h"
#include "shell/format.h"
#include "shell/lookups.h"
#include "shell/rules.h"
#include "ui/msglist.h"
#include "units/unit.h"

namespace {

class Alliances : public ::testing::Test {
protected:
    void SetUp() override
    {
        Red = HouseClass::Create(HOUSE_MULTI1);
        Blue = HouseClass::Create(HOUSE_MULTI2);
        ASSERT_TRUE(Red && Blue);
        std::strcpy(Red->PlayerName, "Red");
        std::strcpy(Blue->PlayerName, "Blue");
    }
    HouseWorld World;
    HouseClass* Red = nullptr;
    HouseClass* Blue = nullptr;
};

TEST_F(Alliances, ANewHouseIsItsOwnAllyAndNoneIsNobodys)
{
    EXPECT_TRUE(Red->Is_Ally(Red));
    EXPECT_TRUE(Red->Is_Ally(HOUSE_MULTI1));
    EXPECT_FALSE(Red->Is_Ally(Blue));
    EXPECT_FALSE(Red->Is_Ally(HOUSE_NO_HOUSE));
    EXPECT_FALSE(Red->Is_Ally(static_cast<const HouseClass*>(nullptr)));
    EXPECT_FALSE(Red->Is_Ally(static_cast<const ObjectClass*>(nullptr)));
    UnitClass* tank = new UnitClass(1, HOUSE_MULTI1);
    ASSERT_NE(tank, nullptr);
    EXPECT_TRUE(Red->Is_Ally(tank));
    EXPECT_FALSE(Blue->Is_Ally(tank));
    // Ending its alliance with itself is refused.
    Red->Make_Enemy(HOUSE_MULTI1);
    EXPECT_TRUE(Red->Is_Ally(Red));
}

TEST_F(Alliances, DefeatAndTheSpecialSideOutsideTheSetUp)
{
    Red->IsDefeated = 1;
    Red->Make_Ally(HOUSE_MULTI2);
    EXPECT_FALSE(Red->Is_Ally(Blue));
    Blue->Make_Ally(HOUSE_SPECIAL);
    EXPECT_FALSE(Blue->Is_Ally(HOUSE_SPECIAL));
    EXPECT_EQ(Blue->Settings.Allies, 0u);

    // During the set-up both are allowed and remembered for the section.
    ScenarioInitDepth = 1;
    Red->Make_Ally(HOUSE_MULTI2);
    Blue->Make_Ally(HOUSE_SPECIAL);
    Blue->Make_Ally(HOUSE_MULTI1);
    EXPECT_TRUE(Red->Is_Ally(Blue));
    EXPECT_TRUE(Blue->Is_Ally(HOUSE_SPECIAL));
    EXPECT_EQ(Blue->Settings.Allies, House_Bit(HOUSE_SPECIAL) | House_Bit(HOUSE_MULTI1));
    // Ending one removes only that bit, on both sides.
    Blue->Make_Enemy(HOUSE_MULTI1);
    EXPECT_EQ(Blue->Settings.Allies, House_Bit(HOUSE_SPECIAL));
    EXPECT_FALSE(Red->Is_Ally(Blue));
    EXPECT_EQ(Red->Settings.Allies, 0u);
    EXPECT_EQ(MessageList.Num_Messages(), 0);  // no message while setting up
}

TEST_F(Alliances, MultiplayerAllyingDropsTargetsAndIsOneSided)
{
    Session.Type = GAME_IPX;
    UnitClass* hunter = new UnitClass(2, HOUSE_MULTI1);
    UnitClass* prey = new UnitClass(3, HOUSE_MULTI2);
    UnitClass* waiting = new UnitClass(2, HOUSE_MULTI1);  // in limbo: keeps its target
    ASSERT_TRUE(hunter && prey && waiting);
    hunter->IsInLimbo = 0;
    hunter->Target = As_Target(prey);
    waiting->Target = As_Target(prey);
    Logic.Add(hunter);
    Logic.Add(waiting);
    Red->Make_Ally(HOUSE_MULTI2);
    Logic.Clear();
    EXPECT_TRUE(Red->Is_Ally(Blue));
    EXPECT_FALSE(Blue->Is_Ally(Red));
    EXPECT_EQ(hunter->Target, TARGET_NONE);
    EXPECT_EQ(waiting->Target, As_Target(prey));
    ASSERT_EQ(MessageList.Num_Messages(), 1);
    const PlainLabelClass* line = MessageList.Get_Message(0);
    EXPECT_STREQ(line->Text, "Red has allied with Blue.");
    EXPECT_EQ(line->Scheme, &ColorSchemes[Red->ColorScheme]);
    EXPECT_EQ(line->Style, 0x4046u);
    EXPECT_EQ(line->UserData1 - Current_Tick(), 1200u);

    // The other side allies too, then the first ends it: both sides end.
    Blue->Make_Ally(HOUSE_MULTI1);
    Red->Make_Enemy(HOUSE_MULTI2);
    EXPECT_FALSE(Red->Is_Ally(Blue));
    EXPECT_FALSE(Blue->Is_Ally(Red));
    ASSERT_EQ(MessageList.Num_Messages(), 3);
    EXPECT_STREQ(MessageList.Get_Message(2)->Text, "Red has declared war on Blue.");
    EXPECT_EQ(MessageList.Get_Message(2)->UserData1 - Current_Tick(), 600u);
    // Ending what is not an alliance says nothing.
    Red->Make_Enemy(HOUSE_MULTI2);
    EXPECT_EQ(MessageList.Num_Messages(), 3);
}

TEST_F(Alliances, AlliedWithThePlayerItsBaseIsRevealed)
{
    Session.Type = GAME_IPX;
    PlayerPtr = Blue;
    Map.ArrayCellCount = MAP_CELL_TOTAL;
    Map.Alloc_Cells();
    Map.Set_Map_Dimensions(1, 1, 126, 126);
    BuildingTypeClass::Type_By_Index(12)->Sight = 3;
    BuildingClass* refinery = new BuildingClass(12, HOUSE_MULTI1);
    BuildingClass* waiting = new BuildingClass(12, HOUSE_MULTI1);  // in limbo: reveals nothing
    ASSERT_TRUE(refinery && waiting);
    const CELL at = 60 + 60 * MAP_CELL_W;
    refinery->Coord = Cell_Center_Coord(at);
    refinery->IsInLimbo = 0;
    waiting->Coord = Cell_Center_Coord(20 + 20 * MAP_CELL_W);
    Red->Make_Ally(HOUSE_MULTI2);
    EXPECT_TRUE(Map[at].IsRevealed);
    EXPECT_TRUE(Map[at + 3].IsRevealed);
    EXPECT_FALSE(Map[at + 5].IsRevealed);
    EXPECT_FALSE(Map[20 + 20 * MAP_CELL_W].IsRevealed);
    // Allied with another house, the player sees nothing new.
    Red->Make_Enemy(HOUSE_MULTI2);
    HouseClass* third = HouseClass::Create(HOUSE_MULTI3);
    ASSERT_NE(third, nullptr);
    refinery->Coord = Cell_Center_Coord(at + 40);
    Red->Make_Ally(HOUSE_MULTI3);
    EXPECT_FALSE(Map[at + 40].IsRevealed);
}

TEST_F(Alliances, TheDebugSwitchMakesAlliancesMutualOnlyInSinglePlayer)
{
    DebugEnabled = true;
    Red->Make_Ally(HOUSE_MULTI2);
    EXPECT_TRUE(Blue->Is_Ally(Red));
    EXPECT_EQ(MessageList.Num_Messages(), 2);  // each side's
    Red->Make_Enemy(HOUSE_MULTI2);
    // In a multiplayer game the switch is one machine's own and changes
    // nothing of the game.
    Session.Type = GAME_INTERNET;
    Red->Make_Ally(HOUSE_MULTI2);
    EXPECT_FALSE(Blue->Is_Ally(Red));
    // Without the switch, a single-player alliance shows no message.
    Session.Type = GAME_NORMAL;
    DebugEnabled = false;
    MessageList.Clear();
    Blue->Make_Ally(HOUSE_MULTI1);
    EXPECT_TRUE(Blue->Is_Ally(Red));
    EXPECT_EQ(MessageList.Num_Messages(), 0);
}

TEST_F(Alliances, TheMessageFormatsOnlyTakeTwoTexts)
{
    // A replaced text table whose alliance text asks for a number is shown
    // as it stands, never read past its arguments.
    EXPECT_EQ(Format_Text("%s and %d", "Red", "Blue"), "%s and %d");
    EXPECT_EQ(Format_Text("%s has allied with %s.", "Red", "Blue"), "Red has allied with Blue.");
    EXPECT_EQ(Format_Text("%s %s %s", "Red", "Blue"), "%s %s %s");
    Session.Type = GAME_IPX;
    SystemStrings = nullptr;  // no table: the message is empty, nothing breaks
    Red->Make_Ally(HOUSE_MULTI2);
    ASSERT_EQ(MessageList.Num_Messages(), 1);
    EXPECT_STREQ(MessageList.Get_Message(0)->Text, "");
}

}  // namespace

namespace {

TEST_F(Alliances, TheFirstEndStateStandsButLosingOverridesAWin)
{
    Rules.SavourDelay = FixedClass(1, 1);  // a minute: 900 frames
    EXPECT_TRUE(Red->Set_Winner());
    EXPECT_EQ(Red->EndTimer.Value(), 900u);
    EXPECT_FALSE(Red->Set_Defeated());  // already winning
    EXPECT_TRUE(Red->Set_Loser());       // the surrender takes the win away
    EXPECT_FALSE(Red->IsWinning);
    EXPECT_FALSE(Red->Set_Winner());
    EXPECT_TRUE(Blue->Set_Defeated());
    EXPECT_FALSE(Blue->Set_Loser());  // a house already dying does not lose as well
    EXPECT_FALSE(Blue->IsLosing);
    Rules = RulesClass();
}

}  // namespace
