/*
 * Draws the text, boxes, frames and captions that dialogs are made of. Text goes through
 * Print_Text_Style, which turns a style into a font, spacing and a colour table and leaves them
 * set, so that the measuring in the other functions matches what was printed. Most drawing goes to
 * DrawPage and is skipped when there is none. Format_Window_String only breaks and measures text,
 * in the font set before the call.
 */
#include "ui/dialog.h"

#include <cstring>

#include "library/buffer.h"
#include "library/cursor.h"
#include "library/draw.h"
#include "library/font.h"
#include "library/keyframe.h"
#include "library/mix.h"
#include "library/textwin.h"
#include "platform/video.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/settings.h"
#include "shell/shapedraw.h"
#include "shell/textstring.h"
#include "terrain/theater.h"

namespace {

// The loaded fonts (shell/init.h order) of each font value of a style; -1
// keeps the current font.
const int StyleFonts[16] = {-1, 2, 5, 6, 8, 9, 3, 1, 0, 4, 10, -1, -1, -1, -1, -1};
// Character and line spacing of each font value before the shadow's change.
const int StyleXSpacing[16] = {1, 0, -1, 2, -3, 1, 0, 0, 1, -1, 0, 1, 1, 1, 1, 1};
// LineGap is added to the font's height for each line in Format_Window_String, so a negative value
// packs the lines closer.
const int StyleYSpacing[16] = {0, 0, -4, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};

// For these fonts the scheme fills the upper part of the colour table; the others get only the
// background, the text colour and the shadow entries.
bool Is_Gradient_Font(int font)
{
    return font == STYLE_FONT_GRAD6 || font == STYLE_FONT_12MET || font == STYLE_FONT_EDIT || font == STYLE_FONT_TYPE;
}

}  // namespace

// The null for zero and below is accepted by the printing functions here: Print_Text_Style then
// only sets the font up, and a caption draws nothing.
const char* Text_Of_Number(int number)
{
    if (number <= 0) return nullptr;
    return Text_String(number);
}

