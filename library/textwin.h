// The table of eight screen windows: a position, a size, two colours and a
// text cursor each. The drawing code uses them as clip rectangles (window 0
// is the whole play view); the text routines read x and width in columns of
// 8 pixels and y and height in pixels.
// Asks of its caller: DrawPage (buffer.h) to print into, and a keyboard queue
// for the continuation prompt to wait on.
#pragma once

#include <cstdint>

enum WindowIndexType { WINDOWX, WINDOWY, WINDOWWIDTH, WINDOWHEIGHT, WINDOWFCOL, WINDOWBCOL, WINDOWCURSORX,
                       WINDOWCURSORY, WINDOW_FIELDS };
constexpr int TEXT_WINDOWS = 8;

extern int32_t TextWindowTable[TEXT_WINDOWS][WINDOW_FIELDS];
extern int TextWindow;  // the selected window

// The selected window's values and what is derived from them.
extern int TextWindowX, TextWindowY, TextWindowWidth, TextWindowHeight;
extern int TextWindowForeground, TextWindowBackground, TextCursorX, TextCursorY;
extern int TextCursorColumn, TextWindowLines, TextWindowPixelWidth, TextWindowColumns, TextLinesPrinted;

int Select_Text_Window(int window);
void Clear_Text_Window();
int Select_And_Clear_Text_Window(int window);

// The continuation prompt: a text, its width in characters, two values
// handed to the prompt routine with them, and an on/off flag. No prompt
// routine is installed by default; Show_More_Prompt is the library's own.
using MorePromptRoutineType = void (*)(const char* text, int width, int value1, int value2);
extern MorePromptRoutineType MorePromptRoutine;
extern const char* MorePromptText;
extern int MorePromptWidth;
extern bool MorePromptOn;
void Set_More_Prompt(const char* text, int width, int value1, int value2);
void Enable_More_Prompt();
void Disable_More_Prompt();

// The window printer: formatted text with word wrap and scrolling into the
// selected window of DrawPage, at its cursor and in its colours. "%d" takes
// an int, "%s" a text (null prints nothing). Control characters: 1 the
// prompt routine, 2 c / 6 c background / foreground colour c, 9 tab, 12
// clear the window, 13 (and 10) next line, 20 clear to the tab column, 25 c
// / 26 c cursor column / line c, 27 character 127. A byte with its top bit
// set is a packed pair of characters (texttable.h). The cursor and colours
// are kept in the window's record.
void Window_Printf(const char* format, ...);
void Window_Print_Number(int number);

// Draws the prompt right-aligned in the line above the cursor's line (in
// the given colours; the window's where 0), waits for a key or button press
// on the keyboard queue, then clears the prompt with the window's
// background. Without a keyboard queue, or once the player has asked to
// close the window, it does not wait.
void Show_More_Prompt(const char* text, int width, int foreground, int background);
