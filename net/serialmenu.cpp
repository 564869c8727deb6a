/*
 * Takes the player from a serial connection menu to a linked modem or null modem game. Serial_Menu
 * is the entry point: it opens the phone book or the port settings, opens the port, dials, answers
 * or tests the cable, then hands over to a host or join dialog. Run_Modal is the loop beneath the
 * dialogs here; it draws a gadget list and passes each input code to a handler lambda. They share
 * Session, whose PhoneIndex carries the entry picked in the phone book back to the menu, and
 * DialString, which must be built before Dial_Modem is called.
 */
#include "net/serialmenu.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/keyboard.h"
#include "library/mix.h"
#include "net/nullmgr.h"
#include "net/serialdlg.h"
#include "net/serialhost.h"
#include "net/serialsetup.h"
#include "net/session.h"
#include "platform/timer.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/textstring.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/gadget.h"
#include "ui/listbox.h"
#include "ui/msgbox.h"
#include "ui/scheme.h"
#include "ui/textedit.h"

namespace {

constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr TextPrintStyle TEXT_STYLE = STYLE_FONT_6POINT | STYLE_NO_SHADOW;
constexpr TextPrintStyle LABEL_STYLE = STYLE_FONT_6POINT | STYLE_NO_SHADOW | STYLE_MEDIUM_COLOR;

// Index i stands for COM port i + 1. PORT_NAMES, the port list box and the hex table in
// Port_From_Text use the same order, so a list index can be used directly as an index here.
const int PORT_ADDRESSES[4] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
const char* const PORT_NAMES[4] = {"COM1 - 3F8", "COM2 - 2F8", "COM3 - 3E8", "COM4 - 2E8"};
// Kept in step with BAUD_NAMES, as an index found in one table is used to select or print from the
// other.
const int BAUDS[5] = {14400, 19200, 28800, 38400, 57600};
const char* const BAUD_NAMES[5] = {"14400", "19200", "28800", "38400", "57600"};
// Indexed by CallWaitStringIndex 0 to 2. Index 3 is not in this table: it means the player's own
// text in CallWaitString.
const char* const CALL_WAIT[3] = {"*70,", "70#,", "1170,"};

const void* Up_Shape() { return MixArchiveClass::Retrieve("BTN-UP.SHP"); }
const void* Down_Shape() { return MixArchiveClass::Retrieve("BTN-DN.SHP"); }

void Show_Text(int text)
{
    int caption = 0;
    Message_Box_Text_Number(caption, text, 23);
}

void Upper(char* text)
{
    // The cast matters because toupper is undefined for a negative char other than EOF, which a
    // plain char above 127 can be.
    for (; *text != '\0'; ++text) *text = char(std::toupper(static_cast<unsigned char>(*text)));
}

// Cuts the text to size - 1 characters and ends it with a null. A null source gives an empty
// string.
void Copy(char* to, size_t size, const char* from) { std::snprintf(to, size, "%s", from != nullptr ? from : ""); }

// A modal dialog over a gadget list: the frame and labels drawn by draw,
// each input code handed to handle until it says the dialog is done.
// The focus starts on the gadget given; a repaint keeps where it is.
void Run_Modal(GadgetClass& list, const std::function<void()>& draw, const std::function<int(int)>& handle,
               GadgetClass* focus = nullptr)
{
    Set_Draw_Page(&VisibleView);
    // Keys waiting from before the dialog opened, such as the return key that chose it, would
    // otherwise be taken as its first input.
    Flush_Key_Events();
    bool redraw = true;
    for (;;) {
        // Restored surfaces have lost their picture, so the whole dialog is drawn again. The flag
        // is cleared here so that one restore leads to one repaint.
        if (TheSurfaceList.SurfacesRestored != 0) {
            TheSurfaceList.SurfacesRestored = 0;
            redraw = true;
        }
        Background_Service();
        if (redraw) {
            // The caller's gadget is used for the first draw only. On later draws the gadget now
            // holding the focus is noted before the list is drawn and gets the focus back
            // afterwards.
            GadgetClass* focused = focus != nullptr ? focus : GadgetClass::FocusGadget;
            focus = nullptr;
            Hide_Mouse_Cursor();
            draw();
            // Drawn whole here, so that the list's first input keeps the
            // focus (a list taken as new drops it).
            list.Draw_All(true);
            GadgetClass::LastList = &list;
            GadgetClass::StickyGadget = nullptr;
            if (focused != nullptr) focused->Set_Focus();
            Show_Mouse_Cursor();
            redraw = false;
        }
        int key = list.Input();
        // Gives up the processor for a moment on each pass, so that waiting for input does not
        // keep it fully busy.
        platform::Sleep_Milliseconds(1);
        // A result of 1 ends the dialog, 2 repaints it on the next pass and any other value
        // carries on. Handlers that return true give 1 through the conversion to int.
        int result = handle(key);
        if (result == 1) break;
        if (result == 2) redraw = true;
    }
}

// An editor over a gadget list, run as Run_Modal runs it: the escape key
// and the cancel button end it without handle being asked, and when it ends
// every gadget comes off the list.
void Run_Editor(GadgetClass& list, int cancel, const std::function<void()>& draw,
                const std::function<int(int)>& handle, GadgetClass* focus)
{
    // The cancel argument is the bare control number, such as 115, and the input code for it has
    // CONTROL_KEY_BIT set as well. Since this test comes first, the editors' handlers need no case
    // for cancelling.
    Run_Modal(
        list, draw,
        [&](int key) { return key == KEY_ESCAPE || key == (CONTROL_KEY_BIT | cancel) ? 1 : handle(key); },
        focus);
    // The gadgets are local variables of the calling dialog, so they are unlinked before it
    // returns and destroys them. The next gadget is read before Remove, while the link to it still
    // stands.
    for (GadgetClass* gadget = &list; gadget != nullptr;) {
        GadgetClass* next = gadget->Get_Next();
        gadget->Remove();
        gadget = next;
    }
}

}  // namespace

