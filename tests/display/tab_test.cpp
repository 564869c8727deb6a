// The tab row: the credit counter's steps, the mission timer's texts and
// announcements, the options tab, and the layer's part of the saved map
// record.
#include <gtest/gtest.h>

#include <string>

#include "display/sidebarfixture.h"
#include "display/tab.h"
#include "model/saveload.h"
#include "shell/scenario.h"
#include "ui/gadget.h"

namespace {

using TabRow = SidebarWorld;

// The counter's shown money frame by frame.
std::vector<int> Counts(int frames)
{
    std::vector<int> shown;
    for (int frame = 0; frame < frames; ++frame) {
        // Without force a call is one frame's step, so entry n is the figure after n + 1 frames.
        Map.CreditCounter.AI(false);
        shown.push_back(Map.CreditCounter.Current);
    }
    return shown;
}

TEST_F(TabRow, TheCounterRunsUpEachFrameAndDownEveryThirdWithinItsLimits)
{
    Player->Credits = 0;
    // A forced call jumps straight to the player's money, which gives each run below a known
    // start.
    Map.CreditCounter.AI(true);
    Player->Credits = 1000;
    std::vector<int> up = Counts(4);
    // A step is a sixteenth of what is still missing, rounded down: 1000 / 16 = 62, then 938 / 16
    // = 58, then 880 / 16 = 55.
    EXPECT_EQ(up[0], 62);
    EXPECT_EQ(up[1], 62 + 58);
    EXPECT_EQ(up[2], 120 + 55);
    EXPECT_TRUE(Map.CreditCounter.IsRising);
    EXPECT_TRUE(Map.CreditCounter.IsAudible);
    // Below a gap of 16 the sixteenth rounds to nothing, so reaching exactly 1000 shows that a
    // smaller step still closes the rest.
    Counts(200);
    EXPECT_EQ(Map.CreditCounter.Current, 1000);

    Player->Credits = 10000;
    // A sixteenth of the missing 9000 would be 562; the limit cuts it to 143.
    EXPECT_EQ(Counts(1)[0], 1000 + 143) << "never more than 143 a frame";

    Map.CreditCounter.AI(true);
    Player->Credits = 9000;
    std::vector<int> down = Counts(7);
    // The same sixteenths as on the way up, but each figure is held for three frames: steps fall
    // on entries 0, 3 and 6.
    EXPECT_EQ(down[0], 10000 - 62);
    EXPECT_EQ(down[1], down[0]);
    EXPECT_EQ(down[2], down[0]);
    EXPECT_EQ(down[3], down[0] - 58);
    EXPECT_EQ(down[6], down[3] - 55);
    EXPECT_FALSE(Map.CreditCounter.IsRising);

    // A debt shows as nothing.
    Player->Credits = -500;
    Player->StoredOre = 0;
    Map.CreditCounter.AI(true);
    EXPECT_EQ(Map.CreditCounter.Current, 0);
}

TEST(MissionTime, HoursMinutesAndSecondsThroughTheTextTable)
{
    UiScreen screen;
    struct Case {
        int Frames;
        const char* Text;
    };
    // Fifteen frames make a second and 900 a minute. Spare frames are dropped, so 53999 still
    // reads 59:59, and the hours appear only from 54000 on.
    const Case cases[] = {{62 * 900 + 7 * 15, "1:02:07"}, {54000, "1:00:00"}, {53999, "59:59"}, {9000, "10:00"},
                          {15, "0:01"},                   {0, "0:00"}};
    for (const Case& c : cases) {
        char text[32];
        Format_Mission_Time(c.Frames, text, sizeof text);
        EXPECT_STREQ(text, c.Text) << c.Frames;
    }
    const int calls[] = {36000, 27000, 18000, 9000, 4500, 3600, 2700, 1800, 900};
    const char* names[] = {"40MINR", "30MINR", "20MINR", "10MINR", "5MINR", "4MINR", "3MINR", "2MINR", "1MINR"};
    for (int i = 0; i < 9; ++i) EXPECT_STREQ(SpeechNames[Mission_Time_Speech(calls[i])], names[i]);
    // Only the exact frame has a line; one frame to either side is silent.
    EXPECT_EQ(Mission_Time_Speech(9001), VOX_NONE);
    EXPECT_EQ(Mission_Time_Speech(8999), VOX_NONE);
}

TEST_F(TabRow, TheTimerAnnouncesTenMinutesOnceAndFlashes)
{
    CurrentScenario.MissionTimer = 9000u;
    Map.CreditCounter.AI(false);
    EXPECT_TRUE(Map.CreditCounter.CounterRedraw) << "a running timer is drawn every frame";
    Map.CreditCounter.Graphic_Logic(false);
    EXPECT_EQ(Spoken(), Speech("10MINR"));
    EXPECT_FALSE(Map.TimerFlashTimer.Expired());
    // Even a forced redraw does not repeat the line while the timer stands at the same value.
    Map.CreditCounter.Graphic_Logic(true);
    EXPECT_EQ(Spoken(), VOX_NONE) << "the same time is announced once";
    CurrentScenario.MissionTimer.Stop();
    // Setting a value also starts the timer, as the 9000 above did, so it is stopped again
    // afterwards; the scenario is shared with later tests.
    CurrentScenario.MissionTimer = 0u;
    CurrentScenario.MissionTimer.Stop();
}

TEST_F(TabRow, ALeftPressOnTheOptionsTabQueuesTheOptions)
{
    struct Case {
        int X;
        int Y;
        bool Options;
    };
    // Column 159 is the tab's last, and rows 0 and 16 both lie outside it.
    const Case cases[] = {{40, 5, true}, {159, 8, true}, {160, 8, false}, {40, 16, false}, {40, 0, false}};
    for (const Case& c : cases) {
        OutList.Clear();
        int key = KEY_LEFT_PRESS;
        Map.TabClass::Update(key, c.X, c.Y);
        ASSERT_EQ(OutList.Count, c.Options ? 1 : 0) << c.X << "," << c.Y;
        if (c.Options) {
            EXPECT_EQ(OutList[0].Type, EventClass::OPTIONS);
            // The press is used up, so nothing handled later acts on it too.
            EXPECT_EQ(key, 0);
        }
    }
}

TEST_F(TabRow, TheRecordIsTwentyNineBytes)
{
    EXPECT_EQ(Record_Size(static_cast<TabClass&>(Map)), 29);
    Map.CreditCounter.Credits = 1234;
    Map.CreditCounter.Current = 99;
    RecordWriter writer;
    static_cast<TabClass&>(Map).Walk(writer);
    // Spoiled before reading, so that the 99 can come only from the record.
    Map.CreditCounter.Current = 0;
    RecordReader reader(writer.Data().data(), writer.Size());
    static_cast<TabClass&>(Map).Walk(reader);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(Map.CreditCounter.Current, 99);
}

}  // namespace
