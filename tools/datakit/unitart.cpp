/*
 * Draws the pictures of each vehicle in VehicleShapeTable from boxes and lines and writes them as
 * shape files, one for the frames and one for the icon. Frames_Of composes the frame list, 32
 * bodies first and then the extra frames the entry's VehicleExtra calls for. Direction turns a
 * frame number into a unit vector, along which the bodies, turrets, dishes and icons are drawn.
 * Each finished list passes through Key_Frames to Write_Checked, which compares the encoded frame
 * count with the expected one before the file is written.
 */
#include "tools/datakit/unitart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "library/keyframe.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/shapewriter.h"

namespace datakit {

// Frames has to agree with what Frames_Of builds for the Extra: 32 bodies plus 32 turrets make 64,
// plus 6 door frames 38, plus 8 dish steps 40, and plus 64 harvesting and 15 unloading frames 111.
// The order matters too, since an entry's position sets the number of marks on its icon.
const std::vector<VehicleShape> VehicleShapeTable = {
    {"4TNK", 30, 64, VehicleExtra::TURRET},      {"3TNK", 28, 64, VehicleExtra::TURRET},
    {"2TNK", 26, 64, VehicleExtra::TURRET},      {"1TNK", 24, 64, VehicleExtra::TURRET},
    {"APC", 24, 38, VehicleExtra::DOOR},         {"MNLY", 24, 38, VehicleExtra::DOOR},
    {"JEEP", 20, 64, VehicleExtra::TURRET},      {"HARV", 30, 111, VehicleExtra::HARVEST},
    {"ARTY", 24, 32, VehicleExtra::NONE},        {"MRJ", 24, 64, VehicleExtra::DISH32},
    {"MGG", 26, 40, VehicleExtra::DISH8},        {"MCV", 30, 32, VehicleExtra::NONE},
    {"V2RL", 28, 64, VehicleExtra::EMPTY_RACK},  {"TRUK", 24, 32, VehicleExtra::NONE},
};

namespace {

constexpr double Pi = 3.14159265358979323846;
// The house colours are the remap range 80..95: bodies are drawn in it so
// that every house shows its own.
constexpr int REMAP_RAMP = 4;
constexpr int GREY_RAMP = 0;

uint8_t Shade(int ramp, int step) { return Ramp_Shade(ramp, step); }

// Frame f of a 32-facing set faces f thirty-seconds of a turn
// counter-clockwise from north, as the game picks its frames.
void Direction(int frame, double& dx, double& dy)
{
    // Picture y grows downwards, so frame 0 gives (0, -1), straight up, and frame 8 gives (-1, 0),
    // to the left.
    double angle = -frame * 2 * Pi / 32;
    dx = std::sin(angle);
    dy = -std::cos(angle);
}

// A box of the given half length and half width turned to face (dx, dy).
void Box(Picture& p, double cx, double cy, double dx, double dy, double length, double width, uint8_t colour)
{
    for (int y = 0; y < p.Height; ++y) {
        for (int x = 0; x < p.Width; ++x) {
            // The half pixel tests each pixel at its centre. The offset from the box's centre is
            // then split into a part along the facing and a part across it, so a turned box needs
            // no corner arithmetic.
            double rx = x + 0.5 - cx;
            double ry = y + 0.5 - cy;
            double along = rx * dx + ry * dy;
            double across = rx * -dy + ry * dx;
            if (std::fabs(along) <= length && std::fabs(across) <= width) p.At(x, y) = colour;
        }
    }
}

void Line(Picture& p, double x0, double y0, double x1, double y1, uint8_t colour)
{
    // The added 1 keeps steps above zero, so a line whose ends coincide still draws its point and
    // the division below is defined.
    int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        p.Set(int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), colour);
    }
}

