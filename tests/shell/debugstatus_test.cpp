// The debug status refresh: at most every 60 system ticks.
#include <gtest/gtest.h>

#include "shell/cmdline.h"
#include "shell/debug.h"

namespace {

TEST(DebugStatus, RefreshesOnlyOnceItsTimerRanOut)
{
    DebugStatusTimer.Set(0);
    Update_Debug_Status();
    EXPECT_EQ(DebugStatusTimer.Remaining(), 60);
    // With time left the refresh waits and its timer is not restarted.
    DebugStatusTimer.Set(5);
    Update_Debug_Status();
    EXPECT_EQ(DebugStatusTimer.Remaining(), 5);
    EXPECT_FALSE(MonoOutputEnabled);
}

}  // namespace

// --- the status pages on the kit's first mission ---

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "library/mono.h"
#include "model/logic.h"
#include "shell/select.h"
#include "support/kitgame.h"
#include "tools/datakit/scenarios.h"

namespace {

class DebugPages : public testsupport::KitGameTest {
protected:
    DebugPages()
    {
        DebugEnabled = true;
        MonoOutputEnabled = true;
        EXPECT_TRUE(Begin_First_Mission(false));
        Own = Benchmarks == nullptr;
        if (Own) Benchmarks = new CycleStopwatchClass[22];
    }
    ~DebugPages() override
    {
        if (Own) {
            delete[] Benchmarks;
            Benchmarks = nullptr;
        }
        Unselect_All();
        DebugObject = nullptr;
        DebugPageNumber = 2;
        MonoOutputEnabled = false;
        DebugEnabled = false;
    }
    // The refresh the next frame brings, and the page then shown.
    static std::string Refresh()
    {
        Update_Debug_Status();
        return Debug_Screen_Text(0);
    }
    bool Own = false;
};

}  // namespace

TEST_F(DebugPages, F12FourTimesComesBackAndEachPageShowsAtTheNextFrame)
{
    DebugPageNumber = 2;
    Refresh();
    for (int press = 1; press <= 4; ++press) {
        Handle_Debug_Key(0x107B);
        EXPECT_EQ(DebugPageNumber, (2 + press) % 4);
        // At once, not a second later.
        EXPECT_EQ(DebugStatusTimer.Remaining(), 0);
        const std::string shown = Refresh();
        if (DebugPageNumber == 2) { EXPECT_NE(shown.find("Live objects"), std::string::npos) << shown; }
        if (DebugPageNumber == 3) { EXPECT_NE(shown.find("Share of the frame"), std::string::npos) << shown; }
    }
    Handle_Debug_Key(0x107A);
    EXPECT_EQ(DebugPageNumber, 1);
    Handle_Debug_Key(0x107A);
    Handle_Debug_Key(0x107A);
    EXPECT_EQ(DebugPageNumber, 3);
}

TEST_F(DebugPages, TheObjectPageFollowsTheSelectionAndForgetsWhatIsGone)
{
    UnitClass* tank = nullptr;
    for (int i = 0; i < Units.Count() && tank == nullptr; ++i) {
        if (Cell_Of_Coord(Units.Active_Ptr(i)->Coord) == datakit::KIT_PLAYER_CELLS[0]) tank = Units.Active_Ptr(i);
    }
    ASSERT_NE(tank, nullptr);
    DebugPageNumber = 0;
    DebugStatusTimer.Set(0);
    EXPECT_EQ(Refresh().find_first_not_of(" \n"), std::string::npos) << "nothing selected, nothing shown";
    ASSERT_TRUE(tank->Select());
    DebugStatusTimer.Set(0);
    const std::string dumped = Refresh();
    EXPECT_EQ(DebugObject, tank);
    EXPECT_NE(dumped.find_first_not_of(" \n"), std::string::npos);
    // Its house on page 1.
    DebugPageNumber = 1;
    DebugStatusTimer.Set(0);
    EXPECT_NE(Refresh().find_first_not_of(" \n"), std::string::npos);
    // Destroyed, it is shown no more at the next refresh.
    DebugPageNumber = 0;
    Unselect_All();
    tank->Limbo();
    delete tank;
    DebugStatusTimer.Set(0);
    EXPECT_EQ(Refresh().find_first_not_of(" \n"), std::string::npos);
    EXPECT_EQ(DebugObject, nullptr);
}

