// The headless display: surfaces, fills, blits, colour key, presentation and
// the injected faults.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/video.h"
#include "platform/window.h"

namespace {

using namespace platform;

// Gives each test a headless 640 x 400 display at 8 bits, with a window and no faults set. Faults
// and window messages are state shared by the whole process, so both are cleared again afterwards.
class HeadlessVideo : public testing::Test {
protected:
    void SetUp() override
    {
        // Stops whatever an earlier test left running, and clears its faults before the start,
        // where one could refuse the mode.
        Video_Stop();
        Video_Reset_Faults();
        ASSERT_STREQ(Video_Start(false), "headless");
        ASSERT_TRUE(Create_Main_Window("test", 640, 400));
        ASSERT_EQ(Video_Set_Mode(640, 400, 8), VIDEO_OK);
    }
    void TearDown() override
    {
        Video_Stop();
        Video_Reset_Faults();
        Clear_Window_Messages();
    }

    // Locks and unlocks around a single pixel, so it also needs a surface that isn't lost. It
    // returns a value, which rules out the ASSERT macros here.
    static uint8_t At(VideoSurface* s, int x, int y)
    {
        uint8_t* p = nullptr;
        int32_t pitch = 0;
        EXPECT_EQ(Video_Lock_Surface(s, &p, &pitch), VIDEO_OK);
        uint8_t v = p[y * pitch + x];
        Video_Unlock_Surface(s);
        return v;
    }
    // Gives every pixel of a surface up to 16 x 16 its own value, y * 16 + x, so a misplaced pixel
    // shows where it came from: 35 is column 3 of row 2.
    static void Pattern(VideoSurface* s)
    {
        uint8_t* p = nullptr;
        int32_t pitch = 0;
        ASSERT_EQ(Video_Lock_Surface(s, &p, &pitch), VIDEO_OK);
        for (int y = 0; y < Video_Surface_Height(s); ++y) {
            for (int x = 0; x < Video_Surface_Width(s); ++x) p[y * pitch + x] = static_cast<uint8_t>(y * 16 + x);
        }
        Video_Unlock_Surface(s);
    }
};

TEST_F(HeadlessVideo, ModesAndPrimary)
{
    EXPECT_EQ(Video_Set_Mode(800, 600, 8), VIDEO_ERR_INVALIDMODE);
    EXPECT_EQ(Video_Set_Mode(640, 400, 16), VIDEO_ERR_INVALIDMODE);
    // The size asked for is ignored: a primary surface takes that of the mode, 640 x 400.
    VideoSurface* primary = Video_Create_Surface(true, 1, 1);
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(Video_Surface_Width(primary), 640);
    EXPECT_EQ(Video_Surface_Height(primary), 400);
    EXPECT_TRUE(Video_Surface_In_Video_Memory(primary));
    int32_t result = 0;
    EXPECT_EQ(Video_Create_Surface(true, 0, 0, &result), nullptr);
    EXPECT_EQ(result, VIDEO_ERR_PRIMARYSURFACEALREADYEXISTS);
    // Refuses modes by their height, so the mode that worked in SetUp now fails while 480 lines
    // still go through.
    Video_Faults().RefuseModeHeight = 400;
    EXPECT_EQ(Video_Set_Mode(640, 400, 8), VIDEO_ERR_INVALIDMODE);
    EXPECT_EQ(Video_Set_Mode(640, 480, 8), VIDEO_OK);
    EXPECT_TRUE(Video_Surface_Is_Lost(primary));  // a mode change takes the memory away
    // Restoring also fits the primary to the new mode, hence 480 lines below.
    EXPECT_EQ(Video_Restore_Surface(primary), VIDEO_OK);
    EXPECT_EQ(Video_Surface_Height(primary), 480);
}

TEST_F(HeadlessVideo, LocksNestAndKeepThePixelsInPlace)
{
    VideoSurface* s = Video_Create_Surface(false, 13, 5);
    ASSERT_NE(s, nullptr);
    uint8_t* first = nullptr;
    uint8_t* second = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(Video_Lock_Surface(s, &first, &pitch), VIDEO_OK);
    EXPECT_GT(pitch, 13);  // rows are padded, as display memory is
    // The pitch may be left out by passing null.
    ASSERT_EQ(Video_Lock_Surface(s, &second, nullptr), VIDEO_OK);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Video_Surface_Locks(s), 2);
    EXPECT_EQ(Video_Unlock_Surface(s), VIDEO_OK);
    EXPECT_EQ(Video_Unlock_Surface(s), VIDEO_OK);
    // Two locks were taken and two given back; a third unlock is an error and not a count below
    // zero.
    EXPECT_EQ(Video_Unlock_Surface(s), VIDEO_ERR_NOTLOCKED);
}

