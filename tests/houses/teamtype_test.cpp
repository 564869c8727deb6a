// Team types: their defaults and limits, the [TeamTypes] section in both
// entry forms, entries too long for one INI line, damaged entries, names the
// writer must make unique, and the AI's choice of a type.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "houses/teamfixture.h"

namespace {

// The world is built anew for each test, which is what gives Read_Section its empty heap; the
// function itself clears nothing.
class TeamTypes_ : public ::testing::Test {
protected:
    TeamWorld World;
};

// Reads the section of the text into an empty team type heap.
void Read_Section(const std::string& text)
{
    INIClass ini;
    std::vector<uint8_t> bytes(text.begin(), text.end());
    VectorStraw straw(bytes);
    // A fatal assertion leaves only this function, so a text that does not parse shows in the
    // caller as a wrong type count.
    ASSERT_TRUE(ini.Parse(straw));
    TeamTypeClass::Read_Scenario_Section(ini);
}

}  // namespace

TEST_F(TeamTypes_, DefaultsRefuseATeamUntilAMaximumIsGiven)
{
    TeamTypeClass* type = TeamWorld::Make_Type("RAID", 2, {{TeamWorld::Unit_Type(1), 2}});
    // Make_Type sets a maximum of 5, which has to be undone to get back to the default.
    type->MaxTeams = 0;
    // Built without Make_Type, so the values checked are the constructor's own.
    TeamTypeClass fresh_defaults_of("X");
    EXPECT_TRUE(fresh_defaults_of.IsPrebuild && fresh_defaults_of.IsAutoReinforce);
    EXPECT_FALSE(fresh_defaults_of.IsSafeRoute || fresh_defaults_of.IsCharge || fresh_defaults_of.IsAutocreateOnly);
    EXPECT_EQ(fresh_defaults_of.Priority, 7);
    EXPECT_EQ(fresh_defaults_of.House, -1);
    EXPECT_EQ(fresh_defaults_of.StartWaypoint, -1);
    EXPECT_FALSE(fresh_defaults_of.Trigger.Is_Valid());
    EXPECT_EQ(fresh_defaults_of.MaxTeams, 0);

    EXPECT_EQ(type->Create_Team(), nullptr);
    // While a scenario is being set up the maximum does not hold: the same call that was refused
    // now makes a team.
    ScenarioInitDepth = 1;
    TeamClass* team = type->Create_Team();
    // Put back before the assertion, which would leave the test at once if it failed.
    ScenarioInitDepth = 0;
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(type->TeamCount, 1);
    // The type names its house by number, and the team holds the house found for that number.
    EXPECT_TRUE(team->House == HouseClass::Find_By_Type(2));
    delete team;
    EXPECT_EQ(type->TeamCount, 0);

    // A type that wants nobody never makes a team, even while the scenario
    // is set up; nor does one without a house.
    type->Members[0].Count = 0;
    ScenarioInitDepth = 1;
    EXPECT_EQ(type->Create_Team(), nullptr);
    // Wanted again, so that the missing house is the only reason left for the refusal.
    type->Members[0].Count = 2;
    type->House = -1;
    EXPECT_EQ(type->Create_Team(), nullptr);
    ScenarioInitDepth = 0;
}

