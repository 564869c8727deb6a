/*
 * Combines a text field, an arrow button and a list into one gadget that moves through gadget
 * lists as a unit. Field and button are linked together, while the list is linked only between
 * Expand and Collapse, with IsDropped recording which holds. Button and list report to the field
 * through Peer_Notify, which opens or closes the list, or copies the chosen text into the caller's
 * buffer and reports the field's own ID as the key.
 */
#include "ui/droplist.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "library/keyframe.h"

DropListClass::DropListClass(int id, char* buffer, int max_length, TextPrintStyle style, int x, int y, int width,
                             int list_height, const void* up_shape, const void* down_shape)
    : TextEditClass(id, buffer, max_length, style, x, y, width, 9, EDIT_LETTERS | EDIT_DIGITS | EDIT_SYMBOLS),
      ListHeight(list_height),
      DropButton(0, down_shape, x + width, y),
      List(0, x, y + Keyframe_Height(down_shape), width + Keyframe_Width(down_shape), list_height, style, up_shape,
           down_shape)
{
    List.Set_Peer(this);
    DropButton.Set_Peer(this);
}

// The list goes first, then the button (the members' order), then the
// field.
DropListClass::~DropListClass() = default;

// Each operation takes the drop list out first and links the field before
// the button: the base's linking unlinks the node it links through its
// (this class's) Remove, which would take a button linked earlier out again.
LinkClass& DropListClass::Add(LinkClass& node)
{
    if (&node == this) return Head_Of_List();
    Remove();
    LinkClass::Add(node);
    DropButton.Add(*this);
    return Head_Of_List();
}

LinkClass& DropListClass::Add_Tail(LinkClass& node)
{
    if (&node == this) return Head_Of_List();
    Remove();
    // Linking behind the tail makes the field the last gadget and gives it a predecessor, so
    // Get_Prev below is not null. A list ending in A becomes A, button, field.
    LinkClass::Add(node.Tail_Of_List());
    // The button goes in front of the field.
    DropButton.Add(*Get_Prev());
    return Head_Of_List();
}

LinkClass& DropListClass::Add_Head(LinkClass& node)
{
    if (&node == this) return *this;
    Remove();
    LinkClass::Add_Head(node);
    DropButton.Add(*this);
    return *this;
}

void DropListClass::Clear_Links()
{
    // Collapse has to come first: it unlinks the open list from its neighbours while the links
    // still exist.
    Collapse();
    List.Clear_Links();
    DropButton.Clear_Links();
    TextEditClass::Clear_Links();
}

LinkClass* DropListClass::Remove()
{
    if (IsDropped) Collapse();
    // With the button out before the field, the list that is returned no longer contains either
    // part.
    DropButton.Remove();
    return TextEditClass::Remove();
}

void DropListClass::Peer_Notify(uint32_t flags, int& key, GadgetClass* sender)
{
    if (sender == &DropButton) {
        // Only the release toggles the list; a press or a held button would otherwise toggle it as
        // well within the same click.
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

void DropListClass::Clear_Focus()
{
    Collapse();
}

void DropListClass::Set_Position(int x, int y)
{
    TextEditClass::Set_Position(x, y);
    List.Set_Position(x, y + DropButton.Height);
    DropButton.Set_Position(x + Width, y);
}

void DropListClass::Show_In_Field(const char* text)
{
    if (TextBuffer == nullptr || MaxLength < 0) return;
    if (text == nullptr) text = "";
    // The terminator comes on top of MaxLength, so the buffer needs MaxLength + 1 bytes: with a
    // MaxLength of 3, "House" is stored as "Hou" and a zero at index 3.
    size_t length = std::min(std::strlen(text), size_t(MaxLength));
    std::memcpy(TextBuffer, text, length);
    TextBuffer[length] = '\0';
    // Typing goes on at the end of the new text.
    TextLength = int32_t(length);
}

int DropListClass::Add_Item(const char* text)
{
    Show_In_Field(text);
    Mark_For_Redraw();
    return List.Add_Item(text);
}

void DropListClass::Set_Selected_Index(int index)
{
    // The unsigned comparison also catches negative indexes: -1 becomes the largest unsigned
    // value.
    if (unsigned(index) >= unsigned(List.Count())) {
        Show_In_Field(nullptr);
        return;
    }
    List.Set_Selected_Index(index);
    Show_In_Field(List.Get_Item(List.Current_Index()));
}

void DropListClass::Set_Selected_Index(const char* text)
{
    // A null text or one without a match changes neither field nor selection.
    if (text == nullptr) return;
    for (int index = 0; index < List.Count(); ++index) {
        const char* item = List.Get_Item(index);
        if (item != nullptr && strcasecmp(item, text) == 0) {
            Set_Selected_Index(index);
            return;
        }
    }
}

void DropListClass::Expand()
{
    if (IsDropped) return;
    // The rectangle is taken from the field at each opening, so it follows a field that was moved
    // or resized; a field at Y 100 opens its list at 109.
    List.X = X;
    List.Y = Y + 9;
    List.Width = Width;
    List.Height = ListHeight;
    List.Add(Head_Of_List());
    List.Mark_For_Redraw();
    IsDropped = true;
}

void DropListClass::Collapse()
{
    if (!IsDropped) return;
    List.Remove();
    IsDropped = false;
}
