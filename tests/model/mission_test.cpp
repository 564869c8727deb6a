// The mission layer: queueing, starting, overriding and the handler run on
// the mission timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/combatfixture.h"

namespace {

// A vehicle whose handlers say which of them ran.
std::vector<std::string> HandlersRun;
// What every probe handler returns, and so the next timer value. It lives at file scope because a
// probe may not grow beyond a vehicle's size.
int HandlerDelay = 450;

class ProbeUnit : public UnitClass {
public:
    ProbeUnit() : UnitClass(3, 1) {}
// The # operator turns the method's name into the logged text, so the two cannot drift apart. The
// override keyword stops the build if a name matches no virtual method of the base.
#define PROBE(name)                      \
    int name() override                  \
    {                                    \
        HandlersRun.push_back(#name);    \
        return HandlerDelay;             \
    }
    PROBE(Mission_Sleep)
    PROBE(Mission_Ambush)
    PROBE(Mission_Attack)
    PROBE(Mission_Capture)
    PROBE(Mission_Guard)
    PROBE(Mission_Area_Guard)
    PROBE(Mission_Harvest)
    PROBE(Mission_Hunt)
    PROBE(Mission_Move)
    PROBE(Mission_Retreat)
    PROBE(Mission_Return)
    PROBE(Mission_Stop)
    PROBE(Mission_Unload)
    PROBE(Mission_Enter)
    PROBE(Mission_Construction)
    PROBE(Mission_Selling)
    PROBE(Mission_Repair)
    PROBE(Mission_Missile)
#undef PROBE
};
static_assert(sizeof(ProbeUnit) == sizeof(UnitClass), "a probe lives in a vehicle's heap slot");

class Missions : public ::testing::Test {
protected:
    // The fixture, and World with it, is built anew for each test, but the log and the delay are
    // globals and would carry over.
    void SetUp() override
    {
        HandlersRun.clear();
        HandlerDelay = 450;
    }
    CombatWorld World;
};

}  // namespace

TEST_F(Missions, ConstructionHasNoMissionAndRunsAtOnce)
{
    UnitClass* unit = new UnitClass(0, 1);
    EXPECT_EQ(unit->Mission, MISSION_NONE);
    EXPECT_EQ(unit->MissionQueue, MISSION_NONE);
    EXPECT_EQ(unit->SuspendedMission, MISSION_NONE);
    EXPECT_EQ(unit->MissionStatus, 0);
    // A timer at zero means the first pass already runs a handler.
    EXPECT_EQ(unit->MissionTimer.Value(), 0u);
    EXPECT_EQ(unit->Get_Mission(), MISSION_NONE);
}

TEST_F(Missions, AssignQueuesWithTheRulesOfTheQueue)
{
    struct Case {
        MissionType current;
        MissionType queued_before;
        MissionType assigned;
        MissionType queued_after;
    } cases[] = {
        {MISSION_NONE, MISSION_NONE, MISSION_GUARD, MISSION_GUARD},
        {MISSION_NONE, MISSION_NONE, MISSION_QMOVE, MISSION_MOVE},  // queued as a move
        {MISSION_MOVE, MISSION_NONE, MISSION_QMOVE, MISSION_NONE},  // a move already: nothing
        {MISSION_GUARD, MISSION_HUNT, MISSION_GUARD, MISSION_HUNT},  // the current one again
        {MISSION_GUARD, MISSION_HUNT, MISSION_NONE, MISSION_HUNT},   // none
        {MISSION_GUARD, MISSION_HUNT, MISSION_ATTACK, MISSION_ATTACK},  // a later one replaces
    };
    UnitClass* unit = new UnitClass(0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MissionClass::Mission_Name(c.current)) + " + " + MissionClass::Mission_Name(c.assigned));
        // The fields are set directly, so that each row starts from its exact state whatever the
        // row before left in the queue.
        unit->Mission = c.current;
        unit->MissionQueue = c.queued_before;
        unit->Assign_Mission(c.assigned);
        EXPECT_EQ(unit->MissionQueue, c.queued_after);
        EXPECT_EQ(unit->Mission, c.current);  // assigning only queues
    }
}

