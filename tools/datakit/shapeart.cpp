// The data set's cursors, title picture and first theater tiles, drawn by
// code.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "library/keyframe.h"
#include "library/shape.h"
#include "tools/datakit/cpswriter.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/glyphs5x7.h"
#include "tools/datakit/shapeart.h"

namespace datakit {

namespace {

// Colours of the theater palettes' interface range.
constexpr uint8_t WHITE = 1;
constexpr uint8_t GREY = 2;
constexpr uint8_t YELLOW = 4;
constexpr uint8_t RED = 12;
constexpr uint8_t GREEN = 13;
constexpr uint8_t DARK = 15;

constexpr int CURSOR_W = 30;
constexpr int CURSOR_H = 24;

uint8_t Ramp(int ramp, int step) { return Ramp_Shade(ramp, step); }

// A filled triangle with a dark edge.
void Triangle(Picture& p, double ax, double ay, double bx, double by, double cx, double cy, uint8_t fill)
{
    auto edge = [](double x0, double y0, double x1, double y1, double x, double y) {
        return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    };
    double area = edge(ax, ay, bx, by, cx, cy);
    for (int y = 0; y < p.Height; ++y) {
        for (int x = 0; x < p.Width; ++x) {
            double px = x + 0.5;
            double py = y + 0.5;
            double e0 = edge(ax, ay, bx, by, px, py) / area;
            double e1 = edge(bx, by, cx, cy, px, py) / area;
            double e2 = edge(cx, cy, ax, ay, px, py) / area;
            if (e0 >= 0 && e1 >= 0 && e2 >= 0) p.At(x, y) = fill;
        }
    }
}

// Gives every drawn pixel that borders an empty one the outline colour.
void Outline(Picture& p, uint8_t colour)
{
    Picture copy = p;
    for (int y = 0; y < p.Height; ++y) {
        for (int x = 0; x < p.Width; ++x) {
            if (copy.At(x, y) == 0) continue;
            bool edge = x == 0 || y == 0 || x == p.Width - 1 || y == p.Height - 1 || copy.At(x - 1, y) == 0 ||
                        copy.At(x + 1, y) == 0 || copy.At(x, y - 1) == 0 || copy.At(x, y + 1) == 0;
            if (edge) p.At(x, y) = colour;
        }
    }
}

Picture Arrow(double scale)
{
    Picture p(CURSOR_W, CURSOR_H);
    Triangle(p, 0, 0, 0, 18 * scale, 13 * scale, 13 * scale, WHITE);
    Outline(p, DARK);
    return p;
}

// A scrolling arrow pointing in direction d (0 north, clockwise in eighths)
// with its tip at the hot spot.
Picture Scroll_Arrow(int d, bool blocked)
{
    Picture p(CURSOR_W, CURSOR_H);
    const CursorDesign& c = CursorTable[1 + d];
    double angle = d * M_PI / 4;
    double dx = std::sin(angle);
    double dy = -std::cos(angle);
    double tipx = c.X + 0.5 - dx * 0.5;
    double tipy = c.Y + 0.5 - dy * 0.5;
    double back = 11;
    double half = 7;
    double bx = tipx - dx * back;
    double by = tipy - dy * back;
    Triangle(p, tipx, tipy, bx + dy * half, by - dx * half, bx - dy * half, by + dx * half, blocked ? RED : YELLOW);
    Outline(p, DARK);
    if (blocked) {
        for (int i = -3; i <= 3; ++i) {
            p.Set(static_cast<int>(bx) + i, static_cast<int>(by) + i, WHITE);
            p.Set(static_cast<int>(bx) + i, static_cast<int>(by) - i, WHITE);
        }
    }
    return p;
}

// The centred cursors: a ring that breathes with the animation step and a
// mark of its own in the middle; the small variants are drawn at half size.
Picture Centred(int shape, int step, int steps, bool small)
{
    Picture p(CURSOR_W, CURSOR_H);
    double scale = small ? 0.5 : 1.0;
    double radius = (6 + 3 * std::sin(2 * M_PI * step / std::max(steps, 1))) * scale;
    static const uint8_t colours[] = {WHITE, YELLOW, RED, GREEN, GREY};
    uint8_t colour = colours[shape % 5];
    const double cx = 14.5;
    const double cy = 11.5;
    for (int y = 0; y < CURSOR_H; ++y) {
        for (int x = 0; x < CURSOR_W; ++x) {
            double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (std::fabs(r - radius) < 1.0) p.At(x, y) = colour;
        }
    }
    // The mark: a shape-specific pattern of a few pixels around the centre.
    int arms = 2 + shape % 4;
    for (int a = 0; a < arms; ++a) {
        double angle = 2 * M_PI * a / arms + step * 0.3;
        for (double t = 0; t < radius * 0.7; t += 0.5) {
            p.Set(static_cast<int>(cx + std::cos(angle) * t), static_cast<int>(cy + std::sin(angle) * t), WHITE);
        }
    }
    p.Set(14, 11, WHITE);
    Outline(p, DARK);
    p.At(14, 11) = WHITE;  // the hot spot itself is always drawn
    return p;
}

std::vector<uint8_t> Mouse_Shapes()
{
    std::vector<Picture> frames(MOUSE_FRAME_COUNT);
    std::vector<bool> drawn(MOUSE_FRAME_COUNT, false);
    auto place = [&](int frame, Picture picture) {
        if (frame < 0 || frame >= MOUSE_FRAME_COUNT || drawn[static_cast<size_t>(frame)]) return;
        frames[static_cast<size_t>(frame)] = std::move(picture);
        drawn[static_cast<size_t>(frame)] = true;
    };
    place(0, Arrow(1.0));
    place(80, Arrow(0.6));
    for (int d = 0; d < 8; ++d) {
        place(1 + d, Scroll_Arrow(d, false));
        place(124 + d, Scroll_Arrow(d, true));
    }
    place(81, Arrow(0.8));
    for (int shape = 17; shape < 41; ++shape) {
        const CursorDesign& c = CursorTable[shape];
        for (int i = 0; i < c.Count; ++i) place(c.Frame + i, Centred(shape, i, c.Count, false));
    }
    for (int shape = 0; shape < 41; ++shape) {
        const CursorDesign& c = CursorTable[shape];
        if (c.Small < 0) continue;
        for (int i = 0; i < c.Count; ++i) place(c.Small + i, Centred(shape, i, c.Count, true));
    }
    for (int frame = 0; frame < MOUSE_FRAME_COUNT; ++frame) place(frame, Centred(frame, 0, 1, true));
    std::vector<std::vector<uint8_t>> shapes;
    for (const Picture& frame : frames) shapes.push_back(Write_Shape(frame, true));
    return Write_Shape_Set(shapes);
}

// The title picture's palette: the theaters' ramps that the colour schemes
// take (0..8 and 12), so that a scheme looks in the menus as it does in a
// mission (a player listed in a set-up dialog in the colour her units
// wear), and in the ramps no scheme takes a dusk sky (160..191), the
// ground (192..207) and the lettering's gold (224..255).
constexpr int TITLE_SKY = 160;
constexpr int TITLE_GROUND = 192;
constexpr int TITLE_GOLD = 224;

std::array<uint8_t, 768> Title_Palette()
{
    std::array<uint8_t, 768> p{};
    std::array<uint8_t, 768> theater = Theater_Palette(0);
    for (int ramp : {0, 1, 2, 3, 4, 5, 6, 7, 8, 12}) {
        for (int step = 0; step < 16; ++step) {
            size_t i = Ramp_Shade(ramp, step);
            for (size_t k = 0; k < 3; ++k) p[3 * i + k] = theater[3 * i + k];
        }
    }
    for (int i = 0; i < 32; ++i) {
        p[3 * (TITLE_SKY + i)] = static_cast<uint8_t>(8 + i * 40 / 31);
        p[3 * (TITLE_SKY + i) + 1] = static_cast<uint8_t>(4 + i * 20 / 31);
        p[3 * (TITLE_SKY + i) + 2] = static_cast<uint8_t>(24 - i * 12 / 31);
        p[3 * (TITLE_GOLD + i)] = static_cast<uint8_t>(30 + i);
        p[3 * (TITLE_GOLD + i) + 1] = static_cast<uint8_t>(22 + i);
        p[3 * (TITLE_GOLD + i) + 2] = static_cast<uint8_t>(4 + i / 3);
    }
    for (int i = 0; i < 16; ++i) {
        p[3 * (TITLE_GROUND + i)] = static_cast<uint8_t>(6 + i);
        p[3 * (TITLE_GROUND + i) + 1] = static_cast<uint8_t>(10 + i * 21 / 15);
        p[3 * (TITLE_GROUND + i) + 2] = static_cast<uint8_t>(4 + i / 2);
    }
    p[3] = p[4] = p[5] = 63;
    return p;
}

// The colour grid of the colour schemes, in a 320x200 packed picture: row 0
// holds the house-colour ramp that the vehicles, buildings, soldiers,
// ships, aircraft and flags are drawn in (80..95 in order), rows 1..8 the colours
// each scheme puts in its place, all light to dark as the interface takes
// its columns (2 bright, 4 text, 10 shadow). Scheme 0, the first row again,
// leaves the colours as drawn. The schemes of the houses that meet most
// (1 Greece, 2 USSR) are blue and red; 6, the interface's, is grey and 2
// red. The title's palette shares every ramp the rows take. The eight that
// multiplayer houses take (0..7) differ in every shade the art uses.
static std::vector<uint8_t> Colour_Grid_Picture(const std::array<uint8_t, 768>& palette)
{
    std::vector<uint8_t> picture(320 * 200, 0);
    // Theater ramps: 0 grey, 1 red, 3 blue, 4 yellow, 5 magenta, 6 cyan,
    // 7 orange, 8 brown, 12 peach. Lightened, the blue, the orange and the
    // peach stay clear of the water, the red, the yellow and the grey.
    struct Row {
        int Ramp;
        bool Light;  // the ramp's 16 steps squeezed into its upper 8
    };
    const Row rows[9] = {{SCHEME_SOURCE_RAMP, false}, {3, true}, {1, false}, {6, false}, {7, true},
                         {5, false},                  {0, false}, {12, true}, {8, false}};
    for (int i = 0; i < 9; ++i) {
        for (int k = 0; k < 16; ++k) {
            int level = 15 - k;
            if (rows[i].Light) level = 8 + level / 2;
            picture[size_t(i * 320 + k)] = Ramp_Shade(rows[i].Ramp, level);
        }
    }
    return Make_Compressed_Block_File(picture.data(), static_cast<int>(picture.size()), palette.data(),
                                      static_cast<int>(palette.size()));
}

Picture Title_Picture()
{
    Picture p(640, 400);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            int horizon = 260 + static_cast<int>(12 * std::sin(x / 57.0) + 6 * std::sin(x / 13.0));
            if (y < horizon) {
                p.At(x, y) = static_cast<uint8_t>(TITLE_SKY + std::min(31, y * 31 / 260));
            } else {
                int band = ((x / 7 + y / 3) * 31 + y * 17) % 11;
                p.At(x, y) = static_cast<uint8_t>(TITLE_GROUND + std::min(15, ((y - horizon) / 3 + band) / 4));
            }
        }
    }
    const char* name = "VANTREL";
    int scale = 10;
    int width = 7 * 6 * scale;
    int left = (640 - width) / 2;
    for (int i = 0; name[i] != '\0'; ++i) {
        const uint8_t* rows = Glyphs5x7[name[i] - GLYPH_FIRST];
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if ((rows[row] & (0x10 >> col)) == 0) continue;
                for (int y = 0; y < scale; ++y) {
                    for (int x = 0; x < scale; ++x) {
                        int px = left + (i * 6 + col) * scale + x;
                        int py = 90 + row * scale + y;
                        p.Set(px + 4, py + 4, TITLE_SKY);  // the shadow
                        p.Set(px, py, static_cast<uint8_t>(TITLE_GOLD + 31 - (y * 20 / scale) - row));
                    }
                }
            }
        }
    }
    return p;
}

