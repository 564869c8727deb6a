// The drawing every screen between games shares: texts printed in a style
// (font, shadow, colour mode, alignment), word wrapping for message boxes,
// tabbed columns, the six box styles, the dialog frame made of shape pieces
// and the dialog caption. Everything draws into DrawPage.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/format.h"
#include "ui/scheme.h"

// Print styles: the font in bits 0-3, one shadow, alignment, colour mode.
using TextPrintStyle = uint16_t;
enum : uint16_t {
    STYLE_FONT_CURRENT = 0,
    STYLE_FONT_6POINT = 1,
    STYLE_FONT_8POINT = 2,
    STYLE_FONT_3POINT = 3,
    STYLE_FONT_LED = 4,
    STYLE_FONT_VCR = 5,
    STYLE_FONT_GRAD6 = 6,
    STYLE_FONT_HELP = 7,
    STYLE_FONT_12MET = 8,
    STYLE_FONT_EDIT = 9,
    STYLE_FONT_TYPE = 10,
    STYLE_FONT_MASK = 0x000F,
    STYLE_NO_SHADOW = 0x0010,
    STYLE_DROP_SHADOW = 0x0020,
    STYLE_FULL_SHADOW = 0x0040,
    STYLE_LIGHT_SHADOW = 0x0080,
    STYLE_SHADOW_MASK = 0x00F0,
    STYLE_CENTER = 0x0100,
    STYLE_RIGHT = 0x0200,
    STYLE_MEDIUM_COLOR = 0x1000,
    STYLE_BRIGHT_COLOR = 0x2000,
    STYLE_USE_GRADIENT = 0x4000,
};

// The window of the current dialog and of the list menu in the window table.
constexpr int DIALOG_WINDOW = 6;
constexpr int MENU_WINDOW = 3;

// The longest text the printers format or cut into columns.
constexpr int PRINT_BUFFER_SIZE = 512;

// Selects the style's font, spacing and colours (also for a null or empty
// text, which is how a caller measures a text in a style) and prints the
// text verbatim. A null scheme is DefaultTextScheme. A text whose start lies
// left of or above the page, or off it, is not drawn.
void Print_Text_Style(const char* text, int x, int y, const ColorScheme* scheme, int background,
                      TextPrintStyle style);

// The text of a text number (below 1000 the main table, from 1000 on the
// second table less 1000); null for 0.
const char* Text_Of_Number(int number);

// Formats a text from the data files with the arguments through the checked
// formatter (a format that does not fit its arguments prints verbatim), at
// most 511 characters, then prints it. A null text only selects the style.
template <class... Args>
void Print_Text(const char* text, int x, int y, const ColorScheme* scheme, int background, TextPrintStyle style,
                Args... args)
{
    if (text == nullptr) {
        Print_Text_Style(nullptr, x, y, scheme, background, style);
        return;
    }
    char buffer[PRINT_BUFFER_SIZE];
    Format_Text_Into(buffer, PRINT_BUFFER_SIZE, text, args...);
    Print_Text_Style(buffer, x, y, scheme, background, style);
}

// The same with a text number; 0 only selects the style.
template <class... Args>
void Print_Text_Number(int number, int x, int y, const ColorScheme* scheme, int background, TextPrintStyle style,
                       Args... args)
{
    Print_Text(Text_Of_Number(number), x, y, scheme, background, style, args...);
}

// Prints in one colour: a scheme made on the spot whose every colour is the
// colour (remap table and font colours 0-3 zero). The text is not a format.
void Print_Text_In_Color(const char* text, int x, int y, int colour, int background, TextPrintStyle style);
void Print_Text_Number_In_Color(int number, int x, int y, int colour, int background, TextPrintStyle style);

// Prints the tab-separated parts of a text (at most 511 characters) in
// columns: each part at the first of the tab_count tab stops (pixel offsets
// from x, ascending) not left of the end of the part before, cut where it
// reaches the width, with no later column. Without tab stops, or past the
// last, a part follows the one before directly.
void Print_Tabbed(const char* text, int x, int y, const ColorScheme* scheme, int background, TextPrintStyle style,
                  int width, const int* tab_stops, int tab_count);

// Word-wraps the text in place for a pixel width in the current font: each
// line ends in "\r", an "@" is a forced break. A word wider than the width
// is broken inside it when the buffer (capacity bytes; 0: only the text's
// own) has room for the inserted break, else where the word ends. The
// number of lines; the widest line's width and the lines' height.
int Format_Window_String(char* text, int width, int& text_width, int& text_height, size_t capacity = 0);

// Box styles: 0 sunken, 1 raised (GadgetScheme's colours), 2 raised and 3
// sunken in fixed colours, 4 a panel framed on its edge, 5 a panel framed
// one pixel inside.
void Draw_Box(int x, int y, int width, int height, int style, bool filled);
// Fills (x1, y1) to (x2, y2), both corners included: by the display for
// large rectangles on a display surface when the settings allow, else in
// software.
void Fill_Box_Rect(int x1, int y1, int x2, int y2, int colour);
// Draw_Box over a window of the window table, filled.
void Draw_Window_Box(int window, int style);
// Makes the rectangle the dialog window and draws the dialog's background,
// edges and corners from the "DD-*" shapes.
void Draw_Dialog_Frame(int x, int y, int width, int height);
// The dialog's title centred over the box (x, width), underlined; higher and
// plain in the scenario editor.
void Draw_Caption(int text_number, int x, int y, int width);
void Draw_Caption_Text(const char* text, int x, int y, int width);
