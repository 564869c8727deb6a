/*
 * Converts numbers to positions on a bar, and mouse positions back to numbers, for plain,
 * three-banded and sliding gauges. Mouse input enters through Do_Action, which reads the pointer
 * with Pixel_To_Value and hands the result to the virtual Set_Value; a value that stays the same
 * causes no redraw. SliderClass also stores its thumb's pixels, which drawing and hit testing
 * share, so its setters call Recalc_Thumb after a change.
 */
#include "ui/slider.h"

#include <algorithm>
#include <new>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/fixed.h"
#include "library/mix.h"
#include "ui/scheme.h"
#include "terrain/theater.h"

namespace {

// Pixels and values convert through an 8.8 ratio, as the rest of the
// game's arithmetic does: a * 256 / b kept in 16 bits, applied with
// rounding.
int Apply_Ratio(int a, int b, int length)
{
    // Half of 100 pixels gives ratio 128, which on a maximum of 255 becomes (128 * 255 + 128) >> 8
    // = 128. With a equal to b the ratio is 256 and the result exactly the length. A zero b yields
    // 0 instead of a division by zero.
    unsigned ratio = b == 0 ? 0u : (unsigned(a) * 256u / unsigned(b)) & 0xFFFFu;
    return int((ratio * unsigned(length) + 128u) >> 8);
}

// On the visible screen the cursor keeps off the gadget while it is drawn.
struct CursorOff {
    bool Visible;
    CursorOff(int x1, int y1, int x2, int y2)
        : Visible(DrawPage != nullptr && DrawPage->Get_Graphic_Buffer() == &VisiblePage)
    {
        if (Visible) Hide_Cursor_Over_Area(x1, y1, x2, y2);
    }
    ~CursorOff()
    {
        if (Visible) Release_Area_Hide();
    }
};

}  // namespace

GaugeClass::GaugeClass(int id, int x, int y, int width, int height)
    : ControlClass(id, x, y, width, height, MOUSE_LEFT_PRESS | MOUSE_LEFT_HELD | MOUSE_LEFT_RELEASE, true)
{
    MaxValue = 0;
    CurValue = 0;
    // Not the virtual calls yet: a derived gauge is not built at this point.
    GaugeClass::Set_Maximum(255);
    GaugeClass::Set_Value(0);
    IsHorizontal = width > height;
}

bool GaugeClass::Set_Maximum(int value)
{
    if (value == MaxValue) return false;
    MaxValue = value;
    Mark_For_Redraw();
    return true;
}

bool GaugeClass::Set_Value(int value)
{
    // The inner max keeps the bounds in order for a negative maximum; std::clamp is undefined when
    // the low bound exceeds the high one.
    value = std::clamp(value, 0, std::max(0, MaxValue));
    if (value == CurValue) return false;
    CurValue = value;
    Mark_For_Redraw();
    return true;
}

int GaugeClass::Pixel_To_Value(int pixel) const
{
    int p = IsHorizontal ? pixel - (X + 1) : pixel - (Y + 1);
    int n = IsHorizontal ? Width - 2 : Height - 2;
    p = std::clamp(p, 0, std::max(0, n));
    return Apply_Ratio(p, n, MaxValue);
}

int GaugeClass::Value_To_Pixel(int value) const
{
    int n = IsHorizontal ? Width - 2 : Height - 2;
    return Apply_Ratio(value, MaxValue, n) + (IsHorizontal ? X : Y);
}

bool GaugeClass::Do_Action(uint32_t flags, int& key)
{
    if (!HasThumb) return false;
    Update_Sticky(flags);
    bool pressed = (flags & MOUSE_LEFT_PRESS) != 0;
    if (pressed || ((flags & MOUSE_LEFT_HELD) != 0 && StickyGadget == this)) {
        int mouse = IsHorizontal ? Mouse_X() : Mouse_Y();
        if (pressed) {
            int thumb = Value_To_Pixel(CurValue);
            // A press on the thumb keeps its distance from the thumb's start; elsewhere offset 0
            // brings the thumb to the pointer. With X 322, width 216, maximum 255 and value 128
            // the thumb starts at 429. Pressing at 431 gives offset 2, but pixel 429 reads back as
            // 126, so the loop settles on offset 1, where pixel 430 gives 128.
            GrabOffset = mouse > thumb && mouse - thumb < Thumb_Pixels() ? mouse - thumb : 0;
            // Grabbing the thumb never lowers the value.
            while (GrabOffset > 0 && Pixel_To_Value(mouse - GrabOffset) < CurValue) --GrabOffset;
        }
        // Only a changed value passes the flags on to ControlClass; a press or drag that changes
        // nothing is consumed and leaves key 0.
        if (Set_Value(Pixel_To_Value(mouse - GrabOffset))) return ControlClass::Do_Action(flags, key);
        ControlClass::Do_Action(0, key);
        key = 0;
        return true;
    }
    // The held button is masked out, so a pointer dragged in from elsewhere, while this gadget is
    // not the sticky one, does not count as input.
    return ControlClass::Do_Action(flags & ~MOUSE_LEFT_HELD, key);
}

