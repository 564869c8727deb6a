// The frame loop's pacing on the manual clock, and the screen shake.
#include "shell/loop.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/mapedit.h"
#include "library/pcx.h"
#include "model/logic.h"
#include "net/session.h"
#include "platform/window.h"
#include "shell/globals.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shellfixture.h"
#include "support/scripted.h"
#include "ui/msglist.h"
#include "ui/options.h"
#include "ui/score.h"

namespace {

TEST(FramePacing, TheFrameLengthFollowsTheRateOrTheGameSpeed)
{
    GameScreen screen(false);
    struct Case {
        GameType Type;
        int Protocol;
        int Rate;
        int Speed;
        int Ticks;
    };
    const Case cases[] = {
        {GAME_IPX, COMM_PROTOCOL_MULTI_E_COMP, 30, 3, 2},
        {GAME_IPX, COMM_PROTOCOL_MULTI_E_COMP, 7, 3, 8},
        {GAME_IPX, COMM_PROTOCOL_MULTI_E_COMP, 61, 3, 0},
        // A rate of 0 counts as 1: a frame a second, not a division by zero.
        {GAME_IPX, COMM_PROTOCOL_MULTI_E_COMP, 0, 3, 60},
        {GAME_IPX, COMM_PROTOCOL_SINGLE_NO_COMP, 30, 5, 5},
        {GAME_NORMAL, COMM_PROTOCOL_MULTI_E_COMP, 30, 3, 3},
        {GAME_NORMAL, COMM_PROTOCOL_SINGLE_NO_COMP, 30, 0, 0},
    };
    GameRunning = true;
    const GameType old_type = Session.Type;
    const int old_protocol = Session.Protocol, old_rate = Session.FrameRate;
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.Type << " rate " << test.Rate << " speed " << test.Speed);
        Session.Type = test.Type;
        Session.Protocol = test.Protocol;
        Session.FrameRate = test.Rate;
        PlayerOptions.GameSpeed = test.Speed;
        EXPECT_EQ(Frame_Ticks(), test.Ticks);
        int32_t frame = Frame;
        uint32_t game_ticks = Score.GameTime;
        uint32_t start = TheSystemTimer->System_Ticks();
        const int32_t idle = FrameIdleCount;
        EXPECT_FALSE(Main_Loop());
        // The ticks the frame waited for its budget count as idle on the
        // debug page.
        EXPECT_LE(FrameIdleCount - idle, test.Ticks);
        EXPECT_GE(FrameIdleCount - idle, test.Ticks > 0 ? 1 : 0);
        uint32_t took = TheSystemTimer->System_Ticks() - start;
        // A frame takes at least its budget, and about no more.
        EXPECT_GE(took, static_cast<uint32_t>(test.Ticks));
        EXPECT_LE(took, static_cast<uint32_t>(test.Ticks) + 1);
        EXPECT_EQ(Frame, frame + 1);
        EXPECT_EQ(Score.GameTime, game_ticks + 4);
    }
    Session.Type = old_type;
    Session.Protocol = old_protocol;
    Session.FrameRate = old_rate;
    PlayerOptions.GameSpeed = 3;
    EXPECT_TRUE((GameRunning = false, Main_Loop()));
}

TEST(GameFrame, TakesTheInputRunsTheLogicAndClearsTheQuake)
{
    GameScreen screen(false);
    GameRunning = true;
    PlayerOptions.GameSpeed = 0;
    TheKeyboard->Queue_Key_Message('A', false, false);
    PendingQuake = 1;
    int32_t passes = LogicFrames;
    Map.RedrawAll = 1;
    EXPECT_FALSE(Main_Loop());
    // The key went to the screen chain's input, the whole screen was drawn
    // (the request cleared; the logic pass after it may ask for a partial
    // one), the logic pass ran once and the quake it shook with is over.
    EXPECT_EQ(TheKeyboard->Queued(), 0);
    EXPECT_EQ(Map.RedrawAll, 0u);
    EXPECT_EQ(LogicFrames, passes + 1);
    EXPECT_EQ(PendingQuake, 0);

    // Without the focus the frame still runs its logic, but takes no input.
    HasFocus = HadFocusAtLastPump = false;
    TheKeyboard->Queue_Key_Message('B', false, false);
    EXPECT_FALSE(Main_Loop());
    EXPECT_EQ(LogicFrames, passes + 2);
    EXPECT_EQ(TheKeyboard->Queued(), 1);
    HasFocus = HadFocusAtLastPump = true;
    GameRunning = false;
    PlayerOptions.GameSpeed = 3;
}

