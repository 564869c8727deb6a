/*
 * Turns mouse events on a gadget into a key code, a message to a peer and a changed look. Derived
 * classes handle their own state first and then pass the event down to ControlClass::Do_Action,
 * which sets the key and notifies the peer. Drawing runs the other way: each Draw_Self first asks
 * ControlClass::Draw_Self whether to draw and paints only on true. IsPressed follows the held
 * button and IsOn holds the lasting state. Captions, shapes and peers are kept as plain pointers
 * that the buttons never free.
 */
#include "ui/button.h"

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/keyframe.h"
#include "shell/shapedraw.h"

ControlClass::ControlClass(int id, int x, int y, int width, int height, uint32_t input_mask, bool sticky)
    : GadgetClass(x, y, width, height, input_mask, sticky), ID(id)
{
}

// The copy shares the original's peer and ID, so both report the same key.
ControlClass::ControlClass(const ControlClass& control) : GadgetClass(control), ID(control.ID), Peer(control.Peer) {}

bool ControlClass::Draw_Self(bool forced)
{
    if (Peer != nullptr) Peer->Draw_Self(false);
    return GadgetClass::Draw_Self(forced);
}

bool ControlClass::Do_Action(uint32_t flags, int& key)
{
    // ID 5 reports 0x8005. An ID of 0 reports key 0, so such a control acts without a key code.
    // With no flags the key is left as the caller had it, though the peer is still told.
    if (flags != 0) key = ID != 0 ? (ID | CONTROL_KEY_BIT) : 0;
    if (Peer != nullptr) Peer->Peer_Notify(flags, key, this);
    return GadgetClass::Do_Action(flags, key);
}

ToggleClass::ToggleClass(int id, int x, int y, int width, int height)
    : ControlClass(id, x, y, width, height, MOUSE_LEFT_PRESS | MOUSE_LEFT_RELEASE, true)
{
}

void ToggleClass::Turn_On()
{
    IsOn = true;
    Mark_For_Redraw();
}

void ToggleClass::Turn_Off()
{
    IsOn = false;
    Mark_For_Redraw();
}

bool ToggleClass::Do_Action(uint32_t flags, int& key)
{
    // A call without flags only follows the pointer: leaving the button releases its look and
    // coming back presses it again. The right and bottom limits are exclusive, so X 10 and Width
    // 20 cover 10 to 29. Redraw is asked for only when the state changes.
    if (flags == 0) {
        int mx = Mouse_X();
        int my = Mouse_Y();
        bool inside = mx >= X && mx < X + Width && my >= Y && my < Y + Height;
        if (inside && !IsPressed) {
            IsPressed = true;
            Mark_For_Redraw();
        } else if (!inside && IsPressed) {
            IsPressed = false;
            Mark_For_Redraw();
        }
    }
    // Has to see the flags before the press or release bit is taken out below.
    Update_Sticky(flags);
    if ((flags & MOUSE_LEFT_PRESS) != 0) {
        IsPressed = true;
        Mark_For_Redraw();
        // The press bit is removed and the key zeroed afterwards, so that a press reports nothing
        // and the release alone delivers the ID.
        ControlClass::Do_Action(flags & ~MOUSE_LEFT_PRESS, key);
        key = 0;
        return true;
    }
    if ((flags & MOUSE_LEFT_RELEASE) != 0) {
        // IsPressed tells whether the pointer was still over the button. If it had left, the
        // release bit is dropped, and ControlClass, left with no flags, sets no key.
        if (IsPressed) {
            if (IsToggle) IsOn = !IsOn;
            IsPressed = false;
        } else {
            flags &= ~MOUSE_LEFT_RELEASE;
        }
    }
    return ControlClass::Do_Action(flags, key);
}

TextButtonClass::TextButtonClass(int id, const char* text, TextPrintStyle style, int x, int y, int width, int height,
                                 bool outline)
    : ToggleClass(id, x, y, width, height), HasOutline(outline), Text(text), Style(style)
{
    Fit_To_Text(width == -1, height == -1);
}

TextButtonClass::TextButtonClass(int id, int text_number, TextPrintStyle style, int x, int y, int width, int height,
                                 bool outline)
    : ToggleClass(id, x, y, width, height), HasOutline(outline), Style(style)
{
    // Number 0 leaves Text null, and a fitted width is then just the 8 pixels of margin.
    Set_Text_Number(text_number, false);
    Fit_To_Text(width == -1, height == -1);
}

TextButtonClass::TextButtonClass() : ToggleClass(0, 0, 0, 0, 0) {}