TEST_F(HeadlessVideo, FillsExactlyTheRectangle)
{
    VideoSurface* s = Video_Create_Surface(false, 16, 8);
    // Rectangles are left, top, right, bottom, the last two excluded: this one covers columns 2 to
    // 4 of rows 1 and 2, six pixels.
    ASSERT_EQ(Video_Fill(s, VideoRect{2, 1, 5, 3}, 9), VIDEO_OK);
    int filled = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(At(s, x, y), inside ? 9 : 0) << x << "," << y;
            filled += inside;
        }
    }
    EXPECT_EQ(filled, 6);
    // On a surface of 16 x 8, in order: past the left edge, past the right, past the bottom,
    // empty, and with right before left.
    struct Bad {
        VideoRect Rect;
    } bad[] = {{{-1, 0, 4, 4}}, {{0, 0, 17, 4}}, {{0, 0, 4, 9}}, {{4, 0, 4, 4}}, {{5, 0, 4, 4}}};
    for (const Bad& b : bad) EXPECT_EQ(Video_Fill(s, b.Rect, 1), VIDEO_ERR_INVALIDRECT);
}

TEST_F(HeadlessVideo, BlitsOverlappingRectanglesBothWays)
{
    VideoSurface* s = Video_Create_Surface(false, 16, 8);
    Pattern(s);
    // One row down: every row takes the one above it.
    ASSERT_EQ(Video_Blit(s, VideoRect{0, 1, 16, 8}, s, VideoRect{0, 0, 16, 7}, false), VIDEO_OK);
    // Copying from the top down would read rows already overwritten and leave 3 everywhere; row 5
    // must hold 4 * 16 + 3 = 67.
    for (int y = 1; y < 8; ++y) EXPECT_EQ(At(s, 3, y), (y - 1) * 16 + 3);
    // The last blit changed the surface, so the pattern is drawn afresh before each direction.
    Pattern(s);
    // The opposite case: here copying from the bottom up would spread row 7 over the rest.
    ASSERT_EQ(Video_Blit(s, VideoRect{0, 0, 16, 7}, s, VideoRect{0, 1, 16, 8}, false), VIDEO_OK);
    for (int y = 0; y < 7; ++y) EXPECT_EQ(At(s, 3, y), (y + 1) * 16 + 3);
    Pattern(s);
    // Sideways within rows.
    ASSERT_EQ(Video_Blit(s, VideoRect{1, 0, 16, 8}, s, VideoRect{0, 0, 15, 8}, false), VIDEO_OK);
    // Row 2 moves one pixel right, so column 5 holds 36. A plain copy from left to right would
    // fill the row with 32.
    for (int x = 1; x < 16; ++x) EXPECT_EQ(At(s, x, 2), 2 * 16 + x - 1);
}

TEST_F(HeadlessVideo, BlitChecksRectanglesAndKeysTheSource)
{
    VideoSurface* a = Video_Create_Surface(false, 8, 8);
    VideoSurface* b = Video_Create_Surface(false, 8, 8);
    Pattern(a);  // pixel (0, 0) is colour 0
    ASSERT_EQ(Video_Fill(b, VideoRect{0, 0, 8, 8}, 77), VIDEO_OK);
    // The last argument turns keying on. No key has been set yet and colour 0 is skipped, so b
    // keeps its 77 at (0, 0).
    ASSERT_EQ(Video_Blit(b, VideoRect{0, 0, 2, 2}, a, VideoRect{0, 0, 2, 2}, true), VIDEO_OK);
    EXPECT_EQ(At(b, 0, 0), 77);
    EXPECT_EQ(At(b, 1, 0), 1);
    // 17 is the pattern's value at (1, 1). A new key replaces the old one, so colour 0 is copied
    // again.
    Video_Set_Colour_Key(a, 17);
    ASSERT_EQ(Video_Fill(b, VideoRect{0, 0, 8, 8}, 77), VIDEO_OK);
    ASSERT_EQ(Video_Blit(b, VideoRect{0, 0, 2, 2}, a, VideoRect{0, 0, 2, 2}, true), VIDEO_OK);
    EXPECT_EQ(At(b, 0, 0), 0);
    EXPECT_EQ(At(b, 1, 1), 77);  // colour 17 is now the key
    EXPECT_EQ(Video_Blit(b, VideoRect{0, 0, 9, 2}, a, VideoRect{0, 0, 9, 2}, false), VIDEO_ERR_INVALIDRECT);
    // Both rectangles lie inside their surfaces, but their sizes differ, and a blit doesn't scale.
    EXPECT_EQ(Video_Blit(b, VideoRect{0, 0, 4, 4}, a, VideoRect{0, 0, 2, 2}, false), VIDEO_ERR_NOSTRETCHHW);
}