// A tile of noise over a ramp, the same for the same seed.
Picture Noise_Tile(int ramp, int low, int high, uint32_t seed)
{
    Picture p(24, 24);
    uint32_t state = seed * 2654435761u + 12345u;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            state = state * 1103515245u + 12345u;
            int step = low + static_cast<int>((state >> 16) % static_cast<uint32_t>(high - low + 1));
            p.At(x, y) = Ramp(ramp, step);
        }
    }
    return p;
}

Picture Water_Tile(int column, int row)
{
    Picture p(24, 24);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            double wave = std::sin((x + column * 24) / 4.0 + (y + row * 24) / 7.0);
            p.At(x, y) = Ramp(3, 7 + static_cast<int>(std::lround(2 * wave)));
        }
    }
    return p;
}

IconSetDesign Tiles(int columns, int rows, uint8_t land, Picture (*draw)(int, int, int), int theater)
{
    IconSetDesign d;
    d.MapWidth = columns;
    d.MapHeight = rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            d.Icons.push_back(draw(c, r, theater));
            d.Transparent.push_back(0);
            d.Map.push_back(static_cast<uint8_t>(r * columns + c));
            d.LandCodes.push_back(land);
        }
    }
    return d;
}

Picture Clear_Tile(int column, int row, int theater)
{
    static const int ramps[3][3] = {{9, 5, 9}, {0, 11, 14}, {11, 5, 8}};
    const int* r = ramps[theater];
    return Noise_Tile(r[0], r[1], r[2], static_cast<uint32_t>(theater * 100 + row * 4 + column));
}

