/*
 * Draws text and boxes into pages of character cells held in one memory block, and turns those
 * pages into plain text for a file or a terminal. A DebugScreenClass object owns a slot of
 * PageTable and draws through a sub-window, reaching the memory through Cell once DebugScreenOn
 * and its page have been checked. Page 0 is the displayed one, so Show moves an object's contents
 * there instead of redirecting the display. The free functions that print, clear or move the
 * cursor act on whichever object owns page 0. Cursor positions are relative to the window.
 */
#include "library/mono.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "library/hooks.h"
#include "platform/terminal.h"

bool DebugScreenOn = false;

namespace {

uint8_t DisplayMemory[DEBUG_PAGE_COUNT * DEBUG_PAGE_BYTES];
// Entry p points to the object whose Page is p, or is null when the page is free. Show changes
// both sides together to keep that true. The table does not own the objects; a destructor clears
// its own entry.
DebugScreenClass* PageTable[DEBUG_PAGE_COUNT];
int HardwareCursor = 0;

// Top-left, top edge, top-right, right edge, bottom-right, bottom edge,
// bottom-left, left edge.
const uint8_t BoxChars[4][8] = {
    {0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3},
    {0xD5, 0xCD, 0xB8, 0xB3, 0xBE, 0xCD, 0xD4, 0xB3},
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBD, 0xC4, 0xD3, 0xBA},
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA},
};

uint8_t* Page_Memory(int page)
{
    return DisplayMemory + page * DEBUG_PAGE_BYTES;
}

}  // namespace

DebugScreenClass::DebugScreenClass()
{
    // A page is claimed whether or not DebugScreenOn is set. Its memory is not cleared, so what an
    // earlier owner left stays there until it is overwritten.
    for (int page = 0; page < DEBUG_PAGE_COUNT; ++page) {
        if (PageTable[page] == nullptr) {
            PageTable[page] = this;
            Page = page;
            return;
        }
    }
}

DebugScreenClass::~DebugScreenClass()
{
    if (Page >= 0 && PageTable[Page] == this) {
        PageTable[Page] = nullptr;
    }
}

uint8_t* DebugScreenClass::Cell(int x, int y) const
{
    // A cell is two bytes, character then attribute. With the window at (10, 5), cell (3, 2) is
    // column 13 of row 7: 7 * 160 + 13 * 2 = 1146 bytes into the page. Nothing is checked here, so
    // callers must keep Page valid and x and y inside the window.
    return Page_Memory(Page) + (WinY + y) * DEBUG_COLUMNS * 2 + (WinX + x) * 2;
}

void DebugScreenClass::Place_Hardware_Cursor() const
{
    if (Page == 0 && DebugScreenOn) {
        HardwareCursor = (WinY + YPos) * DEBUG_COLUMNS + WinX + XPos;
    }
}

void DebugScreenClass::Set_Cursor(int x, int y)
{
    if (!DebugScreenOn || Page < 0) {
        return;
    }
    // The upper limits are WinW and WinH themselves, one past the last cell, so the cursor may
    // stand outside the window. Print brings it back in before it writes.
    XPos = std::clamp(x, 0, WinW);
    YPos = std::clamp(y, 0, WinH);
    Place_Hardware_Cursor();
}

void DebugScreenClass::Set_Window(int x, int y, int width, int height)
{
    if (!DebugScreenOn || Page < 0) {
        return;
    }
    // Taken from the old window before its origin changes. With the cursor at page position (30,
    // 10), a new 40 by 10 window at (20, 5) leaves it at (10, 5) relative to that window.
    int page_x = WinX + XPos;
    int page_y = WinY + YPos;
    x = std::clamp(x, 0, DEBUG_COLUMNS - 1);
    y = std::clamp(y, 0, DEBUG_ROWS - 1);
    if (width == -1 || x + width > DEBUG_COLUMNS) {
        width = DEBUG_COLUMNS - x;
    }
    if (height == -1 || y + height > DEBUG_ROWS) {
        height = DEBUG_ROWS - y;
    }
    WinX = x;
    WinY = y;
    // A size of zero or below becomes 1. Draw_Box and Print clamp to WinW - 1 or WinH - 1 and need
    // a window of at least one cell.
    WinW = std::max(width, 1);
    WinH = std::max(height, 1);
    XPos = std::clamp(page_x, WinX, WinX + WinW - 1) - WinX;
    YPos = std::clamp(page_y, WinY, WinY + WinH - 1) - WinY;
}

