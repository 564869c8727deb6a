// The typed list box: a list box over values of an element type instead of
// texts (the editors' lists of team mission steps, team types, trigger
// types and the like). It looks and behaves as the list box does, with the
// same rows, selection, arrow keys and scroll bar, but its items are values
// compared with ==, and each row is drawn by the element type's drawing
// function, found by its argument:
//
//   void Draw_Typed_List_Entry(T item, int index, int x, int y, int width,
//                              int height, bool selected, TextPrintStyle style);
//
// which draws the whole row, its selection look included. The list never
// owns what its values refer to.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/font.h"
#include "library/keyframe.h"
#include "model/vector.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/slider.h"
#include "ui/textedit.h"

template <class T>
class TypedListBoxClass : public ControlClass {
public:
    TypedListBoxClass(int id, int x, int y, int width, int height, TextPrintStyle style, const void* up_shape,
                      const void* down_shape)
        : ControlClass(id, x, y, width, height, MOUSE_LEFT_PRESS | MOUSE_LEFT_RELEASE | KEYBOARD_INPUT, false),
          Style(style),
          Items(0),
          UpButton(0, up_shape, 0, 0),
          DownButton(0, down_shape, 0, 0),
          Slider(0, x + width - Bar_Width(), y + UpButton.Height, Bar_Width(),
                 height - (UpButton.Height + DownButton.Height), true)
    {
        Place_Scroll_Bar();
        Print_Text_Style(nullptr, 0, 0, nullptr, 0, Style);
        // A missing font gives no height; one pixel keeps the rows countable.
        RowHeight = std::max(CurrentFontHeight + LineGap - 1, 1);
        RowCount = (Height - 1) / RowHeight;
    }
    ~TypedListBoxClass() override { Remove_Scroll_Bar(); }
    TypedListBoxClass(const TypedListBoxClass&) = delete;
    TypedListBoxClass& operator=(const TypedListBoxClass&) = delete;

