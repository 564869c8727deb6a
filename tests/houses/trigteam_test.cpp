// Triggers and teams: the team actions, the team's leaving the map as an
// event, and the win hold of a type whose teams carry instances of it.
#include <gtest/gtest.h>

#include "houses/detach.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigfixture.h"
#include "display/display.h"
#include "units/unit.h"

namespace {

class TriggerTeams_ : public ::testing::Test {
protected:
    TriggerTeams_()
    {
        Ussr = HouseClass::Create(HOUSE_USSR);
        PlayerPtr = HouseClass::Create(HOUSE_GREECE);
        Tanks = new TeamTypeClass("tanks");
        Tanks->House = HOUSE_USSR;
        Tanks->Members[0].Class = UnitTypeClass::Type_By_Index(0);
        Tanks->Members[0].Count = 1;
        Tanks->ClassCount = 1;
        Tanks->MaxTeams = 0;
    }
    ~TriggerTeams_() override
    {
        TeamClass::Clear_All();
        TeamTypeClass::Clear_All();
    }

    TriggerWorld World;
    HouseClass* Ussr = nullptr;
    TeamTypeClass* Tanks = nullptr;
};

TEST_F(TriggerTeams_, TeamActionsCreateDestroyAndDeliver)
{
    TriggerActionClass create;
    create.Action = ACTION_CREATE_TEAM;
    create.Team = Tanks;
    // Outside the script the type's limit holds; the action makes one all
    // the same.
    EXPECT_EQ(Tanks->Create_Team(), nullptr);
    EXPECT_TRUE(create.Execute(Ussr, nullptr, -1, 0));
    EXPECT_TRUE(create.Execute(Ussr, nullptr, -1, 0));
    EXPECT_EQ(Teams.Count(), 2);
    EXPECT_EQ(ScenarioInitDepth, 0);
    TriggerActionClass destroy;
    destroy.Action = ACTION_DESTROY_ALL_TEAMS;
    destroy.Team = Tanks;
    EXPECT_TRUE(destroy.Execute(Ussr, nullptr, -1, 0));
    EXPECT_EQ(Teams.Count(), 0);
    // No team type: nothing, reported done.
    create.Team = QVPtr<TeamTypeClass>();
    EXPECT_TRUE(create.Execute(Ussr, nullptr, -1, 0));
    EXPECT_EQ(Teams.Count(), 0);

    // A reinforcement that cannot be delivered (a type wanting nothing)
    // fails, and its trigger fires again at the next offer.
    TeamTypeClass* empty = new TeamTypeClass("empty");
    empty->House = HOUSE_USSR;
    TriggerTypeClass* type = World.Type("reinforce", "0,2,0,0,8,-1,0,0,-1,0,7,-1,-1,0,0,-1,-1,-1");
    type->Action1.Team = empty;
    TriggerClass* trigger = TriggerClass::Instance_Of(type);
    ASSERT_NE(trigger, nullptr);
    EXPECT_FALSE(trigger->Check_And_Fire(EVENT_ANY));
    EXPECT_TRUE(trigger->IsActive);
    EXPECT_FALSE(trigger->Check_And_Fire(EVENT_ANY));
    EXPECT_TRUE(trigger->IsActive);
    // Its team type gone, the action has none and does nothing: done.
    Detach_From_All(uint32_t(RTTI_TEAMTYPE) << 24 | uint32_t(empty->ID));
    EXPECT_FALSE(type->Action1.Team.Is_Valid());
    EXPECT_TRUE(trigger->Check_And_Fire(EVENT_ANY));
}

TEST_F(TriggerTeams_, ATeamThatLeftTheMapWholeSatisfiesItsEvent)
{
    TriggerEventClass event;
    event.Event = EVENT_LEAVES_MAP;
    event.Team = Tanks;
    EventState state;
    EXPECT_FALSE(event.Test(EVENT_LEAVES_MAP, HOUSE_USSR, nullptr, false, state));
    ++ScenarioInitDepth;
    TeamClass* team = Tanks->Create_Team();
    --ScenarioInitDepth;
    ASSERT_NE(team, nullptr);
    EXPECT_FALSE(event.Test(EVENT_LEAVES_MAP, HOUSE_USSR, nullptr, false, state));
    team->IsMemberOffMap = 1;
    EXPECT_FALSE(event.Test(EVENT_LEAVES_MAP, HOUSE_GREECE, nullptr, false, state));  // another house's
    EXPECT_TRUE(event.Test(EVENT_LEAVES_MAP, HOUSE_USSR, nullptr, false, state));
    EXPECT_TRUE(state.IsTripped);
}

TEST_F(TriggerTeams_, ATeamLeavingTheMapIsOfferedToEveryLogicTriggerThoughFiredOnesLeaveTheList)
{
    // Three triggers waiting for the team to leave, each setting its own
    // global: the first and last go when they fire, the middle one stays.
    // The one moving into a gone trigger's place must still be offered.
    const char* texts[3] = {"0,2,0,0,23,-1,0,0,-1,0,28,-1,-1,1,0,-1,-1,-1",
                            "2,2,0,0,23,-1,0,0,-1,0,28,-1,-1,2,0,-1,-1,-1",
                            "0,2,0,0,23,-1,0,0,-1,0,28,-1,-1,3,0,-1,-1,-1"};
    TriggerClass* kept = nullptr;
    for (int i = 0; i < 3; ++i) {
        TriggerTypeClass* type = World.Type(("left" + std::to_string(i)).c_str(), texts[i]);
        ASSERT_NE(type, nullptr);
        type->Event1.Team = Tanks;
        TriggerClass* trigger = TriggerClass::Instance_Of(type);
        ASSERT_NE(trigger, nullptr);
        LogicTriggers.Add(trigger);
        if (i == 1) kept = trigger;
    }
    ++ScenarioInitDepth;
    TeamClass* team = Tanks->Create_Team();
    --ScenarioInitDepth;
    ASSERT_NE(team, nullptr);
    // Its last member drove off the map: the team ends on its next pass.
    team->IsFormed = 1;
    team->IsMemberOffMap = 1;
    team->Per_Tick_Logic();
    EXPECT_EQ(Teams.Count(), 0);
    for (int flag = 1; flag <= 3; ++flag) EXPECT_EQ(CurrentScenario.GlobalFlags[flag], 1) << flag;
    ASSERT_EQ(LogicTriggers.Count(), 1);
    EXPECT_EQ(LogicTriggers[0], kept);
}

TEST_F(TriggerTeams_, TeamsOfAnAllowWinTypeReleaseTheWinOnceForTheType)
{
    TriggerTypeClass* win = World.Type("win", "0,2,0,0,8,-1,0,0,-1,0,15,-1,-1,-1,0,-1,-1,-1");
    TriggerTypeClass* other = World.Type("other", "0,2,0,0,8,-1,0,0,-1,0,15,-1,-1,-1,0,-1,-1,-1");
    Ussr->WinBlockers = 2;
    Tanks->Trigger = win;
    ++ScenarioInitDepth;
    TeamClass* first = Tanks->Create_Team();
    TeamClass* second = Tanks->Create_Team();
    --ScenarioInitDepth;
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->Trigger.Is_Valid() && second->Trigger.Is_Valid());
    EXPECT_NE(first->Trigger.ID, second->Trigger.ID);
    delete first;
    EXPECT_EQ(Ussr->WinBlockers, 1);
    delete second;
    EXPECT_EQ(Ussr->WinBlockers, 1);  // the other type still holds the win
    TriggerClass* held = TriggerClass::Instance_Of(other);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->Check_And_Fire(EVENT_ANY));
    EXPECT_EQ(Ussr->WinBlockers, 0);
}

}  // namespace