TEST_F(Missions, GetMissionFallsBackOnTheQueue)
{
    UnitClass* unit = new UnitClass(0, 1);
    unit->Assign_Mission(MISSION_HUNT);
    EXPECT_EQ(unit->Get_Mission(), MISSION_HUNT);
    // The hunt is still queued, but a current mission takes precedence over it.
    unit->Mission = MISSION_GUARD;
    EXPECT_EQ(unit->Get_Mission(), MISSION_GUARD);
}

TEST_F(Missions, StartingTheQueueRestartsTimerAndStatus)
{
    UnitClass* unit = new UnitClass(0, 1);
    EXPECT_FALSE(unit->Start_Queued_Mission());
    unit->Mission = MISSION_GUARD;
    // Status 7 and timer 300 are leftovers that starting the queued mission has to wipe; with
    // zeros here the reset would not show.
    unit->MissionStatus = 7;
    unit->MissionTimer = 300;
    unit->Assign_Mission(MISSION_HUNT);
    EXPECT_TRUE(unit->Start_Queued_Mission());
    EXPECT_EQ(unit->Mission, MISSION_HUNT);
    EXPECT_EQ(unit->MissionQueue, MISSION_NONE);
    EXPECT_EQ(unit->MissionStatus, 0);
    EXPECT_EQ(unit->MissionTimer.Value(), 0u);

    // Set_Mission: at once, the queue emptied, timer and status kept.
    unit->MissionStatus = 4;
    unit->MissionTimer = 20;
    unit->Assign_Mission(MISSION_MOVE);
    // The queued move is dropped, not kept for later.
    unit->Set_Mission(MISSION_STOP);
    EXPECT_EQ(unit->Mission, MISSION_STOP);
    EXPECT_EQ(unit->MissionQueue, MISSION_NONE);
    EXPECT_EQ(unit->MissionStatus, 4);
    EXPECT_EQ(unit->MissionTimer.Value(), 20u);
}

TEST_F(Missions, OverrideAndRestoreAreOneDeep)
{
    UnitClass* unit = new UnitClass(0, 1);
    unit->Mission = MISSION_GUARD;
    // The qualified name calls the mission layer's own version, passing by any override further
    // down the class. The same holds for Restore_Mission below.
    unit->MissionClass::Override_Mission(MISSION_ATTACK, TARGET_NONE, TARGET_NONE);
    EXPECT_EQ(unit->SuspendedMission, MISSION_GUARD);
    EXPECT_EQ(unit->MissionQueue, MISSION_ATTACK);
    // A second override puts the queued mission aside, replacing the first.
    unit->MissionClass::Override_Mission(MISSION_RETREAT, TARGET_NONE, TARGET_NONE);
    // The guard mission is lost: there is one place for a suspended mission, and the queued
    // attack, not the current guard, goes into it.
    EXPECT_EQ(unit->SuspendedMission, MISSION_ATTACK);
    EXPECT_TRUE(unit->MissionClass::Restore_Mission());
    // Restoring puts the mission back in the queue and empties the suspended place, so a second
    // call has nothing to restore and returns false.
    EXPECT_EQ(unit->MissionQueue, MISSION_ATTACK);
    EXPECT_EQ(unit->SuspendedMission, MISSION_NONE);
    EXPECT_FALSE(unit->MissionClass::Restore_Mission());
}

TEST_F(Missions, EachMissionRunsItsHandler)
{
    // Indexed by mission number, so the order must follow the enumeration. Several missions share
    // a handler: 2 and 3 both move, 0 and 22 both sleep. A mission added to the enumeration needs
    // its name here too, or its element is a null pointer.
    const char* handler_of[MISSION_COUNT] = {
        "Mission_Sleep",  "Mission_Attack", "Mission_Move",    "Mission_Move",  "Mission_Retreat",
        "Mission_Guard",  "Mission_Guard",  "Mission_Enter",   "Mission_Capture", "Mission_Harvest",
        "Mission_Area_Guard", "Mission_Return", "Mission_Stop", "Mission_Ambush", "Mission_Hunt",
        "Mission_Unload", "Mission_Capture", "Mission_Construction", "Mission_Selling", "Mission_Repair",
        "Mission_Hunt",   "Mission_Missile", "Mission_Sleep",
    };
    ProbeUnit* unit = new ProbeUnit;
    // Starts at -1, which lies below the table and runs the sleep handler.
    for (int mission = -1; mission < MISSION_COUNT; ++mission) {
        SCOPED_TRACE(MissionClass::Mission_Name(MissionType(mission)));
        HandlersRun.clear();
        unit->Mission = MissionType(mission);
        // The handler before left 450 in the timer and Frame stands still here, so without this no
        // further handler would run.
        unit->MissionTimer = 0;
        unit->Per_Tick_Logic();
        ASSERT_EQ(HandlersRun.size(), 1u);
        EXPECT_EQ(HandlersRun[0], mission < 0 ? "Mission_Sleep" : handler_of[mission]);
    }
}

