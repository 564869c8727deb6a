/*
 * Prints formatted text with word wrap and scrolling into the selected window of DrawPage.
 * Selecting a window copies its record into globals and works out line and column counts from the
 * current font, so the font must be set before the selection. Window_Printf expands the format
 * into one string; Print_Text then reads it byte by byte, obeying control characters and handing
 * the others to a printer that collects them into runs. Runs are drawn at the shared cursor, and
 * the cursor and colours go back to the window's record when the text ends.
 */
#include "library/textwin.h"

#include <algorithm>
#include <cstdarg>
#include <string>

#include "library/buffer.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/keyboard.h"
#include "library/texttable.h"
#include "platform/timer.h"
#include "platform/window.h"

int32_t TextWindowTable[TEXT_WINDOWS][WINDOW_FIELDS] = {
    {0, 0, 640, 400, 15, 12, 0, 0},  {8, 75, 304, 100, 15, 12, 0, 0}, {0, 0, 640, 400, 15, 14, 0, 0},
    {96, 157, 128, 42, 14, 13, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},        {40, 30, 240, 140, 0, 0, 0, 0},
    {0, 0, 0, 0, 15, 12, 0, 0},      {1, 3, 12, 3, 0, 15, 6, 0},
};
int TextWindow = 0;
int TextWindowX = 0, TextWindowY = 0, TextWindowWidth = 0, TextWindowHeight = 0;
// The two cursor values differ in unit: TextCursorX counts pixels from the window's left edge,
// TextCursorY counts text lines.
int TextWindowForeground = 0, TextWindowBackground = 0, TextCursorX = 0, TextCursorY = 0;
int TextCursorColumn = 0, TextWindowLines = 0, TextWindowPixelWidth = 0, TextWindowColumns = 0, TextLinesPrinted = 0;

MorePromptRoutineType MorePromptRoutine = nullptr;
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
    // Only whole lines count: a height of 100 with a font height of 8 and a LineGap of 1 gives
    // (100 - 1) / 9 = 11.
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
    // The record is reset too, or selecting this window again would bring the old cursor back.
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
    // Only the pointer is kept, so the text must stay alive until another prompt is set.
    MorePromptText = text;
    MorePromptWidth = width;
    MorePromptValue1 = value1;
    MorePromptValue2 = value2;
}

void Enable_More_Prompt()
{
    MorePromptOn = true;
    // Lines printed earlier do not count, so the first prompt waits for a whole window of new
    // ones.
    TextLinesPrinted = 0;
}

void Disable_More_Prompt()
{
    MorePromptOn = false;
}

namespace {

int Line_Height()
{
    return std::max(CurrentFontHeight + LineGap, 1);
}

int Column_Width()
{
    return std::max(CurrentFontWidth + CharGap, 1);
}

int Window_Left()
{
    return TextWindowX * 8;
}

int Line_Top(int line)
{
    return TextWindowY + line * Line_Height();
}

// A window too small for one line still prints on one.
int Window_Lines()
{
    return std::max(TextWindowLines, 1);
}

// The column just before the next multiple of 8: 7, 15, 23, ...
int Tab_Column(int column)
{
    // Column 5 gives (13 & ~7) - 1 = 7; column 7 gives 7 as well, and column 8 gives 15.
    return ((column + 8) & ~7) - 1;
}

void Call_More_Prompt()
{
    if (MorePromptRoutine != nullptr) {
        MorePromptRoutine(MorePromptText, MorePromptWidth, MorePromptValue1, MorePromptValue2);
    }
    TextLinesPrinted = 0;
}

// One call's printing: the characters not yet drawn collect in Line, to be
// drawn from the cursor.
class WindowPrinter {
public:
    // Wrapping repeats because a word moved down whole can still be too wide for the next line.
    void Add(char character)
    {
        Line += character;
        LineWidth += Font_Char_Width(character);
        while (TextCursorX + LineWidth > Room()) Wrap();
    }

    // Draws with the cursor and colours of this moment, so it has to run before either is changed;
    // otherwise the waiting characters would appear in the wrong place or colour.
    void Flush()
    {
        if (Line.empty()) return;
        if (DrawPage != nullptr) {
            Print_View_Text(*DrawPage, Line.c_str(), Window_Left() + TextCursorX, Line_Top(TextCursorY),
                            TextWindowForeground, TextWindowBackground);
        }
        Move_To(TextCursorX + LineWidth);
        Line.clear();
        LineWidth = 0;
    }

