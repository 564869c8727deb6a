/*
 * Shows a scrolling list of text rows with one selected, and brings in a slider and two buttons
 * when the items outnumber the rows. TopRow is the first item shown and Selection the chosen one;
 * drawing and clicks both map rows to items through TopRow. The scroll bar parts are members
 * linked into the same gadget list as the box, and they report back through Peer_Notify. Calls
 * that move the view keep TopRow and the slider's value together.
 */
#include "ui/listbox.h"

#include <algorithm>
#include <strings.h>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/font.h"
#include "ui/scheme.h"

namespace {

// On the visible screen the cursor keeps off the gadget while it is drawn.
struct CursorOff {
    // Remembered from construction, so the release matches the hide even if DrawPage changes in
    // between.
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

int Wider(const ShapeButtonClass& a, const ShapeButtonClass& b) { return std::max(a.Width, b.Width); }

}  // namespace

// The slider's size is computed from both buttons, so they must be declared before it in the
// class: members are built in declaration order, whatever this list says.
ListBoxClass::ListBoxClass(int id, int x, int y, int width, int height, TextPrintStyle style, const void* up_shape,
                           const void* down_shape)
    : ControlClass(id, x, y, width, height, MOUSE_LEFT_PRESS | MOUSE_LEFT_RELEASE | KEYBOARD_INPUT, false),
      Style(style),
      Items(0),
      UpButton(0, up_shape, 0, 0),
      DownButton(0, down_shape, 0, 0),
      Slider(0, x + width - Wider(UpButton, DownButton), y + UpButton.Height, Wider(UpButton, DownButton),
             height - (UpButton.Height + DownButton.Height), true)
{
    Place_Scroll_Bar();
    // The row height is the style's font's: selected by printing nothing.
    Print_Text_Style(nullptr, 0, 0, nullptr, 0, Style);
    // A missing font gives no height; one pixel keeps the rows countable.
    RowHeight = std::max(CurrentFontHeight + LineGap - 1, 1);
    // Rows start one pixel down, inside the border: height 50 with a row height of 12 gives 49 /
    // 12 = 4 whole rows.
    RowCount = (Height - 1) / RowHeight;
}

ListBoxClass::~ListBoxClass()
{
    // Done here because the base destructors no longer reach this class's Remove.
    Remove_Scroll_Bar();
}

void ListBoxClass::Place_Scroll_Bar()
{
    // While the bar is shown the list is narrower by the slider: its full
    // rectangle still ends where it did.
    int right = X + Width + (HasScrollBar ? Slider.Width : 0);
    // With X 100, a full width of 200 and a slider 10 wide, the right edge is 300 both before the
    // bar is shown and after, as 100 + 190 + 10.
    UpButton.Set_Position(right - UpButton.Width, Y);
    DownButton.Set_Position(right - DownButton.Width, Y + Height - DownButton.Height);
    Slider.Set_Position(right - Wider(UpButton, DownButton), Y + UpButton.Height);
}

void ListBoxClass::Link_Scroll_Bar()
{
    // Each part goes right after the list box, so the slider, linked last,
    // comes first.
    UpButton.Add(*this);
    DownButton.Add(*this);
    Slider.Add(*this);
}

LinkClass& ListBoxClass::Add(LinkClass& node)
{
    if (&node == this) return Head_Of_List();
    Remove();
    LinkClass::Add(node);
    // The parts follow the box to its new place; Remove took them out of the old list along with
    // it.
    if (HasScrollBar) {
        UpButton.Add(*this);
        DownButton.Add(UpButton);
        Slider.Add(DownButton);
    }
    return Head_Of_List();
}

LinkClass& ListBoxClass::Add_Tail(LinkClass& node)
{
    if (&node == this) return Head_Of_List();
    Remove();
    return ListBoxClass::Add(node.Tail_Of_List());
}

LinkClass& ListBoxClass::Add_Head(LinkClass& node)
{
    if (&node == this) return *this;
    Remove();
    LinkClass::Add_Head(node);
    if (HasScrollBar) {
        UpButton.Add(*this);
        DownButton.Add(UpButton);
        Slider.Add(DownButton);
    }
    return *this;
}

LinkClass* ListBoxClass::Remove()
{
    if (HasScrollBar) {
        Slider.Remove();
        DownButton.Remove();
        UpButton.Remove();
    }
    return GadgetClass::Remove();
}

void ListBoxClass::Mark_For_Redraw()
{
    // The parts lie beside the narrowed box and are gadgets of their own, so the mark has to be
    // passed on to them.
    GadgetClass::Mark_For_Redraw();
    if (HasScrollBar) {
        UpButton.Mark_For_Redraw();
        DownButton.Mark_For_Redraw();
        Slider.Mark_For_Redraw();
    }
}

void ListBoxClass::Peer_Notify(uint32_t flags, int&, GadgetClass* sender)
{
    if ((flags & MOUSE_LEFT_RELEASE) != 0) {
        if (sender == &UpButton) Step_View(true);
        if (sender == &DownButton) Step_View(false);
    }
    // The slider tells its peer of every action, so a drag scrolls at once.
    if (sender == &Slider) Set_View_Index(Slider.Get_Value());
}

void ListBoxClass::Set_Position(int x, int y)
{
    GadgetClass::Set_Position(x, y);
    Place_Scroll_Bar();
}

int ListBoxClass::Add_Item(const char* text)
{
    if (text != nullptr) {
        Items.Add(text);
        Mark_For_Redraw();
        // With five rows the sixth item brings in the bar. A null text adds nothing, and the
        // answer is then still the last index, or -1 for an empty list.
        if (Count() > RowCount) Add_Scroll_Bar();
        if (HasScrollBar) Slider.Set_Maximum(Count());
    }
    return Count() - 1;
}

int ListBoxClass::Add_Item(int text_number)
{
    if (text_number == 0) return Count() - 1;
    return Add_Item(Text_Of_Number(text_number));
}

bool ListBoxClass::Add_Scroll_Bar()
{
    if (HasScrollBar) return false;
    HasScrollBar = true;
    Mark_For_Redraw();
    // The box gives up the slider's width, which Remove_Scroll_Bar adds back; the HasScrollBar
    // test at the top of each keeps this from happening twice.
    Width -= Slider.Width;
    UpButton.Peer = this;
    DownButton.Peer = this;
    Slider.Peer = this;
    Link_Scroll_Bar();
    UpButton.Mark_For_Redraw();
    DownButton.Mark_For_Redraw();
    Slider.Mark_For_Redraw();
    Slider.Set_Maximum(Count());
    Slider.Set_Thumb_Size(RowCount);
    Slider.Set_Value(TopRow);
    return true;
}

bool ListBoxClass::Remove_Scroll_Bar()
{
    if (!HasScrollBar) return false;
    HasScrollBar = false;
    Width += Slider.Width;
    Slider.Remove();
    UpButton.Remove();
    DownButton.Remove();
    Mark_For_Redraw();
    return true;
}

void ListBoxClass::Bump(bool up)
{
    if (!HasScrollBar) return;
    // The slider moves first and TopRow copies its value, so the slider's own limits bound the
    // view.
    if (Slider.Bump(up)) {
        TopRow = Slider.Get_Value();
        Mark_For_Redraw();
    }
}

void ListBoxClass::Step_View(bool up) { Bump(up); }

const char* ListBoxClass::Current_Item() const
{
    // As unsigned, a negative index becomes a huge number, so one comparison turns away both ends
    // and also an empty list.
    if (unsigned(Selection) >= unsigned(Count())) return nullptr;
    return Items[Selection];
}

const char* ListBoxClass::Get_Item(int index) const
{
    if (Count() == 0 || index < 0) return nullptr;
    // An index past the end answers the last item: 9 in a list of four gives item 3.
    return Items[std::min(index, Count() - 1)];
}

int ListBoxClass::Step_Selected_Index(int step)
{
    int previous = Selection;
    Set_Selected_Index(Selection + step);
    return previous;
}

void ListBoxClass::Remove_Item(const char* text)
{
    if (text == nullptr) return;
    for (int i = 0; i < Count(); ++i) {
        // Compares addresses, not characters: pass the pointer that was added, since an equal text
        // stored elsewhere is not found.
        if (Items[i] == text) {
            Remove_Item(i);
            return;
        }
    }
}

void ListBoxClass::Remove_Item(int index)
{
    if (unsigned(index) >= unsigned(Count())) return;
    Items.Delete_Index(index);
    if (Count() <= RowCount) Remove_Scroll_Bar();
    if (HasScrollBar) Slider.Set_Maximum(Count());
    if (Selection >= Count()) Selection = std::max(Selection - 1, 0);
    if (TopRow >= Count()) {
        TopRow = std::max(TopRow - 1, 0);
        if (HasScrollBar) Slider.Bump(true);
    }
}

void ListBoxClass::Set_Selected_Index(int index)
{
    if (unsigned(index) >= unsigned(Count())) {
        Selection = 0;
        return;
    }
    Selection = index;
    Mark_For_Redraw();
    if (Selection < TopRow) Set_View_Index(Selection);
    // Scrolls just far enough to make the selection the bottom row: with five rows, selecting 9
    // sets the view to 5, showing 5 to 9.
    if (Selection >= TopRow + RowCount) Set_View_Index(Selection - (RowCount - 1));
}

void ListBoxClass::Set_Selected_Index(const char* text)
{
    if (text == nullptr) return;
    for (int i = 0; i < Count(); ++i) {
        // Unlike Remove_Item, this compares the characters, ignoring case, and takes the first
        // match.
        if (Items[i] != nullptr && strcasecmp(Items[i], text) == 0) {
            Set_Selected_Index(i);
            return;
        }
    }
}

void ListBoxClass::Set_Tabs(const int* tab_stops, int tab_count)
{
    // The pointer alone is kept and is read at each drawing, so the caller's array must outlive
    // its use here.
    TabStops = tab_stops;
    TabCount = tab_stops != nullptr ? std::max(tab_count, 0) : 0;
}

bool ListBoxClass::Set_View_Index(int index)
{
    // Twelve items in five rows allow a top row of at most 7; a list that fits is held at 0.
    index = std::clamp(index, 0, std::max(0, Count() - RowCount));
    if (index == TopRow) return false;
    TopRow = index;
    Mark_For_Redraw();
    if (HasScrollBar) Slider.Set_Value(TopRow);
    return true;
}

bool ListBoxClass::Do_Action(uint32_t flags, int& key)
{
    if ((flags & MOUSE_LEFT_RELEASE) != 0) {
        // The release of a click is taken and reports nothing.
        flags &= ~MOUSE_LEFT_RELEASE;
        key = 0;
        ControlClass::Do_Action(flags, key);
        return true;
    }
    if ((flags & KEYBOARD_INPUT) != 0) {
        if (key == KEY_UP) {
            Step_Selected_Index(-1);
            key = 0;
        } else if (key == KEY_DOWN) {
            Step_Selected_Index(1);
            key = 0;
        } else {
            // Other keys go on to the gadgets after the list.
            flags &= ~KEYBOARD_INPUT;
        }
    } else if ((flags & MOUSE_LEFT_PRESS) != 0) {
        // A press picks the row under the pointer; it does not scroll. The
        // strip below the last whole row belongs to that row, and the
        // selection stays on an item.
        int row = (Mouse_Y() - (Y + 1)) / RowHeight;
        // With Y 20 and a row height of 12, a press at 47 gives (47 - 21) / 12 = row 2.
        row = std::min(row, std::max(RowCount - 1, 0));
        // Adding TopRow turns the row into an item: row 2 with TopRow 3 selects item 5.
        Selection = std::clamp(row + TopRow, 0, std::max(Count() - 1, 0));
    }
    return ControlClass::Do_Action(flags, key);
}

bool ListBoxClass::Draw_Self(bool forced)
{
    if (!GadgetClass::Draw_Self(forced)) return false;
    CursorOff off(X, Y, X + Width - 1, Y + Height - 1);
    Draw_Box(X, Y, Width, Height, 4, true);
    for (int row = 0; row < RowCount; ++row) {
        int index = TopRow + row;
        if (index >= Count()) break;
        // The offsets of one pixel, and the two taken off the width, keep the row inside the box's
        // border.
        Draw_Entry(index, X + 1, Y + row * RowHeight + 1, Width - 2, index == Selection);
    }
    return true;
}

void ListBoxClass::Draw_Entry(int index, int x, int y, int width, bool selected)
{
    if (unsigned(index) >= unsigned(Count())) return;
    Draw_Row(Items[index], x, y, width, selected);
}

// Paints one row: the selected one gets bright text on a filled bar, the others medium text unless
// the style uses a gradient. The fill is skipped without a page or colour scheme, but the text is
// still printed, cut to the row's width.
void ListBoxClass::Draw_Row(const char* text, int x, int y, int width, bool selected)
{
    TextPrintStyle style = Style;
    if (selected) {
        style |= STYLE_BRIGHT_COLOR;
        if (DrawPage != nullptr && GadgetScheme != nullptr) {
            Fill_View_Rect(*DrawPage, x, y, x + width - 1, y + RowHeight - 1, GadgetScheme->ShadowColor);
        }
    } else if ((Style & STYLE_USE_GRADIENT) == 0) {
        style |= STYLE_MEDIUM_COLOR;
    }
    Print_Tabbed(text, x, y, GadgetScheme, 0, style, width, TabStops, TabCount);
}
