// The event kinds' tests and the action kinds' effects, as tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "display/cell.h"
#include "editor/mapedit.h"
#include "houses/trigfixture.h"
#include "net/session.h"
#include "units/unit.h"

namespace {

// Shared ground for the three tests below: two houses, one Greek tank and a map large enough for
// the cells the tables name. The tests drive the trigger code through global state
// (CurrentScenario, Map, Session, Frame, PlayerPtr), so whatever a row changes stays changed until
// something puts it back. Each loop resets part of that state before a row's Setup, and the row
// sets the rest itself.
class Kinds_ : public ::testing::Test {
public:
    // World is a member, so it is already built when this body runs and the houses, the tank and
    // the map are made inside it.
    Kinds_()
    {
        Ussr = HouseClass::Create(HOUSE_USSR);
        Greece = HouseClass::Create(HOUSE_GREECE);
        // The player is Greece while the triggers mostly belong to the USSR. The win and lose
        // actions are judged from this pointer, so swapping the houses would turn their expected
        // results round.
        PlayerPtr = Greece;
        Tank = new UnitClass(0, HOUSE_GREECE);
        // Rows and columns 1 to 100 hold the waypoint at row 40, column 40 and its neighbour in
        // column 41, which the reveal rows look at.
        Map.Set_Map_Dimensions(1, 1, 100, 100);
    }
    // The map is global and outlives the fixture, so its dimensions go back to zero here, before
    // the members, World among them, are destroyed.
    ~Kinds_() override { Map.Set_Map_Dimensions(0, 0, 0, 0); }

