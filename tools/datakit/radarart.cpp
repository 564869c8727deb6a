// The radar window's pictures, drawn by code: for each side the switching
// animation (42 frames: the shutters opening, the static of a jammed radar,
// the shutters closing) and the window's frame (2 frames: open, and with
// the map area blacked out), and the pulse's ring (8 frames).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "library/keyframe.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/radarart.h"
#include "tools/datakit/shapewriter.h"

namespace datakit {

namespace {

// The window's pictures are drawn at its left edge just below its top: the
// map area lies 16 pixels in and 6 down.
constexpr int AREA_X = 16;
constexpr int AREA_Y = 6;
constexpr int AREA = 128;
constexpr uint8_t BLACK = 12;

uint8_t Ramp(int ramp, int step) { return Ramp_Shade(ramp, step); }

uint32_t Hash(uint32_t a, uint32_t b)
{
    uint32_t h = a * 2654435761u ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return h;
}

// The steel panel around the map area with a bevelled edge and the side's
// colour along its top; the map area itself left transparent.
Picture Panel(int accent)
{
    Picture p(RADAR_ART_WIDTH, RADAR_ART_HEIGHT, Ramp(11, 7));
    for (int y = 0; y < p.Height; ++y) {
        for (int x = 0; x < p.Width; ++x) {
            int shade = 7 + static_cast<int>(Hash(uint32_t(x / 4), uint32_t(y / 4)) % 3);
            if (x < 2 || y < 2) shade = 12;
            if (x >= p.Width - 2 || y >= p.Height - 2) shade = 3;
            p.At(x, y) = Ramp(11, shade);
        }
    }
    for (int x = 4; x < p.Width - 4; ++x) p.At(x, 2) = p.At(x, 3) = Ramp(accent, 11);
    for (int y = AREA_Y - 1; y <= AREA_Y + AREA; ++y) {
        for (int x = AREA_X - 1; x <= AREA_X + AREA; ++x) {
            bool edge = y == AREA_Y - 1 || y == AREA_Y + AREA || x == AREA_X - 1 || x == AREA_X + AREA;
            p.At(x, y) = edge ? Ramp(11, 2) : 0;
        }
    }
    return p;
}

// The shutters over the map area, open by the fraction (0 closed, 1 open),
// with a green glow along their edges while they move.
void Shutters(Picture& p, double open, int accent)
{
    int half = AREA / 2;
    int covered = static_cast<int>(std::lround(half * (1.0 - open)));
    for (int y = 0; y < AREA; ++y) {
        bool top = y < covered;
        bool bottom = y >= AREA - covered;
        for (int x = 0; x < AREA; ++x) {
            uint8_t colour = 0;
            if (top || bottom) {
                int stripe = ((top ? y : AREA - 1 - y) / 6) % 2;
                colour = Ramp(accent, 4 + stripe * 3 + static_cast<int>(Hash(uint32_t(x), uint32_t(y)) % 2));
            } else if (open < 1.0 && (y == covered || y == AREA - covered - 1)) {
                colour = Ramp(2, 13);
            }
            p.At(AREA_X + x, AREA_Y + y) = colour;
        }
    }
}

// The static of a jammed radar over the whole map area.
void Static(Picture& p, int frame)
{
    for (int y = 0; y < AREA; ++y) {
        for (int x = 0; x < AREA; ++x) {
            uint32_t h = Hash(uint32_t(x + 131 * frame), uint32_t(y * 7 + frame));
            p.At(AREA_X + x, AREA_Y + y) = (h & 3) == 0 ? BLACK : Ramp(0, static_cast<int>(h % 16));
        }
    }
}

std::vector<uint8_t> Key_Frames(const std::vector<Picture>& frames)
{
    return Write_Keyframes(frames, std::vector<FrameKind>(frames.size(), FrameKind::KEY));
}

std::vector<uint8_t> Activation_Shape(int accent)
{
    std::vector<Picture> frames;
    for (int frame = 0; frame < RADAR_ACTIVATION_FRAMES; ++frame) {
        Picture p = Panel(accent);
        if (frame <= 21) {
            Shutters(p, frame / 21.0, accent);
        } else if (frame <= 25) {
            Static(p, frame);
        } else {
            Shutters(p, (41 - frame) / 16.0, accent);
        }
        frames.push_back(p);
    }
    return Key_Frames(frames);
}

std::vector<uint8_t> Frame_Shape(int accent)
{
    std::vector<Picture> frames;
    for (int frame = 0; frame < RADAR_FRAME_FRAMES; ++frame) {
        Picture p = Panel(accent);
        if (frame == 1) {
            for (int y = 0; y < AREA; ++y) {
                for (int x = 0; x < AREA; ++x) p.At(AREA_X + x, AREA_Y + y - 1) = BLACK;
            }
        }
        frames.push_back(p);
    }
    return Key_Frames(frames);
}

// A ring that widens over the map area.
std::vector<uint8_t> Pulse_Shape()
{
    std::vector<Picture> frames;
    for (int frame = 0; frame < RADAR_PULSE_FRAMES; ++frame) {
        Picture p(AREA, AREA + 6, 0);
        double radius = 8.0 + frame * 9.0;
        for (int y = 0; y < p.Height; ++y) {
            for (int x = 0; x < p.Width; ++x) {
                double d = std::hypot(x - AREA / 2.0, y - 6 - AREA / 2.0);
                if (std::fabs(d - radius) < 1.5) p.At(x, y) = Ramp(2, 15 - frame);
            }
        }
        frames.push_back(p);
    }
    return Key_Frames(frames);
}

bool Write_Checked(const std::string& path, const std::vector<uint8_t>& shape, int frames)
{
    if (shape.empty() || Keyframe_Count(shape.data()) != frames) {
        std::fprintf(stderr, "datakit: %s does not read back\n", path.c_str());
        return false;
    }
    return Write_File(path, shape);
}

}  // namespace

bool Write_Radar_Shapes(const std::string& directory)
{
    // The Allied pictures in blue, the Soviet ones in red.
    return Write_Checked(directory + "/NATORADR.SHP", Activation_Shape(3), RADAR_ACTIVATION_FRAMES) &&
           Write_Checked(directory + "/USSRRADR.SHP", Activation_Shape(1), RADAR_ACTIVATION_FRAMES) &&
           Write_Checked(directory + "/NRADRFRM.SHP", Frame_Shape(3), RADAR_FRAME_FRAMES) &&
           Write_Checked(directory + "/URADRFRM.SHP", Frame_Shape(1), RADAR_FRAME_FRAMES) &&
           Write_Checked(directory + "/PULSE.SHP", Pulse_Shape(), RADAR_PULSE_FRAMES);
}

}  // namespace datakit
