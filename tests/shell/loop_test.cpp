// The frame loop's pacing on the manual clock, and the screen shake.
#include "shell/loop.h"

#include <gtest/gtest.h>

#include "net/session.h"
#include "shell/globals.h"
#include "shell/scenario.h"
#include "shellfixture.h"
#include "ui/options.h"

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
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.Type << " rate " << test.Rate << " speed " << test.Speed);
        Session.Type = test.Type;
        Session.Protocol = test.Protocol;
        Session.FrameRate = test.Rate;
        PlayerOptions.GameSpeed = test.Speed;
        EXPECT_EQ(Frame_Ticks(), test.Ticks);
        int32_t frame = Frame;
        uint32_t game_ticks = GameTicks;
        uint32_t start = TheSystemTimer->System_Ticks();
        EXPECT_FALSE(Main_Loop());
        uint32_t took = TheSystemTimer->System_Ticks() - start;
        // A frame takes at least its budget, and about no more.
        EXPECT_GE(took, static_cast<uint32_t>(test.Ticks));
        EXPECT_LE(took, static_cast<uint32_t>(test.Ticks) + 1);
        EXPECT_EQ(Frame, frame + 1);
        EXPECT_EQ(GameTicks, game_ticks + 4);
    }
    Session = SessionClass();
    PlayerOptions.GameSpeed = 3;
    EXPECT_TRUE((GameRunning = false, Main_Loop()));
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

}  // namespace
