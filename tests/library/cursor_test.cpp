// The software cursor on a headless primary surface: its timer on the
// manual clock for the behaviour, on real threads for the locking.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "display_fixture.h"
#include "library/cursor.h"
#include "library/shape.h"
#include "platform/timer.h"
#include "tools/datakit/shapewriter.h"

namespace {

// Outside the 1 to 150 that Pattern gives, so a cursor pixel is never mistaken for background.
constexpr uint8_t INK = 200;

// A cursor shape of width x height filled with INK, its shape set.
std::vector<uint8_t> Box_Set(int width, int height)
{
    datakit::Picture p(width, height, INK);
    return datakit::Write_Shape_Set({datakit::Write_Shape(p, true)});
}

// Background value for a page position, from 1 to 150. Neighbours differ by 3 across and 7 down
// (modulo 150), so a background restored one pixel off is noticed.
uint8_t Pattern(int x, int y)
{
    return static_cast<uint8_t>(1 + (x * 3 + y * 7) % 150);
}

// A visible 640 x 480 page filled with Pattern, and a 640 x 400 view that starts at page row 40.
// Pointer and cursor positions are in view coordinates while Pattern takes page ones, so the
// background at view (100, 100) is Pattern(100, 140). The shape vectors own the memory the
// cursor's shapes point into and must not change while a cursor uses them.
class Cursor : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        platform::Reset_Input_State();
        // The clock mode is chosen before any cursor exists, since the cursor's timer runs on that
        // clock.
        platform::Manual_Clock_Enable(Manual);
        ASSERT_TRUE(Set_Video_Mode(640, 480, 8));
        Page = std::make_unique<PixelBufferClass>(640, 480, GBC_VISIBLE);
        ASSERT_TRUE(Page->Lock());
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) Page->Get_Offset()[y * Page->Stride() + x] = Pattern(x, y);
        }
        Page->Unlock();
        View = std::make_unique<ViewPortClass>(Page.get(), 0, 40, 640, 400);
        Box = Box_Set(16, 16);
        // One pixel wider than the 48 that Make_Cursor allows.
        Wide = Box_Set(49, 10);
        Small = Box_Set(8, 8);
    }
    void TearDown() override
    {
        // Users go before what they use: the cursor holds the view and the view holds the page.
        // The cursor must also be gone before the clock changes mode.
        Mouse.reset();
        View.reset();
        Page.reset();
        platform::Manual_Clock_Enable(false);
        platform::Reset_Input_State();
        DisplayTest::TearDown();
    }
    // Leaves the cursor hidden with the 16 x 16 box and its hot spot at the top left corner; a
    // test calls Show_Mouse_Cursor to see it.
    void Make_Cursor()
    {
        Mouse = std::make_unique<MouseCursorClass>(View.get(), 48, 48);
        Set_Cursor_Shape(0, 0, Shape_From_Set(Box.data(), 0));
    }
    // A pixel of the view.
    uint8_t At(int x, int y)
    {
        EXPECT_TRUE(Page->Lock());
        uint8_t p = Page->Get_Offset()[(y + 40) * Page->Stride() + x];
        Page->Unlock();
        return p;
    }
    // Compares the whole page, including the rows above and below the view, so drawing outside the
    // view counts as a difference. A failed lock also gives false.
    bool Page_Is_Pattern()
    {
        if (!Page->Lock()) return false;
        bool same = true;
        for (int y = 0; y < 480 && same; ++y) {
            for (int x = 0; x < 640 && same; ++x) same = Page->Get_Offset()[y * Page->Stride() + x] == Pattern(x, y);
        }
        Page->Unlock();
        return same;
    }
    static void Tick(int ms = 16) { platform::Manual_Clock_Advance(static_cast<unsigned>(ms)); }

    // SetUp reads this, so a derived fixture has to change it in its constructor.
    bool Manual = true;
    std::unique_ptr<PixelBufferClass> Page;
    std::unique_ptr<ViewPortClass> View;
    std::unique_ptr<MouseCursorClass> Mouse;
    std::vector<uint8_t> Box, Wide, Small;
};

