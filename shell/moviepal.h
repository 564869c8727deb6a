// The palette a movie frame brings: the movie player hands it over while it
// draws the frame, and the movie loop makes it the display palette with the
// next frame it shows.
#pragma once

#include <cstdint>

struct PendingMoviePaletteType {
    const uint8_t* Palette = nullptr;
    int32_t Count = 0;
    bool Slow = false;
    bool Pending = false;
};
extern PendingMoviePaletteType PendingMoviePalette;

// Stores the palette (count bytes, three 6-bit components a colour) for the
// next shown frame and marks it pending.
void Set_Pending_Movie_Palette(const uint8_t* palette, int32_t count, bool slow);
// When a palette is pending: makes it the display palette through
// Apply_Game_Palette (a short palette keeps the colours it lacks) and clears
// the mark. True when one was applied.
bool Apply_Pending_Movie_Palette();
