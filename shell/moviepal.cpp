#include "shell/moviepal.h"

#include <cstring>

#include "library/palette.h"

PendingMoviePaletteType PendingMoviePalette;

void Set_Pending_Movie_Palette(const uint8_t* palette, int32_t count, bool slow)
{
    PendingMoviePalette.Palette = palette;
    PendingMoviePalette.Count = count;
    PendingMoviePalette.Slow = slow;
    PendingMoviePalette.Pending = palette != nullptr && count > 0;
}

bool Apply_Pending_Movie_Palette()
{
    if (!PendingMoviePalette.Pending) return false;
    PendingMoviePalette.Pending = false;
    PaletteClass palette = ActivePalette;
    int32_t count = PendingMoviePalette.Count < int32_t(PALETTE_BYTES) ? PendingMoviePalette.Count : int32_t(PALETTE_BYTES);
    std::memcpy(palette.Data(), PendingMoviePalette.Palette, size_t(count));
    for (size_t i = 0; i < PALETTE_BYTES; ++i) palette.Data()[i] &= 0x3F;
    Set_Palette(palette);
    return true;
}