    TriggerWorld World;
    HouseClass* Ussr = nullptr;
    HouseClass* Greece = nullptr;
    // Greek, so an entry event naming house 1 accepts it and one naming house 2 refuses it.
    UnitClass* Tank = nullptr;
};

// Each row offers one event kind once to a freshly made event and compares two results: whether
// the test holds, and whether the event stays latched afterwards. The cases after the table follow
// one state over several calls, which single rows cannot show.
TEST_F(Kinds_, EventsAreSatisfiedAsTheirKindSays)
{
    // The trigger's house is USSR; the data names a house by its low byte
    // (1 Greece, 5 Germany, which is not in play).
    struct Case {
        // Printed when a row fails, as the expectations in the loop carry the same line for every
        // row.
        const char* What;
        TriggerEventKind Kind;
        int32_t Data;
        // The kind handed to Test, which may differ from the event's own. An attack event offered
        // a destruction fails, yet holds when offered EVENT_ANY.
        TriggerEventKind Offered;
        bool WithTank;
        // Runs after the loop's resets and before the test. It gets the fixture as an argument, so
        // the lambdas need no captures.
        std::function<void(Kinds_&)> Setup;
        bool Satisfied;
        // Separate from Satisfied because many kinds hold without latching: a spied house
        // satisfies its event but leaves the state untripped, while an entry or a built unit type
        // trips it.
        bool Latched;
    };
    auto nothing = [](Kinds_&) {};
    // Edges worth keeping when rows change: 0x101 has the low byte 1 and so means Greece; credits
    // of exactly 500 satisfy a limit of 500, and 501 fails; a count of -1 is not met even with 100
    // units destroyed; flags run from 0 to 29, so 30 and -1 are neither set nor clear. House 5 has
    // no units to find, so its units count as all destroyed even while Greece has some.
    const Case cases[] = {
        {"entered by the tank's house", EVENT_ENTERED_BY, 1, EVENT_ENTERED_BY, true, nothing, true, true},
        {"entered by another house", EVENT_ENTERED_BY, 2, EVENT_ENTERED_BY, true, nothing, false, false},
        {"entered with no object", EVENT_ENTERED_BY, 1, EVENT_ENTERED_BY, false, nothing, false, false},
        {"entered, offered any event", EVENT_ENTERED_BY, 1, EVENT_ANY, true, nothing, true, true},
        {"crosses a line, offered entry", EVENT_CROSSES_HORIZONTAL_LINE, 1, EVENT_ENTERED_BY, true, nothing, false, false},
        {"zone entry", EVENT_ZONE_ENTRY_BY, 0x101, EVENT_ZONE_ENTRY_BY, true, nothing, true, true},
        {"attacked, offered destroyed", EVENT_ATTACKED_BY_ANYBODY, 0, EVENT_DESTROYED_BY_ANYBODY, true, nothing, false, false},
        {"attacked, offered any event", EVENT_ATTACKED_BY_ANYBODY, 0, EVENT_ANY, true, nothing, true, false},
        {"discovered", EVENT_DISCOVERED_BY_PLAYER, 0, EVENT_DISCOVERED_BY_PLAYER, false, nothing, true, false},
        {"spied by, not yet", EVENT_SPIED_BY, 1, EVENT_ANY, false, nothing, false, false},
        {"spied by", EVENT_SPIED_BY, 1, EVENT_ANY, false, [](Kinds_& k) { k.Greece->WasSpiedOn = 1; }, true, false},
        {"house discovered", EVENT_HOUSE_DISCOVERED, 1, EVENT_ANY, false, [](Kinds_& k) { k.Greece->IsDiscovered = 1; }, true, false},
        {"units all destroyed", EVENT_UNITS_ALL_DESTROYED, 1, EVENT_ANY, false, nothing, true, false},
        {"units left", EVENT_UNITS_ALL_DESTROYED, 1, EVENT_ANY, false, [](Kinds_& k) { k.Greece->InfantryTypesOwned = 1; }, false, false},
        {"units of a house not in play", EVENT_UNITS_ALL_DESTROYED, 5, EVENT_ANY, false, [](Kinds_& k) { k.Greece->UnitTypesActive = 1; }, true, false},
        {"all destroyed, a building left", EVENT_ALL_DESTROYED, 1, EVENT_ANY, false, [](Kinds_& k) { k.Greece->BuildingTypesActive = 4; }, false, false},
        {"credits exceed", EVENT_CREDITS_EXCEED, 500, EVENT_ANY, false, [](Kinds_& k) { k.Ussr->Credits = 500; }, true, false},
        {"credits short", EVENT_CREDITS_EXCEED, 501, EVENT_ANY, false, [](Kinds_& k) { k.Ussr->Credits = 500; }, false, false},
        {"elapsed time 0", EVENT_ELAPSED_TIME, 0, EVENT_NONE, false, nothing, true, false},
        {"elapsed time 1", EVENT_ELAPSED_TIME, 1, EVENT_NONE, false, nothing, false, false},
        {"mission timer stopped", EVENT_MISSION_TIMER_EXPIRED, 0, EVENT_ANY, false, nothing, false, false},
        {"mission timer expired", EVENT_MISSION_TIMER_EXPIRED, 0, EVENT_ANY, false, [](Kinds_&) { CurrentScenario.MissionTimer = 0; }, true, false},
        {"buildings destroyed", EVENT_BUILDINGS_NUMBER_DESTROYED, 3, EVENT_ANY, false, [](Kinds_& k) { k.Ussr->BuildingsDestroyedTotal = 3; }, true, false},
        {"units destroyed, negative count", EVENT_UNITS_NUMBER_DESTROYED, -1, EVENT_ANY, false, [](Kinds_& k) { k.Ussr->UnitsDestroyedTotal = 100; }, false, false},
        {"no factories left", EVENT_NO_FACTORIES_LEFT, 0, EVENT_ANY, false, nothing, true, false},
        {"a factory left", EVENT_NO_FACTORIES_LEFT, 0, EVENT_ANY, false, [](Kinds_& k) { k.Ussr->BuildingTypesOwned = 1u << 22; }, false, false},
        {"evacuated", EVENT_CIVILIANS_EVACUATED, 0, EVENT_ANY, false, [](Kinds_& k) { k.Ussr->HasDroppedCargo = 1; }, true, false},
        {"built unit type", EVENT_BUILD_UNIT_TYPE, 3, EVENT_ANY, false, [](Kinds_& k) { k.Ussr->LastBuiltUnit = 3; }, true, true},
        {"built another unit type", EVENT_BUILD_UNIT_TYPE, 3, EVENT_ANY, false, [](Kinds_& k) { k.Ussr->LastBuiltUnit = 4; }, false, false},
        {"leaves map, no team", EVENT_LEAVES_MAP, -1, EVENT_LEAVES_MAP, false, nothing, false, false},
        {"global set", EVENT_GLOBAL_IS_SET, 29, EVENT_ANY, false, [](Kinds_&) { CurrentScenario.GlobalFlags[29] = 1; }, true, false},
        {"global clear", EVENT_GLOBAL_IS_CLEAR, 29, EVENT_ANY, false, nothing, true, false},
        {"global beyond the flags, set", EVENT_GLOBAL_IS_SET, 30, EVENT_ANY, false, nothing, false, false},
        {"global beyond the flags, clear", EVENT_GLOBAL_IS_CLEAR, -1, EVENT_ANY, false, nothing, false, false},
        {"fakes all destroyed", EVENT_FAKES_ALL_DESTROYED, 0, EVENT_ANY, false, nothing, true, false},
        {"low power", EVENT_LOW_POWER, 1, EVENT_ANY, false, [](Kinds_& k) { k.Greece->PowerOutput = 5; k.Greece->PowerDrain = 10; }, true, false},
        {"power enough", EVENT_LOW_POWER, 1, EVENT_ANY, false, [](Kinds_& k) { k.Greece->PowerOutput = 10; k.Greece->PowerDrain = 10; }, false, false},
        {"bridges all down", EVENT_ALL_BRIDGES_DESTROYED, 0, EVENT_ANY, false, [](Kinds_&) { CurrentScenario.IntactBridges = 0; }, true, true},
        {"a bridge stands", EVENT_ALL_BRIDGES_DESTROYED, 0, EVENT_ANY, false, [](Kinds_&) { CurrentScenario.IntactBridges = 2; }, false, false},
        {"building exists, none", EVENT_BUILDING_EXISTS, 11, EVENT_ANY, false, nothing, false, false},
        {"no event", EVENT_NONE, 0, EVENT_ANY, true, nothing, false, false},
    };
    // Only the state reset here is fresh for each row. Credits, power, destroyed totals and the
    // last built unit carry over, so a row that depends on one of them must set it in its Setup,
    // as the low power and power enough rows both do.
    for (const Case& c : cases) {
        // A stopped timer never counts as expired. The expired row assigns 0 in its Setup, which
        // sets the timer running again with no time left.
        CurrentScenario.MissionTimer.Stop();
        // One bridge is the neutral value, as zero would satisfy the bridges event.
        CurrentScenario.IntactBridges = 1;
        for (int32_t& flag : CurrentScenario.GlobalFlags) flag = 0;
        Greece->WasSpiedOn = Greece->IsDiscovered = 0;
        Greece->UnitTypesActive = Greece->InfantryTypesOwned = Greece->BuildingTypesActive = 0;
        Ussr->BuildingTypesOwned = 0;
        c.Setup(*this);
        TriggerEventClass event;
        event.Event = c.Kind;
        event.Data = c.Data;
        EventState state;
        // Done after Setup and after the event's fields are filled in, so that Test starts from a
        // state readied for this very event, with no latch left in it.
        event.Reset(state);
        // The trigger's house is the USSR in every row. Credits, factories and destroyed totals
        // are therefore set on Ussr, while kinds that name a house in Data read Greece.
        EXPECT_EQ(event.Test(c.Offered, HOUSE_USSR, c.WithTank ? Tank : nullptr, false, state), c.Satisfied) << c.What;
        // Read after Test, since the latch is set by that call.
        EXPECT_EQ(bool(state.IsTripped), c.Latched) << c.What;
    }

    // A house not in play as the trigger's house passes its own tests.
    TriggerEventClass credits;
    credits.Event = EVENT_CREDITS_EXCEED;
    // Far above what any house here holds, so a pass can come only from the house being absent.
    credits.Data = 1000000;
    EventState state;
    EXPECT_TRUE(credits.Test(EVENT_ANY, HOUSE_GERMANY, nullptr, false, state));
    // A latched "Build Unit Type..." holds after another type is built,
    // until the reset.
    TriggerEventClass built;
    built.Event = EVENT_BUILD_UNIT_TYPE;
    built.Data = 3;
    Ussr->LastBuiltUnit = 3;
    EXPECT_TRUE(built.Test(EVENT_ANY, HOUSE_USSR, nullptr, false, state));
    // Type 5 no longer matches the wanted 3, so the next test can hold only through the latch.
    // After the reset the same 5 fails.
    Ussr->LastBuiltUnit = 5;
    EXPECT_TRUE(built.Test(EVENT_ANY, HOUSE_USSR, nullptr, false, state));
    built.Reset(state);
    EXPECT_FALSE(built.Test(EVENT_ANY, HOUSE_USSR, nullptr, false, state));
    // A forced test latches whatever the kind.
    EXPECT_TRUE(credits.Test(EVENT_NONE, HOUSE_USSR, nullptr, true, state));
    // The USSR still has the 500 credits left by the table, short of 1000000, and the reset above
    // cleared the latch, so only the forced flag can have tripped the state.
    EXPECT_TRUE(state.IsTripped);

    // Attach bits and needs of the table's edges.
    EXPECT_EQ(Event_Attaches(EVENT_ANY), 0x1F);
    EXPECT_EQ(Event_Attaches(EVENT_ZONE_ENTRY_BY), ATTACHES_TO_CELL | ATTACHES_TO_MAP);
    // EVENT_COUNT lies one past the last kind, and such a value must give no attach bits instead
    // of reading beyond the table.
    EXPECT_EQ(Event_Attaches(EVENT_COUNT), 0);
    EXPECT_EQ(TriggerEventClass::Event_Needs(EVENT_LEAVES_MAP), NEED_TEAM);
    EXPECT_EQ(TriggerEventClass::Event_Needs(EVENT_NONE), NEED_NONE);
    EXPECT_EQ(TriggerEventClass::Event_Needs(99), NEED_NONE);
}

// Each row executes one action directly, without a trigger, and then inspects the world. Execute
// is expected to return true even where the data is out of range and nothing changes, so the
// effect itself is judged by Check.
TEST_F(Kinds_, ActionsDoWhatTheirKindSays)
{
    ScenarioClass& s = CurrentScenario;
    // Cells are numbered row times 128 plus column: 40 * 128 + 40 is 5160, and the neighbour the
    // reveal rows check is 5161.
    CELL waypoint_cell = CELL(40 * 128 + 40);
    // Waypoint 3 alone is set here; the unset waypoint row relies on number 4 having no cell.
    s.Waypoints[3] = waypoint_cell;
    struct Case {
        const char* What;
        TriggerActionKind Kind;
        int32_t Data;
        bool WithHouse;
        std::function<void(Kinds_&)> Setup;
        // Called after Execute. It may also undo what Setup changed, when the loop does not reset
        // it.
        std::function<bool(Kinds_&)> Check;
    };
    auto nothing = [](Kinds_&) {};
    // Timer data counts tenths of a minute, 90 frames each: extending 100 by 10 gives 100 + 900 =
    // 1000, shortening 500 by 1 gives 410, shortening it by 10 stops at 0, and setting 5 gives
    // 450. INT32_MAX times 90 would overflow, so the value is held at INT32_MAX. In house data
    // 0x102 has the low byte 2, the USSR, and 255 names no house. Any winner other than the
    // player's house is a loss for the player.
    const Case cases[] = {
        {"winner is the player's house", ACTION_WINNER_IS, HOUSE_GREECE, true, nothing,
         [](Kinds_& k) { return k.Greece->IsWinning && !k.Greece->IsLosing; }},
        {"winner is another house", ACTION_WINNER_IS, HOUSE_USSR, true, nothing, [](Kinds_& k) { return k.Greece->IsLosing != 0; }},
        {"loser is the player's house", ACTION_LOSER_IS, HOUSE_GREECE, true, nothing, [](Kinds_& k) { return k.Greece->IsLosing != 0; }},
        {"loser is another house", ACTION_LOSER_IS, HOUSE_USSR, true, nothing, [](Kinds_& k) { return k.Greece->IsWinning != 0; }},
        {"winner in a network game", ACTION_WINNER_IS, HOUSE_GREECE, true, [](Kinds_&) { Session.Type = GAME_IPX; },
         [](Kinds_& k) {
             // The loop does not reset the session type, so it is put back here, before the result
             // is returned, or the later rows would run as a network game.
             Session.Type = GAME_NORMAL;
             return !k.Greece->IsWinning && !k.Greece->IsLosing;
         }},
        {"production begins", ACTION_PRODUCTION_BEGINS, HOUSE_USSR, false, nothing, [](Kinds_& k) { return k.Ussr->IsProducing != 0; }},
        {"production begins for none", ACTION_PRODUCTION_BEGINS, 255, false, nothing, [](Kinds_& k) { return !k.Ussr->IsProducing; }},
        {"autocreate begins", ACTION_AUTOCREATE_BEGINS, 0x102, false, nothing, [](Kinds_& k) { return k.Ussr->IsAutocreating != 0; }},
        {"fire sale", ACTION_FIRE_SALE, HOUSE_USSR, false, nothing, [](Kinds_& k) { return k.Ussr->State == 4; }},
        {"timer extend, stopped", ACTION_TIMER_EXTEND, 10, false,
         [](Kinds_&) {
             CurrentScenario.MissionTimer = 100;
             // Assigning a value starts the timer, so it is stopped afterwards. The row then shows
             // that extending also sets it running again.
             CurrentScenario.MissionTimer.Stop();
         },
         [](Kinds_&) { return CurrentScenario.MissionTimer.Is_Active() && CurrentScenario.MissionTimer.Value() == 1000; }},
        {"timer shorten past 0", ACTION_TIMER_SHORTEN, 10, false, [](Kinds_&) { CurrentScenario.MissionTimer = 500; },
         [](Kinds_&) { return CurrentScenario.MissionTimer.Value() == 0; }},
        {"timer shorten", ACTION_TIMER_SHORTEN, 1, false, [](Kinds_&) { CurrentScenario.MissionTimer = 500; },
         [](Kinds_&) { return CurrentScenario.MissionTimer.Value() == 410; }},
        {"timer set", ACTION_TIMER_SET, 5, false, nothing,
         [](Kinds_&) { return CurrentScenario.MissionTimer.Is_Active() && CurrentScenario.MissionTimer.Value() == 450; }},
        {"timer set, the greatest", ACTION_TIMER_SET, INT32_MAX, false, nothing,
         [](Kinds_&) { return CurrentScenario.MissionTimer.Value() == uint32_t(INT32_MAX); }},
        {"timer stop", ACTION_TIMER_STOP, 0, false, [](Kinds_&) { CurrentScenario.MissionTimer = 300; },
         [](Kinds_&) {
             // Ten frames pass on the global clock: a timer still running would read 290, a
             // stopped one keeps 300. The clock is set back before returning, so that later rows
             // see the same frame.
             Frame += 10;
             bool kept = !CurrentScenario.MissionTimer.Is_Active() && CurrentScenario.MissionTimer.Value() == 300;
             Frame -= 10;
             return kept;
         }},
        {"global set", ACTION_GLOBAL_SET, 12, false, nothing, [](Kinds_&) { return CurrentScenario.GlobalFlags[12] == 1; }},
        {"global beyond the flags", ACTION_GLOBAL_SET, 30, false, nothing, [](Kinds_&) { return !CurrentScenario.IsGlobalChanged; }},
        {"global clear", ACTION_GLOBAL_CLEAR, 12, false, [](Kinds_&) { CurrentScenario.GlobalFlags[12] = 1; },
         [](Kinds_&) { return CurrentScenario.GlobalFlags[12] == 0; }},
        {"auto base building", ACTION_AUTO_BASE_BUILDING, 1, true, nothing, [](Kinds_& k) { return k.Ussr->IsBaseBuilding != 0; }},
        {"auto base building, no house", ACTION_AUTO_BASE_BUILDING, 1, false, nothing, [](Kinds_& k) { return !k.Ussr->IsBaseBuilding; }},
        {"preferred target", ACTION_PREFERRED_TARGET, 7, true, nothing, [](Kinds_& k) { return k.Ussr->PreferredTarget == 7; }},
        {"preferred target beyond the kinds", ACTION_PREFERRED_TARGET, 12, true, [](Kinds_& k) { k.Ussr->PreferredTarget = 2; },
         [](Kinds_& k) { return k.Ussr->PreferredTarget == 2; }},
        {"one-time special weapon", ACTION_ADD_ONE_TIME_SPECIAL, SPC_SONAR, true, nothing,
         [](Kinds_& k) { return k.Ussr->SpecialWeapons[SPC_SONAR].Is_Present() && k.Ussr->SpecialWeapons[SPC_SONAR].Is_One_Time(); }},
        {"special weapon beyond the nine", ACTION_ADD_REPEATING_SPECIAL, 9, true, nothing, [](Kinds_&) { return true; }},
        {"reveal around a waypoint", ACTION_REVEAL_AROUND_WAYPOINT, 3, false, nothing,
         [](Kinds_&) { return Map[CELL(40 * 128 + 41)].IsRevealed != 0; }},
        {"reveal around once all is revealed", ACTION_REVEAL_AROUND_WAYPOINT, 3, false, [](Kinds_& k) { k.Greece->IsMapRevealed = 1; },
         [](Kinds_&) { return !Map[CELL(40 * 128 + 41)].IsRevealed; }},
        {"reveal around an unset waypoint", ACTION_REVEAL_AROUND_WAYPOINT, 4, false, nothing,
         [](Kinds_&) { return !Map[CELL(40 * 128 + 41)].IsRevealed; }},
        {"flare at a waypoint", ACTION_DROP_ZONE_FLARE, 3, false, nothing, [](Kinds_&) { return Anims.Count() == 1; }},
        {"sound beyond the table", ACTION_PLAY_SOUND_EFFECT, 5000, false, nothing, [](Kinds_&) { return true; }},
        {"speech beyond the table", ACTION_PLAY_SPEECH, 250, false, nothing, [](Kinds_&) { return true; }},
    };
    // Preferred target, special weapons, house state and session type are not reset here. The row
    // with target 12 therefore first sets 2, as the row before it leaves 7 behind.
    for (const Case& c : cases) {
        // A map still marked as revealed would keep the reveal actions from doing anything, and
        // the unset waypoint row would then pass for the wrong reason.
        Greece->IsWinning = Greece->IsLosing = Greece->IsMapRevealed = 0;
        Ussr->IsProducing = Ussr->IsAutocreating = Ussr->IsBaseBuilding = 0;
        s.MissionTimer = 0;
        // Must follow the assignment, which would otherwise leave the timer running at 0.
        s.MissionTimer.Stop();
        // The row for flag 30 passes only if this stays clear, so the change made by the row
        // before it must not linger.
        s.IsGlobalChanged = 0;
        for (int32_t& flag : s.GlobalFlags) flag = 0;
        // The one cell the reveal rows read; the others around the waypoint may stay revealed from
        // an earlier row.
        Map[CELL(40 * 128 + 41)].IsRevealed = 0;
        // The flare row expects exactly one animation, so none may remain from before.
        AnimClass::Clear_All();
        c.Setup(*this);
        TriggerActionClass action;
        action.Action = c.Kind;
        action.Data = c.Data;
        // The third argument is a trigger instance's ID, and -1 stands for none. For the sound and
        // speech rows, whose Check is always true, this return value is the whole test.
        EXPECT_TRUE(action.Execute(c.WithHouse ? Ussr : nullptr, nullptr, -1, 0)) << c.What;
        EXPECT_TRUE(c.Check(*this)) << c.What;
    }
    AnimClass::Clear_All();
    EXPECT_EQ(Action_Needs(ACTION_REINFORCEMENT), NEED_TEAM);
    EXPECT_EQ(Action_Needs(ACTION_FORCE_TRIGGER), NEED_TRIGGER);
    EXPECT_EQ(Action_Needs(ACTION_COUNT), NEED_NONE);
}

// Here actions work on trigger types and instances, including the one being fired. Wherever
// Check_And_Fire returns true the instance has been removed, so the pointer to it must not be used
// again.
TEST_F(Kinds_, TriggerActionsReachOtherTriggers)
{
    // "Force Trigger..." on a type without an instance makes one and fires
    // it, whatever its events.
    TriggerTypeClass* forced = World.Type("forced", "0,2,0,0,27,-1,20,0,-1,0,28,-1,-1,7,0,-1,-1,-1");
    TriggerTypeClass* forcer = World.Type("forcer", "0,2,0,0,8,-1,0,0,-1,0,22,-1,-1,0,0,-1,-1,-1");
    // The target is a trigger type, not an instance, which lets the action create the instance it
    // needs when there is none.
    forcer->Action1.Trigger = forced;
    TriggerClass* trigger = TriggerClass::Instance_Of(forcer);
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->Check_And_Fire(EVENT_ANY));
    // Flag 7 is raised by the forced type's action, so it shows that the new instance really fired
    // and was not merely created.
    EXPECT_EQ(CurrentScenario.GlobalFlags[7], 1);
    // Both instances are used up: the one that forced and the one made for it.
    EXPECT_EQ(Triggers.Count(), 0);

