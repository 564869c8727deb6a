// The logic pass over recording stand-ins: teams and logic objects that
// write what they see into one log, so that the order of the steps and of
// the objects within a step shows.
#include "model/logic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/mapedit.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigger.h"
#include "library/mono.h"
#include "model/combatfixture.h"
#include "model/object.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/special.h"
#include "ui/options.h"

namespace {

std::vector<std::string> Log;

class SampleType : public ObjectTypeClass {
public:
    SampleType() : ObjectTypeClass(RTTI_ANIMTYPE, 0, 0, "SAMPLE") { MaxStrength = 300; }
};

const SampleType& Sample_Type()
{
    static const SampleType type;
    return type;
}

// A logic object that logs its turns and the damage it takes, and runs an
// action of the test in its turn.
class RecordingObject : public ObjectClass {
public:
    explicit RecordingObject(std::string label) : ObjectClass(RTTI_ANIM, 0), Label(std::move(label))
    {
        IsInLimbo = 0;
        Strength = 100;
    }
    const ObjectTypeClass& Type_Class() const override { return Sample_Type(); }
    void Per_Tick_Logic() override
    {
        Log.push_back(Label);
        if (Turn) Turn(*this);
    }
    ResultType Take_Damage(int& damage, int, int warhead, TechnoClass* source, bool forced) override
    {
        Log.push_back(Label + " damage " + std::to_string(damage) + " warhead " + std::to_string(warhead) +
                      (source == nullptr ? " no source" : " source") + (forced ? " forced" : ""));
        return DAMAGE_NONE;
    }

    std::string Label;
    std::function<void(RecordingObject&)> Turn;
};

// A team that logs its turns; those whose IDs are listed leave the game in
// their turn.
std::vector<int> TeamsLeaving;

// The type the stand-in teams are made of: it wants one object.
TeamTypeClass* Recorded_Type()
{
    if (TeamTypes.Count() == 0) {
        TeamTypeClass* type = new TeamTypeClass("LOGGED");
        type->ClassCount = 1;
        type->Members[0].Count = 1;
    }
    return TeamTypes.Active_Ptr(0);
}

class RecordingTeam : public TeamClass {
public:
    RecordingTeam() : TeamClass(Recorded_Type()) {}
    void Per_Tick_Logic() override
    {
        Log.push_back("team " + std::to_string(ID));
        for (int id : TeamsLeaving) {
            if (id == ID) {
                delete this;
                return;
            }
        }
    }
};
static_assert(sizeof(RecordingTeam) == sizeof(TeamClass), "a stand-in team fits a team's slot");

class LogicPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log.clear();
        TeamsLeaving.clear();
        Teams.Set_Capacity(8);
        TeamTypes.Set_Capacity(2);
        Triggers.Set_Capacity(8);
        Logic.Clear();
        LogicTriggers.Clear();
        PendingQuake = 0;
        LogicFrames = 0;
        SpecialFlags = 0;
        CurrentScenario.MissionTimer = 0;
        CurrentScenario.MissionTimer.Stop();
        CurrentScenario.IsBridgeDestroyed = 0;
        CurrentScenario.IsGlobalChanged = 0;
        CurrentScenario.IsFadingIn = 0;
        CurrentScenario.IsFadingOut = 0;
    }
    void TearDown() override
    {
        Logic.Clear();
        LogicTriggers.Clear();
        Teams.Clear();
        TeamTypes.Clear();
        Triggers.Clear();
        PendingQuake = 0;
        SpecialFlags = 0;
    }
};

