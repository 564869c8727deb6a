// The base plan as the scenario file and the saved game hold it: the [Base]
// section written and read back, damaged entries skipped, a count that
// claims more than the file has, the saved record's bytes, and the records
// a load refuses without touching the plan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/buildingtype.h"
#include "houses/base.h"
#include "houses/housefixture.h"
#include "library/buffstraw.h"
#include "model/qvini.h"
#include "net/session.h"
#include "support/bytepipes.h"

namespace {

// The scenario section names a building by text and the saved record by number, so these values
// must match the names POWR, PROC and FACT in the building type table.
constexpr int POWR = 17, PROC = 12, FACT = 11;

// Holds plain ints where the plan has uint8_t and int16_t, so a failed check prints the type as a
// number and not as a character.
struct Node {
    int Type;
    int Cell;
};

// BasePlan is a global, so it is cleared before and after each test. The player is HOUSE_GREECE,
// the house a single-player read falls back on when the file has no section, so reading HOUSE_USSR
// proves the value came from the file.
class BasePlanFile : public ::testing::Test, public HouseWorld {
public:
    BasePlanFile()
    {
        BasePlan.Clear();
        Player = HouseClass::Create(HOUSE_GREECE);
        PlayerPtr = Player;
    }
    ~BasePlanFile() override { BasePlan.Clear(); }

    // ASSERT_TRUE needs a function returning void and leaves only this helper: after a failed
    // parse the calling test still goes on.
    static void Parse(QVINIClass& ini, const std::string& text)
    {
        BufferStrawClass straw(text.data(), int(text.size()));
        ASSERT_TRUE(ini.Parse(straw));
    }
    static std::vector<Node> Nodes()
    {
        std::vector<Node> nodes;
        for (int i = 0; i < BasePlan.Nodes.Count(); ++i) nodes.push_back({BasePlan.Nodes[i].Type, BasePlan.Nodes[i].Cell});
        return nodes;
    }
    static void Plan(int house, const std::vector<Node>& nodes)
    {
        BasePlan.Clear();
        BasePlan.House = uint8_t(house);
        for (const Node& node : nodes) BasePlan.Nodes.Add(BaseNodeClass{uint8_t(node.Type), int16_t(node.Cell)});
    }
    // A missing key and an empty value both come back as empty text.
    static std::string Value(const QVINIClass& ini, const char* key)
    {
        char text[130] = {};
        ini.Get_String("Base", key, "", text, sizeof text);
        return text;
    }

