// What the editor's dialogs share: the questions asked in the game's own
// boxes, and the loop that draws a dialog and hands its gadgets' codes to
// the dialog until it ends.
#pragma once

#include <functional>

class DropListClass;
class GadgetClass;

// The gadget code of a gadget's id.
constexpr int EDIT_KEY_GADGET = 0x8000;
// What a dialog's key handler answers to keep the dialog open.
constexpr int DIALOG_GOES_ON = -1000;

// A yes-or-no question; true for yes.
bool Editor_Ask_Yes(const char* message);
// Yes, no or cancel: 0, 1 or 2.
int Editor_Ask_Yes_No_Cancel(const char* message);
// A message with an OK button.
void Editor_Tell(const char* message);

// Runs a dialog over the gadget list that list() gives at each pass: draw()
// whenever redraw is set (it starts set), then every key or gadget code
// goes to handle() (0 on a pass without one), which answers DIALOG_GOES_ON or the dialog's result
// and may set redraw. A window that went away cancels with -1. The screen
// is refreshed and rendered on leaving. The focus gadget, when given, has
// the keyboard from the start; over() draws what lies over the gadgets (an
// open drop list).
int Run_Editor_Dialog(const std::function<GadgetClass*()>& list, const std::function<void()>& draw,
                      const std::function<int(int key, bool& redraw)>& handle, GadgetClass* focus = nullptr,
                      const std::function<void()>& over = {});

// The text without its leading and trailing blanks, in place; the start.
char* Trim_Blanks(char* text);
// The 20 house types' names as a drop list's items, in number order.
void Add_House_Names(DropListClass& list);
// An open drop list (plain or typed) drawn again over the gadgets below it,
// with its scroll bar; nothing for a closed one.
template <class Drop>
void Draw_Dropped(Drop* list)
{
    if (list == nullptr || !list->IsDropped) return;
    list->List.Draw_Self(true);
    if (!list->List.HasScrollBar) return;
    list->List.UpButton.Draw_Self(true);
    list->List.DownButton.Draw_Self(true);
    list->List.Slider.Draw_Self(true);
}

// Links the gadgets into one list, in order; the head.
GadgetClass* Link_Gadgets(std::initializer_list<GadgetClass*> gadgets);
// Unlinks them again.
void Unlink_Gadgets(std::initializer_list<GadgetClass*> gadgets);

#include <algorithm>
#include <strings.h>
#include <vector>

#include "library/mix.h"
#include "ui/button.h"
#include "ui/typelist.h"

// The list of a scenario's types (trigger types, team types) sorted by name
// with Edit, New, Delete and OK: 0 done, 1 edit (only with a current type),
// 2 new, 3 delete. A click on the list makes its type the current one.
template <class T, class Heap>
int Type_List_Dialog(Heap& heap, T*& current, int caption, int x, int y, int width, int height)
{
    const void* up = MixArchiveClass::Retrieve("EBTN-UP.SHP");
    const void* down = MixArchiveClass::Retrieve("EBTN-DN.SHP");
    const TextPrintStyle style = STYLE_FONT_EDIT | STYLE_NO_SHADOW;
    TypedListBoxClass<T*> list(100, x, y, width, height, style, up, down);
    std::vector<T*> types;
    for (int i = 0; i < heap.Count(); ++i) types.push_back(heap.Active_Ptr(i));
    std::stable_sort(types.begin(), types.end(),
                     [](const T* a, const T* b) { return strcasecmp(a->Name(), b->Name()) < 0; });
    for (T* type : types) list.Add_Item(type);
    bool live = false;
    for (T* type : types) live = live || type == current;
    if (live) list.Set_Selected_Index(current);
    else list.Set_Selected_Index(0);
    current = list.Count() > 0 ? list.Current_Item() : nullptr;
    const TextPrintStyle button_style = style | STYLE_CENTER;
    TextButtonClass edit(101, "Edit", button_style, 155, 221, 45, 9);
    TextButtonClass add(102, "New", button_style, 210, 221, 45, 9);
    TextButtonClass remove(103, "Delete", button_style, 265, 221, 45, 9);
    TextButtonClass ok(104, 23, button_style, 320, 221, 45, 9);
    GadgetClass* head = Link_Gadgets({&list, &edit, &add, &remove, &ok});
    const int result = Run_Editor_Dialog(
        [&] { return head; },
        [caption] {
            Draw_Dialog_Frame(0, 0, 400, 250);
            Draw_Caption(caption, 0, 0, 400);
        },
        [&](int key, bool&) {
            switch (key) {
            case EDIT_KEY_GADGET | 100: current = list.Current_Item(); return DIALOG_GOES_ON;
            case KEY_RETURN:
            case EDIT_KEY_GADGET | 104: return 0;
            case EDIT_KEY_GADGET | 101: return current != nullptr ? 1 : DIALOG_GOES_ON;
            case EDIT_KEY_GADGET | 102: return 2;
            case EDIT_KEY_GADGET | 103: return 3;
            default: return DIALOG_GOES_ON;
            }
        });
    Unlink_Gadgets({&list, &edit, &add, &remove, &ok});
    return result < 0 ? 0 : result;
}
