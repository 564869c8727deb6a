// The foot layer on a real map: path planning toward a destination, the
// navigation queue, formation cells, the mission handlers of mobile objects,
// the approach to a target, orders, radio answers, damage reactions, cell
// entry, selling and the loss announcement. The combat layer's range tests,
// its order queue and its idle mode are stood in for by a probe vehicle that
// records what the foot layer asks of them.
#include <gtest/gtest.h>

#include <vector>

#include "houses/team.h"
#include "model/findpath.h"
#include "model/movefixture.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/speech.h"
#include "support/announcer.h"
#include "model/logic.h"

namespace {

struct Order {
    MissionType Mission;
    TARGET Target;
    TARGET Destination;
    bool operator==(const Order&) const = default;
};

// What the probes were asked. Heap objects may not carry more fields than
// their class, so the record is kept here.
struct ProbeLog {
    int Range = 0;  // of both weapons
    bool InRange = false;
    bool CanFire = true;
    int Idles = 0;
    int Scatters = 0;
    int Uncloaks = 0;
    std::vector<Order> Orders;
};
ProbeLog Log;

class Probe : public TestVehicle {
public:
    explicit Probe(int house = 1, int type = 0) : TestVehicle(house, type) {}
    int Weapon_Range(int) const override { return Log.Range; }
    bool In_Range_Of_Target(TARGET, int) const override { return Log.InRange; }
    bool In_Range_Of_Object(const ObjectClass*, int) const override { return Log.InRange; }
    bool In_Range_Of_Coord(COORDINATE, int) const override { return Log.InRange; }
    bool Can_Player_Fire() const override { return Log.CanFire && Can_Player_Move(); }
    void Enter_Idle_Mode(bool) override { ++Log.Idles; }
    void Scatter(COORDINATE, bool, bool) override { ++Log.Scatters; }
    void Force_Uncloak() override { ++Log.Uncloaks; }
    bool Player_Assign_Mission(MissionType mission, TARGET target, TARGET destination) override
    {
        Log.Orders.push_back({mission, target, destination});
        return true;
    }
};

class ProbeAircraft : public AircraftClass {
public:
    ProbeAircraft() : AircraftClass(0, 1) {}
    bool Player_Assign_Mission(MissionType mission, TARGET target, TARGET destination) override
    {
        Log.Orders.push_back({mission, target, destination});
        return true;
    }
};

// A partner that agrees to whatever it is asked.
class Agreeable : public UnitClass {
public:
    Agreeable() : UnitClass(0, 1) {}
    RadioMessageType Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param) override
    {
        UnitClass::Receive_Message(from, message, param);
        return RADIO_ROGER;
    }
};

// Follows a foot path from a cell; the cell it ends in.
CELL Path_End(CELL from, const uint8_t* path)
{
    CELL at = from;
    for (int i = 0; i < FOOT_PATH_LENGTH && path[i] != FACING_NONE_PATH; ++i) at = Adjacent_Cell(at, path[i]);
    return at;
}

class FootLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log = ProbeLog{};
        ASSERT_TRUE(Announcer.Busy());
        Unit = new Probe();
        Unit->Mission = MISSION_SLEEP;
        Place(Unit, XY(20, 20));
    }
    void TearDown() override
    {
        Rules = RulesClass();
        Log = ProbeLog{};
    }
    static void Place(ObjectClass* object, CELL cell)
    {
        object->Coord = Cell_Center_Coord(cell);
        object->IsInLimbo = 0;
    }

    MoveWorld World;
    testsupport::BusyAnnouncer Announcer;
    Probe* Unit = nullptr;
};

}  // namespace

TEST_F(FootLayer, NavigationQueueKeepsTenAndCycles)
{
    EXPECT_FALSE(Unit->Queue_Navigation_Target(TARGET_NONE));
    for (int i = 0; i < 11; ++i) EXPECT_TRUE(Unit->Queue_Navigation_Target(Cell_As_Target(CELL(100 + i))));
    EXPECT_EQ(Unit->NavQueue[9], Cell_As_Target(CELL(109)));  // the eleventh is dropped
    EXPECT_EQ(Log.Idles, 0);                                   // not guarding

    // The object itself after two destinations makes the queue cycle.
    TARGET a = Cell_As_Target(XY(30, 30));
    TARGET b = Cell_As_Target(XY(40, 30));
    Unit->Clear_Navigation_Queue();
    Unit->Queue_Navigation_Target(a);
    Unit->Queue_Navigation_Target(b);
    Unit->Queue_Navigation_Target(As_Target(Unit));
    EXPECT_TRUE(Unit->IsNavQueueLoop);
    EXPECT_EQ(Unit->NavQueue[2], TARGET_NONE);
    TARGET taken[4];
    for (TARGET& t : taken) {
        Unit->Destination = TARGET_NONE;
        ASSERT_TRUE(Unit->Next_Queued_Destination());
        t = Unit->Destination;
    }
    EXPECT_EQ(taken[0], a);
    EXPECT_EQ(taken[1], b);
    EXPECT_EQ(taken[2], a);
    EXPECT_EQ(taken[3], b);

    // With a destination nothing is taken; empty, nothing can be.
    EXPECT_TRUE(Unit->Next_Queued_Destination());
    EXPECT_EQ(Unit->NavQueue[0], a);
    Unit->Clear_Navigation_Queue();
    Unit->Destination = TARGET_NONE;
    EXPECT_FALSE(Unit->Next_Queued_Destination());

    // The object itself into an empty queue is a plain entry; a new queue
    // no longer cycles. A guard without a destination takes it up at once.
    Unit->Mission = MISSION_GUARD;
    Unit->Queue_Navigation_Target(As_Target(Unit));
    EXPECT_EQ(Unit->NavQueue[0], As_Target(Unit));
    EXPECT_FALSE(Unit->IsNavQueueLoop);
    EXPECT_EQ(Log.Idles, 1);
}