TEST(GameFrame, AnExpiredMessageClearsTheHiddenPageAndRedrawsTheWholeScreen)
{
    GameScreen screen(false);
    GameRunning = true;
    PlayerOptions.GameSpeed = 0;
    MessageList.Clear();
    MessageList.Add_Message(nullptr, 1, "gone soon", 4, 0, 1);
    platform::Manual_Clock_Advance(100);
    Fill_View_Rect(HiddenView, 0, 0, 639, 399, 55);
    EXPECT_FALSE(Main_Loop());
    EXPECT_EQ(MessageList.Num_Messages(), 0);
    EXPECT_EQ(Get_View_Pixel(HiddenView, 320, 200), 0);
    // Asked for after this frame's drawing: the next frame draws it all.
    EXPECT_EQ(Map.RedrawAll, 1u);
    // A frame without an expiry leaves the hidden page alone (nor is there
    // anything to draw into it).
    Fill_View_Rect(HiddenView, 0, 0, 639, 399, 55);
    Map.RedrawAll = Map.RedrawChanged = 0;
    EXPECT_FALSE(Main_Loop());
    EXPECT_EQ(Get_View_Pixel(HiddenView, 320, 200), 55);
    GameRunning = false;
    PlayerOptions.GameSpeed = 3;
}

TEST(GameFrame, AWinALossOrARestartEndsTheFrameAndTheGame)
{
    GameScreen screen(false);
    PlayerOptions.GameSpeed = 0;
    // The win's score screen waits for the player's Return (a click would
    // reach the tactical view of a map never read).
    testsupport::ScriptedPlayer player({[] { testsupport::Inject_Key(testsupport::USB_RETURN); }});
    // A mission that goes on: a campaign's last would end the program.
    CurrentScenario.IsEndOfGame = false;
    for (bool* request : {&PlayerWins, &PlayerLoses, &PlayerRestarts}) {
        GameRunning = true;
        *request = true;
        int32_t frame = Frame;
        EXPECT_TRUE(Main_Loop());
        EXPECT_FALSE(GameRunning);
        EXPECT_FALSE(PlayerWins || PlayerLoses || PlayerRestarts);
        // The frame that ended the game is not counted.
        EXPECT_EQ(Frame, frame);
    }
    PlayerOptions.GameSpeed = 3;
}

TEST(GameFrame, TheStopwatchesTimeEachFrame)
{
    GameScreen screen(false);
    CycleStopwatchClass timers[22];
    CycleStopwatchClass* saved = Benchmarks;
    Benchmarks = timers;
    GameRunning = true;
    PlayerOptions.GameSpeed = 0;
    EXPECT_FALSE(Main_Loop());
    EXPECT_FALSE(Main_Loop());
    uint32_t samples = timers[BENCH_FRAME].Samples;  // a packed record
    EXPECT_EQ(samples, 2u);
    Benchmarks = saved;
    GameRunning = false;
    PlayerOptions.GameSpeed = 3;
}

TEST(EditorMode, TogglingClearsTheHiddenPageAndDrawsTheWholeScreen)
{
    GameScreen screen(false);
    for (bool on : {true, false}) {
        Fill_View_Rect(HiddenView, 0, 0, 639, 399, 77);
        Map.RedrawAll = 0;
        Toggle_Editor_Mode(on);
        EXPECT_EQ(EditorMode, on);
        EXPECT_EQ(ShowWholeMap, on);
        // Above the tactical view: cleared, and outside the editor the
        // tab row's black drawn over it.
        EXPECT_EQ(Get_View_Pixel(HiddenView, 320, 8), on ? 0 : 12);
        // The complete redraw it asked for was drawn.
        EXPECT_EQ(Map.RedrawAll, 0u);
    }
    // The editor's pass draws and takes the input without running the logic.
    Toggle_Editor_Mode(true);
    GameRunning = true;
    int32_t passes = LogicFrames;
    int32_t frame = Frame;
    TheKeyboard->Queue_Key_Message('A', false, false);
    EXPECT_FALSE(Editor_Loop());
    EXPECT_EQ(TheKeyboard->Queued(), 0);
    EXPECT_EQ(LogicFrames, passes);
    // The editor's layer counts the frame itself, once a pass.
    EXPECT_EQ(Frame, frame + 1);
    GameRunning = false;
    EXPECT_TRUE(Editor_Loop());
    Toggle_Editor_Mode(false);
}

