// The data kit's skirmish map started as a skirmish is started, in-process
// on the headless display and the manual clock: the session's player and
// computer players get the multiplayer houses and their start forces at
// the map's start places, the unused houses go, and the editor reads the
// same map with its houses but no forces.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "houses/house.h"
#include "net/session.h"
#include "shell/choose.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/scenfile.h"
#include "support/kitgame.h"
#include "tools/datakit/skirmish.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

// A started game in a copy of the data set with a skirmish set up: one
// person and three computer players at technology level 10.
class Skirmish : public testsupport::KitGameTest {
protected:
    Skirmish()
    {
        Skirmish_Session(2, true, 6);
        CurrentScenario.SyncRandom.Seed = 90210;
    }

    static UnitClass* Unit_Of(int house, const char* type)
    {
        for (int i = 0; i < Units.Count(); ++i) {
            UnitClass* unit = Units.Active_Ptr(i);
            if (unit->Owner() == house && std::strcmp(unit->Class->IniName, type) == 0) return unit;
        }
        return nullptr;
    }
};

bool Is_Start(CELL cell)
{
    for (int start : datakit::SKIRMISH_STARTS) {
        if (start == cell) return true;
    }
    return false;
}

}  // namespace

TEST_F(Skirmish, FourHousesStartAtFourStartPlacesAndTheOthersAreGone)
{
    ASSERT_TRUE(Read_Scenario_INI("SCM01EA.INI"));
    ASSERT_NE(PlayerPtr, nullptr);
    EXPECT_EQ(PlayerPtr->Type_Number(), HOUSE_MULTI1);
    EXPECT_TRUE(PlayerPtr->IsHuman);
    EXPECT_TRUE(PlayerPtr->IsPlayerControl);
    EXPECT_STREQ(PlayerPtr->PlayerName, "Local");
    std::set<CELL> starts;
    for (int house = HOUSE_MULTI1; house <= HOUSE_MULTI8; ++house) {
        const HouseClass* owner = HouseClass::Find_By_Type(house);
        if (house >= HOUSE_MULTI1 + 4) {
            EXPECT_EQ(owner, nullptr) << "unused house " << house;
            continue;
        }
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->IsHuman, house == HOUSE_MULTI1);
        EXPECT_EQ(owner->Available_Money(), 10000);
        const UnitClass* mcv = Unit_Of(house, "MCV");
        ASSERT_NE(mcv, nullptr) << house;
        CELL cell = Cell_Of_Coord(mcv->Center_Coord());
        EXPECT_TRUE(Is_Start(cell)) << cell;
        starts.insert(cell);
        int forces = 0;
        for (int i = 0; i < Units.Count(); ++i) forces += Units.Active_Ptr(i)->Owner() == house ? 1 : 0;
        for (int i = 0; i < Infantry.Count(); ++i) forces += Infantry.Active_Ptr(i)->Owner() == house ? 1 : 0;
        EXPECT_GE(forces, 1 + 6) << "the construction vehicle and at least one of each pick";
    }
    EXPECT_EQ(starts.size(), 4u);
    EXPECT_EQ(ScenarioInitDepth, 0);
}

TEST_F(Skirmish, TheEditorReadsTheHousesButNoForces)
{
    EditorMode = true;
    ASSERT_TRUE(Read_Scenario_INI("SCM01EA.INI"));
    EXPECT_EQ(Units.Count(), 0);
    EXPECT_EQ(Infantry.Count(), 0);
    for (int house = HOUSE_MULTI1; house <= HOUSE_MULTI8; ++house) {
        EXPECT_NE(HouseClass::Find_By_Type(house), nullptr) << "no house is removed in the editor";
    }
    EXPECT_EQ(PlayerPtr, HouseClass::Find_By_Type(HOUSE_MULTI1));
}
