// The team mission steps with real units: formations and their speed, the
// jump, attacks on empty cells, unloading, guarding for its time, moving to
// a cell, the global flag, invulnerability and boarding a transport.
#include <gtest/gtest.h>

#include "houses/teamfixture.h"

namespace {

constexpr int ENEMY = 2;
constexpr int TANK = 1;
constexpr int TRUCK = 13;
constexpr int APC = 4;

// Unit type records are shared by all tests, and these tests change speeds, movement kinds and
// passenger room. SetUp therefore copies the three records used and TearDown writes the changed
// fields back.
class TeamSteps : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int type : {TANK, TRUCK, APC}) Saved.push_back(*UnitTypeClass::Type_By_Index(type));
        // Gives the transport room for the rider of the unloading test.
        UnitTypeClass::Type_By_Index(APC)->Passengers = 5;
    }
    void TearDown() override
    {
        int i = 0;
        // The list must have the same order as in SetUp, since the copies are matched by position
        // alone.
        for (int type : {TANK, TRUCK, APC}) {
            UnitTypeClass* record = UnitTypeClass::Type_By_Index(type);
            record->Passengers = Saved[i].Passengers;
            record->MaxSpeed = Saved[i].MaxSpeed;
            record->MovementKind = Saved[i].MovementKind;
            ++i;
        }
    }

    // A complete team of the units given, under way on its script.
    TeamClass* Running_Team(TeamTypeClass* type, const std::vector<FootClass*>& members)
    {
        TeamClass* team = type->Create_Team();
        EXPECT_NE(team, nullptr);
        // Each member goes to the head of the chain, so the chain runs in the reverse of the order
        // given here.
        for (FootClass* member : members) EXPECT_TRUE(team->Add_Member(member));
        // Stops early once a step has begun. After three frames the team may be under way with its
        // index still at -1, which is why callers run a few frames more before they look at step
        // 0.
        for (int frame = 0; frame < 3 && team->StepIndex < 0; ++frame) TeamWorld::Team_Frame();
        EXPECT_TRUE(team->IsUnderway);
        return team;
    }

    TeamWorld World;
    std::vector<UnitTypeClass> Saved;
};

}  // namespace

TEST_F(TeamSteps, WedgeNorthOfFive)
{
    TeamTypeClass* type = TeamWorld::Make_Type("WEDGE", ENEMY, {{TeamWorld::Unit_Type(TANK), 5}},
                                               {{TMISSION_CHANGE_FORMATION, FORMATION_WEDGE_N}, {TMISSION_GUARD_AREA, 50}});
    std::vector<FootClass*> tanks;
    for (int i = 0; i < 5; ++i) tanks.push_back(TeamWorld::Place_Unit(TANK, ENEMY, XY(40 + i, 40)));
    TeamClass* team = Running_Team(type, tanks);
    // While the index is 0 the loop goes on even if the step is done; once it is past 0 the
    // formation has been given out and the loop stops.
    while (team->StepIndex == 0 || !team->IsStepDone) {
        if (team->StepIndex > 0) break;
        TeamWorld::Team_Frame();
    }
    // Chain order: the last recruited first.
    const int expected[5][2] = {{0, -2}, {-2, 0}, {2, 0}, {-4, 2}, {4, 2}};
    // The offsets are in steps of two cells, with negative y to the north: the tip at (0, -2), a
    // pair in row 0 and a wider pair in row 2.
    int k = 0;
    for (FootClass* member = team->Member; member != nullptr; member = member->Member, ++k) {
        EXPECT_EQ(member->FormationXOffset, expected[k][0]) << k;
        EXPECT_EQ(member->FormationYOffset, expected[k][1]) << k;
        EXPECT_TRUE(member->IsFormation);
        // The group number is the team's ID plus 10, the same index under which the speed test
        // finds the formation's entry.
        EXPECT_EQ(member->Group, team->ID + 10);
    }
    // Without this a chain that is too short would pass, as the loop would simply compare fewer
    // members.
    EXPECT_EQ(k, 5);
}

