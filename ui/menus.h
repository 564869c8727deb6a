// The front end's two menus: the list menu (plain texts in a raised box,
// worked with the mouse and the keys, without gadgets) and the main menu
// over the title picture.
#pragma once

#include <cstdint>

// The place, size and colours of a list menu; entry 0 is the list menu's.
struct MenuRecord {
    int32_t OffsetX;
    int32_t OffsetY;
    int32_t WidthColumns;
    int32_t EntryCount;
    int32_t Selection;
    int32_t NormalColor;
    int32_t SelectedColor;
};
constexpr int MENU_COUNT = 1;
extern MenuRecord Menus[MENU_COUNT];
// The key that ended the last list menu without a choice (0 when none).
extern int MenuLastKey;
// The extra spacing between lines given to the last Draw_Menu.
extern int MenuSpacing;

// Runs a menu of the entries (ended by a null pointer, at most 8): the
// chosen entry, or -1 with the ending key in MenuLastKey (Escape, a press
// outside the menu, any key that chose nothing). Opens on the entry chosen
// or highlighted last. -1 at once for no entries.
int Run_List_Menu(const char* const* entries);
void Draw_Menu(int menu, const char* const* entries, uint32_t mask, int first_bit, int spacing);
// One step of input without waiting: the chosen entry or -1.
int Menu_Input(int menu, const char* const* entries, uint32_t mask, int first_bit);
// The entry index of the visible position under the mask.
int Menu_Entry_Index(int position, uint32_t mask, int first_bit);
void Flash_Menu_Entry(const char* text, int x, int y, int normal, int selected, int background);
bool Point_In_Rect(int x, int y, int left, int top, int right, int bottom);

// The main menu's results.
enum MainMenuChoice : int {
    MENU_TIMED_OUT = -1,
    MENU_EXPANSION = 0,
    MENU_NEW_CAMPAIGN = 1,
    MENU_INTERNET = 2,
    MENU_LOAD = 3,
    MENU_MULTIPLAYER = 4,
    MENU_INTRO = 5,
    MENU_EXIT = 6,
};

// The title picture with the buttons and the version, until a choice.
// With a time-out (ticks) the menu gives MENU_TIMED_OUT after that long
// without input, every input starting the time again; 0 never times out.
int Main_Menu(int timeout = 0);
// "EXPAND.DAT" exists, on disk or in an archive.
bool Expansion_Present();
// The expansion missions' entry: nothing to choose yet; true.
bool Always_True();