// The font, spacing and colours are set even when the text is null or empty or there is no page,
// and callers use that to measure before printing. Without a scheme and a default scheme it
// returns before setting anything.
void Print_Text_Style(const char* text, int x, int y, const ColorScheme* scheme, int background, TextPrintStyle style)
{
    if (scheme == nullptr) scheme = DefaultTextScheme;
    if (scheme == nullptr) return;
    uint8_t colours[16];
    std::memset(colours, background, sizeof(colours));
    int text_colour = scheme->TextColor;
    int font = style & STYLE_FONT_MASK;
    if (Is_Gradient_Font(font)) {
        if ((style & STYLE_USE_GRADIENT) != 0) {
            std::memcpy(colours, scheme->FontColors, sizeof(colours));
            if (font == STYLE_FONT_TYPE) text_colour = scheme->FontColors[1];
        } else {
            std::memset(colours + 4, scheme->TextColor, 12);
        }
        // The flags are applied in this order, so medium replaces the gradient in entries 4 to 15
        // and bright replaces both.
        if ((style & STYLE_MEDIUM_COLOR) != 0) {
            std::memset(colours + 4, scheme->TextColor, 12);
            text_colour = scheme->TextColor;
        }
        if ((style & STYLE_BRIGHT_COLOR) != 0) {
            std::memset(colours + 4, scheme->BrightColor, 12);
            text_colour = scheme->BrightTextColor;
        }
    }
    int x_spacing = StyleXSpacing[font];
    int y_spacing = StyleYSpacing[font];
    int shadow = style & STYLE_SHADOW_MASK;
    // With these bits removed the 3-point font matches none of their cases below and keeps its
    // spacing and shadow entries.
    if (font == STYLE_FONT_3POINT) shadow &= ~(STYLE_NO_SHADOW | STYLE_DROP_SHADOW | STYLE_FULL_SHADOW);
    switch (shadow) {
    case STYLE_NO_SHADOW:
        // Entries 2 and 3 hold the shadow, and giving them the background colour hides it. The
        // spacing shrinks by the room the shadow took: font value 2 goes from -1 and -4 to -2 and
        // -6.
        colours[2] = colours[3] = static_cast<uint8_t>(background);
        x_spacing -= 1;
        y_spacing -= 2;
        break;
    case STYLE_DROP_SHADOW:
        colours[2] = 12;
        colours[3] = static_cast<uint8_t>(background);
        x_spacing -= 1;
        break;
    case STYLE_FULL_SHADOW:
        colours[2] = colours[3] = 12;
        x_spacing -= 1;
        break;
    case STYLE_LIGHT_SHADOW:
        colours[2] = 232;
        colours[3] = static_cast<uint8_t>(background);
        x_spacing -= 1;
        break;
    default:
        break;
    }
    // The type font keeps its entries 0 and 1 as filled above, where the gradient may have set
    // them.
    if (font != STYLE_FONT_TYPE) {
        colours[0] = static_cast<uint8_t>(background);
        colours[1] = scheme->TextColor;
    }
    CharGap = x_spacing;
    LineGap = y_spacing;
    // A style without a font of its own, or whose font is not loaded, prints in the current font
    // but with the spacing just set.
    if (StyleFonts[font] >= 0 && GameFonts[StyleFonts[font]] != nullptr) Set_Font(GameFonts[StyleFonts[font]]);
    Set_Font_Colors(colours, 0, 15);

    if (text == nullptr || text[0] == '\0' || DrawPage == nullptr) return;
    // Measured only now, because the width depends on the font and spacing set above. With both
    // flags given neither comparison holds and the text starts at x.
    int align = style & (STYLE_CENTER | STYLE_RIGHT);
    if (align == STYLE_CENTER) x -= Font_Text_Width(text) / 2;
    if (align == STYLE_RIGHT) x -= Font_Text_Width(text);
    // The cast turns a negative position into a huge one, so a text that would start left of or
    // above the page is dropped whole. Right-aligned at 50 with a width of 80, it would start at
    // -30 and is not printed.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(DrawPage->Get_Width())) return;
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(DrawPage->Get_Height())) return;
    if (DrawPage->Lock()) {
        Print_Font_Text(*DrawPage, text, x, y, text_colour, background);
        DrawPage->Unlock();
    }
}

void Print_Text_In_Color(const char* text, int x, int y, int colour, int background, TextPrintStyle style)
{
    ColorScheme scheme;
    // Every byte of the scheme becomes the colour, so whichever colour field the style picks gives
    // the same one. Entries 0 to 3 of the font colours are cleared, as they are not part of the
    // letter's gradient.
    std::memset(&scheme, colour, sizeof(scheme));
    std::memset(scheme.RemapTable, 0, sizeof(scheme.RemapTable));
    std::memset(scheme.FontColors, 0, 4);
    Print_Text_Style(text, x, y, &scheme, background, style);
}

void Print_Text_Number_In_Color(int number, int x, int y, int colour, int background, TextPrintStyle style)
{
    Print_Text_In_Color(Text_Of_Number(number), x, y, colour, background, style);
}

