// Gauges, the tri-colour gauge and sliders in a gadget list, driven by the
// platform's injected pointer and buttons, and drawn on the hidden page.
#include "ui/slider.h"

#include <gtest/gtest.h>

#include "library/draw.h"
#include "shell/textstring.h"
#include "uifixture.h"

namespace {

class Gauges : public ::testing::Test {
protected:
    UiScreen Screen;

    // One pass of the list per event; presses far apart in time.
    int Press(GadgetClass& list, int x, int y)
    {
        platform::Manual_Clock_Advance(600);
        Button(true, x, y);
        return list.Input();
    }
    int Release(GadgetClass& list, int x, int y)
    {
        Button(false, x, y);
        return list.Input();
    }
    // The button held while the pointer moves: a pass without an event.
    int Drag(GadgetClass& list, int x, int y)
    {
        Move_Pointer(x, y);
        return list.Input();
    }
    static int Pixel(int x, int y) { return Get_View_Pixel(HiddenView, x, y); }
};

}  // namespace

TEST_F(Gauges, APressSetsTheValueUnderThePointerAndADragFollowsItUntilTheRelease)
{
    // 102 wide at x 100: pixel 101 is value 0, 201 the maximum 255.
    GaugeClass gauge(5, 100, 100, 102, 10);
    const int id = 5 | CONTROL_KEY_BIT;
    gauge.Input();  // the new list is drawn whole

    // Off the thumb: the value under the pointer at once, reported.
    EXPECT_EQ(Press(gauge, 151, 105), id);
    EXPECT_EQ(gauge.Get_Value(), 128);
    EXPECT_EQ(GadgetClass::StickyGadget, &gauge);
    // Held, outside the gauge too: it follows the pointer along its axis.
    EXPECT_EQ(Drag(gauge, 161, 150), id);
    EXPECT_EQ(gauge.Get_Value(), 152);
    EXPECT_EQ(Drag(gauge, 161, 150), 0) << "an unchanged value reports nothing";
    EXPECT_EQ(Drag(gauge, 400, 150), id);
    EXPECT_EQ(gauge.Get_Value(), 255);
    EXPECT_EQ(Release(gauge, 400, 150), id) << "the release reports the gauge";
    EXPECT_EQ(GadgetClass::StickyGadget, nullptr);
    EXPECT_EQ(Drag(gauge, 120, 105), 0);
    EXPECT_EQ(gauge.Get_Value(), 255) << "no drag after the release";

    // On the thumb (value 152 lies at pixel 159): grabbing it keeps the
    // value, and the drag moves it by the pointer's way from the grab.
    gauge.Set_Value(152);
    EXPECT_EQ(Press(gauge, 161, 105), 0);
    EXPECT_EQ(gauge.Get_Value(), 152);
    EXPECT_EQ(gauge.GrabOffset, 0);
    EXPECT_EQ(Release(gauge, 161, 105), id);

    // Without its thumb the gauge only shows its value.
    gauge.Use_Thumb(false);
    EXPECT_EQ(Press(gauge, 110, 105), KEY_LEFT_PRESS);
    EXPECT_EQ(Drag(gauge, 130, 105), 0);
    EXPECT_EQ(Release(gauge, 130, 105), KEY_LEFT_RELEASE);
    EXPECT_EQ(gauge.Get_Value(), 152);
}

TEST_F(Gauges, ASliderReportsDragsAndReleasesButNeitherPressesNorPages)
{
    // A vertical slider of 100 values, 20 to a page: 100 pixels high, the
    // thumb 20 pixels.
    SliderClass slider(9, 300, 50, 10, 100, true);
    slider.Set_Maximum(100);
    slider.Set_Thumb_Size(20);
    const int id = 9 | CONTROL_KEY_BIT;
    ASSERT_EQ(slider.ThumbPixels, 20);
    slider.Input();

    // The track below the thumb: a page down, nothing reported.
    EXPECT_EQ(Press(slider, 305, 120), 0);
    EXPECT_EQ(slider.Get_Value(), 20);
    EXPECT_EQ(Release(slider, 305, 120), id) << "a release over the slider reports it";
    // The track above: a page up.
    EXPECT_EQ(Press(slider, 305, 52), 0);
    EXPECT_EQ(slider.Get_Value(), 0);
    EXPECT_EQ(Release(slider, 305, 52), id);

    // The thumb (rows 51..70): pressed, it reports nothing; dragged, it
    // reports each change; released, once.
    EXPECT_EQ(Press(slider, 305, 55), 0);
    EXPECT_EQ(slider.Get_Value(), 0);
    EXPECT_EQ(Drag(slider, 305, 85), id);
    // The pointer 5 rows into the thumb: its start at row 80, value 29.
    EXPECT_EQ(slider.Get_Value(), 29);
    EXPECT_EQ(slider.ThumbStart, 29);
    EXPECT_EQ(Drag(slider, 305, 200), id);
    EXPECT_EQ(slider.Get_Value(), 80) << "held to the maximum less the page";
    EXPECT_EQ(Release(slider, 305, 200), id);
}

