#include <gtest/gtest.h>

#include "library/buffer.h"
#include "library/draw.h"
#include "library/textwin.h"

namespace {

TEST(TextWindows, SelectAndClearInEightPixelColumns)
{
    EXPECT_EQ(Select_Text_Window(0), 0);
    EXPECT_EQ(TextWindowWidth, 640);
    EXPECT_EQ(TextWindowForeground, 15);
    EXPECT_EQ(TextWindowBackground, 12);
    PixelBufferClass page(640, 400, nullptr, 0);
    Clear_View(page, 0);
    ViewPortClass* old = Set_Draw_Page(&page);
    Select_And_Clear_Text_Window(1);  // x 64 .. 2495 clipped to the view, y 75 .. 174
    EXPECT_EQ(Get_Pixel(page, 63, 100), 0);
    EXPECT_EQ(Get_Pixel(page, 64, 75), 12);
    EXPECT_EQ(Get_Pixel(page, 639, 174), 12);
    EXPECT_EQ(Get_Pixel(page, 100, 175), 0);
    EXPECT_EQ(Get_Pixel(page, 100, 74), 0);
    Set_Draw_Page(old);
    Select_Text_Window(0);
    Set_More_Prompt("go on", 5, 1, 2);
    Set_More_Prompt(nullptr, 0, 0, 0);
    EXPECT_STREQ(MorePromptText, "<MORE>");
    EXPECT_EQ(MorePromptWidth, 7);
}

}  // namespace