    HouseClass* Player;
};

bool operator==(const Node& a, const Node& b) { return a.Type == b.Type && a.Cell == b.Cell; }
std::ostream& operator<<(std::ostream& out, const Node& node) { return out << node.Type << "@" << node.Cell; }

TEST_F(BasePlanFile, TheSectionIsWrittenAndReadBack)
{
    // A node's place in the list becomes its key. Cells 0 and 16383 are the two ends of the
    // accepted range, and POWR stands twice so that repeats must survive.
    const std::vector<Node> plan = {{FACT, 2080}, {POWR, 100}, {PROC, 16383}, {POWR, 0}};
    Plan(HOUSE_USSR, plan);
    QVINIClass ini;
    Parse(ini, "[Base]\nCount=9\n008=POWR,5\n[Other]\nKept=1\n");
    BasePlan.Write_Scenario_Section(ini);
    EXPECT_EQ(Value(ini, "Player"), "USSR");
    EXPECT_EQ(Value(ini, "Count"), "4");
    EXPECT_EQ(Value(ini, "000"), "FACT,2080");
    EXPECT_EQ(Value(ini, "002"), "PROC,16383");
    EXPECT_EQ(Value(ini, "003"), "POWR,0");
    EXPECT_EQ(Value(ini, "008"), "");  // the old section is gone whole
    // Player, Count and the nodes 000 to 003 make six; a leftover 008 would make seven.
    EXPECT_EQ(ini.Entry_Count("Base"), 6);
    EXPECT_EQ(ini.Get_Int("Other", "Kept", 0), 1);

    BasePlan.Clear();
    BasePlan.Read_Scenario_Section(ini);
    EXPECT_EQ(BasePlan.House, HOUSE_USSR);
    EXPECT_EQ(Nodes(), plan);

    // A plan of no house leaves no section, and a file without one gives
    // the player's house an empty plan.
    BasePlan.House = BaseClass::NO_HOUSE;
    BasePlan.Write_Scenario_Section(ini);
    EXPECT_EQ(ini.Find_Section("Base"), nullptr);
    BasePlan.Clear();
    BasePlan.Read_Scenario_Section(ini);
    EXPECT_EQ(BasePlan.House, HOUSE_GREECE);
    EXPECT_TRUE(Nodes().empty());

    // In a network game each machine's player is another house: there a
    // plan without its house is nobody's on every machine.
    Session.Type = GAME_IPX;
    Parse(ini, "[Base]\nCount=1\n000=POWR,5\n");
    BasePlan.Clear();
    BasePlan.Read_Scenario_Section(ini);
    Session.Type = GAME_NORMAL;
    EXPECT_EQ(BasePlan.House, BaseClass::NO_HOUSE);
}

TEST_F(BasePlanFile, DamagedNodesAreSkippedAndOnlyThePresentKeysRead)
{
    struct Case {
        const char* What;
        const char* Section;
        std::vector<Node> Expected;
    };
    // A bad node is dropped alone, as 001 still loads after a broken 000. Cell 16384 is one past
    // the last. With the huge count the nodes come back in key order 0, 5, 1000, not file order.
    // Key 1000 counts although it has four digits, while 1 and 0001 do not: a key must be its
    // number padded to at least three digits.
    const Case cases[] = {
        {"no comma", "Count=2\n000=POWR\n001=PROC,7\n", {{PROC, 7}}},
        {"no building type", "Count=2\n000=XXXX,5\n001=,6\n", {}},
        {"off the map", "Count=4\n000=POWR,16384\n001=POWR,-1\n002=POWR,12x\n003=POWR,\n", {}},
        {"a count of two to the 31st less one, three keys in the file",
         "Count=2147483647\n1000=FACT,3\n005=PROC,2\n000=POWR,1\n", {{POWR, 1}, {PROC, 2}, {FACT, 3}}},
        {"keys at or past the count, or not three digits", "Count=2\n002=POWR,1\n1=POWR,2\n0001=POWR,3\n001=PROC,4\n",
         {{PROC, 4}}},
        {"no count", "000=POWR,1\n", {}},
        {"a count below one", "Count=-5\n000=POWR,1\n", {}},
    };
    for (const Case& c : cases) {
        QVINIClass ini;
        Parse(ini, std::string("[Base]\nPlayer=USSR\n") + c.Section);
        BasePlan.Clear();
        BasePlan.Read_Scenario_Section(ini);
        EXPECT_EQ(BasePlan.House, HOUSE_USSR) << c.What;
        EXPECT_EQ(Nodes(), c.Expected) << c.What;
    }
}

// The record of a plan of house 2 with a power plant at cell 0x1234 and a
// refinery at cell 5.
const std::vector<uint8_t> SAVED = {0x1D, 0, 0, 0, 2, 2, 0, 0, 0, POWR, 0x34, 0x12, PROC, 5, 0};

TEST_F(BasePlanFile, TheSavedRecordIsByteExactAndLoadsOnTopOfThePlan)
{
    Plan(HOUSE_USSR, {{POWR, 0x1234}, {PROC, 5}});
    VectorPipe pipe;
    EXPECT_TRUE(BasePlan.Save(pipe));
    // The layout is a four-byte marker, the house byte, a four-byte count and three bytes a node,
    // low bytes first: 4 + 1 + 4 + 2 * 3 = 15. Cell 0x1234 is stored as 0x34, 0x12.
    EXPECT_EQ(pipe.Bytes, SAVED);

    // Loading appends to what the plan holds.
    Plan(BaseClass::NO_HOUSE, {{FACT, 9}});
    VectorStraw straw(SAVED);
    EXPECT_TRUE(BasePlan.Load(straw));
    EXPECT_EQ(BasePlan.House, HOUSE_USSR);
    EXPECT_EQ(Nodes(), (std::vector<Node>{{FACT, 9}, {POWR, 0x1234}, {PROC, 5}}));
    // The load must stop exactly at the end of its record, or whatever is read next from the same
    // straw would start at the wrong byte.
    EXPECT_EQ(straw.Position, int(SAVED.size()));

    VectorStraw empty({0x1D, 0, 0, 0, 0xFF, 0, 0, 0, 0});
    BasePlan.Clear();
    EXPECT_TRUE(BasePlan.Load(empty));
    EXPECT_EQ(BasePlan.House, BaseClass::NO_HOUSE);
    EXPECT_TRUE(Nodes().empty());
}

TEST_F(BasePlanFile, ALoadRefusesADamagedRecordAndChangesNothing)
{
    // Overwrites bytes of a copy of SAVED without growing it, so at plus the new bytes must stay
    // within 15. The house is at 4, the count at 5, the node types at 9 and 12, the cells at 10
    // and 13.
    auto with = [](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> record = SAVED;
        for (size_t i = 0; i < bytes.size(); ++i) record[at + i] = bytes[i];
        return record;
    };
    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
    };
    const Case cases[] = {
        {"another marker", with(0, {28})},
        {"a short marker", {0x1D, 0, 0}},
        {"no house", {0x1D, 0, 0, 0}},
        {"house 20", with(4, {20})},
        {"house 254", with(4, {254})},
        {"a short count", {0x1D, 0, 0, 0, 2, 1, 0}},
        {"a negative count", with(5, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"more nodes than cells", with(5, {0x01, 0x40, 0, 0})},
        {"a short node", std::vector<uint8_t>(SAVED.begin(), SAVED.end() - 1)},
        {"more nodes than the record holds", with(5, {3})},
        {"no building type", with(12, {BUILDING_COUNT})},
        {"a node of no type", with(9, {0xFF})},
        {"a cell past the map", with(10, {0x00, 0x40})},
        {"a negative cell", with(13, {0xFF, 0xFF})},
    };
    for (const Case& c : cases) {
        // The plan is laid afresh for each case. In the short-node case the first node is good, so
        // a load that added nodes as it read them would leave POWR behind and fail here.
        Plan(HOUSE_GREECE, {{FACT, 9}});
        VectorStraw straw(c.Bytes);
        EXPECT_FALSE(BasePlan.Load(straw)) << c.What;
        EXPECT_EQ(BasePlan.House, HOUSE_GREECE) << c.What;
        EXPECT_EQ(Nodes(), (std::vector<Node>{{FACT, 9}})) << c.What;
    }
}

}  // namespace
