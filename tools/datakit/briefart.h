// The pictures and texts of the screens around the missions: the briefing
// screen's two papers, the credits' nine pictures and the credits text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/datakit/shapewriter.h"

namespace datakit {

// The title picture's palette (the title picture's own writer keeps it).
std::array<uint8_t, 768> Title_Screen_Palette();

// The briefing paper of one side ("ALIPAPER.PCX", "SOVPAPER.PCX"), in the
// title's palette.
Picture Briefing_Paper(bool soviet);
// Credits picture 1..9 and its own palette; the colours the credits'
// text takes are left as the title has them.
Picture Credits_Picture(int number, std::array<uint8_t, 768>& palette);
// The credits text: the names of this game's parts, in the layout the
// credits screen reads (two blanks end a piece, the columns place it).
std::string Credits_Text();

// Writes the papers, the credits pictures and "credits.txt".
bool Write_Briefing_Art(const std::string& directory);

}  // namespace datakit