TEST_F(FootLayer, PlanningReplacesAGoalThatCanNeverBeEntered)
{
    // Farther than CloseEnough: the rock goal's own neighbour toward the
    // object is rock too, so the next one round (north-west) is the goal.
    MoveWorld::Rock(27, 20, 28, 20);
    Unit->FootClass::Assign_Destination(Cell_As_Target(XY(28, 20)));
    ASSERT_TRUE(Unit->Plan_Path());
    EXPECT_EQ(Path_End(XY(20, 20), Unit->Path), XY(27, 19));
    EXPECT_EQ(Unit->PathThreshold, 1);
    EXPECT_EQ(Unit->PathDelay.Value(), 14u);  // the rules' 0.016 minutes, 4/256: (4 x 900 + 128) >> 8

    // Within CloseEnough the search goes for the rock itself and ends
    // beside it, in line.
    Unit->FootClass::Assign_Destination(Cell_As_Target(XY(22, 20)));
    MoveWorld::Rock(22, 20, 22, 20);
    ASSERT_TRUE(Unit->Plan_Path());
    EXPECT_EQ(Path_End(XY(20, 20), Unit->Path), XY(21, 20));
    EXPECT_EQ(Unit->Path[1], FACING_NONE_PATH);

    // No destination, no path.
    Unit->Assign_Destination(TARGET_NONE);
    EXPECT_FALSE(Unit->Plan_Path());
}