    // The scroll bar's parts come along while it is shown.
    LinkClass& Add(LinkClass& node) override
    {
        if (&node == this) return Head_Of_List();
        Remove();
        LinkClass::Add(node);
        Follow_With_Scroll_Bar();
        return Head_Of_List();
    }
    LinkClass& Add_Tail(LinkClass& node) override
    {
        if (&node == this) return Head_Of_List();
        Remove();
        return TypedListBoxClass::Add(node.Tail_Of_List());
    }
    LinkClass& Add_Head(LinkClass& node) override
    {
        if (&node == this) return *this;
        Remove();
        LinkClass::Add_Head(node);
        Follow_With_Scroll_Bar();
        return *this;
    }
    LinkClass* Remove() override
    {
        if (HasScrollBar) {
            Slider.Remove();
            DownButton.Remove();
            UpButton.Remove();
        }
        return GadgetClass::Remove();
    }
    void Mark_For_Redraw() override
    {
        GadgetClass::Mark_For_Redraw();
        if (HasScrollBar) {
            UpButton.Mark_For_Redraw();
            DownButton.Mark_For_Redraw();
            Slider.Mark_For_Redraw();
        }
    }
    void Peer_Notify(uint32_t flags, int&, GadgetClass* sender) override
    {
        if ((flags & MOUSE_LEFT_RELEASE) != 0) {
            if (sender == &UpButton) Step_View(true);
            if (sender == &DownButton) Step_View(false);
        }
        if (sender == &Slider) Set_View_Index(Slider.Get_Value());
    }
    void Set_Position(int x, int y) override
    {
        GadgetClass::Set_Position(x, y);
        Place_Scroll_Bar();
    }
    bool Draw_Self(bool forced) override
    {
        if (!GadgetClass::Draw_Self(forced)) return false;
        bool visible = DrawPage != nullptr && DrawPage->Get_Graphic_Buffer() == &VisiblePage;
        if (visible) Hide_Cursor_Over_Area(X, Y, X + Width - 1, Y + Height - 1);
        Draw_Box(X, Y, Width, Height, 4, true);
        for (int row = 0; row < RowCount; ++row) {
            int index = TopRow + row;
            if (index >= Count()) break;
            Draw_Typed_List_Entry(Items[index], index, X + 1, Y + row * RowHeight + 1, Width - 2, RowHeight,
                                  index == Selection, Style);
        }
        if (visible) Release_Area_Hide();
        return true;
    }
    bool Do_Action(uint32_t flags, int& key) override
    {
        if ((flags & MOUSE_LEFT_RELEASE) != 0) {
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
                flags &= ~KEYBOARD_INPUT;
            }
        } else if ((flags & MOUSE_LEFT_PRESS) != 0) {
            // The row under the pointer; the strip below the last whole row
            // belongs to that row, and the selection stays on an item.
            int row = (Mouse_Y() - (Y + 1)) / RowHeight;
            row = std::min(row, std::max(RowCount - 1, 0));
            Selection = std::clamp(row + TopRow, 0, std::max(Count() - 1, 0));
        }
        return ControlClass::Do_Action(flags, key);
    }

    // Appends any value; the index of the last item.
    virtual int Add_Item(T item)
    {
        Items.Add(item);
        Mark_For_Redraw();
        if (Count() > RowCount) Add_Scroll_Bar();
        if (HasScrollBar) Slider.Set_Maximum(Count());
        return Count() - 1;
    }
    virtual bool Add_Scroll_Bar()
    {
        if (HasScrollBar) return false;
        HasScrollBar = true;
        Mark_For_Redraw();
        Width -= Slider.Width;
        UpButton.Peer = this;
        DownButton.Peer = this;
        Slider.Peer = this;
        UpButton.Add(*this);
        DownButton.Add(*this);
        Slider.Add(*this);
        UpButton.Mark_For_Redraw();
        DownButton.Mark_For_Redraw();
        Slider.Mark_For_Redraw();
        Slider.Set_Maximum(Count());
        Slider.Set_Thumb_Size(RowCount);
        Slider.Set_Value(TopRow);
        return true;
    }
    // At the selection, the items from there on moving one place back;
    // appended when the selection is past the end. Neither drawn nor given
    // the scroll bar: the caller redraws its whole dialog.
    virtual void Insert_Item(T item)
    {
        int at = Current_Index();
        if (at < 0 || at >= Count()) {
            Items.Add(item);
            return;
        }
        if (!Items.Add(item)) return;
        for (int i = Count() - 1; i > at; --i) Items[i] = Items[i - 1];
        Items[at] = item;
    }
    virtual void Bump(bool up)
    {
        if (!HasScrollBar) return;
        if (Slider.Bump(up)) {
            TopRow = Slider.Get_Value();
            Mark_For_Redraw();
        }
    }
    virtual int Count() const { return Items.Count(); }
    virtual int Current_Index() const { return Selection; }
    // The zero value when the selection is past the end.
    virtual T Current_Item() const
    {
        if (unsigned(Selection) >= unsigned(Count())) return T{};
        return Items[Selection];
    }
    virtual int Step_Selected_Index(int step)
    {
        int previous = Selection;
        Set_Selected_Index(Selection + step);
        return previous;
    }
    // The zero value for an index outside the list.
    virtual T Get_Item(int index) const
    {
        if (unsigned(index) >= unsigned(Count())) return T{};
        return Items[index];
    }
    virtual void Remove_Item(T item)
    {
        for (int i = 0; i < Count(); ++i) {
            if (Items[i] == item) {
                Remove_Item(i);
                return;
            }
        }
    }
    virtual void Remove_Item(int index)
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
    virtual bool Remove_Scroll_Bar()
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
    // An index outside the list changes nothing.
    virtual void Set_Selected_Index(int index)
    {
        if (unsigned(index) >= unsigned(Count())) return;
        Selection = index;
        Mark_For_Redraw();
        if (Selection < TopRow) Set_View_Index(Selection);
        if (Selection >= TopRow + RowCount) Set_View_Index(Selection - (RowCount - 1));
    }
    // The first index whose item equals the value.
    virtual void Set_Selected_Index(T item)
    {
        for (int i = 0; i < Count(); ++i) {
            if (Items[i] == item) {
                Set_Selected_Index(i);
                return;
            }
        }
    }
    virtual void Set_Tabs(const int* tab_stops, int tab_count)
    {
        TabStops = tab_stops;
        TabCount = tab_stops != nullptr ? std::max(tab_count, 0) : 0;
    }
    virtual bool Set_View_Index(int index)
    {
        index = std::clamp(index, 0, std::max(0, Count() - RowCount));
        if (index == TopRow) return false;
        TopRow = index;
        Mark_For_Redraw();
        if (HasScrollBar) Slider.Set_Value(TopRow);
        return true;
    }
    virtual void Step_View(bool up) { Bump(up); }

    TextPrintStyle Style = 0;
    const int* TabStops = nullptr;
    int TabCount = 0;
    DynamicVectorClass<T> Items;
    int32_t RowHeight = 1;
    int32_t RowCount = 0;
    bool HasScrollBar = false;
    ShapeButtonClass UpButton;
    ShapeButtonClass DownButton;
    SliderClass Slider;
    int32_t Selection = 0;
    int32_t TopRow = 0;

private:
    int Bar_Width() const { return std::max(UpButton.Width, DownButton.Width); }
    void Place_Scroll_Bar()
    {
        // While the bar is shown the list is narrower by the slider: its
        // full rectangle still ends where it did.
        int right = X + Width + (HasScrollBar ? Slider.Width : 0);
        UpButton.Set_Position(right - UpButton.Width, Y);
        DownButton.Set_Position(right - DownButton.Width, Y + Height - DownButton.Height);
        Slider.Set_Position(right - Bar_Width(), Y + UpButton.Height);
    }
    void Follow_With_Scroll_Bar()
    {
        if (!HasScrollBar) return;
        UpButton.Add(*this);
        DownButton.Add(UpButton);
        Slider.Add(DownButton);
    }
};

