/*
 * Checks the display manager's result boxes, mode setting, capability queries, blit and vertical
 * blank probes, and palette. Failures are switched on through platform::Video_Faults, and message
 * boxes go to a hook that records them. Much of the state is global, so the order within a test
 * matters, and hooks and flags are put back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "display_fixture.h"
#include "library/ddraw.h"
#include "library/palette.h"

namespace {

std::string LastBox;
unsigned LastStyle = 0;
// Keeps the last box as "caption|text" and answers OK, so a test can compare the box without
// anyone pressing a button.
int Box_Hook(const char* caption, const char* text, unsigned style)
{
    LastBox = std::string(caption) + "|" + text;
    LastStyle = style;
    return platform::IDOK;
}

using DisplayManager = DisplayTest;

TEST_F(DisplayManager, ResultBoxes)
{
    auto old = platform::Set_Message_Box_Hook(Box_Hook);
    LastBox.clear();
    // Success is silent unless the second argument asks for a box.
    EXPECT_EQ(Show_DirectDraw_Result(0, false), 0);
    EXPECT_TRUE(LastBox.empty());
    Show_DirectDraw_Result(0, true);
    EXPECT_EQ(LastBox, "Note|Direct Draw request went ok.");
    EXPECT_EQ(LastStyle, platform::MB_ICONWARNING);
    Show_DirectDraw_Result(platform::VIDEO_ERR_SURFACELOST, false);
    EXPECT_NE(LastBox.find("the surface memory is gone"), std::string::npos);
    Show_DirectDraw_Result(3, false);  // a reference count from a release
    EXPECT_EQ(LastBox, "Note|Unrecognised Direct Draw result code: 3");
    // An unknown code is shown by its low 16 bits: 0x8876FFFF gives 0xFFFF, which is 65535.
    Show_DirectDraw_Result(static_cast<int32_t>(0x8876FFFFu), false);
    EXPECT_EQ(LastBox, "Note|Unrecognised Direct Draw result code: 65535");
    platform::Set_Message_Box_Hook(old);
}

TEST_F(DisplayManager, ModeFallbackCapsAndMemory)
{
    // Only modes 400 lines high are refused, so the 480-line mode below can still be set.
    platform::Video_Faults().RefuseModeHeight = 400;
    EXPECT_FALSE(Set_Video_Mode(640, 400, 8));
    EXPECT_FALSE(TheDirectDraw);
    EXPECT_TRUE(Set_Video_Mode(640, 480, 8));
    // The mask includes the no-assist bit, so the comparison also demands that it is clear.
    EXPECT_EQ(Get_Video_Hardware_Caps() & (VIDEO_BLITTER | VIDEO_COLOR_FILL | VIDEO_NO_HARDWARE_ASSIST),
              VIDEO_BLITTER | VIDEO_COLOR_FILL);
    // At 8 bits a pixel, room for at least one 640 x 400 page.
    EXPECT_GE(Get_Free_Video_Memory(), 640u * 400u);
    auto old = platform::Set_Message_Box_Hook(Box_Hook);
    platform::Video_Faults().CapsQueryFails = true;
    LastBox.clear();
    EXPECT_EQ(Get_Video_Hardware_Caps(), 0u);
    EXPECT_FALSE(LastBox.empty());
    EXPECT_EQ(Get_Free_Video_Memory(), 0u);
    platform::Set_Message_Box_Hook(old);
    Restore_Video_Mode();
    EXPECT_EQ(Get_Video_Hardware_Caps(), 0u);
}

TEST_F(DisplayManager, OverlapTestAndVerticalBlank)
{
    EXPECT_EQ(OverlapBlitWorks, 1);
    platform::Video_Faults().SmearOverlappingBlits = true;
    // Probes again with smearing switched on; the flag must drop from 1 to 0.
    Test_Overlapped_Blit();
    EXPECT_EQ(OverlapBlitWorks, 0);
    VBlankWaitWorks = 1;
    Wait_Vertical_Blank();
    EXPECT_EQ(VBlankWaitWorks, 1);
    platform::Video_Faults().VBlankUnsupported = true;
    // A wait that is not supported clears the flag, so it is set to 1 again at the end.
    Wait_Vertical_Blank();
    EXPECT_EQ(VBlankWaitWorks, 0);
    VBlankWaitWorks = 1;
}

TEST_F(DisplayManager, PaletteGoesToTheHardwareShiftedAndComesBackAfterARestore)
{
    PixelBufferClass visible(640, 400, GBC_VISIBLE | GBC_VIDEOMEM);
    ASSERT_EQ(PrimarySurface, visible.Get_DD_Surface());
    // Cleared so that the true found below must come from Set_Palette.
    PaletteAttached = false;
    PaletteClass palette(RGBClass(63, 32, 1));
    Set_Palette(palette);
    EXPECT_TRUE(PaletteAttached);
    platform::VideoColour shown[256];
    platform::Video_Get_Palette(shown);
    // Components go from 6 to 8 bits by a shift of two: 63 becomes 252, 32 becomes 128 and 1
    // becomes 4.
    EXPECT_EQ(shown[9].Red, 252);
    EXPECT_EQ(shown[9].Green, 128);
    EXPECT_EQ(shown[9].Blue, 4);
    // A restore puts the active palette back.
    platform::VideoColour other[256] = {};
    // Blacks out the hardware palette first, so the 252 read after the restore can only have been
    // put back by it.
    platform::Video_Set_Palette(0, 256, other);
    platform::Video_Lose_Surfaces();
    TheSurfaceList.Restore_All();
    TheSurfaceList.SurfacesRestored = 0;  // the game takes the flag; later tests start clear
    platform::Video_Get_Palette(shown);
    EXPECT_EQ(shown[9].Red, 252);
    EXPECT_EQ(Wait_Blit_Done(), platform::VIDEO_OK);
}

}  // namespace
