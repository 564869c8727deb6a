/*
 * Draws the art of the screens between missions as palette indices, pixel by pixel, then encodes
 * it and writes it out. Write_Score_Art drives the work: each drawing function returns one picture
 * or a list of frames, which Write_PCX, Key_Frames or Write_Animation turns into bytes for one
 * file. The drawing functions and Score_Palette agree through the ramp constants, so a ramp that
 * moves or changes length has to change on both sides. Nothing here is random, so the shapes come
 * out the same on each run.
 */
#include "tools/datakit/scoreart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/datakit/dataset.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/shapewriter.h"
#include "ui/mapregions.h"

namespace datakit {

namespace {

// Ramps of the score palette, dark to light.
constexpr int GREEN = 112;
constexpr int BACKDROP = 128;  // 128..191: the backgrounds' slate
constexpr int ALLIED = 192;
constexpr int SOVIET = 208;
// Nine entries, not sixteen: a level above 8 passed to Ramp16 with this ramp would reach 233,
// which Score_Palette gives to another ramp.
constexpr int GOLD = 224;      // 224..232
// The first five entries are water and the next five land, each dark to light; Campaign_Map_Frames
// adds 5 to reach the land.
constexpr int SEA = 243;       // 243..252: the map's water and land
constexpr int MARKER = 254;

// The clamp keeps a level that is too low or too high inside the sixteen entries from first, so
// callers may pass negative levels.
uint8_t Ramp16(int first, int level) { return uint8_t(first + std::clamp(level, 0, 15)); }

std::vector<uint8_t> Key_Frames(const std::vector<Picture>& frames)
{
    // Each frame is marked as a key frame, so none is stored as a change from another.
    return Write_Keyframes(frames, std::vector<FrameKind>(frames.size(), FrameKind::KEY));
}

// A dark slate field with a faint diagonal grain.
void Backdrop(Picture& p)
{
    for (int y = 0; y < p.Height; ++y) {
        for (int x = 0; x < p.Width; ++x) {
            // The base rises from 4 at the top to at most 15 at the bottom, and the grain adds 2
            // on a stripe three pixels wide that returns every 21 pixels along x + y.
            int shade = 4 + (y * 12) / p.Height + (((x + y) / 3) % 7 == 0 ? 2 : 0);
            p.At(x, y) = uint8_t(BACKDROP + std::clamp(shade, 0, 63));
        }
    }
}

// Both corners are inclusive. Light goes on the top and left, dark on the bottom and right, which
// makes the box look raised.
void Frame_Box(Picture& p, int x0, int y0, int x1, int y1, uint8_t light, uint8_t dark)
{
    for (int x = x0; x <= x1; ++x) {
        p.Set(x, y0, light);
        p.Set(x, y1, dark);
    }
    // The sides are drawn after the top and bottom and so decide the corners: top right ends dark,
    // bottom left ends light.
    for (int y = y0; y <= y1; ++y) {
        p.Set(x0, y, light);
        p.Set(x1, y, dark);
    }
}

// The score screen's background: the side's colour along the top, boxes
// around the ratings, the casualty graphs and the hall of fame.
Picture Score_Background(bool soviet)
{
    Picture p(640, 400);
    Backdrop(p);
    int side = soviet ? SOVIET : ALLIED;
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 640; ++x) p.At(x, y) = Ramp16(side, 4 + y / 2);
    }
    uint8_t light = Ramp16(side, 13);
    uint8_t dark = Ramp16(side, 3);
    Frame_Box(p, 320, 40, 636, 112, light, dark);   // ratings and score
    Frame_Box(p, 264, 150, 636, 318, light, dark);  // casualties
    // The hall of fame, with its columns' headings over the title, above
    // the names (x 22), the missions (x 154) and the scores (x 190).
    Frame_Box(p, 16, 190, 250, 366, light, dark);
    Draw_Letters(p, "NAME", 22, 197, light);
    Draw_Letters(p, "MISSION", 142, 197, light);
    Draw_Letters(p, "SCORE", 196, 197, light);
    for (int x = 20; x <= 246; ++x) p.Set(x, 207, dark);
    Frame_Box(p, 350, 320, 636, 396, light, dark);  // money
    return p;
}

// The clock: a dial whose hand goes round in 30 steps.
std::vector<Picture> Clock_Frames()
{
    std::vector<Picture> frames;
    for (int f = 0; f < 30; ++f) {
        Picture p(32, 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // The centre 15.5 lies between the two middle pixels of a 32-pixel side, which
                // keeps the dial symmetrical.
                double r = std::hypot(x - 15.5, y - 15.5);
                if (r < 15 && r >= 13) p.At(x, y) = Ramp16(GREEN, 12);
                else if (r < 13) p.At(x, y) = Ramp16(GREEN, 2);
            }
        }
        // Each frame turns the hand by 12 degrees. Sine for x and minus cosine for y make frame 0
        // point straight up and the hand run clockwise; its length of 11 stays inside the rim,
        // which begins at 13.
        double angle = 2 * M_PI * f / 30;
        for (double t = 0; t < 11; t += 0.5) {
            p.Set(int(15.5 + t * std::sin(angle)), int(15.5 - t * std::cos(angle)), Ramp16(GREEN, 15));
        }
        frames.push_back(p);
    }
    return frames;
}

