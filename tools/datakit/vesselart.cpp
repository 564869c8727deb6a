#include "tools/datakit/vesselart.h"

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
// Hulls are drawn in the house colours (the remap range) with grey decks.
constexpr int REMAP_RAMP = 4;
constexpr int GREY_RAMP = 0;
constexpr int PICTURE = 48;

uint8_t Shade(int ramp, int step) { return Ramp_Shade(ramp, step); }

// One ship type: its name, the hull's half length and half width in pixels.
struct Hull {
    const char* Name;
    double Length;
    double Width;
};
const Hull Hulls[] = {
    {"SS", 15, 3.5}, {"DD", 18, 5}, {"CA", 22, 6}, {"LST", 16, 7}, {"PT", 12, 4},
};

// Frame f of a 16-direction set faces f sixteenths of a turn
// counter-clockwise from north, as the game picks its frames.
void Direction(int frame, double& dx, double& dy)
{
    double angle = -frame * 2 * Pi / 16;
    dx = std::sin(angle);
    dy = -std::cos(angle);
}

// A hull pointed at the bow: a box whose width narrows over its front
// third, facing (dx, dy), with a lighter deck inside.
void Draw_Hull(Picture& p, const Hull& hull, double dx, double dy)
{
    double c = PICTURE / 2.0;
    for (int y = 0; y < p.Height; ++y) {
        for (int x = 0; x < p.Width; ++x) {
            double rx = x + 0.5 - c;
            double ry = y + 0.5 - c;
            double along = rx * dx + ry * dy;
            double across = std::fabs(rx * -dy + ry * dx);
            if (std::fabs(along) > hull.Length) continue;
            double width = hull.Width;
            double bow = hull.Length / 3;
            if (along > hull.Length - bow) width *= (hull.Length - along) / bow;
            if (across > width) continue;
            bool edge = across > width - 1.2 || std::fabs(along) > hull.Length - 1.2;
            p.At(x, y) = edge ? Shade(REMAP_RAMP, 10) : Shade(GREY_RAMP, 9);
        }
    }
}

std::vector<uint8_t> Key_Frames(const std::vector<Picture>& frames)
{
    return Write_Keyframes(frames, std::vector<FrameKind>(frames.size(), FrameKind::KEY));
}

bool Write_Checked(const std::string& path, const std::vector<Picture>& frames)
{
    std::vector<uint8_t> shape = Key_Frames(frames);
    if (shape.empty() || Keyframe_Count(shape.data()) != int(frames.size())) {
        std::fprintf(stderr, "datakit: %s does not read back\n", path.c_str());
        return false;
    }
    return Write_File(path, shape);
}

}  // namespace

bool Write_Vessel_Shapes(const std::string& directory)
{
    for (const Hull& hull : Hulls) {
        std::vector<Picture> frames;
        if (std::string(hull.Name) == "LST") {
            // One picture, bow north, then the ramp at the stern lowered a
            // stage further in each frame.
            for (int stage = 0; stage < LANDING_CRAFT_FRAMES; ++stage) {
                Picture p(PICTURE, PICTURE);
                Draw_Hull(p, hull, 0, -1);
                int ramp = stage * 2;
                for (int k = 0; k < ramp; ++k) {
                    for (int x = -4; x <= 4; ++x) p.Set(PICTURE / 2 + x, PICTURE / 2 + int(hull.Length) + k, Shade(GREY_RAMP, 13));
                }
                frames.push_back(p);
            }
        } else {
            for (int frame = 0; frame < VESSEL_DIRECTION_FRAMES; ++frame) {
                Picture p(PICTURE, PICTURE);
                double dx, dy;
                Direction(frame, dx, dy);
                Draw_Hull(p, hull, dx, dy);
                frames.push_back(p);
            }
        }
        if (!Write_Checked(directory + "/" + hull.Name + ".SHP", frames)) return false;
    }
    return true;
}

}  // namespace datakit