void DebugScreenClass::Blank_Rows(int first, int count)
{
    for (int row = first; row < first + count; ++row) {
        for (int column = 0; column < WinW; ++column) {
            uint8_t* cell = Cell(column, row);
            cell[0] = ' ';
            cell[1] = Attribute;
        }
    }
}

void DebugScreenClass::Clear()
{
    if (!DebugScreenOn || Page < 0) {
        return;
    }
    XPos = 0;
    YPos = 0;
    Blank_Rows(0, WinH);
    Place_Hardware_Cursor();
}

void DebugScreenClass::Fill_Attribute(int x, int y, int width, int height, uint8_t attribute)
{
    if (!DebugScreenOn || Page < 0) {
        return;
    }
    // A rectangle that reaches outside the window changes nothing at all; it is not clipped as
    // Draw_Box clips its box.
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > WinW || y + height > WinH) {
        return;
    }
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            Cell(column, row)[1] = attribute;
        }
    }
}

void DebugScreenClass::Scroll(int lines)
{
    if (!DebugScreenOn || Page < 0 || lines <= 0) {
        return;
    }
    if (lines >= WinH) {
        Blank_Rows(0, WinH);
        YPos = 0;
        return;
    }
    // Rows go from the top down, because a row's text must be copied up before the row itself is
    // overwritten. They go one by one since a window may be narrower than the page. In 25 rows, 3
    // lines move rows 3 to 24 onto 0 to 21, blank 22 to 24 and take a cursor in row 10 to row 7.
    for (int row = 0; row < WinH - lines; ++row) {
        std::memmove(Cell(0, row), Cell(0, row + lines), WinW * 2);
    }
    Blank_Rows(WinH - lines, lines);
    YPos = std::max(YPos - lines, 0);
    Place_Hardware_Cursor();
}

void DebugScreenClass::Scroll_Sideways(int columns)
{
    if (!DebugScreenOn || Page < 0 || columns == 0) {
        return;
    }
    int shift = columns < 0 ? -columns : columns;
    if (shift >= WinW) {
        Blank_Rows(0, WinH);
        XPos = 0;
        return;
    }
    for (int row = 0; row < WinH; ++row) {
        // A positive count moves the text left, a negative one right. In 80 columns a count of 5
        // moves 75 cells (150 bytes), blanks columns 75 to 79 and takes a cursor in column 20 to
        // column 15.
        uint8_t* line = Cell(0, row);
        if (columns > 0) {
            std::memmove(line, line + shift * 2, (WinW - shift) * 2);
        } else {
            std::memmove(line + shift * 2, line, (WinW - shift) * 2);
        }
        int blank_from = columns > 0 ? WinW - shift : 0;
        for (int column = blank_from; column < blank_from + shift; ++column) {
            line[column * 2] = ' ';
            line[column * 2 + 1] = Attribute;
        }
    }
    XPos = std::clamp(XPos - columns, 0, WinW);
    Place_Hardware_Cursor();
}

void DebugScreenClass::Draw_Box(int x, int y, int width, int height, uint8_t attribute, int style)
{
    if (!DebugScreenOn || Page < 0 || style < 0 || style > 3) {
        return;
    }
    x = std::clamp(x, 0, WinW - 1);
    y = std::clamp(y, 0, WinH - 1);
    width = std::clamp(width, 1, WinW - x);
    height = std::clamp(height, 1, WinH - y);
    const uint8_t* chars = BoxChars[style];
    auto put = [&](int column, int row, uint8_t character) {
        uint8_t* cell = Cell(column, row);
        cell[0] = character;
        cell[1] = attribute;
    };
    for (int column = x; column < x + width; ++column) {
        put(column, y, chars[1]);
        put(column, y + height - 1, chars[5]);
    }
    for (int row = y; row < y + height; ++row) {
        put(x, row, chars[7]);
        put(x + width - 1, row, chars[3]);
    }
    // The corners go last, over the ends of the edges. A box one cell wide or high has no room for
    // them and keeps the edge characters drawn last.
    if (width > 1 && height > 1) {
        put(x, y, chars[0]);
        put(x + width - 1, y, chars[2]);
        put(x + width - 1, y + height - 1, chars[4]);
        put(x, y + height - 1, chars[6]);
    }
}

