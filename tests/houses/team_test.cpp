// Teams with real units on a map: strength, recruiting, taking members
// from weaker teams, the life of a team from forming to the end of its
// script, its centre, and the saved records of teams and team types.
#include <gtest/gtest.h>

#include "houses/teamfixture.h"
#include "model/findpath.h"
#include "model/heapsave.h"
#include "net/session.h"

namespace {

// Index of the tank's type record. The tests give it both to Unit_Type and to Place_Unit, so the
// class a team wants and the unit placed are the same record.
constexpr int TANK = 1;
constexpr int ENEMY = 2;

// Each test gets a fresh fixture, so the heaps start without teams, types or units and the counts
// below can be exact. The teams are driven by calls from the test, and the units' own logic is not
// run here.
class Teams_ : public ::testing::Test {
protected:
    TeamWorld World;
    // The way leads through TeamWorld, its MoveWorld and the world inside that, which holds the
    // house pointers.
    HouseClass* Enemy() { return World.World.World.Enemy; }
};

}  // namespace

TEST_F(Teams_, TooWeakByWantedTotal)
{
    // Half strength is not one fixed line: 1 of 2 is too weak and 3 of 6 is not. The second and
    // the last row have the same numbers, 1 of 3, and differ only in the reinforcing flag.
    struct Case {
        int wanted, members;
        bool auto_reinforce, below;
    } cases[] = {
        {2, 1, true, true},  {3, 1, true, true},   {3, 2, true, false}, {6, 2, true, true},
        {6, 3, true, false}, {3, 1, false, false},  // formed once: never too weak
    };
    int row = 20;
    for (const Case& c : cases) {
        // The first case stands in row 22, the next in row 24, its tanks side by side from column
        // 20.
        row += 2;
        TeamTypeClass* type = TeamWorld::Make_Type("T", ENEMY, {{TeamWorld::Unit_Type(TANK), c.wanted}});
        type->IsAutoReinforce = c.auto_reinforce;
        TeamClass* team = type->Create_Team();
        ASSERT_NE(team, nullptr);
        // Set by hand because the team has run no frame in which it could form.
        if (!c.auto_reinforce) team->IsFormed = 1;
        for (int i = 0; i < c.members; ++i) {
            EXPECT_TRUE(team->Add_Member(TeamWorld::Place_Unit(TANK, ENEMY, XY(20 + i, row))));
        }
        // Every tank on the map is already a member, so this pass finds nobody to recruit and
        // judges exactly the number given by the case.
        team->Per_Tick_Logic();
        EXPECT_EQ(bool(team->IsBelowStrength), c.below) << c.wanted << " " << c.members;
        // The team goes before its tanks. The heap is then emptied from slot 0, since each
        // deletion shortens it.
        delete team;
        while (Units.Count() > 0) delete Units.Active_Ptr(0);
    }
}

TEST_F(Teams_, RecruitsOnlyObjectsFreeForIt)
{
    // Guarding in place is the one mission in this table that leaves a tank free; even guarding an
    // area keeps it from being taken.
    struct Case {
        MissionType mission;
        bool recruited;
    } cases[] = {
        {MISSION_GUARD, true},     {MISSION_GUARD_AREA, false}, {MISSION_HUNT, false},
        {MISSION_HARVEST, false},  {MISSION_SLEEP, false},                  {MISSION_STICKY, false},
        {MISSION_HARMLESS, false},
    };
    TeamTypeClass* type = TeamWorld::Make_Type("T", ENEMY, {{TeamWorld::Unit_Type(TANK), 1}});
    for (const Case& c : cases) {
        // Seven cases share one type that Make_Type limits to five teams, so each case has to
        // delete its team before the next begins.
        TeamClass* team = type->Create_Team();
        UnitClass* unit = TeamWorld::Place_Unit(TANK, ENEMY, XY(30, 30), c.mission);
        team->Per_Tick_Logic();
        EXPECT_EQ(unit->Team == team, c.recruited) << MissionClass::Mission_Name(c.mission);
        delete team;
        delete unit;
    }
    // The nearest of the free ones to the start waypoint comes first; the
    // player's are never the computer's to take.
    CurrentScenario.Waypoints[0] = XY(40, 40);
    // An index into the scenario's waypoints, which the fixture sets to -1; the waypoint must
    // therefore hold a cell before the team looks for its nearest tank.
    type->StartWaypoint = 0;
    // From the waypoint at column 40 this tank is 10 cells away, the player's 1 and the last one
    // 4. It is placed first, so a choice by heap order would take it and fail the test.
    UnitClass* far = TeamWorld::Place_Unit(TANK, ENEMY, XY(50, 40));
    UnitClass* mine = TeamWorld::Place_Unit(TANK, 1, XY(41, 40));
    UnitClass* near = TeamWorld::Place_Unit(TANK, ENEMY, XY(44, 40));
    TeamClass* team = type->Create_Team();
    team->Per_Tick_Logic();
    EXPECT_TRUE(near->Team == team);
    EXPECT_FALSE(far->Team.Is_Valid());
    EXPECT_FALSE(mine->Team.Is_Valid());
}