TEST_F(HeadlessVideo, LostSurfacesRefuseWorkUntilRestored)
{
    VideoSurface* s = Video_Create_Surface(false, 8, 8);
    ASSERT_EQ(Video_Fill(s, VideoRect{0, 0, 8, 8}, 5), VIDEO_OK);
    uint8_t* p = nullptr;
    ASSERT_EQ(Video_Lock_Surface(s, &p, nullptr), VIDEO_OK);
    // Lost while locked, to show that the unlock reports the loss and yet lowers the count.
    Video_Lose_Surfaces();
    EXPECT_EQ(Video_Unlock_Surface(s), VIDEO_ERR_SURFACELOST);  // the lock is still given up
    EXPECT_EQ(Video_Surface_Locks(s), 0);
    EXPECT_EQ(Video_Lock_Surface(s, &p, nullptr), VIDEO_ERR_SURFACELOST);
    EXPECT_EQ(Video_Fill(s, VideoRect{0, 0, 8, 8}, 5), VIDEO_ERR_SURFACELOST);
    EXPECT_EQ(Video_Blit(s, VideoRect{0, 0, 1, 1}, s, VideoRect{1, 1, 2, 2}, false), VIDEO_ERR_SURFACELOST);
    EXPECT_EQ(Video_Blit_Status(s, true), VIDEO_ERR_SURFACELOST);
    // The next two restores fail and the third works, as for a caller that keeps trying.
    Video_Faults().FailRestores = 2;
    EXPECT_NE(Video_Restore_Surface(s), VIDEO_OK);
    EXPECT_NE(Video_Restore_Surface(s), VIDEO_OK);
    EXPECT_EQ(Video_Restore_Surface(s), VIDEO_OK);
    EXPECT_FALSE(Video_Surface_Is_Lost(s));
    EXPECT_EQ(At(s, 4, 4), 0);  // the contents went with the loss
}

TEST_F(HeadlessVideo, PlacementCreationAndCapabilityFaults)
{
    // Counts creations to refuse: the first fails with null and an error code, the second
    // succeeds.
    Video_Faults().RefuseCreations = 1;
    int32_t result = 0;
    EXPECT_EQ(Video_Create_Surface(false, 8, 8, &result), nullptr);
    EXPECT_NE(result, VIDEO_OK);
    VideoSurface* s = Video_Create_Surface(false, 8, 8);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(Video_Surface_In_Video_Memory(s));
    // Set before the surfaces concerned are created, as the placement is checked on new ones.
    Video_Faults().PrimaryInSystemMemory = true;
    Video_Faults().OffscreenInSystemMemory = true;
    EXPECT_FALSE(Video_Surface_In_Video_Memory(Video_Create_Surface(true, 0, 0)));
    VideoSurface* plain = Video_Create_Surface(false, 8, 8);
    EXPECT_FALSE(Video_Surface_In_Video_Memory(plain));

    VideoCaps caps;
    uint32_t free_before = 0;
    uint32_t free_after = 0;
    ASSERT_EQ(Video_Get_Caps(caps, free_before), VIDEO_OK);
    // Back to video memory, so that the 64 x 64 surface lowers the free amount reported.
    Video_Faults().OffscreenInSystemMemory = false;
    Video_Create_Surface(false, 64, 64);
    ASSERT_EQ(Video_Get_Caps(caps, free_after), VIDEO_OK);
    EXPECT_LT(free_after, free_before);
    Video_Faults().CapsQueryFails = true;
    EXPECT_NE(Video_Get_Caps(caps, free_after), VIDEO_OK);

    // Video memory runs out: later surfaces land in system memory.
    Video_Faults().CapsQueryFails = false;
    VideoCaps small;
    small.TotalVideoMemory = 0;
    Video_Set_Caps(small);
    EXPECT_FALSE(Video_Surface_In_Video_Memory(Video_Create_Surface(false, 8, 8)));

    EXPECT_EQ(Video_Wait_Vertical_Blank(), VIDEO_OK);
    Video_Faults().VBlankUnsupported = true;
    EXPECT_EQ(Video_Wait_Vertical_Blank(), VIDEO_ERR_UNSUPPORTED);
}