TEST_F(FootLayer, PlanningThatFailsRaisesTheThresholdAndStops)
{
    MoveWorld::Draw(19, 19, {"###", "#.#", "###"});
    struct Case {
        const char* name;
        bool human_move_close;
        int threshold;  // after the failed plan
    } cases[] = {
        {"every threshold up to 4", false, 5},
        {"a person's move close to its goal stops at 3", true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit->Mission = c.human_move_close ? MISSION_MOVE : MISSION_SLEEP;
        // The foot layer's own assignment: the drive layer's would set out
        // and plan at once.
        Unit->FootClass::Assign_Destination(Cell_As_Target(c.human_move_close ? XY(22, 20) : XY(40, 20)));
        COORDINATE there = Cell_Center_Coord(XY(21, 20));
        ASSERT_TRUE(Unit->Start_Driver(there));
        EXPECT_FALSE(Unit->Plan_Path());
        EXPECT_EQ(Unit->PathThreshold, c.threshold);
        EXPECT_EQ(Unit->Path[0], FACING_NONE_PATH);
        EXPECT_FALSE(Unit->IsDriving);
        EXPECT_FALSE(Unit->Plan_Path());
        EXPECT_EQ(Unit->PathThreshold, c.threshold + 1);  // kept until a new destination
    }
}

TEST_F(FootLayer, PlanningRaisesTheThresholdToTheFriendThatStandsInTheOnlyWayOut)
{
    // Walled in but for the cell east, where a friend stands: only the
    // threshold that lets the search pass friends finds the way.
    MoveWorld::Draw(19, 19, {"###", "#..", "###"});
    UnitClass* friend_ = new UnitClass(0, 1);
    Place(friend_, XY(21, 20));
    ASSERT_TRUE(friend_->Mark_On_Map(MARK_PLACE));
    ASSERT_EQ(Unit->Can_Enter_Cell(XY(21, 20)), MOVE_TEMP);
    Unit->FootClass::Assign_Destination(Cell_As_Target(XY(26, 20)));
    ASSERT_TRUE(Unit->Plan_Path());
    EXPECT_EQ(Unit->PathThreshold, MOVE_TEMP);
    EXPECT_EQ(Unit->Path[0], 2) << "east, through the friend";
    EXPECT_EQ(Path_End(XY(20, 20), Unit->Path), XY(26, 20));
}

TEST_F(FootLayer, FormationCellsAndSorting)
{
    struct Case {
        bool formation;
        int dx, dy;
        CELL from, expected;
    } cases[] = {
        {false, 3, -2, XY(50, 50), XY(50, 50)},
        {true, 3, -2, XY(50, 50), XY(53, 48)},
        {true, -10, 200, XY(5, 50), XY(1, 126)},  // held to the playfield
    };
    for (const Case& c : cases) {
        Unit->IsFormation = c.formation;
        Unit->FormationXOffset = c.dx;
        Unit->FormationYOffset = c.dy;
        EXPECT_EQ(Unit->Formation_Cell(c.from), c.expected) << c.formation << " " << c.dx << "," << c.dy;
    }

    COORDINATE at = Unit->Coord;
    EXPECT_EQ(Unit->FootClass::Sort_Coord(), XY_Coord(Coord_X(at), uint16_t(Coord_Y(at) + 48)));
    Unit->IsSortedLower = 1;
    EXPECT_EQ(Unit->FootClass::Sort_Coord(), XY_Coord(Coord_X(at), uint16_t(Coord_Y(at) + 256)));
    Unit->Cell_Entry_Process(2);  // arriving in a cell ends the lower sorting
    EXPECT_FALSE(Unit->IsSortedLower);
}

TEST_F(FootLayer, ApproachStopsShortOfTheTargetByItsRange)
{
    UnitClass* enemy = new UnitClass(0, 2);
    Place(enemy, XY(40, 40));
    Place(Unit, XY(50, 40));
    Log.Range = 1024;
    Unit->Assign_Target(As_Target(enemy));
    ASSERT_EQ(Unit->Target, As_Target(enemy));

    struct Case {
        const char* name;
        int x0, y0, x1, y1;  // rock, or x0 -1
        TARGET expected;
    } cases[] = {
        // 1024 - 183 = 841 leptons east of the target's centre.
        {"in the open", -1, 0, 0, 0, Cell_As_Target(XY(43, 40))},
        // Points off the axes measure farther than 841 by the map's distance,
        // so the first one round that passes is 64 steps clockwise (south).
        {"that cell blocked", 43, 40, 43, 40, Cell_As_Target(XY(40, 43))},
        {"nothing down to 128 leptons: the target itself", 36, 36, 44, 44, As_Target(enemy)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Map.Free_Cells();
        Map.Alloc_Cells();
        if (c.x0 >= 0) MoveWorld::Rock(c.x0, c.y0, c.x1, c.y1);
        Unit->Assign_Destination(TARGET_NONE);
        EXPECT_TRUE(Unit->Approach_Target());
        EXPECT_EQ(Unit->Destination, c.expected);
    }

    // A destination already set stays; without a target there is nothing.
    Unit->Assign_Destination(Cell_As_Target(XY(60, 60)));
    EXPECT_TRUE(Unit->Approach_Target());
    EXPECT_EQ(Unit->Destination, Cell_As_Target(XY(60, 60)));
    Unit->Assign_Target(TARGET_NONE);
    EXPECT_FALSE(Unit->Approach_Target());
}

TEST_F(FootLayer, MissionHandlers)
{
    // Move: nothing left to do goes idle at once.
    Unit->Mission = MISSION_MOVE;
    EXPECT_EQ(Unit->Mission_Move(), 1);
    EXPECT_EQ(Log.Idles, 1);
    Unit->Assign_Destination(Cell_As_Target(XY(30, 30)));
    EXPECT_EQ(Unit->Mission_Move(), 18);
    EXPECT_EQ(Log.Idles, 1);

    // Attack without a target goes idle.
    EXPECT_EQ(Unit->Mission_Attack(), 17);
    EXPECT_EQ(Log.Idles, 2);

    // Guard: the rearm wait, else 15..17.
    Unit->ArmTimer = 40;
    EXPECT_EQ(Unit->Mission_Guard(), 40);
    Unit->ArmTimer = 0;
    for (int i = 0; i < 20; ++i) {
        int wait = Unit->Mission_Guard();
        EXPECT_GE(wait, 15);
        EXPECT_LE(wait, 17);
    }

    // Capture: arrived without a destination inside a building, it steps out.
    BuildingClass* building = new BuildingClass(0, 2);
    Place(building, XY(20, 20));
    ASSERT_TRUE(Map[XY(20, 20)].Occupy_Down(building));
    EXPECT_EQ(Unit->Mission_Capture(), 13);
    EXPECT_EQ(Log.Scatters, 0);  // it still has somewhere to go
    Unit->Assign_Destination(TARGET_NONE);
    EXPECT_EQ(Unit->Mission_Capture(), 13);
    EXPECT_EQ(Log.Scatters, 1);
    Map[XY(20, 20)].Occupy_Up(building);
}

TEST_F(FootLayer, TargetSearchesAfterTheTeamClearedTargets)
{
    UnitTypeClass* prey = UnitTypeClass::Type_By_Index(3);
    int threat_points = prey->ThreatPoints;
    prey->ThreatPoints = 30;
    UnitClass* enemy = new UnitClass(3, 2);
    Place(enemy, XY(22, 20));
    enemy->IsDiscoveredByPlayer = 1;
    ASSERT_TRUE(Map[XY(22, 20)].Occupy_Down(enemy));
    WeaponTypeClass* gun = WeaponTypeClass::Type_By_Index(0);
    ASSERT_NE(gun, nullptr);
    gun->Damage = 30;
    UnitTypeClass::Type_By_Index(0)->Primary = gun;
    Log.Range = 1024;
    Log.InRange = true;
    Unit->Mission = MISSION_GUARD;

    // After the team cleared the targets, a search over the area looks only
    // within range; finding something keeps the mark, finding nothing has
    // done what the clearing asked for.
    Unit->IsTeamCleared = 1;
    const int32_t searches = TargetSearchCount;
    EXPECT_EQ(Unit->Find_Best_Target(THREAT_AREA), As_Target(enemy));
    EXPECT_EQ(TargetSearchCount, searches + 1) << "the debug page's count of target searches";
    EXPECT_TRUE(Unit->IsTeamCleared);
    Log.InRange = false;
    EXPECT_EQ(Unit->Find_Best_Target(THREAT_AREA), TARGET_NONE);
    EXPECT_FALSE(Unit->IsTeamCleared);
    // Without the mark the area reaches twice the weapon's range.
    EXPECT_EQ(Unit->Find_Best_Target(THREAT_AREA), As_Target(enemy));

    // A player's cloaking guard keeps hidden: it looks for nothing.
    Unit->CanCloak = 1;
    EXPECT_EQ(Unit->Find_Best_Target(THREAT_AREA), TARGET_NONE);
    Unit->CanCloak = 0;
    Map[XY(22, 20)].Occupy_Up(enemy);
    UnitTypeClass::Type_By_Index(0)->Primary = nullptr;
    prey->ThreatPoints = threat_points;
}

TEST_F(FootLayer, HuntersThatTakeOrBlowUpWhatTheyFind)
{
    BuildingClass* building = new BuildingClass(0, 1);
    Place(building, XY(30, 30));
    UnitClass* vehicle = new UnitClass(0, 1);
    Place(vehicle, XY(30, 32));
    InfantryTypeClass::Type_By_Index(0)->C4 = true;
    struct Case {
        const char* name;
        int type;
        ObjectClass* target;
        MissionType mission;
    } cases[] = {
        {"engineer", INFANTRY_ENGINEER, building, MISSION_CAPTURE},
        {"thief", INFANTRY_THIEF, vehicle, MISSION_CAPTURE},
        {"demolisher at a building", 0, building, MISSION_SABOTAGE},
        {"demolisher at a vehicle", 0, vehicle, MISSION_HUNT},
        {"rifleman", 1, building, MISSION_HUNT},
    };
    for (const Case& c : cases) {
        InfantryClass* hunter = new InfantryClass(c.type, 2);
        Place(hunter, XY(20, 30));
        hunter->Mission = MISSION_HUNT;
        hunter->Target = As_Target(c.target);
        EXPECT_EQ(hunter->Mission_Hunt(), 20) << c.name;
        EXPECT_EQ(hunter->Mission, c.mission) << c.name;
        // The others approach to within weapon range, which for soldiers
        // without weapons is the target itself.
        EXPECT_EQ(hunter->Destination, As_Target(c.target)) << c.name;
        delete hunter;
    }
    InfantryTypeClass::Type_By_Index(0)->C4 = false;
}

TEST_F(FootLayer, AreaGuardNeverStraysFromHome)
{
    Unit->Mission = MISSION_GUARD_AREA;
    Log.Range = 512;
    TARGET home = Fine_Coord_As_Target(Cell_Center_Coord(XY(30, 30)));
    Unit->ArchiveTarget = home;
    UnitClass* enemy = new UnitClass(0, 2);
    Place(enemy, XY(40, 30));

    // Within range + a cell of home, with somewhere to go, it keeps going.
    Place(Unit, XY(32, 30));
    Unit->Assign_Destination(Cell_As_Target(XY(33, 30)));
    Unit->Assign_Target(As_Target(enemy));
    int wait = Unit->Mission_Area_Guard();
    EXPECT_GE(wait, 11);
    EXPECT_LE(wait, 15);
    EXPECT_EQ(Unit->Target, As_Target(enemy));

    // Farther out it drops the target and turns back.
    Place(Unit, XY(34, 30));
    Unit->Mission_Area_Guard();
    EXPECT_EQ(Unit->Target, TARGET_NONE);
    EXPECT_EQ(Unit->Destination, home);

    // Without a home, home is where it stands.
    Unit->ArchiveTarget = TARGET_NONE;
    Unit->Mission_Area_Guard();
    EXPECT_EQ(Unit->ArchiveTarget, Fine_Coord_As_Target(Unit->Center_Coord()));

    // A harvester set to guard goes back to harvesting.
    UnitClass* harvester = new UnitClass(UNIT_HARVESTER, 2);
    harvester->Mission = MISSION_GUARD_AREA;
    wait = harvester->Mission_Area_Guard();
    EXPECT_EQ(harvester->Mission, MISSION_HARVEST);
    EXPECT_GE(wait, 2);
    EXPECT_LE(wait, 11);
}

TEST_F(FootLayer, EnteringAsksThePartnerToLoad)
{
    UnitClass* refuser = new UnitClass(0, 1);
    Unit->Mission = MISSION_ENTER;
    Unit->ArchiveTarget = As_Target(refuser);
    EXPECT_EQ(Unit->Mission_Enter(), 5);
    EXPECT_EQ(refuser->LastMessages[0], RADIO_OVER_OUT);
    EXPECT_EQ(refuser->LastMessages[1], RADIO_DOCKING);
    EXPECT_EQ(Log.Idles, 1);

    Agreeable* transport = new Agreeable();
    Unit->ArchiveTarget = As_Target(transport);
    EXPECT_EQ(Unit->Mission_Enter(), 5);
    EXPECT_EQ(transport->LastMessages[0], RADIO_DOCKING);
    EXPECT_EQ(Log.Idles, 1);  // the mission goes on

    Unit->ArchiveTarget = TARGET_NONE;
    EXPECT_EQ(Unit->Mission_Enter(), 5);
    EXPECT_EQ(Log.Idles, 2);
}

TEST_F(FootLayer, DefenderRatings)
{
    // A defender is worth its threat, lessened by the steps it needs to
    // bring its weapon within reach of the attacker.
    UnitTypeClass* type = UnitTypeClass::Type_By_Index(0);
    int threat_points = type->ThreatPoints;
    int max_speed = type->MaxSpeed;
    type->ThreatPoints = 20;
    UnitClass* attacker = new UnitClass(0, 2);
    Place(attacker, XY(30, 20));  // 2,560 leptons east
    struct Case {
        const char* name;
        int threat, range, speed, rating;
    } cases[] = {
        {"within reach: its whole worth", 20, 2560, 32, 20 * 256},
        {"2,048 leptons short at 32 a step", 20, 512, 32, 20 * 256 / 64},
        {"a speed below 2 counts as 1", 20, 512, 0, 20 * 256 / 2048},
        {"never less than 1", 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type->ThreatPoints = c.threat;
        Log.Range = c.range;
        type->MaxSpeed = c.speed;
        EXPECT_EQ(Unit->Defender_Rating(attacker), c.rating);
    }
    type->ThreatPoints = 20;
    Log.Range = 2560;
    EXPECT_EQ(Unit->Defender_Rating(nullptr), 0);

    // Fighting the attacker already: minus its worth.
    Unit->Assign_Target(As_Target(attacker));
    EXPECT_EQ(Unit->Defender_Rating(attacker), -20);
    // Busy with another armed target: none. An unarmed one does not count.
    UnitClass* other = new UnitClass(1, 2);
    Place(other, XY(25, 25));
    UnitTypeClass* other_type = UnitTypeClass::Type_By_Index(1);
    Unit->Assign_Target(As_Target(other));
    EXPECT_EQ(Unit->Defender_Rating(attacker), 20 * 256);
    other_type->Primary = WeaponTypeClass::Type_By_Index(0);
    EXPECT_EQ(Unit->Defender_Rating(attacker), 0);
    other_type->Primary = nullptr;
    Unit->Assign_Target(TARGET_NONE);
    // Harvesting, serving a team, or no threat at all: none.
    Unit->Mission = MISSION_HARVEST;
    EXPECT_EQ(Unit->Defender_Rating(attacker), 0);
    Unit->Mission = MISSION_GUARD;
    TeamClass* team = New_Test_Team();
    Unit->Team = team;
    EXPECT_EQ(Unit->Defender_Rating(attacker), 0);
    team->Remove_Member(Unit);
    delete team;
    type->ThreatPoints = 0;
    EXPECT_EQ(Unit->Defender_Rating(attacker), 0);

    type->ThreatPoints = threat_points;
    type->MaxSpeed = max_speed;
}

TEST_F(FootLayer, StandingToFireOnceTheTargetIsInRange)
{
    // In range of its target, a ground mover gives up its destination; out
    // of range, or off the map, it goes on.
    UnitClass* enemy = new UnitClass(0, 2);
    Place(enemy, XY(25, 20));
    Unit->Assign_Target(As_Target(enemy));
    TARGET there = Cell_As_Target(XY(24, 20));
    struct Case {
        bool in_range, limbo, keeps;
    } cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        Log.InRange = c.in_range;
        Unit->IsInLimbo = c.limbo;
        Unit->Assign_Destination(there);
        Unit->Per_Tick_Logic();
        EXPECT_EQ(Unit->Destination == there, c.keeps) << c.in_range << c.limbo;
    }
}

TEST_F(FootLayer, RecruitableAndBusy)
{
    TeamClass* team = New_Test_Team();
    struct Case {
        const char* name;
        bool limbo, in_team;
        MissionType mission;
        HouseClass* house;
        bool recruitable;
    } cases[] = {
        {"guarding, of the house", false, false, MISSION_GUARD, World.World.Player, true},
        {"any house", false, false, MISSION_MOVE, nullptr, true},
        {"another house", false, false, MISSION_GUARD, World.World.Enemy, false},
        {"in limbo", true, false, MISSION_GUARD, nullptr, false},
        {"already in a team", false, true, MISSION_GUARD, nullptr, false},
        {"sleeping", false, false, MISSION_SLEEP, nullptr, false},
        {"hunting", false, false, MISSION_HUNT, nullptr, false},
        {"guarding an area", false, false, MISSION_GUARD_AREA, nullptr, false},
        {"harmless", false, false, MISSION_HARMLESS, nullptr, false},
    };
    for (const Case& c : cases) {
        Unit->IsInLimbo = c.limbo;
        Unit->Team = c.in_team ? team : nullptr;
        Unit->Mission = c.mission;
        EXPECT_EQ(Unit->Is_Recruitable(c.house), c.recruitable) << c.name;
    }
    Unit->Team = nullptr;

    struct Busy {
        bool entered, loan;
        MissionType mission;
        bool busy;
    } busy[] = {
        {false, true, MISSION_RETREAT, false},  // not yet on the map
        {true, false, MISSION_GUARD, false},
        {true, true, MISSION_GUARD, true},
        {true, false, MISSION_RETREAT, true},
    };
    for (const Busy& b : busy) {
        Unit->HasEnteredMap = b.entered;
        Unit->IsOnLoan = b.loan;
        Unit->Mission = b.mission;
        EXPECT_EQ(Unit->Is_Team_Busy(), b.busy) << b.entered << b.loan << int(b.mission);
    }
}

TEST_F(FootLayer, OrdersOnObjectsBecomeMissions)
{
    UnitClass* other = new UnitClass(0, 2);
    TARGET whom = As_Target(other);
    struct Case {
        int action;
        bool can_fire;
        std::vector<Order> orders;
    } cases[] = {
        {1, true, {{MISSION_MOVE, TARGET_NONE, whom}}},
        {2, true, {{MISSION_MOVE, TARGET_NONE, whom}}},
        {3, true, {{MISSION_ENTER, TARGET_NONE, whom}}},
        {4, true, {{MISSION_UNLOAD, TARGET_NONE, TARGET_NONE}}},
        {5, true, {{MISSION_ATTACK, whom, TARGET_NONE}}},
        {5, false, {}},
        {9, true, {{MISSION_CAPTURE, TARGET_NONE, whom}}},
        {15, true, {{MISSION_SABOTAGE, TARGET_NONE, whom}}},
        {26, true, {{MISSION_GUARD_AREA, whom, TARGET_NONE}}},
        {26, false, {}},
        {7, true, {}},
    };
    for (const Case& c : cases) {
        Log.Orders.clear();
        Log.CanFire = c.can_fire;
        Unit->FootClass::Order_On_Object(ActionType(c.action), other);
        EXPECT_EQ(Log.Orders, c.orders) << "action " << c.action;
    }

    // The computer's object answers no move order, but unloads.
    Probe* theirs = new Probe(2);
    Log.Orders.clear();
    theirs->FootClass::Order_On_Object(ActionType(1), other);
    EXPECT_TRUE(Log.Orders.empty());
    theirs->FootClass::Order_On_Object(ActionType(4), other);
    EXPECT_EQ(Log.Orders.size(), 1u);
}

TEST_F(FootLayer, MoveOrdersOnCellsStayInTheMoversZone)
{
    // A lake of zone 2 from (60,60) to (70,70); the vehicle's ground is zone 0.
    auto zone = [](int x0, int y0, int x1, int y1, int number) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) Map[XY(x, y)].ZoneNumber = uint8_t(number);
        }
    };
    zone(60, 60, 70, 70, 2);
    Unit->Order_On_Cell(ActionType(2), XY(65, 65));
    // The first ring that leaves the lake is of radius 6; its top row comes first.
    ASSERT_EQ(Log.Orders.size(), 1u);
    EXPECT_EQ(Log.Orders[0], (Order{MISSION_MOVE, TARGET_NONE, Cell_As_Target(XY(59, 59))}));

    // The top row of that ring lies in the lake too: the side columns follow,
    // row by row from the top.
    zone(55, 59, 75, 59, 2);
    Log.Orders.clear();
    Unit->Order_On_Cell(ActionType(1), XY(65, 65));
    ASSERT_EQ(Log.Orders.size(), 1u);
    EXPECT_EQ(Log.Orders[0].Destination, Cell_As_Target(XY(59, 60)));

    // No cell of the zone within 15 rings: the cell itself.
    zone(40, 40, 90, 90, 2);
    Log.Orders.clear();
    Unit->Order_On_Cell(ActionType(2), XY(65, 65));
    ASSERT_EQ(Log.Orders.size(), 1u);
    EXPECT_EQ(Log.Orders[0].Destination, Cell_As_Target(XY(65, 65)));

    // The other orders on a cell.
    struct Case {
        int action;
        Order order;
    } cases[] = {
        {5, {MISSION_ATTACK, Cell_As_Target(XY(65, 65)), TARGET_NONE}},
        {6, {MISSION_HARVEST, TARGET_NONE, Cell_As_Target(XY(65, 65))}},
        {9, {MISSION_CAPTURE, TARGET_NONE, Cell_As_Target(XY(65, 65))}},
        {15, {MISSION_SABOTAGE, TARGET_NONE, Cell_As_Target(XY(65, 65))}},
    };
    for (const Case& c : cases) {
        Log.Orders.clear();
        Unit->Order_On_Cell(ActionType(c.action), XY(65, 65));
        ASSERT_EQ(Log.Orders.size(), 1u) << c.action;
        EXPECT_EQ(Log.Orders[0], c.order) << c.action;
    }
    Log.Orders.clear();
    Unit->Order_On_Cell(ActionType(3), XY(65, 65));
    EXPECT_TRUE(Log.Orders.empty());

    // Aircraft fly only to ground the player has seen; no search is made.
    ProbeAircraft* plane = new ProbeAircraft();
    Log.Orders.clear();
    plane->Order_On_Cell(ActionType(2), XY(65, 65));
    EXPECT_TRUE(Log.Orders.empty());
    Map[XY(65, 65)].IsFullyVisible = 1;
    plane->Order_On_Cell(ActionType(2), XY(65, 65));
    ASSERT_EQ(Log.Orders.size(), 1u);
    EXPECT_EQ(Log.Orders[0].Destination, Cell_As_Target(XY(65, 65)));
}