// Before any map is read a view that scrolls has no cells to draw again:
// the frames go on.
TEST(FramePacing, AViewScrollingBeforeAnyMapMarksNoCells)
{
    GameScreen screen(false);
    // No map read yet (an earlier test may have left one's cells).
    Map.Free_Cells();
    CellRedraw.Resize(0);
    GameRunning = true;
    // A view as an earlier game left it, on its way somewhere.
    Map.Set_View_Dimensions(0, 16, 20, 16);
    Map.TacticalCoord = XY_Coord(40 * 256, 40 * 256);
    for (int frame = 0; frame < 5; ++frame) {
        // A few pixels on each frame: only the strips the move uncovered
        // are marked.
        Map.DesiredTacticalCoord = XY_Coord(40 * 256 + 64 * (frame + 1), 40 * 256);
        Map.IsDisplayRedraw = 1;
        Map.Mark_For_Redraw(false);
        Map.Render();
    }
    Map.DesiredTacticalCoord = Map.TacticalCoord;
    GameRunning = false;
}

TEST(FrameCapture, KeepsMovieTimeOfFramesThenWritesThemAndTurnsOff)
{
    GameScreen screen(false);
    GameRunning = true;
    PlayerOptions.GameSpeed = 0;
    FixedClass movie_time = Rules.MovieTime;
    // A raw MovieTime of 1 is (900 + 128) >> 8 = 4 frames.
    Rules.MovieTime = FixedClass::From_Raw(1);
    // The mouse away from the screen's edges, where the view would scroll.
    platform::InputEvent move;
    move.Kind = platform::InputEvent::POINTER_MOVE;
    move.X = 320;
    move.Y = 200;
    platform::Inject_Input_Event(move);
    // The first frame of a game shows the sidebar, which draws the screen.
    EXPECT_FALSE(Main_Loop());
    CaptureFrames = true;
    for (int frame = 0; frame < 4; ++frame) {
        Fill_View_Rect(VisibleView, 0, 0, 639, 399, 10 + frame);
        // And the page the screen is drawn from: a gadget an earlier game
        // left animating may ask for the whole screen again (the page's
        // memory holds whatever it held).
        Fill_View_Rect(HiddenView, 0, 0, 639, 399, 10 + frame);
        // Nothing asks the screen to be drawn: what is shown stays.
        Map.RedrawAll = Map.RedrawChanged = 0;
        EXPECT_FALSE(Main_Loop());
        EXPECT_EQ(CaptureFrames, frame < 3) << frame;
    }
    for (int frame = 0; frame < 4; ++frame) {
        char name[32];
        std::snprintf(name, sizeof(name), "cap%04d.pcx", frame);
        ASSERT_TRUE(std::filesystem::exists(name)) << name;
        PixelBufferClass picture(640, 400, nullptr);
        Load_PCX_Into_View(name, picture, nullptr);
        EXPECT_EQ(Get_View_Pixel(picture, 320, 200), 10 + frame) << name;
    }
    EXPECT_FALSE(std::filesystem::exists("cap0004.pcx"));
    Free_Frame_Capture();
    Rules.MovieTime = movie_time;
    GameRunning = false;
    PlayerOptions.GameSpeed = 3;
}

TEST(ScreenShake, DrawsFromTheSynchronisedGeneratorAndPutsThePictureBack)
{
    GameScreen screen(false);
    for (int y = 0; y < 400; ++y) Fill_View_Rect(VisibleView, 0, y, 639, y, y & 0xFF);
    RandomClass before = CurrentScenario.SyncRandom;
    Shake_Screen(0);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, before.Seed);
    uint32_t start = TheSystemTimer->System_Ticks();
    Shake_Screen(3);
    EXPECT_NE(CurrentScenario.SyncRandom.Seed, before.Seed);
    EXPECT_GE(TheSystemTimer->System_Ticks() - start, 6u);
    // Every shake draws at least two numbers: the same seed drawn as often
    // by hand gives a generator that has moved at least that far.
    RandomClass model = before;
    int draws = 0;
    while (model.Seed != CurrentScenario.SyncRandom.Seed && draws < 1000) {
        model.Range(0, 2);
        ++draws;
    }
    EXPECT_GE(draws, 6);
    for (int y : {0, 1, 2, 200, 397, 399}) EXPECT_EQ(Get_View_Pixel(VisibleView, 10, y), y & 0xFF) << y;
}

// A system timer on the manual clock that nobody advances any more (the
// clock turned back to real time under it) stands still: the shake still
// ends, and puts the picture back.
TEST(ScreenShake, EndsWhenTheTickClockStandsStill)
{
    GameScreen screen(false);
    ASSERT_NE(TheSystemTimer, nullptr);
    ASSERT_TRUE(platform::Manual_Clock_Enabled());
    for (int y = 0; y < 400; ++y) Fill_View_Rect(VisibleView, 0, y, 639, y, y & 0xFF);
    platform::Manual_Clock_Enable(false);
    Shake_Screen(2);
    platform::Manual_Clock_Enable(true);
    for (int y : {0, 200, 399}) EXPECT_EQ(Get_View_Pixel(VisibleView, 10, y), y & 0xFF) << y;
}

}  // namespace