TEST_F(Cursor, HiddenUntilShownAndCounted)
{
    platform::Set_Pointer_Position(100, 100);
    Make_Cursor();
    EXPECT_EQ(TheMouseCursor, Mouse.get());
    // The count starts at 1, so a single show brings up a new cursor.
    EXPECT_EQ(Mouse_Hide_Count(), 1);
    Tick(50);
    EXPECT_EQ(At(100, 100), Pattern(100, 140)) << "a new cursor is hidden";
    Show_Mouse_Cursor();
    // Shown at once, without a tick. The 16-pixel box at 100 covers 100 to 115, and 116 is
    // background again.
    EXPECT_EQ(At(100, 100), INK);
    EXPECT_EQ(At(115, 115), INK);
    EXPECT_EQ(At(116, 100), Pattern(116, 140));
    Hide_Mouse_Cursor();
    Hide_Mouse_Cursor();
    EXPECT_TRUE(Page_Is_Pattern());
    Show_Mouse_Cursor();
    EXPECT_TRUE(Page_Is_Pattern()) << "two hides need two shows";
    Show_Mouse_Cursor();
    EXPECT_EQ(At(100, 100), INK);
    Show_Mouse_Cursor();
    EXPECT_EQ(Mouse_Hide_Count(), 0) << "never below 0";
    Mouse.reset();
    EXPECT_EQ(TheMouseCursor, nullptr);
    EXPECT_EQ(Mouse_Hide_Count(), 0);
}

TEST_F(Cursor, TimerFollowsThePointer)
{
    platform::Set_Pointer_Position(100, 100);
    Make_Cursor();
    Show_Mouse_Cursor();
    platform::Set_Pointer_Position(300, 200);
    Tick();
    EXPECT_EQ(At(100, 100), Pattern(100, 140)) << "the old place restored";
    EXPECT_EQ(At(300, 200), INK);
    int x = 0, y = 0;
    Mouse->Get_Saved_Position(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);

    // A pointer that does not move: nothing is drawn.
    ASSERT_TRUE(Page->Lock());
    // A mark put by hand on a cursor pixel: a redraw would turn it back into INK, so finding the 7
    // still there proves the timer left the page alone.
    Page->Get_Offset()[(200 + 40) * Page->Stride() + 300] = 7;
    Page->Unlock();
    Tick(100);
    EXPECT_EQ(At(300, 200), 7);

    // Without the focus, or while the page is locked, the timer waits.
    AppInFocus = 0;
    platform::Set_Pointer_Position(400, 300);
    Tick(50);
    AppInFocus = 1;
    EXPECT_NE(At(400, 300), INK);
    ASSERT_TRUE(Page->Lock());
    Tick(50);
    // Read through the lock already held here, not through At, which takes and releases its own.
    EXPECT_NE(Page->Get_Offset()[(300 + 40) * Page->Stride() + 400], INK);
    Page->Unlock();
    Tick();
    EXPECT_EQ(At(400, 300), INK);
    EXPECT_EQ(At(300, 201), Pattern(300, 241));
}