// Port 0, IRQ -1 and Baud -1 are the marks for unset, and one of them is enough to make the record
// unusable. A phone entry that follows the session's settings carries all three.
bool Settings_Usable(const SerialSettingsRecord& settings)
{
    return settings.Port != 0 && settings.IRQ != -1 && settings.Baud != -1;
}

// Returns the port address, 0 with bad_com set for COM followed by a digit outside 1 to 4, or -1
// for text it does not know. Case is ignored: "com3" and "3e8" both give 0x3E8, "COM7" sets
// bad_com and "300" gives -1, which the settings dialog takes as a custom address.
int Port_From_Text(const char* text, bool& bad_com)
{
    bad_com = false;
    char upper[16] = {};
    Copy(upper, sizeof upper, text);
    Upper(upper);
    const char* hex[4] = {"3F8", "2F8", "3E8", "2E8"};
    for (int i = 0; i < 4; ++i) {
        if (std::strcmp(upper, hex[i]) == 0) return PORT_ADDRESSES[i];
    }
    // Exactly one digit must follow COM. "COM12" fails on the fifth character and falls through to
    // -1, without setting bad_com.
    if (std::strncmp(upper, "COM", 3) == 0 && std::isdigit(static_cast<unsigned char>(upper[3])) && upper[4] == '\0') {
        int n = upper[3] - '0';
        if (n >= 1 && n <= 4) return PORT_ADDRESSES[n - 1];
        bad_com = true;
        return 0;
    }
    return -1;
}

// Writes the call waiting prefix and the number into the shared DialString, cut to its size. With
// index 0 and the number 5550100 the result is "*70,5550100". An index outside 0 to 3 adds no
// prefix, and a null number counts as empty.
void Make_Dial_String(const SerialSettingsRecord& settings, const char* number)
{
    const char* prefix = "";
    if (settings.CallWaitStringIndex >= 0 && settings.CallWaitStringIndex < 3) {
        prefix = CALL_WAIT[settings.CallWaitStringIndex];
    } else if (settings.CallWaitStringIndex == 3) {
        // CallWaitString may fill its whole field with no null at the end, so it is copied into a
        // buffer one byte longer and ended there before being printed.
        static char custom[sizeof settings.CallWaitString + 1];
        std::memcpy(custom, settings.CallWaitString, sizeof settings.CallWaitString);
        custom[sizeof settings.CallWaitString] = '\0';
        prefix = custom;
    }
    std::snprintf(DialString, sizeof DialString, "%s%s", prefix, number != nullptr ? number : "");
}

// Orders the book by name, then by number, and keeps PhoneIndex on the same entry by following its
// pointer rather than its position. With B and A in the book and B selected at 0, the order
// becomes A, B and PhoneIndex becomes 1. If nothing was selected it ends as -1.
void Sort_Phone_Book()
{
    // As unsigned, an index of -1 becomes a very large number, so this one comparison rejects both
    // negative indexes and those past the end.
    PhoneEntry* selected = unsigned(Session.PhoneIndex) < unsigned(Session.PhoneBook.Count())
                               ? Session.PhoneBook[Session.PhoneIndex]
                               : nullptr;
    std::vector<PhoneEntry*> entries;
    for (int i = 0; i < Session.PhoneBook.Count(); ++i) entries.push_back(Session.PhoneBook[i]);
    // The name and number lengths are bounded by their fields, so an entry that fills a field
    // without a null is still compared correctly.
    std::stable_sort(entries.begin(), entries.end(), [](const PhoneEntry* a, const PhoneEntry* b) {
        int by_name = std::strncmp(a->Name, b->Name, sizeof a->Name);
        return by_name != 0 ? by_name < 0 : std::strncmp(a->Number, b->Number, sizeof a->Number) < 0;
    });
    Session.PhoneIndex = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        Session.PhoneBook[int(i)] = entries[i];
        if (entries[i] == selected) Session.PhoneIndex = int(i);
    }
}

// ---------------------------------------------------------------------------

bool Com_Settings_Dialog(SerialSettingsRecord& settings)
{
    SerialSettingsRecord work = settings;
    // Unset fields start from values that pass Settings_Usable, so saving without touching
    // anything already gives a usable record.
    if (work.Port == 0) work.Port = 0x2F8;
    if (work.IRQ == -1) work.IRQ = 3;
    if (work.Baud == -1) work.Baud = 19200;

    // Six bytes hold five hex digits and a null, the longest address that the 0xFFFFF mask below
    // lets through. "COM4" fits as well.
    char port_text[6] = {};
    char custom_name[20] = "CUSTOM - ????";
    char custom_address[6] = {};
    char baud_text[8] = {};
    char init_text[INIT_STRING_MAX] = {};
    char wait_text[16] = {};
    char custom_wait[32] = {};

    TextEditClass port_edit(100, port_text, sizeof port_text, TEXT_STYLE, 116, 54, 54, 18);
    ListBoxClass ports(101, 58, 78, 160, 66, TEXT_STYLE, Up_Shape(), Down_Shape());
    TextEditClass baud_edit(104, baud_text, sizeof baud_text, TEXT_STYLE, 479, 54, 78, 18);
    ListBoxClass bauds(105, 421, 78, 160, 66, TEXT_STYLE, Up_Shape(), Down_Shape());
    TextEditClass init_edit(106, init_text, sizeof init_text, TEXT_STYLE, 69, 182, 486, 18);
    ListBoxClass inits(107, 69, 206, 502, 42, TEXT_STYLE, Up_Shape(), Down_Shape());
    TextButtonClass add(108, 253, BUTTON_STYLE, 275, 158, 90, 18);
    TextButtonClass remove(109, 40, BUTTON_STYLE, 435, 158, 90, 18);
    TextEditClass wait_edit(110, wait_text, sizeof wait_text, TEXT_STYLE, 69, 274, 186, 18);
    ListBoxClass waits(111, 69, 298, 294, 54, TEXT_STYLE, Up_Shape(), Down_Shape());
    TextButtonClass tone(112, 246, BUTTON_STYLE, 400, 298, 160, 18);
    TextButtonClass pulse(113, 247, BUTTON_STYLE, 400, 326, 160, 18);
    TextButtonClass save(114, 39, BUTTON_STYLE, 173, 364, 80, 18);
    TextButtonClass cancel(115, 19, BUTTON_STYLE, 376, 364, 100, 18);
    tone.IsToggle = true;
    pulse.IsToggle = true;

    for (const char* name : PORT_NAMES) ports.Add_Item(name);
    // 4 stands for the custom entry, which is added to the list after the four standard ports. It
    // remains 4 when the address matches none of them.
    int port_index = 4;
    for (int i = 0; i < 4; ++i) {
        if (work.Port == PORT_ADDRESSES[i]) port_index = i;
    }
    if (port_index == 4) {
        std::snprintf(custom_address, sizeof custom_address, "%x", unsigned(work.Port) & 0xFFFFF);
        std::snprintf(custom_name, sizeof custom_name, "CUSTOM - %s", custom_address);
        Copy(port_text, sizeof port_text, custom_address);
    } else {
        std::snprintf(port_text, sizeof port_text, "COM%d", port_index + 1);
    }
    ports.Add_Item(custom_name);
    ports.Set_Selected_Index(port_index);

    std::snprintf(baud_text, sizeof baud_text, "%d", int(work.Baud));
    for (const char* name : BAUD_NAMES) bauds.Add_Item(name);
    // A rate not found among the first four selects the last list entry. The edit box still shows
    // the actual rate, and it is the box that saving reads.
    int baud_index = 4;
    for (int i = 0; i < 4; ++i) {
        if (work.Baud == BAUDS[i]) baud_index = i;
    }
    bauds.Set_Selected_Index(baud_index);

    // Sorts the session's init strings, refills the list in that order and returns the index it
    // settled on. List positions therefore match positions in Session.InitStrings, which the
    // handlers rely on. An index past the end becomes 0: with three strings, deleting the one at 2
    // leaves two, so 0 is selected. An empty list gives -1 and selects nothing.
    auto build_inits = [&](int index) {
        std::sort(&Session.InitStrings[0], &Session.InitStrings[0] + Session.InitStrings.Count(),
                  [](const InitString* a, const InitString* b) { return std::strcmp(a->Text, b->Text) < 0; });
        while (inits.Count() > 0) inits.Remove_Item(0);
        for (int i = 0; i < Session.InitStrings.Count(); ++i) inits.Add_Item(Session.InitStrings[i]->Text);
        if (Session.InitStrings.Count() == 0 || index < -1) index = -1;
        else if (index >= Session.InitStrings.Count()) index = 0;
        if (index >= 0) {
            Copy(init_text, sizeof init_text, Session.InitStrings[index]->Text);
            inits.Set_Selected_Index(index);
        }
        init_edit.Mark_For_Redraw();
        return index;
    };
    int init_index = build_inits(work.InitStringIndex);

    for (const char* text : CALL_WAIT) waits.Add_Item(text);
    // One byte longer than the field in the record, so that a call waiting text filling the field
    // still ends in a null.
    char custom_string[sizeof work.CallWaitString + 1] = {};
    std::memcpy(custom_string, work.CallWaitString, sizeof work.CallWaitString);
    std::snprintf(custom_wait, sizeof custom_wait, "CUSTOM - %s", custom_string);
    waits.Add_Item(custom_wait);
    // Brings the stored index into the four list entries, so that it can safely pick from
    // CALL_WAIT or stand for the custom text at 3.
    int wait_index = std::clamp(int(work.CallWaitStringIndex), 0, 3);
    waits.Set_Selected_Index(wait_index);
    Copy(wait_text, sizeof wait_text, wait_index == 3 ? custom_string : CALL_WAIT[wait_index]);
    (work.DialMethod == 0 ? tone : pulse).Turn_On();

    GadgetClass* list = &port_edit;
    GadgetClass* rest[] = {&ports, &baud_edit, &bauds, &init_edit, &inits, &add, &remove, &wait_edit,
                           &waits, &tone, &pulse, &save, &cancel};
    for (GadgetClass* gadget : rest) gadget->Add_Tail(*list);
    bool saved = false;
    // Settles what was typed in the port box. With a standard port selected in the list, the list
    // wins and the box goes back to its COM name. With the custom entry selected, the text is
    // parsed: "3e8" selects the third port and shows "COM3", while "300" becomes the custom
    // address.
    auto take_port = [&]() {
        if (ports.Current_Index() < 4) {
            std::snprintf(port_text, sizeof port_text, "COM%d", ports.Current_Index() + 1);
            port_edit.Mark_For_Redraw();
            return;
        }
        bool bad = false;
        int address = Port_From_Text(port_text, bad);
        // The text is left as typed and the focus returns to the box, so that the player can
        // correct it.
        if (bad) {
            Show_Text(351);
            port_edit.Set_Focus();
            return;
        }
        if (address > 0) {
            for (int i = 0; i < 4; ++i) {
                if (PORT_ADDRESSES[i] == address) ports.Set_Selected_Index(i);
            }
            std::snprintf(port_text, sizeof port_text, "COM%d", ports.Current_Index() + 1);
        } else {
            Upper(port_text);
            Copy(custom_address, sizeof custom_address, port_text);
            // The custom list entry is changed by rewriting the buffer it was added with and
            // redrawing the list; the item itself is not replaced.
            std::snprintf(custom_name, sizeof custom_name, "CUSTOM - %s", custom_address);
            ports.Mark_For_Redraw();
        }
        port_edit.Mark_For_Redraw();
    };
    Run_Editor(
        *list, 115,
        [&]() {
            Draw_Dialog_Frame(0, 0, 640, 400);
            Draw_Caption(240, 0, 0, 640);
            Print_Text_Number(241, 58, 58, GadgetScheme, 0, LABEL_STYLE);
            Print_Text_Number(243, 421, 58, GadgetScheme, 0, LABEL_STYLE);
            Print_Text_Number(244, 69, 162, GadgetScheme, 0, LABEL_STYLE);
            Print_Text_Number(245, 69, 258, GadgetScheme, 0, LABEL_STYLE);
        },
        [&](int key) -> int {
            switch (key) {
            case CONTROL_KEY_BIT | 100: take_port(); break;
            case CONTROL_KEY_BIT | 101:
                // A standard port needs no typing, so the box loses the focus. The custom entry
                // puts its address in the box and gives it the focus, ready for editing.
                if (ports.Current_Index() < 4) {
                    std::snprintf(port_text, sizeof port_text, "COM%d", ports.Current_Index() + 1);
                    port_edit.Clear_Focus();
                } else {
                    Copy(port_text, sizeof port_text, custom_address);
                    port_edit.Set_Focus();
                }
                port_edit.Mark_For_Redraw();
                break;
            case CONTROL_KEY_BIT | 104: init_edit.Set_Focus(); break;
            case CONTROL_KEY_BIT | 105:
                Copy(baud_text, sizeof baud_text, BAUD_NAMES[std::clamp(bauds.Current_Index(), 0, 4)]);
                baud_edit.Mark_For_Redraw();
                break;
            case CONTROL_KEY_BIT | 107:
                init_index = inits.Current_Index();
                if (init_index >= 0 && init_index < Session.InitStrings.Count()) {
                    Copy(init_text, sizeof init_text, Session.InitStrings[init_index]->Text);
                    init_edit.Set_Focus();
                    init_edit.Mark_For_Redraw();
                }
                break;
            case CONTROL_KEY_BIT | 108: {
                // The new string is held by the session's list, and case 109 is where it is
                // deleted again. At most 40 characters of the box are kept.
                auto* added = new InitString;
                std::snprintf(added->Text, sizeof added->Text, "%.40s", init_text);
                Upper(added->Text);
                Session.InitStrings.Add(added);
                build_inits(0);
                // Sorting may have moved the new string, so it is found again by its pointer and
                // then selected.
                for (int i = 0; i < Session.InitStrings.Count(); ++i) {
                    if (Session.InitStrings[i] == added) init_index = build_inits(i);
                }
                break;
            }
            case CONTROL_KEY_BIT | 109:
                if (Session.InitStrings.Count() > 0 && unsigned(inits.Current_Index()) < unsigned(Session.InitStrings.Count())) {
                    // The index is read before anything is deleted. The object is freed first and
                    // its slot removed after, and rebuilding at the same index selects the string
                    // that moved up into the gap.
                    int index = inits.Current_Index();
                    delete Session.InitStrings[index];
                    Session.InitStrings.Delete_Index(index);
                    init_text[0] = '\0';
                    init_index = build_inits(index);
                }
                break;
            case CONTROL_KEY_BIT | 110:
                // Typed text is kept only while the custom entry is selected. The fixed prefixes
                // cannot be changed from the box.
                if (waits.Current_Index() == 3) {
                    Copy(custom_string, sizeof custom_string, wait_text);
                    std::snprintf(custom_wait, sizeof custom_wait, "CUSTOM - %s", custom_string);
                    waits.Mark_For_Redraw();
                }
                break;
            case CONTROL_KEY_BIT | 111:
                wait_index = std::clamp(waits.Current_Index(), 0, 3);
                Copy(wait_text, sizeof wait_text, wait_index == 3 ? custom_string : CALL_WAIT[wait_index]);
                if (wait_index == 3) wait_edit.Set_Focus();
                wait_edit.Mark_For_Redraw();
                break;
            case CONTROL_KEY_BIT | 112:
            case CONTROL_KEY_BIT | 113: {
                // Tone and pulse act as a pair: one is turned on and the other off, with
                // DialMethod 0 for tone and 1 for pulse.
                bool is_tone = key == (CONTROL_KEY_BIT | 112);
                work.DialMethod = is_tone ? 0 : 1;
                (is_tone ? tone : pulse).Turn_On();
                (is_tone ? pulse : tone).Turn_Off();
                break;
            }
            case KEY_RETURN:
            case CONTROL_KEY_BIT | 114: {
                int index = ports.Current_Index();
                // List entries 0 to 3 map to the fixed addresses, and no selection counts as the
                // first. The custom address is read as hex, so "300" is stored as 0x300, which is
                // 768.
                work.Port = index < 4 ? PORT_ADDRESSES[std::max(index, 0)] : int32_t(std::strtol(custom_address, nullptr, 16));
                // Taken from the box rather than the list, so a rate that the list does not offer,
                // such as 9600, can be stored.
                work.Baud = std::atoi(baud_text);
                work.InitStringIndex = inits.Current_Index();
                work.CallWaitStringIndex = std::clamp(waits.Current_Index(), 0, 3);
                // The field is cleared first so that no tail of a longer earlier text remains. A
                // text as long as the field is stored with no null, which the readers above allow
                // for.
                std::memset(work.CallWaitString, 0, sizeof work.CallWaitString);
                std::memcpy(work.CallWaitString, custom_string,
                            std::min(std::strlen(custom_string), sizeof work.CallWaitString));
                settings = work;
                saved = true;
                return true;
            }
            default: break;
            }
            return false;
        },
        &port_edit);
    return saved;
}

// ---------------------------------------------------------------------------

bool Edit_Phone_Entry_Dialog(PhoneEntry& entry)
{
    // Room for 20 characters and a null. The null comes from the zero fill, as the copies below
    // take 20 raw bytes that may have none.
    char name[21] = {};
    char number[21] = {};
    std::memcpy(name, entry.Name, sizeof name - 1);
    std::memcpy(number, entry.Number, sizeof number - 1);
    // An entry without settings of its own starts from the session's, so choosing custom opens the
    // settings dialog on values the player already uses.
    SerialSettingsRecord work = Settings_Usable(entry.Settings) ? entry.Settings : Session.SerialSettings;
    bool own = Settings_Usable(entry.Settings);

    TextEditClass name_edit(100, name, sizeof name, TEXT_STYLE, 240, 76, 246, 18);
    TextEditClass number_edit(101, number, sizeof number, TEXT_STYLE, 240, 108, 246, 18);
    TextButtonClass defaults(102, 257, BUTTON_STYLE, 190, 140, 260, 18);
    TextButtonClass custom(103, 258, BUTTON_STYLE, 190, 172, 260, 18);
    TextButtonClass save(104, 39, BUTTON_STYLE, 196, 204, 110, 18);
    TextButtonClass cancel(105, 19, BUTTON_STYLE, 334, 204, 110, 18);
    defaults.IsToggle = true;
    custom.IsToggle = true;
    (own ? custom : defaults).Turn_On();
    GadgetClass* list = &name_edit;
    GadgetClass* rest[] = {&number_edit, &defaults, &custom, &save, &cancel};
    for (GadgetClass* gadget : rest) gadget->Add_Tail(*list);
    bool saved = false;
    Run_Editor(
        *list, 105,
        [&]() {
            Draw_Dialog_Frame(90, 26, 460, 220);
            Draw_Caption(259, 90, 26, 460);
            Print_Text_Number(260, 230, 80, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
            Print_Text_Number(261, 230, 112, GadgetScheme, 0, LABEL_STYLE | STYLE_RIGHT);
        },
        [&](int key) -> int {
            switch (key) {
            case CONTROL_KEY_BIT | 100: number_edit.Set_Focus(); break;
            case CONTROL_KEY_BIT | 102:
                // Only the flag changes here. The settings in work are kept, so choosing custom
                // again brings back what was entered before.
                own = false;
                defaults.Turn_On();
                custom.Turn_Off();
                break;
            case CONTROL_KEY_BIT | 103:
                // Cancelling the settings dialog leaves own as it was, and the two buttons are
                // then set from own rather than from the click. The result 2 repaints this dialog,
                // which the settings dialog has covered.
                if (Com_Settings_Dialog(work)) own = true;
                (own ? custom : defaults).Turn_On();
                (own ? defaults : custom).Turn_Off();
                return 2;
            case KEY_RETURN:
            case CONTROL_KEY_BIT | 104:
                Upper(name);
                Upper(number);
                // Both fields are cleared before the copy so that nothing of a longer earlier text
                // stays behind the new one.
                std::memset(entry.Name, 0, sizeof entry.Name);
                std::memset(entry.Number, 0, sizeof entry.Number);
                Copy(entry.Name, sizeof entry.Name, name[0] != '\0' ? name : "NONAME");
                Copy(entry.Number, sizeof entry.Number, number);
                // Without settings of its own the entry gets the unset marks. Port 0 then makes
                // Serial_Menu use the session's settings, and Baud -1 makes the phone book show a
                // label in place of a rate.
                if (own) {
                    entry.Settings = work;
                } else {
                    entry.Settings = SerialSettingsRecord{};
                    entry.Settings.Port = 0;
                    entry.Settings.IRQ = -1;
                    entry.Settings.Baud = -1;
                    entry.Settings.DialMethod = 0;
                    entry.Settings.InitStringIndex = 0;
                    entry.Settings.CallWaitStringIndex = 3;
                }
                saved = true;
                return true;
            default: break;
            }
            return false;
        },
        &name_edit);
    return saved;
}

namespace {

// Builds an entry that follows the session's settings, with the same unset marks that
// Edit_Phone_Entry_Dialog writes for the default choice.
PhoneEntry Default_Entry(const char* name, const char* number)
{
    PhoneEntry entry;
    entry.Settings.Port = 0;
    entry.Settings.IRQ = -1;
    entry.Settings.Baud = -1;
    entry.Settings.DialMethod = 0;
    entry.Settings.InitStringIndex = 0;
    entry.Settings.CallWaitStringIndex = 3;
    Copy(entry.Name, sizeof entry.Name, name);
    Copy(entry.Number, sizeof entry.Number, number);
    return entry;
}

}  // namespace

// Returns true when an entry was chosen for dialling, with Session.PhoneIndex left on it. Adding,
// editing and deleting work on Session.PhoneBook directly.
bool Phone_Book_Dialog()
{
    char number[21] = {};
    // Holds the text of the list's lines for as long as they are in the list. The list is emptied
    // before these buffers are freed, both in rebuild and when the dialog ends.
    std::vector<std::unique_ptr<char[]>> lines;
    ListBoxClass entries(100, 72, 90, 496, 174, TEXT_STYLE, Up_Shape(), Down_Shape());
    TextButtonClass add(101, 253, BUTTON_STYLE, 171, 278, 90, 18);
    TextButtonClass edit(102, 254, BUTTON_STYLE, 275, 278, 90, 18);
    TextButtonClass remove(103, 40, BUTTON_STYLE, 379, 278, 90, 18);
    TextButtonClass dial(104, 255, BUTTON_STYLE, 93, 310, 90, 18);
    TextButtonClass cancel(105, 19, BUTTON_STYLE, 457, 310, 90, 18);
    TextEditClass number_edit(106, number, sizeof number, TEXT_STYLE, 197, 310, 246, 18);
    GadgetClass* list = &entries;
    GadgetClass* rest[] = {&add, &edit, &remove, &dial, &cancel, &number_edit};
    for (GadgetClass* gadget : rest) gadget->Add_Tail(*list);

    bool changed = false;
    // Sorts the book and refills the list in the same order, so that a list position is also a
    // position in the book. Each change to the book made while the dialog stays open must be
    // followed by this.
    auto rebuild = [&]() {
        Sort_Phone_Book();
        while (entries.Count() > 0) entries.Remove_Item(0);
        lines.clear();
        for (int i = 0; i < Session.PhoneBook.Count(); ++i) {
            const PhoneEntry& entry = *Session.PhoneBook[i];
            char name[21] = {};
            char shown[17] = {};
            std::memcpy(name, entry.Name, 20);
            // Twelve characters, the three dots and a null make 16, which fits in shown.
            std::memcpy(shown, entry.Number, 12);
            if (::strnlen(entry.Number, sizeof entry.Number) > 13) std::strcat(shown, "...");
            auto line = std::make_unique<char[]>(80);
            if (entry.Settings.Baud == -1) {
                std::snprintf(line.get(), 80, "%s\t%s\t[%s]", name[0] ? name : " ", shown[0] ? shown : " ",
                              Text_String(256));
            } else {
                std::snprintf(line.get(), 80, "%s\t%s\t%d", name[0] ? name : " ", shown[0] ? shown : " ",
                              int(entry.Settings.Baud));
            }
            entries.Add_Item(line.get());
            lines.push_back(std::move(line));
        }
        if (Session.PhoneIndex >= Session.PhoneBook.Count()) Session.PhoneIndex = Session.PhoneBook.Count() > 0 ? 0 : -1;
        if (Session.PhoneIndex >= 0) {
            entries.Set_Selected_Index(Session.PhoneIndex);
            Copy(number, sizeof number, Session.PhoneBook[Session.PhoneIndex]->Number);
        }
        number_edit.Mark_For_Redraw();
    };
    rebuild();
    bool chosen = false;
    Run_Editor(
        *list, 105,
        [&]() {
            Draw_Dialog_Frame(40, 40, 560, 320);
            Draw_Caption(252, 40, 40, 560);
        },
        [&](int key) -> int {
            switch (key) {
            case CONTROL_KEY_BIT | 100:
                // The number box follows the selection. The dial case later compares the two to
                // tell a picked entry from a typed number.
                Session.PhoneIndex = entries.Current_Index();
                if (unsigned(Session.PhoneIndex) < unsigned(Session.PhoneBook.Count())) {
                    Copy(number, sizeof number, Session.PhoneBook[Session.PhoneIndex]->Number);
                    number_edit.Mark_For_Redraw();
                }
                break;
            case CONTROL_KEY_BIT | 101: {
                PhoneEntry entry = Default_Entry("", "");
                if (Edit_Phone_Entry_Dialog(entry)) {
                    // The book holds pointers, so the local entry is copied to the heap.
                    // PhoneIndex is set to its place at the end, and the sort in rebuild then
                    // follows it to its final position.
                    auto* added = new PhoneEntry(entry);
                    Session.PhoneBook.Add(added);
                    Session.PhoneIndex = Session.PhoneBook.Count() - 1;
                    changed = true;
                    rebuild();
                }
                // Repaints even after a cancel, as the entry dialog has drawn over this one.
                return 2;
            }
            case CONTROL_KEY_BIT | 102:
                if (unsigned(Session.PhoneIndex) < unsigned(Session.PhoneBook.Count())) {
                    // The result is written over the entry in place, so its pointer stays the same
                    // and the sort can keep it selected even if a new name moves it.
                    PhoneEntry copy = *Session.PhoneBook[Session.PhoneIndex];
                    if (Edit_Phone_Entry_Dialog(copy)) {
                        *Session.PhoneBook[Session.PhoneIndex] = copy;
                        changed = true;
                        rebuild();
                    }
                }
                return 2;
            case CONTROL_KEY_BIT | 103:
                // PhoneIndex stays put after the deletion, so the entry that moved up is selected
                // next. With three entries, deleting the one at 1 selects the former third.
                // Deleting the one at 2 leaves nothing there, so the selection becomes -1 and the
                // number box is emptied.
                if (unsigned(Session.PhoneIndex) < unsigned(Session.PhoneBook.Count())) {
                    delete Session.PhoneBook[Session.PhoneIndex];
                    Session.PhoneBook.Delete_Index(Session.PhoneIndex);
                    changed = true;
                    rebuild();
                    if (Session.PhoneIndex < 0) number[0] = '\0';
                }
                break;
            case KEY_RETURN:
            case CONTROL_KEY_BIT | 106:
            case CONTROL_KEY_BIT | 104:
                // If the box still shows the selected entry's number, that entry is dialled with
                // its own name and settings. Any other text counts as a newly typed number.
                if (unsigned(Session.PhoneIndex) < unsigned(Session.PhoneBook.Count()) &&
                    std::strncmp(number, Session.PhoneBook[Session.PhoneIndex]->Number, sizeof number) == 0) {
                    chosen = true;
                    return true;
                }
                // With nothing to dial, the dialog stays open.
                if (number[0] == '\0') break;
                {
                    // A typed number is stored as a new entry that follows the session's settings.
                    // The sort moves PhoneIndex along with it, so the caller finds the right
                    // entry. The list box is not rebuilt, since the dialog ends here.
                    auto* added = new PhoneEntry(Default_Entry("NONAME", number));
                    Upper(added->Number);
                    Session.PhoneBook.Add(added);
                    Session.PhoneIndex = Session.PhoneBook.Count() - 1;
                    Sort_Phone_Book();
                    changed = true;
                    chosen = true;
                }
                return true;
            default: break;
            }
            return false;
        },
        Session.PhoneIndex == -1 ? &number_edit : nullptr);
    while (entries.Count() > 0) entries.Remove_Item(0);
    // The book is saved even when the player cancelled the dialling, because the changes to it
    // have already been made.
    if (changed) Session.Write_Settings();
    return chosen;
}

// ---------------------------------------------------------------------------

int Serial_Menu()
{
    TextButtonClass dial(100, 237, BUTTON_STYLE, 230, 84, 180, 18);
    TextButtonClass answer(101, 238, BUTTON_STYLE, 230, 104, 180, 18);
    TextButtonClass cable(102, 239, BUTTON_STYLE, 230, 124, 180, 18);
    TextButtonClass settings(103, 240, BUTTON_STYLE, 230, 144, 180, 18);
    TextButtonClass cancel(104, 19, BUTTON_STYLE, 270, 176, 100, 18);
    // Button i has control number 100 + i. The return key and the switch below count on this
    // order.
    TextButtonClass* buttons[5] = {&dial, &answer, &cable, &settings, &cancel};
    GadgetClass* list = &dial;
    for (int i = 1; i < 5; ++i) buttons[i]->Add_Tail(*list);
    int focus = 0;
    buttons[focus]->Turn_On();
    int result = 0;
    // Worked out once and kept, so it must be refreshed whenever the settings are changed, as case
    // 103 does.
    bool usable = Settings_Usable(Session.SerialSettings);
    // The port of the settings opened; the player told when it is not.
    auto port_opens = [&]() {
        if (usable && Init_Serial_Port(Session.SerialSettings)) return true;
        Show_Text(347);
        return false;
    };
    auto draw = [&]() {
        // The title screen is drawn again too, because the settings and phone book dialogs cover
        // more than this menu's own frame.
        Load_Title_Screen(true);
        Draw_Dialog_Frame(160, 42, 320, 188);
        Draw_Caption(236, 160, 42, 320);
    };
    Run_Modal(*list, draw, [&](int key) -> int {
        int chosen = -1;
        if (key >= (CONTROL_KEY_BIT | 100) && key <= (CONTROL_KEY_BIT | 104)) {
            chosen = key & ~CONTROL_KEY_BIT;
        } else if (key == KEY_ESCAPE) {
            chosen = 104;
        } else if (key == KEY_RETURN) {
            chosen = 100 + focus;
        } else if (key == KEY_UP || key == KEY_DOWN) {
            buttons[focus]->Turn_Off();
            // Moves round the five buttons with wrapping. Adding 4 modulo 5 is one step up: from 0
            // it gives 4, and from 3 it gives 2.
            focus = key == KEY_UP ? (focus + 4) % 5 : (focus + 1) % 5;
            buttons[focus]->Turn_On();
        }
        if (chosen < 0) return 0;
        bool done = false;
        switch (chosen) {
        case 100: {
            // The session's settings must be usable before the phone book opens, even if the entry
            // picked there turns out to have its own.
            if (!usable) {
                Show_Text(347);
                break;
            }
            if (!Phone_Book_Dialog() || unsigned(Session.PhoneIndex) >= unsigned(Session.PhoneBook.Count())) break;
            const PhoneEntry& entry = *Session.PhoneBook[Session.PhoneIndex];
            // Port 0 marks an entry that follows the session's settings. The port, the dial prefix
            // and the dialling all use the one record chosen here.
            const SerialSettingsRecord& chosen_settings =
                entry.Settings.Port == 0 ? Session.SerialSettings : entry.Settings;
            if (!Init_Serial_Port(chosen_settings)) {
                Show_Text(347);
                break;
            }
            // One byte longer than the field, so that a number filling it still ends in a null.
            char number[sizeof entry.Number + 1] = {};
            std::memcpy(number, entry.Number, sizeof entry.Number);
            Make_Dial_String(chosen_settings, number);
            if (!Dial_Modem(chosen_settings, false)) {
                Shutdown_Serial_Port();
                break;
            }
            // The role and game type are set before the dialog runs, and the type goes back to
            // GAME_NORMAL if it fails. The side that dialled hosts the game and the side that
            // answered joins it.
            Session.SerialRole = ROLE_DIALLED;
            Session.Type = GAME_MODEM;
            if (Serial_Host_Dialog(false)) {
                result = GAME_MODEM;
                done = true;
            } else {
                Session.Type = GAME_NORMAL;
            }
            break;
        }
        case 101:
            if (!port_opens()) break;
            if (!Answer_Modem(Session.SerialSettings, false)) {
                Shutdown_Serial_Port();
                break;
            }
            Session.SerialRole = ROLE_ANSWERED;
            Session.Type = GAME_MODEM;
            if (Serial_Join_Dialog()) {
                result = GAME_MODEM;
                done = true;
            } else {
                Session.Type = GAME_NORMAL;
            }
            break;
        case 102: {
            if (!port_opens()) break;
            int test = Null_Modem_Link_Test();
            // The link test decides the roles: 1 makes this machine the host and 2 the guest. Any
            // other result closes the port, and 3 also shows a message.
            if (test == 1 || test == 2) {
                Session.SerialRole = test == 1 ? ROLE_NULL_HOST : ROLE_NULL_GUEST;
                Session.Type = GAME_NULL_MODEM;
                if (test == 1 ? Serial_Host_Dialog(false) : Serial_Join_Dialog()) {
                    result = GAME_NULL_MODEM;
                    done = true;
                } else {
                    Session.Type = GAME_NORMAL;
                }
            } else {
                if (test == 3) Show_Text(290);
                Shutdown_Serial_Port();
            }
            break;
        }
        case 103:
            // The dialog writes to the session's settings only when saved, so a cancel needs
            // neither the file written nor usable worked out again.
            if (Com_Settings_Dialog(Session.SerialSettings)) {
                Session.Write_Settings();
                usable = Settings_Usable(Session.SerialSettings);
            }
            break;
        default:
            done = true;
            break;
        }
        // Every choice may have run another dialog or message box, so the buttons are released
        // before the menu is drawn again by result 2.
        for (TextButtonClass* button : buttons) button->IsPressed = false;
        return done ? 1 : 2;
    });
    for (int i = 4; i >= 1; --i) buttons[i]->Remove();
    return result;
}
