// The gadget list's dispatch of scripted events (through the platform's
// input, as the window system gives them) and the buttons built on it.
#include "ui/gadget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/cursor.h"
#include "library/keyboard.h"
#include "shell/devmode.h"
#include "shell/textstring.h"
#include "ui/button.h"
#include "uifixture.h"

namespace {

// A gadget that notes its draws and its actions.
class Probe : public ControlClass {
public:
    Probe(int id, int x, int y, int w, int h, uint32_t mask, bool sticky = false)
        : ControlClass(id, x, y, w, h, mask, sticky)
    {
    }
    bool Draw_Self(bool forced) override
    {
        bool drawn = ControlClass::Draw_Self(forced);
        Draws += drawn;
        return drawn;
    }
    void Peer_Notify(uint32_t flags, int& key, GadgetClass*) override
    {
        Notes.push_back(flags);
        (void)key;
    }
    int Draws = 0;
    std::vector<uint32_t> Notes;
};

class Gadgets : public ::testing::Test {
protected:
    UiScreen Screen;

    // Scripted input, then one Input pass.
    // Presses far apart in time: none makes a double click.
    int Click_Down(GadgetClass& list, int x, int y)
    {
        platform::Manual_Clock_Advance(600);
        Button(true, x, y);
        return list.Input();
    }
    int Click_Up(GadgetClass& list, int x, int y)
    {
        Button(false, x, y);
        return list.Input();
    }
};

TEST_F(Gadgets, TheEarliestGadgetUnderThePointerTakesTheClickAndANewListIsDrawnWhole)
{
    Probe a(1, 10, 10, 50, 50, MOUSE_LEFT_PRESS);
    Probe b(2, 30, 30, 50, 50, MOUSE_LEFT_PRESS);
    Probe c(3, 200, 200, 10, 10, MOUSE_LEFT_PRESS);
    b.Add_Tail(a);
    c.Add_Tail(a);
    struct Case {
        int X, Y;
        int Key;
        int DrawsA, DrawsB, DrawsC;
    } cases[] = {
        // New list: drawn forced up to the taker (b), c neither asked nor drawn.
        {70, 70, 0x8002, 0, 2, 0},
        // Overlap: a is first.
        {40, 40, 0x8001, 1, 0, 0},
        // Nobody: the event's own code; nothing was marked, nothing drawn.
        {300, 300, KEY_LEFT_PRESS, 0, 0, 0},
    };
    GadgetClass::LastList = nullptr;
    a.Draw_All(false);
    int first = 0;
    for (const Case& c_ : cases) {
        SCOPED_TRACE(c_.X);
        a.Draws = b.Draws = c.Draws = 0;
        int key = Click_Down(a, c_.X, c_.Y);
        EXPECT_EQ(key, c_.Key);
        if (first++ == 0) {
            EXPECT_EQ(a.Draws, 1);  // the forced draw of the new list
        } else {
            EXPECT_EQ(a.Draws, c_.DrawsA);
        }
        EXPECT_EQ(b.Draws, c_.DrawsB);
        EXPECT_EQ(c.Draws, c_.DrawsC);
        Button(false, c_.X, c_.Y);
        Pump_Window_Messages();
        Pump_Window_Messages();
    Flush_Key_Events();
    }
}

TEST_F(Gadgets, ADisabledGadgetIsDrawnButTakesNothing)
{
    Probe a(1, 10, 10, 50, 50, MOUSE_LEFT_PRESS);
    Probe b(2, 10, 10, 50, 50, MOUSE_LEFT_PRESS);
    b.Add_Tail(a);
    a.Disable();
    EXPECT_TRUE(a.RedrawPending);
    EXPECT_EQ(Click_Down(a, 20, 20), 0x8002);
    EXPECT_EQ(a.Draws, 1);
    a.Set_Focus();
    a.Enable();
    EXPECT_FALSE(a.Has_Focus());
}

TEST_F(Gadgets, AStickyGadgetTakesEveryEventUntilTheReleaseAndOthersAreNotDrawn)
{
    Probe sticky(1, 10, 10, 20, 20, 0, true);
    Probe other(2, 100, 100, 20, 20, MOUSE_LEFT_PRESS | MOUSE_LEFT_RELEASE);
    other.Add_Tail(sticky);
    EXPECT_EQ(sticky.InputMask, static_cast<uint32_t>(MOUSE_LEFT_PRESS | MOUSE_LEFT_RELEASE));
    EXPECT_EQ(Click_Down(sticky, 15, 15), 0x8001);
    EXPECT_EQ(GadgetClass::StickyGadget, &sticky);
    other.Draws = 0;
    other.Mark_For_Redraw();
    // An idle pass: the sticky gadget is asked with no flags of its mask.
    EXPECT_EQ(sticky.Input(), 0);
    EXPECT_EQ(Click_Up(sticky, 110, 110), 0x8001);
    EXPECT_EQ(GadgetClass::StickyGadget, nullptr);
    EXPECT_EQ(other.Draws, 0);
    // Now the other gadget is reached again (and drawn, being marked).
    EXPECT_EQ(Click_Down(sticky, 110, 110), 0x8002);
    EXPECT_GE(other.Draws, 1);
    EXPECT_EQ(Click_Up(sticky, 110, 110), 0x8002);

    // Held, then taken off the list: the press goes with it, and the list
    // left takes the next click itself.
    EXPECT_EQ(Click_Down(sticky, 15, 15), 0x8001);
    EXPECT_EQ(GadgetClass::StickyGadget, &sticky);
    sticky.Remove();
    EXPECT_EQ(GadgetClass::StickyGadget, nullptr);
    EXPECT_EQ(Click_Down(other, 110, 110), 0x8002);
}

TEST_F(Gadgets, KeysGoToTheFocusedGadgetElseToTheFirstThatTakesKeys)
{
    Probe plain(1, 0, 0, 10, 10, MOUSE_LEFT_PRESS);
    Probe keys(2, 0, 0, 10, 10, KEYBOARD_INPUT);
    Probe focus(3, 0, 0, 10, 10, 0);
    keys.Add_Tail(plain);
    focus.Add_Tail(plain);
    Press_Key(SCAN_A);
    EXPECT_EQ(plain.Input(), 0x8002);
    Pump_Window_Messages();
    Flush_Key_Events();
    focus.Set_Focus();
    EXPECT_TRUE(focus.InputMask & KEYBOARD_INPUT);
    Press_Key(SCAN_A);
    EXPECT_EQ(plain.Input(), 0x8003);
    Pump_Window_Messages();
    Flush_Key_Events();
    // A new list drops the focus, but the gadget keeps its key mask.
    plain.Mark_List_For_Redraw();
    Press_Key(SCAN_A);
    EXPECT_EQ(plain.Input(), 0x8002);
    EXPECT_EQ(GadgetClass::FocusGadget, nullptr);
    EXPECT_TRUE(focus.InputMask & KEYBOARD_INPUT);
    Pump_Window_Messages();
    Flush_Key_Events();
    // Setting the focus on another marks the old holder and takes its mask.
    focus.Set_Focus();
    keys.Set_Focus();
    EXPECT_TRUE(focus.RedrawPending);
    EXPECT_FALSE(focus.InputMask & KEYBOARD_INPUT);
}

TEST_F(Gadgets, ListOperations)
{
    GadgetClass* a = new GadgetClass(0, 0, 1, 1, 0);
    GadgetClass* b = new Probe(7, 0, 0, 1, 1, 0);
    GadgetClass* c = new Probe(0, 0, 0, 1, 1, 0);
    b->Add_Tail(*a);
    c->Add_Tail(*a);
    EXPECT_EQ(a->Find_Gadget(7), b);
    EXPECT_EQ(a->Find_Gadget(0), nullptr);
    EXPECT_FALSE(a->List_Needs_Redraw());
    c->Mark_For_Redraw();
    EXPECT_TRUE(a->List_Needs_Redraw());
    EXPECT_EQ(b->Remove(), a);  // not the head: the old head
    b->Add(*a);
    EXPECT_EQ(a->Remove(), b);  // the head: the new head
    GadgetClass lone;
    EXPECT_EQ(lone.Remove(), nullptr);
    a->Add_Head(*b);
    // From the last gadget, the whole list.
    c->Delete_List();
}

TEST_F(Gadgets, AButtonPressesWhileHeldOverItAndActsAtTheRelease)
{
    TextButtonClass button(100, "Go", STYLE_FONT_8POINT, 50, 50, 60, 20);
    EXPECT_EQ(Click_Down(button, 55, 55), 0);
    EXPECT_TRUE(button.IsPressed);
    EXPECT_EQ(Click_Up(button, 56, 56), 0x8064);
    EXPECT_FALSE(button.IsPressed);
    // Pressed, then the pointer leaves while held: the release reports
    // the event's own code.
    EXPECT_EQ(Click_Down(button, 55, 55), 0);
    Move_Pointer(300, 300);
    EXPECT_EQ(button.Input(), 0);
    EXPECT_FALSE(button.IsPressed);
    Move_Pointer(55, 55);
    EXPECT_EQ(button.Input(), 0);
    EXPECT_TRUE(button.IsPressed);  // back over it: pressed again
    Move_Pointer(300, 300);
    button.Input();
    EXPECT_EQ(Click_Up(button, 300, 300), KEY_LEFT_RELEASE);
    EXPECT_EQ(GadgetClass::StickyGadget, nullptr);
}

TEST_F(Gadgets, TogglesCheckBoxesAndPeers)
{
    ToggleClass toggle(5, 0, 0, 20, 20);
    toggle.IsToggle = true;
    for (int i = 0; i < 2; ++i) {
        Click_Down(toggle, 5, 5);
        Click_Up(toggle, 5, 5);
        EXPECT_EQ(toggle.IsOn, i == 0);
    }
    toggle.RedrawPending = false;
    toggle.Turn_On();
    EXPECT_TRUE(toggle.RedrawPending);

    // A check box flips at every release, also outside it, reporting only
    // a release over it.
    CheckBoxClass box(6, 100, 100, 7, 7);
    Click_Down(box, 102, 102);
    Move_Pointer(300, 300);
    box.Input();
    EXPECT_EQ(Click_Up(box, 300, 300), KEY_LEFT_RELEASE);
    EXPECT_TRUE(box.IsOn);
    Click_Down(box, 102, 102);
    EXPECT_EQ(Click_Up(box, 102, 102), 0x8006);
    EXPECT_FALSE(box.IsOn);

    // A control of ID 0 reports 0; its peer hears of every action and is
    // drawn first.
    ToggleClass silent(0, 0, 0, 20, 20);
    Probe peer(9, 500, 500, 1, 1, 0);
    silent.Set_Peer(&peer);
    EXPECT_EQ(Click_Down(silent, 5, 5), 0);
    silent.Input();  // held: the pointer tracking runs with no flags
    EXPECT_EQ(Click_Up(silent, 5, 5), 0);
    ASSERT_GE(peer.Notes.size(), 3u);
    EXPECT_EQ(peer.Notes.front(), 0u);  // the press, less the press flag
    EXPECT_EQ(peer.Notes.back(), static_cast<uint32_t>(MOUSE_LEFT_RELEASE));
    peer.Draws = 0;
    peer.Mark_For_Redraw();
    silent.Draw_Self(true);
    EXPECT_EQ(peer.Draws, 1);
}

TEST_F(Gadgets, TextButtonsSizeThemselvesAndDrawByTheirState)
{
    TextButtonClass sized(1, "Caption", STYLE_FONT_8POINT, 10, 10);
    Print_Text_Style(nullptr, 0, 0, nullptr, 0, STYLE_FONT_8POINT);
    EXPECT_EQ(sized.Width, Font_Text_Width("Caption") + 8);
    EXPECT_EQ(sized.Height, CurrentFontHeight - 4 + 2);
    TextButtonClass numbered(2, 23, STYLE_FONT_8POINT, 10, 10);
    EXPECT_STREQ(numbered.Text, "OK");

    // The box: raised, sunken when pressed, the fixed sunken look when
    // disabled; the caption bright when pressed or on.
    struct Case {
        bool Pressed, On, Disabled;
        int TopLeft;
    } cases[] = {
        {false, false, false, GadgetScheme->HighlightColor},
        {true, false, false, GadgetScheme->ShadowColor},
        {false, true, false, GadgetScheme->HighlightColor},
        {false, false, true, 14},
    };
    for (const Case& c : cases) {
        TextButtonClass button(3, "OK", STYLE_FONT_GRAD6, 100, 100, 60, 18);
        button.IsPressed = c.Pressed;
        button.IsOn = c.On;
        button.IsDisabled = c.Disabled;
        Clear_View_Locked(HiddenPage, 0);
        EXPECT_TRUE(button.Draw_Self(true));
        EXPECT_EQ(Get_View_Pixel(HiddenView, 100, 108), c.TopLeft);
        // The same caption printed alone in the expected mode.
        TextPrintStyle mode = c.Disabled ? 0 : (c.Pressed || c.On) ? 0x6000 : 0x5000;
        PixelBufferClass reference(640, 400, static_cast<unsigned>(0));
        ViewPortClass* old = Set_Draw_Page(&reference);
        Clear_View_Locked(reference, 0);
        Draw_Box(100, 100, 60, 18, c.Disabled ? 3 : c.Pressed ? 0 : 1, true);
        Print_Text_Style("OK", 129, 101, GadgetScheme, 0, static_cast<TextPrintStyle>(STYLE_FONT_GRAD6 | STYLE_CENTER | mode));
        Set_Draw_Page(old);
        EXPECT_EQ(Pixels_Of(HiddenView), Pixels_Of(reference));
    }
    // Outlined: one pixel out left and top, three right and bottom.
    TextButtonClass outlined(4, "OK", STYLE_FONT_8POINT, 100, 100, 60, 18, true);
    Clear_View_Locked(HiddenPage, 0);
    outlined.Draw_Self(true);
    EXPECT_EQ(Get_View_Pixel(HiddenView, 99, 99), 12);
    EXPECT_EQ(Get_View_Pixel(HiddenView, 162, 120), 12);

    ShapeButtonClass shapeless(5, nullptr, 0, 0);
    EXPECT_FALSE(shapeless.Draw_Self(true));
    // Asked to redraw, it draws nothing and asks no more: a list holding it
    // would otherwise have the whole screen drawn every frame.
    shapeless.Disable();
    EXPECT_TRUE(shapeless.List_Needs_Redraw());
    EXPECT_FALSE(shapeless.Draw_Self(false));
    EXPECT_FALSE(shapeless.List_Needs_Redraw());
}

TEST_F(Gadgets, TheScreenshotKeyWritesTheFirstFreeFileInDeveloperMode)
{
    GadgetClass list(0, 0, 1, 1, 0);
    Press_Key(0x0E);  // k
    list.Input();
    EXPECT_FALSE(std::filesystem::exists("scrsht00.pcx"));
    Pump_Window_Messages();
    Flush_Key_Events();
    DeveloperMode = true;
    Press_Key(0x0E);
    EXPECT_EQ(list.Input(), 'k');
    EXPECT_TRUE(std::filesystem::exists("scrsht00.pcx"));
    for (int n = 0; n < 99; ++n) {
        char name[32];
        std::snprintf(name, sizeof(name), "scrsht%02d.pcx", n);
        std::ofstream(name) << "x";
    }
    EXPECT_STREQ(Write_Screenshot(), "scrsht98.pcx");
    EXPECT_GT(std::filesystem::file_size("scrsht98.pcx"), 128u);
    EXPECT_EQ(std::filesystem::file_size("scrsht97.pcx"), 1u);
    DeveloperMode = false;
}

}  // namespace
