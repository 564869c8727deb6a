// Bitmap fonts and text printing. A font is used in place, exactly as its
// file stores it (little-endian, offsets from its start):
//   0 u16 total size, 2 u8 0, 3 u8 5, 4 u16 information block (byte 4 the
//   height, byte 5 the widest width), 6 u16 glyph offsets (one u16 a
//   character), 8 u16 widths (one byte a character), 10 u16 unused,
//   12 u16 line table (empty rows above, then data rows; two bytes a
//   character).
// Glyph rows hold two 4-bit pixels a byte, the left one in the low half;
// pixel values index a 16-entry colour table, colour 0 is transparent.
// Asks of its caller: a locked view to print into; fonts are read through the
// display code's file reader (library/readfile.h).
#pragma once

#include <cstddef>
#include <cstdint>

class ViewPortClass;

constexpr size_t FONT_HEADER_SIZE = 14;

extern const uint8_t* CurrentFont;
extern const uint8_t* CurrentFontWidths;
extern int CurrentFontHeight;
extern int CurrentFontWidth;
extern int32_t CharGap;
extern int32_t LineGap;

// Makes the font current; null returns the current one and alters nothing.
const void* Set_Font(const void* font);
// Entries c and c * 16 of the colour table for c = first .. last (modulo 16).
void Set_Font_Colors(const uint8_t* colours, int first, int last);
// The 256-byte colour table: entry c is a left pixel of value c, entry c * 16
// a right one.
uint8_t* Font_Color_Table();
// The interface's second colour table, 16 entries, kept beside the first for
// the callers that draw with fixed interface colours; text printing uses
// the first.
uint8_t* Second_Font_Color_Table();
int Font_Char_Width(int character);
// The widest line of the text (lines end at "\r").
int Font_Text_Width(const char* text);
// Draws into a locked view; the address after the last character drawn, or
// null when the text was cut off at the bottom or no font is current.
void* Print_Font_Text(ViewPortClass& view, const char* text, int x, int y, int foreground, int background);
void View_Offset_To_XY(const ViewPortClass& view, const void* address, int& x, int& y);

// True when the bytes are a font whose every table, glyph and row count
// lies inside them; every loader checks a font this way before use.
bool Font_Is_Valid(const void* font, size_t size);
// Loads a font file into memory (free it with Free_Memory); null when the
// file cannot be read or is not a valid font.
void* Load_Font(const char* name);
// The same from bytes in memory (a copy is made).
void* Load_Font_From_Memory(const void* data, size_t size);