void Print_Tabbed(const char* text, int x, int y, const ColorScheme* scheme, int background, TextPrintStyle style,
                  int width, const int* tab_stops, int tab_count)
{
    // Printing null sets the font and spacing, without which the character widths below would be
    // those of an earlier style.
    Print_Text_Style(nullptr, x, y, scheme, background, style);
    if (text == nullptr) return;
    // The tabs are overwritten with zeros to split the columns, so the work is done on a copy; a
    // text longer than the buffer loses its end.
    char buffer[PRINT_BUFFER_SIZE];
    std::strncpy(buffer, text, sizeof(buffer) - 1);
    buffer[sizeof(buffer) - 1] = '\0';
    int position = 0;
    char* part = buffer;
    while (position < width) {
        char* tab = std::strchr(part, '\t');
        if (tab != nullptr) *tab = '\0';
        int part_width = 0;
        bool cut = false;
        for (char* c = part; *c != '\0'; ++c) {
            part_width += Font_Char_Width(static_cast<unsigned char>(*c));
            // With a width of 100, a column starting at 60 and characters 8 wide, the fifth
            // reaches 100 and is cut, so four are printed.
            if (position + part_width >= width) {
                // The character that reaches the width is cut off, and so is
                // every later column.
                part_width -= Font_Char_Width(static_cast<unsigned char>(*c));
                *c = '\0';
                cut = true;
                break;
            }
        }
        Print_Text_Style(part, x + position, y, scheme, background, style);
        position += part_width;
        if (cut || tab == nullptr) return;
        // The next column starts at the first stop not left of the
        // position; past the last stop (or without stops) it follows the
        // column before directly.
        for (int stop = 0; tab_stops != nullptr && stop < tab_count; ++stop) {
            // Taking the first match requires the stops in ascending order. With stops at 50 and
            // 100, a position of 60 moves to 100, while one of exactly 50 stays there.
            if (tab_stops[stop] >= position) {
                position = tab_stops[stop];
                break;
            }
        }
        part = tab + 1;
    }
}

// Works in place: each line's end becomes a carriage return, whether it was a space or an '@', and
// the caller gets the line count with the widest line and the total height. A capacity too small
// for the text itself is taken as just large enough, which rules out inserted breaks.
int Format_Window_String(char* text, int width, int& text_width, int& text_height, size_t capacity)
{
    text_width = 0;
    text_height = 0;
    if (text == nullptr) return 0;
    size_t length = std::strlen(text);
    if (capacity < length + 1) capacity = length + 1;
    int lines = 0;
    char* line = text;
    while (*line != '\0') {
        ++lines;
        text_height += CurrentFontHeight + LineGap;
        // A break at the start of a line makes an empty line that still adds its height, so "a@@b"
        // counts three lines, while "a@" counts one.
        if (*line == '@') *line = '\r';
        int sum = 0;
        char* end = line;
        while (sum < width && *end != '\0' && *end != '\r' && *end != '@') {
            sum += Font_Char_Width(static_cast<unsigned char>(*end));
            ++end;
        }
        if (sum >= width) {
            // Too wide: back to the nearest space, never before the line's
            // start.
            char* space = end - 1;
            while (space >= line && *space != ' ') --space;
            if (space >= line) {
                end = space;
            } else {
                // A word wider than the width: broken before the character
                // that did not fit (a line keeps at least one), when there is
                // room for the break; else the word goes on to its end.
                char* cut = end - 1 > line ? end - 1 : end;
                // Room is needed for one more character and the terminator: a text of 10
                // characters takes a capacity of 12.
                if (*cut != '\0' && length + 2 <= capacity) {
                    // Moves the rest of the text with its terminator: with length 10 and the cut
                    // at 4, the 7 bytes from 4 on go to 5, which frees position 4 for the break.
                    std::memmove(cut + 1, cut, length - static_cast<size_t>(cut - text) + 1);
                    *cut = '\r';
                    ++length;
                    end = cut;
                } else {
                    while (*end != '\0' && *end != '\r' && *end != '@' && *end != ' ') ++end;
                }
            }
        }
        // The line is ended for a moment so that it can be measured alone, and the byte is put
        // back because the test below has to tell the text's real end from a break.
        char saved = *end;
        *end = '\0';
        int line_width = Font_Text_Width(line);
        *end = saved;
        if (line_width > text_width) text_width = line_width;
        if (*end == '\0') break;
        *end = '\r';
        line = end + 1;
    }
    return lines;
}