TEST_F(TeamTypes_, OldFormEntry)
{
    // In this form each flag has its own field: 0,1,0,1,1 after house 2. Then come priority 7,
    // start number 0, maximum 5 and waypoint 3; the x has no bearing on what is checked. One
    // class, E1:4, and one step, 3:0, each follow their count, and trigger 5 ends the entry.
    Read_Section("[TeamTypes]\nATTACK1=2,0,1,0,1,1,7,0,5,3,x,1,E1:4,1,3:0,5\n");
    ASSERT_EQ(TeamTypes.Count(), 1);
    // Names are found whatever their case.
    TeamTypeClass* type = TeamTypeClass::By_Name("attack1");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->House, 2);
    EXPECT_FALSE(type->IsSafeRoute);
    EXPECT_TRUE(type->IsCharge);
    EXPECT_FALSE(type->IsAutocreateOnly);
    EXPECT_TRUE(type->IsPrebuild);
    EXPECT_TRUE(type->IsAutoReinforce);
    EXPECT_EQ(type->Priority, 7);
    EXPECT_EQ(type->StartNumber, 0);
    EXPECT_EQ(type->MaxTeams, 5);
    EXPECT_EQ(type->StartWaypoint, 3);
    ASSERT_EQ(type->ClassCount, 1);
    EXPECT_EQ(type->Members[0].Class, TeamWorld::Infantry_Type(0));
    EXPECT_EQ(type->Members[0].Count, 4);
    ASSERT_EQ(type->StepCount, 1);
    EXPECT_EQ(type->Steps[0].Mission, TMISSION_MOVE_WAYPOINT);
    EXPECT_EQ(type->Steps[0].Argument, 0);
    // Reading keeps the number although no such trigger exists. The check against the trigger
    // types is a separate call, made once they are known.
    EXPECT_EQ(type->Trigger.ID, 5);
    // No trigger type 5 came with the scenario: the type keeps none.
    TeamTypeClass::Validate_Trigger_References();
    EXPECT_FALSE(type->Trigger.Is_Valid());
    EXPECT_EQ(TeamTypeClass::By_Name(nullptr), nullptr);
    EXPECT_EQ(TeamTypeClass::By_Name("ATTACK2"), nullptr);
}

TEST_F(TeamTypes_, FullEntriesReadBackWholeThroughTheLineLimit)
{
    // Takes the first trigger slot, so the one used has an ID that a field left at zero could not
    // match by chance.
    new TriggerTypeClass("FIRST");
    TriggerTypeClass* trigger = new TriggerTypeClass("SECOND");
    // The longest names and arguments an entry can hold.
    TeamTypeClass* type = new TeamTypeClass("A_VERY_LONG_TEAM_NAME_X");
    type->House = 19;
    type->IsSafeRoute = 1;
    type->IsCharge = 1;
    type->IsAutocreateOnly = 1;
    type->IsPrebuild = 0;
    type->IsAutoReinforce = 1;
    // Eleven characters, close to the lowest 32-bit value, to make the entry as long as possible.
    type->Priority = -2000000000;
    type->StartNumber = 255;
    type->MaxTeams = 254;
    type->StartWaypoint = 100;
    type->Trigger = trigger;
    const int infantry[5] = {0, 1, 2, 3, 6};
    // The counts fall from 255 to 251, so members that change places are noticed.
    for (int i = 0; i < 5; ++i) type->Members[i] = {255 - i, TeamWorld::Infantry_Type(infantry[i])};
    type->ClassCount = 5;
    // The remainder keeps every mission number valid, and each step has an argument of its own, so
    // a lost or swapped step shows.
    for (int i = 0; i < 20; ++i) type->Steps[i] = {TeamMissionType(i % TMISSION_COUNT), -2000000000 + i};
    type->StepCount = 20;
    // A second type behind the long one shows that the lines continuing the first neither swallow
    // it nor take its place.
    TeamTypeClass* after = TeamWorld::Make_Type("AFTER", 3, {{TeamWorld::Unit_Type(2), 1}});

    INIClass ini;
    // The format number travels with the text, so the reader takes the entries in the form they
    // were written in.
    ini.Put_Int("Basic", "NewINIFormat", 3);
    TeamTypeClass::Write_Scenario_Section(ini);
    INIClass back;
    TeamWorld::Through_Text(ini, back);
    for (int i = 0; i < back.Entry_Count("TeamTypes"); ++i) {
        const char* key = back.Get_Entry("TeamTypes", i);
        char value[512];
        back.Get_String("TeamTypes", key, "", value, sizeof value);
        // Key, equals sign and value together must fit into 127 characters. A piece the reader had
        // to cut would show up as lost members or steps in the comparisons below.
        EXPECT_LE(std::strlen(key) + 1 + std::strlen(value), 127u) << key;
    }

    // What to compare with, then the heap empty as a scenario starts.
    TeamTypeClass::MemberEntry members[5];
    TeamMissionStep steps[20];
    // Copied because clearing the heap deletes the type. The class pointers in the copy stay good,
    // as they point to infantry type records and not into the team type.
    std::memcpy(members, type->Members, sizeof members);
    std::memcpy(steps, type->Steps, sizeof steps);
    (void)after;
    TeamTypeClass::Clear_All();
    TeamTypeClass::Read_Scenario_Section(back);
    // Exactly two: the continuing lines must not turn into types of their own.
    ASSERT_EQ(TeamTypes.Count(), 2);
    TeamTypeClass* read = TeamTypes.Active_Ptr(0);
    EXPECT_STREQ(read->IniName, "A_VERY_LONG_TEAM_NAME_X");
    EXPECT_EQ(read->House, 19);
    EXPECT_TRUE(read->IsSafeRoute && read->IsCharge && read->IsAutocreateOnly && read->IsAutoReinforce);
    EXPECT_FALSE(read->IsPrebuild);
    EXPECT_EQ(read->Priority, -2000000000);
    EXPECT_EQ(read->StartNumber, 255);
    EXPECT_EQ(read->MaxTeams, 254);
    EXPECT_EQ(read->StartWaypoint, 100);
    // The trigger types were not cleared, so the reference has to come back to the same one.
    EXPECT_EQ(read->Trigger.ID, trigger->ID);
    ASSERT_EQ(read->ClassCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(read->Members[i].Class, members[i].Class) << i;
        EXPECT_EQ(read->Members[i].Count, members[i].Count) << i;
    }
    ASSERT_EQ(read->StepCount, 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(read->Steps[i].Mission, steps[i].Mission) << i;
        EXPECT_EQ(read->Steps[i].Argument, steps[i].Argument) << i;
    }
    EXPECT_STREQ(TeamTypes.Active_Ptr(1)->IniName, "AFTER");
    EXPECT_EQ(TeamTypes.Active_Ptr(1)->Members[0].Class, TeamWorld::Unit_Type(2));
}

