/*
 * Drives the global Map one frame at a time and checks how far, which way and at what speed the
 * view scrolls when the mouse sits at a window edge. The fixture builds the timer, archives,
 * cursor and map state. Frame then feeds a mouse position to Map.Update, reads the move as the gap
 * between DesiredTacticalCoord and TacticalCoord, closes that gap and lets one tick pass. Speed is
 * carried between frames in Map.Inertia, so tests that compare several cases reset it and call
 * Place before each one. The last test covers how the scroll state is written to and read from a
 * saved record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "display/mapfixture.h"
#include "display/mouse.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "model/saveload.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "shell/lookups.h"
#include "support/testsupport.h"
#include "ui/options.h"

namespace {

// The whole map chain over a 126 x 126 playfield with the view below the
// tab bar, the data set's cursor shapes, the manual clock and the injected
// mouse buttons. Each frame the view takes up the position asked for (as
// the render would) and one system tick passes.
struct EdgeScroll : ::testing::Test {
    // Fixture is a member, so its setup has finished before this body changes Map. The working
    // directory is switched before the archives are opened, because they are named by relative
    // path, and the archives are open before the cursor shapes are retrieved.
    EdgeScroll() : Old(std::filesystem::current_path())
    {
        platform::Manual_Clock_Enable(true);
        platform::Reset_Input_State();
        // The pointer is not kept here; the destructor releases the timer through TheSystemTimer.
        new SystemTimerClass(60);
        Keys = new KeyboardClass();
        VisiblePage.Init(640, 400, nullptr, 0, 0);
        std::filesystem::current_path(testsupport::Data_Dir());
        Boot = std::make_unique<MixArchiveClass>("KORMVALE.MIX", nullptr);
        Hires = std::make_unique<MixArchiveClass>("HIRES.MIX", nullptr);
        Hires->Cache();
        Page = std::make_unique<PixelBufferClass>(640, 400, nullptr, 640 * 400);
        View = std::make_unique<ViewPortClass>(Page.get(), 0, 0, 640, 400);
        Cursor = std::make_unique<MouseCursorClass>(View.get(), 48, 48);
        MouseClass::Reset_Shapes();
        CursorShapes = MixArchiveClass::Retrieve("MOUSE.SHP");
        Map.Override_Mouse_Shape(0);
        Map.Set_View_Dimensions(0, 16, -1, -1);
        Map.ScrollClass::Init_Buttons();
        // The sidebar shows from the first frame of a game on.
        Map.Activate(1);
        Map.IsAutoScroll = 1;
        Map.Inertia = 0;
        Map.IsBandBox = 0;
        EditorMode = false;
        Place(XY_Coord(40 * 256, 40 * 256));
    }
    // The body runs before any member is destroyed, so Map is still usable here. The cursor and
    // its shapes go before the archives, and the directory is restored last of the file state.
    ~EdgeScroll() override
    {
        Map.Activate(0);
        ScreenGadgets = nullptr;
        PlayerOptions.ScrollRate = 3;
        EditorMode = false;
        Cursor.reset();
        MouseClass::Reset_Shapes();
        Hires.reset();
        Boot.reset();
        std::filesystem::current_path(Old);
        VisiblePage.Init(0, 0, nullptr, 0, 0);
        delete Keys;
        delete TheSystemTimer;
        TheSystemTimer = nullptr;
        platform::Reset_Input_State();
        platform::Manual_Clock_Enable(false);
    }
    static void Place(COORDINATE coord)
    {
        // Setting the position leaves a gap to TacticalCoord. Copying it over makes the next Frame
        // measure that frame's scroll and not this jump.
        Map.Set_Tactical_Position(coord);
        Map.TacticalCoord = Map.DesiredTacticalCoord;
    }
    static void Tick()
    {
        // The clock is stepped until the tick count changes, so the caller need not know how many
        // clock steps make up a tick.
        uint32_t now = Current_Tick();
        while (Current_Tick() == now) platform::Manual_Clock_Advance(1);
    }
    struct Move {
        int Dx;
        int Dy;
    };
    // One frame with the mouse at x, y: how far the view moved.
    static Move Frame(int x, int y)
    {
        int key = 0;
        Map.Update(key, x, y);
        Move move{Coord_X(Map.DesiredTacticalCoord) - Coord_X(Map.TacticalCoord),
                  Coord_Y(Map.DesiredTacticalCoord) - Coord_Y(Map.TacticalCoord)};
        // Without this the next frame's difference would include this frame's move as well.
        Map.TacticalCoord = Map.DesiredTacticalCoord;
        Tick();
        return move;
    }
    // The distances of frames at x, y, one a frame.
    static std::vector<int> Distances(int x, int y, int frames)
    {
        std::vector<int> out;
        for (int i = 0; i < frames; i++) {
            Move m = Frame(x, y);
            // The larger axis stands for the distance, so a diagonal move of 16 and 16 counts as
            // 16.
            out.push_back(std::max(std::abs(m.Dx), std::abs(m.Dy)));
        }
        return out;
    }
    static void Press(int button, bool down)
    {
        // Button 1 is the left and 3 the right. The event's position is the window's centre, while
        // the scroll position under test is the one passed to Frame. A button stays down until the
        // matching release.
        platform::InputEvent event;
        event.Kind = down ? platform::InputEvent::BUTTON_DOWN : platform::InputEvent::BUTTON_UP;
        event.Button = uint8_t(button);
        event.X = 320;
        event.Y = 200;
        platform::Inject_Input_Event(event);
    }

    std::filesystem::path Old;
    KeyboardClass* Keys = nullptr;
    std::unique_ptr<MixArchiveClass> Boot;
    std::unique_ptr<MixArchiveClass> Hires;
    // Page, View and Cursor each hold a raw pointer to the one before, so this order must stay:
    // members are destroyed in reverse.
    std::unique_ptr<PixelBufferClass> Page;
    std::unique_ptr<ViewPortClass> View;
    std::unique_ptr<MouseCursorClass> Cursor;
    MapFixture Fixture;
};

TEST_F(EdgeScroll, EachEdgeAndCornerScrollsItsWayWithItsArrow)
{
    ASSERT_NE(CursorShapes, nullptr);
    struct Case {
        int X;
        int Y;
        int Direction;
        int Dx;
        int Dy;
    };
    const Case cases[] = {
        {0, 0, 7, -1, -1},   {320, 0, 0, 0, -1},  {639, 0, 1, 1, -1},  {639, 200, 2, 1, 0},
        {639, 399, 3, 1, 1}, {320, 399, 4, 0, 1}, {0, 399, 5, -1, 1},  {0, 200, 6, -1, 0},
        {60, 0, 7, -1, -1},  {200, 0, 0, 0, -1},  {639, 120, 2, 1, 0}, {639, 330, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        Map.Inertia = 0;
        Map.Override_Mouse_Shape(0);
        Place(XY_Coord(40 * 256, 40 * 256));
        Move m = Frame(c.X, c.Y);
        // Directions run clockwise from north in steps of 32. East is 2, giving a ScrollDirection
        // of 64 and arrow shape 3.
        EXPECT_EQ(ScrollDirection, c.Direction * 32);
        EXPECT_EQ(Map.ShownShape, 1 + c.Direction);
        // The first frame at an edge moves at the slowest speed.
        EXPECT_EQ(m.Dx, c.Dx * 16);
        EXPECT_EQ(m.Dy, c.Dy * 16);
    }
    // Away from the edges with nothing gained nothing moves or changes.
    Map.Inertia = 0;
    Map.Override_Mouse_Shape(0);
    // Pixel 1 already lies off the left and top edges. Inertia has to be zero first, or the view
    // would coast.
    Move m = Frame(1, 1);
    EXPECT_EQ(m.Dx, 0);
    EXPECT_EQ(m.Dy, 0);
    EXPECT_EQ(Map.ShownShape, 0);
}

TEST_F(EdgeScroll, SpeedGrowsATickAtATimeUpToTheScrollRate)
{
    struct Case {
        int Rate;
        bool Right;
        std::vector<int> Expected;
    };
    const Case cases[] = {
        {0, false, {16, 32, 64, 128, 192, 256, 320, 384, 384, 384}},
        {3, false, {16, 32, 64, 128, 192, 192, 192}},
        {7, false, {16, 16, 16, 16}},
        // The right button holds it back one step, never faster than 192.
        {0, true, {16, 16, 32, 64, 128, 192, 192, 192, 192}},
        {7, true, {16, 16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.Rate << (c.Right ? " right held" : ""));
        PlayerOptions.ScrollRate = c.Rate;
        Map.Inertia = 0;
        // The start is far to the west to leave room: the longest run, at rate 0, covers 2160
        // units eastward.
        Place(XY_Coord(2 * 256, 40 * 256));
        if (c.Right) Press(3, true);
        EXPECT_EQ(Distances(639, 200, int(c.Expected.size())), c.Expected);
        if (c.Right) Press(3, false);
        // The rate caps the inertia: 8 at rate 0, 5 at rate 3, 1 at rate 7.
        EXPECT_LE(Map.Inertia, 8 - c.Rate);
    }
}

TEST_F(EdgeScroll, LeavingTheEdgeCoastsToAStopTheSameWay)
{
    PlayerOptions.ScrollRate = 0;
    Place(XY_Coord(40 * 256, 40 * 256));
    Distances(320, 399, 5);  // south, 16 .. 192
    EXPECT_EQ(Map.Inertia, 5);
    std::vector<int> coast;
    for (int i = 0; i < 8; i++) {
        Move m = Frame(300, 250);
        EXPECT_EQ(m.Dx, 0);
        coast.push_back(m.Dy);
    }
    // Five edge frames end at 192 but leave the inertia at 5, whose speed is 256. Each coasting
    // frame moves at the current inertia's speed and then loses a step: 5, 4, 3, 2, 1 give 256,
    // 192, 128, 64, 32, and 0 stands still.
    EXPECT_EQ(coast, (std::vector<int>{256, 192, 128, 64, 32, 0, 0, 0}));
    EXPECT_EQ(Map.Inertia, 0);
}

// A pointer that leaves the window rests at the edge it crossed: the view
// coasts to a stop as if it had left the edge, and scrolls again once the
// pointer is back.
TEST_F(EdgeScroll, APointerThatLeftTheWindowDoesNotScroll)
{
    PlayerOptions.ScrollRate = 0;
    Place(XY_Coord(40 * 256, 40 * 256));
    Distances(320, 399, 5);
    platform::InputEvent leave;
    leave.Kind = platform::InputEvent::POINTER_LEAVE;
    platform::Inject_Input_Event(leave);
    std::vector<int> coast;
    // The position passed is still on the bottom edge, so the leave event alone is what makes the
    // view coast.
    for (int i = 0; i < 8; i++) coast.push_back(Frame(320, 399).Dy);
    EXPECT_EQ(coast, (std::vector<int>{256, 192, 128, 64, 32, 0, 0, 0}));
    platform::InputEvent back;
    back.X = 320;
    back.Y = 399;
    platform::Inject_Input_Event(back);
    EXPECT_GT(Frame(320, 399).Dy, 0);
    // Injected events can leave window messages queued, which a later test would otherwise find.
    platform::Clear_Window_Messages();
}

TEST_F(EdgeScroll, AtTheMapsEdgeTheArrowIsBarredAndNothingMoves)
{
    // The view at the playfield's top-left corner.
    Place(XY_Coord(0, 0));
    // The position the map settled on is read back and reused for each case.
    COORDINATE corner = Map.TacticalCoord;
    struct Case {
        int X;
        int Y;
        // Free arrows start at 1 and barred ones at 9, each plus the direction. North-east keeps
        // its free arrow, 2, because one of its two axes can still move.
        int Shape;
        bool Moves;
    };
    const Case cases[] = {
        {0, 200, 9 + 6, false},   // west
        {320, 0, 9 + 0, false},   // north
        {0, 0, 9 + 7, false},     // north-west into the corner
        {639, 0, 1 + 1, true},    // north-east runs east along the top
        {639, 200, 1 + 2, true},  // east
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        Place(corner);
        Map.Inertia = 0;
        Move m = Frame(c.X, c.Y);
        EXPECT_EQ(Map.ShownShape, c.Shape);
        EXPECT_EQ(m.Dx != 0 || m.Dy != 0, c.Moves);
        if (!c.Moves) {
            EXPECT_EQ(Map.Inertia, 0) << "no speed is gained against the edge";
        }
    }
}

TEST_F(EdgeScroll, WithoutAutoScrollOnlyTheLeftButtonMovesTheView)
{
    Map.IsAutoScroll = 0;
    Move m = Frame(639, 200);
    EXPECT_EQ(m.Dx, 0);
    EXPECT_EQ(Map.ShownShape, 1 + 2) << "the arrow still shows the way";
    EXPECT_EQ(Map.Inertia, 0);
    Press(1, true);
    m = Frame(639, 200);
    Press(1, false);
    EXPECT_EQ(m.Dx, 16);
    // One moving frame gains one step, whereas the frame without the button gained none.
    EXPECT_EQ(Map.Inertia, 1);
}

TEST_F(EdgeScroll, TheEditorScrollsAtTheRatesFixedSpeed)
{
    EditorMode = true;
    PlayerOptions.ScrollRate = 3;
    // The full 192 comes on the first frame, with no build-up, and the inertia stays out of it.
    EXPECT_EQ(Distances(639, 200, 4), (std::vector<int>{192, 192, 192, 192}));
    EXPECT_EQ(Map.Inertia, 0);
    // No coasting once the mouse leaves.
    EXPECT_EQ(Distances(320, 200, 2), (std::vector<int>{0, 0}));
    Press(3, true);
    // The right button takes off one speed step, from 192 to 128.
    EXPECT_EQ(Distances(639, 200, 1), (std::vector<int>{128}));
    Press(3, false);
}

TEST_F(EdgeScroll, NothingScrollsWhileABandIsDragged)
{
    Map.IsBandBox = 1;
    Move m = Frame(639, 200);
    // Cleared straight after the frame, since the destructor does not reset it.
    Map.IsBandBox = 0;
    EXPECT_EQ(m.Dx, 0);
    EXPECT_EQ(Map.Inertia, 0);
    EXPECT_EQ(Map.ShownShape, 0);
}

TEST_F(EdgeScroll, TheLayersRecordHoldsItsBitsAndSpeed)
{
    Map.IsAutoScroll = 1;
    Map.Inertia = 6;
    RecordWriter image;
    Map.Walk_Map_Image(image);
    ASSERT_EQ(image.Size(), MAP_IMAGE_SIZE);
    // The layer's record is eight bytes from 2971: the flag bits first, then the speed in four
    // bytes from 2975.
    EXPECT_EQ(image.Data()[2971], 1);
    EXPECT_EQ(image.Data()[2975], 6);
    Map.Inertia = 0;
    Map.IsAutoScroll = 0;
    {
        RecordReader back(image.Data().data() + 2971, 8);
        // The qualified call reads this one layer's part. Both fields were zeroed above, so the
        // values checked below must come from the record.
        Map.ScrollClass::Walk(back);
        EXPECT_TRUE(back.Ok()) << back.Error_Text();
    }
    EXPECT_EQ(Map.Inertia, 6);
    EXPECT_EQ(Map.IsAutoScroll, 1u);
    // A speed beyond the distance table refuses the record.
    for (uint8_t bad : {uint8_t(9), uint8_t(0xFF)}) {
        std::vector<uint8_t> broken = image.Data();
        broken[2975] = bad;
        // 9 is one past the highest speed step. Filling all four bytes with 0xFF tests the other
        // end, as it reads as -1 in a signed number.
        if (bad == 0xFF) broken[2976] = broken[2977] = broken[2978] = 0xFF;
        RecordReader back(broken.data() + 2971, 8);
        Map.ScrollClass::Walk(back);
        EXPECT_FALSE(back.Ok()) << int(bad);
    }
}

}  // namespace