// The typed drop list: a one-line field with the drop button at its right
// and a typed list that opens under it, as the plain drop list over texts
// does. Choosing an item puts its name into the field; the name comes from
// the element type's naming function, found by its argument:
//
//   const char* Typed_Item_Name(T item);
template <class T>
class TypedDropListClass : public TextEditClass {
public:
    TypedDropListClass(int id, char* buffer, int max_length, TextPrintStyle style, int x, int y, int width,
                       int list_height, const void* up_shape, const void* down_shape)
        : TextEditClass(id, buffer, max_length, style, x, y, width, 9, EDIT_LETTERS | EDIT_DIGITS | EDIT_SYMBOLS),
          ListHeight(list_height),
          DropButton(0, down_shape, x + width, y),
          List(0, x, y + Keyframe_Height(down_shape), width + Keyframe_Width(down_shape), list_height, style,
               up_shape, down_shape)
    {
        List.Set_Peer(this);
        DropButton.Set_Peer(this);
    }
    TypedDropListClass(const TypedDropListClass&) = delete;
    TypedDropListClass& operator=(const TypedDropListClass&) = delete;

    // The list operations bring the button along; the field goes before it.
    LinkClass& Add(LinkClass& node) override
    {
        if (&node == this) return Head_Of_List();
        Remove();
        LinkClass::Add(node);
        DropButton.Add(*this);
        return Head_Of_List();
    }
    LinkClass& Add_Tail(LinkClass& node) override
    {
        if (&node == this) return Head_Of_List();
        Remove();
        LinkClass::Add(node.Tail_Of_List());
        DropButton.Add(*Get_Prev());
        return Head_Of_List();
    }
    LinkClass& Add_Head(LinkClass& node) override
    {
        if (&node == this) return *this;
        Remove();
        LinkClass::Add_Head(node);
        DropButton.Add(*this);
        return *this;
    }
    void Clear_Links() override
    {
        Collapse();
        List.Clear_Links();
        DropButton.Clear_Links();
        TextEditClass::Clear_Links();
    }
    LinkClass* Remove() override
    {
        if (IsDropped) Collapse();
        DropButton.Remove();
        return TextEditClass::Remove();
    }
    void Peer_Notify(uint32_t flags, int& key, GadgetClass* sender) override
    {
        if (sender == &DropButton) {
            if ((flags & MOUSE_LEFT_RELEASE) == 0) return;
            if (IsDropped) {
                Collapse();
                key = ID | CONTROL_KEY_BIT;
            } else {
                Expand();
            }
            return;
        }
        if (sender == &List) {
            Show_In_Field(List.Current_Item());
            Mark_For_Redraw();
            key = ID | CONTROL_KEY_BIT;
        }
    }
    void Clear_Focus() override { Collapse(); }
    void Set_Position(int x, int y) override
    {
        TextEditClass::Set_Position(x, y);
        List.Set_Position(x, y + DropButton.Height);
        DropButton.Set_Position(x + Width, y);
    }
    void Disable() override
    {
        Collapse();
        DropButton.Disable();
        TextEditClass::Disable();
    }

    virtual int Add_Item(T item)
    {
        Show_In_Field(item);
        Mark_For_Redraw();
        return List.Add_Item(item);
    }
    virtual int Current_Index() const { return List.Current_Index(); }
    virtual T Current_Item() const { return List.Current_Item(); }
    virtual int Count() const { return List.Count(); }
    virtual void Set_Selected_Index(int index)
    {
        if (unsigned(index) >= unsigned(List.Count())) return;
        List.Set_Selected_Index(index);
        Show_In_Field(List.Current_Item());
    }
    virtual void Set_Selected_Item(T item)
    {
        for (int i = 0; i < List.Count(); ++i) {
            if (List.Get_Item(i) == item) {
                Set_Selected_Index(i);
                return;
            }
        }
    }

    void Expand()
    {
        if (IsDropped) return;
        List.X = X;
        List.Y = Y + 9;
        List.Width = Width;
        List.Height = ListHeight;
        List.Add(Head_Of_List());
        List.Mark_For_Redraw();
        IsDropped = true;
    }
    void Collapse()
    {
        if (!IsDropped) return;
        List.Remove();
        IsDropped = false;
    }

    bool IsDropped = false;
    int32_t ListHeight = 0;
    ShapeButtonClass DropButton;
    TypedListBoxClass<T> List;

private:
    void Show_In_Field(T item)
    {
        if (TextBuffer == nullptr || MaxLength <= 0) return;
        const char* text = Typed_Item_Name(item);
        if (text == nullptr) text = "";
        const size_t length = std::min(std::strlen(text), size_t(MaxLength));
        std::memcpy(TextBuffer, text, length);
        TextBuffer[length] = '\0';
        TextLength = int32_t(length);
    }
};