TEST_F(TeamSteps, FormationMovesAtTheSlowestSpeed)
{
    // The three speeds are 40 for the tank, 30 for the soldier and 20 for the truck, so the truck
    // sets the pace.
    UnitTypeClass::Type_By_Index(TANK)->MaxSpeed = 40;
    InfantryTypeClass* rifle = InfantryTypeClass::Type_By_Index(0);
    // The infantry record is not among those TearDown restores, so the test keeps its speed and
    // puts it back itself.
    uint8_t rifle_speed = rifle->MaxSpeed;
    rifle->MaxSpeed = 30;
    UnitTypeClass::Type_By_Index(TRUCK)->MaxSpeed = 20;
    UnitTypeClass::Type_By_Index(TRUCK)->MovementKind = 1;
    TeamTypeClass* type = TeamWorld::Make_Type(
        "MIXED", ENEMY, {{TeamWorld::Unit_Type(TANK), 1}, {TeamWorld::Unit_Type(TRUCK), 1}, {TeamWorld::Infantry_Type(0), 1}},
        {{TMISSION_CHANGE_FORMATION, FORMATION_LINE_EW}, {TMISSION_GUARD_AREA, 50}});
    FootClass* tank = TeamWorld::Place_Unit(TANK, ENEMY, XY(40, 40));
    FootClass* truck = TeamWorld::Place_Unit(TRUCK, ENEMY, XY(41, 40));
    FootClass* man = TeamWorld::Place_Infantry(0, ENEMY, XY(42, 40));
    TeamClass* team = Running_Team(type, {tank, truck, man});
    for (int frame = 0; frame < 5 && team->StepIndex < 1; ++frame) TeamWorld::Team_Frame();
    ASSERT_EQ(team->StepIndex, 1);
    EXPECT_EQ(tank->FormationMaxSpeed, 20);
    // The movement kind given to the truck above, 1, is expected on the tank as well.
    EXPECT_EQ(tank->FormationSpeed, 1);
    EXPECT_EQ(truck->FormationMaxSpeed, 20);
    // The soldier gets 10, half of the formation's 20, and not his own 30.
    EXPECT_EQ(man->FormationMaxSpeed, 10);
    EXPECT_EQ(man->FormationSpeed, 0);
    EXPECT_EQ(Formation_Entry(team->ID + 10).Speed, 20);
    rifle->MaxSpeed = rifle_speed;
}

TEST_F(TeamSteps, JumpToLineZeroRestartsTheScript)
{
    TeamTypeClass* type = TeamWorld::Make_Type("LOOP", ENEMY, {{TeamWorld::Unit_Type(TANK), 1}},
                                               {{TMISSION_SET_GLOBAL, 3}, {TMISSION_JUMP_LINE, 0}});
    TeamClass* team = Running_Team(type, {TeamWorld::Place_Unit(TANK, ENEMY, XY(40, 40))});
    std::vector<int> seen;
    for (int frame = 0; frame < 8; ++frame) {
        TeamWorld::Team_Frame();
        // Notes only changes of the index, so frames spent waiting on one value do not lengthen
        // the list.
        if (seen.empty() || seen.back() != team->StepIndex) seen.push_back(team->StepIndex);
    }
    // The jump sets the index before the first step: the first step runs
    // again the next frame.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 4), (std::vector<int>{-1, 0, -1, 0}));
    EXPECT_EQ(Teams.Count(), 1);
    // A line the script lacks ends it.
    type->Steps[1].Argument = 99;
    for (int frame = 0; frame < 6 && Teams.Count() > 0; ++frame) TeamWorld::Team_Frame();
    EXPECT_EQ(Teams.Count(), 0);
}

TEST_F(TeamSteps, AttackOnAnEmptyCellEndsAtOnce)
{
    CurrentScenario.Waypoints[4] = XY(60, 60);
    TeamTypeClass* type = TeamWorld::Make_Type("ATTACK", ENEMY, {{TeamWorld::Unit_Type(TANK), 1}},
                                               {{TMISSION_ATTACK_WAYPOINT, 4}, {TMISSION_GUARD_AREA, 50}});
    TeamClass* team = Running_Team(type, {TeamWorld::Place_Unit(TANK, ENEMY, XY(40, 40))});
    for (int frame = 0; frame < 4 && team->StepIndex < 0; ++frame) TeamWorld::Team_Frame();
    ASSERT_EQ(team->StepIndex, 0);
    // With nothing at the waypoint the step is done in the very frame it starts; the index moves
    // on in the next one.
    EXPECT_TRUE(team->IsStepDone);
    TeamWorld::Team_Frame();
    EXPECT_EQ(team->StepIndex, 1);

    // With a vehicle standing there the step goes for it and stays.
    UnitClass* target = TeamWorld::Place_Unit(TANK, 1, XY(60, 60));
    TeamTypeClass* second = TeamWorld::Make_Type("ATTACK2", ENEMY, {{TeamWorld::Unit_Type(TANK), 1}},
                                                 {{TMISSION_ATTACK_WAYPOINT, 4}});
    // The first team already has the one tank it wants, so this tank is left for the second.
    UnitClass* attacker = TeamWorld::Place_Unit(TANK, ENEMY, XY(44, 44));
    TeamClass* other = Running_Team(second, {attacker});
    for (int frame = 0; frame < 4 && other->StepIndex < 0; ++frame) TeamWorld::Team_Frame();
    // One frame more lets the order reach the member after the step has begun.
    TeamWorld::Team_Frame();
    // The target is the vehicle itself, not the cell it stands on.
    EXPECT_EQ(other->StepTarget, As_Target(target));
    EXPECT_EQ(attacker->Target, As_Target(target));
    EXPECT_FALSE(other->IsStepDone);
}

