#include "editor/editdlg.h"

#include <cstring>

#include "editor/mapedit.h"
#include "houses/housetype.h"
#include "ui/droplist.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "shell/globals.h"
#include "shell/loop.h"
#include "ui/gadget.h"
#include "ui/msgbox.h"

bool Editor_Ask_Yes(const char* message)
{
    if (Game_Boxes_Ready()) {
        int caption = 0;
        return Message_Box_Text(caption, message, 13, 14) == 0;
    }
    return platform::Message_Box("Kormvale", message, platform::MB_YESNO) == platform::IDYES;
}

int Editor_Ask_Yes_No_Cancel(const char* message)
{
    if (Game_Boxes_Ready()) {
        int caption = 0;
        return Message_Box_Text(caption, message, 13, 14, 19);
    }
    // The platform's box has two answers: no stands for cancel there.
    return platform::Message_Box("Kormvale", message, platform::MB_YESNO) == platform::IDYES ? 0 : 2;
}

void Editor_Tell(const char* message)
{
    if (Game_Boxes_Ready()) {
        int caption = 0;
        Message_Box_Text(caption, message, 23);
        return;
    }
    platform::Message_Box("Kormvale", message, platform::MB_OK);
}

namespace {

int Count_Gadgets(GadgetClass* list)
{
    int count = 0;
    for (GadgetClass* gadget = list; gadget != nullptr; gadget = gadget->Get_Next()) ++count;
    return count;
}

}  // namespace

int Run_Editor_Dialog(const std::function<GadgetClass*()>& list, const std::function<void()>& draw,
                      const std::function<int(int key, bool& redraw)>& handle, GadgetClass* focus,
                      const std::function<void()>& over)
{
    bool redraw = true;
    GadgetClass* known = nullptr;
    int result = DIALOG_GOES_ON;
    Set_Draw_Page(&HiddenView);
    while (result == DIALOG_GOES_ON) {
        Background_Service();
        if (!GameRunning && !platform::Main_Window_Exists()) {
            result = -1;
            break;
        }
        GadgetClass* gadgets = list();
        if (redraw) {
            redraw = false;
            Hide_Mouse_Cursor();
            draw();
            if (gadgets != nullptr) gadgets->Draw_All(true);
            if (over) over();
            Show_Mouse_Cursor();
            Map.Show_Page();
        }
        if (gadgets != known) {
            // A list new to the input step would drop the keyboard's
            // field: it is made known, and the field given the keyboard.
            known = gadgets;
            GadgetClass::LastList = gadgets;
            GadgetClass::StickyGadget = nullptr;
            if (focus != nullptr) focus->Set_Focus();
        }
        const int before = Count_Gadgets(gadgets);
        // A key the field with the keyboard takes is not reported (the
        // field draws itself into the hidden page): any event shows the page.
        const bool event = Peek_Key_Event_Lower() != 0;
        int key = gadgets != nullptr ? gadgets->Input() : 0;
        // A drop list that opened or closed changed the list's length.
        if (Count_Gadgets(gadgets) != before) redraw = true;
        result = handle(key, redraw);
        // A gadget that changed (a list dropped, a button lit) shows at
        // once: the dialog is drawn anew after every event.
        if (key != 0 || event) redraw = true;
        // A part that changed without a word to the dialog (a list scrolled
        // by its arrows or slider) asks to be drawn again.
        for (GadgetClass* gadget = list(); gadget != nullptr && !redraw; gadget = gadget->Get_Next()) {
            redraw = gadget->RedrawPending;
        }
        if (key == 0 && result == DIALOG_GOES_ON && !redraw) platform::Sleep_Milliseconds(1);
    }
    Map.Refresh(true);
    return result;
}

GadgetClass* Link_Gadgets(std::initializer_list<GadgetClass*> gadgets)
{
    GadgetClass* head = nullptr;
    for (GadgetClass* gadget : gadgets) {
        if (gadget == nullptr) continue;
        gadget->Remove();
        if (head == nullptr) head = gadget;
        else gadget->Add_Tail(*head);
    }
    return head;
}

void Unlink_Gadgets(std::initializer_list<GadgetClass*> gadgets)
{
    for (GadgetClass* gadget : gadgets) {
        if (gadget != nullptr) gadget->Remove();
    }
}

char* Trim_Blanks(char* text)
{
    while (*text == ' ') ++text;
    for (size_t end = std::strlen(text); end > 0 && text[end - 1] == ' '; --end) text[end - 1] = '\0';
    return text;
}

void Add_House_Names(DropListClass& list)
{
    for (int house = 0; house < HOUSE_COUNT; ++house) {
        const HouseTypeClass* type = HouseTypeClass::By_Index(house);
        list.Add_Item(type != nullptr ? type->Name() : "");
    }
}