void DebugScreenClass::Next_Row(int column)
{
    XPos = column;
    if (YPos + 1 >= WinH) {
        Scroll(1);
        // Scroll has moved YPos up with the text, so the cursor is put back on the bottom row, now
        // blank.
        YPos = WinH - 1;
    } else {
        ++YPos;
    }
}

void DebugScreenClass::Print(const char* text)
{
    if (!DebugScreenOn || Page < 0 || text == nullptr) {
        return;
    }
    // A '\r' starts a new row at this column, where the text began, so a block of lines stays
    // aligned; '\n' goes to column 0.
    int start_column = XPos;
    for (; *text != '\0'; ++text) {
        char character = *text;
        if (character == '\n') {
            Next_Row(0);
            continue;
        }
        if (character == '\r') {
            Next_Row(std::min(start_column, WinW - 1));
            continue;
        }
        if (character == '\t') {
            character = ' ';
        }
        // A cursor parked on the window's edge by Set_Cursor moves on first.
        if (XPos >= WinW) {
            Next_Row(0);
        }
        if (YPos >= WinH) {
            Scroll(1);
            YPos = WinH - 1;
        }
        uint8_t* cell = Cell(XPos, YPos);
        cell[0] = static_cast<uint8_t>(character);
        cell[1] = Attribute;
        // The wrap comes as soon as the last column is filled, not at the next character: filling
        // the bottom row scrolls the window at once.
        if (++XPos >= WinW) {
            Next_Row(0);
        }
    }
    Place_Hardware_Cursor();
}

void DebugScreenClass::Print_Formatted(const char* format, va_list args)
{
    char buffer[256];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    Print(buffer);
}

void DebugScreenClass::Printf(const char* format, ...)
{
    if (!DebugScreenOn || Page < 0 || format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    Print_Formatted(format, args);
    va_end(args);
}

void DebugScreenClass::Printf_Text_Number(int number, ...)
{
    if (!DebugScreenOn || Page < 0) {
        return;
    }
    // The text itself is the format, so the arguments must fit its conversions; the declaration
    // has no format attribute for the compiler to check them by.
    const char* format = Library_Hooks().TextString(number);
    if (format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, number);
    Print_Formatted(format, args);
    va_end(args);
}

void DebugScreenClass::Print_At(const char* text, int x, int y, uint8_t attribute)
{
    if (!DebugScreenOn || Page < 0) {
        return;
    }
    int old_x = XPos;
    int old_y = YPos;
    uint8_t old_attribute = Attribute;
    Set_Cursor(x, y);
    Attribute = attribute;
    Print(text);
    Attribute = old_attribute;
    Set_Cursor(old_x, old_y);
}

void DebugScreenClass::Show()
{
    if (!DebugScreenOn || Page < 0) {
        return;
    }
    if (Page != 0) {
        DebugScreenClass* other = PageTable[0];
        uint8_t* mine = Page_Memory(Page);
        uint8_t* shown = Page_Memory(0);
        if (other != nullptr) {
            // The contents change places as well as the owners: when an object on page 3 is shown,
            // the former owner of page 0 goes on with its own text on page 3.
            std::swap_ranges(mine, mine + DEBUG_PAGE_BYTES, shown);
            other->Page = Page;
            PageTable[Page] = other;
        } else {
            std::memcpy(shown, mine, DEBUG_PAGE_BYTES);
            PageTable[Page] = nullptr;
        }
        PageTable[0] = this;
        Page = 0;
    }
    Place_Hardware_Cursor();
}

namespace {

// The object behind the global forms: the displayed page's, made on first use.
DebugScreenClass* Displayed_Page()
{
    if (PageTable[0] == nullptr) {
        // The object is kept for the whole run and not deleted. Page 0 can lose its owner again,
        // when another object was shown over this one and then destroyed; the same object is then
        // shown once more instead of a second being made.
        static DebugScreenClass* made = nullptr;
        if (made == nullptr) {
            made = new DebugScreenClass;
        }
        made->Show();
    }
    return PageTable[0];
}

}  // namespace

void Debug_Screen_Set_Cursor(int x, int y)
{
    if (DebugScreenOn) {
        if (DebugScreenClass* page = Displayed_Page()) {
            page->Set_Cursor(x, y);
        }
    }
}

int Debug_Screen_Printf(const char* format, ...)
{
    if (!DebugScreenOn || format == nullptr) {
        return 0;
    }
    char buffer[256];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (DebugScreenClass* page = Displayed_Page()) {
        page->Print(buffer);
    }
    // vsnprintf returns the length the full text would have had; 300 characters are reported as
    // the 255 that fit.
    return std::min(length, static_cast<int>(sizeof(buffer)) - 1);
}

void Debug_Screen_Clear()
{
    if (DebugScreenOn) {
        if (DebugScreenClass* page = Displayed_Page()) {
            page->Clear();
        }
    }
}

uint8_t* Debug_Screen_Memory()
{
    return DisplayMemory;
}

int Debug_Screen_Hardware_Cursor()
{
    return HardwareCursor;
}

DebugScreenClass* Debug_Screen_Page_Owner(int page)
{
    return page >= 0 && page < DEBUG_PAGE_COUNT ? PageTable[page] : nullptr;
}

namespace {

// Code page 437 as UTF-8 for the characters the game prints: ASCII, the box
// drawing range and a few others; the rest shows as a middle dot.
std::string Cp437_To_Utf8(uint8_t character)
{
    if (character >= 0x20 && character < 0x7F) {
        return std::string(1, static_cast<char>(character));
    }
    if (character == 0) {
        return " ";
    }
    static const char16_t Box[0x30] = {
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
        0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
        0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    };
    char16_t code = (character >= 0xB0 && character < 0xE0) ? Box[character - 0xB0] : 0x00B7;
    std::string out;
    if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (code & 0x3F));
    return out;
}

}  // namespace

