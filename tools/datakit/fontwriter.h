// Fonts, palettes and colour-pair tables of the data kit: the writers and
// our own designs for the game's files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct FontGlyph {
    int Width = 0;
    std::vector<uint8_t> Pixels;  // Width x font height values 0..15, row by row
};

struct FontDesign {
    int Height = 0;
    std::array<FontGlyph, 256> Glyphs;
};

// The font file of a design: blank rows above and below each glyph become
// its empty-row counts. Empty when the design does not fit a font file.
std::vector<uint8_t> Write_Font(const FontDesign& design);

// The game's eleven fonts.
extern const char* const GameFontNames[11];
FontDesign Game_Font_Design(const std::string& name);

// The theaters' palettes ("TEMPERAT.PAL", "SNOW.PAL", "INTERIOR.PAL"):
// colour 0 black, then our ramps, 6-bit components.
extern const char* const TheaterPaletteNames[3];
std::array<uint8_t, 768> Theater_Palette(int theater);
// Ramp r of the theater palettes holds colours 16 + 16 r .. 16 + 16 r + 15,
// dark to light. Ramp 4 (80..95) is the one the house colour schemes
// replace: what a house owns is drawn in it. It runs the other way, light
// to dark, as the schemes' rows do, since the game maps 80..95 onto a row
// in order and prints its help text in 80, the lightest.
constexpr int SCHEME_SOURCE_RAMP = 4;

// The colour of a ramp at a level of brightness, 0 the darkest and 15 the
// lightest (clamped): the art picks its shades through it, whichever way
// the ramp runs.
constexpr uint8_t Ramp_Shade(int ramp, int level)
{
    int step = level < 0 ? 0 : level > 15 ? 15 : level;
    if (ramp == SCHEME_SOURCE_RAMP) step = 15 - step;
    return static_cast<uint8_t>(16 + ramp * 16 + step);
}
static_assert(Ramp_Shade(SCHEME_SOURCE_RAMP, 15) == 80 && Ramp_Shade(SCHEME_SOURCE_RAMP, 0) == 95);
static_assert(Ramp_Shade(3, 15) == 79 && Ramp_Shade(5, 0) == 96);

// A movie's colour-pair tables file (".VQP"): a 4-byte little-endian count,
// then per table the lower triangle, row i holding the pairs (i, 0) .. (i, i).
std::vector<uint8_t> Write_Vqp(const std::vector<const uint8_t*>& tables);

// Writes the fonts, palettes and the fallback "AAGUN.VQP" into the directory.
bool Write_Display_Data(const std::string& directory);

}  // namespace datakit