Picture Water(int column, int row, int)
{
    return Water_Tile(column, row);
}

// The selection brackets around an object (frame 0 a large box, 1 a small
// one) and the repair wrench (frame 2).
std::vector<Picture> Select_Frames()
{
    std::vector<Picture> frames;
    for (int size : {36, 20}) {
        Picture p(size, size);
        int arm = size / 4;
        for (int i = 0; i < arm; ++i) {
            p.Set(i, 0, WHITE);
            p.Set(0, i, WHITE);
            p.Set(size - 1 - i, 0, WHITE);
            p.Set(size - 1, i, WHITE);
            p.Set(i, size - 1, WHITE);
            p.Set(0, size - 1 - i, WHITE);
            p.Set(size - 1 - i, size - 1, WHITE);
            p.Set(size - 1, size - 1 - i, WHITE);
        }
        frames.push_back(p);
    }
    Picture wrench(12, 12);
    for (int i = 2; i < 12; ++i) wrench.Set(i, i, GREY);
    for (int x = 0; x < 4; ++x) {
        wrench.Set(x, 0, YELLOW);
        wrench.Set(0, x, YELLOW);
    }
    frames.push_back(wrench);
    return frames;
}

// The pips: 0 empty, 1 full, 2 the primary-building marker, 3 and 4 the
// sidebar's ready and on-hold labels, 5 and 7 spare pips, 6 the second
// kind's pip, 8-17 the digits 0-9, 18 the fake-building marker, 19 the
// formation marker, 20 the healer's cross.
std::vector<Picture> Pip_Frames()
{
    std::vector<Picture> frames;
    auto pip = [](uint8_t fill) {
        Picture p(4, 4, fill);
        for (int i = 0; i < 4; ++i) {
            p.Set(i, 0, DARK);
            p.Set(i, 3, DARK);
            p.Set(0, i, DARK);
            p.Set(3, i, DARK);
        }
        return p;
    };
    auto text = [](const char* letters, uint8_t colour) {
        int count = 0;
        while (letters[count] != '\0') ++count;
        Picture p(count * 6, 8);
        for (int i = 0; i < count; ++i) {
            const uint8_t* glyph = Glyphs5x7[letters[i] - GLYPH_FIRST];
            for (int row = 0; row < 7; ++row) {
                for (int column = 0; column < 5; ++column) {
                    if (glyph[row] & (0x10 >> column)) p.Set(i * 6 + column, row, colour);
                }
            }
        }
        return p;
    };
    frames.push_back(pip(GREY));            // 0
    frames.push_back(pip(GREEN));           // 1
    frames.push_back(text("P", WHITE));     // 2
    frames.push_back(text("READY", WHITE)); // 3
    frames.push_back(text("HOLD", WHITE));  // 4
    frames.push_back(pip(YELLOW));          // 5
    frames.push_back(pip(RED));             // 6
    frames.push_back(pip(WHITE));           // 7
    for (char digit = '0'; digit <= '9'; ++digit) {
        char letters[2] = {digit, '\0'};
        frames.push_back(text(letters, WHITE));  // 8-17
    }
    frames.push_back(text("F", YELLOW));  // 18
    frames.push_back(text("*", WHITE));   // 19
    Picture cross(5, 5);
    for (int i = 0; i < 5; ++i) {
        cross.Set(2, i, RED);
        cross.Set(i, 2, RED);
    }
    frames.push_back(cross);  // 20
    return frames;
}

