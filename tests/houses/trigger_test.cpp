// Trigger instances firing: persistence, event control and forcing; a
// failed action's latch; semi-persistent carriers; removals during the
// logic, house and map walks; the win hold of "Allow Win" types; a type
// leaving the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/cell.h"
#include "editor/mapedit.h"
#include "houses/detach.h"
#include "houses/trigfixture.h"
#include "units/unit.h"

namespace {

class Firing_ : public ::testing::Test {
protected:
    Firing_()
    {
        Ussr = HouseClass::Create(HOUSE_USSR);
        Greece = HouseClass::Create(HOUSE_GREECE);
        PlayerPtr = Greece;
    }

    static bool Flag(int n) { return CurrentScenario.GlobalFlags[n] != 0; }

    TriggerWorld World;
    HouseClass* Ussr = nullptr;
    HouseClass* Greece = nullptr;
};

TEST_F(Firing_, PersistenceEventControlAndForcing)
{
    // Event1 "Global is set..." 1, Event2 "Global is set..." 2; Action1 sets
    // flag 10, Action2 flag 11 (both run).
    struct Case {
        const char* What;
        int Persistence;
        int Control;
        bool Flag1, Flag2, Forced;
        bool Fired, Action1, Action2, Gone;
    };
    const Case cases[] = {
        {"only, first event", 0, EVENTS_ONLY, true, false, false, true, true, true, true},
        {"only, second event alone", 0, EVENTS_ONLY, false, true, false, false, false, false, false},
        {"and, one event", 0, EVENTS_AND, true, false, false, false, false, false, false},
        {"and, both", 0, EVENTS_AND, true, true, false, true, true, true, true},
        {"or, the second", 0, EVENTS_OR, false, true, false, true, true, true, true},
        {"linked, the second", 0, EVENTS_LINKED, false, true, false, true, false, true, true},
        {"linked, both", 0, EVENTS_LINKED, true, true, false, true, true, true, true},
        {"linked, forced", 0, EVENTS_LINKED, false, false, true, true, true, false, true},
        {"and, forced, nothing set", 0, EVENTS_AND, false, false, true, true, true, true, true},
        {"semi-persistent, nothing carries it", 1, EVENTS_ONLY, true, false, false, true, true, true, true},
        {"persistent", 2, EVENTS_ONLY, true, false, false, true, true, true, false},
        {"persistent, forced", 2, EVENTS_OR, false, false, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        TriggerClass::Clear_All();
        TriggerTypeClass::Clear_All();
        for (int32_t& flag : CurrentScenario.GlobalFlags) flag = 0;
        char entry[128];
        std::snprintf(entry, sizeof entry, "%d,2,%d,1,27,-1,1,27,-1,2,28,-1,-1,10,28,-1,-1,11", c.Persistence,
                      c.Control);
        TriggerTypeClass* type = World.Type("t", entry);
        TriggerClass* trigger = TriggerClass::Instance_Of(type);
        ASSERT_NE(trigger, nullptr);
        CurrentScenario.GlobalFlags[1] = c.Flag1;
        CurrentScenario.GlobalFlags[2] = c.Flag2;
        bool result = trigger->Check_And_Fire(EVENT_GLOBAL_IS_SET, nullptr, 0, c.Forced);
        EXPECT_EQ(Flag(10), c.Action1) << c.What;
        EXPECT_EQ(Flag(11), c.Action2) << c.What;
        EXPECT_EQ(result, c.Gone) << c.What;
        EXPECT_EQ(Triggers.Count() == 0, c.Gone) << c.What;
        if (c.Fired && !c.Gone) {
            // A persistent trigger's events start again.
            EXPECT_FALSE(trigger->Event1State.IsTripped) << c.What;
        }
    }
}

TEST_F(Firing_, AFailedActionLeavesTheTriggerTrippedToFireAtTheNextOffer)
{
    // "Entered by..." Greece latches; "Destroy attached building" finds
    // nothing to destroy the first time.
    TriggerTypeClass* type = World.Type("blow", "0,2,0,0,1,-1,1,0,-1,0,32,-1,-1,0,0,-1,-1,-1");
    TriggerClass* trigger = TriggerClass::Instance_Of(type);
    UnitClass* tank = new UnitClass(0, HOUSE_GREECE);
    ASSERT_TRUE(trigger && tank);
    EXPECT_FALSE(trigger->Check_And_Fire(EVENT_ENTERED_BY, nullptr, 0, false));  // nobody entered
    EXPECT_FALSE(trigger->Event1State.IsTripped);
    // Sprung by a time event, with no object and no carrier: nothing was
    // destroyed, so it reports failure and stays.
    trigger->Event1State.IsTripped = 1;
    EXPECT_FALSE(trigger->Check_And_Fire(EVENT_ELAPSED_TIME, nullptr, 0, false));
    EXPECT_TRUE(trigger->IsActive);
    EXPECT_TRUE(trigger->Event1State.IsTripped);
    // Its carrier now: the next offer, of any event, destroys it and ends.
    tank->Attach_Trigger(trigger);
    EXPECT_TRUE(trigger->Check_And_Fire(EVENT_NONE, nullptr, 0, false));
    EXPECT_EQ(Triggers.Count(), 0);
    EXPECT_FALSE(tank->IsActive && tank->Trigger.Is_Valid());
}

TEST_F(Firing_, ASemiPersistentTriggerFiresWhenTheLastOfItsCarriersSpringsIt)
{
    // "Destroyed by anybody", semi-persistent, sets flag 5.
    TriggerTypeClass* type = World.Type("semi", "1,1,0,0,7,-1,0,0,-1,0,28,-1,-1,5,0,-1,-1,-1");
    TriggerTypeClass* other_type = World.Type("other", "2,1,0,0,7,-1,0,0,-1,0,0,-1,-1,-1,0,-1,-1,-1");
    TriggerClass* trigger = TriggerClass::Instance_Of(type);
    TriggerClass* other = TriggerClass::Instance_Of(other_type);
    ASSERT_TRUE(trigger && other);
    std::vector<UnitClass*> carriers;
    for (int i = 0; i < 3; ++i) {
        carriers.push_back(new UnitClass(0, HOUSE_USSR));
        carriers.back()->Attach_Trigger(trigger);
    }
    UnitClass* bystander = new UnitClass(0, HOUSE_USSR);
    bystander->Attach_Trigger(other);
    ASSERT_EQ(trigger->AttachCount, 3);

    // Offered with an object that carries another trigger: that reference
    // stays, and nothing is counted off.
    EXPECT_FALSE(trigger->Check_And_Fire(EVENT_DESTROYED_BY_ANYBODY, bystander, 0, false));
    EXPECT_EQ(bystander->Trigger, other);
    EXPECT_EQ(trigger->AttachCount, 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(trigger->Check_And_Fire(EVENT_DESTROYED_BY_ANYBODY, carriers[size_t(i)], 0, false));
        EXPECT_FALSE(carriers[size_t(i)]->Trigger.Is_Valid());
        EXPECT_FALSE(Flag(5));
    }
    EXPECT_EQ(trigger->AttachCount, 1);
    EXPECT_TRUE(trigger->Check_And_Fire(EVENT_DESTROYED_BY_ANYBODY, carriers[2], 0, false));
    EXPECT_TRUE(Flag(5));
    EXPECT_FALSE(carriers[2]->Trigger.Is_Valid());
    EXPECT_EQ(Triggers.Count(), 1);
    EXPECT_EQ(other->AttachCount, 1);
}

TEST_F(Firing_, ATriggerLeavingTheListDuringAWalkSkipsNoOther)
{
    // first: waits for flag 9; second: "Destroy Trigger..." first, sets
    // flag 1; third: sets flag 2. Second's firing takes first and itself
    // out before third's turn.
    for (bool house_walk : {false, true}) {
        TriggerClass::Clear_All();
        TriggerTypeClass::Clear_All();
        for (int32_t& flag : CurrentScenario.GlobalFlags) flag = 0;
        // Elapsed time 0 (logic) or "Any Event" (house) as the firing event.
        int kind = house_walk ? 8 : 13;
        auto make = [&](const char* name, const char* format) {
            char entry[128];
            std::snprintf(entry, sizeof entry, format, kind);
            return TriggerClass::Instance_Of(World.Type(name, entry));
        };
        TriggerClass* first = TriggerClass::Instance_Of(World.Type("first", "0,2,0,0,27,-1,9,0,-1,0,0,-1,-1,-1,0,-1,-1,-1"));
        TriggerClass* second = make("second", "0,2,1,1,%d,-1,0,8,-1,0,12,-1,0,0,28,-1,-1,1");
        TriggerClass* third = make("third", "0,2,0,0,%d,-1,0,0,-1,0,28,-1,-1,2,0,-1,-1,-1");
        ASSERT_TRUE(first && second && third);
        second->Class_Of()->Action1.Trigger = first->Class_Of();
        auto& list = house_walk ? HouseTriggers[HOUSE_USSR] : LogicTriggers;
        list.Clear();
        list.Add(first);
        list.Add(second);
        list.Add(third);
        if (house_walk) {
            Offer_House_Triggers(HOUSE_USSR, EVENT_ANY);
        } else {
            Logic.Process();
        }
        EXPECT_TRUE(Flag(1)) << house_walk;
        EXPECT_TRUE(Flag(2)) << house_walk;
        EXPECT_EQ(list.Count(), 0) << house_walk;
        EXPECT_EQ(Triggers.Count(), 0) << house_walk;
    }
    // The map's list: a trigger at or before the walk's place moves it back.
    TriggerClass* a = TriggerClass::Instance_Of(World.Type("a", "0,2,0,0,24,-1,1,0,-1,0,0,-1,-1,-1,0,-1,-1,-1"));
    TriggerClass* b = TriggerClass::Instance_Of(World.Type("b", "0,2,0,0,24,-1,1,0,-1,0,0,-1,-1,-1,0,-1,-1,-1"));
    MapTriggers.Add(a);
    MapTriggers.Add(b);
    MapTriggerIndex = 1;
    delete a;
    EXPECT_EQ(MapTriggerIndex, 0);
    EXPECT_EQ(MapTriggers.Count(), 1);
    delete b;
    EXPECT_EQ(MapTriggerIndex, 0);
}

TEST_F(Firing_, EachAllowWinTypeReleasesItsHouseOnce)
{
    TriggerTypeClass* win = World.Type("win", "0,2,0,0,8,-1,0,0,-1,0,15,-1,-1,-1,0,-1,-1,-1");
    TriggerTypeClass* also = World.Type("also", "0,2,0,1,8,-1,0,0,-1,0,0,-1,-1,-1,15,-1,-1,-1");
    ASSERT_TRUE(win->Has_Allow_Win() && also->Has_Allow_Win());
    Ussr->WinBlockers = 2;
    TriggerClass* own = TriggerClass::Instance_Of(win);
    // A team of the type has an instance of its own.
    TriggerClass* team = new TriggerClass(win);
    TriggerClass* other = TriggerClass::Instance_Of(also);
    ASSERT_TRUE(own && team && other);
    Ussr->EndTimer = 0;
    delete team;
    EXPECT_EQ(Ussr->WinBlockers, 1);
    EXPECT_EQ(Ussr->EndTimer.Value(), 60u);
    // The type's own instance fires: the type has released already, and
    // the other type still holds the win.
    EXPECT_TRUE(own->Check_And_Fire(EVENT_ANY));
    EXPECT_EQ(Ussr->WinBlockers, 1);
    EXPECT_TRUE(other->Check_And_Fire(EVENT_ANY));
    EXPECT_EQ(Ussr->WinBlockers, 0);

    // The pending win of the player's house waits for the blocks and its
    // delay, then ends the scenario as won; a computer house's win is the
    // player's loss.
    Greece->WinBlockers = 1;
    Greece->Set_Winner();
    Greece->EndTimer = 0;
    Greece->Per_Tick_Logic();
    EXPECT_FALSE(PlayerWins);
    Greece->WinBlockers = 0;
    Greece->Per_Tick_Logic();
    EXPECT_TRUE(PlayerWins);
    EXPECT_FALSE(Greece->IsWinning);
    Ussr->Set_Winner();
    Ussr->EndTimer = 0;
    Ussr->Per_Tick_Logic();
    EXPECT_TRUE(PlayerLoses);
}

TEST_F(Firing_, ATypeLeavingTheGameTakesItsInstancesAndEveryReferenceWithIt)
{
    TriggerTypeClass* target = World.Type("target", "2,2,0,0,13,-1,10,0,-1,0,0,-1,-1,-1,0,-1,-1,-1");
    TriggerTypeClass* namer = World.Type("namer", "0,2,0,1,8,-1,0,0,-1,0,12,-1,0,0,22,-1,0,0");
    namer->Action1.Trigger = target;
    namer->Action2.Trigger = target;
    TriggerClass* instance = TriggerClass::Instance_Of(target);
    TriggerClass* team_instance = new TriggerClass(target);
    UnitClass* carrier = new UnitClass(0, HOUSE_USSR);
    ASSERT_TRUE(instance && team_instance && carrier);
    carrier->Attach_Trigger(team_instance);
    LogicTriggers.Add(instance);
    Map[CELL(300)].CellTrigger = instance;
    Detach_From_All(target->As_Target());
    EXPECT_EQ(Triggers.Count(), 0);
    EXPECT_EQ(LogicTriggers.Count(), 0);
    EXPECT_FALSE(Map[CELL(300)].CellTrigger.Is_Valid());
    EXPECT_FALSE(carrier->Trigger.Is_Valid());
    EXPECT_FALSE(namer->Action1.Trigger.Is_Valid());
    EXPECT_FALSE(namer->Action2.Trigger.Is_Valid());
}

TEST_F(Firing_, APersistentElapsedTimeTriggerFiresEveryTenthsOfMinutesItCounts)
{
    TriggerTypeClass* type = World.Type("tick", "2,2,0,0,13,-1,10,0,-1,0,28,-1,-1,3,0,-1,-1,-1");
    TriggerClass* trigger = TriggerClass::Instance_Of(type);
    ASSERT_NE(trigger, nullptr);
    for (int round = 0; round < 2; ++round) {
        Frame += 899;
        EXPECT_FALSE(trigger->Check_And_Fire(EVENT_ELAPSED_TIME));
        EXPECT_FALSE(Flag(3)) << round;
        Frame += 1;
        EXPECT_FALSE(trigger->Check_And_Fire(EVENT_ELAPSED_TIME));
        EXPECT_TRUE(Flag(3)) << round;
        CurrentScenario.GlobalFlags[3] = 0;
    }
}

}  // namespace

namespace {

TEST_F(Firing_, AGlobalFlagChangeStartsTheEventsTestingItAgain)
{
    // Persistent, "Global is set..." 6 and "Elapsed Time" in AND: a forced
    // test latched the flag event; changing the flag clears that latch but
    // leaves the other trigger's event on another flag alone.
    TriggerTypeClass* type = World.Type("flag", "2,2,1,0,27,-1,6,13,-1,50,0,-1,-1,-1,0,-1,-1,-1");
    TriggerTypeClass* other = World.Type("other", "2,2,0,0,27,-1,7,0,-1,0,0,-1,-1,-1,0,-1,-1,-1");
    TriggerClass* trigger = TriggerClass::Instance_Of(type);
    TriggerClass* untouched = TriggerClass::Instance_Of(other);
    ASSERT_TRUE(trigger && untouched);
    trigger->Event1State.IsTripped = 1;
    trigger->Event2State.IsTripped = 1;
    untouched->Event1State.IsTripped = 1;
    CurrentScenario.Set_Global_Flag(6, 1);
    EXPECT_FALSE(trigger->Event1State.IsTripped);
    EXPECT_TRUE(trigger->Event2State.IsTripped);
    EXPECT_TRUE(untouched->Event1State.IsTripped);
    // Setting it to what it holds changes nothing.
    trigger->Event1State.IsTripped = 1;
    CurrentScenario.Set_Global_Flag(6, 1);
    EXPECT_TRUE(trigger->Event1State.IsTripped);
}

TEST_F(Firing_, TheBaseAlertOffersThePlayersTriggersOnceItsTimerHasRunOut)
{
    // "Attacked by anybody" for the player's house, persistent, sets flag 4.
    TriggerTypeClass* type = World.Type("alert", "2,1,0,0,6,-1,0,0,-1,0,28,-1,-1,4,0,-1,-1,-1");
    TriggerClass* trigger = TriggerClass::Instance_Of(type);
    ASSERT_NE(trigger, nullptr);
    HouseTriggers[HOUSE_GREECE].Add(trigger);
    HouseTriggers[HOUSE_USSR].Add(trigger);
    // The alert is a person's house's, on every machine alike.
    Greece->IsHuman = 1;
    Ussr->IsHuman = 0;
    Greece->BaseAlertTimer = 10;
    Greece->Base_Attacked_Alert();
    EXPECT_FALSE(Flag(4));
    Ussr->BaseAlertTimer = 0;
    Ussr->Base_Attacked_Alert();  // the computer's house
    EXPECT_FALSE(Flag(4));
    Greece->BaseAlertTimer = 0;
    Greece->Base_Attacked_Alert();
    EXPECT_TRUE(Flag(4));
    EXPECT_GT(Greece->BaseAlertTimer.Value(), 0u);
}

}  // namespace
