/*
 * Draws eleven bitmap fonts from one set of 5x7 shapes, computes three 6-bit palettes and a
 * colour-pair table, and writes them all as files. A font starts in Game_Font_Design, which turns
 * the file name into a Style; Draw paints that style into a FontDesign, and Write_Font packs the
 * design into bytes. Palettes come from Theater_Palette, and the pair table is built from palette
 * 0 before Write_Vqp cuts it to a triangle. Write_Display_Data runs the whole chain and stops at
 * the first failure.
 */
#include "tools/datakit/fontwriter.h"

#include <algorithm>
#include <cstdio>

#include "library/interpol.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/glyphs5x7.h"

namespace datakit {

// Game_Font_Design compares with these strings exactly. A name changed here but not there still
// yields a file, only in the default style: 8 rows, proportional width, colour 1.
const char* const GameFontNames[11] = {"12METFNT.FNT", "HELP.FNT",   "6POINT.FNT", "GRAD6FNT.FNT",
                                       "EDITFNT.FNT",  "8POINT.FNT", "3POINT.FNT", "SCOREFNT.FNT",
                                       "LED.FNT",      "VCR.FNT",    "TYPE.FNT"};
// Same order as the rows of the tint table in Theater_Palette, since one theater number indexes
// both.
const char* const TheaterPaletteNames[3] = {"TEMPERAT.PAL", "SNOW.PAL", "INTERIOR.PAL"};

namespace {

// Little-endian. Both bytes must already exist in the buffer, and bits above the sixteenth are
// dropped.
void Put16(std::vector<uint8_t>& out, size_t at, size_t value)
{
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Character 3: the check mark of the check lists.
constexpr int CHECK_MARK = 3;
// Five bits per row, the leftmost column in bit 4: 0x12 is 10010, so row 3 sets columns 0 and 3.
constexpr uint8_t CheckMarkGlyph[7] = {0x00, 0x01, 0x02, 0x12, 0x14, 0x08, 0x00};

// Anything outside the 5x7 cell or the known characters reads as false. Draw leans on that: a bold
// glyph asks for the column to the right of its shape.
bool Bit(int character, int column, int row)
{
    if (character == CHECK_MARK && column >= 0 && column <= 4 && row >= 0 && row <= 6) {
        return (CheckMarkGlyph[row] >> (4 - column)) & 1;
    }
    if (character < GLYPH_FIRST || character >= GLYPH_FIRST + GLYPH_COUNT) return false;
    if (column < 0 || column > 4 || row < 0 || row > 6) return false;
    return (Glyphs5x7[character - GLYPH_FIRST][row] >> (4 - column)) & 1;
}

// How a design is drawn from the 5x7 shapes.
struct Style {
    int ScaleX = 1;
    int ScaleY = 1;
    int Height = 8;
    int Top = 0;          // rows above the shape
    int FixedWidth = 0;   // 0 proportional
    bool Bold = false;
    bool Gradient = false;  // body colours 4..15 from top to bottom
    bool Tiny = false;    // squeezed to 3x5
    bool Segments = false;  // digits as seven segments
    // The score screens' shades: body colours 2, 4, 6 and 8 from top to
    // bottom, the entries their colour tables fill (colour 1 is the
    // printer's foreground, which they pass as 0).
    bool ScoreShades = false;
};

// A target pixel is set when any source pixel of its group is, so thin strokes survive the
// squeeze. Pixel (0, 1) covers columns 0 and 1 of rows 1 and 2.
bool Tiny_Bit(int character, int column, int row)
{
    static const int cols[3][2] = {{0, 1}, {2, 2}, {3, 4}};
    static const int rows[5][2] = {{0, 0}, {1, 2}, {3, 3}, {4, 5}, {6, 6}};
    if (column < 0 || column > 2 || row < 0 || row > 4) return false;
    for (int c : cols[column]) {
        for (int r : rows[row]) {
            if (Bit(character, c, r)) return true;
        }
    }
    return false;
}

// Seven segments in a 5x9 cell: a top, b upper right, c lower right,
// d bottom, e lower left, f upper left, g middle.
bool Segment_Bit(int digit, int column, int row)
{
    // Bit 0 is segment a and bit 6 is g. The digit 1 is 0x06, b and c, so just the right column
    // lights up. The index is not checked: digit must be 0..9.
    static const uint8_t segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    uint8_t s = segments[digit];
    bool left = column == 0;
    bool right = column == 4;
    bool middle_column = column >= 1 && column <= 3;
    if (row == 0) return middle_column && (s & 0x01);
    if (row == 4) return middle_column && (s & 0x40);
    if (row == 8) return middle_column && (s & 0x08);
    if (row < 4) return (right && (s & 0x02)) || (left && (s & 0x20));
    return (right && (s & 0x04)) || (left && (s & 0x10));
}

// Measures the inked columns of each character, derives the cell width from them, then paints the
// scaled shape into a zeroed cell. Characters not in the list keep width 0 and no pixels, which
// Write_Font accepts as empty glyphs.
FontDesign Draw(const Style& style)
{
    FontDesign design;
    design.Height = style.Height;
    int shape_w = style.Tiny ? 3 : 5;
    int shape_h = style.Tiny ? 5 : (style.Segments ? 9 : 7);
    std::vector<int> characters{CHECK_MARK};
    for (int c = GLYPH_FIRST; c < GLYPH_FIRST + GLYPH_COUNT; ++c) characters.push_back(c);
    for (int c : characters) {
        bool segment = style.Segments && c >= '0' && c <= '9';
        int h = segment ? 9 : shape_h;
        auto bit = [&](int x, int y) {
            if (segment) return Segment_Bit(c - '0', x, y);
            if (style.Tiny) return Tiny_Bit(c, x, y);
            return y < 7 && Bit(c, x, y);
        };
        // Proportional width: the used columns plus one column of space.
        int first = shape_w;
        int last = -1;
        for (int x = 0; x < shape_w; ++x) {
            for (int y = 0; y < h; ++y) {
                if (bit(x, y)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        // Without ink, last - first would be negative, so a span is made up. A plain space takes 3
        // columns plus 1 of spacing, 4 in all.
        if (last < 0) {  // the space
            first = 0;
            last = style.Tiny ? 1 : 2;
        }
        int used = (last - first + 1) * style.ScaleX + (style.Bold ? 1 : 0);
        int width = style.FixedWidth != 0 ? style.FixedWidth : used + 1;
        // Centres the ink in a fixed cell: the digit 1 of LED.FNT has one used column, so it
        // shifts by (7 - 1) / 2 = 3. Ink wider than the cell would start at 0 and be cut on the
        // right by the px test.
        int shift = style.FixedWidth != 0 ? std::max(0, (style.FixedWidth - used) / 2) : 0;
        FontGlyph& glyph = design.Glyphs[c];
        glyph.Width = width;
        glyph.Pixels.assign(static_cast<size_t>(width) * style.Height, 0);
        for (int y = 0; y < h * style.ScaleY; ++y) {
            int row = style.Top + y;
            if (row >= style.Height) break;
            // Shades count over the shape's scaled rows, without Top. Seven rows run from 4 to 4 +
            // 72 / 7 = 14; fourteen rows reach 4 + 156 / 14 = 15.
            uint8_t colour = style.Gradient ? static_cast<uint8_t>(4 + (y * 12) / (h * style.ScaleY)) : 1;
            // Replaces the colour chosen above. Of 14 rows, 0..3 get 2, 4..6 get 4, 7..10 get 6
            // and 11..13 get 8.
            if (style.ScoreShades) colour = static_cast<uint8_t>(2 + 2 * ((y * 4) / (h * style.ScaleY)));
            for (int x = 0; x < used; ++x) {
                int sx = first + x / style.ScaleX;
                // Bold also sets a pixel when its left neighbour in the output is set, so strokes
                // grow by one pixel whatever ScaleX is. This is the extra column counted in used.
                bool on = bit(sx, y / style.ScaleY) || (style.Bold && x > 0 && bit(first + (x - 1) / style.ScaleX, y / style.ScaleY));
                int px = shift + x;
                if (on && px < width) glyph.Pixels[static_cast<size_t>(row) * width + px] = colour;
            }
        }
    }
    return design;
}

}  // namespace

// Lays out the header, four blocks of fixed size and then the pixel data, which starts at byte
// 1300. Offsets count from the start of the file. Each failure returns an empty vector, which the
// caller has to test for.
std::vector<uint8_t> Write_Font(const FontDesign& design)
{
    constexpr size_t info = 14;
    constexpr size_t offsets = info + 6;
    constexpr size_t widths = offsets + 512;
    constexpr size_t lines = widths + 256;
    constexpr size_t data = lines + 512;
    if (design.Height <= 0 || design.Height > 255) return {};
    std::vector<uint8_t> out(data, 0);
    out[2] = 0;
    out[3] = 5;
    Put16(out, 4, info);
    Put16(out, 6, offsets);
    Put16(out, 8, widths);
    Put16(out, 12, lines);
    int widest = 0;
    for (int c = 0; c < 256; ++c) {
        const FontGlyph& glyph = design.Glyphs[c];
        int w = glyph.Width;
        // The packing below indexes Pixels without a check, so a glyph may carry more pixels than
        // its cell needs but not fewer.
        if (w < 0 || w > 255 || glyph.Pixels.size() < static_cast<size_t>(w) * design.Height) return {};
        widest = std::max(widest, w);
        auto blank = [&](int row) {
            for (int x = 0; x < w; ++x) {
                if (glyph.Pixels[static_cast<size_t>(row) * w + x] != 0) return false;
            }
            return true;
        };
        // Trims blank rows at both ends: ink in rows 1..14 gives top 1, bottom 15 and 14 stored
        // rows. An all-blank glyph ends with top and bottom both at Height and stores nothing.
        int top = 0;
        while (top < design.Height && blank(top)) ++top;
        int bottom = design.Height;
        while (bottom > top && blank(bottom - 1)) --bottom;
        out[widths + c] = static_cast<uint8_t>(w);
        out[lines + c * 2] = static_cast<uint8_t>(top == design.Height ? 0 : top);
        out[lines + c * 2 + 1] = static_cast<uint8_t>(bottom - top);
        // Taken before the rows are appended, so it points at the first stored row of the glyph,
        // not at row 0 of its cell.
        Put16(out, offsets + c * 2, out.size());
        int row_bytes = (w + 1) / 2;
        for (int row = top; row < bottom; ++row) {
            for (int b = 0; b < row_bytes; ++b) {
                // Two pixels share a byte, the left one in the low four bits. An odd width leaves
                // the last high half 0: width 5 takes 3 bytes per row.
                uint8_t left = glyph.Pixels[static_cast<size_t>(row) * w + b * 2] & 0x0F;
                uint8_t right = b * 2 + 1 < w ? glyph.Pixels[static_cast<size_t>(row) * w + b * 2 + 1] & 0x0F : 0;
                out.push_back(static_cast<uint8_t>(left | (right << 4)));
            }
        }
        // Tested after each glyph, so the next glyph's offset and the final size both fit in 16
        // bits.
        if (out.size() > 0xFFFF) return {};
    }
    out[info + 4] = static_cast<uint8_t>(design.Height);
    out[info + 5] = static_cast<uint8_t>(widest);
    Put16(out, 0, out.size());
    return out;
}

FontDesign Game_Font_Design(const std::string& name)
{
    Style s;
    if (name == "3POINT.FNT") {
        s.Tiny = true;
        s.Height = 6;
    } else if (name == "6POINT.FNT") {
        // The cells of the fonts dialogs list with hold the rows that a
        // list row gives away: one, and the two of the shadow that the
        // no-shadow style takes back, so that rows never overlap.
        s.Height = 10;
    } else if (name == "GRAD6FNT.FNT") {
        s.Height = 11;
        s.Top = 1;
        s.Gradient = true;
    } else if (name == "8POINT.FNT") {
        s.Height = 10;
        s.Top = 1;
        s.Bold = true;
    } else if (name == "12METFNT.FNT") {
        s.ScaleX = 2;
        s.ScaleY = 2;
        s.Height = 16;
        s.Top = 1;
        s.Gradient = true;
    } else if (name == "SCOREFNT.FNT") {
        s.ScaleX = 2;
        s.ScaleY = 2;
        s.Height = 16;
        s.Top = 1;
        s.ScoreShades = true;
    } else if (name == "HELP.FNT") {
        s.Height = 9;
        s.Top = 1;
    } else if (name == "EDITFNT.FNT") {
        s.Height = 10;
        s.Top = 1;
        s.FixedWidth = 7;
    } else if (name == "TYPE.FNT") {
        s.Height = 8;
        s.FixedWidth = 6;
    } else if (name == "LED.FNT") {
        // Segment digits are 9 rows tall, so Top 1 puts them in rows 1..9 of 11 with a blank row
        // on either side.
        s.Height = 11;
        s.Top = 1;
        s.Segments = true;
        s.FixedWidth = 7;
    } else if (name == "VCR.FNT") {
        s.Height = 12;
        s.Top = 2;
        s.ScaleY = 1;
        s.Bold = true;
        s.FixedWidth = 8;
    }
    return Draw(s);
}

// theater must be 0..2, as it indexes the tint table unchecked. The zeroed array is what makes
// colour 0 black.
std::array<uint8_t, 768> Theater_Palette(int theater)
{
    std::array<uint8_t, 768> p{};
    auto set = [&](int i, int r, int g, int b) {
        // The tints push values out of range: 63 + 4 is held at 63, and 20 * 1 / 16 - 2 = -1 is
        // held at 0, where the bare cast would wrap to 255.
        p[i * 3] = static_cast<uint8_t>(std::clamp(r, 0, 63));
        p[i * 3 + 1] = static_cast<uint8_t>(std::clamp(g, 0, 63));
        p[i * 3 + 2] = static_cast<uint8_t>(std::clamp(b, 0, 63));
    };
    // 1..15: the interface's own colours, where the drawing code expects
    // them: 3 and 4 greens (passability, health, radar brackets), 5 yellow
    // and 8 red (health and passability), 12 black (shroud, backgrounds,
    // shadows), 13 dark grey (darkening), 14 grey, 15 white (band, brackets).
    static const int ui[15][3] = {{63, 63, 63}, {50, 50, 50}, {16, 44, 16}, {20, 60, 20}, {63, 60, 16},
                                  {56, 44, 12}, {52, 38, 10}, {63, 16, 16}, {44, 27, 6},  {40, 22, 4},
                                  {36, 18, 3},  {0, 0, 0},    {16, 16, 16}, {32, 32, 32}, {63, 63, 63}};
    for (int i = 0; i < 15; ++i) set(i + 1, ui[i][0], ui[i][1], ui[i][2]);
    // The theater's tint over the ramps.
    static const int tint[3][3] = {{0, 4, -2}, {4, 6, 10}, {-2, -2, 0}};
    // Fifteen ramps of sixteen levels, dark to light (the house ramp laid
    // out light to dark).
    static const int hue[15][3] = {{63, 63, 63}, {63, 20, 20}, {20, 63, 20}, {20, 20, 63}, {63, 63, 20},
                                   {63, 20, 63}, {20, 63, 63}, {63, 40, 10}, {40, 30, 20}, {30, 50, 20},
                                   {50, 40, 30}, {40, 40, 50}, {63, 50, 40}, {25, 35, 25}, {45, 45, 35}};
    for (int ramp = 0; ramp < 15; ++ramp) {
        for (int step = 0; step < 16; ++step) {
            // Ramp_Shade turns ramp 4 round: its darkest step lands on colour 95 and its lightest
            // on 80.
            int i = Ramp_Shade(ramp, step);
            int level = step + 1;
            set(i, hue[ramp][0] * level / 16 + tint[theater][0], hue[ramp][1] * level / 16 + tint[theater][1],
                hue[ramp][2] * level / 16 + tint[theater][2]);
        }
    }
    return p;
}

// Each pointer must lead to 256 x 256 bytes. Entries whose row exceeds their column are left out,
// so one table adds 256 * 257 / 2 = 32896 bytes.
std::vector<uint8_t> Write_Vqp(const std::vector<const uint8_t*>& tables)
{
    std::vector<uint8_t> out(4, 0);
    uint32_t count = static_cast<uint32_t>(tables.size());
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(count >> (8 * i));
    for (const uint8_t* table : tables) {
        for (int i = 0; i < 256; ++i) {
            for (int j = 0; j <= i; ++j) out.push_back(table[j * 256 + i]);
        }
    }
    return out;
}


// Files written before a failure stay in the directory.
bool Write_Display_Data(const std::string& directory)
{
    for (const char* name : GameFontNames) {
        std::vector<uint8_t> font = Write_Font(Game_Font_Design(name));
        if (font.empty()) {
            std::fprintf(stderr, "datakit: font %s does not fit its format\n", name);
            return false;
        }
        if (!Write_File(directory + "/" + name, font)) return false;
    }
    for (int theater = 0; theater < 3; ++theater) {
        std::array<uint8_t, 768> palette = Theater_Palette(theater);
        if (!Write_File(directory + "/" + TheaterPaletteNames[theater], {palette.begin(), palette.end()})) return false;
    }
    std::vector<uint8_t> table(INTERPOLATION_TABLE_SIZE);
    // The pair table depends on palette 0 alone, so a change to its colours changes this file too.
    std::array<uint8_t, 768> palette = Theater_Palette(0);
    Build_Interpolation_Table(palette.data(), table.data());
    std::vector<uint8_t> vqp = Write_Vqp({table.data()});
    return Write_File(directory + "/AAGUN.VQP", vqp);
}

}  // namespace datakit