TEST_F(TeamSteps, GuardAreaOfThreeLasts270Frames)
{
    TeamTypeClass* type = TeamWorld::Make_Type("GUARD", ENEMY, {{TeamWorld::Unit_Type(TANK), 1}},
                                               {{TMISSION_GUARD_AREA, 3}, {TMISSION_GUARD_AREA, 100}});
    TeamClass* team = Running_Team(type, {TeamWorld::Place_Unit(TANK, ENEMY, XY(40, 40))});
    for (int frame = 0; frame < 4 && team->StepIndex < 0; ++frame) TeamWorld::Team_Frame();
    ASSERT_EQ(team->StepIndex, 0);
    // Team_Frame raises Frame after the teams have run, so the step began on the frame before the
    // present one.
    int start = Frame - 1;
    while (team->StepIndex == 0 && Frame - start < 400) TeamWorld::Team_Frame();
    // Done on the frame its timer ran out; the next step starts a frame later.
    EXPECT_EQ(Frame - start, 272);
}

TEST_F(TeamSteps, UnloadKeepsTheStepOpenWhileTheHoldIsFull)
{
    CurrentScenario.Waypoints[5] = XY(40, 40);
    TeamTypeClass* type = TeamWorld::Make_Type("DROP", ENEMY, {{TeamWorld::Unit_Type(APC), 1}},
                                               {{TMISSION_UNLOAD, 5}, {TMISSION_GUARD_AREA, 100}});
    // Placed on the waypoint itself, so the team has no way to travel before it unloads.
    UnitClass* apc = TeamWorld::Place_Unit(APC, ENEMY, XY(40, 40));
    // The rider is never put on the map; he exists only in the hold.
    InfantryClass* rider = new InfantryClass(0, ENEMY);
    apc->Cargo.Attach_Chain(rider);
    TeamClass* team = Running_Team(type, {apc});
    for (int frame = 0; frame < 4 && team->StepIndex < 0; ++frame) TeamWorld::Team_Frame();
    ASSERT_EQ(team->StepIndex, 0);
    TeamWorld::Team_Frame();
    // The order is still queued, because the frames here run the teams' logic and not the
    // transport's own.
    EXPECT_EQ(apc->MissionQueue, MISSION_UNLOAD);
    EXPECT_FALSE(team->IsStepDone);
    // Emptied, the lent transport goes home and the step is done.
    apc->Cargo.Detach_First();
    // Deleted only after he was taken out of the hold, which would otherwise still refer to him.
    delete rider;
    apc->IsOnLoan = 1;
    // Ends the unloading by hand, as the unit's own logic would have to do it.
    apc->Set_Mission(MISSION_GUARD);
    TeamWorld::Team_Frame();
    EXPECT_FALSE(apc->Team.Is_Valid());
    EXPECT_EQ(apc->Mission, MISSION_RETREAT);
}

TEST_F(TeamSteps, MoveToCellGoesThereAndFinishes)
{
    // The argument of this step is the cell itself, whereas the attack and unload steps above take
    // a waypoint number.
    TeamTypeClass* type = TeamWorld::Make_Type("MOVE", ENEMY, {{TeamWorld::Unit_Type(TANK), 1}},
                                               {{TMISSION_MOVE_CELL, XY(70, 40)}, {TMISSION_INVULNERABLE, 0},
                                                {TMISSION_GUARD_AREA, 100}});
    UnitClass* tank = TeamWorld::Place_Unit(TANK, ENEMY, XY(40, 40));
    TeamClass* team = Running_Team(type, {tank});
    for (int frame = 0; frame < 4 && team->StepIndex < 0; ++frame) TeamWorld::Team_Frame();
    TeamWorld::Team_Frame();
    EXPECT_EQ(tank->Destination, Cell_As_Target(XY(70, 40)));
    EXPECT_EQ(team->StepIndex, 0);
    // Arrived (the tank is put there): the step ends and the next makes the
    // members invulnerable for the rules' time.
    tank->Mark_On_Map(MARK_LIFT);
    tank->Coord = Cell_Center_Coord(XY(70, 40));
    tank->Mark_On_Map(MARK_PLACE);
    // Clears the destination as an arrival would, since no movement is run here.
    tank->Assign_Destination(TARGET_NONE);
    for (int frame = 0; frame < 4 && team->StepIndex < 2; ++frame) TeamWorld::Team_Frame();
    EXPECT_EQ(team->StepIndex, 2);
    // The timer is set while step 1 runs. That frame and the one which starts step 2 have passed
    // since, so two are added before comparing with the rule's minutes in frames.
    EXPECT_EQ(tank->InvulnerabilityTimer.Value() + 2, (uint32_t(Rules.IronCurtainDuration.Raw()) * 900 + 128) >> 8);
}
