// Two list boxes of their own look: the check list, a mark in front of
// every item that a click on the item flips, and the colour list, each item
// drawn in a colour scheme of its own with a choice of looks for the
// selected one. Both scroll, step and take keys as the list box does.
#pragma once

#include <cstdint>

#include "model/vector.h"
#include "ui/listbox.h"

// The check list's record of one item; the text stays the caller's.
struct CheckItem {
    const char* Text;
    int32_t IsChecked;
};

class CheckListClass : public ListBoxClass {
public:
    CheckListClass(int id, int x, int y, int width, int height, TextPrintStyle style, const void* up_shape,
                   const void* down_shape);
    ~CheckListClass() override;

    // A press flips the mark of the item it selects.
    bool Do_Action(uint32_t flags, int& key) override;
    using ListBoxClass::Add_Item;
    int Add_Item(const char* text) override;
    const char* Current_Item() const override;
    const char* Get_Item(int index) const override;
    // The first item whose text equals the text, ignoring case.
    void Remove_Item(const char* text) override;
    void Remove_Item(int index) override;
    using ListBoxClass::Set_Selected_Index;
    void Set_Selected_Index(const char* text) override;
    void Draw_Entry(int index, int x, int y, int width, bool selected) override;

    // The item is taken as Get_Item takes it: past the end, the last.
    void Check_Item(int index, bool on);
    bool Is_Checked(int index) const;

private:
    // The record of an item, index limited as Get_Item limits it; null for
    // an empty list or a negative index.
    CheckItem* Record(int index) const;
};

// The ways the colour list shows its selected item.
enum : uint8_t {
    SELECT_PLAIN = 0,   // like the others
    SELECT_SCHEME = 1,  // in the selection's scheme
    SELECT_OUTLINE = 2, // framed in the selection's text colour
    SELECT_BAR = 3,     // on a bar of the selection's text colour
    SELECT_SWATCH = 4,  // a bar of the item's own colour, no text
};

class ColorListClass : public ListBoxClass {
public:
    ColorListClass(int id, int x, int y, int width, int height, TextPrintStyle style, const void* up_shape,
                   const void* down_shape);
    ~ColorListClass() override;

    // Every item has its entry in Colors, in the same order: a text added
    // without a scheme is drawn in the gadget colours, and every removal
    // takes the item's scheme with it.
    using ListBoxClass::Add_Item;
    int Add_Item(const char* text) override;
    // By the very pointer, not an equal text.
    void Remove_Item(const char* text) override;
    void Remove_Item(int index) override;
    void Draw_Entry(int index, int x, int y, int width, bool selected) override;

    virtual int Add_Item(const char* text, const ColorScheme* scheme);
    virtual int Add_Item(int text_number, const ColorScheme* scheme);
    // A null scheme shows the selection in the item's own scheme.
    virtual void Set_Selected_Style(int style, const ColorScheme* scheme = nullptr);

    DynamicVectorClass<const ColorScheme*> Colors;
    uint8_t SelectStyle = SELECT_SCHEME;
    const ColorScheme* SelectScheme = nullptr;

private:
    const ColorScheme* Scheme_Of(int index) const;
};
