/*
 * Draws lines, fills, remaps and blits into small 8-bit buffers and checks the result pixel by
 * pixel. The first tests work on plain memory buffers and need no display. The SurfaceDrawing
 * tests use the fixture's headless display to hold display-memory pages against memory ones, or to
 * find out which path drew. A display-memory page has to be locked around direct pixel access such
 * as Picture, while the view wrappers are called on an unlocked page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_fixture.h"
#include "library/draw.h"
#include "library/hooks.h"

namespace {

// The pixels of a view as rows of characters: '.' for 0, else 'a' + colour - 1.
std::string Picture(ViewPortClass& view)
{
    std::string out;
    for (int y = 0; y < view.Get_Height(); ++y) {
        for (int x = 0; x < view.Get_Width(); ++x) {
            int c = Get_Pixel(view, x, y);
            // Colour 1 gives 'a' and 15 gives 'o'; the letters last up to colour 26, so tests that
            // compare pictures keep their colours low.
            out += c == 0 ? '.' : static_cast<char>('a' + c - 1);
        }
        out += '\n';
    }
    return out;
}

TEST(Drawing, LinesClipAndDrawFromTheUpperEnd)
{
    PixelBufferClass a(16, 8, nullptr, 0);
    PixelBufferClass b(16, 8, nullptr, 0);
    Clear_View(a, 0);
    Draw_Line(a, -10, 5, 20, 5, 1);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(Get_Pixel(a, x, 5), 1);
    Clear_View(a, 0);
    Clear_View(b, 0);
    Draw_Line(a, 0, 0, 9, 3, 2);
    // The same line with its ends swapped has to cover the same pixels. It drops 3 rows over 10
    // columns, in runs of 2, 3, 3 and 2, and stepping from the other end could round those runs
    // differently.
    Draw_Line(b, 9, 3, 0, 0, 2);
    EXPECT_EQ(Picture(a), Picture(b));
    EXPECT_EQ(Picture(a),
              "bb..............\n"
              "..bbb...........\n"
              ".....bbb........\n"
              "........bb......\n"
              "................\n"
              "................\n"
              "................\n"
              "................\n");
    Clear_View(a, 0);
    Draw_Line(a, -4, -4, 20, 20, 3);  // a diagonal cut at both ends
    // The buffer is only 8 rows high, so the bottom edge ends the diagonal at (7, 7), well before
    // the right edge would.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Get_Pixel(a, i, i), 3);
    Clear_View(a, 0);
    Draw_Line(a, -5, -1, 30, -1, 3);  // wholly above
    EXPECT_EQ(Picture(a).find('c'), std::string::npos);
}

TEST(Drawing, FillRectCases)
{
    struct Case {
        int X1, Y1, X2, Y2;
        int Left, Top, Right, Bottom;  // filled, inclusive; Left > Right for none
    } cases[] = {
        {2, 1, 5, 3, 2, 1, 5, 3},
        {5, 3, 2, 1, 2, 1, 5, 3},           // corners in any order
        {-3, -2, 1, 1, 0, 0, 1, 1},         // cut at the top left
        {10, 5, 40, 40, 10, 5, 15, 7},      // cut at the bottom right
        {-10, 0, -1, 3, 1, 0, 0, 0},        // wholly left: nothing
        {65536 + 5, 0, 6, 0, 5, 0, 6, 0},   // read as 16-bit values
        {16, 0, 20, 3, 1, 0, 0, 0},
    };
    PixelBufferClass buffer(16, 8, nullptr, 0);
    for (const Case& c : cases) {
        Clear_View(buffer, 0);
        Fill_Rect(buffer, c.X1, c.Y1, c.X2, c.Y2, 7);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                // An empty case has Left 1 and Right 0, which no x can satisfy, so it needs no
                // branch of its own. In the 16-bit case 65541 is cut to 5, and columns 5 and 6 of
                // row 0 are filled.
                bool inside = x >= c.Left && x <= c.Right && y >= c.Top && y <= c.Bottom;
                ASSERT_EQ(Get_Pixel(buffer, x, y), inside ? 7 : 0)
                    << "fill " << c.X1 << "," << c.Y1 << "-" << c.X2 << "," << c.Y2 << " at " << x << "," << y;
            }
        }
    }
}

TEST(Drawing, PixelsRemapAndClipping)
{
    PixelBufferClass buffer(8, 8, nullptr, 0);
    Clear_View(buffer, 1);
    Put_Pixel(buffer, -1, 0, 9);
    Put_Pixel(buffer, 8, 0, 9);
    // The view is full of 1s, so a 0 can only be the answer for a point outside it, not a stored
    // pixel.
    EXPECT_EQ(Get_Pixel(buffer, -1, 0), 0);
    EXPECT_EQ(Get_Pixel(buffer, 0, 8), 0);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i + 1);
    // The last two numbers are a width and a height: columns -2 to 1 and rows 6 to 9, of which
    // columns 0 to 1 and rows 6 to 7 lie in the view. Read as a far corner, they would also change
    // (2, 7).
    Remap_View_Rect(buffer, -2, 6, 4, 10, table);
    EXPECT_EQ(Get_Pixel(buffer, 1, 7), 2);
    EXPECT_EQ(Get_Pixel(buffer, 2, 7), 1);
    EXPECT_EQ(Get_Pixel(buffer, 1, 5), 1);

    int x = -5, y = -5, w = 10, h = 10;
    // The rectangle is changed in place. The result is 1 when it was cut, 0 when it already fitted
    // and -1 when nothing of it lies inside.
    EXPECT_EQ(Clip_Rect(x, y, w, h, 100, 100), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 5);
    x = 10, y = 10, w = 10, h = 10;
    EXPECT_EQ(Clip_Rect(x, y, w, h, 100, 100), 0);
    x = 200, y = 10;
    EXPECT_EQ(Clip_Rect(x, y, w, h, 100, 100), -1);
    x = 95, y = 0;
    EXPECT_EQ(Clip_Rect(x, y, w, h, 100, 100), 1);
    EXPECT_EQ(w, 5);

    x = 0, y = 5;
    // This rectangle is already inside, yet the answer is true because it touches the left edge.
    // At x 95 it is pushed back to 100 - 10 = 90, and only one clear of the edges gives false.
    EXPECT_TRUE(Keep_Rect_Inside(x, y, 10, 10, 100, 100));
    x = 95, y = 5;
    EXPECT_TRUE(Keep_Rect_Inside(x, y, 10, 10, 100, 100));
    EXPECT_EQ(x, 90);
    x = 5, y = 5;
    EXPECT_FALSE(Keep_Rect_Inside(x, y, 10, 10, 100, 100));
}

TEST(Drawing, BlitsOverlapClipAndSkipColourZero)
{
    PixelBufferClass buffer(16, 8, nullptr, 0);
    auto pattern = [&] {
        for (int y = 0; y < 8; ++y) {
            // The values run from 1 to 128 without a repeat, so a copied pixel tells which source
            // pixel it came from.
            for (int x = 0; x < 16; ++x) Put_Pixel(buffer, x, y, y * 16 + x + 1);
        }
    };
    pattern();
    // Copying from the top would overwrite row 1 before it was read and smear row 0 down the
    // buffer.
    Blit_View(buffer, buffer, 0, 0, 0, 1, 16, 7, false);  // one row down: backward
    for (int y = 1; y < 8; ++y) EXPECT_EQ(Get_Pixel(buffer, 4, y), (y - 1) * 16 + 5);
    pattern();
    Blit_View(buffer, buffer, 0, 1, 0, 0, 16, 7, false);  // one row up: forward
    for (int y = 0; y < 7; ++y) EXPECT_EQ(Get_Pixel(buffer, 4, y), (y + 1) * 16 + 5);

    PixelBufferClass wide(60, 2, nullptr, 0);
    PixelBufferClass target(80, 2, nullptr, 0);
    for (int x = 0; x < 60; ++x) Put_Pixel(wide, x, 0, x + 1);
    Clear_View(target, 0);
    // Cutting ten columns off the source's left moves the target start by ten as well, from 5 to
    // 15, and leaves 40 of the 50 columns.
    Blit_View(wide, target, -10, 0, 5, 0, 50, 1, false);
    EXPECT_EQ(Get_Pixel(target, 14, 0), 0);
    EXPECT_EQ(Get_Pixel(target, 15, 0), 1);   // source column 0 at dx + 10
    EXPECT_EQ(Get_Pixel(target, 54, 0), 40);  // source column 39 at dx + 49
    EXPECT_EQ(Get_Pixel(target, 55, 0), 0);

    Clear_View(target, 9);
    Put_Pixel(wide, 3, 0, 0);
    Blit_View(wide, target, 0, 0, 0, 0, 8, 1, true);
    EXPECT_EQ(Get_Pixel(target, 3, 0), 9);
    EXPECT_EQ(Get_Pixel(target, 4, 0), 5);
}

using SurfaceDrawing = DisplayTest;

// The display's fill and blit and the software ones give the same pixels.
TEST_F(SurfaceDrawing, HardwareAndSoftwarePathsAgree)
{
    PixelBufferClass hard(64, 48, GBC_VIDEOMEM);
    PixelBufferClass soft(64, 48, nullptr, 0);
    // The views sit inside their pages with a margin all round, and whole pages are compared, so
    // drawing that spills out of a view shows up too.
    ViewPortClass hard_view(&hard, 8, 4, 40, 30);
    ViewPortClass soft_view(&soft, 8, 4, 40, 30);
    struct Fill {
        int X1, Y1, X2, Y2;
    } fills[] = {{-20, -20, 50, 50}, {39, 29, 0, 0}, {60, 10, -5, 45}, {10, 10, 45, 45}, {-40, 0, -3, 50}};
    for (const Fill& f : fills) {
        Clear_View_Locked(hard, 0);
        Clear_View(soft, 0);
        Fill_View_Rect(hard_view, f.X1, f.Y1, f.X2, f.Y2, 5);
        Fill_View_Rect(soft_view, f.X1, f.Y1, f.X2, f.Y2, 5);
        ASSERT_TRUE(hard.Lock());
        EXPECT_EQ(Picture(hard), Picture(soft)) << f.X1 << "," << f.Y1 << "-" << f.X2 << "," << f.Y2;
        hard.Unlock();
    }
    // Blits between surface views, clipped alike.
    PixelBufferClass hard_source(64, 48, GBC_VIDEOMEM);
    PixelBufferClass soft_source(64, 48, nullptr, 0);
    ASSERT_TRUE(hard_source.Lock());
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Values 0 to 15 include the colour that the blit skips and stay within Picture's
            // letters.
            Put_Pixel(hard_source, x, y, (x * 7 + y) & 15);
            Put_Pixel(soft_source, x, y, (x * 7 + y) & 15);
        }
    }
    hard_source.Unlock();
    // On a ground of 3, a skipped zero shows as 'c' and a wrongly copied one as '.'.
    Clear_View_Locked(hard, 3);
    Clear_View(soft, 3);
    Blit_View_To_View(hard_source, hard_view, -6, 2, 30, -3, 20, 40, true);
    Blit_View_To_View(soft_source, soft_view, -6, 2, 30, -3, 20, 40, true);
    ASSERT_TRUE(hard.Lock());
    EXPECT_EQ(Picture(hard), Picture(soft));
    hard.Unlock();
}

TEST_F(SurfaceDrawing, LargeFillsGoToTheDisplaySmallOnesAreDrawn)
{
    // Without the focus the software path cannot lock, so what is filled
    // shows which path ran.
    PixelBufferClass page(64, 64, GBC_VIDEOMEM);
    Clear_View_Locked(page, 0);
    AppInFocus = 0;
    Fill_View_Rect(page, 0, 0, 32, 31, 4);  // 32 x 31 = 992: software, refused
    // Size goes by the corners as given, before clipping: only rows 40 to 63 are on the page, yet
    // 32 x 32 counts. It is also the plain difference of the corners, since the fill above covers
    // 33 x 32 = 1056 pixels inclusively and still counts as 992.
    Fill_View_Rect(page, 0, 40, 32, 72, 6);  // 32 x 32 = 1024: display
    AppInFocus = 1;
    EXPECT_EQ(Get_View_Pixel(page, 0, 0), 0);
    EXPECT_EQ(Get_View_Pixel(page, 32, 63), 6);
    // Starting from the current hooks changes just this one. The fixture does not put hooks back,
    // so the saved set has to be restored below.
    LibraryHooks no_fills = Library_Hooks();
    no_fills.HardwareFills = [] { return 0; };
    LibraryHooks saved = Set_Library_Hooks(no_fills);
    Clear_View_Locked(page, 0);
    AppInFocus = 0;
    Fill_View_Rect(page, 0, 0, 63, 63, 6);
    AppInFocus = 1;
    Set_Library_Hooks(saved);
    // The fill was large enough for the display, but the hook sent it to the software path, which
    // could not lock without the focus.
    EXPECT_EQ(Get_View_Pixel(page, 5, 5), 0);
}

TEST_F(SurfaceDrawing, RectangleOutlineThroughTheWrappers)
{
    PixelBufferClass page(8, 6, GBC_VIDEOMEM);
    Clear_View_Locked(page, 0);
    Draw_Rect(page, 1, 1, 6, 4, 2);
    ASSERT_TRUE(page.Lock());
    EXPECT_EQ(Picture(page),
              "........\n"
              ".bbbbbb.\n"
              ".b....b.\n"
              ".b....b.\n"
              ".bbbbbb.\n"
              "........\n");
    page.Unlock();
    // The test's own lock is released by now, so a count above 0 would mean that a wrapper kept
    // one.
    EXPECT_EQ(page.Get_LockCount(), 0);
}

}  // namespace
