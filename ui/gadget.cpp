/*
 * Turns keyboard and mouse events into flags for a linked list of screen rectangles, and saves the
 * visible screen as a picture. Input takes at most one event per call and routes it to the sticky
 * gadget, else a key to the focused gadget, else along the list until Check_Click finds a taker.
 * Do_Action marks the taker for redraw, and an override can replace the key that Input returns.
 * The sticky gadget, the focused gadget and the last list served are static, so all lists share
 * them, and Input on a different head resets them.
 */
#include "ui/gadget.h"

#include <cstdio>
#include <memory>

#include "library/bufffile.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/pcx.h"
#include "model/qvfile.h"
#include "shell/devmode.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/soundfx.h"

GadgetClass* GadgetClass::StickyGadget = nullptr;
GadgetClass* GadgetClass::FocusGadget = nullptr;
GadgetClass* GadgetClass::LastList = nullptr;

GadgetClass::GadgetClass(int x, int y, int width, int height, uint32_t input_mask, bool sticky)
    : X(x), Y(y), Width(width), Height(height), IsSticky(sticky), InputMask(input_mask)
{
    // Check_Click drops flags outside InputMask before Update_Sticky sees them, so without both
    // bits the gadget could not take hold on the press or let go on the release.
    if (sticky) InputMask |= MOUSE_LEFT_PRESS | MOUSE_LEFT_RELEASE;
}

// The links are not copied: the copy belongs to no list until it is added to one.
GadgetClass::GadgetClass(const GadgetClass& gadget)
    : LinkClass(),
      X(gadget.X),
      Y(gadget.Y),
      Width(gadget.Width),
      Height(gadget.Height),
      RedrawPending(gadget.RedrawPending),
      IsSticky(gadget.IsSticky),
      IsDisabled(gadget.IsDisabled),
      InputMask(gadget.InputMask)
{
}

GadgetClass::~GadgetClass()
{
    // In a destructor the virtual calls reach this class's own versions, so an override of
    // Clear_Focus does not run here.
    if (Has_Focus()) Clear_Focus();
    // A gadget that goes away takes its roles with it.
    if (StickyGadget == this) StickyGadget = nullptr;
    if (LastList == this) LastList = nullptr;
}

LinkClass* GadgetClass::Remove()
{
    Clear_Focus();
    // Taken off its list, it takes the held press with it too: a sticky
    // gadget no longer in the list would go on taking every input (a
    // sidebar hidden while its radar was held down).
    if (StickyGadget == this) StickyGadget = nullptr;
    return LinkClass::Remove();
}

void GadgetClass::Draw_All(bool forced)
{
    for (GadgetClass* gadget = this; gadget != nullptr; gadget = gadget->Get_Next()) gadget->Draw_Self(forced);
}

void GadgetClass::Delete_List()
{
    // Starts at the head whichever gadget it is called on, unlike Draw_All and Find_Gadget, which
    // go from this gadget onward.
    GadgetClass* gadget = static_cast<GadgetClass*>(&Head_Of_List());
    while (gadget != nullptr) {
        gadget->Clear_Focus();
        // Leaving the list takes along the parts a gadget owns (a list box's
        // scroll bar), which go with it: its successor may be one of them,
        // so the walk goes on from what the list keeps.
        GadgetClass* next = static_cast<GadgetClass*>(gadget->Remove());
        delete gadget;
        gadget = next;
    }
}

GadgetClass* GadgetClass::Find_Gadget(int id)
{
    // 0 is what a gadget without an ID returns, so searching for it would find an arbitrary one.
    if (id == 0) return nullptr;
    for (GadgetClass* gadget = this; gadget != nullptr; gadget = gadget->Get_Next()) {
        if (gadget->Get_ID() == id) return gadget;
    }
    return nullptr;
}

void GadgetClass::Mark_List_For_Redraw()
{
    // With no last list, the next Input on any head counts as a change of list and takes the reset
    // path there.
    LastList = nullptr;
}

