// Trigger types and the [Trigs] section: the three entry forms, the
// current form written and read back, damaged entries, the writer's names,
// the attach bits and the saved record.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "houses/teamtype.h"
#include "houses/trigfixture.h"
#include "support/bytepipes.h"

namespace {

// Checks that trigger types survive the trip between INI text and memory, and between memory and
// saved bytes. The fixture makes eight team types first, so that a position from 0 to 7, or a name
// from team0 to team7, in an entry finds a real team. A test feeds text through World, looks at
// the fields, and often writes the section out and reads it again, comparing entry texts from
// before and after. Reading replaces the listed types, so those texts must be taken before the
// second read and the types fetched afresh after it.
class TriggerTypes_ : public ::testing::Test {
protected:
    TriggerTypes_()
    {
        for (int i = 0; i < 8; ++i) Teams.push_back(new TeamTypeClass(("team" + std::to_string(i)).c_str()));
    }
    // The destructor's body runs before the members are destroyed, so World still stands while the
    // team types are freed.
    ~TriggerTypes_() override { TeamTypeClass::Clear_All(); }

    // The section's text as the writer puts it.
    static std::string Written()
    {
        INIClass ini;
        // Writing can change the live types: a repeated or empty name is replaced in the type
        // itself, not just in the text.
        TriggerTypeClass::Write_Scenario_Section(ini);
        VectorPipe pipe;
        ini.Write(pipe);
        return std::string(pipe.Bytes.begin(), pipe.Bytes.end());
    }
    // The type's fields as one comma-separated text, references given as positions. Two types with
    // equal texts have equal written fields, which makes it the yardstick for the round trips; the
    // name is not part of it.
    static std::string Entry(const TriggerTypeClass* type)
    {
        char text[256];
        type->Entry_Text(text, int(sizeof text));
        return text;
    }

