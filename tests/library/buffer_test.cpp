/*
 * Covers pixel buffers, the view ports attached to them, and the list that tracks their video
 * surfaces. Views are clamped to their buffer and block copies are clipped to it. A buffer in
 * video memory has an address only while locked, and a view's lock goes through its buffer, so the
 * two share one count. Tests that use DisplayTest also inject lost surfaces, failed restores and
 * refused creations to check how locks recover or fail.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display_fixture.h"
#include "library/buffer.h"
#include "library/draw.h"

namespace {

TEST(ViewPort, AttachClampsToTheBuffer)
{
    PixelBufferClass buffer(100, 50, nullptr, 0);
    // The first four numbers are requested, the last four expected. The corner is clamped first
    // and the size is then cut to what remains, so -5 moves to 0 and the full width of 10 is kept.
    struct Case {
        int X, Y, W, H, ViewX, ViewY, ViewW, ViewH;
    } cases[] = {
        {10, 5, 20, 10, 10, 5, 20, 10},
        {150, 70, 20, 10, 99, 49, 1, 1},   // corner beyond the buffer: last column and row
        {90, 0, 30, 10, 90, 0, 10, 10},    // width cut at the right edge
        {-5, -5, 10, 10, 0, 0, 10, 10},
    };
    for (const Case& c : cases) {
        ViewPortClass view(&buffer, c.X, c.Y, c.W, c.H);
        EXPECT_EQ(view.Get_XPos(), c.ViewX);
        EXPECT_EQ(view.Get_YPos(), c.ViewY);
        EXPECT_EQ(view.Get_Width(), c.ViewW);
        EXPECT_EQ(view.Get_Height(), c.ViewH);
        // Get_XAdd is the distance from the end of one view row to the start of the next: a view
        // 20 wide in a buffer 100 wide skips 80.
        EXPECT_EQ(view.Get_XAdd(), 100 - c.ViewW);
        // For the first case the view starts 10 + 5 * 100 = 510 bytes into the buffer.
        EXPECT_EQ(view.Get_Offset(), buffer.Get_Offset() + c.ViewX + c.ViewY * 100);
    }
    // On the buffer itself Attach does nothing and Reattach refuses.
    buffer.Attach(&buffer, 10, 10, 5, 5);
    EXPECT_EQ(buffer.Get_Width(), 100);
    EXPECT_FALSE(buffer.Reattach(1, 1, 2, 2));
}

TEST(ViewPort, CopiesToAndFromMemoryClipped)
{
    PixelBufferClass buffer(8, 8, nullptr, 0);
    // Each pixel holds its own index, so a copied value tells where it came from: 16 is column 0
    // of row 2.
    for (int i = 0; i < 64; ++i) buffer.Get_Offset()[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> out(16, 0xEE);
    // 4x4 starting at (-2, -1): only columns 0..1 and rows 0..2 exist.
    ViewPortClass::Copy_To_Memory(buffer, -2, -1, 4, 4, out.data(), 16);
    EXPECT_EQ(out[0], 0xEE);
    // Clipping keeps the layout of the 4x4 block: pixel (0, 0) lands at column 2, row 1 of the
    // memory, and the places for pixels outside the buffer keep their fill.
    EXPECT_EQ(out[1 * 4 + 2], 0);
    EXPECT_EQ(out[1 * 4 + 3], 1);
    EXPECT_EQ(out[3 * 4 + 2], 16);
    std::vector<uint8_t> small(4, 0xEE);
    ViewPortClass::Copy_To_Memory(buffer, 0, 0, 4, 4, small.data(), 4);  // too small: nothing
    EXPECT_EQ(small[0], 0xEE);
    ViewPortClass::Copy_To_Memory(buffer, 20, 20, 4, 4, out.data(), 16);  // wholly outside
    std::vector<uint8_t> in(16, 99);
    // Of the 4x4 block at (6, 6) only columns and rows 6 and 7 exist. Pixel (7, 7) takes the new
    // value, and (7, 5), just above the block, keeps its 47.
    ViewPortClass::Copy_From_Memory(6, 6, 4, 4, in.data(), buffer);
    EXPECT_EQ(buffer.Get_Offset()[7 * 8 + 7], 99);
    EXPECT_EQ(buffer.Get_Offset()[5 * 8 + 7], 5 * 8 + 7);
}

using PixelBufferSurface = DisplayTest;

TEST_F(PixelBufferSurface, LocksCountAndReattachViews)
{
    PixelBufferClass page(640, 400, GBC_VIDEOMEM);
    ASSERT_NE(page.Get_DD_Surface(), nullptr);
    EXPECT_EQ(page.Get_Offset(), nullptr);
    ViewPortClass view(&page, 10, 20, 100, 50);
    ASSERT_TRUE(view.Lock());
    // The pointer is valid only between Lock and the last Unlock, so it is read after the view's
    // lock and compared before the release.
    uint8_t* first = view.Get_Offset();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(page.Get_Pitch(), 0);  // the surface's rows are longer than its width
    EXPECT_EQ(view.Stride(), 640 + page.Get_Pitch());
    EXPECT_EQ(first, page.Get_Offset() + 10 + 20 * view.Stride());
    ASSERT_TRUE(page.Lock());
    // The view's lock already counted on the page, so the page's own lock makes 2. The address
    // must outlive the first Unlock and vanish with the second.
    EXPECT_EQ(page.Get_LockCount(), 2);
    EXPECT_EQ(platform::Video_Surface_Locks(page.Get_DD_Surface()), 1);  // one platform lock
    page.Unlock();
    EXPECT_NE(page.Get_Offset(), nullptr);
    view.Unlock();
    EXPECT_EQ(page.Get_Offset(), nullptr);
    EXPECT_EQ(view.Get_Offset(), nullptr);

    AppInFocus = 0;
    EXPECT_FALSE(page.Lock());
    // A buffer in ordinary memory has no surface to lose, so its lock succeeds even without the
    // focus.
    PixelBufferClass plain(8, 8, nullptr, 0);
    EXPECT_TRUE(plain.Lock());
}

TEST_F(PixelBufferSurface, LostSurfaceIsRestoredOnceThenTheLockRetries)
{
    PixelBufferClass page(64, 64, GBC_VIDEOMEM);
    // The lambdas below capture nothing and so can count only in static variables. These outlive
    // the test body, hence the reset before use.
    static int lost_calls;
    static int failed_calls;
    lost_calls = failed_calls = 0;
    LostSurfaceCallback = [] { ++lost_calls; };
    RestoreFailedCallback = [] { ++failed_calls; };
    platform::Video_Lose_Surfaces();
    ASSERT_TRUE(page.Lock());
    page.Unlock();
    EXPECT_EQ(lost_calls, 1);
    EXPECT_EQ(TheSurfaceList.SurfacesRestored, 1);

    // The count is cleared so that the 0 expected below belongs to the failed restore and not to
    // the earlier success.
    TheSurfaceList.SurfacesRestored = 0;
    platform::Video_Lose_Surfaces();
    platform::Video_Faults().FailRestores = 5;
    EXPECT_FALSE(page.Lock());
    EXPECT_EQ(lost_calls, 2);
    EXPECT_EQ(failed_calls, 1);
    EXPECT_EQ(TheSurfaceList.SurfacesRestored, 0);

    // Without the focus nothing is restored.
    platform::Video_Faults().FailRestores = 0;
    // With the focus off, Restore_All must leave the surface lost, even though restores would now
    // succeed.
    TheSurfaceList.Set_Focus(0);
    TheSurfaceList.Restore_All();
    EXPECT_TRUE(platform::Video_Surface_Is_Lost(page.Get_DD_Surface()));
}

TEST_F(PixelBufferSurface, ReleaseUnlocksDownToZeroAndARefusedSurfaceFailsItsLocks)
{
    // The page is on the heap so that it can be deleted with two locks still held. Afterwards its
    // surface pointer serves only as a value to look up in the list.
    auto* page = new PixelBufferClass(32, 32, GBC_VIDEOMEM);
    platform::VideoSurface* surface = page->Get_DD_Surface();
    ASSERT_TRUE(page->Lock());
    ASSERT_TRUE(page->Lock());
    EXPECT_TRUE(TheSurfaceList.Is_Listed(surface));
    delete page;
    EXPECT_FALSE(TheSurfaceList.Is_Listed(surface));

    platform::Video_Faults().RefuseCreations = 1;
    PixelBufferClass refused(32, 32, GBC_VIDEOMEM);
    EXPECT_EQ(refused.Get_DD_Surface(), nullptr);
    EXPECT_FALSE(refused.Lock());
}

TEST(SurfaceList, ListsOnceAndDropsPastTwenty)
{
    SurfaceListClass list;
    // Makes distinct addresses, 16 bytes apart, that point to no real surface. They may be stored
    // and compared but must never be dereferenced.
    auto fake = [](int i) { return reinterpret_cast<platform::VideoSurface*>(static_cast<uintptr_t>(0x1000 + i * 16)); };
    list.Add_Surface(fake(0));
    list.Add_Surface(fake(0));
    int used = 0;
    for (auto* slot : list.Surface) used += slot != nullptr;
    EXPECT_EQ(used, 1);
    // Surface 0 already holds a slot, so surfaces 1 to 19 fill the other places and 20 to 24 are
    // dropped silently.
    for (int i = 1; i < 25; ++i) list.Add_Surface(fake(i));
    EXPECT_TRUE(list.Is_Listed(fake(19)));
    EXPECT_FALSE(list.Is_Listed(fake(20)));
    list.Remove_Surface(fake(3));
    EXPECT_FALSE(list.Is_Listed(fake(3)));
}

}  // namespace