TEST_F(TeamTypes_, DamagedEntriesAreReadAsFarAsTheRecordHolds)
{
    std::string steps25;
    // Builds 25 steps, 3:0 to 3:24, each argument telling its position.
    for (int i = 0; i < 25; ++i) steps25 += ",3:" + std::to_string(i);
    Read_Section("[Basic]\nNewINIFormat=3\n[TeamTypes]\n"
                 "SIX=2,24,7,0,1,-1,-1,6,E1:1,E2:1,E3:1,E4:1,E6:1,SPY:1,1,3:0\n"
                 "STEPS=2,24,7,0,1,-1,-1,1,E1:1,25" + steps25 + "\n"
                 "MISSION=2,24,7,0,1,-1,-1,1,E1:1,3,99:0,3:4,17:1\n"
                 "TRIGGER=2,24,7,0,1,-1,57,1,E1:1,0\n"
                 "HOUSE=40,24,7,0,1,500,-1,2,NOSUCH:3,E1:300,0\n"
                 "COUNTS=2,24,7,-5,900,-7,-1,1,E1:-4,0\n"
                 "SHORT=2,24\n");
    ASSERT_EQ(TeamTypes.Count(), 7);
    TeamTypeClass* six = TeamTypeClass::By_Name("SIX");
    // The record has five places for classes. The sixth is read and dropped, which keeps the step
    // count behind it in its right field.
    EXPECT_EQ(six->ClassCount, 5);
    EXPECT_EQ(six->StepCount, 1) << "the steps after the sixth member are still read";
    TeamTypeClass* steps = TeamTypeClass::By_Name("STEPS");
    // Of 25 steps the first twenty are kept, so the last place holds argument 19.
    ASSERT_EQ(steps->StepCount, 20);
    EXPECT_EQ(steps->Steps[19].Argument, 19);
    TeamTypeClass* mission = TeamTypeClass::By_Name("MISSION");
    // Missions 99 and 17 are not accepted and leave no gap: 3:4, second in the text, becomes step
    // 0.
    ASSERT_EQ(mission->StepCount, 1);
    EXPECT_EQ(mission->Steps[0].Mission, TMISSION_MOVE_WAYPOINT);
    EXPECT_EQ(mission->Steps[0].Argument, 4);
    TeamTypeClass* trigger = TeamTypeClass::By_Name("TRIGGER");
    TeamTypeClass::Validate_Trigger_References();
    EXPECT_FALSE(trigger->Trigger.Is_Valid());
    TeamTypeClass* house = TeamTypeClass::By_Name("HOUSE");
    // House 40 and waypoint 500 are out of range and become -1, meaning none. The unknown class is
    // skipped without using up a place, and the 300 wanted of E1 are cut to 255.
    EXPECT_EQ(house->House, -1);
    EXPECT_EQ(house->StartWaypoint, -1);
    ASSERT_EQ(house->ClassCount, 1);
    EXPECT_EQ(house->Members[0].Count, 255);
    TeamTypeClass* counts = TeamTypeClass::By_Name("COUNTS");
    // Counts are held between 0 and 255: -5 becomes 0, 900 becomes 255 and a member count of -4
    // becomes 0. A negative waypoint such as -7 becomes -1.
    EXPECT_EQ(counts->StartNumber, 0);
    EXPECT_EQ(counts->MaxTeams, 255);
    EXPECT_EQ(counts->StartWaypoint, -1);
    EXPECT_EQ(counts->Members[0].Count, 0);
    TeamTypeClass* shortened = TeamTypeClass::By_Name("SHORT");
    // The entry ends after two fields, so its class list stays empty.
    EXPECT_EQ(shortened->ClassCount, 0);

    // What was read plays without a fault: teams of every type that wants
    // somebody, and none of those that do not.
    ScenarioInitDepth = 1;
    for (int i = 0; i < TeamTypes.Count(); ++i) {
        TeamTypeClass* type = TeamTypes.Active_Ptr(i);
        TeamClass* team = type->Create_Team();
        // SIX, STEPS, MISSION and TRIGGER get a team. HOUSE has no house, while COUNTS and SHORT
        // want nobody.
        EXPECT_EQ(team != nullptr, type->Total_Wanted() > 0 && type->House != -1) << type->IniName;
    }
    ScenarioInitDepth = 0;
    // Nothing is asserted about these frames; the test is that they run to their end.
    for (int frame = 0; frame < 3; ++frame) TeamWorld::Team_Frame();
}

