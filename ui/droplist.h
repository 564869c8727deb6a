// The drop list: a one-line text field with a small arrow button at its
// right end and a list of choices that opens under the field when the
// button is clicked. Choosing an item puts its text into the field; the
// field stays editable, so a value can also be typed. The editors choose
// houses, missions and actions with it.
#pragma once

#include <cstdint>

#include "ui/button.h"
#include "ui/listbox.h"
#include "ui/textedit.h"

class DropListClass : public TextEditClass {
public:
    // The field is 9 pixels high and width wide, the button stands right of
    // it, the list (list_height high, the button's width wider) under it.
    DropListClass(int id, char* buffer, int max_length, TextPrintStyle style, int x, int y, int width,
                  int list_height, const void* up_shape, const void* down_shape);
    ~DropListClass() override;
    DropListClass(const DropListClass&) = delete;
    DropListClass& operator=(const DropListClass&) = delete;

    // The list operations bring the arrow button along (and the open list
    // is taken out with them).
    LinkClass& Add(LinkClass& node) override;
    LinkClass& Add_Tail(LinkClass& node) override;
    LinkClass& Add_Head(LinkClass& node) override;
    void Clear_Links() override;
    LinkClass* Remove() override;
    void Peer_Notify(uint32_t flags, int& key, GadgetClass* sender) override;
    // Only closes the list: the field keeps the keyboard.
    void Clear_Focus() override;
    void Set_Position(int x, int y) override;

    // Puts the text into the field and adds it to the list; the index of
    // the last item.
    virtual int Add_Item(const char* text);
    virtual const char* Current_Item() const { return List.Current_Item(); }
    virtual int Current_Index() const { return List.Current_Index(); }
    // Selects the item and shows its text in the field; an index outside
    // the list empties the field and keeps the selection.
    virtual void Set_Selected_Index(int index);
    // The first item equal to the text, ignoring case.
    virtual void Set_Selected_Index(const char* text);
    virtual int Count() const { return List.Count(); }
    virtual const char* Get_Item(int index) const { return List.Get_Item(index); }

    // Opens the list under the field, right after the first gadget of the
    // field's list, so that it comes before what it covers; closes it.
    void Expand();
    void Collapse();

    bool IsDropped = false;
    int32_t ListHeight = 0;
    ShapeButtonClass DropButton;
    ListBoxClass List;

private:
    // The text (or none) as the field's, cut to the field's length.
    void Show_In_Field(const char* text);
};
