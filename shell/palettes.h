// The game's palettes: the interface's (the title's), the game's (the
// theater's), the one shown after the player's picture settings, the plain
// black and white ones, the theater's as loaded and the score screen's.
#pragma once

#include "library/palette.h"

extern PaletteClass InterfacePalette;
extern PaletteClass GamePalette;
extern PaletteClass AdjustedPalette;
extern PaletteClass BlackPalette;
extern PaletteClass WhitePalette;
extern PaletteClass OriginalPalette;
extern PaletteClass ScorePalette;
