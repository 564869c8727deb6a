// The out-of-sync report on the kit's skirmish map played as a network
// game, in-process on the manual clock: two runs of the same game, the
// second made to differ by one vehicle's heading, each given the other's
// state sum as a peer's frame information. The second writes "OUT.TXT";
// set side by side with the first's report, the first line they part at
// (past the sums) is that vehicle's. Equal sums write nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "houses/house.h"
#include "library/mono.h"
#include "shell/syncrep.h"
#include "support/boxes.h"
#include "support/kitgame.h"

namespace {

// Past the first 32 frames, whose sums a game does not compare.
constexpr int CHECKED_FRAME = 40;
constexpr int DIFFER_FRAME = 5;


std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class SyncReport : public testsupport::KitGameTest {
public:
    SyncReport() { std::remove("OUT.TXT"); }
    ~SyncReport() override
    {
        Session.Type = GAME_NORMAL;
        Session.Protocol = COMM_PROTOCOL_SINGLE_NO_COMP;
        DebugScreenOn = false;
        std::remove("OUT.TXT");
    }

    // The skirmish begun as every machine begins it, from frame 0 and one
    // seed, and played to the checked frame. Made to differ, a vehicle of
    // the second house turns on an early frame. On the checked frame a
    // peer's frame information arrives with the given sum; none when
    // asked for the sum alone. The game's own sum of the checked frame.
    uint32_t Play(bool differ, bool with_peer, uint32_t peer_sum)
    {
        Skirmish_Session(2, true, 6);
        Session.Type = GAME_IPX;
        Session.Protocol = COMM_PROTOCOL_SINGLE_NO_COMP;
        GameRunning = true;
        Frame = 0;
        OutList.Clear();
        DoList.Clear();
        CurrentScenario.SyncRandom.Seed = 4711;
        EXPECT_TRUE(Begin("SCM01EA.INI"));
        uint32_t sum = 0;
        for (; Frame <= CHECKED_FRAME && GameRunning; ++Frame) {
            Logic.Process();
            if (differ && Frame == DIFFER_FRAME) {
                Turned()->PrimaryFacing.Set_Desired(77);
                Turned()->PrimaryFacing.Set_Current(77);
            }
            if (with_peer && Frame == CHECKED_FRAME) {
                EventClass info(EventClass::FRAMEINFO, int32_t(peer_sum));
                EXPECT_EQ(info.Word_At(5), peer_sum);
                info.ID = uint32_t(HouseClass::Find_By_Type(HOUSE_MULTI1 + 1)->ID) & EventClass::ID_MASK;
                DoList.Add(info);
            }
            Process_Event_Queue();
            if (Frame == CHECKED_FRAME) sum = StateCRCRing[Frame & 31];
        }
        return sum;
    }
    // The first vehicle of the second multiplayer house.
    static UnitClass* Turned()
    {
        for (int i = 0; i < Units.Count(); ++i) {
            if (Units.Active_Ptr(i)->Owner() == HOUSE_MULTI1 + 1) return Units.Active_Ptr(i);
        }
        ADD_FAILURE() << "the house has no vehicle";
        return Units.Active_Ptr(0);
    }
};

}  // namespace

