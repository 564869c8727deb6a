#include "tools/datakit/sidebarart.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "houses/special.h"
#include "library/keyframe.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/glyphs5x7.h"
#include "tools/datakit/shapewriter.h"

namespace datakit {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr uint8_t BLACK = 12;
constexpr uint8_t WHITE = 15;
constexpr uint8_t LIGHT = 14;
constexpr uint8_t DARK = 13;
// The colour the clock's shading darkens.
constexpr uint8_t CLOCK_SHADE = 3;

uint8_t Shade(int ramp, int step) { return Ramp_Shade(ramp, step); }

void Block(Picture& p, int x0, int y0, int w, int h, uint8_t colour)
{
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) p.Set(x, y, colour);
    }
}

// A raised panel: light top and left edges, dark bottom and right.
void Panel(Picture& p, int x0, int y0, int w, int h, uint8_t fill)
{
    Block(p, x0, y0, w, h, fill);
    Block(p, x0, y0, w, 1, LIGHT);
    Block(p, x0, y0, 1, h, LIGHT);
    Block(p, x0, y0 + h - 1, w, 1, DARK);
    Block(p, x0 + w - 1, y0, 1, h, DARK);
}

// Centred in a width.
void Centred_Text(Picture& p, const char* letters, int width, int y, uint8_t colour)
{
    int count = 0;
    while (letters[count] != '\0') ++count;
    Draw_Letters(p, letters, (width - count * 6 + 1) / 2, y, colour);
}

std::vector<uint8_t> Key_Frames(const std::vector<Picture>& frames)
{
    return Write_Keyframes(frames, std::vector<FrameKind>(frames.size(), FrameKind::KEY));
}

bool Write_Checked(const std::string& directory, const std::string& name, const std::vector<Picture>& frames)
{
    std::vector<uint8_t> shape = Key_Frames(frames);
    if (shape.empty() || Keyframe_Count(shape.data()) != int(frames.size())) {
        std::fprintf(stderr, "datakit: %s does not read back\n", name.c_str());
        return false;
    }
    return Write_File(directory + "/" + name, shape);
}

// The sidebar's frame pieces: the top one stands under the radar, whose
// window it leaves open; the lower two leave the power bar's column open.
// The Soviet side wears red, the others blue.
std::vector<Picture> Side_Piece(int piece, int ramp)
{
    static const int Heights[3] = {160, 100, 124};
    std::vector<Picture> frames;
    for (int frame = 0; frame < 2; ++frame) {
        Picture p(160, Heights[piece]);
        Block(p, 0, 0, 160, Heights[piece], Shade(ramp, 4));
        if (piece == 0) {
            // The radar's window (140 rows from y 14 of the screen) and the
            // buttons' row below it.
            Block(p, 0, 0, 160, 138, 0);
            Block(p, 0, 138, 160, 1, Shade(ramp, 9));
        } else {
            Block(p, 0, 0, 16, Heights[piece], 0);
            for (int y = 0; y < Heights[piece]; y += 8) Block(p, 16, y, 144, 1, Shade(ramp, frame == 0 ? 6 : 5));
        }
        frames.push_back(p);
    }
    return frames;
}

// A strip's frame behind its four icons and arrows; one frame a column.
std::vector<Picture> Strip_Frames(int ramp)
{
    std::vector<Picture> frames;
    for (int column = 0; column < 2; ++column) {
        Picture p(64, 212);
        Block(p, 0, 0, 64, 212, Shade(ramp, 2));
        for (int row = 0; row < 4; ++row) Block(p, 2, row * 48 + 2, 60, 44, BLACK);
        frames.push_back(p);
    }
    return frames;
}

// Normal, pressed or on, disabled.
std::vector<Picture> Button_Frames(int width, int height, const char* label)
{
    std::vector<Picture> frames;
    for (int frame = 0; frame < 3; ++frame) {
        Picture p(width, height);
        Panel(p, 0, 0, width, height, frame == 1 ? Shade(0, 12) : Shade(0, 8));
        Centred_Text(p, label, width, (height - 7) / 2, frame == 2 ? Shade(0, 4) : frame == 1 ? BLACK : WHITE);
        frames.push_back(p);
    }
    return frames;
}

std::vector<Picture> Arrow_Frames(bool up)
{
    std::vector<Picture> frames;
    for (int frame = 0; frame < 3; ++frame) {
        Picture p(32, 16);
        Panel(p, 0, 0, 32, 16, frame == 1 ? Shade(0, 12) : Shade(0, 8));
        uint8_t colour = frame == 2 ? Shade(0, 4) : WHITE;
        for (int row = 0; row < 6; ++row) {
            int y = up ? 4 + row : 11 - row;
            Block(p, 16 - row, y, 2 * row + 1, 1, colour);
        }
        frames.push_back(p);
    }
    return frames;
}

// Frame 0 shades the whole icon; frame s + 1 leaves the part of the dial
// that stage s of 54 has swept open.
std::vector<Picture> Clock_Frames()
{
    std::vector<Picture> frames;
    Picture shade(64, 48);
    Block(shade, 0, 0, 64, 48, CLOCK_SHADE);
    frames.push_back(shade);
    for (int stage = 0; stage <= 54; ++stage) {
        Picture p(64, 48);
        double swept = 2 * Pi * stage / 54.0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Clockwise from twelve o'clock.
                double angle = std::atan2(x - 31.5, 23.5 - y);
                if (angle < 0) angle += 2 * Pi;
                if (angle >= swept) p.At(x, y) = CLOCK_SHADE;
            }
        }
        frames.push_back(p);
    }
    return frames;
}