TEST_F(Missions, HandlersRunOnTheirOwnDelay)
{
    ProbeUnit* unit = new ProbeUnit;
    unit->Mission = MISSION_GUARD;
    HandlerDelay = 3;
    // Frame is advanced by hand, as the timer counts by it. The run at frame 0 sets 3, which is
    // used up at frame 3, and again at 6.
    for (int pass = 0; pass < 7; ++pass, ++Frame) unit->Per_Tick_Logic();
    EXPECT_EQ(HandlersRun.size(), 3u);  // frames 0, 3 and 6 of the seven

    // A handler that answers 0 runs again on the next pass.
    HandlersRun.clear();
    HandlerDelay = 0;
    // The last run, at the seventh pass, set a delay of 3. Without the reset the first passes
    // below would be spent waiting for it.
    unit->MissionTimer = 0;
    for (int pass = 0; pass < 4; ++pass, ++Frame) unit->Per_Tick_Logic();
    EXPECT_EQ(HandlersRun.size(), 4u);
}

TEST_F(Missions, BaseHandlersWaitThirtySeconds)
{
    UnitClass* unit = new UnitClass(0, 1);
    unit->Mission = MISSION_RETREAT;  // a handler no mobile layer gives its own
    unit->Per_Tick_Logic();
    // 30 seconds at 15 frames a second.
    EXPECT_EQ(unit->MissionTimer.Value(), 450u);
}

TEST_F(Missions, NoHandlerForTheDeadOrTheFalling)
{
    ProbeUnit* unit = new ProbeUnit;
    // The timer of a new unit is already at zero, so strength alone holds the handler back.
    unit->Strength = 0;
    unit->Per_Tick_Logic();
    EXPECT_TRUE(HandlersRun.empty());

    unit->Strength = 10;
    unit->Height = 40;  // still coming down by parachute
    unit->Per_Tick_Logic();
    EXPECT_TRUE(HandlersRun.empty());

    unit->Height = 0;
    unit->Per_Tick_Logic();
    // The log is not cleared between the three passes, so a count of one proves that the first two
    // added nothing. The unit has no mission, yet a handler still runs once it is alive and on the
    // ground.
    EXPECT_EQ(HandlersRun.size(), 1u);
}

TEST(MissionNames, NamesAndRecruitment)
{
    // Case does not matter in the lookup. The text need not match the constant either: "Selling"
    // names MISSION_DECONSTRUCTION.
    EXPECT_EQ(MissionClass::Mission_From_Name("area guard"), MISSION_GUARD_AREA);
    EXPECT_EQ(MissionClass::Mission_From_Name("HARMLESS"), MISSION_HARMLESS);
    EXPECT_EQ(MissionClass::Mission_From_Name("Selling"), MISSION_DECONSTRUCTION);
    EXPECT_EQ(MissionClass::Mission_From_Name("Dance"), MISSION_NONE);
    EXPECT_EQ(MissionClass::Mission_From_Name(nullptr), MISSION_NONE);
    EXPECT_STREQ(MissionClass::Mission_Name(MISSION_NONE), "None");
    EXPECT_STREQ(MissionClass::Mission_Name(MISSION_QMOVE), "QMove");
    // 23 is the first number past the last mission; it gets the name for no mission instead of a
    // read beyond the names.
    EXPECT_STREQ(MissionClass::Mission_Name(MissionType(23)), "None");
    for (int mission = -1; mission < MISSION_COUNT; ++mission) {
        // Everything but these five can be recruited, including -1, a unit with no mission.
        bool expected = mission != MISSION_SLEEP && mission != MISSION_STICKY && mission != MISSION_GUARD_AREA &&
                        mission != MISSION_HUNT && mission != MISSION_HARMLESS;
        EXPECT_EQ(MissionClass::Is_Recruitable_Mission(MissionType(mission)), expected) << mission;
    }
}