TEST_F(FootLayer, RadioAnswers)
{
    UnitClass* sender = new UnitClass(0, 1);
    TARGET own_cell = Cell_As_Target(XY(20, 20));
    TARGET elsewhere = Cell_As_Target(XY(25, 25));
    int32_t param = int32_t(own_cell);

    // "Move to location X." to where it stands.
    EXPECT_EQ(Unit->Receive_Message(sender, RADIO_MOVE_HERE, param), RADIO_YEA_NOW_WHAT);
    // Elsewhere: a guard sets out at once.
    Unit->Mission = MISSION_GUARD;
    Unit->MissionTimer = 100;
    param = int32_t(elsewhere);
    EXPECT_EQ(Unit->Receive_Message(sender, RADIO_MOVE_HERE, param), RADIO_ROGER);
    EXPECT_EQ(Unit->Mission, MISSION_MOVE);
    EXPECT_EQ(Unit->Destination, elsewhere);
    EXPECT_EQ(Unit->MissionTimer.Value(), 0u);

    // "Do you need to move?" names the destination.
    param = 0;
    EXPECT_EQ(Unit->Receive_Message(sender, RADIO_NEED_TO_MOVE, param), RADIO_NEGATIVE);
    EXPECT_EQ(TARGET(param), elsewhere);
    // "Repair one step." waits while it has somewhere to go.
    EXPECT_EQ(Unit->Receive_Message(sender, RADIO_REPAIR, param), RADIO_NEGATIVE);
    Unit->Assign_Destination(TARGET_NONE);
    EXPECT_EQ(Unit->Receive_Message(sender, RADIO_NEED_TO_MOVE, param), RADIO_ROGER);
    EXPECT_EQ(TARGET(param), TARGET_NONE);

    // "Are you trying to become a passenger?" only while entering.
    EXPECT_NE(Unit->Receive_Message(sender, RADIO_TRYING_TO_LOAD, param), RADIO_ROGER);
    Unit->Mission = MISSION_ENTER;
    EXPECT_EQ(Unit->Receive_Message(sender, RADIO_TRYING_TO_LOAD, param), RADIO_ROGER);

    // "Run away!" from the object it heads for: it drops it, wakes and scatters.
    Unit->Mission = MISSION_SLEEP;
    Unit->Assign_Destination(As_Target(sender));
    Unit->Receive_Message(sender, RADIO_RUN_AWAY, param);
    EXPECT_EQ(Unit->Destination, TARGET_NONE);
    EXPECT_EQ(Unit->Mission, MISSION_GUARD);
    EXPECT_EQ(Log.Scatters, 1);
}