bool GaugeClass::Draw_Self(bool forced)
{
    if (!ControlClass::Draw_Self(forced)) return false;
    CursorOff off(X, Y, X + Width - 1, Y + Height - 1);
    Draw_Box(X, Y, Width, Height, 0, true);
    if (FillsValue && DrawPage != nullptr && GadgetScheme != nullptr) {
        int c = Value_To_Pixel(CurValue);
        if (IsHorizontal && c >= X + 1) Fill_View_Rect(*DrawPage, X + 1, Y + 1, c, Y + Height - 2, GadgetScheme->BrightTextColor);
        if (!IsHorizontal && c >= Y + 1) Fill_View_Rect(*DrawPage, X + 1, Y + 1, X + Width - 2, c, GadgetScheme->BrightTextColor);
    }
    if (HasThumb) Draw_Thumb();
    return true;
}

void GaugeClass::Draw_Thumb()
{
    int t = Value_To_Pixel(CurValue);
    int end = Value_To_Pixel(MaxValue);
    // Near the end the thumb is moved to finish on the gauge's outer edge: with X 0 and width 100
    // end is 98, so from position 95 on it covers pixels 96 to 99.
    if (t + 4 > end) t = end - 2;
    if (IsHorizontal) {
        Draw_Box(t, Y, 4, Height, 1, true);
    } else {
        Draw_Box(X, t, Width, 4, 1, true);
    }
}

TriColorGaugeClass::TriColorGaugeClass(int id, int x, int y, int width, int height)
    : GaugeClass(id, x, y, width, height)
{
}

bool TriColorGaugeClass::Set_Low_Mark(int value)
{
    if (value < 0 || value >= MaxValue) return false;
    LowMark = value;
    Mark_For_Redraw();
    return true;
}

bool TriColorGaugeClass::Set_High_Mark(int value)
{
    if (value < 0 || value >= MaxValue) return false;
    HighMark = value;
    Mark_For_Redraw();
    return true;
}

bool TriColorGaugeClass::Draw_Self(bool forced)
{
    // Goes straight to ControlClass, because GaugeClass::Draw_Self would paint its single-colour
    // fill.
    if (!ControlClass::Draw_Self(forced)) return false;
    CursorOff off(X, Y, X + Width - 1, Y + Height - 1);
    Draw_Box(X, Y, Width, Height, IsDisabled ? 1 : 0, true);
    if (DrawPage != nullptr) {
        // The bands run along the gauge from its first inner pixel; each
        // later one paints over the end pixel it shares with the one before.
        // Value 0 lies on the edge itself: a band ending there is empty and
        // none paints over the edge.
        int start = (IsHorizontal ? X : Y) + 1;
        int low = Value_To_Pixel(LowMark);
        int high = Value_To_Pixel(HighMark);
        int current = Value_To_Pixel(CurValue);
        auto band = [&](int from, int to, int colour) {
            from = std::max(from, start);
            if (to < from) return;
            if (IsHorizontal) {
                Fill_View_Rect(*DrawPage, from, Y + 1, to, Y + Height - 2, colour);
            } else {
                Fill_View_Rect(*DrawPage, X + 1, from, X + Width - 2, to, colour);
            }
        };
        // The value decides how many bands are painted. With X 0, width 102, maximum 100, marks 30
        // and 70 and value 80 they cover pixels 1 to 30, 30 to 70 and 70 to 80. A value above both
        // marks and a lowered maximum paints none.
        if (CurValue <= LowMark) {
            band(start, current, 6);
        } else if (CurValue <= HighMark) {
            band(start, low, 6);
            band(low, current, 5);
        } else if (CurValue <= MaxValue) {
            band(start, low, 6);
            band(low, high, 5);
            band(high, current, 3);
        }
    }
    if (HasThumb) Draw_Thumb();
    return true;
}