TEST_F(SyncReport, TheReportsOfTwoMachinesShowTheFirstObjectTheyDisagreeOn)
{
    DebugScreenOn = true;
    // The first machine's own sum, and what equal sums do: no report.
    const uint32_t first = Play(false, false, 0);
    EXPECT_EQ(Play(false, true, first), first);
    EXPECT_TRUE(GameRunning);
    EXPECT_FALSE(std::ifstream("OUT.TXT").good()) << "equal sums write no report";

    // The first machine hears a wrong sum: its report, and the game's box
    // answered with its first button.
    {
        testsupport::BoxAnswers on{testsupport::BOX_FIRST};
        Play(false, true, first + 1);
        EXPECT_EQ(on.Taken(), 1);
    }
    const std::vector<std::string> mine = Lines("OUT.TXT");
    ASSERT_FALSE(mine.empty());
    EXPECT_TRUE(GameRunning) << "the first button goes on alone";

    // The second machine, whose vehicle turned, hears the first's sum.
    uint32_t second = 0;
    {
        testsupport::BoxAnswers on{testsupport::BOX_FIRST};
        second = Play(true, true, first);
    }
    ASSERT_NE(second, first);
    const std::vector<std::string> theirs = Lines("OUT.TXT");
    ASSERT_EQ(theirs.size(), mine.size());

    ASSERT_GE(mine.size(), 32u);
    EXPECT_EQ(mine[0].rfind("CRC[0]=", 0), 0u);
    EXPECT_EQ(mine[31].rfind("CRC[31]=", 0), 0u);
    char expected[64];
    std::snprintf(expected, sizeof expected, "CRC[%d]=%x", CHECKED_FRAME & 31, second);
    EXPECT_EQ(theirs[CHECKED_FRAME & 31], expected);
    size_t parted = 32;
    while (parted < mine.size() && mine[parted] == theirs[parted]) ++parted;
    ASSERT_LT(parted, mine.size());
    const UnitClass* turned = Turned();
    char line[128];
    std::snprintf(line, sizeof line, "COORDINATE:%x   Facing:%d   Facing2:%d   Mission:%d   Type:%d",
                  unsigned(turned->Coord), int(turned->PrimaryFacing.Current_Facing()),
                  int(turned->TurretFacing.Current_Facing()), int(turned->Mission), int(turned->Class->ID));
    EXPECT_EQ(theirs[parted], line);

    // The houses that play, and none that does not; the event at the end.
    std::string text;
    for (const std::string& l : theirs) text += l + "\n";
    EXPECT_NE(text.find("Multi1: IsHuman:1  Color:"), std::string::npos);
    EXPECT_NE(text.find("Multi2: IsHuman:0  Color:"), std::string::npos);
    EXPECT_EQ(text.find("Multi8:"), std::string::npos);
    EXPECT_EQ(text.find("MULTI8"), std::string::npos);
    EXPECT_NE(text.find("-------------------- MULTI2 UNITS -------------------\n"), std::string::npos);
    EXPECT_NE(text.find(">>>> MAP LAYER 2 <<<<\n"), std::string::npos);
    EXPECT_NE(text.find(">>>> LOGIC LAYER <<<<\n"), std::string::npos);
    EXPECT_NE(text.find("Owner: Multi2\n"), std::string::npos);
    EXPECT_NE(text.find("\nRandom Number:"), std::string::npos);
    std::snprintf(line, sizeof line, "My Frame:%d\nOffending event:\nType:         25\nFrame:        %d\n",
                  CHECKED_FRAME, CHECKED_FRAME);
    EXPECT_NE(text.find(line), std::string::npos);
    std::snprintf(line, sizeof line, "CRC:          %x\nCommandCount: 0\nDelay:        0\n", first);
    EXPECT_NE(text.find(line), std::string::npos);
    // The partial sums went to the debug screen.
    const std::string screen = Debug_Screen_Text(0);
    EXPECT_NE(screen.find("Multi2 Units:"), std::string::npos);
    EXPECT_NE(screen.find("Map Layers:"), std::string::npos);
    EXPECT_NE(screen.find("My Frame:40"), std::string::npos);
}

TEST_F(SyncReport, TheSecondButtonStopsTheGameAndAReportThatCannotBeWrittenIsSkipped)
{
    const uint32_t first = Play(false, false, 0);
    {
        // The game's box asks; the second button ("Stop") is chosen.
        testsupport::BoxAnswers stop{testsupport::BOX_LAST};
        Play(true, true, first);
        EXPECT_EQ(stop.Taken(), 1);
    }
    EXPECT_FALSE(GameRunning);

    // "OUT.TXT" taken by a folder: no report, and the game goes on.
    std::remove("OUT.TXT");
    std::filesystem::create_directory("OUT.TXT");
    {
        testsupport::BoxAnswers on{testsupport::BOX_FIRST};
        Play(true, true, first);
        EXPECT_EQ(on.Taken(), 1);
    }
    EXPECT_TRUE(GameRunning);
    EXPECT_TRUE(std::filesystem::is_directory("OUT.TXT"));
    std::filesystem::remove("OUT.TXT");
}