TEST_F(DebugPages, ATimingEntryIsItsShareOfTheFrameAndItsCycles)
{
    auto set = [](int n, uint32_t total, uint32_t samples, uint32_t calls) {
        Benchmarks[n].Total = total;
        Benchmarks[n].Samples = samples;
        Benchmarks[n].Calls = calls;
    };
    struct Case {
        const char* What;
        uint32_t FrameTotal, FrameSamples, FrameCalls, Total, Samples, Calls;
        const char* Text;
    } cases[] = {
        {"no frames: every share 0", 0, 0, 0, 500, 5, 5, "0 %       0"},
        {"a tenth of each frame", 10000, 10, 10, 500, 5, 10, "9 %     100"},
        {"more than the frames took: the cycles are the frame's over the calls", 1000, 10, 10, 5000, 10, 20,
         "9 %       5"},
        {"a large count in 64 bits", 4000000, 1, 60, 200000, 1, 600, "49%  200000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        set(0, c.FrameTotal, c.FrameSamples, c.FrameCalls);
        set(7, c.Total, c.Samples, c.Calls);
        EXPECT_STREQ(Benchmark_Text(7), c.Text);
    }
    // The page prints them and starts the next second afresh, except the
    // rules' and the scenario's times.
    set(20, 700, 1, 1);
    DebugScreenClass& page = Debug_Page(3);
    Draw_Benchmark_Page(page);
    // (The stopwatches are packed: their fields are copied out.)
    const uint32_t calls[3] = {Benchmarks[7].Calls, Benchmarks[0].Calls, Benchmarks[20].Calls};
    EXPECT_EQ(calls[0], 0u);
    EXPECT_EQ(calls[1], 0u);
    EXPECT_EQ(calls[2], 1u);
}

// The logic page's counters are raised by the game as it plays (a path
// planned, cells and strips drawn, targets sought): the page shows each at
// the foot of its column and starts it again from 0.
TEST_F(DebugPages, TheLogicPageShowsWhatTheGameCountedAndStartsAgain)
{
    DebugPageNumber = 2;
    DebugStatusTimer.Set(0);
    Refresh();
    ASSERT_EQ(PathSearchCount + CellDrawCount + TargetSearchCount + StripDrawCount, 0);
    UnitClass* tank = nullptr;
    for (int i = 0; i < Units.Count() && tank == nullptr; ++i) {
        if (Units.Active_Ptr(i)->House == PlayerPtr) tank = Units.Active_Ptr(i);
    }
    ASSERT_NE(tank, nullptr);
    tank->Assign_Mission(MISSION_MOVE);
    tank->Assign_Destination(Cell_As_Target(CELL(Cell_Of_Coord(tank->Coord) + 6 * 128 + 6)));
    Map.Mark_For_Redraw(true);
    for (int frame = 0; frame < 30; ++frame) {
        Logic.Process();
        Map.Render();
    }
    const int32_t counts[4] = {PathSearchCount, CellDrawCount, TargetSearchCount, StripDrawCount};
    for (int32_t count : counts) EXPECT_GT(count, 0);
    DebugStatusTimer.Set(0);
    const std::string shown = Refresh();
    std::vector<std::string> lines;
    for (size_t at = 0, end; at <= shown.size(); at = end + 1) {
        end = std::min(shown.find('\n', at), shown.size());
        lines.push_back(shown.substr(at, end - at));
    }
    ASSERT_GT(lines.size(), 11u);
    const std::string& foot = lines[11];
    // The columns: path searches at 50, cells at 29, targets at 36, strips
    // at 43.
    const struct {
        int X, Width;
    } columns[4] = {{50, 4}, {29, 5}, {36, 5}, {43, 5}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_GE(int(foot.size()), columns[i].X + columns[i].Width) << foot;
        EXPECT_EQ(std::stoi(foot.substr(size_t(columns[i].X), size_t(columns[i].Width))), counts[i]) << foot;
    }
    EXPECT_EQ(PathSearchCount + CellDrawCount + TargetSearchCount + StripDrawCount, 0);
}

// The sync report, a failed check or a movie's name write on the displayed
// page, the status page shown then: at its next refresh that page is
// framed again, its template back, and so is the timing page.
TEST_F(DebugPages, APageAnotherReportWroteOverIsFramedAgain)
{
    for (int number : {2, 3}) {
        SCOPED_TRACE(number);
        const char* frame = number == 2 ? "Live objects" : "Share of the frame";
        DebugPageNumber = uint8_t(number);
        DebugStatusTimer.Set(0);
        ASSERT_NE(Refresh().find(frame), std::string::npos);
        Debug_Screen_Clear();
        Debug_Screen_Printf("Out of sync");
        ASSERT_EQ(Debug_Screen_Text(0).find(frame), std::string::npos);
        DebugStatusTimer.Set(0);
        const std::string shown = Refresh();
        EXPECT_NE(shown.find(frame), std::string::npos) << shown;
        EXPECT_EQ(shown.find("Out of sync"), std::string::npos) << shown;
    }
}
