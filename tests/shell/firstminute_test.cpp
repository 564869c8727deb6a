// The first mission's first minute, in-process on the headless display and
// the manual clock, as a player who touches nothing sees it: the picture on
// the screen at the end, each pixel in the colour shown, must be the very
// picture the game showed before its support library was cut loose from it. Everything below
// the game (files, archives, shapes, fonts, palettes, timers, the drawing
// routines) takes part in it, so a change there that alters what the game
// draws shows here.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/timer.h"
#include "platform/video.h"
#include "shell/globals.h"
#include "support/kitgame.h"
#include "ui/options.h"

namespace {

// FNV-1a over the bytes: no part of the game's own code.
struct PictureSum {
    uint64_t Value = 14695981039346656037ull;
    void Add(uint8_t byte)
    {
        Value ^= byte;
        Value *= 1099511628211ull;
    }
};

// The picture as the player sees it: each of the visible page's 640x400
// pixels as its colour, row by row. (Colours no pixel shows do not count:
// the palette's cycling colours turn on from the program's start.)
uint64_t Picture()
{
    platform::VideoColour colours[256];
    platform::Video_Get_Palette(colours);
    PictureSum sum;
    EXPECT_TRUE(VisiblePage.Lock());
    const uint8_t* row = VisiblePage.Get_Offset();
    for (int y = 0; y < VisiblePage.Get_Height(); ++y, row += VisiblePage.Stride()) {
        for (int x = 0; x < VisiblePage.Get_Width(); ++x) {
            const platform::VideoColour& c = colours[row[x]];
            sum.Add(c.Red);
            sum.Add(c.Green);
            sum.Add(c.Blue);
        }
    }
    VisiblePage.Unlock();
    return sum.Value;
}

// At the speed a fresh game starts with, whatever an earlier test chose.
class FirstMinute : public testsupport::KitGameTest {
protected:
    FirstMinute() { PlayerOptions.GameSpeed = 3; }
    ~FirstMinute() override { PlayerOptions.GameSpeed = Speed; }
    const int32_t Speed = PlayerOptions.GameSpeed;
};

TEST_F(FirstMinute, ThePictureIsTheOneTheGameAlwaysShowed)
{
    // The sums of the picture each side's first mission showed before the
    // library stood on its own, and shows still.
    struct Case {
        bool Soviet;
        uint64_t Picture;
    };
    for (const Case& c : {Case{false, 13357285060063368733ull}, Case{true, 18238666957015357457ull}}) {
        SCOPED_TRACE(c.Soviet ? "the Soviet side" : "the Allied side");
        // A fresh program's randomness and pointer: the seed the game
        // starts with, the pointer over the middle of the map.
        CurrentScenario.SyncRandom.Seed = 0;
        NonSyncRandom = RandomClass(0);
        ASSERT_TRUE(Begin_First_Mission(c.Soviet));
        platform::InputEvent move;
        move.Kind = platform::InputEvent::POINTER_MOVE;
        move.X = 200;
        move.Y = 200;
        platform::Inject_Input_Event(move);

        // The loop waits out each frame on the clock, which moves the
        // manual clock on: a minute of it is a minute of play at the
        // player's speed.
        const uint32_t start = platform::Clock_Milliseconds();
        int frames = 0;
        while (platform::Clock_Milliseconds() - start < 60000 && frames < 10000) {
            ASSERT_FALSE(Main_Loop()) << "the mission ended at frame " << frames;
            ++frames;
        }
        EXPECT_EQ(frames, 1250);
        EXPECT_EQ(Picture(), c.Picture);
    }
}

}  // namespace