// A keyframe file has one frame size: each picture is placed at the top
// left of a frame as large as the largest.
std::vector<uint8_t> All_Key_Frames(const std::vector<Picture>& pictures)
{
    int width = 0;
    int height = 0;
    for (const Picture& p : pictures) {
        width = std::max(width, p.Width);
        height = std::max(height, p.Height);
    }
    std::vector<Picture> frames;
    for (const Picture& p : pictures) {
        Picture frame(width, height);
        for (int y = 0; y < p.Height; ++y) {
            for (int x = 0; x < p.Width; ++x) frame.Set(x, y, p.Pixels[size_t(y) * size_t(p.Width) + size_t(x)]);
        }
        frames.push_back(frame);
    }
    return Write_Keyframes(frames, std::vector<FrameKind>(frames.size(), FrameKind::KEY));
}

}  // namespace

std::array<uint8_t, 768> Title_Screen_Palette()
{
    return Title_Palette();
}

bool Write_Shape_Data(const std::string& directory)
{
    std::vector<uint8_t> select = All_Key_Frames(Select_Frames());
    std::vector<uint8_t> pips = All_Key_Frames(Pip_Frames());
    if (Keyframe_Count(select.data()) != 3 || Keyframe_Count(pips.data()) != 21) {
        std::fprintf(stderr, "datakit: SELECT.SHP or PIPS.SHP does not read back\n");
        return false;
    }
    if (!Write_File(directory + "/SELECT.SHP", select)) return false;
    if (!Write_File(directory + "/PIPS.SHP", pips)) return false;
    std::vector<uint8_t> mouse = Mouse_Shapes();
    if (!Shape_Set_Check(mouse.data(), mouse.size())) {
        std::fprintf(stderr, "datakit: MOUSE.SHP does not read back\n");
        return false;
    }
    if (!Write_File(directory + "/MOUSE.SHP", mouse)) return false;
    std::array<uint8_t, 768> palette = Title_Palette();
    if (!Write_File(directory + "/TITLE.PCX", Write_PCX(Title_Picture(), palette.data()))) return false;
    if (!Write_File(directory + "/PALETTE.CPS", Colour_Grid_Picture(palette))) return false;
    // Clear ground in each theater; water for temperate and snow.
    static const char* const extensions[3] = {"TEM", "SNO", "INT"};
    for (int theater = 0; theater < 3; ++theater) {
        std::string ext = extensions[theater];
        if (!Write_File(directory + "/CLEAR1." + ext, Write_Icon_Set(Tiles(4, 4, 0, Clear_Tile, theater)))) return false;
        if (theater == 2) continue;
        if (!Write_File(directory + "/W1." + ext, Write_Icon_Set(Tiles(1, 1, 10, Water, theater)))) return false;
        if (!Write_File(directory + "/W2." + ext, Write_Icon_Set(Tiles(2, 2, 10, Water, theater)))) return false;
    }
    return true;
}

}  // namespace datakit
