// Reinforcements with real units: a transport arriving loaded at the edge,
// a type without steps attacking its waypoint, infantry boarding a host at
// their waypoint, the announcement for the player only, and planes lent when
// their house's airfields are taken.
#include <gtest/gtest.h>

#include "houses/reinf.h"
#include "houses/teamfixture.h"
#include "model/qvini.h"
#include "shell/lifecycle.h"
#include "support/announcer.h"
#include "tools/datakit/scenarios.h"

#include <cstdlib>

namespace {

// Delivers reinforcements through Deliver_Reinforcements, Build_Reinforcement_Chain and
// Deliver_Aircraft, then checks what stands on the map, what the team list holds and which line
// was spoken. A test builds a team type with TeamWorld::Make_Type, sets the waypoint it names,
// delivers it, and steps Team_Frame until the team takes up its first step. Unit types, the map's
// dimensions and E7LostNow outlive a test, so the fixture or the test body puts them back.
// BusyAnnouncer::Take removes the line it returns, so a second call does not see it again.
constexpr int PLAYER = 1;
constexpr int ENEMY = 2;
constexpr int TANK = 1;
constexpr int APC = 4;
constexpr int RIFLE = 0;
constexpr int MIG = 3;

class Reinforcements : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Unit types are shared by the tests, so the old capacity is kept here and written back in
        // TearDown. Five places let the five riflemen of the DROP team fit into one transport.
        SavedPassengers = UnitTypeClass::Type_By_Index(APC)->Passengers;
        UnitTypeClass::Type_By_Index(APC)->Passengers = 5;
    }
    void TearDown() override { UnitTypeClass::Type_By_Index(APC)->Passengers = SavedPassengers; }

    TeamWorld World;
    testsupport::BusyAnnouncer Announcer;
    int SavedPassengers = 0;
};

// True for an object that is out of limbo but stands on a cell outside the playfield, as a unit
// does that has arrived and not yet driven in. How far outside it stands is not checked.
bool In_Playfield_Edge(const ObjectClass* object)
{
    CELL cell = Cell_Of_Coord(object->Center_Coord());
    return !object->IsInLimbo && !Map.In_Playfield(cell);
}

}  // namespace

TEST_F(Reinforcements, TransportArrivesWithTheRiflemenInItsHold)
{
    ASSERT_TRUE(Announcer.Busy());
    TeamTypeClass* type = TeamWorld::Make_Type("DROP", ENEMY,
                                               {{TeamWorld::Infantry_Type(RIFLE), 5}, {TeamWorld::Unit_Type(APC), 1}},
                                               {{TMISSION_GUARD_AREA, 10}});
    ASSERT_TRUE(Deliver_Reinforcements(type));
    ASSERT_EQ(Units.Count(), 1);
    UnitClass* apc = Units.Active_Ptr(0);
    EXPECT_TRUE(In_Playfield_Edge(apc));
    // Five riflemen in the hold and the transport itself make the six team members counted below.
    EXPECT_EQ(apc->Cargo.How_Many(), 5);
    EXPECT_EQ(Infantry.Count(), 5);
    // Passengers exist as objects and count in the Infantry list, but they stay in limbo while
    // they are carried.
    for (int i = 0; i < Infantry.Count(); ++i) EXPECT_TRUE(Infantry.Active_Ptr(i)->IsInLimbo);
    EXPECT_EQ(apc->Mission, MISSION_GUARD);
    ASSERT_EQ(Teams.Count(), 1);
    TeamClass* team = Teams.Active_Ptr(0);
    EXPECT_EQ(team->MemberCount, 6);
    TeamWorld::Team_Frame();
    EXPECT_TRUE(team->IsUnderway) << "a delivered team starts at once";
    EXPECT_EQ(testsupport::BusyAnnouncer::Take(), VOX_NONE) << "another house's arrival is not announced";
    EXPECT_EQ(ScenarioInitDepth, 0);
}

TEST_F(Reinforcements, TypeWithoutStepsAttacksItsWaypoint)
{
    CurrentScenario.Waypoints[3] = XY(50, 50);
    // No steps are passed here, so the delivery has to supply one.
    TeamTypeClass* type = TeamWorld::Make_Type("RAID", PLAYER, {{TeamWorld::Unit_Type(TANK), 1}});
    type->StartWaypoint = 3;
    ASSERT_TRUE(Deliver_Reinforcements(type));
    // The step is written into the type itself, not just into the team, and its argument is the
    // type's own StartWaypoint, 3.
    ASSERT_EQ(type->StepCount, 1);
    EXPECT_EQ(type->Steps[0].Mission, TMISSION_ATTACK_WAYPOINT);
    EXPECT_EQ(type->Steps[0].Argument, 3);
    EXPECT_EQ(testsupport::BusyAnnouncer::Take(), 11) << "the player hears of his reinforcements";
    ASSERT_EQ(Teams.Count(), 1);
    TeamClass* team = Teams.Active_Ptr(0);
    // StepIndex is below zero until the team begins its first step. The limit of three frames
    // makes a team that does not start fail the check below instead of hanging the test.
    for (int frame = 0; frame < 3 && team->StepIndex < 0; ++frame) TeamWorld::Team_Frame();
    EXPECT_EQ(team->StepIndex, 0);
    EXPECT_EQ(team->Target, Cell_As_Target(XY(50, 50)));
}