void GadgetClass::Disable()
{
    IsDisabled = true;
    RedrawPending = true;
    Clear_Focus();
}

void GadgetClass::Enable()
{
    IsDisabled = false;
    RedrawPending = true;
    Clear_Focus();
}

void GadgetClass::Peer_Notify(uint32_t, int&, GadgetClass*) {}

void GadgetClass::Set_Focus()
{
    if (FocusGadget != nullptr) {
        FocusGadget->Mark_For_Redraw();
        // The old holder is told through the virtual call, so an override can react, as the drop
        // list does by closing. The assignment below moves the focus even if that override leaves
        // FocusGadget alone.
        FocusGadget->Clear_Focus();
    }
    FocusGadget = this;
    // Without this bit Check_Click would filter the key events out.
    InputMask |= KEYBOARD_INPUT;
}

void GadgetClass::Clear_Focus()
{
    if (FocusGadget != this) return;
    FocusGadget = nullptr;
    InputMask &= ~KEYBOARD_INPUT;
}

bool GadgetClass::Has_Focus() const
{
    return FocusGadget == this;
}

bool GadgetClass::List_Needs_Redraw()
{
    for (GadgetClass* gadget = this; gadget != nullptr; gadget = gadget->Get_Next()) {
        if (gadget->RedrawPending) return true;
    }
    return false;
}

bool GadgetClass::Draw_Self(bool forced)
{
    if (!forced && !RedrawPending) return false;
    RedrawPending = false;
    return true;
}

void GadgetClass::Update_Sticky(uint32_t flags)
{
    if (IsSticky && (flags & MOUSE_LEFT_PRESS) != 0) StickyGadget = this;
    if (StickyGadget == this && (flags & MOUSE_LEFT_RELEASE) != 0) StickyGadget = nullptr;
}

bool GadgetClass::Do_Action(uint32_t flags, int&)
{
    if (flags == 0) return false;
    RedrawPending = true;
    Update_Sticky(flags);
    return true;
}

bool GadgetClass::Check_Click(int& key, uint32_t flags, int x, int y)
{
    // A gadget gets in by one of three ways: it is sticky, it accepts a key, or it accepts a mouse
    // flag with the point inside. The right and bottom edges are excluded, so X 10 with Width 5
    // covers 10 to 14. A sticky gadget can arrive with an empty mask, which the base Do_Action
    // refuses.
    uint32_t mask = flags & InputMask;
    bool inside = x >= X && x < X + Width && y >= Y && y < Y + Height;
    if (StickyGadget == this || (mask & KEYBOARD_INPUT) != 0 || (mask != 0 && inside)) return Do_Action(mask, key);
    return false;
}