Picture Body(const VehicleShape& shape, int facing, int variant)
{
    Picture p(shape.Size, shape.Size);
    double dx, dy;
    Direction(facing, dx, dy);
    double c = shape.Size / 2.0;
    double length = shape.Size * 0.4;
    double width = shape.Size * 0.28;
    // The boxes are painted over one another, so their order counts: the full hull first, then an
    // interior 2 pixels smaller on each side that leaves the first as a border, then the front
    // strip. At size 24 the hull's half length is 9.6 and its half width 6.72.
    Box(p, c, c, dx, dy, length, width, Shade(REMAP_RAMP, 9));
    Box(p, c, c, dx, dy, length - 2, width - 2, Shade(REMAP_RAMP, 6));
    // The front is lighter, so that the facing shows.
    Box(p, c + dx * (length - 2), c + dy * (length - 2), dx, dy, 1.5, width - 2, Shade(REMAP_RAMP, 12));
    // Variant 0 carries the line along the hull and variant 1 leaves it out; Frames_Of asks for
    // variant 1 in the second set of 32.
    if (shape.Extra == VehicleExtra::EMPTY_RACK && variant == 0) {
        Line(p, c - dx * length * 0.6, c - dy * length * 0.6, c + dx * length * 0.8, c + dy * length * 0.8,
             Shade(GREY_RAMP, 14));
    }
    return p;
}

Picture Turret(const VehicleShape& shape, int facing)
{
    Picture p(shape.Size, shape.Size);
    double dx, dy;
    Direction(facing, dx, dy);
    double c = shape.Size / 2.0;
    Box(p, c, c, dx, dy, shape.Size * 0.14, shape.Size * 0.14, Shade(REMAP_RAMP, 11));
    // The barrel reaches past the hull, so it shows over the body: at size 24 it is 10.8 pixels
    // long against a half length of 9.6.
    Line(p, c, c, c + dx * shape.Size * 0.45, c + dy * shape.Size * 0.45, Shade(GREY_RAMP, 3));
    return p;
}

Picture Dish(const VehicleShape& shape, int step, int steps)
{
    Picture p(shape.Size, shape.Size);
    double dx, dy;
    // Scales a step to the 32 facings: step 3 of 8 becomes facing 12, while with 32 steps the
    // number stays as it is.
    Direction(step * 32 / steps, dx, dy);
    double c = shape.Size / 2.0;
    Line(p, c - dx * 5, c - dy * 5, c + dx * 5, c + dy * 5, Shade(GREY_RAMP, 14));
    p.Set(int(c), int(c), Shade(GREY_RAMP, 2));
    return p;
}

std::vector<Picture> Frames_Of(const VehicleShape& shape)
{
    std::vector<Picture> frames;
    for (int facing = 0; facing < 32; ++facing) frames.push_back(Body(shape, facing, 0));
    // Each case must push one frame, since the loop ends only when the list reaches shape.Frames.
    // n counts from the first frame after the bodies.
    while (int(frames.size()) < shape.Frames) {
        int n = int(frames.size()) - 32;
        switch (shape.Extra) {
        case VehicleExtra::TURRET: frames.push_back(Turret(shape, n)); break;
        case VehicleExtra::DISH8: frames.push_back(Dish(shape, n, 8)); break;
        case VehicleExtra::DISH32: frames.push_back(Dish(shape, n, 32)); break;
        case VehicleExtra::EMPTY_RACK: frames.push_back(Body(shape, n, 1)); break;
        case VehicleExtra::DOOR: {
            // Doors open at the body facing 32 (frames 32..34) or 224
            // (35..37): the stage widens the gap at the back.
            Picture p = Body(shape, n < 3 ? 28 : 4, 0);
            // Stages 0, 1 and 2 clear 1, 3 and 5 pixels, centred on the picture's middle column
            // and 4 rows up from its bottom edge.
            int stage = n % 3;
            for (int k = 0; k <= stage * 2; ++k) p.Set(shape.Size / 2 - stage + k, shape.Size - 4, 0);
            frames.push_back(p);
            break;
        }
        case VehicleExtra::HARVEST: {
            // Eight harvesting stages for each of eight directions, then
            // fifteen unloading stages.
            Picture p = n < 64 ? Body(shape, (n / 8) * 4, 0) : Body(shape, 8, 0);
            // For n = 13 the body faces 4 and the stage is 5, which puts the mark at 5 % 4 - 2 =
            // -1 from the middle row. The mark repeats its path every four stages.
            int stage = n < 64 ? n % 8 : n - 64;
            p.Set(shape.Size / 2, shape.Size / 2 + (stage % 4) - 2, Shade(GREY_RAMP, 15));
            frames.push_back(p);
            break;
        }
        case VehicleExtra::NONE: frames.push_back(Body(shape, n % 32, 0)); break;
        }
    }
    return frames;
}