TEST_F(LogicPass, TeamsThenLogicObjectsInTheirOrdersNoneSkippedWhenOneLeaves)
{
    RecordingTeam* teams[3];
    for (auto& team : teams) team = new RecordingTeam;
    TeamsLeaving.push_back(teams[0]->ID);  // leaves in its turn: the next still runs
    RecordingObject a("a"), b("b"), c("c");
    // b leaves the logic layer in its turn: c moves into its place and
    // still has its turn.
    b.Turn = [](RecordingObject& self) { Logic.Delete(&self); };
    Logic.Submit(&a);
    Logic.Submit(&b);
    Logic.Submit(&c);

    Logic.Process();
    const std::vector<std::string> expect = {"team 0", "team 1", "team 2", "a", "b", "c"};
    EXPECT_EQ(Log, expect);
    EXPECT_EQ(Teams.Count(), 2);
    EXPECT_EQ(Logic.Count(), 2);
    EXPECT_EQ(LogicFrames, 1);

    Log.clear();
    Logic.Process();
    EXPECT_EQ(Log, (std::vector<std::string>{"team 1", "team 2", "a", "c"}));
    EXPECT_EQ(LogicFrames, 2);
}

TEST_F(LogicPass, ExpiredMissionTimerStopsInTheFirstPassAndFlagsClearBeforeObjectsRun)
{
    ScenarioClass& scenario = CurrentScenario;
    scenario.MissionTimer = 0;  // running, nothing left
    scenario.IsGlobalChanged = 1;
    scenario.IsBridgeDestroyed = 1;
    LogicTriggers.Add(new TriggerClass);
    RecordingObject watcher("watcher");
    std::vector<std::string> seen;
    watcher.Turn = [&](RecordingObject&) {
        seen.push_back(std::string(scenario.MissionTimer.Is_Active() ? "timer running" : "timer stopped") +
                       (scenario.IsGlobalChanged || scenario.IsBridgeDestroyed ? " flags set" : " flags clear"));
    };
    Logic.Submit(&watcher);

    Logic.Process();
    // The trigger loop walked the whole list.
    EXPECT_EQ(LogicTriggerIndex, LogicTriggers.Count());
    EXPECT_FALSE(scenario.MissionTimer.Is_Active());
    EXPECT_EQ(scenario.MissionTimer.Value(), 0u);
    EXPECT_TRUE(Map.RedrawChanged);
    // The event can be offered in this pass only: the next finds the timer
    // stopped.
    Logic.Process();
    EXPECT_FALSE(scenario.MissionTimer.Is_Active());
    EXPECT_EQ(seen, (std::vector<std::string>{"timer stopped flags clear", "timer stopped flags clear"}));

    // A timer with time left keeps running.
    scenario.MissionTimer = 100;
    Logic.Process();
    EXPECT_TRUE(scenario.MissionTimer.Is_Active());
}

TEST_F(LogicPass, QuakeDamagesOnlyLiveObjectsOnTheMap)
{
    RecordingObject standing("standing"), dead("dead"), limbo("limbo");
    dead.Strength = 0;
    limbo.IsInLimbo = 1;
    Logic.Submit(&standing);
    Logic.Submit(&dead);
    Logic.Submit(&limbo);
    PendingQuake = 1;
    Logic.Process();
    // (300 * 0.33 + 128) >> 8: 0.33 is 84 in 256ths, 300 * 84 = 25200.
    const int damage = (300 * 84 + 128) >> 8;
    EXPECT_EQ(Log, (std::vector<std::string>{"standing",
                                             "standing damage " + std::to_string(damage) +
                                                 " warhead 2 no source forced",
                                             "dead", "limbo"}));
    // Main_Loop clears the flag: the pass leaves it.
    EXPECT_EQ(PendingQuake, 1);
    PendingQuake = 0;
    Log.clear();
    Logic.Process();
    EXPECT_EQ(Log, (std::vector<std::string>{"standing", "dead", "limbo"}));
}