TEST_F(Teams_, TakesMembersFromLowerPriorityTeamsOnly)
{
    TeamTypeClass* low = TeamWorld::Make_Type("LOW", ENEMY, {{TeamWorld::Unit_Type(TANK), 2}});
    // Make_Type leaves the priority at its default of 7, so HIGH and SAME tie at 7 and only LOW,
    // at 5, can lose its members to them.
    low->Priority = 5;
    TeamTypeClass* high = TeamWorld::Make_Type("HIGH", ENEMY, {{TeamWorld::Unit_Type(TANK), 2}});
    TeamTypeClass* same = TeamWorld::Make_Type("SAME", ENEMY, {{TeamWorld::Unit_Type(TANK), 2}});
    UnitClass* unit = TeamWorld::Place_Unit(TANK, ENEMY, XY(30, 30));
    TeamClass* owner = low->Create_Team();
    ASSERT_TRUE(owner->Add_Member(unit));
    TeamClass* taker = high->Create_Team();
    // Add_Member itself takes the tank out of its old team, 7 against 5; the caller does not
    // remove it first.
    ASSERT_TRUE(taker->Add_Member(unit));
    EXPECT_TRUE(unit->Team == taker);
    EXPECT_EQ(owner->MemberCount, 0);
    // ClassCounts runs parallel to the type's Members, so slot 0 counts tanks. It has to fall
    // together with MemberCount, or the robbed team would reckon with a tank it no longer has.
    EXPECT_EQ(owner->ClassCounts[0], 0);
    TeamClass* rival = same->Create_Team();
    // 7 against 7 is not enough: the priority must be higher. A refused call leaves the tank in
    // the team it had.
    EXPECT_FALSE(rival->Add_Member(unit));
    EXPECT_TRUE(unit->Team == taker);
}

TEST_F(Teams_, EmptyTeamOutsideACampaignGoesAtItsFirstPass)
{
    TeamTypeClass* type = TeamWorld::Make_Type("T", ENEMY, {{TeamWorld::Unit_Type(TANK), 1}});
    // No tank is on the map yet, so this team cannot fill itself and stays empty through the
    // frame.
    TeamClass* campaign = type->Create_Team();
    TeamWorld::Team_Frame();
    EXPECT_EQ(Teams.Count(), 1) << "a campaign's empty team waits for recruits";
    delete campaign;
    Session.Type = GAME_SKIRMISH;
    // A free tank within reach makes the difference plain: the team goes at its first pass even
    // though there is somebody to recruit.
    TeamWorld::Place_Unit(TANK, ENEMY, XY(30, 30));
    type->Create_Team();
    TeamWorld::Team_Frame();
    EXPECT_EQ(Teams.Count(), 0);
    // The type's count falls when a team ends itself, just as it does when a caller deletes one;
    // otherwise the type would reach its maximum with no team alive.
    EXPECT_EQ(type->TeamCount, 0);
}