TEST_F(Cursor, ShapesAboveTheLimitAreRefused)
{
    platform::Set_Pointer_Position(10, 10);
    Make_Cursor();
    Show_Mouse_Cursor();
    void const* box = Shape_From_Set(Box.data(), 0);
    // The return value is the shape in use before the call. A refused shape returns the current
    // one too, so only the following call shows whether it was taken.
    EXPECT_EQ(Set_Cursor_Shape(0, 0, box), box) << "the current shape";
    EXPECT_EQ(Set_Cursor_Shape(0, 0, nullptr), box);
    EXPECT_EQ(Set_Cursor_Shape(0, 0, Shape_From_Set(Wide.data(), 0)), box);
    EXPECT_EQ(Set_Cursor_Shape(0, 0, Shape_From_Set(Small.data(), 0)), box) << "the wide one was not taken";
    // The 8 x 8 image at (10, 10) ends at 17; pixel 18 belonged to the box and must be background
    // again.
    EXPECT_EQ(At(17, 17), INK) << "the small one is drawn";
    EXPECT_EQ(At(18, 10), Pattern(18, 50)) << "and the box is gone";
    // The hot spot moves the image up and left of the pointer.
    Set_Cursor_Shape(4, 3, Shape_From_Set(Box.data(), 0));
    // With hot spot (4, 3) and the pointer at (10, 10) the image starts at 10 - 4 = 6 and 10 - 3 =
    // 7.
    EXPECT_EQ(At(6, 7), INK);
    EXPECT_EQ(At(5, 7), Pattern(5, 47));
    EXPECT_EQ(At(6, 6), Pattern(6, 46));
}

TEST_F(Cursor, AreaHidesWidenByTheImage)
{
    platform::Set_Pointer_Position(50, 50);
    Make_Cursor();
    Show_Mouse_Cursor();
    Hide_Cursor_Over_Area(100, 100, 200, 150);
    // The 16-pixel image moves the area's left and top edges from 100 to 84, so a pointer at 83
    // still shows and one at 84 hides.
    platform::Set_Pointer_Position(83, 84);
    Tick();
    EXPECT_EQ(At(83, 84), INK) << "just outside the widened area";
    platform::Set_Pointer_Position(84, 84);
    Tick();
    EXPECT_TRUE(Page_Is_Pattern()) << "inside: hidden";
    platform::Set_Pointer_Position(10, 10);
    Tick();
    EXPECT_TRUE(Page_Is_Pattern()) << "stays hidden after leaving";
    // Nested: the areas unite and only the last release shows.
    Hide_Cursor_Over_Area(300, 300, 310, 310);
    Release_Area_Hide();
    EXPECT_TRUE(Page_Is_Pattern());
    Release_Area_Hide();
    EXPECT_EQ(At(10, 10), INK);

    Hide_Cursor_Over_Area(0, 0, 20, 20);  // over the drawn cursor: hidden at once
    EXPECT_TRUE(Page_Is_Pattern());
    Release_Area_Hide();
    EXPECT_EQ(At(10, 10), INK);
    EXPECT_EQ(Mouse_Hide_Count(), 0);
}

TEST_F(Cursor, EdgesClipDrawingSavingAndRestoring)
{
    // Only 8 columns (632 to 639) and 4 rows (396 to 399) of the box fit in the view.
    platform::Set_Pointer_Position(632, 396);
    Make_Cursor();
    Show_Mouse_Cursor();
    EXPECT_EQ(At(639, 399), INK);
    EXPECT_EQ(At(631, 399), Pattern(631, 439));
    EXPECT_EQ(Page->Lock(), true);
    // View row 399 is page row 439, so page row 440 is the first one below the view.
    EXPECT_EQ(Page->Get_Offset()[440 * Page->Stride()], Pattern(0, 440)) << "nothing below the view";
    Page->Unlock();
    // The hot spot lies just past the 8 x 8 image. At pointer (3, 2) the image covers x from -5 to
    // 2 and y from -6 to 1, so (2, 1) is its last visible pixel.
    Set_Cursor_Shape(8, 8, Shape_From_Set(Small.data(), 0));
    platform::Set_Pointer_Position(3, 2);
    Tick();
    EXPECT_EQ(At(0, 0), INK);
    EXPECT_EQ(At(2, 1), INK);
    EXPECT_EQ(At(3, 1), Pattern(3, 41)) << "the image ends left of the hot spot";
    EXPECT_EQ(At(2, 2), Pattern(2, 42));
    Hide_Mouse_Cursor();
    EXPECT_TRUE(Page_Is_Pattern());
}