namespace {

TEST_F(TriggerTeams_, AllToHuntSendsTheNamedHousesObjectsOnTheMapOutOfTheirTeams)
{
    Map.Set_Map_Dimensions(1, 1, 126, 126);
    auto clear_layers = [] {
        for (LayerClass& layer : DisplayLayers) layer.Clear();
        Logic.Clear();
    };
    clear_layers();
    UnitClass* member = new UnitClass(0, HOUSE_USSR);
    UnitClass* free = new UnitClass(0, HOUSE_USSR);
    UnitClass* kept = new UnitClass(0, HOUSE_USSR);  // never placed
    UnitClass* other = new UnitClass(0, HOUSE_GREECE);
    ASSERT_TRUE(member && free && kept && other);
    ++ScenarioInitDepth;  // every cell clear to stand on
    ASSERT_TRUE(member->Unlimbo(Cell_Center_Coord(CELL(40 * 128 + 40))));
    ASSERT_TRUE(free->Unlimbo(Cell_Center_Coord(CELL(40 * 128 + 44))));
    ASSERT_TRUE(other->Unlimbo(Cell_Center_Coord(CELL(44 * 128 + 40))));
    for (UnitClass* unit : {member, free, kept, other}) {
        unit->Set_Mission(MISSION_GUARD);
        unit->Strength = 100;
    }
    TeamClass* team = Tanks->Create_Team();
    --ScenarioInitDepth;
    ASSERT_NE(team, nullptr);
    ASSERT_TRUE(team->Add_Member(member));
    TriggerActionClass hunt;
    hunt.Action = ACTION_ALL_TO_HUNT;
    hunt.Data = 255;  // no house: nothing
    EXPECT_TRUE(hunt.Execute(Ussr, nullptr, -1, 0));
    EXPECT_NE(free->MissionQueue, MISSION_HUNT);
    hunt.Data = HOUSE_USSR;
    EXPECT_TRUE(hunt.Execute(nullptr, nullptr, -1, 0));
    EXPECT_EQ(member->MissionQueue, MISSION_HUNT);
    EXPECT_FALSE(member->Team.Is_Valid());
    EXPECT_EQ(free->MissionQueue, MISSION_HUNT);
    EXPECT_NE(kept->MissionQueue, MISSION_HUNT);
    EXPECT_NE(other->MissionQueue, MISSION_HUNT);
    clear_layers();
    Map.Set_Map_Dimensions(0, 0, 0, 0);
}

}  // namespace