TEST_F(FootLayer, DamageReactions)
{
    WeaponTypeClass* gun = WeaponTypeClass::Type_By_Index(0);
    ASSERT_NE(gun, nullptr);
    gun->Damage = 30;
    gun->Projectile = nullptr;  // no anti-air projectile
    UnitTypeClass::Type_By_Index(0)->Primary = gun;
    UnitClass* shooter = new UnitClass(0, 1);  // the player's
    InfantryClass* dog = new InfantryClass(10, 1);
    AircraftClass* plane = new AircraftClass(0, 1);

    struct Case {
        const char* name;
        int house;
        MissionType mission;
        TechnoClass* source;
        bool in_range, player_scatter;
        MissionType mission_after;
        bool targets_source;
        int scatters;
    } cases[] = {
        {"a computer's guard hunts the shooter", 2, MISSION_GUARD, shooter, false, false, MISSION_HUNT, true, 0},
        {"a player's guard in range fires back", 1, MISSION_GUARD, nullptr, true, false, MISSION_GUARD, true, 0},
        {"a player's guard out of range stays", 1, MISSION_GUARD, nullptr, false, false, MISSION_GUARD, false, 0},
        {"... or scatters when told to", 1, MISSION_GUARD, nullptr, false, true, MISSION_GUARD, false, 1},
        // Not turning on the shooter, a computer's object standing idle runs.
        {"a dog's bite is not answered", 2, MISSION_GUARD, dog, false, false, MISSION_GUARD, false, 1},
        {"nor an aircraft without an anti-air weapon", 2, MISSION_GUARD, plane, false, false, MISSION_GUARD, false, 1},
        {"a computer's idle object scatters", 2, MISSION_SLEEP, shooter, false, false, MISSION_SLEEP, false, 1},
        {"a player's idle object stays", 1, MISSION_SLEEP, nullptr, false, false, MISSION_SLEEP, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log = ProbeLog{};
        Log.InRange = c.in_range;
        Rules.PlayerScatter = c.player_scatter;
        Probe* victim = new Probe(c.house);
        Place(victim, XY(30, 30));
        victim->Mission = c.mission;
        TechnoClass* source = c.source;
        if (source == nullptr) source = new UnitClass(0, 2);  // the computer's, for the player's object
        int damage = 10;
        EXPECT_EQ(victim->Take_Damage(damage, 0, 1, source, true), DAMAGE_LIGHT);
        EXPECT_EQ(victim->Mission, c.mission_after);
        EXPECT_EQ(victim->Target == As_Target(source), c.targets_source);
        EXPECT_EQ(Log.Scatters, c.scatters);
    }

    // A sticky object that is hit gives up sticking.
    Probe* sticky = new Probe(2);
    sticky->Mission = MISSION_STICKY;
    int damage = 10;
    sticky->Take_Damage(damage, 0, 1, shooter, true);
    EXPECT_EQ(Log.Idles, 1);
    UnitTypeClass::Type_By_Index(0)->Primary = nullptr;
}

TEST_F(FootLayer, ArrivingInACell)
{
    // In range of what it attacks, it goes no farther.
    UnitClass* enemy = new UnitClass(0, 2);
    Place(enemy, XY(24, 20));
    Unit->Assign_Target(As_Target(enemy));
    struct Case {
        MissionType mission;
        bool in_range, stops;
    } cases[] = {
        {MISSION_ATTACK, true, true},  {MISSION_HUNT, true, true},    {MISSION_GUARD_AREA, true, true},
        {MISSION_ATTACK, false, false}, {MISSION_GUARD, true, false},
    };
    for (const Case& c : cases) {
        Unit->Mission = c.mission;
        Log.InRange = c.in_range;
        Unit->Assign_Destination(Cell_As_Target(XY(23, 20)));
        Unit->Path[0] = 2;
        Unit->Cell_Entry_Process(2);
        EXPECT_EQ(Unit->Destination == TARGET_NONE, c.stops) << int(c.mission) << c.in_range;
        EXPECT_EQ(Unit->Path[0] == FACING_NONE_PATH, c.stops) << int(c.mission) << c.in_range;
    }

    // A cloaked object beside an enemy's sensor is given away; beside a
    // friend's it is not.
    UnitTypeClass::Type_By_Index(1)->HasSensors = 1;
    Unit->CloakState = CLOAKED;
    struct Sensor {
        int house;
        int uncloaks;
    } sensors[] = {{1, 0}, {2, 1}};
    for (const Sensor& s : sensors) {
        Log.Uncloaks = 0;
        UnitClass* sensor = new UnitClass(1, s.house);
        Place(sensor, XY(21, 21));
        ASSERT_TRUE(Map[XY(21, 21)].Occupy_Down(sensor));
        Unit->Cell_Entry_Process(2);
        EXPECT_EQ(Log.Uncloaks, s.uncloaks) << "sensor of house " << s.house;
        Unit->Cell_Entry_Process(1);  // only on arrival
        EXPECT_EQ(Log.Uncloaks, s.uncloaks);
        Map[XY(21, 21)].Occupy_Up(sensor);
        delete sensor;
    }
    UnitTypeClass::Type_By_Index(1)->HasSensors = 0;
}

TEST_F(FootLayer, ArrivingNearAGapGeneratorOfAnotherHouse)
{
    // Within the shroud's radius and six cells more (16 cells by default),
    // the generator of another house lays its shroud again; its own house's,
    // one farther away or one off the map stays as it is.
    struct Case {
        const char* name;
        int house;
        CELL cell;
        bool placed, jams_after;
    } cases[] = {
        {"another house's, 15 cells off", 2, XY(35, 20), true, false},
        {"another house's, 16 cells off", 2, XY(36, 20), true, true},
        {"the object's own house's", 1, XY(22, 20), true, true},
        {"one in limbo", 2, XY(20, 22), false, true},
    };
    std::vector<BuildingClass*> gaps;
    for (const Case& c : cases) {
        BuildingClass* gap = new BuildingClass(BUILDING_GAP, c.house);
        if (c.placed) Place(gap, c.cell);
        gap->IsJamming = true;
        gaps.push_back(gap);
    }
    Unit->Cell_Entry_Process(1);  // passing through changes nothing
    for (BuildingClass* gap : gaps) EXPECT_TRUE(gap->IsJamming);
    Unit->Cell_Entry_Process(2);
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_EQ(gaps[i]->IsJamming, cases[i].jams_after) << cases[i].name;
    // A wider shroud reaches farther.
    Rules.GapRadius = 11;
    Unit->Cell_Entry_Process(2);
    EXPECT_FALSE(gaps[1]->IsJamming);
}

TEST_F(FootLayer, SellingAtADepotAndLosses)
{
    BuildingClass* depot = new BuildingClass(BUILDING_FIX, 1);
    Place(depot, XY(20, 20));
    // Its coordinate is its corner: its centre on the unit.
    depot->Coord = Unit->Center_Coord() - XY_Coord(384, 384);
    EXPECT_FALSE(Unit->Can_Sell());
    Unit->Radio = depot;
    EXPECT_TRUE(Unit->Can_Sell());
    depot->Coord = depot->Coord + XY_Coord(256, 0);
    EXPECT_FALSE(Unit->Can_Sell());  // 256 leptons off
    BuildingClass* other = new BuildingClass(0, 1);
    Place(other, XY(20, 20));
    Unit->Radio = other;
    EXPECT_FALSE(Unit->Can_Sell());
    Unit->Radio = nullptr;

    int credits = World.World.Player->Credits;
    int refund = Unit->Refund_Amount();
    int count = Units.Count();
    Unit->Sell_Back(0);
    EXPECT_EQ(Units.Count(), count);
    Unit->Sell_Back(1);
    EXPECT_EQ(Units.Count(), count - 1);
    EXPECT_EQ(World.World.Player->Credits, credits + refund);
    EXPECT_EQ(testsupport::BusyAnnouncer::Take(), VOX_UNIT_SOLD);

    struct Loss {
        FootClass* object;
        int speech;
    } losses[] = {
        {new UnitClass(0, 1), VOX_UNIT_LOST},
        {new VesselClass(0, 1), VOX_SHIP_LOST},
        {new UnitClass(0, 2), VOX_NONE},
    };
    for (const Loss& l : losses) {
        testsupport::BusyAnnouncer::Take();
        l.object->Death_Announcement(nullptr);
        EXPECT_EQ(testsupport::BusyAnnouncer::Take(), l.speech) << int(l.object->What_Am_I());
    }
}

TEST_F(FootLayer, TeamMembers)
{
    TeamClass* team = New_Test_Team();

    // A member that is hit leaves the answer to its team.
    WeaponTypeClass* gun = WeaponTypeClass::Type_By_Index(0);
    ASSERT_NE(gun, nullptr);
    gun->Damage = 30;
    UnitTypeClass::Type_By_Index(0)->Primary = gun;
    Probe* member = new Probe(2);
    Place(member, XY(30, 30));
    member->Mission = MISSION_GUARD;
    member->Team = team;
    UnitClass* shooter = new UnitClass(0, 1);
    int damage = 10;
    EXPECT_EQ(member->Take_Damage(damage, 0, 1, shooter, true), DAMAGE_LIGHT);
    EXPECT_EQ(member->Mission, MISSION_GUARD);
    EXPECT_EQ(member->Target, TARGET_NONE);
    EXPECT_EQ(Log.Scatters, 0);
    UnitTypeClass::Type_By_Index(0)->Primary = nullptr;

    // Leaving the game leaves the team, except while a scenario is set up.
    ScenarioInitDepth = 1;
    member->Detach_All();
    EXPECT_TRUE(member->Team == team);
    ScenarioInitDepth = 0;
    member->Detach_All();
    EXPECT_FALSE(member->Team.Is_Valid());
}
