// The scenario's "INFANTRY" section: soldiers put on their spots, written
// back as they were read, and bad entries of a file from a peer skipped or
// mended with a message.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "library/buffstraw.h"
#include "model/fightfixture.h"
#include "model/ini.h"
#include "platform/debug.h"

namespace {

// Each test builds its own FightWorld through the World member, and the helpers carry entries as
// text: Parse turns text into an INIClass, Entry reads one written line back, and Remove_All
// empties the heap so one test can read a section again.
class SoldierSection : public ::testing::Test {
protected:
    // The depth is a global that outlives the fixture, so it is set to zero before each test body
    // runs.
    SoldierSection() { ScenarioInitDepth = 0; }

    static void Parse(INIClass& ini, const std::string& text)
    {
        BufferStrawClass straw(text.data(), int(text.size()));
        EXPECT_TRUE(ini.Parse(straw));
    }
    static std::string Entry(const INIClass& ini, const char* key)
    {
        // A missing key yields the empty default, so an empty result from Entry means that no such
        // line was written.
        char value[128] = {};
        ini.Get_String("INFANTRY", key, "", value, sizeof(value));
        return value;
    }
    static void Remove_All()
    {
        // Deleting shrinks the active list, so the walk runs from the back and the indices still
        // to come stay valid.
        for (int i = Infantry.Count() - 1; i >= 0; --i) {
            InfantryClass* soldier = Infantry.Active_Ptr(i);
            soldier->Limbo();
            delete soldier;
        }
    }

    FightWorld World;
};

// The sink is a plain function with nowhere to keep state, hence a global. Text is appended, so a
// read that reports several things keeps them all; clear it before each read to be checked.
std::string Captured;
void Capture(const char* text)
{
    Captured += text;
}

}  // namespace

TEST_F(SoldierSection, SoldiersStandOnTheirSpotsAndAreWrittenBack)
{
    INIClass ini;
    // The fields run house, type, strength in 256ths of full, cell, spot, mission, facing,
    // trigger. The dog's 128 is half strength, which gives the 25 checked below.
    Parse(ini, "[INFANTRY]\n"
               "0=Greece,E1,256,2600,0,Guard,64,None\n"
               "1=USSR,DOG,128,2650,3,Sleep,32,None\n"
               "2=Greece,E6,256,2601,2,Sleep\n"
               "3=Greece,E1,250,2602,4,Sleep,0,None\n"
               "4=Greece,E1,240,2602,1,Sleep,0,None\n");
    InfantryClass::Read_Scenario_Section(ini);
    ASSERT_EQ(Infantry.Count(), 5);
    InfantryClass* rifle = Infantry.Active_Ptr(0);
    EXPECT_EQ(Cell_Of_Coord(rifle->Coord), 2600);
    EXPECT_EQ(CellClass::Spot_Index(rifle->Coord), 0);
    EXPECT_EQ(rifle->PrimaryFacing.Current_Facing(), 64);
    EXPECT_EQ(rifle->Mission, MISSION_GUARD);
    InfantryClass* dog = Infantry.Active_Ptr(1);
    EXPECT_EQ(CellClass::Spot_Index(dog->Coord), 3);
    EXPECT_EQ(dog->Owner(), 2);
    EXPECT_EQ(dog->Strength, 25);
    // Six fields: facing north, no trigger.
    EXPECT_EQ(Infantry.Active_Ptr(2)->PrimaryFacing.Current_Facing(), 0);
    EXPECT_FALSE(Infantry.Active_Ptr(2)->Trigger.Is_Valid());
    // 250 of 50 is 49, within 2 of full: full; 240 gives 47.
    EXPECT_EQ(Infantry.Active_Ptr(3)->Strength, 50);
    EXPECT_EQ(Infantry.Active_Ptr(4)->Strength, 47);
    // Spot n owns bit n of the cell's occupancy: spot 0 gives 0x01 and spot 3 gives 0x08. Spots 4
    // and 1 together give 0x10 + 0x02 = 0x12.
    EXPECT_EQ(Map[2600].OccupancyBits & OCCUPY_SPOTS, 0x01u);
    EXPECT_EQ(Map[2650].OccupancyBits & OCCUPY_SPOTS, 0x08u);
    EXPECT_EQ(Map[2650].InfantryHouse, 2);
    // Two soldiers of one cell on their two spots.
    EXPECT_EQ(Map[2602].OccupancyBits & OCCUPY_SPOTS, 0x12u);
    EXPECT_EQ(Map[2602].InfantryHouse, 1);

    INIClass written;
    InfantryClass::Write_Scenario_Section(written);
    EXPECT_EQ(Entry(written, "0"), "Greece,E1,256,2600,0,Guard,64,None");
    EXPECT_EQ(Entry(written, "1"), "USSR,DOG,128,2650,3,Sleep,32,None");
    // The six-field entry comes back with its defaults spelled out, facing 0 and trigger None.
    EXPECT_EQ(Entry(written, "2"), "Greece,E6,256,2601,2,Sleep,0,None");
    // Read as 250, this soldier was raised to full strength, so 256 is written.
    EXPECT_EQ(Entry(written, "3"), "Greece,E1,256,2602,4,Sleep,0,None");

    // A soldier off the map is not written; the keys keep the heap order.
    Infantry.Active_Ptr(2)->Limbo();
    INIClass again;
    InfantryClass::Write_Scenario_Section(again);
    EXPECT_EQ(Entry(again, "2"), "");
    EXPECT_EQ(Entry(again, "3"), "Greece,E1,256,2602,4,Sleep,0,None");

    // Read back, the same soldiers stand in the same places.
    Remove_All();
    // The first copy is read, not the second, which lacks soldier 2; so all five return.
    InfantryClass::Read_Scenario_Section(written);
    ASSERT_EQ(Infantry.Count(), 5);
    EXPECT_EQ(Infantry.Active_Ptr(1)->Strength, 25);
    EXPECT_EQ(CellClass::Spot_Index(Infantry.Active_Ptr(1)->Coord), 3);
    EXPECT_EQ(Map[2602].OccupancyBits & OCCUPY_SPOTS, 0x12u);
}