// A twinkling star of ten steps.
std::vector<Picture> Star_Frames(int phase)
{
    std::vector<Picture> frames;
    for (int f = 0; f < 10; ++f) {
        Picture p(24, 24);
        // The arms grow from 3 to 10 pixels and then snap back: with phase 0, frame 0 gives 3,
        // frame 5 gives 3 + 40 / 10 = 7 and frame 9 gives 3 + 72 / 10 = 10. From the centre at 12
        // the longest arm spans 2 to 22, inside the 24 pixels.
        int reach = 3 + (f + phase) % 10 * 8 / 10;
        for (int d = -reach; d <= reach; ++d) {
            // Brightest at the centre; from the eighth pixel out the level is held at the darkest
            // gold.
            uint8_t colour = Ramp16(GOLD, 8 - std::abs(d));
            p.Set(12 + d, 12, colour);
            p.Set(12, 12 + d, colour);
        }
        frames.push_back(p);
    }
    return frames;
}

// A casualty bar: frame n holds n steps of two pixels and an end cap of six.
std::vector<Picture> Bar_Frames(int ramp)
{
    std::vector<Picture> frames;
    for (int n = 0; n < 120; ++n) {
        // The last frame needs 2 * 119 + 6 = 244 columns, so more frames or a longer cap would
        // need a wider picture.
        Picture p(248, 16);
        int length = 2 * n;
        for (int y = 2; y < 14; ++y) {
            for (int x = 0; x < length; ++x) p.At(x, y) = Ramp16(ramp, 6 + (y < 8 ? y : 14 - y));
            for (int x = length; x < length + 6; ++x) p.At(x, y) = Ramp16(ramp, 15);
        }
        frames.push_back(p);
    }
    return frames;
}

// A coin that turns in 32 steps.
std::vector<Picture> Coin_Frames(int ramp)
{
    std::vector<Picture> frames;
    for (int f = 0; f < 32; ++f) {
        Picture p(40, 30);
        // The coin's half width goes from 15 face on to 1 edge on at frame 16, then back. The
        // added 1 keeps the division below away from zero and leaves a sliver two pixels wide.
        // Half a turn is enough, as both faces look alike.
        double half = 14 * std::fabs(std::cos(M_PI * f / 32)) + 1;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                double dx = (x - 19.5) / half;
                double dy = (y - 14.5) / 14;
                double d = dx * dx + dy * dy;
                if (d <= 1) p.At(x, y) = Ramp16(ramp, d > 0.7 ? 15 : 9);
            }
        }
        frames.push_back(p);
    }
    return frames;
}

// The multiplayer animation: rings that widen from the middle.
std::vector<Picture> Multiplayer_Frames()
{
    std::vector<Picture> frames;
    for (int f = 0; f < 12; ++f) {
        Picture p(320, 200);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 320; ++x) {
                double r = std::hypot(x - 160.0, y - 100.0);
                int ring = int(r) % 24;
                // Rings two pixels thick stand 24 apart and do not move; the frame's limit
                // uncovers them. Frame 1 reaches radius 20 and shows only the middle dot, frame 2
                // reaches 30 and adds the ring at 24.
                if (r < 10.0 * (f + 1) && ring < 2) p.At(x, y) = Ramp16(GOLD, 8);
            }
        }
        for (int x = 20; x < 300; ++x) p.At(x, 32) = Ramp16(GREEN, 12);
        frames.push_back(p);
    }
    return frames;
}

// A campaign map: land and sea revealed from left to right over the frames,
// the places to choose framed in the pulsing marker colour at the end.
std::vector<Picture> Campaign_Map_Frames(int side, int scenario)
{
    Picture land(320, 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Three waves add up to a height between -3 and 3; the scenario and the side shift two
            // of them, which gives the maps different coasts.
            double h = std::sin(x / 41.0 + scenario) + std::cos(y / 29.0 - side) + std::sin((x + y) / 67.0);
            // Above 0.2 is land, whose five shades top out at height 2. The water's span of 3.2,
            // from -3 to 0.2, is spread over its own five shades: height -1.4 gives int(1.6 * 4 /
            // 3.2) = 2, so SEA + 2.
            land.At(x, y) = h > 0.2 ? uint8_t(SEA + 5 + std::min(4, int(h * 2))) : uint8_t(SEA + int((h + 3) * 4 / 3.2));
        }
    }
    for (int r = 0; r < MAP_CHOICE_REGIONS; ++r) {
        const MapChoicePoint& corner = MapChoiceRegions[side][scenario][r];
        // An X of -1 ends the list of a map with fewer choices than the table has room for.
        if (corner.X == -1) break;
        for (int x = 0; x < MAP_CHOICE_WIDTH; ++x) {
            land.Set(corner.X + x, corner.Y, MARKER);
            land.Set(corner.X + x, corner.Y + MAP_CHOICE_HEIGHT - 1, MARKER);
        }
        for (int y = 0; y < MAP_CHOICE_HEIGHT; ++y) {
            land.Set(corner.X, corner.Y + y, MARKER);
            land.Set(corner.X + MAP_CHOICE_WIDTH - 1, corner.Y + y, MARKER);
        }
    }
    std::vector<Picture> frames;
    for (int f = 0; f < CAMPAIGN_MAP_FRAMES; ++f) {
        Picture p(320, 200);
        // With 20 frames each one uncovers 16 more columns, and the last reaches 320, so the whole
        // map is in view at the end. The frames around the choices are part of the land picture
        // and appear along with it.
        int reach = 320 * (f + 1) / CAMPAIGN_MAP_FRAMES;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < reach; ++x) p.At(x, y) = land.At(x, y);
        }
        frames.push_back(p);
    }
    return frames;
}

}  // namespace