TEST_F(Teams_, NewFirstMemberJoinsWhenTheJoinedOneLeaves)
{
    TeamTypeClass* type = TeamWorld::Make_Type("T", ENEMY, {{TeamWorld::Unit_Type(TANK), 3}});
    TeamClass* team = type->Create_Team();
    UnitClass* first = TeamWorld::Place_Unit(TANK, ENEMY, XY(20, 20));
    UnitClass* second = TeamWorld::Place_Unit(TANK, ENEMY, XY(60, 60));
    UnitClass* third = TeamWorld::Place_Unit(TANK, ENEMY, XY(70, 60));
    // Each member is put at the head of the chain, so after the three calls it runs third, second,
    // first. Only the one added to an empty team counts as joined at once.
    ASSERT_TRUE(team->Add_Member(first));
    ASSERT_TRUE(team->Add_Member(second));
    ASSERT_TRUE(team->Add_Member(third));
    EXPECT_TRUE(first->IsJoined);
    EXPECT_FALSE(second->IsJoined || third->IsJoined);
    team->Remove_Member(first);
    EXPECT_FALSE(first->Team.Is_Valid());
    EXPECT_EQ(team->MemberCount, 2);
    EXPECT_EQ(team->ClassCounts[0], 2);
    // The head of the chain takes over, and that is the member added last, not the one that has
    // been waiting longest.
    EXPECT_TRUE(team->Member == third && third->IsJoined);
    EXPECT_FALSE(second->IsJoined);
    EXPECT_EQ(team->Center, TARGET_NONE);
}

TEST_F(Teams_, ScriptEndsTheFrameAfterItsLastStep)
{
    TeamTypeClass* type =
        TeamWorld::Make_Type("T", ENEMY, {{TeamWorld::Unit_Type(TANK), 1}}, {{TMISSION_SET_GLOBAL, 7}});
    UnitClass* unit = TeamWorld::Place_Unit(TANK, ENEMY, XY(20, 20));
    TeamClass* team = type->Create_Team();
    TeamWorld::Team_Frame();  // recruits
    TeamWorld::Team_Frame();  // complete: starts and gathers
    EXPECT_TRUE(team->IsUnderway && team->IsFormed);
    // Limited to five frames, so a script that never sets its flag fails the assertion below
    // instead of hanging the test.
    int frames = 0;
    while (CurrentScenario.GlobalFlags[7] == 0 && frames++ < 5) TeamWorld::Team_Frame();
    ASSERT_EQ(CurrentScenario.GlobalFlags[7], 1);
    // The step has run but the team is still there. Only the next pass moves beyond the last step,
    // finds none and deletes the team, so the pointer must not be used after that frame.
    EXPECT_EQ(Teams.Count(), 1);
    TeamWorld::Team_Frame();
    EXPECT_EQ(Teams.Count(), 0);
    // The tank outlives its team and must not keep a reference to it.
    EXPECT_FALSE(unit->Team.Is_Valid());
    EXPECT_EQ(type->TeamCount, 0);
}

TEST_F(Teams_, CentreIsTheCellOfTheMemberNearestTheGoal)
{
    TeamTypeClass* type = TeamWorld::Make_Type("T", ENEMY, {{TeamWorld::Unit_Type(TANK), 2}});
    TeamClass* team = type->Create_Team();
    // Measured to the step target at column 30, this tank is 10 cells away and the next one 6, so
    // the second leads.
    UnitClass* far = TeamWorld::Place_Unit(TANK, ENEMY, XY(20, 20));
    UnitClass* near = TeamWorld::Place_Unit(TANK, ENEMY, XY(24, 20));
    team->Add_Member(far);
    team->Add_Member(near);
    // Marked by hand, since only the first member added is joined at once and no frame runs here
    // to gather the other.
    near->IsJoined = far->IsJoined = 1;
    team->StepTarget = Cell_As_Target(XY(30, 20));
    team->Find_Center();
    // The point between the tanks, (20 + 24) / 2 = 22, is free here, so the leader's own cell is
    // the centre.
    EXPECT_EQ(team->Center, Cell_As_Target(XY(24, 20)));
    EXPECT_EQ(team->LeadCell, Cell_As_Target(XY(24, 20)));
    // A cell the nearer tank may not enter lies halfway: the halfway point
    // is the centre.
    TeamWorld::Place_Unit(TANK, ENEMY, XY(22, 20));
    // The blocking tank belongs to no team. It changes the centre, now given as a coordinate
    // instead of a cell, while the lead cell stays with the nearer member.
    team->Find_Center();
    EXPECT_EQ(team->Center, Fine_Coord_As_Target(Cell_Center_Coord(XY(22, 20))));
    EXPECT_EQ(team->LeadCell, Cell_As_Target(XY(24, 20)));
}