TEST_F(TeamTypes_, WriterGivesRepeatedAndEmptyNamesTheirOwn)
{
    // The four types want unit types 1 to 4 in turn, so each can be recognised after reading even
    // if the writer had to rename it.
    TeamWorld::Make_Type("ALPHA", 2, {{TeamWorld::Unit_Type(1), 1}});
    // Differs from the first only in case, which does not tell two names apart.
    TeamWorld::Make_Type("alpha", 2, {{TeamWorld::Unit_Type(2), 1}});
    TeamWorld::Make_Type("", 2, {{TeamWorld::Unit_Type(3), 1}});
    // The equals sign would end the key too early when the line is read.
    TeamWorld::Make_Type("BAD=NAME", 2, {{TeamWorld::Unit_Type(4), 1}});
    INIClass ini;
    ini.Put_Int("Basic", "NewINIFormat", 3);
    TeamTypeClass::Write_Scenario_Section(ini);
    INIClass back;
    TeamWorld::Through_Text(ini, back);
    TeamTypeClass::Clear_All();
    TeamTypeClass::Read_Scenario_Section(back);
    ASSERT_EQ(TeamTypes.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        // Every entry in its place: the trigger actions refer to positions.
        EXPECT_EQ(TeamTypes.Active_Ptr(i)->Members[0].Class, TeamWorld::Unit_Type(i + 1)) << i;
    }
    // The first holder of a name keeps it; only the later one has to give way.
    EXPECT_STREQ(TeamTypes.Active_Ptr(0)->IniName, "ALPHA");
}