// A special weapon's icon: a dark field with its name's initials and a
// mark by its number.
Picture Special_Icon(int weapon)
{
    Picture p(64, 48, Shade(8, 3));
    const char* name = SpecialWeaponTable[weapon].Icon;
    char letters[5] = {};
    for (int i = 0; i < 4 && name[i] != '\0'; ++i) letters[i] = name[i];
    Centred_Text(p, letters, 64, 14, WHITE);
    for (int dot = 0; dot <= weapon; ++dot) Block(p, 6 + dot * 6, 38, 4, 4, Shade(5, 12));
    return p;
}

// The buildable aircraft and ships, whose own shapes come with their types.
Picture Plain_Icon(const char* name, int ramp)
{
    Picture p(64, 48, Shade(ramp, 3));
    Block(p, 8, 8, 48, 24, Shade(ramp, 9));
    Centred_Text(p, name, 64, 36, WHITE);
    return p;
}

// 0 the plain tab, 1 pressed, 2 the timer tab, 3 unused, 4 the timer tab
// highlighted, 5 unused, 6 the credits tab.
std::vector<Picture> Tab_Frames()
{
    std::vector<Picture> frames;
    for (int frame = 0; frame < TAB_FRAMES; ++frame) {
        Picture p(160, 14);
        uint8_t fill = Shade(0, 7);
        if (frame == 1) fill = Shade(0, 11);
        if (frame == 2) fill = Shade(2, 6);
        if (frame == 4) fill = Shade(8, 10);
        if (frame == 6) fill = Shade(0, 6);
        Panel(p, 0, 0, 160, 14, fill);
        frames.push_back(p);
    }
    return frames;
}

// The bar's frame in two halves (y 176 and 288 of the screen) with the slot
// the bar rises in, and the drain marker.
std::vector<Picture> Power_Bar_Frames()
{
    std::vector<Picture> frames;
    for (int half = 0; half < 2; ++half) {
        Picture p(16, 112, Shade(0, 5));
        Block(p, 9, half == 0 ? 20 : 0, 6, half == 0 ? 92 : 66, BLACK);
        frames.push_back(p);
    }
    return frames;
}

Picture Power_Marker()
{
    Picture p(12, 5);
    for (int row = 0; row < 5; ++row) {
        int reach = row <= 2 ? row : 4 - row;
        Block(p, 0, row, 3 + reach * 3, 1, WHITE);
    }
    return p;
}

}  // namespace

bool Write_Sidebar_Shapes(const std::string& directory)
{
    // Blue for the allies, red for the Soviet mask.
    struct Side {
        const char* Letters;
        int Ramp;
    };
    for (Side side : {Side{"NA", 2}, Side{"US", 8}}) {
        for (int piece = 0; piece < 3; ++piece) {
            std::string name = "SIDE" + std::to_string(piece + 1) + side.Letters + ".SHP";
            if (!Write_Checked(directory, name, Side_Piece(piece, side.Ramp))) return false;
        }
        std::string strip = std::string("strip") + (side.Letters[0] == 'U' ? "us" : "na") + ".shp";
        if (!Write_Checked(directory, strip, Strip_Frames(side.Ramp))) return false;
    }
    if (!Write_Checked(directory, "SIDEBAR.SHP", Side_Piece(0, 2))) return false;
    if (!Write_Checked(directory, "STRIPUP.SHP", Arrow_Frames(true))) return false;
    if (!Write_Checked(directory, "STRIPDN.SHP", Arrow_Frames(false))) return false;
    if (!Write_Checked(directory, "REPAIR.SHP", Button_Frames(42, 22, "FIX"))) return false;
    if (!Write_Checked(directory, "SELL.SHP", Button_Frames(42, 22, "SELL"))) return false;
    if (!Write_Checked(directory, "MAP.SHP", Button_Frames(42, 22, "MAP"))) return false;
    if (!Write_Checked(directory, "CLOCK.SHP", Clock_Frames())) return false;
    if (!Write_Checked(directory, "TABS.SHP", Tab_Frames())) return false;
    if (!Write_Checked(directory, "POWERBAR.SHP", Power_Bar_Frames())) return false;
    if (!Write_Checked(directory, "POWER.SHP", {Power_Marker()})) return false;
    for (int weapon = 0; weapon < SPC_COUNT; ++weapon) {
        std::string name = std::string(SpecialWeaponTable[weapon].Icon) + "ICON.SHP";
        if (!Write_Checked(directory, name, {Special_Icon(weapon)})) return false;
    }
    for (const char* name : {"TRAN", "BADR", "U2", "MIG", "YAK", "HELI", "HIND"}) {
        if (!Write_Checked(directory, std::string(name) + "ICON.SHP", {Plain_Icon(name, 3)})) return false;
    }
    for (const char* name : {"SS", "DD", "CA", "LST", "PT"}) {
        if (!Write_Checked(directory, std::string(name) + "ICON.SHP", {Plain_Icon(name, 10)})) return false;
    }
    return true;
}

}  // namespace datakit
