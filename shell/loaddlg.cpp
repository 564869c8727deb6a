/*
 * Runs the saved-game dialog for its three modes in one loop. Process builds the gadgets and lets
 * Fill_List read the slot files into Files; the list box gets its rows in the same order, so a
 * row's index is also the index into Files. The loop turns a button or key into one action on the
 * picked entry. A successful load or a save attempt ends it, while a deletion fills the list again
 * and goes on until no entry is left. The entries belong to the dialog object.
 */
#include "shell/loaddlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <string>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "library/palette.h"
#include "library/timer.h"
#include "net/session.h"
#include "platform/files.h"
#include "platform/timer.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/saveload.h"
#include "shell/speech.h"
#include "shell/theme.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/listbox.h"
#include "ui/msgbox.h"
#include "ui/scheme.h"
#include "ui/textedit.h"

namespace {

constexpr int DIALOG_X = 70;
constexpr int DIALOG_Y = 44;
constexpr int DIALOG_WIDTH = 500;
constexpr int DIALOG_HEIGHT = 312;
constexpr int LIST_X = 102;
constexpr int LIST_Y = 94;
constexpr int LIST_WIDTH = 436;
constexpr int EDIT_Y = 278;
constexpr TextPrintStyle BUTTON_TEXT_STYLE = TextPrintStyle(0x116);

// Process adds Mode - 1 to this for the action button, giving 100, 101 or 102, so those three ids
// must stay free of other gadgets.
constexpr int ID_LOAD = 100;
constexpr int ID_CANCEL = 103;
constexpr int ID_LIST = 104;
constexpr int ID_EDIT = 105;

constexpr int TXT_YES = 13;
constexpr int TXT_NO = 14;
constexpr int TXT_CANCEL = 19;
constexpr int TXT_OK = 23;
// The captions from here and the button texts from 38 are picked by Mode - 1 too, so each set must
// stay consecutive in the order of ModeType.
constexpr int TXT_CAPTION_LOAD = 35;
constexpr int TXT_BUTTON_LOAD = 38;
constexpr int TXT_DESCRIBE = 160;
constexpr int TXT_LOAD_FAILED = 180;
constexpr int TXT_OTHER_VERSION = 181;
constexpr int TXT_NO_DESCRIPTION = 182;
constexpr int TXT_SAVE_FAILED = 183;
constexpr int TXT_DELETE_SURE = 184;
constexpr int TXT_EMPTY_SLOT = 185;
constexpr int TXT_NO_SAVED_GAMES = 304;
constexpr int TXT_UNREADABLE = 342;
constexpr int TXT_SAVED = 349;
constexpr int TXT_DISK_FULL = 350;
constexpr int TXT_LOADING = 357;
constexpr int TXT_ALLIES = 473;
constexpr int TXT_SOVIET = 474;
constexpr int VOX_SAVED = 114;
constexpr int VOX_LOADED = 115;
constexpr int HOUSE_USSR = 2;
// Besides sorting first, this date is the mark by which Process tells the empty slot from a file's
// entry.
constexpr uint32_t EMPTY_SLOT_DATE = 0xFFFFFFFFu;
// A new slot is saved only with this much free space; overwriting one
// needs none.
constexpr int64_t SAVE_SPACE_NEEDED = 4194304;

int Box(int text, int button1, int button2 = 0)
{
    int caption = 0;
    return Message_Box_Text_Number(caption, text, button1, button2);
}

// The rest of a countdown spent on upkeep, as every waiting loop does.
void Wait_Out(CountdownClass<SystemTickSource>& countdown)
{
    // Only a running system timer brings the countdown to zero; without one the wait is given up
    // instead of lasting for ever.
    while (countdown.Value() > 0 && TheSystemTimer != nullptr && TheSystemTimer->Is_Running()) {
        Background_Service();
        platform::Sleep_Milliseconds(1);
    }
}

}  // namespace

bool Compare_Entry_Dates(const FileEntryClass* a, const FileEntryClass* b) { return a->Date > b->Date; }

SaveGameDialogClass::~SaveGameDialogClass()
{
    for (int i = 0; i < Files.Count(); ++i) delete Files[i];
    Files.Clear();
}

