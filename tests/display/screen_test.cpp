#include <gtest/gtest.h>

#include <filesystem>

#include "display/mapfixture.h"
#include "display/mouse.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "library/shape.h"
#include "library/timer.h"
#include "platform/timer.h"
#include "support/testsupport.h"
#include "ui/gadget.h"
#include "ui/msglist.h"
#include "shell/textstring.h"
#include "ui/uifixture.h"

namespace {

// A gadget that counts its inputs and can ask to be drawn.
class Probe : public GadgetClass {
public:
    Probe() : GadgetClass(0, 0, 10, 10, KEYBOARD_INPUT) {}
};

// A screen layer that remembers the key it was handed and whether it drew.
class Layer : public ScreenClass {
public:
    void Update(int& key, int, int) override { Seen = key; }
    void Draw_Layer(bool complete) override
    {
        Draws++;
        Complete = complete;
    }
    int Seen = -1;
    int Draws = 0;
    bool Complete = false;
};

struct Screen : ::testing::Test {
    Screen()
    {
        // The screen's own gadgets only: a list another test left would ask
        // for its redraw.
        ScreenGadgets = nullptr;
        platform::Manual_Clock_Enable(true);
        new SystemTimerClass(60);
        Keys = new KeyboardClass();
    }
    ~Screen() override
    {
        ScreenGadgets = nullptr;
        delete Keys;
        delete TheSystemTimer;
        TheSystemTimer = nullptr;
        platform::Manual_Clock_Enable(false);
    }
    KeyboardClass* Keys;
};

TEST_F(Screen, InputTakesTheKeyWithOrWithoutGadgets)
{
    Layer layer;
    ASSERT_EQ(TheKeyboard, Keys);
    Keys->Queue_Event(0x1070);  // F1: a key without a character
    int key = 0, x = 0, y = 0;
    layer.Input(key, x, y);
    EXPECT_EQ(layer.Seen, 0x1070);
    EXPECT_EQ(Keys->Queued(), 0) << "the key is taken from the queue";
    Probe gadget;
    layer.Add_Button(gadget);
    Keys->Queue_Event(0x1071);
    layer.Input(key, x, y);
    EXPECT_EQ(Keys->Queued(), 0) << "the gadget list took the key";
    EXPECT_EQ(layer.Seen, key);
}

TEST_F(Screen, RenderDrawsOnlyWhenAskedAndClearsBoth)
{
    Layer layer;
    layer.RedrawAll = layer.RedrawChanged = 0;
    ViewPortClass* before = DrawPage;
    layer.Render();
    EXPECT_EQ(layer.Draws, 0);
    EXPECT_EQ(DrawPage, before);
    layer.Mark_For_Redraw(true);
    layer.Mark_For_Redraw(false);
    EXPECT_EQ(layer.RedrawAll, 1u) << "a changed-only request keeps the complete one";
    layer.Render();
    EXPECT_EQ(layer.Draws, 1);
    EXPECT_TRUE(layer.Complete);
    EXPECT_EQ(layer.RedrawAll, 0u);
    EXPECT_EQ(layer.RedrawChanged, 0u);
    EXPECT_EQ(DrawPage, before);
    layer.Mark_For_Redraw(false);
    layer.Render();
    EXPECT_FALSE(layer.Complete);
}

TEST_F(Screen, AGadgetAddedTwiceStandsOnceAtTheEnd)
{
    Layer layer;
    Probe a, b, c;
    layer.Add_Button(a);
    layer.Add_Button(b);
    layer.Add_Button(c);
    layer.Add_Button(a);
    layer.Add_Button(a);
    std::vector<GadgetClass*> order;
    for (GadgetClass* g = ScreenGadgets; g != nullptr; g = g->Get_Next()) order.push_back(g);
    EXPECT_EQ(order, (std::vector<GadgetClass*>{&b, &c, &a}));
    layer.Remove_Button(b);
    EXPECT_EQ(ScreenGadgets, &c);
    layer.Remove_Button(c);
    layer.Remove_Button(a);
    EXPECT_EQ(ScreenGadgets, nullptr);
}

// The cursor layer over the data set's "MOUSE.SHP", on the manual clock.
struct Cursors : Screen {
    Cursors() : Old(std::filesystem::current_path())
    {
        std::filesystem::current_path(testsupport::Data_Dir());
        Boot = std::make_unique<MixArchiveClass>("KORMVALE.MIX", nullptr);
        Hires = std::make_unique<MixArchiveClass>("HIRES.MIX", nullptr);
        Hires->Cache();
        Page = std::make_unique<PixelBufferClass>(640, 400, nullptr, 640 * 400);
        View = std::make_unique<ViewPortClass>(Page.get(), 0, 0, 640, 400);
        Cursor = std::make_unique<MouseCursorClass>(View.get(), 48, 48);
        MouseClass::Reset_Shapes();
        Map.MouseClass::Init_Once();
        Map.Clear_State();
    }
    ~Cursors() override
    {
        Cursor.reset();
        MouseClass::Reset_Shapes();
        Hires.reset();
        Boot.reset();
        std::filesystem::current_path(Old);
    }
    // The shape the software cursor shows now.
    static const void* Shown() { return Set_Cursor_Shape(0, 0, nullptr); }
    static const void* Frame_Of(int frame) { return Shape_From_Set(CursorShapes, frame); }
    static void Ticks(int count)
    {
        for (int i = 0; i < count; i++) {
            platform::Manual_Clock_Advance(16);
            int key = 0;
            // The mouse away from the edges, where the view would scroll.
            Map.MouseClass::Update(key, 320, 200);
        }
    }
    std::filesystem::path Old;
    std::unique_ptr<MixArchiveClass> Boot;
    std::unique_ptr<MixArchiveClass> Hires;
    std::unique_ptr<PixelBufferClass> Page;
    std::unique_ptr<ViewPortClass> View;
    std::unique_ptr<MouseCursorClass> Cursor;
};

TEST_F(Cursors, ShapesAnimateOnTheSystemTimer)
{
    ASSERT_NE(CursorShapes, nullptr);
    EXPECT_TRUE(Map.Override_Mouse_Shape(25));
    EXPECT_EQ(Shown(), Frame_Of(35));
    // The same shape again changes nothing.
    Ticks(4);
    int step = Map.AnimationStep;
    EXPECT_GT(step, 0);
    EXPECT_FALSE(Map.Override_Mouse_Shape(25));
    EXPECT_EQ(Map.AnimationStep, step);
    // 24 frames at 2 ticks: once round in 48 ticks.
    EXPECT_TRUE(Map.Override_Mouse_Shape(0));
    EXPECT_TRUE(Map.Override_Mouse_Shape(25));
    Ticks(48);
    EXPECT_EQ(Map.AnimationStep, 0);
    Ticks(2);
    EXPECT_EQ(Map.AnimationStep, 1);
    EXPECT_EQ(Shown(), Frame_Of(36));
    // A still shape never moves.
    Map.Set_Default_Mouse(17);
    Ticks(30);
    EXPECT_EQ(Map.AnimationStep, 0);
    EXPECT_EQ(Shown(), Frame_Of(14));
    Map.Override_Mouse_Shape(21);
    Map.Revert_Mouse_Shape();
    EXPECT_EQ(Map.ShownShape, 17);
}

TEST_F(Cursors, SmallFormsAndTheirAbsence)
{
    // Shape 1 has no small form: asking for it shows the normal one.
    EXPECT_TRUE(Map.Override_Mouse_Shape(1, true));
    EXPECT_FALSE(Map.SmallShown);
    EXPECT_EQ(Shown(), Frame_Of(1));
    // Going small on it shows the arrow.
    Map.Mouse_Small(true);
    EXPECT_EQ(Shown(), Frame_Of(0));
    Map.Mouse_Small(false);
    EXPECT_EQ(Shown(), Frame_Of(1));
    // Shape 18 has one.
    Map.Override_Mouse_Shape(18, true);
    EXPECT_TRUE(Map.SmallShown);
    EXPECT_EQ(Shown(), Frame_Of(29));
    Map.Mouse_Small(false);
    EXPECT_EQ(Shown(), Frame_Of(10));
}

TEST_F(Cursors, WithoutShapesEveryLaterRequestIsRefused)
{
    EXPECT_TRUE(Map.Override_Mouse_Shape(3));
    CursorShapes = nullptr;
    EXPECT_FALSE(Map.Override_Mouse_Shape(4));
    EXPECT_EQ(Map.ShownShape, 3);
}

}  // namespace