TEST_F(Reinforcements, InfantryBoardTheTransportAtTheirWaypoint)
{
    CurrentScenario.Waypoints[6] = XY(60, 60);
    // The host stands one cell east of the waypoint. The type has no transport of its own, so this
    // is the hold the two riflemen must end up in.
    UnitClass* host = TeamWorld::Place_Unit(APC, PLAYER, XY(61, 60));
    TeamTypeClass* type = TeamWorld::Make_Type("BOARD", PLAYER, {{TeamWorld::Infantry_Type(RIFLE), 2}});
    type->StartWaypoint = 6;
    ASSERT_TRUE(Deliver_Reinforcements(type));
    EXPECT_EQ(host->Cargo.How_Many(), 2);
    // The men are in the hold without a frame having been run, and the host already has the order
    // to let them out.
    EXPECT_EQ(host->MissionQueue, MISSION_UNLOAD);
    EXPECT_EQ(testsupport::BusyAnnouncer::Take(), VOX_NONE);
    // Nothing to make: no delivery, and no team left behind.
    TeamTypeClass* empty = TeamWorld::Make_Type("EMPTY", PLAYER, {{TeamWorld::Infantry_Type(RIFLE), 0}});
    // Counted here because the delivery above may have left a team; what matters is that the
    // number does not change.
    int teams = Teams.Count();
    EXPECT_FALSE(Deliver_Reinforcements(empty));
    EXPECT_EQ(Teams.Count(), teams);
}

TEST_F(Reinforcements, AttackPlaneIsLentWhenItsHouseAirfieldsAreTaken)
{
    HouseClass* player = World.World.World.Player;
    // Two airfields and two planes of the same house leave no field free, so the plane in the
    // chain has to come on loan.
    player->BuildingCount[16] = 2;
    for (int i = 0; i < 2; ++i) {
        AircraftClass* plane = new AircraftClass(MIG, PLAYER);
        ASSERT_NE(plane, nullptr);
    }
    // Another house's planes do not take this house's airfields.
    new AircraftClass(MIG, ENEMY);
    TeamTypeClass* type = TeamWorld::Make_Type("AIR", PLAYER, {{AircraftTypeClass::Type_By_Index(MIG), 1}},
                                               {{TMISSION_GUARD_AREA, 10}});
    FootClass* chain = Build_Reinforcement_Chain(type);
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(chain->IsOnLoan);
    // A third field makes room. The lent plane belongs to the house as well, yet it does not use
    // up that last field.
    player->BuildingCount[16] = 3;
    EXPECT_TRUE(Has_Free_Airfield(chain));
    EXPECT_FALSE(Has_Free_Airfield(nullptr));
    player->BuildingCount[16] = 0;
}