std::array<uint8_t, 768> Score_Palette()
{
    // Entries that are not set below, such as the interface colours, keep their theater values.
    std::array<uint8_t, 768> p = Theater_Palette(0);
    auto set = [&](int i, int r, int g, int b) {
        p[size_t(i) * 3] = uint8_t(std::clamp(r, 0, 63));
        p[size_t(i) * 3 + 1] = uint8_t(std::clamp(g, 0, 63));
        p[size_t(i) * 3 + 2] = uint8_t(std::clamp(b, 0, 63));
    };
    for (int i = 0; i < 16; ++i) {
        set(GREEN + i, 4 + i, 14 + 3 * i, 4 + i);
        set(ALLIED + i, 4 + i, 8 + 2 * i, 16 + 3 * i);
        set(SOVIET + i, 16 + 3 * i, 4 + i, 4 + i);
    }
    for (int i = 0; i < 64; ++i) set(BACKDROP + i, 2 + i / 3, 3 + i / 3, 5 + i / 2);
    for (int i = 0; i < 9; ++i) set(GOLD + i, 30 + 4 * i, 22 + 4 * i, 4 + i);
    for (int i = 0; i < 5; ++i) set(233 + i, 40 + 5 * i, 40 + 5 * i, 8);
    for (int i = 0; i < 5; ++i) set(238 + i, 44 + 4 * i, 24 + 3 * i, 4);
    for (int i = 0; i < 5; ++i) set(SEA + i, 4, 8 + 3 * i, 20 + 5 * i);
    for (int i = 0; i < 5; ++i) set(SEA + 5 + i, 16 + 4 * i, 24 + 5 * i, 8 + 2 * i);
    set(MARKER, 63, 63, 63);
    set(255, 63, 63, 63);
    return p;
}

bool Write_Score_Art(const std::string& directory)
{
    const std::array<uint8_t, 768> palette = Score_Palette();
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        // Empty bytes count as a failed encoding: the name is reported and no file is written.
        if (bytes.empty()) {
            std::fprintf(stderr, "datakit: %s cannot be written\n", name.c_str());
            return false;
        }
        return Write_File(directory + "/" + name, bytes);
    };
    if (!write("ALIBACKH.PCX", Write_PCX(Score_Background(false), palette.data()))) return false;
    if (!write("SOVBACKH.PCX", Write_PCX(Score_Background(true), palette.data()))) return false;
    if (!write("TIMEHR.SHP", Key_Frames(Clock_Frames()))) return false;
    if (!write("HISC1-HR.SHP", Key_Frames(Star_Frames(0)))) return false;
    if (!write("HISC2-HR.SHP", Key_Frames(Star_Frames(5)))) return false;
    if (!write("BAR3BHR.SHP", Key_Frames(Bar_Frames(ALLIED)))) return false;
    if (!write("BAR3RHR.SHP", Key_Frames(Bar_Frames(SOVIET)))) return false;
    if (!write("CREDSAHR.SHP", Key_Frames(Coin_Frames(ALLIED)))) return false;
    if (!write("CREDSUHR.SHP", Key_Frames(Coin_Frames(SOVIET)))) return false;
    if (!write("MLTIPLYR.WSA", Write_Animation(Multiplayer_Frames(), 0, 0, false, palette.data()))) return false;
    for (int side = 0; side < 2; ++side) {
        for (int scenario = 0; scenario < MAP_CHOICE_SCENARIOS; ++scenario) {
            // The third and fourth letters are replaced by side and scenario: side 1 with scenario
            // 2 gives "MSSC.WSA".
            std::string name = "MSAA.WSA";
            name[2] = side == 1 ? 'S' : 'A';
            name[3] = char('A' + scenario);
            if (!write(name, Write_Animation(Campaign_Map_Frames(side, scenario), 0, 0, false, palette.data()))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace datakit