int SaveGameDialogClass::Slot_Of_File(const char* name)
{
    // Only "SAVEGAME." and three digits name a slot: the pattern the files
    // are found by also matches "SAVEGAME.NET", "SAVEGAME.1" or
    // "SAVEGAME.001X", which are no slot's file.
    if (name == nullptr || strncasecmp(name, "SAVEGAME.", 9) != 0) return -1;
    // The loop stops at the first character that is no digit, the terminator included, so a short
    // name such as "SAVEGAME.07" is never read past its end.
    const char* digits = name + 9;
    for (int i = 0; i < 3; ++i) {
        if (digits[i] < '0' || digits[i] > '9') return -1;
    }
    if (digits[3] != '\0') return -1;
    // "SAVEGAME.042" gives 0 * 100 + 4 * 10 + 2 = 42.
    return (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
}

void SaveGameDialogClass::Clear_List(ListBoxClass& list)
{
    while (list.Count() > 0) list.Remove_Item(0);
    for (int i = 0; i < Files.Count(); ++i) delete Files[i];
    Files.Clear();
}

void SaveGameDialogClass::Fill_List(ListBoxClass& list)
{
    Clear_List(list);
    // Its slot can be chosen only once the files are known, so the pointer is kept to find the
    // entry again below.
    FileEntryClass* empty = nullptr;
    if (Mode == SAVE) {
        empty = new FileEntryClass;
        std::snprintf(empty->Text, sizeof empty->Text, "%s", Text_Of_Number(TXT_EMPTY_SLOT));
        empty->Date = EMPTY_SLOT_DATE;
        Files.Add(empty);
    }
    for (const platform::FoundFile& found : platform::Find_Files("SAVEGAME.*")) {
        int slot = Slot_Of_File(found.Name.c_str());
        if (slot < 0 || slot > 999) continue;
        FileEntryClass* entry = new FileEntryClass;
        entry->Slot = slot;
        entry->Date = found.Stamp;
        int scenario = 0, house = 0;
        // An entry whose header can't be read is listed all the same: it can still be deleted or
        // overwritten, and only loading refuses it.
        entry->Valid = Read_Game_Header(slot, entry->Description, scenario, house);
        entry->Scenario = scenario;
        entry->House = uint8_t(house);
        if (entry->Valid) {
            // The list shows what fits of the side and the description.
            const std::string shown = std::string("(") + Text_Of_Number(house == HOUSE_USSR ? TXT_SOVIET : TXT_ALLIES) +
                                      ")" + entry->Description;
            std::snprintf(entry->Text, sizeof entry->Text, "%s", shown.c_str());
        } else {
            std::snprintf(entry->Text, sizeof entry->Text, "%s", Text_Of_Number(TXT_UNREADABLE));
        }
        Files.Add(entry);
    }
    if (empty != nullptr) {
        // The lowest slot no saved game uses.
        for (int slot = 0; slot < 1000; ++slot) {
            bool used = false;
            // The empty entry is passed over because its own Slot is still 0 and would make slot 0
            // look used. With files 000, 001 and 003 the search stops at 2.
            for (int i = 0; i < Files.Count() && !used; ++i) used = Files[i] != empty && Files[i]->Slot == slot;
            if (!used) {
                empty->Slot = slot;
                break;
            }
        }
    }
    // The count is tested first because an empty vector has no element 0 to point at. Files of
    // equal date keep the order they were found in.
    if (Files.Count() > 1) std::stable_sort(&Files[0], &Files[0] + Files.Count(), Compare_Entry_Dates);
    // Rows are added only after the sort, which keeps them in step with Files.
    for (int i = 0; i < Files.Count(); ++i) list.Add_Item(Files[i]->Text);
    list.Set_Selected_Index(0);
}

bool SaveGameDialogClass::Process()
{
    const bool saving = Mode == SAVE;
    const bool network = Session.Type != GAME_NORMAL;
    const void* up = Game_Data_File("BTN-UP.SHP");
    const void* down = Game_Data_File("BTN-DN.SHP");
    ListBoxClass list(ID_LIST, LIST_X, LIST_Y, LIST_WIDTH, saving ? 178 : 208, STYLE_FONT_6POINT, up, down);
    TextButtonClass action(ID_LOAD + Mode - 1, TXT_BUTTON_LOAD + Mode - 1, BUTTON_TEXT_STYLE, 226, 316, 80);
    TextButtonClass cancel(ID_CANCEL, TXT_CANCEL, BUTTON_TEXT_STYLE, 334, 316, 80);
    char description[SAVE_DESCRIPTION_MAX + 1] = {};
    TextEditClass edit(ID_EDIT, description, SAVE_DESCRIPTION_MAX + 1, STYLE_FONT_6POINT, LIST_X, EDIT_Y, LIST_WIDTH,
                       -1, EDIT_LETTERS | EDIT_DIGITS | EDIT_SYMBOLS);

    Fill_List(list);
    // In save mode the list holds at least the empty slot, so only loading and deleting can find
    // nothing.
    if (!saving && Files.Count() == 0) {
        Clear_List(list);
        Box(TXT_NO_SAVED_GAMES, TXT_OK);
        return false;
    }
    // The action button heads the gadget chain; drawing and input for the whole dialog go through
    // it.
    cancel.Add_Tail(action);
    list.Add_Tail(action);
    if (saving) {
        edit.Add_Tail(action);
        edit.Set_Focus();
    }
    Set_Draw_Page(&VisibleView);

    bool cancelled = false;
    bool done = false;
    bool redraw = true;
    // Starting from the present row keeps the first pass from refilling the edit field, which is
    // already blank for the empty slot at the top.
    int shown = list.Current_Index();
    while (!done) {
        if (network) {
            // A network game keeps running behind the dialog. When it ends meanwhile, the dialog
            // closes as cancelled.
            if (Main_Loop()) {
                cancelled = true;
                break;
            }
        } else {
            Background_Service();
        }
        if (redraw) {
            redraw = false;
            Hide_Mouse_Cursor();
            Draw_Dialog_Frame(DIALOG_X, DIALOG_Y, DIALOG_WIDTH, DIALOG_HEIGHT);
            Draw_Caption(TXT_CAPTION_LOAD + Mode - 1, DIALOG_X, DIALOG_Y, DIALOG_WIDTH);
            if (saving) {
                Print_Text_Number(TXT_DESCRIBE, 320, EDIT_Y - 22, GadgetScheme, 0, STYLE_FONT_6POINT | STYLE_CENTER);
            }
            action.Draw_All(true);
            Show_Mouse_Cursor();
        }

        int key = action.Input();
        bool act = key == KEY_RETURN || key == int(CONTROL_KEY_BIT | (ID_LOAD + Mode - 1)) ||
                   (saving && key == int(CONTROL_KEY_BIT | ID_EDIT));
        if (key == KEY_ESCAPE || key == int(CONTROL_KEY_BIT | ID_CANCEL)) {
            cancelled = true;
            break;
        }
        // Saving: the description of the entry picked, to be kept or changed.
        if (saving && list.Current_Index() != shown) {
            shown = list.Current_Index();
            const FileEntryClass* entry = shown >= 0 && shown < Files.Count() ? Files[shown] : nullptr;
            if (entry == nullptr || entry->Date == EMPTY_SLOT_DATE) {
                description[0] = '\0';
            } else {
                // The list text is "(side)description", so "(side)Bridge" offers "Bridge"; a text
                // without a bracket is offered whole.
                const char* after = std::strchr(entry->Text, ')');
                std::snprintf(description, sizeof description, "%s", after != nullptr ? after + 1 : entry->Text);
            }
            edit.Set_Text(description, SAVE_DESCRIPTION_MAX + 1);
        }
        if (!act) continue;
        int index = list.Current_Index();
        if (index < 0 || index >= Files.Count()) continue;
        FileEntryClass* entry = Files[index];
        // The message boxes draw over the dialog, so it is drawn anew if the loop goes on.
        redraw = true;
        switch (Mode) {
        case LOAD: {
            if (!entry->Valid) {
                Box(TXT_OTHER_VERSION, TXT_OK);
                break;
            }
            // Started before the load, so loading time counts towards these 60 ticks, one second;
            // a slow load adds no further wait.
            CountdownClass<SystemTickSource> pause(60);
            Box(TXT_LOADING, 0);
            ThemePlayer.Queue_Theme(THEME_QUIET);
            bool loaded = Load_Game(entry->Slot);
            Wait_Out(pause);
            // Keys pressed during the wait are dropped, or they would reach whatever reads input
            // next.
            Flush_Key_Events();
            if (!loaded) {
                Box(TXT_LOAD_FAILED, TXT_OK);
                break;
            }
            Speak(VOX_LOADED);
            Clear_View_Locked(VisibleView, 0);
            Set_Palette(GamePalette);
            done = true;
            break;
        }
        case SAVE: {
            if (description[0] == '\0') {
                Box(TXT_NO_DESCRIPTION, TXT_OK);
                break;
            }
            if (entry->Date == EMPTY_SLOT_DATE) {
                int64_t space = platform::Free_Disk_Space(nullptr);
                // A negative figure does not count as a full disk, and the save is then tried.
                if (space >= 0 && space < SAVE_SPACE_NEEDED) {
                    Box(TXT_DISK_FULL, TXT_OK);
                    break;
                }
            }
            if (!Save_Game(entry->Slot, description)) {
                Box(TXT_SAVE_FAILED, TXT_OK);
            } else {
                Speak(VOX_SAVED);
                // Started after the save, unlike the load's pause, so the message stays up for the
                // full second.
                CountdownClass<SystemTickSource> pause(60);
                Box(TXT_SAVED, 0);
                Wait_Out(pause);
                Flush_Key_Events();
            }
            // Reached after a failed save as well: the true returned then says only that the
            // dialog was not cancelled.
            done = true;
            break;
        }
        case DELETE: {
            // The box returns 0 for its first button, here yes.
            if (Box(TXT_DELETE_SURE, TXT_YES, TXT_NO) != 0) break;
            char name[16];
            Save_Game_Name(entry->Slot, name);
            platform::File_Delete(name);
            // This frees every entry, the one just deleted included, so entry must not be used
            // after it.
            Fill_List(list);
            if (Files.Count() == 0) done = true;
            break;
        }
        }
    }
    Clear_List(list);
    return !cancelled;
}
