// The new campaign's difficulty dialog and the slider it is made of, worked
// with scripted input on the headless display and the manual clock.
#include "ui/difficulty.h"

#include <gtest/gtest.h>

#include <vector>

#include "library/keyboard.h"
#include "platform/timer.h"
#include "shell/textstring.h"
#include "ui/slider.h"
#include "uifixture.h"

namespace {

// A press and release at a picture pixel, the clock moved on so that no
// two make a double click.
void Click(int x, int y)
{
    platform::Manual_Clock_Advance(600);
    Button(true, x, y);
    Button(false, x, y);
}

}  // namespace

TEST(DifficultyDialog, ReturnsTheSlidersPositionMovedByItsButtonsAndTrack)
{
    UiScreen screen;
    // The slider runs from x 110 for 420 pixels at y 222, its thumb a fifth
    // of it; the minus button lies left of it at 104, the plus right at 532.
    struct Case {
        const char* What;
        std::vector<int> Clicks;  // x positions on the slider's row
        bool ByButton;            // confirmed with OK, else with Return
        int Position;
    } cases[] = {
        {"at once", {}, false, 2},
        {"plus twice", {534, 534}, true, 4},
        {"plus past the end", {534, 534, 534}, false, 4},
        {"minus", {106}, false, 1},
        {"minus past the start", {106, 106, 106}, false, 0},
        {"the track right of the thumb", {500}, false, 3},
        {"the track left of the thumb", {120}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Each press is taken on the dialog's own pass: the keys and
        // clicks wait in the queue in their order.
        for (int x : c.Clicks) Click(x, 230);
        if (c.ByButton) {
            Click(500, 250);
        } else {
            Press_Key(SCAN_RETURN);
        }
        EXPECT_EQ(Difficulty_Dialog(), c.Position);
        Pump_Window_Messages();
        Flush_Key_Events();
    }
}

TEST(Sliders, ValuesHeldInRangeAndThumbsSizedByTheirRange)
{
    GaugeClass gauge(1, 0, 0, 102, 10);
    gauge.Set_Value(-5);
    EXPECT_EQ(gauge.Get_Value(), 0);
    gauge.Set_Value(300);
    EXPECT_EQ(gauge.Get_Value(), 255);
    EXPECT_FALSE(gauge.Set_Maximum(255));
    // Pixels to values and back through the 8.8 ratio.
    EXPECT_EQ(gauge.Pixel_To_Value(1), 0);
    EXPECT_EQ(gauge.Pixel_To_Value(51), 128);
    EXPECT_EQ(gauge.Pixel_To_Value(101), 255);
    EXPECT_EQ(gauge.Pixel_To_Value(500), 255);
    EXPECT_EQ(gauge.Value_To_Pixel(255), 100);
    // A lower maximum leaves the value.
    EXPECT_TRUE(gauge.Set_Maximum(10));
    EXPECT_EQ(gauge.Get_Value(), 255);

    SliderClass slider(2, 0, 0, 10, 50, true);
    EXPECT_EQ(slider.PlusButton, nullptr);
    slider.Set_Maximum(100);
    slider.Set_Thumb_Size(1);
    EXPECT_EQ(slider.ThumbPixels, 4);
    slider.Set_Thumb_Size(50);
    EXPECT_EQ(slider.ThumbPixels, 25);
    slider.Set_Maximum(10);
    slider.Set_Thumb_Size(3);
    slider.Set_Value(10);
    EXPECT_EQ(slider.Get_Value(), 7);
    EXPECT_FALSE(slider.Bump(false));
    EXPECT_TRUE(slider.Step(true));
    EXPECT_EQ(slider.Get_Value(), 4);
}
