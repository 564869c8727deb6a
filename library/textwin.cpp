#include "library/textwin.h"

#include "library/buffer.h"
#include "library/draw.h"
#include "library/font.h"

int32_t TextWindowTable[TEXT_WINDOWS][WINDOW_FIELDS] = {
    {0, 0, 640, 400, 15, 12, 0, 0},  {8, 75, 304, 100, 15, 12, 0, 0}, {0, 0, 640, 400, 15, 14, 0, 0},
    {96, 157, 128, 42, 14, 13, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},        {40, 30, 240, 140, 0, 0, 0, 0},
    {0, 0, 0, 0, 15, 12, 0, 0},      {1, 3, 12, 3, 0, 15, 6, 0},
};
int TextWindow = 0;
int TextWindowX = 0, TextWindowY = 0, TextWindowWidth = 0, TextWindowHeight = 0;
int TextWindowForeground = 0, TextWindowBackground = 0, TextCursorX = 0, TextCursorY = 0;
int TextCursorColumn = 0, TextWindowLines = 0, TextWindowPixelWidth = 0, TextWindowColumns = 0, TextLinesPrinted = 0;

const char* MorePromptText = "<MORE>";
int MorePromptWidth = 7;
bool MorePromptOn = false;
namespace {
int MorePromptValue1 = 0;
int MorePromptValue2 = 0;
}  // namespace

int Select_Text_Window(int window)
{
    int previous = TextWindow;
    if (window < 0 || window >= TEXT_WINDOWS) return previous;
    TextWindow = window;
    const int32_t* w = TextWindowTable[window];
    TextWindowX = w[WINDOWX];
    TextWindowY = w[WINDOWY];
    TextWindowWidth = w[WINDOWWIDTH];
    TextWindowHeight = w[WINDOWHEIGHT];
    TextWindowForeground = w[WINDOWFCOL];
    TextWindowBackground = w[WINDOWBCOL];
    TextCursorX = w[WINDOWCURSORX];
    TextCursorY = w[WINDOWCURSORY];
    int column_width = CurrentFontWidth + CharGap;
    int line_height = LineGap + CurrentFontHeight;
    TextCursorColumn = column_width > 0 ? TextCursorX / column_width : 0;
    TextWindowLines = line_height > 0 ? (TextWindowHeight - LineGap) / line_height : 0;
    TextWindowPixelWidth = TextWindowWidth * 8;
    TextWindowColumns = column_width > 0 ? TextWindowPixelWidth / column_width : 0;
    TextLinesPrinted = 0;
    return previous;
}

void Clear_Text_Window()
{
    if (DrawPage != nullptr) {
        Fill_View_Rect(*DrawPage, TextWindowX * 8, TextWindowY, (TextWindowX + TextWindowWidth) * 8 - 1,
                       TextWindowY + TextWindowHeight - 1, TextWindowBackground);
    }
    TextCursorX = 0;
    TextCursorY = 0;
    TextCursorColumn = 0;
    TextWindowTable[TextWindow][WINDOWCURSORX] = 0;
    TextWindowTable[TextWindow][WINDOWCURSORY] = 0;
}

int Select_And_Clear_Text_Window(int window)
{
    int previous = Select_Text_Window(window);
    Clear_Text_Window();
    return previous;
}

void Set_More_Prompt(const char* text, int width, int value1, int value2)
{
    if (text == nullptr) {
        MorePromptText = "<MORE>";
        MorePromptWidth = 7;
        MorePromptValue1 = MorePromptValue2 = 0;
        return;
    }
    MorePromptText = text;
    MorePromptWidth = width;
    MorePromptValue1 = value1;
    MorePromptValue2 = value2;
}

void Enable_More_Prompt()
{
    MorePromptOn = true;
    TextLinesPrinted = 0;
}

void Disable_More_Prompt()
{
    MorePromptOn = false;
}
