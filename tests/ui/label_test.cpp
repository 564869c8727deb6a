// Text labels, drawn into the hidden page: the changing label that puts
// back what it covered, and the plain label printed over what lies under it.
#include "ui/label.h"

#include <gtest/gtest.h>

#include <vector>

#include "library/draw.h"
#include "library/font.h"
#include "shell/textstring.h"
#include "uifixture.h"

namespace {

class Labels : public ::testing::Test {
protected:
    // A backdrop of two colours, so that a restored area shows its pattern.
    static void Backdrop()
    {
        Clear_View_Locked(HiddenPage, 0);
        HiddenView.Lock();
        for (int y = 0; y < 100; y += 2) Draw_Line(HiddenView, 0, y, 300, y, 7);
        HiddenView.Unlock();
    }
    // The rightmost inked column of the rows y .. y + 20 that differs from
    // the backdrop.
    static int Ink_Right(const std::vector<uint8_t>& before, int y)
    {
        std::vector<uint8_t> now = Pixels_Of(HiddenView);
        int right = -1;
        for (int row = y; row < y + 20; ++row) {
            for (int x = 0; x < 640; ++x) {
                size_t at = size_t(row * 640 + x);
                if (now[at] != before[at] && x > right) right = x;
            }
        }
        return right;
    }
    UiScreen Screen;
};

TEST_F(Labels, AShorterTextLeavesNothingOfTheLongerOne)
{
    Backdrop();
    TextLabelClass label("123456", STYLE_FONT_8POINT, 20, 30);
    label.Draw_Self(true);
    label.Set_Text("7");
    EXPECT_TRUE(label.RedrawPending);
    EXPECT_TRUE(label.Draw_Self(false));
    std::vector<uint8_t> drawn = Pixels_Of(HiddenView);
    Backdrop();
    Print_Text_Style("7", 20, 30, GadgetScheme, 0, STYLE_FONT_8POINT);
    EXPECT_EQ(Pixels_Of(HiddenView), drawn);

    // Without a text only the saved background is put back.
    label.Set_Text(nullptr);
    label.Draw_Self(false);
    std::vector<uint8_t> restored = Pixels_Of(HiddenView);
    Backdrop();
    EXPECT_EQ(Pixels_Of(HiddenView), restored);
}

TEST_F(Labels, SizesFollowTheTextAndTheFont)
{
    TextLabelClass label("Credits", STYLE_FONT_8POINT, 20, 30);
    Print_Text_Style(nullptr, 0, 0, nullptr, 0, STYLE_FONT_8POINT);
    int height = CurrentFontHeight;
    int gap = LineGap;
    EXPECT_EQ(label.Width, Font_Text_Width("Credits"));
    EXPECT_EQ(label.Height, height);
    EXPECT_EQ(label.InputMask, 0u);
    label.Set_Text("Credits: 12345", true);
    Print_Text_Style(nullptr, 0, 0, nullptr, 0, STYLE_FONT_8POINT);
    EXPECT_EQ(label.Width, Font_Text_Width("Credits: 12345"));
    EXPECT_EQ(label.Height, height + gap);
    TextLabelClass fixed("x", STYLE_FONT_8POINT, 0, 0, 50, 12);
    EXPECT_EQ(fixed.Width, 50);
    EXPECT_EQ(fixed.Height, 12);
}

TEST_F(Labels, AlignmentAndEmptyRectangles)
{
    struct Case {
        const char* Name;
        TextPrintStyle Style;
        int Width;
        int PrintX;
    } cases[] = {
        {"left", STYLE_FONT_8POINT, 100, 10},
        {"centre", STYLE_FONT_8POINT | STYLE_CENTER, 100, 60},
        {"right", STYLE_FONT_8POINT | STYLE_RIGHT, 100, 109},
        // Nothing to save or restore: the label only prints.
        {"no width", STYLE_FONT_8POINT, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Backdrop();
        TextLabelClass label("42", c.Style, 10, 40, c.Width, 10);
        label.Draw_Self(true);
        EXPECT_EQ(label.Background.Is_Valid(), c.Width > 0);
        std::vector<uint8_t> drawn = Pixels_Of(HiddenView);
        Backdrop();
        Print_Text_Style("42", c.PrintX, 40, GadgetScheme, 0, c.Style);
        EXPECT_EQ(Pixels_Of(HiddenView), drawn);
    }
}

TEST_F(Labels, APlainLabelPrintsOverWhatIsThereAndIsCutAtItsWidth)
{
    Backdrop();
    std::vector<uint8_t> before = Pixels_Of(HiddenView);
    const char* text = "WWWWWWWWWWWWWWWW";
    PlainLabelClass label(text, 10, 50, &ColorSchemes[3], STYLE_FONT_8POINT);
    EXPECT_EQ(label.Width, 1);
    EXPECT_EQ(label.Height, 1);
    label.Draw_Self(true);
    int whole = Ink_Right(before, 50);
    EXPECT_GT(whole, 10 + 80);
    label.Set_Text("xy");
    EXPECT_FALSE(label.RedrawPending) << "the owner marks it";
    Backdrop();
    label.Set_Text(text);
    label.ClipWidth = 40;
    label.Draw_Self(true);
    int cut = Ink_Right(before, 50);
    EXPECT_LT(cut, 10 + 40);
    EXPECT_GT(cut, 10 + 20);
    // The backdrop under it stays where the text does not cover it.
    EXPECT_EQ(Get_View_Pixel(HiddenView, 200, 50), 7);
}

}  // namespace