TEST_F(Teams_, SuspendedTeamsLetGoAndWait)
{
    TeamTypeClass* low = TeamWorld::Make_Type("LOW", ENEMY, {{TeamWorld::Unit_Type(TANK), 1}});
    // Has to lie below the rules' suspend priority for the call to reach this team.
    low->Priority = 3;
    TeamClass* team = low->Create_Team();
    UnitClass* unit = TeamWorld::Place_Unit(TANK, ENEMY, XY(20, 20));
    team->Add_Member(unit);
    Suspend_Low_Priority_Teams(Rules.SuspendPriority, Enemy());
    EXPECT_FALSE(unit->Team.Is_Valid());
    EXPECT_TRUE(team->IsSuspended);
    // The rule is a fixed-point number of minutes with eight fraction bits, a minute being 900
    // frames; 128 rounds to the nearest frame. One minute is raw 256: (256 * 900 + 128) >> 8 =
    // 900.
    uint32_t delay = (uint32_t(Rules.SuspendDelay.Raw()) * 900 + 128) >> 8;
    EXPECT_EQ(team->ResumeTimer.Value(), delay);
    // The released tank stands guarding and would be taken at once by a team that was not
    // suspended.
    TeamWorld::Team_Frame();
    EXPECT_FALSE(unit->Team.Is_Valid()) << "no recruiting while suspended";
    // Timers count by Frame, so moving it stands for the wait. With the frame already run, delay +
    // 1 frames have gone by, and the next pass both resumes the team and recruits.
    Frame += int32_t(delay);
    TeamWorld::Team_Frame();
    EXPECT_TRUE(unit->Team == team);
}

TEST_F(Teams_, FallsBackWhenTooWeakAndStartsOverWhenComplete)
{
    // Guarding for 100 lasts 9000 frames, far beyond the few run here, so the script cannot end
    // the team during the test.
    TeamTypeClass* type = TeamWorld::Make_Type("T", ENEMY, {{TeamWorld::Unit_Type(TANK), 3}},
                                               {{TMISSION_GUARD_AREA, 100}});
    UnitClass* units[3];
    for (int i = 0; i < 3; ++i) units[i] = TeamWorld::Place_Unit(TANK, ENEMY, XY(20 + i, 20));
    TeamClass* team = type->Create_Team();
    for (int frame = 0; frame < 6; ++frame) TeamWorld::Team_Frame();
    ASSERT_TRUE(team->IsUnderway);
    ASSERT_EQ(team->StepIndex, 0);
    // Two lost: a third of three is too weak.
    delete units[0];
    delete units[1];
    // Deleting the tanks already took them out of the team; it judges its strength and falls back
    // only in its own pass.
    TeamWorld::Team_Frame();
    EXPECT_FALSE(team->IsUnderway);
    // -1 stands before the first step, so the team's next start runs step 0 again and does not go
    // on where it stopped.
    EXPECT_EQ(team->StepIndex, -1);
    EXPECT_TRUE(team->IsBelowStrength);
    EXPECT_NE(team->StepTarget, TARGET_NONE);
    // Fresh tanks complete it again: it regroups and runs its script anew.
    TeamWorld::Place_Unit(TANK, ENEMY, XY(30, 30));
    TeamWorld::Place_Unit(TANK, ENEMY, XY(31, 30));
    for (int frame = 0; frame < 6; ++frame) TeamWorld::Team_Frame();
    // The survivor stayed a member throughout, and the two fresh tanks fill the other places.
    EXPECT_EQ(team->MemberCount, 3);
    EXPECT_TRUE(team->IsUnderway);
    EXPECT_EQ(team->StepIndex, 0);
}