    TriggerWorld World;
    // Inside the fixture this name hides the global list of teams; it holds team types, indexed by
    // the position an entry uses.
    std::vector<TeamTypeClass*> Teams;
};

TEST_F(TriggerTypes_, TheWrittenExampleReadsAsItsFields)
{
    // Form 3 has 18 fields: four for the type, then kind, team and data for each event, then kind,
    // team, trigger and data for each action. Here 13,-1,30 is the first event and 4,7,-1,-1 the
    // first action, so the 7 is a team position.
    World.Read("[Basic]\nNewINIFormat=3\n[Trigs]\ntime=0,2,0,0,13,-1,30,0,-1,0,4,7,-1,-1,0,-1,-1,-1\n");
    ASSERT_EQ(TriggerTypes.Count(), 1);
    const TriggerTypeClass* type = TriggerTypes.Active_Ptr(0);
    EXPECT_STREQ(type->Name(), "time");
    EXPECT_EQ(type->Persistence, PERSIST_VOLATILE);
    EXPECT_EQ(type->House, 2);
    EXPECT_EQ(type->EventControl, EVENTS_ONLY);
    EXPECT_EQ(type->Event1.Event, EVENT_ELAPSED_TIME);
    EXPECT_EQ(type->Event1.Data, 30);
    EXPECT_FALSE(type->Event1.Team.Is_Valid());
    EXPECT_EQ(type->Event2.Event, EVENT_NONE);
    EXPECT_EQ(type->Action1.Action, ACTION_CREATE_TEAM);
    EXPECT_EQ(type->Action1.Team, Teams[7]);
    EXPECT_EQ(type->Action2.Action, TACTION_NONE);
    EXPECT_EQ(type->Action2.Data, -1);
    EXPECT_EQ(Entry(type), "0,2,0,0,13,-1,30,0,-1,0,4,7,-1,-1,0,-1,-1,-1");
    EXPECT_EQ(type->Attaches_To(), ATTACHES_TO_LOGIC);
}

TEST_F(TriggerTypes_, OlderFormsReadTheirFieldsAndNames)
{
    // Form 1: two fields an event, the value a team position for the team
    // kind; actions name their team and trigger, the trigger resolved after
    // the whole section, ignoring case.
    World.Read("[Basic]\nNewINIFormat=1\n[Trigs]\n"
               "first=2,-1,3,1,23,5,1,8,4,team3,SECOND,7,22,,nobody,0\n"
               "second=0,8,2,0,12\n");
    // In "first", the fields after the opening four split as 23,5 and 1,8 for the events, then
    // 4,team3,SECOND,7 and 22,,nobody,0 for the actions. "second" stops after its first event's
    // kind, 12.
    ASSERT_EQ(TriggerTypes.Count(), 2);
    TriggerTypeClass* first = TriggerTypes.Active_Ptr(0);
    TriggerTypeClass* second = TriggerTypes.Active_Ptr(1);
    EXPECT_EQ(first->Persistence, PERSIST_PERSISTENT);
    EXPECT_EQ(first->House, -1);
    EXPECT_EQ(first->EventControl, EVENTS_LINKED);
    EXPECT_EQ(first->Event1.Event, EVENT_LEAVES_MAP);
    // The 5 goes to the team because kind 23 takes one, and the data stays -1. The 8 in the same
    // place of the next event is plain data, as kind 1 takes no team.
    EXPECT_EQ(first->Event1.Team, Teams[5]);
    EXPECT_EQ(first->Event1.Data, -1);
    EXPECT_EQ(first->Event2.Event, EVENT_ENTERED_BY);
    EXPECT_EQ(first->Event2.Data, 8);
    EXPECT_FALSE(first->Event2.Team.Is_Valid());
    EXPECT_EQ(first->Action1.Action, ACTION_CREATE_TEAM);
    EXPECT_EQ(first->Action1.Team, Teams[3]);
    // SECOND stands for an entry further down the section, which does not exist yet when this one
    // is read.
    EXPECT_EQ(first->Action1.Trigger, second);
    EXPECT_EQ(first->Action1.Data, 7);
    EXPECT_EQ(first->Action2.Action, ACTION_FORCE_TRIGGER);
    EXPECT_FALSE(first->Action2.Trigger.Is_Valid());  // no type is named "nobody"
    // A missing kind reads 0; a missing value leaves no team and data -1.
    EXPECT_EQ(second->Event1.Event, EVENT_CREDITS_EXCEED);
    EXPECT_EQ(second->Event1.Data, -1);
    EXPECT_EQ(second->Event2.Event, EVENT_NONE);

    // Form 0: six fields an event, the team named by the fourth.
    World.Read("[Trigs]\nold=1,3,0,0,23,9,9,TEAM6,44,9,1,0,0,,12,0,0,team1,,5,0,,,-1\n");
    // One type, not three: a new read drops the earlier ones. With no [Basic] section the format
    // counts as 0.
    ASSERT_EQ(TriggerTypes.Count(), 1);
    const TriggerTypeClass* old = TriggerTypes.Active_Ptr(0);
    EXPECT_EQ(old->Event1.Event, EVENT_LEAVES_MAP);
    EXPECT_EQ(old->Event1.Team, Teams[6]);
    // Event one is 23,9,9,TEAM6,44,9: the fourth field names the team and the fifth is the data.
    // The nines around them reach neither.
    EXPECT_EQ(old->Event1.Data, 44);
    EXPECT_EQ(old->Event2.Event, EVENT_ENTERED_BY);
    EXPECT_EQ(old->Event2.Data, 12);
    // The action's kind is 0 here, yet its team and data are still read.
    EXPECT_EQ(old->Action1.Team, Teams[1]);
    EXPECT_EQ(old->Action1.Data, 5);
}

TEST_F(TriggerTypes_, WrittenAndReadBackTheTypesComeBackInOrderWithTheirReferences)
{
    TriggerTypeClass* a = World.Type("alpha", "1,3,1,1,1,-1,2,13,-1,10,4,2,-1,0,22,-1,0,-1");
    TriggerTypeClass* b = World.Type("beta", "0,0,0,0,8,-1,0,0,-1,0,0,-1,-1,-1,0,-1,-1,-1");
    TriggerTypeClass* c = World.Type("gamma", "2,9,2,0,27,-1,4,28,-1,4,28,-1,-1,4,0,-1,-1,-1");
    ASSERT_TRUE(a && b && c);
    delete b;
    // The new type takes the freed slot but comes last in the list.
    TriggerTypeClass* d = World.Type("delta", "0,1,0,0,24,-1,1,0,-1,0,8,-1,-1,3,0,-1,-1,-1");
    // The list order is now alpha, gamma, delta while the IDs run 0, 2, 1. References must
    // therefore be written as list positions: delta as 2. Its ID, 1, would come back as gamma.
    ASSERT_EQ(d->ID, 1);
    a->Action2.Trigger = d;
    c->Action1.Trigger = a;
    a->Action1.Team = Teams[6];
    std::vector<std::string> before;
    for (int i = 0; i < TriggerTypes.Count(); ++i) before.push_back(Entry(TriggerTypes.Active_Ptr(i)));

    std::string text = "[Basic]\nNewINIFormat=3\n" + Written();
    World.Read(text);
    ASSERT_EQ(TriggerTypes.Count(), 3);
    const char* names[] = {"alpha", "gamma", "delta"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(TriggerTypes.Active_Ptr(i)->Name(), names[i]);
        EXPECT_EQ(Entry(TriggerTypes.Active_Ptr(i)), before[size_t(i)]) << names[i];
    }
    // The lookup ignores case, so this finds "delta" among the newly read types.
    EXPECT_EQ(TriggerTypes.Active_Ptr(0)->Action2.Trigger, TriggerTypeClass::By_Name("DELTA"));
    EXPECT_EQ(TriggerTypes.Active_Ptr(1)->Action1.Trigger, TriggerTypeClass::By_Name("alpha"));
    EXPECT_EQ(TriggerTypes.Active_Ptr(0)->Action1.Team, Teams[6]);
    // An older section's name goes when the section is written.
    INIClass ini;
    ini.Put_String("Triggers", "x", "1");
    TriggerTypeClass::Write_Scenario_Section(ini);
    EXPECT_FALSE(ini.Is_Present("Triggers"));
}

TEST_F(TriggerTypes_, DamagedEntriesReadAsFarAsTheyGoAndNameNothingThatIsNotThere)
{
    World.Read("[Basic]\nNewINIFormat=3\n[Trigs]\n"
               "house=0,40,0,0,8,-1,0,0,-1,0,0,-1,-1,-1,0,-1,-1,-1\n"
               "kinds=0,2,1,1,90,-1,0,200,57,0,99,57,57,0,37,-1,-1,0\n"
               "short=1,2,0\n"
               "empty=\n"
               "waypoint=0,2,0,0,8,-1,0,0,-1,0,8,-1,-1,500,17,-1,-1,-100000\n"
               "anamethatislongerthanitmaybe=0,2,0,0,8,-1,0,0,-1,0,0,-1,-1,-1,0,-1,-1,-1\n");
    // An entry with an empty value is no entry of the INI text.
    ASSERT_EQ(TriggerTypes.Count(), 5);
    const TriggerTypeClass* house = TriggerTypeClass::By_Name("house");
    ASSERT_NE(house, nullptr);
    // House 40 is out of range and becomes no house; the entry itself is kept.
    EXPECT_EQ(house->House, -1);
    const TriggerTypeClass* kinds = TriggerTypeClass::By_Name("kinds");
    ASSERT_NE(kinds, nullptr);
    // Unknown kinds, 90 and 200 for the events and 99 and 37 for the actions, become none instead
    // of dropping the entry.
    EXPECT_EQ(kinds->Event1.Event, EVENT_NONE);
    EXPECT_EQ(kinds->Event2.Event, EVENT_NONE);
    EXPECT_FALSE(kinds->Event2.Team.Is_Valid());  // team position 57 of 8
    EXPECT_EQ(kinds->Action1.Action, TACTION_NONE);
    EXPECT_FALSE(kinds->Action1.Team.Is_Valid());
    EXPECT_FALSE(kinds->Action1.Trigger.Is_Valid());  // trigger position 57 of 5
    EXPECT_EQ(kinds->Action2.Action, TACTION_NONE);
    const TriggerTypeClass* brief = TriggerTypeClass::By_Name("short");
    ASSERT_NE(brief, nullptr);
    // Three fields are enough for an entry: those present are used, and the rest take their
    // defaults, no kind and data -1.
    EXPECT_EQ(brief->Persistence, PERSIST_SEMI);
    EXPECT_EQ(brief->Event1.Event, EVENT_NONE);
    EXPECT_EQ(brief->Action1.Data, -1);
    // The name is cut to 23 characters.
    EXPECT_NE(TriggerTypeClass::By_Name("anamethatislongerthanit"), nullptr);
    // A waypoint beyond the scenario's is kept and acts on nothing.
    TriggerTypeClass* waypoint = TriggerTypeClass::By_Name("waypoint");
    ASSERT_NE(waypoint, nullptr);
    EXPECT_EQ(waypoint->Action1.Data, 500);
    // Execute reports done even with nothing to act on; 500 lies past the waypoints and the second
    // action's -100000 below them.
    EXPECT_TRUE(waypoint->Action1.Execute(nullptr, nullptr, -1, 0));
    EXPECT_TRUE(waypoint->Action2.Execute(nullptr, nullptr, -1, 0));
    EXPECT_EQ(Anims.Count(), 0);
    // Each reads back as it now stands.
    std::vector<std::string> before;
    // The texts come from the types, not from the file, because the first read has already altered
    // damaged values: house 40 is written as -1.
    for (int i = 0; i < TriggerTypes.Count(); ++i) before.push_back(Entry(TriggerTypes.Active_Ptr(i)));
    World.Read("[Basic]\nNewINIFormat=3\n" + Written());
    ASSERT_EQ(TriggerTypes.Count(), int(before.size()));
    for (int i = 0; i < TriggerTypes.Count(); ++i) EXPECT_EQ(Entry(TriggerTypes.Active_Ptr(i)), before[size_t(i)]);
}

TEST_F(TriggerTypes_, TheWriterGivesRepeatedAndEmptyNamesNamesOfTheirOwn)
{
    TriggerTypeClass* first = World.Type("ambush", "0,2,0,0,8,-1,0,0,-1,0,0,-1,-1,1,0,-1,-1,-1");
    // Names are compared without case, so this one counts as a repeat of "ambush".
    TriggerTypeClass* again = World.Type("AMBUSH", "0,2,0,0,8,-1,0,0,-1,0,0,-1,-1,2,0,-1,-1,-1");
    TriggerTypeClass* unnamed = World.Type("", "0,2,0,0,8,-1,0,0,-1,0,0,-1,-1,3,0,-1,-1,-1");
    TriggerTypeClass* later = World.Type("later", "0,2,0,0,8,-1,0,0,-1,0,12,-1,1,4,0,-1,-1,-1");
    ASSERT_TRUE(first && again && unnamed && later);
    // "later" forces the second type: a lost entry would shift it.
    later->Action1.Trigger = again;
    std::string text = Written();
    EXPECT_STREQ(first->Name(), "ambush");
    EXPECT_STRNE(again->Name(), "AMBUSH");
    EXPECT_STRNE(unnamed->Name(), "");
    World.Read("[Basic]\nNewINIFormat=3\n" + text);
    ASSERT_EQ(TriggerTypes.Count(), 4);
    // The data values 1 to 4 tell the types apart, since two of the names have changed.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(TriggerTypes.Active_Ptr(i)->Action1.Data, i + 1);
    EXPECT_EQ(TriggerTypes.Active_Ptr(3)->Action1.Trigger, TriggerTypes.Active_Ptr(1));
}

TEST_F(TriggerTypes_, TheLongestEntryFitsTheIniLine)
{
    // The name has 23 letters, the most a type keeps. The short entry only creates the type; the
    // long values are set directly below.
    TriggerTypeClass* type = World.Type("abcdefghijklmnopqrstuvw", "2,19,255,255");
    ASSERT_NE(type, nullptr);
    type->Event1 = {};
    type->Event1.Event = EVENT_BUILDING_EXISTS;
    type->Event1.Team = Teams[7];
    type->Event1.Data = INT_MIN;
    type->Event2 = type->Event1;
    type->Action1.Action = ACTION_LAUNCH_NUKES;
    type->Action1.Team = Teams[7];
    // A type may refer to itself; as the sole type it is position 0.
    type->Action1.Trigger = type;
    type->Action1.Data = INT_MIN;
    type->Action2 = type->Action1;
    std::string before = Entry(type);
    World.Read("[Basic]\nNewINIFormat=3\n" + Written());
    ASSERT_EQ(TriggerTypes.Count(), 1);
    EXPECT_EQ(Entry(TriggerTypes.Active_Ptr(0)), before);
}

TEST_F(TriggerTypes_, AFullLineOfFieldsWritesWholeAndReadsBackTheSame)
{
    // A line as long as the reader keeps: the longest name, every field at
    // its longest once written (a byte of -1 writes 255), and more fields
    // than an entry has, which are passed over.
    std::string value = "-1,19,-1,-1,12,7,-2147483648,12,7,-2147483648,14,7,0,-2147483648,14,7,0,-2147483648";
    std::string line = "abcdefghijklmnopqrstuvw=" + value;
    while (line.size() + 2 <= size_t(INIClass::MAX_LINE_LENGTH)) line += ",9";
    // The line starts at 107 characters, 24 for the name and equals sign and 83 for the value, and
    // grows by two. It can meet the limit exactly only if that is odd, so this stops the test if
    // the limit changes to an even one.
    ASSERT_EQ(line.size(), size_t(INIClass::MAX_LINE_LENGTH));
    // Three characters longer than the value read, 86 against 83, as three byte fields of -1 turn
    // into 255.
    const std::string whole = "255,19,255,255,12,7,-2147483648,12,7,-2147483648,14,7,0,-2147483648,14,7,0,-2147483648";
    World.Read("[Basic]\nNewINIFormat=3\n[Trigs]\n" + line + "\n");
    ASSERT_EQ(TriggerTypes.Count(), 1);
    EXPECT_EQ(Entry(TriggerTypes.Active_Ptr(0)), whole);
    std::string written = Written();
    // The line end directly after the last field shows that the value was neither cut nor followed
    // by the surplus nines.
    EXPECT_NE(written.find("abcdefghijklmnopqrstuvw=" + whole + "\r\n"), std::string::npos) << written;
    World.Read("[Basic]\nNewINIFormat=3\n" + written);
    ASSERT_EQ(TriggerTypes.Count(), 1);
    EXPECT_EQ(Entry(TriggerTypes.Active_Ptr(0)), whole);
}

TEST_F(TriggerTypes_, AttachBitsAndNames)
{
    TriggerTypeClass* type = World.Type("TR1", "0,2,0,0,13,-1,1,6,-1,0,0,-1,-1,-1,0,-1,-1,-1");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(TriggerTypeClass::By_Name("tr1"), type);
    EXPECT_EQ(TriggerTypeClass::By_Name(nullptr), nullptr);
    EXPECT_EQ(type->Attaches_To(), ATTACHES_TO_LOGIC);  // the second event is not consulted
    // With either event able to fire the type, both count: kind 13 brings the logic bit and kind 6
    // the object bit.
    type->EventControl = EVENTS_OR;
    EXPECT_EQ(type->Attaches_To(), ATTACHES_TO_LOGIC | ATTACHES_TO_OBJECT);
    type->Event1.Event = EVENT_ANY;
    EXPECT_EQ(type->Attaches_To(), 0x1F);
    type->Event1.Event = EVENT_ELAPSED_TIME;
    type->Event1.Data = 30;
    type->Persistence = PERSIST_SEMI;
    // The list text shows the first event and its data; the second is left out even though the
    // control is EVENTS_OR.
    EXPECT_STREQ(type->List_Text(), " TR1\t RED S|.  Elapsed Time (1/10th min)...30");
    EXPECT_STREQ(TriggerEventClass::Name_Of(EVENT_COUNT), "");
    EXPECT_EQ(TriggerEventClass::Kind_From_Name("any event"), EVENT_ANY);
    EXPECT_EQ(TriggerActionClass::Kind_From_Name("ALLOW WIN"), ACTION_ALLOW_WIN);
    EXPECT_EQ(TriggerActionClass::Kind_From_Name(nullptr), TACTION_NONE);
}

TEST_F(TriggerTypes_, TheSavedRecordsRoundTripAndRefuseWhatTheyCannotHold)
{
    TriggerTypeClass* a = World.Type("alpha", "1,3,1,1,1,-1,2,13,-1,10,4,2,-1,0,22,-1,0,-1");
    TriggerTypeClass* b = World.Type("beta", "0,0,0,0,13,-1,5,0,-1,0,0,-1,-1,-1,0,-1,-1,-1");
    a->Action2.Trigger = b;
    TriggerClass* instance = TriggerClass::Instance_Of(b);
    ASSERT_NE(instance, nullptr);
    // Time passes between making the instance and saving it, so the record must hold a timer
    // already part run down.
    Frame += 100;
    std::string before = Entry(a);
    VectorPipe types, triggers;
    ASSERT_TRUE(TriggerTypes.Save(types));
    ASSERT_TRUE(Triggers.Save(triggers));
    // Four bytes lead the list, and each of the two records has four more in front of it.
    EXPECT_EQ(types.Bytes.size(), size_t(4 + 2 * (4 + TriggerTypeClass::RecordSize)));
    Triggers.Release_All();
    TriggerTypes.Release_All();
    VectorStraw type_straw(types.Bytes), trigger_straw(triggers.Bytes);
    ASSERT_TRUE(TriggerTypes.Load(type_straw));
    ASSERT_TRUE(Triggers.Load(trigger_straw));
    // References are decoded after both lists are loaded, because the instance's type lives in the
    // other list.
    ASSERT_TRUE(TriggerTypes.Decode_Pointers());
    ASSERT_TRUE(Triggers.Decode_Pointers());
    EXPECT_EQ(Entry(TriggerTypes.Active_Ptr(0)), before);
    EXPECT_STREQ(TriggerTypes.Active_Ptr(1)->Name(), "beta");
    TriggerClass* loaded = Triggers.Active_Ptr(0);
    EXPECT_EQ(loaded->Class_Of(), TriggerTypes.Active_Ptr(1));
    // Beta's 5 tenths of a minute make 450 frames, 90 to a tenth.
    EXPECT_EQ(loaded->Event1State.Timer.Value(), 350u);  // 450 frames less the 100 passed

    // An event kind beyond the table is refused.
    std::vector<uint8_t> bad = types.Bytes;
    // The offsets add up to 47: eight bytes before alpha's record, then 39 into it, where the
    // first event's kind is stored.
    bad[4 + 4 + 1 + 4 + 24 + 4 + 4 + 1 + 1] = 40;
    TriggerTypes.Release_All();
    VectorStraw bad_straw(bad);
    EXPECT_FALSE(TriggerTypes.Load(bad_straw));
    // A refused load leaves the list empty, with no half-read types.
    EXPECT_EQ(TriggerTypes.Count(), 0);
    // The loaded instance has outlived its type, released above, so it is dropped here and not
    // left for the fixture's teardown.
    Triggers.Release_All();
}

}  // namespace