SliderClass::SliderClass(int id, int x, int y, int width, int height, bool list_part)
    : GaugeClass(id, x, y, width, height), IsListPart(list_part)
{
    if (!list_part) {
        // A button that cannot be made leaves that end of the slider bare.
        PlusButton = new (std::nothrow) ShapeButtonClass(id, Find_Keyframe_Shape("BTN-PLUS.SHP"), X + Width + 2, Y);
        if (PlusButton != nullptr) {
            PlusButton->Peer = this;
            PlusButton->Add(*this);
            PlusButton->Mark_For_Redraw();
        }
        MinusButton = new (std::nothrow) ShapeButtonClass(id, Find_Keyframe_Shape("BTN-MINS.SHP"), X - 6, Y);
        if (MinusButton != nullptr) {
            MinusButton->Peer = this;
            MinusButton->Add(*this);
            MinusButton->Mark_For_Redraw();
        }
    }
    // The base constructor ran GaugeClass's own setters, so the thumb's pixels have not yet been
    // worked out for this length.
    Set_Thumb_Size(1);
    Recalc_Thumb();
    FillsValue = false;
}

SliderClass::~SliderClass()
{
    delete PlusButton;
    delete MinusButton;
}

bool SliderClass::Set_Maximum(int value)
{
    if (!GaugeClass::Set_Maximum(value)) return false;
    Recalc_Thumb();
    return true;
}

bool SliderClass::Set_Value(int value)
{
    // Drags arrive here too, through the virtual call in GaugeClass::Do_Action. Ten lines with a
    // page of 4 stop at 6; a page covering the whole list gives limit 0, and GaugeClass raises a
    // negative one to 0.
    value = std::min(value, MaxValue - ThumbSize);
    if (!GaugeClass::Set_Value(value)) return false;
    Recalc_Thumb();
    return true;
}

void SliderClass::Set_Thumb_Size(int size)
{
    ThumbSize = std::max(std::min(size, MaxValue), 1);
    Mark_For_Redraw();
    Recalc_Thumb();
}

bool SliderClass::Step(bool up) { return Set_Value(up ? CurValue - ThumbSize : CurValue + ThumbSize); }

bool SliderClass::Bump(bool up) { return Set_Value(up ? CurValue - 1 : CurValue + 1); }

void SliderClass::Recalc_Thumb()
{
    int length = IsHorizontal ? Width : Height;
    // The minimum of 4 can make the thumb larger than its share, so its start is held back: with
    // maximum 100, size 1 and length 100, value 99 starts at 96, not 99.
    ThumbPixels = std::max(Apply_Ratio(ThumbSize, MaxValue, length), 4);
    ThumbStart = std::min(Apply_Ratio(CurValue, MaxValue, length), length - ThumbPixels);
}

void SliderClass::Draw_Thumb()
{
    if (IsHorizontal) {
        Draw_Box(X + ThumbStart, Y, ThumbPixels, Height, 1, true);
    } else {
        Draw_Box(X, Y + ThumbStart, Width, ThumbPixels, 1, true);
    }
}

bool SliderClass::Draw_Self(bool forced)
{
    if (!ControlClass::Draw_Self(forced)) return false;
    CursorOff off(X, Y, X + Width - 1, Y + Height - 1);
    Draw_Box(X, Y, Width, Height, 0, true);
    Draw_Thumb();
    return true;
}

bool SliderClass::Do_Action(uint32_t flags, int& key)
{
    if ((flags & MOUSE_LEFT_PRESS) != 0) {
        int mouse = IsHorizontal ? Mouse_X() : Mouse_Y();
        int start = (IsHorizontal ? X : Y) + 1 + ThumbStart;
        if (mouse < start || mouse > start + ThumbPixels) {
            // On the track beside the thumb: a page toward the click.
            Step(mouse < start);
            // Passing no flags keeps this press from the dragging code, which would otherwise move
            // the thumb to the pointer after the page step.
            GaugeClass::Do_Action(0, key);
        } else {
            GaugeClass::Do_Action(flags, key);
        }
        key = 0;
        return true;
    }
    return GaugeClass::Do_Action(flags, key);
}

void SliderClass::Peer_Notify(uint32_t flags, int& key, GadgetClass* sender)
{
    (void)key;
    // Acting on the release alone makes a click one step. Plus passes false because up means a
    // lower value.
    if ((flags & MOUSE_LEFT_RELEASE) == 0) return;
    if (sender == PlusButton) Bump(false);
    if (sender == MinusButton) Bump(true);
}