TEST_F(Teams_, RecordsSurviveASavedGame)
{
    TeamTypeClass* type = TeamWorld::Make_Type("T", ENEMY, {{TeamWorld::Unit_Type(TANK), 2}},
                                               {{TMISSION_MOVE_CELL, XY(40, 40)}});
    TeamClass* team = type->Create_Team();
    UnitClass* a = TeamWorld::Place_Unit(TANK, ENEMY, XY(20, 20));
    UnitClass* b = TeamWorld::Place_Unit(TANK, ENEMY, XY(21, 20));
    team->Add_Member(a);
    team->Add_Member(b);
    // Lets the team get under way, so that the centre and step compared after loading come from a
    // running team.
    for (int frame = 0; frame < 3; ++frame) TeamWorld::Team_Frame();

    VectorPipe pipe;
    // Types and teams share one stream and must be loaded in the order they were saved.
    ASSERT_TRUE(TeamTypes.Save(pipe));
    ASSERT_TRUE(Teams.Save(pipe));
    int team_id = team->ID;
    TARGET centre = team->Center;
    int step = team->StepIndex;
    // Reloaded over the same objects.
    Teams.Release_All();
    // The tanks are neither saved nor released, so the loaded member references have to find the
    // same living units again.
    TeamTypes.Release_All();
    VectorStraw straw(pipe.Bytes);
    std::string error;
    ASSERT_TRUE(TeamTypes.Load(straw, &error)) << error;
    ASSERT_TRUE(Teams.Load(straw, &error)) << error;
    // Clears the result of earlier decoding. Pointers are decoded only after both heaps are
    // loaded, because a team refers to its type.
    Decode_Reset();
    EXPECT_TRUE(TeamTypes.Decode_Pointers());
    EXPECT_TRUE(Teams.Decode_Pointers());
    EXPECT_TRUE(Decode_Ok()) << Decode_Error();
    EXPECT_TRUE(TeamClass::Check_Member_Chains());
    TeamClass* loaded = Teams.Raw_Ptr(team_id);
    EXPECT_EQ(loaded->Center, centre);
    EXPECT_EQ(loaded->StepIndex, step);
    EXPECT_EQ(loaded->MemberCount, 2);
    EXPECT_EQ(loaded->Class->Members[0].Class, TeamWorld::Unit_Type(TANK));
    // A chain that loops back on itself is refused.
    a->Member = b;
    b->Member = a;
    EXPECT_FALSE(TeamClass::Check_Member_Chains());
    // Cuts the loop before the fixture's destructor clears the teams.
    b->Member = nullptr;
}

TEST_F(Teams_, MembersOfASafeRouteTeamPlanRoundThreatenedGround)
{
    // A block the player sees (threat 1 to the enemy) stands across the
    // line east. Only a member of a team that wants the safest route goes
    // round it; the same tank free or in another team drives straight.
    for (int y = 14; y <= 26; ++y) {
        // The block is 7 columns wide and spans rows 14 to 26. The straight line runs along row
        // 20, so a tank going round must leave those rows altogether.
        for (int x = 22; x <= 28; ++x) Map[XY(x, y)].IsFullyVisible = 1;
    }
    // Walks the moves from the start cell and tests each cell entered; the end mark may come
    // before Length is reached.
    auto crosses_seen = [](const PathRecord* path) {
        CELL at = path->Start;
        for (int i = 0; i < path->Length && path->Moves[i] != PATH_MOVE_END; ++i) {
            at = Adjacent_Cell(at, path->Moves[i]);
            if (Map[at].IsFullyVisible) return true;
        }
        return false;
    };
    struct Case {
        const char* name;
        bool in_team, safe_route, round;
    } cases[] = {
        {"free", false, false, false},
        {"in a plain team", true, false, false},
        {"in a safe-route team", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitClass* tank = TeamWorld::Place_Unit(TANK, ENEMY, XY(10, 20));
        TeamClass* team = nullptr;
        if (c.in_team) {
            TeamTypeClass* type = TeamWorld::Make_Type("T", ENEMY, {{TeamWorld::Unit_Type(TANK), 1}});
            type->IsSafeRoute = c.safe_route;
            team = type->Create_Team();
            ASSERT_NE(team, nullptr);
            ASSERT_TRUE(team->Add_Member(tank));
            // With one member the team's sum must equal that tank's own threat value.
            EXPECT_EQ(team->ThreatSum, tank->Threat_Value());
        }
        // The check below reads the moves from this buffer while crosses_seen reads them through
        // the record; both walk the same path.
        uint8_t moves[300];
        PathRecord* path = tank->Search_Path(XY(40, 20), moves, int(sizeof(moves)), 1);
        ASSERT_NE(path, nullptr);
        CELL end = path->Start;
        // The path must reach its goal, or one that stopped short of the block would pass for a
        // way round.
        for (int i = 0; i < path->Length && moves[i] != PATH_MOVE_END; ++i) end = Adjacent_Cell(end, moves[i]);
        EXPECT_EQ(end, XY(40, 20));
        EXPECT_EQ(crosses_seen(path), !c.round);
        // In the free case the pointer is null and the delete does nothing. The tank goes too,
        // leaving the start cell empty for the next case.
        delete team;
        delete tank;
    }
}
