#include "shell/moviepal.h"

#include <cstring>

#include "library/palette.h"
#include "shell/movies.h"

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
    // The movie's own colours as it last gave them: a short palette keeps the
    // colours it lacks from the one before (not from the brightened display).
    static uint8_t movie_colours[PALETTE_BYTES] = {};
    int32_t count = PendingMoviePalette.Count < int32_t(PALETTE_BYTES) ? PendingMoviePalette.Count : int32_t(PALETTE_BYTES);
    std::memcpy(movie_colours, PendingMoviePalette.Palette, size_t(count));
    Apply_Game_Palette(movie_colours);
    return true;
}
