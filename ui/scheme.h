// Colour schemes: the colours that texts, boxes and gadgets are drawn with,
// built at start-up from the colour grid of "PALETTE.CPS".
#pragma once

#include <cstdint>

struct ColorScheme {
    uint8_t BrightColor;
    uint8_t TextColor;
    uint8_t RemapTable[256];
    uint8_t FontColors[16];
    uint8_t ShadowColor;
    uint8_t FillColor;
    uint8_t CornerColor;
    uint8_t HighlightColor;
    uint8_t FrameColor;
    uint8_t BrightTextColor;
    uint8_t ExtraBrightColor;
    uint8_t ExtraFrameColor;
};
static_assert(sizeof(ColorScheme) == 282);

// Schemes 0..8 from the grid's rows, 9 the tenth (the metal one), 10 grey.
constexpr int SCHEME_COUNT = 11;
constexpr int SCHEME_METAL = 9;
constexpr int SCHEME_GREY = 10;
extern ColorScheme ColorSchemes[SCHEME_COUNT];
// The scheme gadgets, boxes and captions use, and the one texts use when
// given none.
extern ColorScheme* GadgetScheme;
extern ColorScheme* DefaultTextScheme;
