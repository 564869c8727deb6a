// The score record, the score screens' running elements, the score screen
// with its hall of fame, the multiplayer score table and the campaign map,
// on the headless display and the manual clock, their input injected.
#include "ui/score.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/buffpipe.h"
#include "library/buffstraw.h"
#include "library/font.h"
#include "library/interpol.h"
#include "library/pcx.h"
#include "model/saveload.h"
#include "net/session.h"
#include "shell/format.h"
#include "shell/palettes.h"
#include "shell/textstring.h"
#include "support/kitgame.h"
#include "support/scripted.h"
#include "ui/mapregions.h"
#include "uifixture.h"

namespace {

using testsupport::Inject_Click;
using testsupport::Inject_Key;
using testsupport::ScriptedPlayer;
using testsupport::Usb_Letter;
using testsupport::USB_BACKSPACE;
using testsupport::USB_RETURN;

// Runs the record's own Walk over a writer, so a test can compare whole records byte for byte
// without going through a pipe. The first test also checks that Save puts out these same bytes.
std::vector<uint8_t> Record_Bytes(ScoreClass& score)
{
    RecordWriter writer;
    score.Walk(writer);
    return writer.Data();
}

// A file that cannot be opened gives an empty vector, so a caller's check on the size fails
// plainly when nothing was written.
std::vector<uint8_t> File_Bytes(const char* name)
{
    std::ifstream in(name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the next line reads it. An empty vector leaves a file of no length, which the damaged
// file cases use.
void Write_Bytes(const char* name, const std::vector<uint8_t>& bytes)
{
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The record's save and load, and its clock and counters through a mission.

TEST(ScoreRecord, SavesItsFiftySevenBytesAndRefusesABadRecordKeepingItsOwn)
{
    ScoreClass score;
    score.Init();
    score.UnitsLost[SCORE_SOVIET] = 3;
    score.BuildingsLost[SCORE_ALLIED] = 2;
    score.GameTime = 7201;
    // Stopped before the bytes are taken: a running stopwatch would hold a start read from the
    // clock, while a stopped one holds -1, a value that can be checked.
    score.RunStopwatch.Stop();
    std::vector<uint8_t> bytes = Record_Bytes(score);
    ASSERT_EQ(bytes.size(), size_t(SCORE_RECORD_SIZE));
    EXPECT_EQ(bytes[4], 3);    // UnitsLost[0]
    EXPECT_EQ(bytes[20], 2);   // BuildingsLost[1]
    // 7201 is 0x1C21, so the low byte 0x21 comes first and 0x1C after it.
    EXPECT_EQ(bytes[40], 0x21);  // GameTime, little-endian
    EXPECT_EQ(bytes[41], 0x1C);
    EXPECT_EQ(bytes[45], 0xFF);  // the stopped stopwatch's start, -1

    uint8_t saved[SCORE_RECORD_SIZE + 1] = {};
    BufferPipeClass out(saved, sizeof saved);
    ASSERT_TRUE(score.Save(out));
    EXPECT_EQ(std::memcmp(saved, bytes.data(), bytes.size()), 0);
    ScoreClass loaded;
    loaded.Init();
    std::string error;
    BufferStrawClass in(bytes.data(), int(bytes.size()));
    ASSERT_TRUE(loaded.Load(in, error)) << error;
    EXPECT_EQ(Record_Bytes(loaded), bytes);

    // Cut short, or a negative count: refused, the record as it was.
    struct Case {
        // Offset and Byte overwrite one byte of a good record. The counts are four bytes long with
        // the low byte first, so offset 7 is the top byte of UnitsLost[0] (4 to 7) and offset 19
        // that of BuildingsLost[0] (16 to 19): 0x80 or 0xFF there makes the count negative. Length
        // is what the straw hands out, 56 being one byte short of the record.
        const char* What;
        int Length;
        int Offset;
        uint8_t Byte;
    } cases[] = {{"cut short", 56, 0, 0}, {"negative units", 57, 7, 0x80}, {"negative buildings", 57, 19, 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<uint8_t> bad = bytes;
        bad[size_t(c.Offset)] = c.Byte;
        ScoreClass kept;
        kept.Init();
        // A value that differs from both a fresh record and the saved one, so a load that cleared
        // or half filled the record before refusing it would show in the comparison.
        kept.GameTime = 99;
        std::vector<uint8_t> before = Record_Bytes(kept);
        BufferStrawClass straw(bad.data(), c.Length);
        // Emptied for each case, or the message of the case before would pass for this one's.
        error.clear();
        EXPECT_FALSE(kept.Load(straw, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Record_Bytes(kept), before);
    }
}

class ScoreKitGame : public testsupport::KitGameTest {};

TEST_F(ScoreKitGame, AMissionCountsItsTimeAndTheScoreScreenItsLossesAndEntersTheHallOfFame)
{
    ASSERT_TRUE(Begin_First_Mission(false));
    EXPECT_EQ(uint32_t(Score.GameTime), 0u);
    for (int i = 0; i < 30; ++i) ASSERT_FALSE(Main_Loop());
    // Thirty passes of the main loop come to 120, four for each pass.
    EXPECT_EQ(uint32_t(Score.GameTime), 120u);

    // A Soviet vehicle destroyed by a Greek one: the Soviets lose a unit.
    UnitClass* greek = nullptr;
    UnitClass* soviet = nullptr;
    // Takes the first unit found of each house. The order of the units does not matter, as one of
    // each is enough.
    for (int i = 0; i < Units.Count(); ++i) {
        UnitClass* unit = Units.Active_Ptr(i);
        if (unit->Owner() == HOUSE_GREECE && greek == nullptr) greek = unit;
        if (unit->Owner() == HOUSE_USSR && soviet == nullptr) soviet = unit;
    }
    ASSERT_NE(greek, nullptr);
    ASSERT_NE(soviet, nullptr);
    int damage = 100000;
    soviet->Take_Damage(damage, 0, 0, greek, true);
    // A few passes after the hit let the game finish with the destroyed unit before its house's
    // count is read.
    for (int i = 0; i < 5; ++i) Main_Loop();
    EXPECT_EQ(HouseClass::Find_By_Type(HOUSE_USSR)->UnitsLost, 1);
    EXPECT_EQ(int32_t(Score.UnitsLost[SCORE_SOVIET]), 0) << "nothing counts into the record during play";
    // Kept to show that the time spent in the score screen is not added to the mission's time.
    const uint32_t time = Score.GameTime;

    // Scores left by an earlier test could hold the first place, so the table has to start empty.
    std::remove("HALLFAME.DAT");
    const uint8_t* font = CurrentFont;
    {
        // A player who presses Return again and again: counts end, and the
        // name is entered empty.
        ScriptedPlayer player(ScriptedPlayer::Impatient());
        // The call returns when the whole screen has been gone through, so the player that feeds
        // it keys must exist before it and goes at the end of the block.
        Score.Show_Score_Screen();
    }
    EXPECT_EQ(int32_t(Score.UnitsLost[SCORE_SOVIET]), 1);
    EXPECT_EQ(int32_t(Score.UnitsLost[SCORE_ALLIED]), 0);
    EXPECT_EQ(uint32_t(Score.GameTime), time);
    // The screen's end state: nothing left running, the game's palette and
    // font back.
    for (ScoreElementClass* element : ScoreElements) EXPECT_EQ(element, nullptr);
    EXPECT_EQ(ScoreWorkPage, nullptr);
    EXPECT_EQ(ScoreSkip, 0);
    EXPECT_EQ(ActivePalette, GamePalette);
    EXPECT_EQ(CurrentFont, font);

    // The first score of a new file takes the first place.
    std::vector<uint8_t> file = File_Bytes("HALLFAME.DAT");
    // Seven records of 23 bytes: a name of 11 bytes, then score, scenario and side in four bytes
    // each, 7 * 23 = 161.
    ASSERT_EQ(file.size(), 161u);
    HallOfFameEntry table[HALL_OF_FAME_ENTRIES];
    EXPECT_TRUE(Read_Hall_Of_Fame(table));
    // The destroyed vehicle earned these points. A score of zero takes no place in the table, and
    // the entry would stay blank.
    EXPECT_GT(int32_t(table[0].TotalScore), 0);
    EXPECT_EQ(int32_t(table[0].ScenarioNumber), 1);
    EXPECT_EQ(int32_t(table[0].IsSoviet), 0);
    for (int i = 1; i < HALL_OF_FAME_ENTRIES; ++i) EXPECT_EQ(int32_t(table[i].TotalScore), 0) << i;

    // A second showing adds the losses again: the record's counts are
    // added to, never set.
    {
        ScriptedPlayer player(ScriptedPlayer::Impatient());
        Score.Show_Score_Screen();
    }
    EXPECT_EQ(int32_t(Score.UnitsLost[SCORE_SOVIET]), 2);
    // A new scenario clears the record.
    ASSERT_TRUE(Begin_First_Mission(false));
    EXPECT_EQ(int32_t(Score.UnitsLost[SCORE_SOVIET]), 0);
    EXPECT_EQ(uint32_t(Score.GameTime), 0u);
}

TEST_F(ScoreKitGame, AWonMissionShowsTheScoreAndTheMapAndGoesOnToTheChosenMission)
{
    ASSERT_TRUE(Begin_First_Mission(false));
    // The indexes are the side, the scenario just won and the place on the map: here the first
    // place offered after scenario 1.
    const MapChoicePoint place = MapChoiceRegions[0][1][0];
    std::remove("HALLFAME.DAT");
    {
        // The table's places are in units of two screen pixels, so both coordinates are doubled.
        // The 4 added moves the click off the corner and inside the place.
        ScriptedPlayer player(ScriptedPlayer::Impatient(2 * place.X + 4, 2 * place.Y + 4));
        // One call runs the score screen, the map and the start of the next mission, so the checks
        // below see the state after all three.
        Win_Scenario();
    }
    EXPECT_EQ(File_Bytes("HALLFAME.DAT").size(), 161u) << "the score screen was not shown";
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCG02EA.INI");
    EXPECT_TRUE(GameRunning);
    EXPECT_EQ(ScenarioNumber, 2);
}

TEST_F(ScoreKitGame, AKeyDuringTheMoneyCountShowsTheSumAtOnceAndIsTaken)
{
    ASSERT_TRUE(Begin_First_Mission(false));
    PlayerPtr->Credits = 4321;
    // The count runs up to credits and stored ore together: 4321 + 1000 = 5321, the number looked
    // for below.
    PlayerPtr->StoredOre = 1000;
    // The count is called here without the score screen around it, so the test makes the work page
    // itself and must delete it and clear the pointer at the end.
    ScoreWorkPage = new PixelBufferClass(640, 400, nullptr);
    // Set_Font hands back the font that was set before, which the last line of the test restores.
    const void* font = Set_Font(GameFonts[FONT_SCORE]);
    Clear_View_Locked(VisibleView, 130);
    // Put in the queue before the count begins, so the count meets it while still running up. The
    // queue must be empty afterwards, or the same key would also hurry whatever comes next.
    Inject_Key(USB_RETURN);
    Count_Up_Money(false, ScoreGreen);
    EXPECT_EQ(Peek_Key_Event(), 0);
    // The ticker is gone; the heading typed on.
    int left = 0;
    // The heading's typewriter may or may not have finished by now, so one element is allowed to
    // remain, but it must not be the ticker.
    for (ScoreElementClass* element : ScoreElements) {
        if (element != nullptr) {
            ++left;
            EXPECT_EQ(dynamic_cast<ScoreTickerClass*>(element), nullptr);
        }
    }
    EXPECT_LE(left, 1);
    PixelBufferClass expected(640, 400, nullptr);
    // Starts from a copy of the screen and prints the sum over it in the same place, font and
    // colours. If the screen already shows 5321 the print changes no pixel and the two are equal;
    // other digits would differ.
    Blit_View_To_View(VisibleView, expected, 0, 0, 0, 0, 640, 400, false);
    Set_Font_Colors(ScoreGreen, 0, 15);
    Print_View_Text(expected, "5321", 456, 354, 0, 12);
    EXPECT_EQ(Pixels_Of(VisibleView), Pixels_Of(expected)) << "the sum is not what the count shows";
    Remove_Score_Elements();
    delete ScoreWorkPage;
    ScoreWorkPage = nullptr;
    Set_Font(font);
}

// The running elements.

class ScoreElements_ : public ::testing::Test {
protected:
    // A member, so it is there before SetUp clears the views and outlasts TearDown.
    UiScreen Screen;
    void SetUp() override
    {
        ScoreWorkPage = new PixelBufferClass(640, 400, nullptr);
        Set_Font(GameFonts[FONT_SCORE]);
        // The hidden view starts at 130 and the other two pages at 0. Cells that are later alike
        // on all three have therefore been drawn or copied there, and are not just left from the
        // start.
        Clear_View_Locked(HiddenView, 130);
        Clear_View_Locked(VisibleView, 0);
        Clear_View_Locked(*ScoreWorkPage, 0);
    }
    void TearDown() override
    {
        // The elements go before the page is deleted, because a running element may still draw on
        // it.
        Remove_Score_Elements();
        delete ScoreWorkPage;
        ScoreWorkPage = nullptr;
        // The skip is a global that one of the tests sets. Left on, it would make the waits of
        // later tests end at once.
        ScoreSkip = 0;
    }
    // One update pass a system tick.
    static void Tick_Pass()
    {
        // 17 milliseconds is just over a sixtieth of a second, enough for the elements to see a
        // new tick and take one step.
        platform::Manual_Clock_Advance(17);
        Update_Score_Elements();
    }
    static std::vector<uint8_t> Cell(ViewPortClass& view, int x, int y, int w, int h)
    {
        std::vector<uint8_t> all = Pixels_Of(view);
        std::vector<uint8_t> cell;
        for (int row = y; row < y + h; ++row) {
            // Index into a view 640 pixels wide, so this serves the full-size pages and not a
            // narrower view.
            for (int col = x; col < x + w; ++col) cell.push_back(all[size_t(row) * 640 + size_t(col)]);
        }
        return cell;
    }
};

TEST_F(ScoreElements_, ATypedTextTakesOneStepACharacterAndLeavesOnlyItsSettledCells)
{
    // The list takes the element over and the element deletes itself when it is done, so the test
    // holds no pointer to it.
    Add_Score_Element(new ScoreTypewriterClass("AB", 10, 10, ScoreGreen));
    Update_Score_Elements();  // "A" highlighted
    EXPECT_NE(ScoreTypingActive, 0);
    // The text's position counts in units of two pixels: x 10 gives 20, and the cell begins two
    // rows above 2 * 10, at 18. Characters stand 12 pixels apart while a cell is 14 wide, so
    // neighbouring cells share two columns.
    std::vector<uint8_t> first = Cell(VisibleView, 20, 18, 14, 16);
    EXPECT_NE(std::count(first.begin(), first.end(), 15), 0) << "the new character shows in colour 15";
    Update_Score_Elements();  // the same tick: no step
    Tick_Pass();              // "A" settles, "B" highlighted
    Tick_Pass();              // "B" settles
    // The last character has settled but the element is still listed: it needs one more step to
    // leave, so two characters take four steps in all.
    ASSERT_NE(ScoreElements[0], nullptr);
    Tick_Pass();  // done: the element leaves and deletes itself
    EXPECT_EQ(ScoreElements[0], nullptr);
    EXPECT_EQ(ScoreTypingActive, 0);

    // Each settled cell is the background's, in the text's own colours.
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> shown = Cell(VisibleView, 20 + 12 * n, 18, 14, 16);
        EXPECT_EQ(shown, Cell(HiddenView, 20 + 12 * n, 18, 14, 16));
        EXPECT_EQ(shown, Cell(*ScoreWorkPage, 20 + 12 * n, 18, 14, 16));
        EXPECT_EQ(std::count(shown.begin(), shown.end(), 15), 0);
        // The text's own ramp is 112 to 127. Without this check, three pages that were alike but
        // blank would pass.
        EXPECT_NE(std::count_if(shown.begin(), shown.end(), [](uint8_t c) { return c >= 112 && c <= 127; }), 0);
    }
    // An empty text is gone on its second update.
    Add_Score_Element(new ScoreTypewriterClass("", 10, 10, ScoreGreen));
    // The clock does not move between these two updates: an empty text has no character to wait a
    // tick for.
    Update_Score_Elements();
    EXPECT_NE(ScoreElements[0], nullptr);
    Update_Score_Elements();
    EXPECT_EQ(ScoreElements[0], nullptr);
}

TEST_F(ScoreElements_, AFullListTakesNoElementAndARemovalByThatIndexRemovesNothing)
{
    std::vector<int> slots;
    for (int i = 0; i < SCORE_ELEMENT_SLOTS; ++i) {
        // Loops fill the list because they run round their frames and do not end by themselves, so
        // the slots stay taken. The index returned is the slot used.
        slots.push_back(Add_Score_Element(new ScoreLoopClass(0, 0, nullptr, 4, 1)));
        EXPECT_EQ(slots.back(), i);
    }
    // A full list answers -1. A caller that stored this index and removes by it later must not hit
    // another element, which the next two lines check.
    EXPECT_EQ(Add_Score_Element(new ScoreStampClass("X", 0, 0, ScoreGreen)), -1);
    Remove_Score_Element(-1);
    for (ScoreElementClass* element : ScoreElements) EXPECT_NE(element, nullptr);

    // A loop steps to frame 1 first, and back to 0 after its last frame.
    auto* loop = static_cast<ScoreLoopClass*>(ScoreElements[0]);
    // The loop has four frames and steps once a tick, so from frame 0 five passes give 1, 2, 3, 0,
    // 1.
    std::vector<int> frames;
    for (int i = 0; i < 5; ++i) {
        Tick_Pass();
        frames.push_back(loop->Frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 1}));
}

TEST_F(ScoreElements_, SkippingMakesAWaitOnePassAndALostScreenIsRepaintedFromTheWorkPage)
{
    uint32_t start = platform::Clock_Milliseconds();
    Score_Wait(6);
    // Six ticks are about 100 milliseconds. The lower bound leaves room for the part of a tick
    // already gone when the wait starts.
    EXPECT_GE(platform::Clock_Milliseconds() - start, 90u);
    ScoreSkip = 1;
    start = platform::Clock_Milliseconds();
    Score_Wait(60);
    // With the skip set, not even one tick of the sixty is waited for, so the clock stands still.
    EXPECT_EQ(platform::Clock_Milliseconds() - start, 0u);

    // Ctrl held with F2 sets the skip in the next wait, and the keys typed
    // are dropped.
    ScoreSkip = 0;
    // Down and up are injected apart, so that both keys are still held while the wait runs. 0xE0
    // is the USB code of the left Ctrl key and 0x3B that of F2.
    auto key = [](uint16_t scancode, bool down) {
        platform::InputEvent event;
        event.Kind = down ? platform::InputEvent::KEY_DOWN : platform::InputEvent::KEY_UP;
        event.Scancode = scancode;
        platform::Inject_Input_Event(event);
    };
    key(0xE0, true);
    key(0x3B, true);
    Score_Wait(1);
    EXPECT_EQ(ScoreSkip, 1);
    EXPECT_EQ(Peek_Key_Event(), 0);
    // Released again, so that the held pair does not set the skip in a later wait.
    key(0x3B, false);
    key(0xE0, false);

    Clear_View_Locked(*ScoreWorkPage, 77);
    // Set by hand to stand for a display that lost its surfaces. The update copies the work page
    // to the screen, seen as colour 77 on all 640 * 400 pixels, and clears the flag so that the
    // repaint happens once.
    TheSurfaceList.SurfacesRestored = 1;
    Update_Score_Elements();
    EXPECT_EQ(TheSurfaceList.SurfacesRestored, 0);
    std::vector<uint8_t> shown = Pixels_Of(VisibleView);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 77), 640 * 400);
}

TEST_F(ScoreElements_, CasualtyBarsGrowFiveStepsACasualtyBelowTwentyAndTheTimeShowsHoursFromSixtyMinutes)
{
    Clear_View_Locked(VisibleView, 130);
    // A clean copy of the screen, put back before each case: a shorter bar would otherwise be
    // measured together with what a longer one left behind.
    PixelBufferClass before(640, 400, nullptr);
    Blit_View_To_View(VisibleView, before, 0, 0, 0, 0, 640, 400, false);
    const void* allied = MixArchiveClass::Retrieve("BAR3BHR.SHP");
    const void* soviet = MixArchiveClass::Retrieve("BAR3RHR.SHP");
    ASSERT_NE(allied, nullptr);
    ASSERT_NE(soviet, nullptr);
    // The length of the bar drawn from x = 348 on the row, in its ramp.
    auto bar = [](int row, int ramp) {
        std::vector<uint8_t> p = Pixels_Of(VisibleView);
        int x = 348;
        while (x < 640 && p[size_t(row) * 640 + size_t(x)] >= ramp && p[size_t(row) * 640 + size_t(x)] < ramp + 16) ++x;
        return x - 348;
    };
    // Each step is two pixels, and the bar's end adds 6: three casualties make 15 steps, 2 * 15 +
    // 6 = 36, and none leaves just the 6. From twenty on the bars are scaled so that the larger
    // count fills 118 steps: for 40 against 20 the smaller gets 20 * 118 / 40 = 59.
    struct Case {
        int Allied, Soviet, AlliedLength, SovietLength;
    } cases[] = {{3, 5, 2 * 15 + 6, 2 * 25 + 6}, {0, 0, 6, 6}, {40, 20, 2 * 118 + 6, 2 * 59 + 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Allied);
        Blit_View_To_View(before, VisibleView, 0, 0, 0, 0, 640, 400, false);
        Draw_Casualty_Bars(allied, soviet, c.Allied, c.Soviet, 89);
        // The top row 89 doubles to 178, and 8 more reaches the middle of the Allied bar. The
        // Soviet bar lies 24 rows lower. Colours from 192 are the Allied ramp, from 208 the Soviet
        // one.
        EXPECT_EQ(bar(2 * 89 + 8, 192), c.AlliedLength);
        EXPECT_EQ(bar(2 * 89 + 24 + 8, 208), c.SovietLength);
    }
    // The last counts shown beside the bars, in the sides' colours.
    auto shown_as = [&](const char* text, int x, int y, const uint8_t* colours, int background) {
        PixelBufferClass expected(640, 400, nullptr);
        Blit_View_To_View(before, expected, 0, 0, 0, 0, 640, 400, false);
        Set_Font_Colors(colours, 0, 15);
        Print_View_Text(expected, text, x, y, 0, background);
        return Cell(VisibleView, x, y, 48, 16) == Cell(expected, x, y, 48, 16);
    };
    EXPECT_TRUE(shown_as("40", 594, 182, ScoreAllied, 12));
    EXPECT_TRUE(shown_as("20", 594, 206, ScoreSoviet, 12));

    // Below sixty the text has minutes alone; 60 becomes 1 hour 0 minutes. 700 would be 11 hours
    // 40, but the display stops at 9 hours 59.
    struct Time {
        int Minutes;
        std::string Text;
    } times[] = {{59, Format_Text(Text_String(283), 59)},
                 {60, Format_Text(Text_String(282), 1, 0)},
                 {700, Format_Text(Text_String(282), 9, 59)}};
    for (const Time& t : times) {
        SCOPED_TRACE(t.Minutes);
        Blit_View_To_View(before, VisibleView, 0, 0, 0, 0, 640, 400, false);
        Set_Font_Colors(ScoreGreen, 0, 15);
        Print_Score_Time(t.Minutes);
        EXPECT_TRUE(shown_as(t.Text.c_str(), 550, 18, ScoreGreen, 0));
    }
}

// The values.

TEST(ScoreValues, RatingsAndTotalsFollowTheirRules)
{
    // The first value's share of the sum of both, in percent: 10 of 20 is 50, 30 of 40 is 75. With
    // nothing on the other side it is 100.
    EXPECT_EQ(Score_Rating1(7, 0), 100);
    EXPECT_EQ(Score_Rating1(10, 10), 50);
    EXPECT_EQ(Score_Rating1(30, 10), 75);
    EXPECT_EQ(Score_Rating2(3, 1), 300) << "above 1 the quotient still counts";
    EXPECT_EQ(Score_Rating2(256, 1), 0) << "a ratio of 256 wraps the 16-bit quotient";
    // The quotient is held in 256ths and cut to 16 bits, then turned into percent with rounding
    // and kept at 999 or less. For 5000: 1280000 & 0xFFFF = 34816, which is 136 in whole units, so
    // 13600 percent, limited to 999. For 256 the cut leaves 0.
    EXPECT_EQ(Score_Rating2(5000, 1), std::min(999, ((5000 * 256 & 0xFFFF) * 100 + 128) >> 8));
    // The points times the sum of both percentages: 500 * (80 + 120) / 100 = 1000. The limits are
    // -9999 and 99999, so -40000 and 120000 stop there.
    EXPECT_EQ(Score_Total(500, 80, 120), 1000);
    EXPECT_EQ(Score_Total(-20000, 100, 100), -9999);
    EXPECT_EQ(Score_Total(60000, 100, 100), 99999);
}

// The hall of fame.

HallOfFameEntry Entry(const char* name, int32_t score, int32_t scenario = 1, int32_t soviet = 0)
{
    // Zeroed first, so the bytes behind the name's end are equal in tables that are later compared
    // with memcmp. A name longer than ten characters is cut by snprintf.
    HallOfFameEntry entry{};
    std::snprintf(entry.Name, sizeof entry.Name, "%s", name);
    entry.TotalScore = score;
    entry.ScenarioNumber = scenario;
    entry.IsSoviet = soviet;
    return entry;
}

TEST(HallOfFame, ANewScoreTakesItsPlaceBelowEqualScores)
{
    // The table holds 900 down to 300, and its last entry gives up its slot before the new score
    // is compared. So 300 gets place 6 although an equal score stood there, and 0 or -5 gets no
    // place, answered as 7, yet the last entry still ends as 0. Among the entries that stay, an
    // equal score keeps its lead: a second 900 goes to place 1.
    struct Case {
        int32_t Score;
        int Place;
        std::vector<int32_t> After;
    } cases[] = {
        {300, 6, {900, 800, 700, 600, 500, 400, 300}},
        {350, 6, {900, 800, 700, 600, 500, 400, 350}},
        {950, 0, {950, 900, 800, 700, 600, 500, 400}},
        {900, 1, {900, 900, 800, 700, 600, 500, 400}},
        {0, 7, {900, 800, 700, 600, 500, 400, 0}},
        {-5, 7, {900, 800, 700, 600, 500, 400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Score);
        HallOfFameEntry table[HALL_OF_FAME_ENTRIES];
        for (int i = 0; i < HALL_OF_FAME_ENTRIES; ++i) table[i] = Entry("OLD", 900 - 100 * i);
        EXPECT_EQ(Place_In_Hall_Of_Fame(table, c.Score, 4, true), c.Place);
        for (int i = 0; i < HALL_OF_FAME_ENTRIES; ++i) EXPECT_EQ(int32_t(table[i].TotalScore), c.After[size_t(i)]) << i;
        // Place 7 lies past the end of the table and must not be used as an index. For a real
        // place the name is left empty, to be typed in afterwards.
        if (c.Place < HALL_OF_FAME_ENTRIES) {
            EXPECT_STREQ(table[c.Place].Name, "");
            EXPECT_EQ(int32_t(table[c.Place].ScenarioNumber), 4);
            EXPECT_EQ(int32_t(table[c.Place].IsSoviet), 1);
        }
    }
}

class HallFile : public ::testing::Test {
protected:
    UiScreen Screen;
};

TEST_F(HallFile, ADamagedFileIsRefusedAndAGoodOneReadBack)
{
    HallOfFameEntry table[HALL_OF_FAME_ENTRIES];
    // Scores of 700 down to 100, none of them zero, so a zero read back later means a record that
    // was dropped.
    for (int i = 0; i < HALL_OF_FAME_ENTRIES; ++i) table[i] = Entry("PLAYER", 700 - 100 * i, 20 + i, i & 1);
    ASSERT_TRUE(Write_Hall_Of_Fame(table));
    std::vector<uint8_t> good = File_Bytes("HALLFAME.DAT");
    ASSERT_EQ(good.size(), 161u);
    // 700 is 0x02BC, stored low byte first behind the 11 bytes of the first name.
    EXPECT_EQ(good[11], 700 & 0xFF);
    EXPECT_EQ(good[12], 700 >> 8);
    // The second record starts at 23, and its scenario number follows 11 bytes of name and 4 of
    // score.
    EXPECT_EQ(good[23 + 15], 21);
    HallOfFameEntry back[HALL_OF_FAME_ENTRIES];
    EXPECT_TRUE(Read_Hall_Of_Fame(back));
    EXPECT_EQ(std::memcmp(back, table, sizeof table), 0);

    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
        // A file of the wrong length keeps no record. A bad name costs the name and not the score,
        // so all seven count; a negative score drops its own record and leaves six.
        int Kept;  // records read back whole
    };
    std::vector<uint8_t> unterminated = good;
    // Fills all 11 bytes of the second name, so the terminating zero is gone.
    std::memset(unterminated.data() + 23, 'Z', 11);
    std::vector<uint8_t> unprintable = good;
    unprintable[2] = 0x07;
    std::vector<uint8_t> negative = good;
    // The top byte of the fourth record's score, which takes up bytes 11 to 14 of the record: 0x80
    // sets its sign.
    negative[23 * 3 + 14] = 0x80;
    const Case cases[] = {
        {"empty", {}, 0},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 150), 0},
        {"too long", [&] { auto b = good; b.push_back(0); return b; }(), 0},
        {"a name without its end", unterminated, 7},
        {"an unprintable name", unprintable, 7},
        {"a negative score", negative, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Write_Bytes("HALLFAME.DAT", c.Bytes);
        HallOfFameEntry read[HALL_OF_FAME_ENTRIES];
        // False reports the damage, but the table is still filled with something that can be
        // shown, which the loop below checks record by record.
        EXPECT_FALSE(Read_Hall_Of_Fame(read));
        int whole = 0;
        for (const HallOfFameEntry& entry : read) {
            // With the last byte zero, the walk along the name on the next line ends inside the
            // field.
            EXPECT_EQ(entry.Name[sizeof entry.Name - 1], '\0');
            for (const char* p = entry.Name; *p != '\0'; ++p) EXPECT_TRUE(*p >= 32 && *p <= 126);
            if (entry.TotalScore != 0) ++whole;
        }
        EXPECT_EQ(whole, c.Kept);
    }
    EXPECT_EQ(std::string(table[0].Name), "PLAYER");
}

class NameEntry : public ::testing::Test {
protected:
    UiScreen Screen;
    // Ten characters and the terminating zero, the same 11 that Type passes as the size.
    char Name[11] = {};
    void SetUp() override
    {
        ScoreWorkPage = new PixelBufferClass(640, 400, nullptr);
        Set_Font(GameFonts[FONT_SCORE]);
    }
    void TearDown() override
    {
        Remove_Score_Elements();
        delete ScoreWorkPage;
        ScoreWorkPage = nullptr;
    }
    // The keys typed one after another, each once the one before is taken.
    void Type(const std::vector<uint16_t>& keys)
    {
        std::vector<ScriptedPlayer::Step> steps;
        for (uint16_t key : keys) steps.push_back([key] { Inject_Key(key); });
        ScriptedPlayer typist(steps, 100, false);
        // Entry ends with Return, so each list of keys has to finish with one, or the call would
        // go on waiting after the last key.
        Enter_Hall_Name(Name, 11, 120, ScoreAllied);
    }
    static std::vector<uint16_t> Letters(const char* text)
    {
        std::vector<uint16_t> keys;
        // 0x2C is the USB code of the space bar, which is no letter and so needs its own case.
        for (const char* p = text; *p != '\0'; ++p) keys.push_back(*p == ' ' ? 0x2C : Usb_Letter(*p));
        return keys;
    }
};

TEST_F(NameEntry, TypedKeysMakeTheNameInCapitalsTenAtMost)
{
    struct Case {
        const char* What;
        std::vector<uint16_t> Keys;
        const char* Name;
    };
    // Takes the list by value, so the letters handed in are copied and then added to.
    auto with = [](std::vector<uint16_t> keys, std::initializer_list<uint16_t> more) {
        keys.insert(keys.end(), more);
        return keys;
    };
    // On a full name a further letter replaces the tenth: after ABCDEFGHIJ the K gives ABCDEFGHIK.
    // A backspace at the start changes nothing, and two of them on a full name leave eight
    // letters.
    const Case cases[] = {
        {"letters", with(Letters("ace"), {USB_RETURN}), "ACE"},
        {"nothing", {USB_RETURN}, ""},
        {"eleven letters", with(Letters("abcdefghijk"), {USB_RETURN}), "ABCDEFGHIK"},
        {"backspace", with(Letters("abc"), {USB_BACKSPACE, USB_BACKSPACE, Usb_Letter('x'), USB_RETURN}), "AX"},
        {"backspace at the start", with({USB_BACKSPACE}, {Usb_Letter('q'), USB_RETURN}), "Q"},
        {"backspace on a full name", with(Letters("abcdefghij"), {USB_BACKSPACE, USB_BACKSPACE, USB_RETURN}),
         "ABCDEFGH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The buffer is shared by the cases, so the name typed in the one before has to be cleared
        // first.
        std::memset(Name, 0, sizeof Name);
        Type(c.Keys);
        EXPECT_STREQ(Name, c.Name);
    }
}

TEST_F(NameEntry, TheBackspaceOnAFullNameFirstBlanksTheTenthCharacter)
{
    std::vector<uint16_t> keys = Letters("abcdefghij");
    keys.push_back(USB_BACKSPACE);
    keys.push_back(USB_RETURN);
    Type(keys);
    // The length stays ten, with a space in place of the J. The next backspace would shorten the
    // name to eight letters, as the case in the test above shows.
    EXPECT_STREQ(Name, "ABCDEFGHI ");
}

// The campaign map.

class CampaignMap : public testsupport::KitGameTest {};

TEST_F(CampaignMap, OnlyAClickOnAPlaceChoosesTheNextMissionsVariant)
{
    ASSERT_TRUE(Begin_First_Mission(false));
    // The place of the third scenario, and the pixels around it.
    struct Probe {
        int X, Y, Region;
    } probes[] = {{350, 226, 0}, {373, 245, 0}, {349, 226, -1}, {350, 225, -1}, {374, 245, -1}, {373, 246, -1}};
    for (const Probe& p : probes) {
        Move_Pointer(p.X, p.Y);
        // The move arrives as an input event, so it has to be pumped before the region under the
        // pointer is asked for.
        Pump_Window_Messages();
        EXPECT_EQ(Map_Choice_Region(0, 3), p.Region) << p.X << "," << p.Y;
    }
    EXPECT_EQ(Map_Choice_Region(0, 14), -1);

    // The scenario number goes up by one, and the region picks the letter before the extension: 0
    // gives A, 1 gives B, 2 gives C.
    struct Case {
        int Scenario;
        int Region;
        const char* Next;
    } cases[] = {{3, 0, "SCG04EA.INI"}, {4, 2, "SCG05EC.INI"}, {4, 1, "SCG05EB.INI"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Next);
        ScenarioNumber = c.Scenario;
        const MapChoicePoint place = MapChoiceRegions[0][c.Scenario][c.Region];
        // A click beside the place first: it chooses nothing.
        ScriptedPlayer player({[] { Inject_Click(4, 4); }, [place] { Inject_Click(2 * place.X + 2, 2 * place.Y + 2); }});
        const char* next = Map_Selection_Screen();
        ASSERT_NE(next, nullptr);
        EXPECT_STREQ(next, c.Next);
        // Two steps taken means the click beside the place was used up and the screen stayed open
        // for the second one.
        EXPECT_GE(player.Taken(), 2);
        // The map leaves the palette black, where the score screens put the game's palette back.
        EXPECT_EQ(ActivePalette, BlackPalette);
    }
    // No map follows the last scenario of the campaign map.
    ScenarioNumber = MAP_CHOICE_SCENARIOS;
    // Returns at once without waiting for input, so no player is needed here.
    EXPECT_EQ(Map_Selection_Screen(), nullptr);
}

// The multiplayer table.

class MultiplayerScore : public ::testing::Test {
protected:
    UiScreen Screen;
    // The session is a global, so rows left in it would appear in a later test's table.
    void TearDown() override { Session.Clear_Scores(); }
};

TEST_F(MultiplayerScore, TheFourthGameMovesTheOldestScoreOutAndLongNamesStayInTheirField)
{
    Session.Clear_Scores();
    std::memcpy(Session.Score[0].Name, "TWELVELETTER", MPLAYER_NAME_MAX);  // no end in its field
    Session.Score[0].Wins = 2;
    const int32_t games[4] = {5, -1, 7, 9};
    std::memcpy(Session.Score[0].GameScores, games, sizeof games);
    Session.Score[0].Color = 7;
    // Slots 1 and 2 stay empty between the two players, so the table has a gap to pass over.
    std::snprintf(Session.Score[3].Name, MPLAYER_NAME_MAX, "%s", "SECOND");
    Session.ScoreGame = 3;
    {
        ScriptedPlayer player(ScriptedPlayer::Impatient());
        Show_Multiplayer_Score();
    }
    // The columns 5, -1, 7, 9 move one to the left and the 5 drops out. The last column keeps its
    // old 9 until the next game's score is written over it.
    const int32_t moved[4] = {-1, 7, 9, 9};
    EXPECT_EQ(std::memcmp(Session.Score[0].GameScores, moved, sizeof moved), 0);
    EXPECT_EQ(Session.ScoreGame, 3) << "the callers move the column on";
    EXPECT_EQ(ScoreWorkPage, nullptr);
    for (ScoreElementClass* element : ScoreElements) EXPECT_EQ(element, nullptr);
    EXPECT_EQ(ActivePalette, GamePalette);
    // What was typed stays on the screen only until it ends.
    std::vector<uint8_t> shown = Pixels_Of(VisibleView);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), 640 * 400);
}

}  // namespace