void Fill_Box_Rect(int x1, int y1, int x2, int y2, int colour)
{
    if (DrawPage == nullptr) return;
    PixelBufferClass* buffer = DrawPage->Get_Graphic_Buffer();
    platform::VideoSurface* surface = buffer != nullptr ? buffer->Get_DD_Surface() : nullptr;
    // The differences are one less than the sides, as both corners belong to the box: 33 by 33
    // pixels give 1024 and may use the surface fill, 32 by 32 give 961 and do not.
    if (HardwareFills != 0 && DrawPage->Get_IsDirectDraw() && surface != nullptr && (x2 - x1) * (y2 - y1) >= 1024 &&
        platform::Video_Blit_Status(surface, true) == platform::VIDEO_OK) {
        // The surface fill takes surface coordinates, so the box is first limited to the page;
        // unlimited, it could spill into the surface outside the view.
        int left = x1 < 0 ? 0 : x1;
        int top = y1 < 0 ? 0 : y1;
        int right = x2 >= DrawPage->Get_Width() ? DrawPage->Get_Width() - 1 : x2;
        int bottom = y2 >= DrawPage->Get_Height() ? DrawPage->Get_Height() - 1 : y2;
        if (left > right || top > bottom) return;
        int ox = DrawPage->Get_XPos();
        int oy = DrawPage->Get_YPos();
        // Here the right and bottom edges are exclusive: columns 10 to 19 on a page at offset 100
        // become 110 to 120.
        platform::VideoRect rect{ox + left, oy + top, ox + right + 1, oy + bottom + 1};
        // A fill that fails goes on to the software fill below.
        if (platform::Video_Fill(surface, rect, static_cast<uint8_t>(colour)) == platform::VIDEO_OK) return;
    }
    Fill_View_Rect(*DrawPage, x1, y1, x2, y2, colour);
}

// Styles 0 to 3 have two-coloured edges; 4 and 5 have a single frame, which 5 draws one pixel
// further in. Without filled only the edges are drawn and the inside stays as it was.
void Draw_Box(int x, int y, int width, int height, int style, bool filled)
{
    if (DrawPage == nullptr || GadgetScheme == nullptr || style < 0 || style > 5) return;
    const ColorScheme& scheme = *GadgetScheme;
    struct Colours {
        int Fill, BottomRight, TopLeft, Corner;
    };
    // The first two differ only in swapped edges: dark at the top left looks sunken, light at the
    // top left looks raised.
    const Colours looks[4] = {
        {scheme.FillColor, scheme.HighlightColor, scheme.ShadowColor, scheme.CornerColor},
        {scheme.FillColor, scheme.ShadowColor, scheme.HighlightColor, scheme.CornerColor},
        {13, 15, 12, 13},
        {13, 12, 14, 13},
    };
    int fill = style < 4 ? looks[style].Fill : 12;
    int right = x + width - 1;
    int bottom = y + height - 1;
    if (filled) Fill_Box_Rect(x, y, right, bottom, fill);
    if (style < 4) {
        const Colours& c = looks[style];
        // The edges share their end pixels, so the two corners where the colours meet are set
        // last.
        Draw_View_Line(*DrawPage, x, bottom, right, bottom, c.BottomRight);
        Draw_View_Line(*DrawPage, right, y, right, bottom, c.BottomRight);
        Draw_View_Line(*DrawPage, x, y, right, y, c.TopLeft);
        Draw_View_Line(*DrawPage, x, y, x, bottom, c.TopLeft);
        Put_View_Pixel(*DrawPage, x, bottom, c.Corner);
        Put_View_Pixel(*DrawPage, right, y, c.Corner);
    } else if (style == 4) {
        Draw_Rect(*DrawPage, x, y, right, bottom, scheme.FrameColor);
    } else {
        Draw_Rect(*DrawPage, x + 1, y + 1, right - 1, bottom - 1, scheme.FrameColor);
    }
}

void Draw_Window_Box(int window, int style)
{
    if (window < 0 || window >= TEXT_WINDOWS || DrawPage == nullptr) return;
    const int32_t* w = TextWindowTable[window];
    bool visible = DrawPage->Get_Graphic_Buffer() == &VisiblePage;
    // The cursor matters only when drawing straight to the visible page; the hide and the release
    // must stay paired under the same condition.
    if (visible) Hide_Cursor_Over_Area(w[WINDOWX], w[WINDOWY], w[WINDOWX] + w[WINDOWWIDTH], w[WINDOWY] + w[WINDOWHEIGHT]);
    Draw_Box(w[WINDOWX], w[WINDOWY], w[WINDOWWIDTH], w[WINDOWHEIGHT], style, true);
    if (visible) Release_Area_Hide();
}