    void New_Line()
    {
        Flush();
        Move_To(0);
        ++TextCursorY;
        ++TextLinesPrinted;
        if (TextCursorY >= Window_Lines()) Scroll();
    }

    void Tab()
    {
        Flush();
        int column = Tab_Column(TextCursorColumn);
        Move_To(column < TextWindowColumns ? column * Column_Width() : 0);
    }

    // Clears from the cursor to the tab column and moves there; past the
    // last column clears the rest of the line and starts the next.
    void Clear_To_Tab()
    {
        Flush();
        int column = Tab_Column(TextCursorColumn);
        bool inside = column < TextWindowColumns;
        int end = inside ? column * Column_Width() : TextWindowPixelWidth;
        if (DrawPage != nullptr && end > TextCursorX) {
            Fill_View_Rect(*DrawPage, Window_Left() + TextCursorX, Line_Top(TextCursorY), Window_Left() + end - 1,
                           Line_Top(TextCursorY + 1) - 1, TextWindowBackground);
        }
        if (inside) {
            Move_To(end);
        } else {
            New_Line();
        }
    }

    void Place(int column, int line)
    {
        Flush();
        // Values outside the window land on its nearest edge: with 12 columns, column 40 becomes
        // 11. The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow.
        Move_To(std::clamp(column, 0, std::max(TextWindowColumns - 1, 0)) * Column_Width());
        TextCursorY = std::clamp(line, 0, Window_Lines() - 1);
    }

private:
    static void Move_To(int x)
    {
        TextCursorX = x;
        TextCursorColumn = x / Column_Width();
    }

    static int Text_Width(const std::string& text)
    {
        int width = 0;
        for (char c : text) width += Font_Char_Width(c);
        return width;
    }

    // The window's width from its left edge, less the prompt's room on the
    // last line while the prompt is on.
    static int Room()
    {
        int room = TextWindowPixelWidth;
        // With 96 pixels, columns of 8 and a prompt width of 7, the last line has 96 - 56 = 40
        // pixels for text.
        if (MorePromptOn && TextCursorY == Window_Lines() - 1) room -= MorePromptWidth * Column_Width();
        return room;
    }

    // The collected text no longer fits: what fits goes on this line, the
    // rest to the next.
    void Wrap()
    {
        int room = Room() - TextCursorX;
        size_t fit = 0;
        size_t after_space = 0;
        int width = 0;
        // Finds the last break that fits. With 40 pixels left and characters of 8, "ab cde" needs
        // 48: fit ends at 5 and after_space at 3, so "ab " stays here and "cde" moves down.
        for (size_t i = 0; i < Line.size(); ++i) {
            width += Font_Char_Width(Line[i]);
            if (width > room) break;
            fit = i + 1;
            if (Line[i] == ' ') after_space = i + 1;
        }
        size_t cut;
        if (after_space > 0) {
            cut = after_space;
        } else if (TextCursorX > 0) {
            cut = 0;  // the word starts the next line whole
        } else {
            // Taking at least one character lets a window narrower than a single character still
            // move on.
            cut = std::max<size_t>(fit, 1);  // a word wider than the window breaks where it must
        }
        // The rest is set aside first because New_Line flushes and empties Line. LineWidth is
        // measured again for both parts, since Flush advances the cursor by it.
        std::string rest = Line.substr(cut);
        Line.resize(cut);
        LineWidth = Text_Width(Line);
        New_Line();
        Line = rest;
        LineWidth = Text_Width(Line);
    }

    // The cursor has passed the last line: a prompt when the window has
    // filled since the last one, then everything moves up one line.
    static void Scroll()
    {
        int lines = Window_Lines();
        // The prompt comes before the move, while the top line can still be read. TextCursorY is
        // one past the last line here, so Show_More_Prompt, which draws one line above the cursor,
        // uses the room kept free on the last line.
        if (MorePromptOn && TextLinesPrinted >= lines) Call_More_Prompt();
        if (DrawPage != nullptr) {
            int left = Window_Left();
            if (lines > 1) {
                Blit_View_To_View(*DrawPage, *DrawPage, left, Line_Top(1), left, Line_Top(0), TextWindowPixelWidth,
                                  (lines - 1) * Line_Height(), false);
            }
            Fill_View_Rect(*DrawPage, left, Line_Top(lines - 1), left + TextWindowPixelWidth - 1,
                           Line_Top(lines) - 1, TextWindowBackground);
        }
        TextCursorY = lines - 1;
    }