// A won mission's score takes its place in the hall of fame: the player
// types a name there, and the file keeps it. The campaign's last mission
// too, whose win ends the program.
class HallOfFameWin : public ScoreKitGame {
protected:
    // An enemy vehicle destroyed, so that the mission earns points; then
    // the win, Return and clicks hurrying the screens along until the hall
    // of fame is read (its file made), then letters, then Return again.
    static void Win_With_A_Kill()
    {
        // Lets the mission run for a while before the units are looked up.
        for (int i = 0; i < 30; ++i) Main_Loop();
        UnitClass* greek = nullptr;
        UnitClass* soviet = nullptr;
        for (int i = 0; i < Units.Count(); ++i) {
            UnitClass* unit = Units.Active_Ptr(i);
            if (unit->Owner() == HOUSE_GREECE && greek == nullptr) greek = unit;
            if (unit->Owner() == HOUSE_USSR && soviet == nullptr) soviet = unit;
        }
        // Without both units nothing is won, and the callers' checks then fail: no next mission,
        // or no exit with code 0.
        if (greek == nullptr || soviet == nullptr) return;
        int damage = 100000;
        soviet->Take_Damage(damage, 0, 0, greek, true);
        for (int i = 0; i < 5; ++i) Main_Loop();
        const MapChoicePoint place = MapChoiceRegions[0][1][0];
        // Declared before the player that uses it by reference, so it outlives the player.
        int letters = 0;
        auto step = [&letters, place] {
            // The file's existence is the sign that the table has been read, so it must be removed
            // before the win: a leftover file would use up the letters while the counts still run.
            // 25 are more than a name holds, and the extra ones replace the last A with another A.
            // After them Return ends the entry.
            if (letters < 25 && std::ifstream("HALLFAME.DAT").good()) {
                ++letters;
                Inject_Key(Usb_Letter('a'));
                return;
            }
            Inject_Key(USB_RETURN);
            // Sent along with the Return because the step cannot tell which screen is open: the
            // map wants a click on the place, the screens before it a key.
            Inject_Click(2 * place.X + 4, 2 * place.Y + 4);
        };
        ScriptedPlayer player({step});
        Win_Scenario();
    }
    static void Expect_Name_For(int scenario)
    {
        HallOfFameEntry table[HALL_OF_FAME_ENTRIES];
        ASSERT_TRUE(Read_Hall_Of_Fame(table));
        EXPECT_GT(int32_t(table[0].TotalScore), 0);
        EXPECT_EQ(int32_t(table[0].ScenarioNumber), scenario);
        const std::string name = table[0].Name;
        EXPECT_FALSE(name.empty());
        // How many letters land in the name depends on the timing, so the check is on their kind
        // and not their number.
        EXPECT_EQ(name, std::string(name.size(), 'A'));
    }
};