TEST_F(SoldierSection, BadEntries)
{
    // Strength and Mission are compared only when Made is 1; in the rejected rows they are
    // fillers. Message need only occur somewhere in the captured text.
    struct Case {
        const char* Entry;
        int Made;
        int Strength;
        MissionType Mission;
        const char* Message;
    } cases[] = {
        {"Greece,E1,256,2600,0", 0, 0, MISSION_NONE, "5 fields"},
        {"Atlantis,E1,256,2600,0,Guard", 0, 0, MISSION_NONE, "unknown house"},
        {"Greece,E9,256,2600,0,Guard", 0, 0, MISSION_NONE, "unknown infantry type"},
        {"Greece,E1,256,16384,0,Guard", 0, 0, MISSION_NONE, "not on the map"},
        {"Greece,E1,256,-1,0,Guard", 0, 0, MISSION_NONE, "not on the map"},
        {"Greece,E1,256,2600,5,Guard", 0, 0, MISSION_NONE, "none of 0..4"},
        {"Greece,E1,256,2600,-1,Guard", 0, 0, MISSION_NONE, "none of 0..4"},
        {"Greece,E1,256,2600,x,Guard", 0, 0, MISSION_NONE, "none of 0..4"},
        {"Greece,E1,999,2600,0,Guard", 1, 50, MISSION_GUARD, "held to 256"},
        {"Greece,E1,0,2600,0,Guard", 1, 1, MISSION_GUARD, "held to 1"},
        {"Greece,E1,256,2600,0,Dance", 1, 50, MISSION_GUARD, "unknown mission"},
    };
    platform::DebugSink old = platform::Set_Debug_Sink(Capture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Entry);
        Captured.clear();
        INIClass ini;
        Parse(ini, std::string("[INFANTRY]\n0=") + c.Entry + "\n");
        InfantryClass::Read_Scenario_Section(ini);
        // This must stop the test on a mismatch, because the checks below dereference soldier 0.
        ASSERT_EQ(Infantry.Count(), c.Made);
        EXPECT_NE(Captured.find(c.Message), std::string::npos) << Captured;
        if (c.Made == 1) {
            InfantryClass* soldier = Infantry.Active_Ptr(0);
            EXPECT_EQ(soldier->Strength, c.Strength);
            // The mission may already be current or still be waiting in the queue; either counts.
            EXPECT_TRUE(soldier->Mission == c.Mission || soldier->MissionQueue == c.Mission);
            // The next case asks for the same cell, so the soldier must be gone first.
            Remove_All();
        }
    }

    // Seven soldiers for one cell: five find spots, never two on one.
    Captured.clear();
    std::string text = "[INFANTRY]\n";
    // The entries ask only for spots 0 and 1 in turn, so three of the five placed must be moved to
    // spots 2, 3 and 4, and two find nothing left.
    for (int i = 0; i < 7; ++i) text += std::to_string(i) + "=Greece,E1,256,2700," + std::to_string(i % 2) + ",Guard\n";
    INIClass crowd;
    Parse(crowd, text);
    ScenarioInitDepth = 1;
    InfantryClass::Read_Scenario_Section(crowd);
    ScenarioInitDepth = 0;
    EXPECT_EQ(Infantry.Count(), 5);
    // A set drops duplicates, so five entries from five soldiers prove that no two share a spot.
    std::set<int> spots;
    for (int i = 0; i < Infantry.Count(); ++i) spots.insert(CellClass::Spot_Index(Infantry.Active_Ptr(i)->Coord));
    EXPECT_EQ(spots.size(), 5u);
    EXPECT_EQ(Map[2700].OccupancyBits & OCCUPY_SPOTS, OCCUPY_SPOTS);
    EXPECT_NE(Captured.find("no free spot"), std::string::npos) << Captured;
    platform::Set_Debug_Sink(old);
}
