#include "tools/datakit/aircraftart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "library/keyframe.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/shapewriter.h"

namespace datakit {

namespace {

constexpr double Pi = 3.14159265358979323846;
// Bodies are drawn in the house remap range so that each house shows its
// own; the rotors and the canopy in greys.
constexpr int REMAP_RAMP = 4;
constexpr int GREY_RAMP = 0;

struct AircraftShape {
    const char* Name;
    int Size;
    int Frames;  // rotation frames; helicopters add four door stages
    bool Plane;
};
const AircraftShape AircraftShapeTable[] = {
    {"TRAN", 36, 32, false}, {"BADR", 48, 16, true}, {"U2", 36, 16, true},   {"MIG", 32, 16, true},
    {"YAK", 32, 16, true},   {"HELI", 32, 32, false}, {"HIND", 32, 32, false},
};
constexpr int DOOR_FRAMES = 4;
constexpr int ROTOR_FRAMES = 12;

uint8_t Shade(int ramp, int step) { return Ramp_Shade(ramp, step); }

// Frame f of an n-frame set faces f n-ths of a turn counter-clockwise from
// north, as the game picks its frames.
void Direction(int frame, int frames, double& dx, double& dy)
{
    double angle = -frame * 2 * Pi / frames;
    dx = std::sin(angle);
    dy = -std::cos(angle);
}

// A box of the given half length and half width turned to face (dx, dy).
void Box(Picture& p, double cx, double cy, double dx, double dy, double length, double width, uint8_t colour)
{
    for (int y = 0; y < p.Height; ++y) {
        for (int x = 0; x < p.Width; ++x) {
            double rx = x + 0.5 - cx;
            double ry = y + 0.5 - cy;
            double along = rx * dx + ry * dy;
            double across = rx * -dy + ry * dx;
            if (std::fabs(along) <= length && std::fabs(across) <= width) p.At(x, y) = colour;
        }
    }
}

Picture Body(const AircraftShape& shape, int frame, int frames, int door)
{
    Picture p(shape.Size, shape.Size);
    double dx, dy;
    Direction(frame, frames, dx, dy);
    const double c = shape.Size / 2.0;
    const double s = shape.Size;
    if (shape.Plane) {
        // Fuselage, wings a little behind the middle, and the tail plane.
        Box(p, c, c, dx, dy, s * 0.42, s * 0.07, Shade(REMAP_RAMP, 9));
        Box(p, c - dx * s * 0.05, c - dy * s * 0.05, dx, dy, s * 0.08, s * 0.40, Shade(REMAP_RAMP, 7));
        Box(p, c - dx * s * 0.36, c - dy * s * 0.36, dx, dy, s * 0.04, s * 0.16, Shade(REMAP_RAMP, 7));
        Box(p, c + dx * s * 0.34, c + dy * s * 0.34, dx, dy, s * 0.05, s * 0.04, Shade(GREY_RAMP, 14));
    } else {
        // Cabin forward, tail boom behind, a light canopy at the nose.
        Box(p, c + dx * s * 0.05, c + dy * s * 0.05, dx, dy, s * 0.22, s * 0.14, Shade(REMAP_RAMP, 9));
        Box(p, c - dx * s * 0.28, c - dy * s * 0.28, dx, dy, s * 0.16, s * 0.03, Shade(REMAP_RAMP, 6));
        Box(p, c + dx * s * 0.22, c + dy * s * 0.22, dx, dy, s * 0.05, s * 0.08, Shade(GREY_RAMP, 14));
        // The door stands open wider with each stage.
        for (int k = 0; k < door; ++k) p.Set(int(c) + 4 + k, int(c) + 1, Shade(GREY_RAMP, 2));
    }
    return p;
}

// Frames 0..3 a blurred disc for the air, 4..11 a pair of blades in eight
// angles for the ground.
Picture Rotor(int frame, int size)
{
    Picture p(size, size);
    const double c = size / 2.0;
    if (frame < 4) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                double rx = x + 0.5 - c;
                double ry = (y + 0.5 - c) * 2;
                double r = std::sqrt(rx * rx + ry * ry);
                if (r <= c - 1 && ((x + y + frame) % 4) == 0) p.At(x, y) = Shade(GREY_RAMP, 12);
            }
        }
    } else {
        double dx, dy;
        Direction((frame - 4) * 2, 16, dx, dy);
        Box(p, c, c, dx, dy * 0.5, c - 1, 0.8, Shade(GREY_RAMP, 4));
        Box(p, c, c, -dy, dx * 0.5, c - 1, 0.8, Shade(GREY_RAMP, 4));
    }
    return p;
}

bool Write_Checked(const std::string& path, const std::vector<Picture>& frames)
{
    std::vector<uint8_t> shape = Write_Keyframes(frames, std::vector<FrameKind>(frames.size(), FrameKind::KEY));
    if (shape.empty() || Keyframe_Count(shape.data()) != int(frames.size())) {
        std::fprintf(stderr, "datakit: %s does not read back\n", path.c_str());
        return false;
    }
    return Write_File(path, shape);
}

}  // namespace

bool Write_Aircraft_Shapes(const std::string& directory)
{
    for (const AircraftShape& shape : AircraftShapeTable) {
        std::vector<Picture> frames;
        for (int frame = 0; frame < shape.Frames; ++frame) frames.push_back(Body(shape, frame, shape.Frames, 0));
        if (!shape.Plane) {
            for (int stage = 0; stage < DOOR_FRAMES; ++stage) frames.push_back(Body(shape, 0, shape.Frames, stage + 1));
        }
        if (!Write_Checked(directory + "/" + shape.Name + ".SHP", frames)) return false;
    }
    for (const char* name : {"LROTOR", "RROTOR"}) {
        std::vector<Picture> frames;
        for (int frame = 0; frame < ROTOR_FRAMES; ++frame) frames.push_back(Rotor(frame, 30));
        if (!Write_Checked(directory + "/" + name + ".SHP", frames)) return false;
    }
    return true;
}

}  // namespace datakit