TEST_F(Gauges, AStandaloneSlidersButtonsStepItByOneAndReportItsID)
{
    SliderClass slider(4, 100, 100, 100, 16);
    ASSERT_NE(slider.PlusButton, nullptr);
    ASSERT_NE(slider.MinusButton, nullptr);
    // Linked right after the slider, with its ID, beside its ends.
    EXPECT_EQ(slider.Get_Next(), slider.MinusButton);
    EXPECT_EQ(slider.MinusButton->Get_Next(), slider.PlusButton);
    EXPECT_EQ(slider.PlusButton->ID, 4);
    EXPECT_EQ(slider.PlusButton->X, 202);
    EXPECT_EQ(slider.MinusButton->X, 94);
    slider.Set_Maximum(10);
    slider.Input();

    const int id = 4 | CONTROL_KEY_BIT;
    EXPECT_EQ(Press(slider, 203, 105), 0);
    EXPECT_EQ(Release(slider, 203, 105), id);
    EXPECT_EQ(Press(slider, 203, 105), 0);
    EXPECT_EQ(Release(slider, 203, 105), id);
    EXPECT_EQ(slider.Get_Value(), 2);
    EXPECT_EQ(Press(slider, 96, 105), 0);
    EXPECT_EQ(Release(slider, 96, 105), id);
    EXPECT_EQ(slider.Get_Value(), 1);
}

TEST_F(Gauges, TheTriColourGaugeTakesOnlyMarksInsideItsRangeAndFillsItsBands)
{
    TriColorGaugeClass gauge(1, 10, 10, 102, 10);
    struct Case {
        int Value;
        bool Taken;
    } cases[] = {{-1, false}, {255, false}, {0, true}, {254, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        gauge.LowMark = 7;
        EXPECT_EQ(gauge.Set_Low_Mark(c.Value), c.Taken);
        EXPECT_EQ(gauge.LowMark, c.Taken ? c.Value : 7);
        gauge.HighMark = 7;
        EXPECT_EQ(gauge.Set_High_Mark(c.Value), c.Taken);
        EXPECT_EQ(gauge.HighMark, c.Taken ? c.Value : 7);
    }

    // Marks at 64 and 128 lie on pixels 35 and 60, the value 200 on 88.
    ASSERT_TRUE(gauge.Set_Low_Mark(64));
    ASSERT_TRUE(gauge.Set_High_Mark(128));
    gauge.Set_Value(200);
    gauge.Use_Thumb(false);
    Clear_View_Locked(HiddenView, 0);
    ASSERT_TRUE(gauge.Draw_Self(true));
    const int row = 15;
    const int inside = Pixel(100, row);
    EXPECT_NE(inside, 3);
    struct Band {
        int From, To, Colour;
    } bands[] = {{11, 34, 6}, {35, 59, 5}, {60, 88, 3}};
    for (const Band& band : bands) {
        for (int x = band.From; x <= band.To; ++x) ASSERT_EQ(Pixel(x, row), band.Colour) << "x " << x;
    }
    EXPECT_EQ(Pixel(89, row), inside) << "nothing past the value";
    EXPECT_EQ(Pixel(60, 11), 3) << "the bands cover the inner rows";
    EXPECT_EQ(Pixel(60, 18), 3);
    EXPECT_NE(Pixel(60, 10), 3) << "and leave the edge";

    // A value at 0 fills nothing, not even the edge it lies on.
    gauge.Set_Value(0);
    ASSERT_TRUE(gauge.Draw_Self(true));
    EXPECT_NE(Pixel(10, row), 6);
    EXPECT_EQ(Pixel(11, row), inside);
}

TEST_F(Gauges, APlainGaugeFillsUpToItsValueAndDrawsItsThumb)
{
    GaugeClass gauge(1, 10, 10, 102, 10);
    gauge.Set_Value(128);  // pixel 60
    Clear_View_Locked(HiddenView, 0);
    ASSERT_TRUE(gauge.Draw_Self(true));
    const int fill = GadgetScheme->BrightTextColor;
    EXPECT_EQ(Pixel(11, 15), fill);
    EXPECT_EQ(Pixel(59, 15), fill);
    // The thumb: a raised box 4 pixels wide from the value's pixel, over
    // the fill's end; past it the bar is bare.
    EXPECT_EQ(Pixel(60, 15), GadgetScheme->HighlightColor);
    EXPECT_EQ(Pixel(63, 15), GadgetScheme->ShadowColor);
    EXPECT_EQ(Pixel(64, 15), GadgetScheme->FillColor);
    EXPECT_EQ(Pixel(100, 15), GadgetScheme->FillColor);
}