void TextButtonClass::Fit_To_Text(bool width, bool height)
{
    if (!width && !height) return;
    // Printing no text selects the style's font, which the width and height below are measured in.
    // A caption 40 pixels wide gives a Width of 48.
    Print_Text_Style(nullptr, 0, 0, nullptr, 0, Style);
    if (width) Width = (Text != nullptr ? Font_Text_Width(Text) : 0) + 8;
    if (height) Height = CurrentFontHeight + LineGap + 2;
}

void TextButtonClass::Set_Text(const char* text, bool resize)
{
    // The pointer is kept, not the characters, so the caller's text must outlive its use here. A
    // null text with resize set keeps the old size.
    Text = text;
    Mark_For_Redraw();
    if (resize && text != nullptr) Fit_To_Text(true, true);
}

void TextButtonClass::Set_Text_Number(int number, bool resize)
{
    if (number == 0) return;
    Set_Text(Text_Of_Number(number), resize);
}

void TextButtonClass::Draw_Background()
{
    if (DrawPage == nullptr) return;
    if (HasOutline) Draw_Rect(*DrawPage, X - 1, Y - 1, X + Width + 2, Y + Height + 2, 12);
    // Disabled wins over pressed. IsOn does not change the box; it shows only in the brightness of
    // the caption.
    Draw_Box(X, Y, Width, Height, IsDisabled ? 3 : IsPressed ? 0 : 1, true);
}

void TextButtonClass::Draw_Text(const char* text)
{
    if (Text == nullptr) return;
    TextPrintStyle mode = 0;
    // A disabled button keeps mode 0, without gradient or colour bits.
    if (!IsDisabled) mode = (IsPressed || IsOn) ? (STYLE_USE_GRADIENT | STYLE_BRIGHT_COLOR) : (STYLE_USE_GRADIENT | STYLE_MEDIUM_COLOR);
    Print_Text_Style(text, X + Width / 2 - 1, Y + 1, GadgetScheme, 0, static_cast<TextPrintStyle>(Style | STYLE_CENTER | mode));
}

bool TextButtonClass::Draw_Self(bool forced)
{
    if (!ControlClass::Draw_Self(forced)) return false;
    GadgetCursorHide off(X, Y, X + Width - 1, Y + Height - 1);
    Draw_Background();
    Draw_Text(Text);
    return true;
}

ShapeButtonClass::ShapeButtonClass(int id, const void* shape, int x, int y) : ToggleClass(id, x, y, 0, 0)
{
    Set_Shape(shape);
}

void ShapeButtonClass::Set_Shape(const void* shape)
{
    // A null shape keeps the former size, which after construction is 0 by 0.
    Shape = shape;
    if (shape != nullptr) {
        Width = Keyframe_Width(shape);
        Height = Keyframe_Height(shape);
    }
}

bool ShapeButtonClass::Draw_Self(bool forced)
{
    if (Shape == nullptr) {
        // Nothing to draw, but the request is answered: a button left
        // asking would have the screen drawn whole every frame.
        ControlClass::Draw_Self(forced);
        return false;
    }
    if (!ControlClass::Draw_Self(forced)) return false;
    GadgetCursorHide off(X, Y, X + Width - 1, Y + Height - 1);
    // Frame 0 is the resting look, 1 pressed or on, 2 disabled, so a shape for a button that can
    // be disabled needs three frames.
    int frame = 0;
    if (IsDisabled) {
        frame = 2;
    } else if (ShowsOnState) {
        frame = IsOn ? 1 : 0;
    } else {
        frame = IsPressed ? 1 : 0;
    }
    Draw_Shape_Frame(Shape, frame, X, Y, 0, 0);
    return true;
}

bool CheckBoxClass::Do_Action(uint32_t flags, int& key)
{
    // The state is flipped here, so IsToggle must stay false; otherwise ToggleClass would flip
    // IsOn back on the same release.
    if ((flags & MOUSE_LEFT_RELEASE) != 0) {
        if (IsOn) {
            Turn_Off();
        } else {
            Turn_On();
        }
    }
    return ToggleClass::Do_Action(flags, key);
}

bool CheckBoxClass::Draw_Self(bool forced)
{
    if (!ControlClass::Draw_Self(forced)) return false;
    GadgetCursorHide off(X, Y, X + Width - 1, Y + Height - 1);
    Draw_Box(X, Y, Width, Height, 0, false);
    // The fill is inset by one pixel to leave the box's edge visible; the mark is the same area
    // filled again in another colour.
    Fill_Box_Rect(X + 1, Y + 1, X + Width - 2, Y + Height - 2, 13);
    if (IsOn) Fill_Box_Rect(X + 1, Y + 1, X + Width - 2, Y + Height - 2, 4);
    return true;
}