    std::string Line;
    int LineWidth = 0;
};

void Print_Text(const std::string& text)
{
    WindowPrinter printer;
    for (size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<uint8_t>(text[i]);
        // The value a control character takes from the byte after it.
        auto operand = [&](int& value) {
            // A control character at the very end of the text has no value to take and is ignored.
            // Advancing i here keeps the value from being printed as a character.
            if (i + 1 >= text.size()) return false;
            value = static_cast<uint8_t>(text[++i]);
            return true;
        };
        int value = 0;
        switch (byte) {
        case 1:
            printer.Flush();
            Call_More_Prompt();
            break;
        case 2:
        case 6:
            if (operand(value)) {
                printer.Flush();
                (byte == 2 ? TextWindowBackground : TextWindowForeground) = value;
            }
            break;
        case 9:
            printer.Tab();
            break;
        case 10:
        case 13:
            printer.New_Line();
            break;
        case 12:
            printer.Flush();
            Clear_Text_Window();
            break;
        case 20:
            printer.Clear_To_Tab();
            break;
        case 25:
            if (operand(value)) printer.Place(value, TextCursorY);
            break;
        case 26:
            if (operand(value)) printer.Place(TextCursorColumn, value);
            break;
        case 27:
            // Unlike in Unpack_Text, 27 takes no following byte here; it prints character 127 by
            // itself.
            printer.Add(static_cast<char>(127));
            break;
        default:
            if (byte >= 0x80) {
                // Byte 0x90 has lead index 2, 't', and follower index 16, 'h', so it prints "th".
                // The two are added separately, so a line can break between them.
                printer.Add(Packed_Lead(byte));
                printer.Add(Packed_Follower(byte));
            } else if (byte >= 32) {
                printer.Add(static_cast<char>(byte));
            }
            break;
        }
    }
    printer.Flush();
    int32_t* record = TextWindowTable[TextWindow];
    record[WINDOWCURSORX] = TextCursorX;
    record[WINDOWCURSORY] = TextCursorY;
    record[WINDOWFCOL] = TextWindowForeground;
    record[WINDOWBCOL] = TextWindowBackground;
}

// Waits for the next press of a key or button on the keyboard queue.
void Wait_For_Press()
{
    if (TheKeyboard == nullptr) return;
    while (!platform::Quit_Requested()) {
        if (TheKeyboard->Peek_Event() != 0) {
            // Releases are taken off the queue and skipped, so letting go of a key pressed earlier
            // does not end the wait. The press that ends it is consumed.
            if ((TheKeyboard->Next_Event() & KN_RLSE_BIT) == 0) return;
            continue;
        }
        // On the manual clock the sleep moves time on.
        platform::Sleep_Milliseconds(1);
    }
}

}  // namespace

void Window_Printf(const char* format, ...)
{
    if (format == nullptr) return;
    // The format with its arguments put in; the bytes are read afterwards,
    // so that a control character's value is never taken for a pair.
    std::string text;
    va_list arguments;
    va_start(arguments, format);
    for (const char* p = format; *p != '\0'; ++p) {
        // Any other use of % is copied as it stands and takes no argument; an argument passed for
        // it would go to the next %d or %s instead.
        if (p[0] == '%' && p[1] == 'd') {
            text += std::to_string(va_arg(arguments, int));
            ++p;
        } else if (p[0] == '%' && p[1] == 's') {
            const char* argument = va_arg(arguments, const char*);
            if (argument != nullptr) text += argument;
            ++p;
        } else {
            text += *p;
        }
    }
    va_end(arguments);
    Print_Text(text);
}

void Window_Print_Number(int number)
{
    Window_Printf("%d", number);
}

void Show_More_Prompt(const char* text, int width, int foreground, int background)
{
    if (text == nullptr) return;
    int line = std::max(TextCursorY - 1, 0);
    int right = (TextWindowX + TextWindowWidth) * 8;
    // One column less than width, so the default "<MORE>" of six characters with width 7 ends at
    // the window's edge. With columns of 8 and right at 104, x is 104 - 48 = 56, one blank column
    // after the text's room ends.
    int x = right - (width - 1) * Column_Width();
    int y = Line_Top(line);
    if (DrawPage != nullptr) {
        Print_View_Text(*DrawPage, text, x, y, foreground != 0 ? foreground : TextWindowForeground,
                        background != 0 ? background : TextWindowBackground);
    }
    Wait_For_Press();
    if (DrawPage != nullptr) {
        Fill_View_Rect(*DrawPage, x, y, right - 1, y + Line_Height() - 1, TextWindowBackground);
    }
}