TEST_F(Reinforcements, KitMissionCarriesItsReinforcementAndTheEnemyGuards)
{
    // The two campaigns mirror each other: in the allied text house 1 is reinforced and house 2
    // guards, in the Soviet text it is the other way round.
    for (bool soviet : {false, true}) {
        SCOPED_TRACE(soviet ? "soviet" : "allied");
        std::string text = datakit::Campaign_Scenario_Text(soviet);
        QVINIClass ini;
        std::vector<uint8_t> bytes(text.begin(), text.end());
        VectorStraw straw(bytes);
        ASSERT_TRUE(ini.Parse(straw));
        // The types of the previous round go first, so that the count of four and the indexes 0
        // and 1 below refer to this text alone.
        TeamTypeClass::Clear_All();
        TeamTypeClass::Read_Scenario_Section(ini);
        ASSERT_EQ(TeamTypes.Count(), 4);
        const TeamTypeClass* reinforcement = TeamTypes.Active_Ptr(0);
        const TeamTypeClass* guards = TeamTypes.Active_Ptr(1);
        EXPECT_EQ(reinforcement->House, soviet ? 2 : 1);
        EXPECT_EQ(reinforcement->StartWaypoint, WAYPOINT_REINF);
        EXPECT_EQ(reinforcement->Total_Wanted(), 2);
        EXPECT_EQ(guards->House, soviet ? 1 : 2);
        EXPECT_EQ(guards->Total_Wanted(), 5);
        EXPECT_EQ(guards->StepCount, 2);
        EXPECT_EQ(ini.Get_Source(soviet ? "USSR" : "Greece", "Edge", -1), 0);
    }
    // The allied one played: the tanks drive in at the north edge by the
    // reinforcement point, announced, and make for home.
    CurrentScenario.Waypoints[WAYPOINT_REINF] = XY(50, 31);
    CurrentScenario.Waypoints[WAYPOINT_HOME] = XY(30, 40);
    // The playfield begins at column 20, row 30. The row just outside its north edge is therefore
    // 29, and the waypoint at row 31 lies inside.
    Map.Set_Map_Dimensions(20, 30, 64, 48);
    TeamTypeClass::Clear_All();
    std::string text = datakit::Campaign_Scenario_Text(false);
    INIClass ini;
    std::vector<uint8_t> bytes(text.begin(), text.end());
    VectorStraw straw(bytes);
    ASSERT_TRUE(ini.Parse(straw));
    TeamTypeClass::Read_Scenario_Section(ini);
    ASSERT_TRUE(Deliver_Reinforcements(TeamTypes.Active_Ptr(0)));
    EXPECT_EQ(testsupport::BusyAnnouncer::Take(), 11);
    ASSERT_EQ(Units.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        CELL cell = Cell_Of_Coord(Units.Active_Ptr(i)->Center_Coord());
        // A cell number is row * 128 + column. Cell 29 * 128 + 50 = 3762 gives 3762 >> 7 = 29 and
        // 3762 & 127 = 50; columns 48 to 52 pass.
        EXPECT_EQ(cell >> 7, 29) << "just above the playfield";
        EXPECT_LE(std::abs((cell & 127) - 50), 2);
    }
    TeamClass* team = Teams.Active_Ptr(0);
    for (int frame = 0; frame < 4 && team->StepIndex < 0; ++frame) TeamWorld::Team_Frame();
    // One frame beyond the start of the step, so that the order has reached the tanks before their
    // Destination and MissionQueue are read.
    TeamWorld::Team_Frame();
    EXPECT_EQ(team->StepIndex, 0);
    EXPECT_EQ(team->Target, Cell_As_Target(XY(30, 40)));
    EXPECT_EQ(Units.Active_Ptr(0)->Destination, Cell_As_Target(XY(30, 40)));
    EXPECT_EQ(Units.Active_Ptr(0)->MissionQueue, MISSION_MOVE);
    // Map outlives the test, so the small playfield is widened again for the tests that follow.
    Map.Set_Map_Dimensions(1, 1, 126, 126);
}

TEST_F(Reinforcements, AircraftFlyInLentWithTheirOrders)
{
    HouseClass* enemy = World.World.World.Enemy;
    TARGET target = Cell_As_Target(XY(60, 60));
    // The result is the number of planes delivered. The -1 at the end asks for no drop, unlike the
    // 5 in the calls below.
    EXPECT_EQ(Deliver_Aircraft(enemy, MIG, 2, MISSION_ATTACK, target, TARGET_NONE, -1), 2);
    ASSERT_EQ(Aircraft.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        AircraftClass* plane = Aircraft.Active_Ptr(i);
        EXPECT_TRUE(plane->IsOnLoan);
        EXPECT_FALSE(plane->IsInLimbo);
        EXPECT_EQ(plane->Mission, MISSION_ATTACK);
        EXPECT_EQ(plane->Target, target);
        EXPECT_FALSE(plane->IsParadrop);
    }
    // The saboteur's drop waits for a living commando.
    int32_t saved = E7LostNow;
    // While this is nonzero a plane with the drop is held back: the result is 0 and no aircraft is
    // created.
    E7LostNow = 1;
    EXPECT_EQ(Deliver_Aircraft(enemy, MIG, 1, MISSION_ATTACK, target, TARGET_NONE, 5), 0);
    EXPECT_EQ(Aircraft.Count(), 2);
    // With one alive the plane comes marked as carrying its drop.
    E7LostNow = 0;
    EXPECT_EQ(Deliver_Aircraft(enemy, MIG, 1, MISSION_HUNT, target, TARGET_NONE, 5), 1);
    // Put back before the ASSERT below, which would leave the test at once if it failed.
    E7LostNow = saved;
    ASSERT_EQ(Aircraft.Count(), 3);
    EXPECT_TRUE(Aircraft.Active_Ptr(2)->IsParadrop);
}