int GadgetClass::Input()
{
    bool forced = false;
    if (LastList != this) {
        LastList = this;
        StickyGadget = nullptr;
        FocusGadget = nullptr;
        forced = true;
    }
    int key = 0;
    // Waiting only after the peek found an event keeps Input from blocking on an empty queue.
    if (Peek_Key_Event_Lower() != 0) key = Wait_Key_Event_Lower();
    // The key is not used up by the screenshot: it still goes to the gadgets and back to the
    // caller.
    if (key == 'k' && DeveloperMode && !EditorMode && !FrameCapture) Write_Screenshot();

    int low = key & 0xFF;
    bool button = key != 0 && (key & KN_VK_BIT) != 0 && (low == KN_LMOUSE || low == KN_RMOUSE);
    // A button event uses the position stored with it, since the mouse may have moved on before
    // the event is read.
    int x = button && TheKeyboard != nullptr ? TheKeyboard->EventMouseX : Mouse_X();
    int y = button && TheKeyboard != nullptr ? TheKeyboard->EventMouseY : Mouse_Y();

    uint32_t flags = 0;
    switch (key) {
    case 0:
        // Without an event the flags give the state of both buttons: left held and right up make
        // 0x02 | 0x80 = 0x82.
        flags = Is_Key_Down(KN_LMOUSE) ? MOUSE_LEFT_HELD : MOUSE_LEFT_UP;
        flags |= Is_Key_Down(KN_RMOUSE) ? MOUSE_RIGHT_HELD : MOUSE_RIGHT_UP;
        break;
    case KEY_LEFT_PRESS:
        flags = MOUSE_LEFT_PRESS;
        break;
    case KEY_RIGHT_PRESS:
        flags = MOUSE_RIGHT_PRESS;
        break;
    case KEY_LEFT_RELEASE:
        flags = MOUSE_LEFT_RELEASE;
        break;
    case KEY_RIGHT_RELEASE:
        flags = MOUSE_RIGHT_RELEASE;
        break;
    default:
        flags = KEYBOARD_INPUT;
        break;
    }

    if (StickyGadget != nullptr) {
        StickyGadget->Draw_Self(false);
        StickyGadget->Check_Click(key, flags, x, y);
        // Check_Click may have ended the hold and cleared the pointer, so it is tested again. The
        // redraw mark then stays set for a later pass.
        if (StickyGadget != nullptr) StickyGadget->Draw_Self(false);
        return key;
    }
    // Only keys go straight to the focused gadget; mouse events still walk the list.
    if (FocusGadget != nullptr && (flags & KEYBOARD_INPUT) != 0) {
        FocusGadget->Draw_Self(false);
        FocusGadget->Check_Click(key, flags, x, y);
        if (FocusGadget != nullptr) FocusGadget->Draw_Self(false);
        return key;
    }
    for (GadgetClass* gadget = this; gadget != nullptr; gadget = gadget->Get_Next()) {
        gadget->Draw_Self(forced);
        // A disabled gadget is drawn but not asked. The first taker ends the walk, so where
        // gadgets overlap, the one nearer the head wins.
        if (!gadget->IsDisabled && gadget->Check_Click(key, flags, x, y)) {
            gadget->Draw_Self(false);
            return key;
        }
    }
    return key;
}

GadgetCursorHide::GadgetCursorHide(int x1, int y1, int x2, int y2)
    : Visible(DrawPage != nullptr && DrawPage->Get_Graphic_Buffer() == &VisiblePage)
{
    // The choice is kept in Visible, so the destructor releases exactly what was hidden here, even
    // if DrawPage changes in between.
    if (Visible) Hide_Cursor_Over_Area(x1, y1, x2, y2);
}

GadgetCursorHide::~GadgetCursorHide()
{
    if (Visible) Release_Area_Hide();
}

const char* Write_Screenshot()
{
    // Static, so the returned name outlives the call, but the next call overwrites it. It is empty
    // when the visible view has no size.
    static char name[32];
    name[0] = '\0';
    int width = VisibleView.Get_Width();
    int height = VisibleView.Get_Height();
    if (width <= 0 || height <= 0) return name;
    PixelBufferClass copy(width, height, static_cast<unsigned>(0));
    // The cursor is off only while the pixels are copied, which keeps it out of the picture; the
    // slower file writing works from the copy.
    Hide_Mouse_Cursor();
    Blit_View_To_View(VisibleView, copy, 0, 0, 0, 0, width, height, false);
    Show_Mouse_Cursor();
    int number = 98;
    for (int n = 0; n < 99; ++n) {
        char candidate[32];
        std::snprintf(candidate, sizeof(candidate), "scrsht%02d.pcx", n);
        // The first gap is used: with 00 and 02 present, the number is 1.
        if (!File_Exists(candidate)) {
            number = n;
            break;
        }
    }
    std::snprintf(name, sizeof(name), "scrsht%02d.pcx", number);
    BufferedFileClass file(name);
    file.Cache(200000);
    Write_PCX_File(file, copy, GamePalette.Data());
    file.Free_Cache();
    Play_Sound_Effect(Sound_Effect_By_Name("KVBEEP1"));
    return name;
}