TEST_F(LogicPass, ColourFadeRebuildsTheGamePaletteAndEndsWithItsCountdown)
{
    for (int i = 0; i < PALETTE_COLORS; ++i) OriginalPalette[i] = RGBClass(uint8_t(i % 64), uint8_t(63 - i % 64), 20);
    ScenarioClass& scenario = CurrentScenario;
    scenario.IsFadingOut = 1;
    scenario.FadeTimer = 45;  // halfway
    Logic.Process();
    PaletteClass expect;
    FixedClass colour = FixedClass::From_Raw(uint16_t(PlayerOptions.Get_Color().Raw() * FixedClass(45, 90).Raw() >> 8));
    PlayerOptionsClass::Adjust_Palette(&OriginalPalette, &expect, PlayerOptions.Get_Brightness(), colour,
                                       PlayerOptions.Get_Tint(), PlayerOptions.Get_Contrast());
    EXPECT_TRUE(GamePalette == expect);
    EXPECT_TRUE(scenario.IsFadingOut);

    // Run out: the flag clears, and this last pass shows the colours fully
    // faded (nothing remaining).
    scenario.FadeTimer = 0;
    Logic.Process();
    EXPECT_FALSE(scenario.IsFadingOut);
    PlayerOptionsClass::Adjust_Palette(&OriginalPalette, &expect, PlayerOptions.Get_Brightness(), FixedClass(),
                                       PlayerOptions.Get_Tint(), PlayerOptions.Get_Contrast());
    EXPECT_TRUE(GamePalette == expect);

    // Fading in: at nothing remaining the colours are back in full.
    scenario.IsFadingIn = 1;
    Logic.Process();
    EXPECT_FALSE(scenario.IsFadingIn);
    PlayerOptionsClass::Adjust_Palette(&OriginalPalette, &expect, PlayerOptions.Get_Brightness(),
                                       PlayerOptions.Get_Color(), PlayerOptions.Get_Tint(),
                                       PlayerOptions.Get_Contrast());
    EXPECT_TRUE(GamePalette == expect);
}

TEST_F(LogicPass, ShroudCountdownRestartsOnlyWhenTheOptionIsOn)
{
    ScenarioClass& scenario = CurrentScenario;
    scenario.ShroudTimer = 0;
    Logic.Process();
    EXPECT_EQ(scenario.ShroudTimer.Value(), 0u);
    SpecialFlags = SPECIAL_SHROUD_REGROWS;
    Logic.Process();
    // Four minutes of 900 frames: (4.0 in 256ths * 900 + 128) >> 8.
    EXPECT_EQ(scenario.ShroudTimer.Value(), 3600u);
}

// A trigger leaving the list at or before the trigger loop's index moves the
// index back by one, so the trigger moving into its place is not skipped.
TEST_F(LogicPass, DetachingATriggerStepsTheLoopIndexBack)
{
    TriggerClass* first = new TriggerClass;
    TriggerClass* second = new TriggerClass;
    TriggerClass* third = new TriggerClass;
    LogicTriggers.Add(first);
    LogicTriggers.Add(second);
    LogicTriggers.Add(third);
    LogicTriggers.Add(first);  // a trigger can stand in the list twice

    LogicTriggerIndex = 1;
    Logic.Detach_Trigger(third->As_Target());  // after the index
    EXPECT_EQ(LogicTriggerIndex, 1);
    Logic.Detach_Trigger(first->As_Target());  // at 0 and at 2 (after the index)
    EXPECT_EQ(LogicTriggerIndex, 0);
    ASSERT_EQ(LogicTriggers.Count(), 1);
    EXPECT_EQ(LogicTriggers[0], second);
    Logic.Detach_Trigger(Build_Target(RTTI_UNIT, uint32_t(second->ID)));  // not a trigger's target
    EXPECT_EQ(LogicTriggers.Count(), 1);
    Logic.Detach_Trigger(second->As_Target());  // the last: the list is empty
    EXPECT_EQ(LogicTriggers.Count(), 0);
    EXPECT_EQ(LogicTriggerIndex, 0);
}

}  // namespace