TEST_F(TeamTypes_, ChoiceByPriorityAndWantedTypes)
{
    HouseClass* enemy = World.World.World.Enemy;
    TeamTypeClass* first = TeamWorld::Make_Type("FIRST", 2, {{TeamWorld::Unit_Type(1), 1}});
    TeamTypeClass* second = TeamWorld::Make_Type("SECOND", 2, {{TeamWorld::Unit_Type(2), 1}});
    // Both have the default priority of 7 and neither is wanted, so the earlier one in the heap
    // wins.
    EXPECT_EQ(TeamTypeClass::Choose_Team_Type(enemy, 0, 0, 0, 0, false), first);
    // The second's member is wanted: its full priority beats the halved one.
    EXPECT_EQ(TeamTypeClass::Choose_Team_Type(enemy, 0, 1u << 2, 0, 0, false), second);
    // Autocreate asks for the other kind of type only.
    EXPECT_EQ(TeamTypeClass::Choose_Team_Type(enemy, 0, 0, 0, 0, true), nullptr);
    second->IsAutocreateOnly = 1;
    EXPECT_EQ(TeamTypeClass::Choose_Team_Type(enemy, 0, 0, 0, 0, true), second);
    // A type whose teams are all out is no candidate; other houses' never.
    first->MaxTeams = 0;
    // SECOND is now for autocreate only and FIRST has no team left to give, so no candidate
    // remains.
    EXPECT_EQ(TeamTypeClass::Choose_Team_Type(enemy, 0, 0, 0, 0, false), nullptr);
    EXPECT_EQ(TeamTypeClass::Choose_Team_Type(World.World.World.Player, 0, 0, 0, 0, true), nullptr);
}

TEST_F(TeamTypes_, StepLines)
{
    // Waypoints are written in letters: 0 to 25 are A to Z and 26 is AA, hence 27 is AB and 52 is
    // BA. Cells are shown in hexadecimal, and the unload step leaves its argument out.
    struct Case {
        TeamMissionStep step;
        const char* line;
    } cases[] = {
        {{TMISSION_ATTACK_WAYPOINT, 27}, "4\tAttack Waypoint...AB"},
        {{TMISSION_MOVE_WAYPOINT, 52}, "4\tMove to waypoint...BA"},
        {{TMISSION_ATTACK, QUARRY_HARVESTERS}, "4\tAttack...Harvesters"},
        {{TMISSION_CHANGE_FORMATION, FORMATION_WEDGE_N}, "4\tChange Formation to...Wedge North"},
        {{TMISSION_MOVE_CELL, 0x1234}, "4\tMove to Cell...1234"},
        {{TMISSION_GUARD_AREA, 3}, "4\tGuard area (1/10th min)...3"},
        {{TMISSION_DO_THIS, MISSION_HUNT}, "4\tDo this...Hunt"},
        {{TMISSION_UNLOAD, 5}, "4\tUnload"},
    };
    for (const Case& c : cases) {
        char line[64];
        EXPECT_STREQ(Step_Description(c.step, 4, line, sizeof line), c.line);
    }
    // The name is matched without regard to case and with its closing dots; an unknown name gives
    // -1.
    EXPECT_EQ(TeamTypeClass::Mission_From_Name("jump to line #..."), TMISSION_JUMP_LINE);
    EXPECT_EQ(TeamTypeClass::Mission_From_Name("Fly"), -1);
    EXPECT_EQ(TeamTypeClass::Argument_Kind(TMISSION_MOVE_CELL), NEED_CELL);
    // 40 is no mission, so the answer is 0, no argument needed.
    EXPECT_EQ(TeamTypeClass::Argument_Kind(40), 0);
}
