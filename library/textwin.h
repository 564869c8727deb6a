// The table of eight screen windows: a position, a size, two colours and a
// text cursor each. The drawing code uses them as clip rectangles (window 0
// is the whole play view); the text routines read x and width in columns of
// 8 pixels and y and height in pixels.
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

// The continuation prompt (no prompt routine is installed by default).
extern const char* MorePromptText;
extern int MorePromptWidth;
extern bool MorePromptOn;
void Set_More_Prompt(const char* text, int width, int value1, int value2);
void Enable_More_Prompt();
void Disable_More_Prompt();
