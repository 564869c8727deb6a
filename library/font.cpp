/*
 * Measures and prints text with a bitmap font that is used in place, as one block of bytes whose
 * header holds offsets to its tables. Set_Font selects the block and caches its width table and
 * sizes in globals, which the measuring and printing routines then read. Colours pass through
 * ColorTable, shared by all printing. The loaders check a block with Font_Is_Valid before copying
 * it; Set_Font does no check of its own.
 */
#include "library/font.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "library/buffer.h"
#include "library/memory.h"
#include "library/readfile.h"

const uint8_t* CurrentFont = nullptr;
const uint8_t* CurrentFontWidths = nullptr;
int CurrentFontHeight = 8;
int CurrentFontWidth = 8;
// Added after every character, the last one included, and by both measuring and printing. LineGap
// is added to the font height at each new line.
int32_t CharGap = 0;
int32_t LineGap = 0;

namespace {

// Indexed by a pixel pair masked but not shifted: entries 0 to 15 serve the low half of the byte,
// and entries 0, 16, 32 and so on the high half.
uint8_t ColorTable[256] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// Low byte first, read bytewise, so the offset need not be aligned.
unsigned U16(const uint8_t* font, size_t offset)
{
    return font[offset] | (static_cast<unsigned>(font[offset + 1]) << 8);
}

const uint8_t* Table(const uint8_t* font, size_t field)
{
    return font + U16(font, field);
}

}  // namespace

// Keeps the pointer without copying, so the block must live as long as it is current. Null changes
// nothing and just returns the current font.
const void* Set_Font(const void* font)
{
    const void* previous = CurrentFont;
    if (font == nullptr) return previous;
    CurrentFont = static_cast<const uint8_t*>(font);
    CurrentFontWidths = Table(CurrentFont, 8);
    const uint8_t* info = Table(CurrentFont, 4);
    CurrentFontHeight = info[4];
    CurrentFontWidth = info[5];
    return previous;
}

void Set_Font_Colors(const uint8_t* colours, int first, int last)
{
    if (colours == nullptr) return;
    first &= 15;
    last &= 15;
    if (last < first) return;
    for (int c = first; c <= last; ++c) {
        // Each colour is stored for both halves of a pixel pair: colour 3 goes to entries 3 and
        // 48. Printing later overwrites colours 0 and 1 with its own background and foreground.
        ColorTable[c] = *colours;
        ColorTable[c * 16] = *colours;
        ++colours;
    }
}

uint8_t* Font_Color_Table()
{
    return ColorTable;
}