TEST_F(Cursor, DrawnIntoAPageBeforeItsCopy)
{
    std::vector<uint8_t> memory(640 * 400, 9);
    PixelBufferClass hidden(640, 400, memory.data(), 640 * 400);
    platform::Set_Pointer_Position(20, 30);
    Make_Cursor();
    Mouse->Draw_On_Page(hidden);
    EXPECT_EQ(memory[30 * 640 + 20], 9) << "a hidden cursor draws nothing";
    Show_Mouse_Cursor();
    // From this draw until the erase the timer must leave the cursor alone, which is why the
    // pointer move below changes nothing on the visible page.
    Mouse->Draw_On_Page(hidden);
    EXPECT_EQ(memory[30 * 640 + 20], INK);
    // The timer waits for the copy.
    platform::Set_Pointer_Position(60, 60);
    Tick(50);
    EXPECT_EQ(At(60, 60), Pattern(60, 100));
    Mouse->Erase_From_Page(hidden, false);
    EXPECT_EQ(memory[30 * 640 + 20], INK) << "the image stays for the frame loop to remove";
    Mouse->Erase_From_Page(hidden, true);
    EXPECT_EQ(memory[30 * 640 + 20], 9);
    // Every pixel must be back to the fill value, not just the image's corner.
    EXPECT_EQ(std::count(memory.begin(), memory.end(), 9), 640 * 400);
    Tick();
    EXPECT_EQ(At(60, 60), INK) << "the timer goes on after the copy";
}

class CursorThreads : public Cursor {
protected:
    // Set in the constructor because the inherited SetUp, which runs afterwards, picks the clock
    // from it; here the timer runs on a real thread.
    CursorThreads() { Manual = false; }
};

// The timer thread against the main thread's locks, hides and shape
// changes for a bounded time, with cursors made and destroyed under it.
TEST_F(CursorThreads, TimerAndMainThreadShareThePage)
{
    uint32_t state = 99;
    // A fixed-seed generator, so the sequence of actions repeats and only the thread timing
    // varies. The low 8 bits are dropped because they repeat with short periods.
    auto next = [&](int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
    };
    // Four cursors, each for at least 300 ms (some twenty timer ticks) and
    // 100 steps.
    for (int rounds = 0; rounds < 4; ++rounds) {
        Make_Cursor();
        Show_Mouse_Cursor();
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        for (int step = 0; step < 100 || std::chrono::steady_clock::now() < until; ++step) {
            // Positions from -10 to 649 and -10 to 409 take the pointer over all four edges of the
            // view.
            platform::Set_Pointer_Position(next(660) - 10, next(420) - 10);
            switch (next(6)) {
            case 0: {
                // Draw on the page as the game does: hidden first.
                Hide_Mouse_Cursor();
                ASSERT_TRUE(Page->Lock());
                int y = 40 + next(400);
                // Writes back the same pattern, so the whole-page check at the end of the round
                // still holds.
                for (int x = 0; x < 640; ++x) Page->Get_Offset()[y * Page->Stride() + x] = Pattern(x, y);
                Page->Unlock();
                Show_Mouse_Cursor();
                break;
            }
            case 1:
                // The left and top stay below 600 and 380, so the area is never inverted.
                Hide_Cursor_Over_Area(next(600), next(380), 620, 390);
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                Release_Area_Hide();
                break;
            case 2:
                Set_Cursor_Shape(next(8), next(8), Shape_From_Set((next(2) != 0 ? Box : Small).data(), 0));
                break;
            case 3:
                ASSERT_TRUE(View->Lock());
                ASSERT_TRUE(View->Unlock());
                break;
            default:
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                break;
            }
        }
        // The cursor has to be off the page before the comparison, or its own pixels would fail
        // it.
        Hide_Mouse_Cursor();
        ASSERT_TRUE(Page_Is_Pattern()) << "round " << rounds;
        // Destroyed here and not left to the next Make_Cursor, whose assignment would build the
        // new cursor before the old one was gone.
        Mouse.reset();
    }
}

}  // namespace