    // A persistent trigger that destroys its own type's instances reports
    // that it is gone.
    TriggerTypeClass* self = World.Type("self", "2,2,0,0,8,-1,0,0,-1,0,12,-1,-1,0,0,-1,-1,-1");
    // Pointing the type at itself makes the action delete the very instance that is still in the
    // middle of firing.
    self->Action1.Trigger = self;
    TriggerClass* own = TriggerClass::Instance_Of(self);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->Check_And_Fire(EVENT_ANY));
    EXPECT_EQ(Triggers.Count(), 0);

    // "Destroy attached building" sprung with no object destroys every
    // carrier of the instance, and, having destroyed something, succeeds.
    TriggerTypeClass* blow = World.Type("blow", "2,2,0,0,8,-1,0,0,-1,0,32,-1,-1,0,0,-1,-1,-1");
    TriggerClass* carried = TriggerClass::Instance_Of(blow);
    // Of the other house than Tank, so the action must find carriers by their trigger and not by
    // owner.
    UnitClass* second = new UnitClass(0, HOUSE_USSR);
    ASSERT_TRUE(carried && second);
    Tank->Attach_Trigger(carried);
    second->Attach_Trigger(carried);
    // With no object given, the instance's ID is the only way to the carriers. Execute is called
    // directly, so the result is the action's own and not that of firing the trigger.
    EXPECT_TRUE(blow->Action1.Execute(Ussr, nullptr, carried->ID, 0));
    EXPECT_FALSE(Tank->Trigger.Is_Valid());
    EXPECT_FALSE(second->Trigger.Is_Valid());
    EXPECT_FALSE(blow->Action1.Execute(Ussr, nullptr, carried->ID, 0));  // nothing left to destroy
}

}  // namespace