TEST_F(HallOfFameWin, AWonMissionEntersTheTypedName)
{
    ASSERT_TRUE(Begin_First_Mission(false));
    std::remove("HALLFAME.DAT");
    Win_With_A_Kill();
    EXPECT_EQ(ScenarioNumber, 2);
    Expect_Name_For(1);
}

TEST_F(HallOfFameWin, TheCampaignsLastWinEntersTheTypedNameBeforeTheGameEnds)
{
    ASSERT_TRUE(Begin("SCG02EA.INI"));
    // The case depends on this scenario ending the campaign. Otherwise the win would lead to the
    // map and the process would not exit.
    ASSERT_TRUE(CurrentScenario.IsEndOfGame);
    std::remove("HALLFAME.DAT");
    // The fast style runs the statement in a fork of this process, so the child starts with the
    // mission begun above. The other style would start the test program anew.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The win happens in the child, so this process keeps its own game state. The file on disk is
    // what the child leaves behind, and reading it next shows that the name was written before the
    // exit.
    EXPECT_EXIT(Win_With_A_Kill(), ::testing::ExitedWithCode(0), "");
    Expect_Name_For(2);
}

// The hall of fame's columns carry headings on both sides' backgrounds:
// letters, not the slate (colours 128 to 191), over the names, the missions
// and the scores, between the box's top and the title at row 220.
TEST_F(ScoreKitGame, TheHallOfFamesColumnsHaveHeadingsOnBothBackgrounds)
{
    struct Column {
        const char* What;
        int Left;
        int Right;
    } columns[] = {{"name", 22, 70}, {"mission", 142, 186}, {"score", 190, 240}};
    for (const char* picture : {"ALIBACKH.PCX", "SOVBACKH.PCX"}) {
        SCOPED_TRACE(picture);
        PixelBufferClass page(640, 400, nullptr);
        uint8_t palette[768];
        Load_PCX_Into_View(picture, page, palette);
        // The distance from one row to the next: the view's width plus what lies between the end
        // of a row and the start of the one below.
        const int pitch = page.Get_Width() + page.Get_XAdd() + page.Get_Pitch();
        for (const Column& c : columns) {
            SCOPED_TRACE(c.What);
            int letters = 0;
            for (int y = 192; y < 206; ++y) {
                for (int x = c.Left; x < c.Right; ++x) {
                    uint8_t colour = page.Get_Offset()[y * pitch + x];
                    if (colour < 128 || colour > 191) ++letters;
                }
            }
            // The smallest column area, 44 by 14 pixels, has 616 of them, so more than 20 rules
            // out a few stray pixels while still letting thin letters pass.
            EXPECT_GT(letters, 20);
        }
    }
}