namespace {

char Page_Char(const DebugScreenClass& page, int x, int y)
{
    return char(Debug_Screen_Memory()[page.Get_Page() * DEBUG_PAGE_BYTES + y * 160 + x * 2]);
}

TEST(LogicDebugPage, ShowsTheTimesAndTheLoadAndResetsTheCounters)
{
    DebugScreenOn = true;
    {
        DebugScreenClass page;
        ASSERT_GE(page.Get_Page(), 0);
        CurrentScenario.ElapsedTime.Set(54000 + 2 * 900 + 3 * 15);  // 1 h 2 min 3 s
        LogicFrames = 7;
        FrameIdleCount = 30;  // half the frame idle: the bar stands at 11 of 21
        PathSearchCount = 4;
        CellDrawCount = 5;
        Logic.Debug_Page(page);
        std::string clock;
        for (int x = 1; x < 9; ++x) clock += Page_Char(page, x, 3);
        EXPECT_EQ(clock, "01:02:03");
        EXPECT_EQ(Page_Char(page, 12, 1), '7');
        // The history column of the load: 50% at the column's bottom row.
        EXPECT_EQ(Page_Char(page, 15 + 1, 11), '5');
        EXPECT_EQ(Page_Char(page, 15 + 2, 11), '0');
        EXPECT_EQ(Page_Char(page, 15 + 3, 11), '%');
        // The bar: full blocks up to 10, a half block at 11, blank above.
        EXPECT_EQ(uint8_t(Page_Char(page, 77, 22)), 0xDB);
        EXPECT_EQ(uint8_t(Page_Char(page, 77, 18)), 0xDB);
        EXPECT_EQ(uint8_t(Page_Char(page, 77, 17)), 0xDC);
        EXPECT_EQ(Page_Char(page, 77, 16), ' ');
        EXPECT_EQ(LogicFrames, 0);
        EXPECT_EQ(FrameIdleCount, 0);
        EXPECT_EQ(PathSearchCount, 0);
        EXPECT_EQ(CellDrawCount, 0);
    }
    DebugScreenOn = false;
}

}  // namespace

namespace {

int GuardRuns = 0;

// A vehicle whose guard handler counts its runs and asks to run again in
// three frames.
class GuardUnit : public UnitClass {
public:
    GuardUnit() : UnitClass(3, 1) {}
    int Mission_Guard() override
    {
        ++GuardRuns;
        return 3;
    }
};
static_assert(sizeof(GuardUnit) == sizeof(UnitClass), "a stand-in lives in a vehicle's heap slot");

TEST(LogicMissions, ObjectsInTheLogicLayerRunTheirMissionsOnTheirTimers)
{
    CombatWorld world;
    Logic.Clear();
    GuardUnit* unit = new GuardUnit;
    unit->Mission = MISSION_GUARD;
    Logic.Submit(unit);
    GuardRuns = 0;
    for (int pass = 0; pass < 7; ++pass, ++Frame) Logic.Process();
    EXPECT_EQ(GuardRuns, 3);  // frames 0, 3 and 6 of the seven
    Logic.Clear();
}

}  // namespace

namespace {

TEST(LogicTriggerList, ATriggerLeavingTheGameLeavesTheListWithTheIndexKept)
{
    Triggers.Set_Capacity(4);
    LogicTriggers.Clear();
    TriggerClass* first = new TriggerClass;
    TriggerClass* second = new TriggerClass;
    TriggerClass* third = new TriggerClass;
    LogicTriggers.Add(first);
    LogicTriggers.Add(second);
    LogicTriggers.Add(third);
    LogicTriggerIndex = 1;
    delete first;
    ASSERT_EQ(LogicTriggers.Count(), 2);
    EXPECT_EQ(LogicTriggers[0], second);
    EXPECT_EQ(LogicTriggerIndex, 0);
    delete second;
    delete third;
    EXPECT_EQ(LogicTriggers.Count(), 0);
    LogicTriggers.Clear();
    Triggers.Clear();
}

}  // namespace

namespace {

TEST(LogicQuake, ARealVehicleOnTheMapLosesAThirdOfItsFullStrength)
{
    CombatWorld world;
    Logic.Clear();
    UnitClass* unit = new UnitClass(3, 2);
    unit->IsInLimbo = 0;
    unit->Strength = 100;
    UnitClass* waiting = new UnitClass(3, 2);  // still in limbo: spared
    waiting->Strength = 100;
    Logic.Submit(unit);
    Logic.Submit(waiting);
    PendingQuake = 1;
    Logic.Process();
    PendingQuake = 0;
    // Full strength 100 times 0.33 (84 in 256ths), rounded: 33.
    EXPECT_EQ(unit->Strength, 67);
    EXPECT_EQ(waiting->Strength, 100);
    Logic.Clear();
}

}  // namespace