void Draw_Dialog_Frame(int x, int y, int width, int height)
{
    // The frame's place is stored in the dialog window and stays there after the call. The shapes
    // are drawn through that window, so their positions count from the frame's corner.
    TextWindowTable[DIALOG_WINDOW][WINDOWX] = x;
    TextWindowTable[DIALOG_WINDOW][WINDOWY] = y;
    TextWindowTable[DIALOG_WINDOW][WINDOWWIDTH] = width;
    TextWindowTable[DIALOG_WINDOW][WINDOWHEIGHT] = height;
    int cx = width / 2;
    int cy = height / 2;
    auto draw = [](const void* shape, int frame, int px, int py) {
        Draw_Shape_Frame(shape, frame, px, py, DIALOG_WINDOW, 0);
    };
    if (const void* shape = Find_Keyframe_Shape("DD-BKGND.SHP")) {
        // Four quarters meet at the centre: in a frame of 640 by 400 they start at 8 and 320
        // across and at 8 and 200 down.
        draw(shape, 0, cx - 312, cy - 192);
        draw(shape, 1, cx, cy - 192);
        draw(shape, 2, cx - 312, cy);
        draw(shape, 3, cx, cy);
    }
    if (const void* shape = Find_Keyframe_Shape("DD-EDGE.SHP")) {
        for (int row = 0; row < height; row += 6) {
            draw(shape, 0, 14, row);
            draw(shape, 1, width - 30, row);
        }
    }
    if (const void* shape = Find_Keyframe_Shape("DD-LEFT.SHP")) {
        draw(shape, 0, 0, cy - 200);
        draw(shape, 0, 0, cy);
    }
    if (const void* shape = Find_Keyframe_Shape("DD-RIGHT.SHP")) {
        draw(shape, 0, width - 14, cy - 200);
        draw(shape, 0, width - 14, cy);
    }
    if (const void* shape = Find_Keyframe_Shape("DD-BOTM.SHP")) {
        draw(shape, 0, cx - 320, height - 16);
        draw(shape, 0, cx, height - 16);
    }
    if (const void* shape = Find_Keyframe_Shape("DD-TOP.SHP")) {
        draw(shape, 0, cx - 320, 0);
        draw(shape, 0, cx, 0);
    }
    // The corners come last so that they cover the ends of the side, top and bottom pieces. A
    // shape that is not found is left out and the rest is still drawn.
    if (const void* shape = Find_Keyframe_Shape("DD-CRNR.SHP")) {
        draw(shape, 0, 0, 0);
        draw(shape, 1, width - 23, 0);
        draw(shape, 2, 0, height - 24);
        draw(shape, 3, width - 23, height - 24);
    }
}

void Draw_Caption(int text_number, int x, int y, int width)
{
    Draw_Caption_Text(Text_Of_Number(text_number), x, y, width);
}

void Draw_Caption_Text(const char* text, int x, int y, int width)
{
    if (text == nullptr || text[0] == '\0' || DrawPage == nullptr) return;
    int centre = x + width / 2;
    if (EditorMode) {
        Print_Text_Style(text, centre, y + 4, GadgetScheme, 0,
                         STYLE_USE_GRADIENT | STYLE_CENTER | STYLE_NO_SHADOW | STYLE_FONT_EDIT);
        return;
    }
    Print_Text_Style(text, centre, y + 16, GadgetScheme, 0, STYLE_CENTER | STYLE_NO_SHADOW | STYLE_FONT_GRAD6);
    // Width and height are those of the font the print has just set, so the underline must follow
    // it. A text 101 wide centred on 200 is underlined from 150 to 250. GadgetScheme must be set
    // here, as the line reads its colour directly.
    int w = Font_Text_Width(text);
    int v = y + 16 + CurrentFontHeight + LineGap;
    Draw_View_Line(*DrawPage, centre - w / 2, v, centre + w / 2, v, GadgetScheme->FrameColor);
}
