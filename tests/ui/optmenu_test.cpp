// The in-game options menu's box geometry.
#include "ui/optmenu.h"

#include <gtest/gtest.h>

#include "library/buffer.h"
#include "ui/options.h"

namespace {

TEST(OptionsMenuLayout, TheBoxIsCentredOnTheVisibleView)
{
    struct Case {
        int Width;
        int Height;
        int X;
        int Y;
    };
    // The division truncates toward zero, also for a view narrower than the
    // box.
    const Case cases[] = {{640, 400, 96, 100}, {641, 401, 96, 100}, {320, 200, -64, 0}};
    for (const Case& test : cases) {
        PixelBufferClass page(test.Width, test.Height, nullptr);
        VisibleView.Attach(&page, 0, 0, test.Width, test.Height);
        PlayerOptionsClass options;
        EXPECT_EQ(options.OptionWidth, 0);
        Set_Options_Menu_Layout(options);
        EXPECT_EQ(options.OptionX, test.X) << test.Width;
        EXPECT_EQ(options.OptionY, test.Y) << test.Height;
        EXPECT_EQ(options.OptionWidth, 448);
        EXPECT_EQ(options.OptionHeight, 200);
        EXPECT_EQ(options.OptionButtonHeight, 18);
        EXPECT_EQ(options.OptionButtonTop, 42);
        EXPECT_EQ(options.OptionBottomRow, 162);
        VisibleView.Attach(&VisiblePage, 0, 0, 640, 480);
    }
}

}  // namespace
