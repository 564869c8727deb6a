// The monochrome debug screen: a second text display beside the game screen,
// on which the game's classes print their state, the network code logs and
// the assertion handler shows its message. It is 16 pages of 80 x 25
// character cells (a character in code page 437 and an attribute byte each);
// page 0 is the one displayed. Here the display memory is a block of the
// program's own, which tests read and which can be dumped as text.
//
// All output is off unless DebugScreenOn is set; with it off every operation
// returns at once without touching the display memory.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

constexpr int DEBUG_PAGE_COUNT = 16;
constexpr int DEBUG_COLUMNS = 80;
constexpr int DEBUG_ROWS = 25;
constexpr int DEBUG_PAGE_BYTES = DEBUG_COLUMNS * DEBUG_ROWS * 2;  // 4000

extern bool DebugScreenOn;

// Box styles of Draw_Box.
enum DebugBoxStyle { BOX_SINGLE = 0, BOX_DOUBLE_HORIZONTAL = 1, BOX_DOUBLE_VERTICAL = 2, BOX_DOUBLE = 3 };

class DebugScreenClass {
public:
    // Takes the first free page. With all 16 taken the object gets no page
    // and every operation on it does nothing.
    DebugScreenClass();
    ~DebugScreenClass();
    DebugScreenClass(const DebugScreenClass&) = delete;
    DebugScreenClass& operator=(const DebugScreenClass&) = delete;

    // Cursor position relative to the sub-window, clamped to 0..width and
    // 0..height. On page 0 it also places the adapter's hardware cursor.
    void Set_Cursor(int x, int y);
    // A sub-window of the page; a width or height of -1 reaches the page's
    // edge. The cursor keeps its place on the page, clamped into the window.
    void Set_Window(int x, int y, int width, int height);
    void Clear();
    void Fill_Attribute(int x, int y, int width, int height, uint8_t attribute);
    void Scroll(int lines);
    void Scroll_Sideways(int columns);
    void Draw_Box(int x, int y, int width, int height, uint8_t attribute, int style);
    void Print(const char* text);
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The same with the text of a text number as the format.
    void Printf_Text_Number(int number, ...);
    void Print_At(const char* text, int x, int y, uint8_t attribute);
    // Makes this page the displayed one (page 0).
    void Show();

    void Set_Attribute(uint8_t attribute) { Attribute = attribute; }
    uint8_t Get_Attribute() const { return Attribute; }
    int Get_Page() const { return Page; }  // -1 when no page was free
    int Get_X() const { return XPos; }
    int Get_Y() const { return YPos; }
    int Window_X() const { return WinX; }
    int Window_Y() const { return WinY; }
    int Window_Width() const { return WinW; }
    int Window_Height() const { return WinH; }

private:
    uint8_t* Cell(int x, int y) const;  // window-relative
    void Blank_Rows(int first, int count);
    void Next_Row(int column);
    void Place_Hardware_Cursor() const;
    void Print_Formatted(const char* format, va_list args);

    int XPos = 0;
    int YPos = 0;
    uint8_t Attribute = 2;
    int Page = -1;
    int WinX = 0;
    int WinY = 0;
    int WinW = DEBUG_COLUMNS;
    int WinH = DEBUG_ROWS;
};

// The forms that act on the displayed page's object, creating and showing
// one on first use.
void Debug_Screen_Set_Cursor(int x, int y);
int Debug_Screen_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Debug_Screen_Clear();

// The display memory: 16 pages of 4000 bytes.
uint8_t* Debug_Screen_Memory();
// The hardware cursor's offset in cells on the displayed page.
int Debug_Screen_Hardware_Cursor();
// The object on a page, or null.
DebugScreenClass* Debug_Screen_Page_Owner(int page);
// A page as 25 lines of text (trailing blanks cut, box characters as UTF-8).
std::string Debug_Screen_Text(int page);
// Shows the displayed page on the terminal behind the descriptor, redrawn
// in place when it changed; false (and nothing written) when output is off
// or the descriptor is not a terminal.
bool Debug_Screen_Present(int fd);
// Writes every page in use as text to the file; false when it cannot.
bool Debug_Screen_Dump(const char* filename);