// Entry 0 gets one mark and the table's last, entry 13, gets fourteen, ending at x = 43. The
// 64-pixel width has room for marks up to index 19.
Picture Icon(int index)
{
    Picture p(64, 48, Shade(GREY_RAMP, 3));
    double dx, dy;
    Direction(28, dx, dy);
    Box(p, 32, 26, dx, dy, 18, 10, Shade(REMAP_RAMP, 9));
    // A row of marks tells the types apart at a glance.
    for (int k = 0; k <= index; ++k) p.Set(4 + 3 * k, 44, Shade(GREY_RAMP, 15));
    return p;
}

std::vector<uint8_t> Key_Frames(const std::vector<Picture>& frames)
{
    return Write_Keyframes(frames, std::vector<FrameKind>(frames.size(), FrameKind::KEY));
}

bool Write_Checked(const std::string& path, const std::vector<uint8_t>& shape, int frames)
{
    // The empty test comes first because Keyframe_Count reads from the data. The count is checked
    // against the caller's number, so a frame list of the wrong length is caught as well as a
    // failed encoding.
    if (shape.empty() || Keyframe_Count(shape.data()) != frames) {
        std::fprintf(stderr, "datakit: %s does not read back\n", path.c_str());
        return false;
    }
    return Write_File(path, shape);
}

}  // namespace

bool Write_Vehicle_Shapes(const std::string& directory)
{
    int index = 0;
    for (const VehicleShape& shape : VehicleShapeTable) {
        std::string name = shape.Name;
        // The first failure ends the whole run; files written before it stay in the directory.
        if (!Write_Checked(directory + "/" + name + ".SHP", Key_Frames(Frames_Of(shape)), shape.Frames)) return false;
        if (!Write_Checked(directory + "/" + name + "ICON.SHP", Key_Frames({Icon(index)}), 1)) return false;
        ++index;
    }
    // The shared turrets: the separate turret, the missile launcher and the
    // gun, 32 facings each; the wake in a few stages.
    static const char* const turrets[3] = {"TURR", "SSAM", "MGUN"};
    for (const char* name : turrets) {
        // A stand-alone entry, used because Turret takes its picture size from a VehicleShape. The
        // three files get the same pictures under different names.
        VehicleShape shape{name, 24, 32, VehicleExtra::NONE};
        std::vector<Picture> frames;
        for (int facing = 0; facing < 32; ++facing) frames.push_back(Turret(shape, facing));
        if (!Write_Checked(directory + "/" + name + ".SHP", Key_Frames(frames), 32)) return false;
    }
    VehicleShape wake{"WAKE", 24, 32, VehicleExtra::NONE};
    std::vector<Picture> wakes;
    // The wake borrows Dish's turning line at 32 steps, which gives the 32 frames the check below
    // expects.
    for (int facing = 0; facing < 32; ++facing) wakes.push_back(Dish(wake, facing, 32));
    return Write_Checked(directory + "/WAKE.SHP", Key_Frames(wakes), 32);
}

}  // namespace datakit
