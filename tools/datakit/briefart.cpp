/*
 * Builds the briefing papers, the credits pictures and the credits text from formulas and fixed
 * strings, and writes them as files. Write_Briefing_Art drives the rest: both papers go out with
 * the title's palette, while each credits picture fills a palette of its own that has to be
 * written with it. The pixels depend only on the side or the picture number, with no random state,
 * so the order of the calls does not matter.
 */
#include "tools/datakit/briefart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datakit/dataset.h"

namespace datakit {

namespace {

// Fibres of the paper: a cheap hash of the pixel.
uint32_t Grain(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps, so overflow here is well defined. The same pixel and seed give
    // the same grain on every run.
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

struct CreditPart {
    const char* Part;
    const char* Work;
};

}  // namespace

Picture Briefing_Paper(bool soviet)
{
    Picture paper(640, 400);
    // The allied paper in the light greys (25..31), the soviet one in the
    // title's dusk reds (180..191); a darker edge round both.
    const int base = soviet ? 180 : 25;
    const int range = soviet ? 11 : 6;
    for (int y = 0; y < paper.Height; ++y) {
        for (int x = 0; x < paper.Width; ++x) {
            int edge = std::min(std::min(x, paper.Width - 1 - x), std::min(y, paper.Height - 1 - y));
            // Grain adds 0 to 2 below the top of the range: 4..6 for the allied paper, 9..11 for
            // the soviet one.
            int shade = int(Grain(x, y, soviet ? 2u : 1u) % 3) + (range - 2);
            // The border darkens in steps of four pixels, by 6 at the very edge and by nothing
            // from 21 pixels in.
            if (edge < 24) shade -= (24 - edge) / 4;
            // The clamp keeps the index inside the paper's own colours: an allied edge pixel can
            // reach 4 - 6 = -2, which becomes 25.
            paper.At(x, y) = uint8_t(base + std::max(0, std::min(range, shade)));
        }
    }
    // A stamp in the top right corner: a ring of the dark ground colour.
    for (int y = -30; y <= 30; ++y) {
        for (int x = -30; x <= 30; ++x) {
            int d = x * x + y * y;
            if (d <= 30 * 30 && d >= 26 * 26) paper.Set(580 + x, 56 + y, 132);
        }
    }
    return paper;
}

Picture Credits_Picture(int number, std::array<uint8_t, 768>& palette)
{
    palette = Title_Screen_Palette();
    // Each picture its own sky (64..127) and land (128..191) ramps.
    const double hue = number * 0.7;
    for (int i = 0; i < 64; ++i) {
        double t = i / 63.0;
        palette[size_t(3 * (64 + i))] = uint8_t(10 + 40 * t * (0.5 + 0.5 * std::sin(hue)));
        palette[size_t(3 * (64 + i) + 1)] = uint8_t(8 + 36 * t * (0.5 + 0.5 * std::sin(hue + 2.1)));
        palette[size_t(3 * (64 + i) + 2)] = uint8_t(12 + 44 * t * (0.5 + 0.5 * std::sin(hue + 4.2)));
        palette[size_t(3 * (128 + i))] = uint8_t(4 + 20 * t * (0.5 + 0.5 * std::cos(hue)));
        palette[size_t(3 * (128 + i) + 1)] = uint8_t(4 + 24 * t * (0.5 + 0.5 * std::cos(hue + 2.1)));
        palette[size_t(3 * (128 + i) + 2)] = uint8_t(4 + 18 * t * (0.5 + 0.5 * std::cos(hue + 4.2)));
    }
    Picture picture(640, 400);
    const int sun_x = 80 + number * 60;
    const int sun_y = 90 + (number % 3) * 30;
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            // The two waves add at most 42 either way, so the ridge stays within rows 208..292.
            // The sun reaches no lower than row 190 and never overlaps the land, although it is
            // tested first.
            int ridge = 250 + int(30 * std::sin(x / (40.0 + number * 7) + number) + 12 * std::sin(x / 17.0));
            int dx = x - sun_x;
            int dy = y - sun_y;
            if (dx * dx + dy * dy < 40 * 40) {
                picture.At(x, y) = 127;
            } else if (y < ridge) {
                // The sky brightens downwards from index 84 and stops at 126, because 127 is kept
                // for the sun.
                picture.At(x, y) = uint8_t(64 + std::min(62, 20 + y * 40 / 250));
            } else {
                // The cap holds the land at 191, the last entry of its ramp; rows far below the
                // ridge would otherwise run into the title's colours.
                picture.At(x, y) = uint8_t(128 + std::min(63, 10 + (y - ridge) / 3));
            }
        }
    }
    return picture;
}

std::string Credits_Text()
{
    static const CreditPart parts[] = {
        {"Platform layer", "window, sound, input, files"},
        {"Library", "drawing, fonts, palettes, movies"},
        {"Game model", "archives, settings, tables"},
        {"Map and terrain", "cells, overlays, theaters"},
        {"Display", "tactical view, radar, sidebar"},
        {"Units", "vehicles, soldiers, ships, aircraft"},
        {"Buildings", "bases, factories, defences"},
        {"Houses", "sides, money, triggers"},
        {"Effects", "bullets, explosions, animations"},
        {"Network", "modem, local and internet play"},
        {"Game shell", "missions, briefings, saved games"},
        {"Interface", "menus, dialogs, score screens"},
        {"Scenario editor", "maps and missions"},
        {"Data kit", "pictures, sounds, movies, texts"},
    };
    auto centred = [](const char* text) {
        // Half the length is taken off column 40, so the 7 letters of the title get 37 blanks. The
        // lower bound matters because a negative count would turn into a huge size.
        int length = int(std::string(text).size());
        return std::string(size_t(std::max(0, 40 - length / 2)), ' ') + text + "\r\n";
    };
    std::string text = centred("VANTREL");
    text += "\r\n";
    text += centred("The parts of the game");
    text += "\r\n\r\n";
    for (const CreditPart& part : parts) {
        // The part ends at column 38 (placed by its end), what it does
        // starts at column 42 (placed by its start).
        std::string left = part.Part;
        // A part's name may have at most 38 characters, as the padding has no lower bound here;
        // "Library" gets 31 blanks.
        text += std::string(size_t(38 - int(left.size())), ' ') + left + "    " + part.Work + "\r\n\r\n";
    }
    text += "\r\n";
    text += centred("Made from scratch, every picture, sound and map");
    text += "\r\n\r\n";
    text += centred("Thank you for playing");
    return text;
}

bool Write_Briefing_Art(const std::string& directory)
{
    std::array<uint8_t, 768> title = Title_Screen_Palette();
    if (!Write_File(directory + "/ALIPAPER.PCX", Write_PCX(Briefing_Paper(false), title.data()))) return false;
    if (!Write_File(directory + "/SOVPAPER.PCX", Write_PCX(Briefing_Paper(true), title.data()))) return false;
    // The first failed write ends the run, and files already written stay in the directory.
    for (int number = 1; number <= 9; ++number) {
        std::array<uint8_t, 768> palette{};
        Picture picture = Credits_Picture(number, palette);
        std::string name = directory + "/credit" + std::to_string(number) + ".pcx";
        if (!Write_File(name, Write_PCX(picture, palette.data()))) return false;
    }
    std::string credits = Credits_Text();
    return Write_File(directory + "/credits.txt", std::vector<uint8_t>(credits.begin(), credits.end()));
}

}  // namespace datakit