namespace {

// The rightmost column of the hidden page's top rows that holds ink.
int Ink_Right()
{
    std::vector<uint8_t> pixels = Pixels_Of(HiddenView);
    int right = -1;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (pixels[size_t(y * 640 + x)] != 0 && x > right) right = x;
        }
    }
    return right;
}

TEST(ScreenMessages, RenderCutsTheMessagesAtTheViewsWholeCells)
{
    UiScreen screen;
    MessageList.Init(0, 16, 6, 28, 14, -1, -1, 1, 5, 23);
    MessageList.Add_Message(nullptr, 1, "WWWWWWWWWWWWWWWWWWWWWWWW", 2, 0x4046, -1);
    int16_t saved = Map.TacLeptonWidth;
    struct Row {
        int Leptons;
        int Width;
    };
    // Less than half a cell over is cut off, half a cell or more counts.
    for (Row row : {Row{2 * 256 + 127, 48}, Row{2 * 256 + 128, 72}, Row{5 * 256, 120}}) {
        SCOPED_TRACE(row.Leptons);
        Map.TacLeptonWidth = int16_t(row.Leptons);
        Clear_View_Locked(HiddenPage, 0);
        Layer layer;
        layer.Mark_For_Redraw(true);
        layer.Render();
        int right = Ink_Right();
        EXPECT_LT(right, row.Width);
        EXPECT_GE(right, row.Width - 24);
    }
    Map.TacLeptonWidth = saved;
    MessageList.Init(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace
