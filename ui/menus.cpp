/*
 * Runs a text list menu and the button-driven main menu, both by polling with a short sleep
 * between passes. Run_List_Menu sizes the window and record 0 from the entries, has Draw_Menu
 * paint them, then repeats Menu_Input until it gives a choice or sets MenuLastKey. Drawing has to
 * come before input, because Draw_Menu leaves the line spacing in MenuSpacing and Menu_Input works
 * out its rows from it. Main_Menu shares none of that state: it links text buttons into a gadget
 * list, takes clicks from the list's Input and moves the keyboard focus itself.
 */
#include "ui/menus.h"

#include <chrono>
#include <cstring>
#include <memory>

#include "editor/mapedit.h"
#include "library/buffer.h"
#include "library/cursor.h"
#include "library/ddraw.h"
#include "library/font.h"
#include "library/keyboard.h"
#include "library/palette.h"
#include "library/textwin.h"
#include "library/timer.h"
#include "model/qvfile.h"
#include "model/version.h"
#include "net/chatlink.h"
#include "platform/timer.h"
#include "shell/globals.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/palettes.h"
#include "shell/theme.h"
#include "shell/utility.h"
#include "ui/button.h"
#include "ui/credits.h"
#include "ui/dialog.h"

// Run_List_Menu replaces the width and the entry count; the offsets and colours stay as set here,
// and the selection carries over from one menu to the next.
MenuRecord Menus[MENU_COUNT] = {{1, 3, 12, 3, 0, 15, 6}};
int MenuLastKey = 0;
int MenuSpacing = 0;

namespace {

constexpr TextPrintStyle MENU_STYLE = STYLE_FONT_8POINT | STYLE_DROP_SHADOW;
constexpr TextPrintStyle BUTTON_STYLE = STYLE_FONT_GRAD6 | STYLE_NO_SHADOW | STYLE_CENTER;
constexpr int MAIN_BUTTONS = 7;
// Button ids run from here in the order of MainMenuChoice, so an id less 100 is the menu's result.
constexpr int FIRST_MAIN_ID = 100;

int Entry_Count(const char* const* entries)
{
    int count = 0;
    while (entries[count] != nullptr) ++count;
    return count;
}

// The text of an entry index, or null past the entries.
const char* Entry_Text(const char* const* entries, int index)
{
    // Walks up to the index instead of reading it directly, so nothing beyond the closing null
    // pointer is touched.
    if (index < 0) return nullptr;
    for (int i = 0; i < index; ++i) {
        if (entries[i] == nullptr) return nullptr;
    }
    return entries[index];
}

void Print_Entry(const char* const* entries, int entry, int x, int y, int colour)
{
    const char* text = Entry_Text(entries, entry);
    if (text != nullptr) Print_Text_In_Color(text, x, y, colour, 0, MENU_STYLE);
}

uint8_t Millisecond_Byte()
{
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // The milliseconds 0 to 999 are cut to their low eight bits: 999 gives 231.
    return static_cast<uint8_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}

}  // namespace

bool Point_In_Rect(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

// The result counts from first_bit, passing over clear bits. With mask 0xD and first bit 0,
// position 1 gives entry 2, because bit 1 is clear. A mask of all ones or of zero leaves the
// position as it is.
int Menu_Entry_Index(int position, uint32_t mask, int first_bit)
{
    if (mask == 0xFFFFFFFFu) return position;
    if (mask == 0) return position;
    int passed = 0;
    int bit = first_bit;
    int skipped = 0;
    // Walk the bits upward, counting the set ones, until the position-th
    // set bit (counted from 0) is reached.
    for (int guard = 0; guard < 32 * 33; ++guard) {
        // Bits wrap from 31 to 0, so a position beyond the set bits is found on a later round:
        // mask 0xFF and position 8 give 32. The guard ends the walk for a position that is not
        // reached, such as a negative one.
        if ((mask >> (bit & 31)) & 1u) {
            if (skipped == position) return passed;
            ++skipped;
        }
        ++passed;
        ++bit;
    }
    return position;
}

void Draw_Menu(int menu, const char* const* entries, uint32_t mask, int first_bit, int spacing)
{
    if (menu < 0 || menu >= MENU_COUNT || entries == nullptr) return;
    MenuRecord& record = Menus[menu];
    int x = TextWindowX + record.OffsetX;
    int y0 = TextWindowY + record.OffsetY;
    // At least 1, so that the modulo below cannot divide by zero.
    int count = record.EntryCount > 0 ? record.EntryCount : 1;
    int highlighted = Menu_Entry_Index(record.Selection % count, mask, first_bit);
    Print_Text_Style(nullptr, 0, 0, nullptr, 0, MENU_STYLE);
    Hide_Mouse_Cursor();
    for (int i = 0; i < record.EntryCount; ++i) {
        int entry = Menu_Entry_Index(i, mask, first_bit);
        Print_Entry(entries, entry, x, y0 + i * (CurrentFontHeight + spacing),
                    entry == highlighted ? record.SelectedColor : record.NormalColor);
    }
    // Menu_Input needs the same spacing to find the row under the mouse.
    MenuSpacing = spacing;
    Show_Mouse_Cursor();
    Flush_Key_Events();
}

// Three rounds of four ticks, during which the caller waits; the text is left in the normal
// colour.
void Flash_Menu_Entry(const char* text, int x, int y, int normal, int selected, int background)
{
    for (int i = 0; i < 3; ++i) {
        Hide_Mouse_Cursor();
        Print_Text_In_Color(text, x, y, selected, background, MENU_STYLE);
        Delay_Ticks(2);
        Print_Text_In_Color(text, x, y, normal, background, MENU_STYLE);
        Show_Mouse_Cursor();
        Delay_Ticks(2);
    }
}

int Menu_Input(int menu, const char* const* entries, uint32_t mask, int first_bit)
{
    if (menu < 0 || menu >= MENU_COUNT || entries == nullptr) return -1;
    MenuRecord& record = Menus[menu];
    int count = record.EntryCount > 0 ? record.EntryCount : 1;
    // The selection may come from a longer menu: 7 with three entries now becomes row 1.
    int old = record.Selection % count;
    if (old < 0) old += count;
    int current = old;
    int result = -1;
    int line_height = MenuSpacing + CurrentFontHeight;
    if (line_height <= 0) line_height = 1;
    MenuLastKey = 0;

    int key = 0;
    // Looks for an event first, so the waiting read is reached only with one queued and the step
    // does not block. The mask clears bits 8 to 10 of the key, so that the cases below match
    // whatever those bits hold.
    if (Peek_Key_Event() != 0) key = Wait_Key_Event_Lower() & 0xF8FF;
    int left = TextWindowX + record.OffsetX * CurrentFontWidth;
    int top = TextWindowY + record.OffsetY - MenuSpacing / 2;
    int right = left + record.WidthColumns * CurrentFontWidth - 1;
    int bottom = top + count * line_height - 1;
    // Hovering moves the highlight before the key is handled, so an arrow key goes on from the row
    // under the pointer. The rectangle is exactly count lines high, which keeps the division
    // within 0 to count - 1.
    if (Point_In_Rect(Mouse_X(), Mouse_Y(), left, top, right, bottom)) current = (Mouse_Y() - top) / line_height;

    switch (key) {
    case 0:
        break;
    case KEY_PAGE_UP:
    case KEY_HOME:
        current = 0;
        break;
    case KEY_PAGE_DOWN:
    case KEY_END:
        current = count - 1;
        break;
    case KEY_UP:
        current = current > 0 ? current - 1 : count - 1;
        break;
    case KEY_DOWN:
        current = current < count - 1 ? current + 1 : 0;
        break;
    case KEY_SPACE:
    case KEY_RETURN:
    case KEY_SELECT:
        result = current;
        break;
    case KEY_LEFT_PRESS:
    case KEY_RIGHT_PRESS: {
        // A click is placed where the mouse was when the event was recorded, as the pointer may
        // have moved since.
        int cx = TheKeyboard != nullptr ? TheKeyboard->EventMouseX : Mouse_X();
        int cy = TheKeyboard != nullptr ? TheKeyboard->EventMouseY : Mouse_Y();
        if (Point_In_Rect(cx, cy, left, top, right, bottom)) {
            current = result = (cy - top) / line_height;
        } else {
            MenuLastKey = key;
        }
        break;
    }
    default: {
        // Keys without a case of their own are tried as first letters, ignoring case; the first
        // visible entry that matches is chosen. A key that gives no character matches nothing.
        int character = Char_To_Upper(Key_Event_To_Char(static_cast<uint16_t>(key & 0xFF)));
        for (int i = 0; i < count && character != 0; ++i) {
            const char* text = Entry_Text(entries, Menu_Entry_Index(i, mask, first_bit));
            if (text != nullptr && Char_To_Upper(static_cast<unsigned char>(text[0])) == character) {
                current = result = i;
                break;
            }
        }
        // Set even when a letter matched; Run_List_Menu stops either way, and the result tells a
        // choice from a plain key.
        MenuLastKey = key;
        break;
    }
    }

    int x = TextWindowX + record.OffsetX;
    int y0 = TextWindowY + record.OffsetY;
    // Repaints just the two rows that changed, using visible positions for the height and entry
    // indices for the text.
    if (current != old) {
        Hide_Mouse_Cursor();
        Print_Entry(entries, Menu_Entry_Index(old, mask, first_bit), x, y0 + old * line_height, record.NormalColor);
        Print_Entry(entries, Menu_Entry_Index(current, mask, first_bit), x, y0 + current * line_height,
                    record.SelectedColor);
        Show_Mouse_Cursor();
    }
    if (result >= 0) {
        // The row on screen is kept before the result turns into an entry index, since the flash
        // has to be drawn at the visible position.
        int line = result;
        result = Menu_Entry_Index(result, mask, first_bit);
        const char* text = Entry_Text(entries, result);
        if (text != nullptr) {
            Hide_Mouse_Cursor();
            Flash_Menu_Entry(text, x, y0 + line * line_height, record.NormalColor, record.SelectedColor, 0);
            Show_Mouse_Cursor();
        }
    }
    // Stores the visible position, not the entry index; Draw_Menu applies the mask to it again.
    record.Selection = current;
    return result;
}

int Run_List_Menu(const char* const* entries)
{
    if (entries == nullptr) return -1;
    Set_Draw_Page(&VisibleView);
    Flush_Key_Events();
    MenuRecord& record = Menus[0];
    record.EntryCount = Entry_Count(entries);
    if (record.EntryCount == 0) return -1;
    // The input step's mask covers 8 entries.
    if (record.EntryCount > 8) record.EntryCount = 8;
    Print_Text_Style(nullptr, 0, 0, nullptr, 0, MENU_STYLE);
    int widest = 0;
    for (int i = 0; i < record.EntryCount; ++i) {
        int w = Font_Text_Width(entries[i]);
        if (w > widest) widest = w;
    }
    // Width in columns of 8 pixels, rounded up. A widest text of 50 gives 7 columns, a window 72
    // wide and x = 128; wider texts move the left edge back by about half the growth, so the
    // middle stays nearly in place.
    record.WidthColumns = (widest + 7) / 8;
    TextWindowTable[MENU_WINDOW][WINDOWWIDTH] = ((widest + 7) / 8 + 2) * 8;
    TextWindowTable[MENU_WINDOW][WINDOWX] = (19 - (widest + 7) / 16) * 8;
    TextWindowTable[MENU_WINDOW][WINDOWHEIGHT] = CurrentFontHeight * record.EntryCount + 5;
    // More entries start the window higher up, so a longer menu grows upward.
    TextWindowTable[MENU_WINDOW][WINDOWY] = 174 - record.EntryCount * (CurrentFontHeight + LineGap);
    Select_Text_Window(MENU_WINDOW);
    Show_Mouse_Cursor();
    Draw_Window_Box(MENU_WINDOW, 1);
    // This mask and the 0xFF given to Menu_Input both map positions 0 to 7 to themselves, so
    // drawing and input agree.
    Draw_Menu(0, entries, 0xFFFF, 0, 0);
    Flush_Key_Events();
    MenuLastKey = 0;
    int result = -1;
    while (MenuLastKey == 0 && result == -1) {
        Background_Service();
        result = Menu_Input(0, entries, 0xFF, 0);
        if (MenuLastKey == 0 && result == -1) platform::Sleep_Milliseconds(1);
    }
    Flush_Key_Events();
    Hide_Mouse_Cursor();
    // Covers the menu with the hidden page's picture.
    Copy_View(HiddenView, VisibleView);
    Select_Text_Window(0);
    Map.Mark_For_Redraw(true);
    return result;
}

bool Expansion_Present()
{
    return File_Exists("EXPAND.DAT");
}

bool Always_True()
{
    return true;
}

int Main_Menu(int timeout)
{
    static const int texts[MAIN_BUTTONS] = {362, 17, 479, 35, 154, 18, 46};
    bool expansion = Expansion_Present();
    // Both spacings put the last button at 294: six steps of 20 with the expansion, five of 24
    // without.
    int step = expansion ? 20 : 24;
    // Owns the buttons until the function returns; the gadget list links the same objects, so they
    // must live as long as the loop uses it.
    std::unique_ptr<TextButtonClass> owned[MAIN_BUTTONS];
    TextButtonClass* buttons[MAIN_BUTTONS];
    for (int i = 0; i < MAIN_BUTTONS; ++i) {
        // Without the expansion its button is made but never shown: the
        // others stand from 174 down, 24 apart.
        int row = expansion ? i : (i == 0 ? 0 : i - 1);
        bool exit = i == MAIN_BUTTONS - 1;
        owned[i] = std::make_unique<TextButtonClass>(FIRST_MAIN_ID + i, texts[i], BUTTON_STYLE, exit ? 256 : 204,
                                                     174 + row * step, exit ? 126 : 236, 18);
        buttons[i] = owned[i].get();
    }
    Set_Draw_Page(&VisibleView);
    Flush_Key_Events();
    // Button 1 is in the menu either way, so it can head the list; the expansion's button joins
    // only when it is present.
    GadgetClass* list = buttons[1];
    if (expansion) buttons[0]->Add_Tail(*list);
    for (int i = 2; i < MAIN_BUTTONS; ++i) buttons[i]->Add_Tail(*list);
    // Lowest index the focus may take, which keeps the keys off the unlinked expansion button.
    int first = expansion ? 0 : 1;
    int focus = first;
    buttons[focus]->Turn_On();
    Flush_Key_Events();
    ThemePlayer.Queue_Theme(21);
    bool redraw = true;
    TickCountdownClass idle;
    if (timeout > 0) idle.Set(timeout);

    // Stays the result when the idle time runs out, as that exit sets no other.
    int result = MENU_TIMED_OUT;
    for (bool done = false; !done;) {
        if (TheSurfaceList.SurfacesRestored != 0) {
            TheSurfaceList.SurfacesRestored = 0;
            redraw = true;
        }
        Background_Service();
        if (redraw) {
            Load_Title_Screen(false);
            InterfacePalette.Set_Gradually(0, nullptr);
            // The whole screen is put together on the hidden page and then copied, so the buttons
            // do not appear one by one.
            Set_Draw_Page(&HiddenView);
            list->Draw_All(true);
            Print_Text("V%s", 438, 328, GadgetScheme, 0, STYLE_FONT_EDIT | STYLE_NO_SHADOW | STYLE_RIGHT,
                       Version_Text());
            Hide_Mouse_Cursor();
            Copy_View(HiddenView, VisibleView);
            Show_Mouse_Cursor();
            Set_Draw_Page(&VisibleView);
            redraw = false;
        }
        int key = list->Input();
        // A waiting packet leaves the menu as if the internet button had been chosen.
        if (ChatLink.Start_Packet() != nullptr) {
            result = MENU_INTERNET;
            break;
        }
        if (key != 0) {
            // The moment of the player's input feeds the random source.
            KeyRandomSource.Seed_Byte(Millisecond_Byte());
            if (timeout > 0) idle.Set(timeout);
        }
        // The list reports a used button as its id with the control bit set: id 103 comes out as
        // 3, MENU_LOAD.
        if (key >= (CONTROL_KEY_BIT | FIRST_MAIN_ID) && key < (CONTROL_KEY_BIT | (FIRST_MAIN_ID + MAIN_BUTTONS))) {
            result = (key & ~CONTROL_KEY_BIT) - FIRST_MAIN_ID;
            break;
        }
        switch (key) {
        case KEY_RETURN:
            // Return bypasses the button's own input handling, so its pressed look is set and
            // drawn here.
            buttons[focus]->IsPressed = true;
            buttons[focus]->Draw_Self(true);
            result = focus;
            done = true;
            break;
        case KEY_UP:
            buttons[focus]->Turn_Off();
            focus = focus > first ? focus - 1 : MAIN_BUTTONS - 1;
            buttons[focus]->Turn_On();
            break;
        case KEY_DOWN:
            buttons[focus]->Turn_Off();
            focus = focus < MAIN_BUTTONS - 1 ? focus + 1 : first;
            buttons[focus]->Turn_On();
            break;
        case KEY_BACKSPACE:
            Show_Credits();
            redraw = true;
            break;
        default:
            break;
        }
        if (!done && timeout > 0 && idle.Remaining() == 0) break;
        // The menu waits for the player without taking the whole processor.
        if (!done) platform::Sleep_Milliseconds(1);
    }
    return result;
}