std::string Debug_Screen_Text(int page)
{
    std::string text;
    if (page < 0 || page >= DEBUG_PAGE_COUNT) {
        return text;
    }
    const uint8_t* memory = Page_Memory(page);
    for (int row = 0; row < DEBUG_ROWS; ++row) {
        int end = DEBUG_COLUMNS;
        // A zero cell, as in memory not yet written, counts as blank like a space. Rows cut to
        // nothing still give their newline, so line numbers match rows.
        while (end > 0 && (memory[(row * DEBUG_COLUMNS + end - 1) * 2] == ' ' ||
                           memory[(row * DEBUG_COLUMNS + end - 1) * 2] == 0)) {
            --end;
        }
        for (int column = 0; column < end; ++column) {
            text += Cp437_To_Utf8(memory[(row * DEBUG_COLUMNS + column) * 2]);
        }
        text += '\n';
    }
    return text;
}

bool Debug_Screen_Dump(const char* filename)
{
    std::FILE* file = filename ? std::fopen(filename, "w") : nullptr;
    if (file == nullptr) {
        return false;
    }
    for (int page = 0; page < DEBUG_PAGE_COUNT; ++page) {
        if (PageTable[page] != nullptr) {
            std::fprintf(file, "--- page %d ---\n%s", page, Debug_Screen_Text(page).c_str());
        }
    }
    return std::fclose(file) == 0;
}

bool Debug_Screen_Present(int fd)
{
    if (!DebugScreenOn || !platform::Is_Terminal(fd)) return false;
    static std::string shown;
    std::string text = Debug_Screen_Text(0);
    if (text == shown) return true;
    // The text of page 0 holds at least its 25 newlines, so an empty copy means nothing was shown
    // before and the terminal is cleared first.
    const bool first = shown.empty();
    shown = text;
    // Home, then each row with the rest of its line wiped: the page is
    // redrawn in place rather than scrolling the terminal.
    std::string out = first ? "\x1b[2J\x1b[H" : "\x1b[H";
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.append(text, start, end - start);
        out += "\x1b[K\r\n";
        start = end + 1;
    }
    return platform::Write_To_Terminal(fd, out.data(), out.size());
}