uint8_t* Second_Font_Color_Table()
{
    static uint8_t table[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    return table;
}

int Font_Char_Width(int character)
{
    if (CurrentFontWidths == nullptr) return CharGap;
    // The cast keeps characters above 127 from becoming negative indexes where char is signed.
    return CurrentFontWidths[static_cast<uint8_t>(character)] + CharGap;
}

int Font_Text_Width(const char* text)
{
    if (text == nullptr) return 0;
    int widest = 0;
    int line = 0;
    for (; *text != '\0'; ++text) {
        if (*text == '\r') {
            widest = std::max(widest, line);
            line = 0;
        } else {
            line += Font_Char_Width(*text);
        }
    }
    return std::max(widest, line);
}

// Draws the text glyph by glyph, wrapping at the right edge. Null means the next line would not
// fit below; the lines before it have been drawn by then.
void* Print_Font_Text(ViewPortClass& view, const char* text, int x, int y, int foreground, int background)
{
    if (CurrentFont == nullptr || text == nullptr) return nullptr;
    uint8_t* start = view.Get_Offset();
    int view_width = view.Get_Width();
    int view_height = view.Get_Height();
    int height = CurrentFontHeight;
    if (start == nullptr || y + height > view_height) return nullptr;
    ColorTable[0] = static_cast<uint8_t>(background);
    ColorTable[1] = static_cast<uint8_t>(foreground);
    ColorTable[16] = static_cast<uint8_t>(foreground);
    const uint8_t* offsets = Table(CurrentFont, 6);
    const uint8_t* lines = Table(CurrentFont, 12);
    int stride = view.Stride();
    int margin = x;
    // Pixels outside the view are never written: a glyph wider than the
    // view, or a text started left of or above it, is clipped.
    auto put = [&](int px, int py, uint8_t colour) {
        if (px >= 0 && py >= 0 && px < view_width && py < view_height) start[py * stride + px] = colour;
    };
    for (; *text != '\0'; ++text) {
        uint8_t c = static_cast<uint8_t>(*text);
        int width = CurrentFontWidths[c];
        bool line_break = c == '\n' || c == '\r';
        // Wraps at most once per character. A glyph wider than the whole view is still drawn and
        // cut by put.
        if (!line_break && x + width + CharGap > view_width) {
            y += height + LineGap;
            x = margin;
            if (y + height > view_height) return nullptr;
        }
        if (line_break) {
            y += height + LineGap;
            // A newline returns to the view's left edge, a carriage return to the x the text began
            // at; both move down a line.
            x = c == '\n' ? 0 : margin;
            if (y + height > view_height) return nullptr;
            continue;
        }
        // Two bytes per character: the blank rows on top, then the rows stored in the glyph. Rows
        // outside that range show the background.
        int empty = lines[c * 2];
        int rows = lines[c * 2 + 1];
        const uint8_t* glyph = CurrentFont + (offsets[c * 2] | (offsets[c * 2 + 1] << 8));
        // Two pixels share a byte and each row starts on a new one, so a width of 5 takes 3 bytes.
        int row_bytes = (width + 1) / 2;
        uint8_t back = ColorTable[0];
        for (int row = 0; row < height; ++row) {
            bool data_row = row >= empty && row < empty + rows;
            for (int col = 0; col < width; ++col) {
                uint8_t colour = back;
                if (data_row) {
                    uint8_t pair = glyph[(row - empty) * row_bytes + col / 2];
                    // The left pixel of a pair is in the low half.
                    colour = (col & 1) == 0 ? ColorTable[pair & 0x0F] : ColorTable[pair & 0xF0];
                }
                // Colour 0 after the table lookup is transparent, so a background of 0 leaves the
                // picture behind the text alone.
                if (colour != 0) put(x + col, y + row, colour);
            }
        }
        x += width + CharGap;
    }
    return start + static_cast<intptr_t>(y) * stride + x;
}

void View_Offset_To_XY(const ViewPortClass& view, const void* address, int& x, int& y)
{
    if (address == nullptr || view.Get_Offset() == nullptr) {
        x = y = 0;
        return;
    }
    intptr_t offset = static_cast<const uint8_t*>(address) - view.Get_Offset();
    int row = view.Get_Width() + view.Get_XAdd();
    x = static_cast<int>(offset % row);
    y = static_cast<int>(offset / row);
}

// Checks that every table and glyph lies within the block, so that Print_Font_Text cannot read
// past its end with any of the 256 characters. Bytes beyond the stored length are ignored.
bool Font_Is_Valid(const void* font, size_t size)
{
    if (font == nullptr || size < FONT_HEADER_SIZE) return false;
    const auto* bytes = static_cast<const uint8_t*>(font);
    size_t stored = U16(bytes, 0);
    if (stored < FONT_HEADER_SIZE || stored > size || bytes[2] != 0 || bytes[3] != 5) return false;
    // Compares by subtraction once offset is known to be in range, so no sum can overflow.
    auto inside = [&](size_t offset, size_t length) { return offset <= stored && length <= stored - offset; };
    size_t info = U16(bytes, 4);
    size_t offsets = U16(bytes, 6);
    size_t widths = U16(bytes, 8);
    size_t lines = U16(bytes, 12);
    // Offsets and line data take two bytes for each of 256 characters, widths take one.
    if (!inside(info, 6) || !inside(offsets, 512) || !inside(widths, 256) || !inside(lines, 512)) return false;
    int height = bytes[info + 4];
    for (int c = 0; c < 256; ++c) {
        size_t width = bytes[widths + c];
        size_t empty = bytes[lines + c * 2];
        size_t rows = bytes[lines + c * 2 + 1];
        size_t glyph = U16(bytes, offsets + c * 2);
        if (empty + rows > static_cast<size_t>(height)) return false;
        // Uses the printer's own row size, rounded up to whole bytes; the two must change
        // together.
        if (!inside(glyph, rows * ((width + 1) / 2))) return false;
    }
    return true;
}

void* Load_Font_From_Memory(const void* data, size_t size)
{
    if (!Font_Is_Valid(data, size)) return nullptr;
    size_t stored = U16(static_cast<const uint8_t*>(data), 0);
    void* font = Alloc_Memory(stored);
    // Copies just the stored length, not all of size. The result is null for a bad font and when
    // no memory is left.
    if (font != nullptr) std::memcpy(font, data, stored);
    return font;
}

void* Load_Font(const char* name)
{
    std::vector<uint8_t> data;
    if (!Read_Data_File(name, data, 0xFFFF)) return nullptr;
    // The vector dies on return, so the font handed back is a separate copy.
    return Load_Font_From_Memory(data.data(), data.size());
}
