// The list box: a framed box of text lines, one of them selected, that
// shows as many as fit and grows a scroll bar at its right edge (an up
// arrow, a down arrow and a slider between them) while there are more. The
// texts stay the caller's; the list keeps pointers to them and prints them
// in columns at its tab stops.
#pragma once

#include <cstdint>

#include "model/vector.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/slider.h"

class ListBoxClass : public ControlClass {
public:
    ListBoxClass(int id, int x, int y, int width, int height, TextPrintStyle style, const void* up_shape,
                 const void* down_shape);
    ~ListBoxClass() override;
    ListBoxClass(const ListBoxClass&) = delete;
    ListBoxClass& operator=(const ListBoxClass&) = delete;

    // The list operations bring the scroll bar's parts along while it is
    // shown, in the order list box, up arrow, down arrow, slider.
    LinkClass& Add(LinkClass& node) override;
    LinkClass& Add_Tail(LinkClass& node) override;
    LinkClass& Add_Head(LinkClass& node) override;
    LinkClass* Remove() override;
    void Mark_For_Redraw() override;
    void Peer_Notify(uint32_t flags, int& key, GadgetClass* sender) override;
    void Set_Position(int x, int y) override;
    bool Draw_Self(bool forced) override;
    bool Do_Action(uint32_t flags, int& key) override;

    // Appends a text (a null text, or text number 0, adds nothing); the
    // index of the last item.
    virtual int Add_Item(const char* text);
    virtual int Add_Item(int text_number);
    // True when the scroll bar was not shown before.
    virtual bool Add_Scroll_Bar();
    // Scrolls the view one row (only with the scroll bar).
    virtual void Bump(bool up);
    virtual int Count() const { return Items.Count(); }
    virtual int Current_Index() const { return Selection; }
    // The selected text; null when the selection is past the end.
    virtual const char* Current_Item() const;
    // An index past the end gives the last item; null for an empty list or
    // a negative index.
    virtual const char* Get_Item(int index) const;
    // Selects the selection plus the step; the previous selection.
    virtual int Step_Selected_Index(int step);
    // By the very pointer, not an equal text.
    virtual void Remove_Item(const char* text);
    virtual void Remove_Item(int index);
    // True when the scroll bar was shown.
    virtual bool Remove_Scroll_Bar();
    // Selects an item and scrolls it into view; an index outside the list
    // selects the first item without scrolling or drawing.
    virtual void Set_Selected_Index(int index);
    // The first item equal to the text, ignoring case.
    virtual void Set_Selected_Index(const char* text);
    // The columns' stops, pixel offsets from the row's left edge in rising
    // order; the table stays the caller's.
    virtual void Set_Tabs(const int* tab_stops, int tab_count);
    template <int N>
    void Set_Tabs(const int (&tab_stops)[N])
    {
        Set_Tabs(tab_stops, N);
    }
    // The first row shown, held to 0 .. count - rows; true when it moved.
    virtual bool Set_View_Index(int index);
    // The arrow buttons' scroll: as Bump.
    virtual void Step_View(bool up);
    virtual void Draw_Entry(int index, int x, int y, int width, bool selected);

    TextPrintStyle Style = 0;
    const int* TabStops = nullptr;
    int TabCount = 0;
    DynamicVectorClass<const char*> Items;
    int32_t RowHeight = 1;
    int32_t RowCount = 0;
    bool HasScrollBar = false;
    ShapeButtonClass UpButton;
    ShapeButtonClass DownButton;
    SliderClass Slider;
    int32_t Selection = 0;
    int32_t TopRow = 0;

protected:
    // One row of text as the list draws its entries: the selected one
    // bright on a bar of the gadget colours' shadow, the others medium.
    void Draw_Row(const char* text, int x, int y, int width, bool selected);
    // Puts the scroll bar against the right edge of the list's full
    // rectangle.
    void Place_Scroll_Bar();
    // Links the shown scroll bar's parts right after the list box.
    void Link_Scroll_Bar();
};