TEST_F(HeadlessVideo, SmearingCardCopiesOverlapForwardOnly)
{
    // A single pixel of 255 in the top left corner, the rest 0. A correct copy one row down would
    // put it in row 1 alone. With the fault set, each row is read after it has been overwritten,
    // so the 255 runs down the column and reaches row 5.
    VideoSurface* s = Video_Create_Surface(false, 8, 8);
    ASSERT_EQ(Video_Fill(s, VideoRect{0, 0, 1, 1}, 255), VIDEO_OK);
    Video_Faults().SmearOverlappingBlits = true;
    ASSERT_EQ(Video_Blit(s, VideoRect{0, 1, 8, 8}, s, VideoRect{0, 0, 8, 7}, false), VIDEO_OK);
    EXPECT_EQ(At(s, 0, 5), 255);
}

TEST_F(HeadlessVideo, PresentsOnLastUnlockPaletteChangeAndPump)
{
    VideoSurface* primary = Video_Create_Surface(true, 0, 0);
    VideoColour palette[256] = {};
    palette[7] = VideoColour{252, 128, 4, 0};
    uint64_t before = Video_Present_Count();
    ASSERT_EQ(Video_Set_Palette(0, 256, palette), VIDEO_OK);
    // A palette change is shown at once, without any lock or unlock of the primary.
    EXPECT_EQ(Video_Present_Count(), before + 1);

    uint8_t* p = nullptr;
    int32_t pitch = 0;
    ASSERT_EQ(Video_Lock_Surface(primary, &p, &pitch), VIDEO_OK);
    ASSERT_EQ(Video_Lock_Surface(primary, &p, &pitch), VIDEO_OK);
    // Written while two locks are held; only the second unlock presents it.
    p[3 * pitch + 2] = 7;
    Video_Unlock_Surface(primary);
    EXPECT_EQ(Video_Present_Count(), before + 1);  // still locked once
    Video_Unlock_Surface(primary);
    EXPECT_EQ(Video_Present_Count(), before + 2);
    std::vector<uint32_t> shown;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(Video_Read_Shown_Pixels(shown, w, h));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 400);
    // Colour 7 through the palette as red, green, blue: 252, 128, 4 is FC, 80, 04. The pixels read
    // back have no padding, so a row is 640 long and not the pitch.
    EXPECT_EQ(shown[3 * 640 + 2], 0xFC8004u);
    EXPECT_EQ(shown[0], 0u);

    // An unlock on another thread (the cursor's timer) waits for the pump.
    std::thread other([&] {
        uint8_t* q = nullptr;
        Video_Lock_Surface(primary, &q, nullptr);
        Video_Unlock_Surface(primary);
    });
    other.join();
    EXPECT_EQ(Video_Present_Count(), before + 2);
    Pump_Window_Events();
    EXPECT_EQ(Video_Present_Count(), before + 3);
    Pump_Window_Events();
    EXPECT_EQ(Video_Present_Count(), before + 3);  // nothing new to show
    // 200 + 57 is 257, one entry past the end of the palette.
    EXPECT_EQ(Video_Set_Palette(200, 57, palette), VIDEO_ERR_INVALIDPARAMS);
}

// Runs without the fixture, so it empties the shared queue itself, before and after; left full,
// the queue would refuse messages in later tests.
TEST(WindowQueue, KeepsOrderAndRefusesPastTheLimit)
{
    Clear_Window_Messages();
    EXPECT_TRUE(Post_Window_Message(WM_USER + 1, 2, -3));
    Post_Quit_Message(4);
    WindowMessage m{};
    // Passing false looks without taking, so the next call finds the same message.
    ASSERT_TRUE(Peek_Window_Message(m, false));
    EXPECT_EQ(m.Message, WM_USER + 1);
    ASSERT_TRUE(Peek_Window_Message(m, true));
    EXPECT_EQ(m.LParam, -3);
    ASSERT_TRUE(Peek_Window_Message(m, true));
    EXPECT_EQ(m.Message, WM_QUIT);
    // The exit code given to Post_Quit_Message arrives here, after the message posted before it.
    EXPECT_EQ(m.WParam, 4u);
    EXPECT_FALSE(Peek_Window_Message(m, true));
    // The queue is empty at this point, so exactly the limit fits and one more is refused.
    for (int i = 0; i < WINDOW_QUEUE_LIMIT; ++i) ASSERT_TRUE(Post_Window_Message(WM_USER, 0, i));
    EXPECT_FALSE(Post_Window_Message(WM_USER, 0, 0));
    Clear_Window_Messages();
}

}  // namespace
