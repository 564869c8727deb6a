// The shapes of the effects, drawn by code: every animation type's shape
// (and the theater variants of those that have them), the projectile images
// the rules name, and the tesla coil's lightning.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "library/keyframe.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/effectart.h"
#include "tools/datakit/shapewriter.h"

namespace datakit {

// Name, picture size, frames, style and colour ramp of each shape file. The
// frame counts cover what the animation table indexes: the biggest frame,
// the loop bounds, the first frame plus the stages of each facing.
const std::vector<EffectShape> AnimShapeTable = {
    {"FBALL1", 67, 18, EffectStyle::BLAST, 7},    {"FB2", 24, 8, EffectStyle::BLAST, 4},
    {"FRAG1", 45, 14, EffectStyle::BLAST, 8},     {"VEH-HIT1", 30, 14, EffectStyle::BLAST, 7},
    {"VEH-HIT2", 21, 10, EffectStyle::BLAST, 4},  {"VEH-HIT3", 19, 12, EffectStyle::BLAST, 7},
    {"ART-EXP1", 41, 16, EffectStyle::BLAST, 8},  {"NAPALM1", 21, 16, EffectStyle::BLAST, 1},
    {"NAPALM2", 41, 16, EffectStyle::BLAST, 1},   {"NAPALM3", 78, 16, EffectStyle::BLAST, 1},
    {"SMOKEY", 24, 10, EffectStyle::SMOKE, 0},    {"PIFF", 13, 6, EffectStyle::BLAST, 0},
    {"PIFFPIFF", 20, 8, EffectStyle::BLAST, 0},   {"FIRE3", 23, 16, EffectStyle::FIRE, 7},
    {"FIRE2", 23, 16, EffectStyle::FIRE, 7},      {"FIRE1", 23, 16, EffectStyle::FIRE, 1},
    {"FIRE4", 8, 16, EffectStyle::FIRE, 4},       {"GUNFIRE", 16, 2, EffectStyle::FLASH, 4},
    {"SMOKE_M", 28, 80, EffectStyle::SMOKE, 0},   {"BURN-S", 11, 64, EffectStyle::FIRE, 7},
    {"BURN-M", 14, 64, EffectStyle::FIRE, 7},     {"BURN-L", 23, 64, EffectStyle::FIRE, 1},
    {"SAMFIRE", 55, 144, EffectStyle::MUZZLE, 7}, {"MINIGUN", 18, 48, EffectStyle::MUZZLE, 4},
    {"SMOKLAND", 32, 92, EffectStyle::SMOKE, 14}, {"DEVIATOR", 48, 16, EffectStyle::BOX, 5},
    {"DOLLAR", 48, 16, EffectStyle::BOX, 2},      {"EARTH", 48, 16, EffectStyle::BOX, 8},
    {"EMPULSE", 48, 16, EffectStyle::BOX, 6},     {"INVUN", 48, 16, EffectStyle::BOX, 1},
    {"MINE", 48, 16, EffectStyle::BOX, 11},       {"RAPID", 48, 16, EffectStyle::BOX, 4},
    {"STEALTH2", 48, 16, EffectStyle::BOX, 13},   {"MISSILE2", 48, 16, EffectStyle::BOX, 7},
    {"MOVEFLSH", 24, 8, EffectStyle::RING, 0},    {"FLMSPT", 42, 100, EffectStyle::FLAME, 7},
    {"ELECTRO", 16, 8, EffectStyle::SPARK, 6},    {"PARACH", 32, 16, EffectStyle::CHUTE, 0},
    {"ELECTDOG", 17, 8, EffectStyle::SPARK, 6},   {"CORPSE1", 24, 4, EffectStyle::CORPSE, 8},
    {"CORPSE2", 24, 4, EffectStyle::CORPSE, 10},  {"CORPSE3", 24, 4, EffectStyle::CORPSE, 12},
    {"SPUTDOOR", 42, 20, EffectStyle::DOOR, 11},  {"ATOMSFX", 72, 28, EffectStyle::BLAST, 4},
    {"CHRONBOX", 48, 16, EffectStyle::BOX, 3},    {"GPSBOX", 48, 16, EffectStyle::BOX, 6},
    {"INVULBOX", 48, 16, EffectStyle::BOX, 1},    {"PARABOX", 48, 16, EffectStyle::BOX, 0},
    {"SONARBOX", 48, 16, EffectStyle::BOX, 3},    {"TWINKLE1", 8, 6, EffectStyle::TWINKLE, 0},
    {"TWINKLE2", 8, 6, EffectStyle::TWINKLE, 4},  {"TWINKLE3", 8, 6, EffectStyle::TWINKLE, 6},
    {"FLAK", 8, 10, EffectStyle::BLAST, 0},       {"H2O_EXP1", 64, 12, EffectStyle::BLAST, 3},
    {"H2O_EXP2", 40, 12, EffectStyle::BLAST, 3},  {"H2O_EXP3", 32, 12, EffectStyle::BLAST, 6},
    {"ARMOR", 48, 16, EffectStyle::BOX, 11},      {"SPEED", 48, 16, EffectStyle::BOX, 2},
    {"FPOWER", 48, 16, EffectStyle::BOX, 1},      {"TQUAKE", 48, 16, EffectStyle::BOX, 8},
};

// Shapes that get a .TEM, .SNO and .INT file besides their .SHP. Each name must be spelled as in
// AnimShapeTable, where Write_Effect_Shapes looks for it.
const char* const TheaterAnimShapes[5] = {"MOVEFLSH", "ELECTRO", "CORPSE1", "CORPSE2", "CORPSE3"};

// The projectile images: those that turn have 32 facings (frame 0 north,
// counting counter-clockwise), the others one picture.
const std::vector<ProjectileImage> ProjectileImageTable = {
    {"120MM", 1, 12, 7},  {"50CAL", 1, 8, 4},   {"V2", 32, 24, 11},    {"DRAGON", 32, 16, 0},
    {"BOMB", 1, 10, 14},  {"BOMBLET", 1, 7, 8}, {"PARABOMB", 1, 16, 11}, {"FB1", 1, 16, 7},
    {"MISSILE", 32, 18, 0}, {"ATOMICUP", 1, 24, 4}, {"ATOMICDN", 1, 24, 4},
};

namespace {

constexpr double Pi = 3.14159265358979323846;

uint8_t Shade(int ramp, int step) { return Ramp_Shade(ramp, step); }

// A small hash for repeatable flicker.
uint32_t Hash(uint32_t a, uint32_t b)
{
    // Unsigned arithmetic wraps by definition, so equal inputs give equal bits and a rebuilt shape
    // has the same flicker as before.
    uint32_t h = a * 2654435761u ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return h;
}

// Fills a circle that is brightest in the middle. The distance is taken from pixel centres, and
// pixels outside the radius keep what was drawn before, so discs can overlap.
void Disc(Picture& p, double cx, double cy, double r, int ramp, int bright)
{
    for (int y = 0; y < p.Height; ++y) {
        for (int x = 0; x < p.Width; ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // The shade drops by up to six steps toward the rim: with a radius of 10, a pixel 5
            // away is 3 steps darker. The lower limit of 1 keeps a tiny radius from dividing by
            // zero.
            if (d <= r) p.At(x, y) = Shade(ramp, bright - int(6.0 * d / std::max(r, 1.0)));
        }
    }
}

void Line(Picture& p, double x0, double y0, double x1, double y1, uint8_t colour)
{
    // One step more than the longer axis needs, so neighbouring points are less than a pixel apart
    // and the line has no gaps. It also keeps the division below valid when both ends coincide.
    int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        p.Set(int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), colour);
    }
}

Picture Blast(int size, int frame, int frames, int ramp)
{
    Picture p(size, size);
    // The ball reaches full size within the first third of the frames: with 18 frames, frame 0 has
    // a sixth of the radius and frame 5 all of it.
    double grow = std::min(1.0, (frame + 1) * 3.0 / frames);
    // The remaining two thirds dim it. With 18 frames, frame 6 is still at full brightness, frame
    // 12 at half (shade 7 in the centre) and frame 17 at about a twelfth (shade 1).
    double fade = frame * 3 >= frames ? 1.0 - double(frame * 3 - frames) / (2.0 * frames) : 1.0;
    double r = (size / 2.0 - 1) * grow;
    Disc(p, size / 2.0, size / 2.0, r, ramp, int(15 * fade));
    // Debris specks beyond the fireball.
    for (int i = 0; i < size / 3; ++i) {
        // Size and frame both go into the seed, so the specks jump from frame to frame and differ
        // between shapes of different sizes.
        uint32_t h = Hash(uint32_t(size * 131 + i), uint32_t(frame));
        double angle = (h % 360) * Pi / 180;
        // Between 0.6 and 1.09 of the current radius, so some specks lie on the ball and others
        // just past its rim.
        double reach = r * (0.6 + (h >> 9) % 50 / 100.0);
        p.Set(int(size / 2.0 + std::cos(angle) * reach), int(size / 2.0 + std::sin(angle) * reach), Shade(0, 8));
    }
    return p;
}

// Draws a row of flame tongues standing on the bottom edge. Their places are fixed while their
// heights change with the frame, which makes the fire flicker.
Picture Fire(int size, int frame, int ramp)
{
    Picture p(size, size);
    // A picture of 23 pixels gets 4 tongues; one of 8 would get 1 and is raised to 2.
    int tongues = std::max(2, size / 5);
    for (int t = 0; t < tongues; ++t) {
        double x = (t + 0.5) * size / tongues;
        // From 40 to 99 percent of the picture's height; for size 23 that is 9 to 22 rows.
        int height = int(size * (0.4 + (Hash(uint32_t(t), uint32_t(frame)) % 60) / 100.0));
        for (int y = 0; y < height; ++y) {
            // Half the tongue's share of the width at the base, narrowing evenly toward the tip.
            double half = (size / double(tongues)) * 0.5 * (1.0 - double(y) / height);
            for (int dx = -int(half); dx <= int(half); ++dx) {
                // Row y counts up from the bottom, and the shade falls from 15 at the base to no
                // less than 6 at the tip.
                p.Set(int(x) + dx, size - 1 - y, Shade(ramp, 15 - y * 10 / std::max(height, 1)));
            }
        }
    }
    return p;
}

Picture Smoke(int size, int frame, int frames, int ramp)
{
    Picture p(size, size);
    for (int puff = 0; puff < 4; ++puff) {
        // The four puffs are a quarter of a rise apart, and each rises four times over the whole
        // shape. The phase after the last frame would equal that of frame 0, so the full sequence
        // loops without a jump.
        double phase = std::fmod(double(frame) / frames * 4 + puff * 0.25, 1.0);
        double cy = size - 1 - phase * (size - 2);
        double cx = size / 2.0 + std::sin(phase * 2 * Pi + puff) * size / 6.0;
        // A puff widens and darkens as it climbs: its centre shade goes from 9 at the bottom to 5
        // at the top.
        Disc(p, cx, cy, 2 + size / 6.0 * (0.5 + phase), ramp, 9 - int(phase * 5));
    }
    return p;
}

// A flash at the edge of the picture toward a facing (0 north, then eighths
// clockwise), brightest at the start of each block.
Picture Muzzle(int size, int frame, int per_facing, int ramp)
{
    Picture p(size, size);
    // Frames are grouped by facing. With 18 per facing, frame 40 is step 4 of block 2, which
    // points east.
    int block = frame / per_facing;
    int step = frame % per_facing;
    double angle = block * Pi / 4;
    double reach = size / 2.0 - 2;
    double cx = size / 2.0 + std::sin(angle) * reach * 0.6;
    // The cosine is subtracted because rows count downward, so block 0 lands above the middle.
    double cy = size / 2.0 - std::cos(angle) * reach * 0.6;
    // The flash shrinks through its block but stays visible: at size 18 with 6 steps it starts at
    // 3.6 and is held at 1.5 by the end.
    double r = std::max(1.5, (size / 5.0) * (1.0 - double(step) / per_facing));
    Disc(p, cx, cy, r, ramp, 15 - step);
    return p;
}

// Draws a bordered square of half the picture's width with a dotted circle around it, both driven
// by one pulse.
Picture Box(int size, int frame, int frames, int ramp)
{
    Picture p(size, size);
    // One sine wave over the whole shape, so it loops smoothly. With 16 frames the pulse is 0.5 at
    // frame 0, 1 at frame 4 and 0 at frame 12, which moves the fill between shades 4 and 10.
    double pulse = 0.5 + 0.5 * std::sin(frame * 2 * Pi / frames);
    int inset = size / 4;
    for (int y = inset; y < size - inset; ++y) {
        for (int x = inset; x < size - inset; ++x) {
            bool edge = y == inset || x == inset || y == size - inset - 1 || x == size - inset - 1;
            p.At(x, y) = edge ? Shade(ramp, 15) : Shade(ramp, 4 + int(pulse * 6));
        }
    }
    // At its smallest the circle touches the square's sides, at its largest it reaches the
    // picture's edge: radius 12 to 24 for size 48.
    double r = inset * (1.0 + pulse);
    for (int i = 0; i < 64; ++i) {
        double a = i * 2 * Pi / 64;
        p.Set(int(size / 2.0 + std::cos(a) * r), int(size / 2.0 + std::sin(a) * r), Shade(ramp, 12));
    }
    return p;
}

Picture Ring(int size, int frame, int frames, int ramp)
{
    Picture p(size, size);
    // The ring widens evenly and loses one shade per frame. At size 24 with 8 frames the radius
    // goes from about 1.4 to 11 and the shade from 15 to 8.
    double r = (size / 2.0 - 1) * (frame + 1) / frames;
    for (int i = 0; i < 96; ++i) {
        double a = i * 2 * Pi / 96;
        p.Set(int(size / 2.0 + std::cos(a) * r), int(size / 2.0 + std::sin(a) * r), Shade(ramp, 15 - frame));
    }
    return p;
}

Picture Flame(int size, int frame, int ramp)
{
    Picture p(size, size);
    // A cone of flame from the middle toward the north, flickering.
    for (int y = 0; y < size / 2; ++y) {
        // The cone gains one pixel on each side every three rows: at size 42 it is 3 wide at the
        // middle and 15 wide at the far end.
        int half = y / 3 + 1;
        for (int dx = -half; dx <= half; ++dx) {
            // Leaves out about one pixel in five, a different choice each frame. The factor 64 and
            // the offset 32 give each pixel its own non-negative seed as long as the half width
            // stays below 32.
            if (Hash(uint32_t(y * 64 + dx + 32), uint32_t(frame)) % 5 == 0) continue;
            p.Set(size / 2 + dx, size / 2 - y, Shade(ramp, 15 - y * 12 / (size / 2)));
        }
    }
    return p;
}

// Draws three jagged bolts from the middle, each of four joined segments with new random bends in
// each frame.
Picture Spark(int size, int frame, int ramp)
{
    Picture p(size, size);
    for (int bolt = 0; bolt < 3; ++bolt) {
        double x = size / 2.0;
        double y = size / 2.0;
        for (int seg = 0; seg < 4; ++seg) {
            uint32_t h = Hash(uint32_t(bolt * 8 + seg), uint32_t(frame));
            // A segment moves at most 3 pixels along each axis, and clamping keeps its end inside
            // the picture.
            double nx = std::clamp(x + int(h % 7) - 3.0, 0.0, size - 1.0);
            double ny = std::clamp(y + int((h >> 8) % 7) - 3.0, 0.0, size - 1.0);
            Line(p, x, y, nx, ny, Shade(ramp, 15));
            // The next segment starts where this one ended, which keeps the bolt unbroken.
            x = nx;
            y = ny;
        }
    }
    return p;
}

Picture Chute(int size, int frame)
{
    Picture p(size, size);
    // Frame 1 is the shadow on the ground; the others the canopy swaying.
    if (frame == 1) {
        Disc(p, size / 2.0, size * 0.75, size / 4.0, 0, 2);
        return p;
    }
    // One full swing takes eight frames, so a shape of 16 frames swings twice; the shift is at
    // most 2 pixels either way.
    double sway = std::sin(frame * Pi / 4) * 2;
    for (int x = 0; x < size; ++x) {
        // Runs from -1 at the left edge to almost 1 at the right; its square bends the canopy,
        // whose top lies at row 4 in the middle and row 9 at the left edge for size 32.
        double u = (x - size / 2.0) / (size / 2.0);
        int top = int(size * 0.15 + u * u * size * 0.15);
        for (int y = top; y < top + 4; ++y) p.Set(x, y, Shade(0, 14 - (y - top) * 2));
    }
    // Both cords meet at one point below the canopy, and that point alone carries the sway.
    Line(p, 1, size * 0.25, size / 2.0 + sway, size * 0.7, Shade(0, 8));
    Line(p, size - 2, size * 0.25, size / 2.0 + sway, size * 0.7, Shade(0, 8));
    return p;
}

Picture Corpse(int size, int frame, int ramp)
{
    Picture p(size, size);
    // A body lying down, sinking into the ground frame by frame.
    int length = size / 2 - frame;
    // Each frame shortens the body by a pixel and darkens it by two shades: for size 24, length 12
    // to 9 and shade 9 to 3 over four frames.
    for (int x = size / 4; x < size / 4 + length; ++x) {
        for (int y = size / 2 - 1; y <= size / 2 + 1; ++y) p.Set(x, y, Shade(ramp, 9 - frame * 2));
    }
    // The head sits at the body's end and so moves in as the body shortens.
    Disc(p, size / 4.0 + length, size / 2.0, 2, ramp, 10 - frame * 2);
    return p;
}

Picture Door(int size, int frame, int frames, int ramp)
{
    Picture p(size, size);
    // Multiplying before dividing keeps the integer result fine enough: for size 42 and 20 frames
    // the gap per side goes from 0 to 21, where both leaves are gone. A shape needs at least two
    // frames, or this divides by zero.
    int open = size / 2 * frame / (frames - 1);
    for (int y = size / 4; y < size * 3 / 4; ++y) {
        for (int x = 2; x < size / 2 - open; ++x) p.Set(x, y, Shade(ramp, 10));
        for (int x = size / 2 + open; x < size - 2; ++x) p.Set(x, y, Shade(ramp, 10));
    }
    return p;
}

Picture Twinkle(int size, int frame, int ramp)
{
    Picture p(size, size);
    // The star is largest at frame 2 and never vanishes: at size 8 the arms over six frames are 2,
    // 3, 4, 3, 2 and 1 long.
    int arm = std::max(1, size / 2 - std::abs(frame - 2));
    Line(p, size / 2.0 - arm, size / 2.0, size / 2.0 + arm, size / 2.0, Shade(ramp, 15));
    Line(p, size / 2.0, size / 2.0 - arm, size / 2.0, size / 2.0 + arm, Shade(ramp, 15));
    return p;
}

// Picks the drawing routine by style. The ramp is passed apart from the shape so that a theater
// variant can replace the table's own.
Picture Draw_Frame(const EffectShape& shape, int frame, int ramp)
{
    int size = shape.Size;
    switch (shape.Style) {
    case EffectStyle::BLAST: return Blast(size, frame, shape.Frames, ramp);
    case EffectStyle::FIRE: return Fire(size, frame, ramp);
    case EffectStyle::SMOKE: return Smoke(size, frame, shape.Frames, ramp);
    // The frame number is not used here: each frame shows the first, brightest step of a flash
    // toward north.
    case EffectStyle::FLASH: return Muzzle(size, 0, 2, ramp);
    // The frame count must be a multiple of eight and not zero, since Muzzle divides by the frames
    // per facing.
    case EffectStyle::MUZZLE: return Muzzle(size, frame, shape.Frames / 8, ramp);
    case EffectStyle::BOX: return Box(size, frame, shape.Frames, ramp);
    case EffectStyle::RING: return Ring(size, frame, shape.Frames, ramp);
    case EffectStyle::FLAME: return Flame(size, frame, ramp);
    case EffectStyle::SPARK: return Spark(size, frame, ramp);
    case EffectStyle::CHUTE: return Chute(size, frame);
    case EffectStyle::CORPSE: return Corpse(size, frame, ramp);
    case EffectStyle::DOOR: return Door(size, frame, shape.Frames, ramp);
    case EffectStyle::TWINKLE: return Twinkle(size, frame, ramp);
    }
    // Reached for a style value outside the cases above; gives a blank picture of the right size.
    return Picture(size, size);
}

std::vector<uint8_t> Key_Frames(const std::vector<Picture>& frames)
{
    // Marks each frame as a key frame, so none is written as a difference from another.
    return Write_Keyframes(frames, std::vector<FrameKind>(frames.size(), FrameKind::KEY));
}

std::vector<uint8_t> Anim_Shape(const EffectShape& shape, int ramp)
{
    std::vector<Picture> frames;
    for (int frame = 0; frame < shape.Frames; ++frame) frames.push_back(Draw_Frame(shape, frame, ramp));
    return Key_Frames(frames);
}

std::vector<uint8_t> Projectile_Shape(const ProjectileImage& image)
{
    std::vector<Picture> frames;
    int size = image.Size;
    for (int frame = 0; frame < image.Facings; ++frame) {
        Picture p(size, size);
        if (image.Facings == 1) {
            // A picture without facings is a plain disc half as wide as the picture.
            Disc(p, size / 2.0, size / 2.0, size / 4.0, image.Ramp, 14);
        } else {
            // Frame f points f thirty-seconds of a turn counter-clockwise
            // from north.
            double angle = -frame * 2 * Pi / image.Facings;
            // Frame 8 of 32 has the angle -90 degrees, giving dx -1 and dy 0, which is west.
            double dx = std::sin(angle);
            double dy = -std::cos(angle);
            double half = size / 2.0 - 2;
            Line(p, size / 2.0 - dx * half, size / 2.0 - dy * half, size / 2.0 + dx * half, size / 2.0 + dy * half,
                 Shade(image.Ramp, 10));
            // Drawn after the line so that the bright nose covers its front end and shows which
            // way it points.
            p.Set(int(size / 2.0 + dx * half), int(size / 2.0 + dy * half), Shade(4, 15));
        }
        frames.push_back(p);
    }
    return Key_Frames(frames);
}

// Draws a bolt from the top down in 12 segments of four rows. It starts at column 12 in each
// frame; the bends below depend on row and frame.
std::vector<uint8_t> Lightning_Shape()
{
    std::vector<Picture> frames;
    for (int frame = 0; frame < LIGHTNING_FRAMES; ++frame) {
        Picture p(24, 48);
        double x = 12;
        for (int y = 0; y < 47; y += 4) {
            // Shifts the bolt by -4 to 4 columns and keeps it within columns 1 to 22 of the 24.
            double nx = std::clamp(x + int(Hash(uint32_t(y), uint32_t(frame)) % 9) - 4.0, 1.0, 22.0);
            Line(p, x, y, nx, y + 4, Shade(6, 15));
            x = nx;
        }
        frames.push_back(p);
    }
    return Key_Frames(frames);
}

bool Write_Checked(const std::string& path, const std::vector<uint8_t>& shape, int frames)
{
    // The empty test must come first, as the count is read from the shape's own bytes. The count
    // then confirms that the file holds the frames the table promises.
    if (shape.empty() || Keyframe_Count(shape.data()) != frames) {
        std::fprintf(stderr, "datakit: %s does not read back\n", path.c_str());
        return false;
    }
    return Write_File(path, shape);
}

}  // namespace

bool Write_Effect_Shapes(const std::string& directory)
{
    // The theater variants draw in another colour ramp of their own.
    static const char* const suffixes[3] = {"TEM", "SNO", "INT"};
    // Goes in step with the suffixes above: entry 0 belongs to TEM, 1 to SNO and 2 to INT.
    static const int theater_ramps[3] = {9, 6, 11};
    for (const EffectShape& shape : AnimShapeTable) {
        if (!Write_Checked(directory + "/" + shape.Name + ".SHP", Anim_Shape(shape, shape.Ramp), shape.Frames)) {
            return false;
        }
        for (const char* name : TheaterAnimShapes) {
            // Compares the text of the names; comparing the two pointers would not be reliable.
            if (std::string(name) != shape.Name) continue;
            for (int theater = 0; theater < 3; ++theater) {
                // Corpses keep their own ramp, since it is what tells the three apart; their
                // theater files therefore equal the .SHP.
                int ramp = shape.Style == EffectStyle::CORPSE ? shape.Ramp : theater_ramps[theater];
                std::string path = directory + "/" + shape.Name + "." + suffixes[theater];
                if (!Write_Checked(path, Anim_Shape(shape, ramp), shape.Frames)) return false;
            }
        }
    }
    for (const ProjectileImage& image : ProjectileImageTable) {
        if (!Write_Checked(directory + "/" + image.Name + ".SHP", Projectile_Shape(image), image.Facings)) return false;
    }
    return Write_Checked(directory + "/LITNING.SHP", Lightning_Shape(), LIGHTNING_FRAMES);
}

// Makes one table of the swirl: for each cell, row by row, the column and row to fetch the ground
// from and a brightness level. Frames 0 to 16 open it, 17 to 32 turn it and 33 to 48 close it, so
// frame 8 is half open, frame 24 half turned and frame 40 half closed.
std::vector<uint8_t> Vortex_Table(int frame)
{
    // How far the swirl has opened (0 closed .. 1 open) and how far the open
    // swirl has turned.
    double open = 1.0;
    double turn = 0.0;
    if (frame <= 16) {
        open = frame / 16.0;
    } else if (frame <= 32) {
        turn = (frame - 16) / 16.0 * 2.0 * 3.14159265358979;
    } else {
        open = (48 - frame) / 16.0;
    }
    const int size = VORTEX_TABLE_SIZE;
    // The middle of cell indices 0 to size - 1, which makes the swirl symmetrical.
    const double half = (size - 1) / 2.0;
    std::vector<uint8_t> table;
    table.reserve(size_t(size) * size * 3);
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            double dx = c - half;
            double dy = r - half;
            double radius = std::sqrt(dx * dx + dy * dy);
            // Cells outside the circle keep these values and show their own ground at full
            // brightness. With the swirl closed, at frames 0 and 48, the cells inside come out the
            // same.
            int sx = c;
            int sy = r;
            int level = 15;
            if (radius < half) {
                // Nearer the eye the ground turns further, is drawn in from
                // farther out and is darker.
                double t = 1.0 - radius / half;
                // The square term twists the middle hardest: fully open and before any turning, a
                // cell halfway in is rotated 0.625 radians and the eye 2.5.
                double angle = open * (2.5 * t * t + turn * t);
                // Halfway in, a fully open swirl fetches from 1.3 times the cell's distance. The
                // source still lies within the circle, as (1 - t)(1 + 0.6t) does not exceed 1.
                double pull = 1.0 + 0.6 * open * t;
                double rx = (dx * std::cos(angle) - dy * std::sin(angle)) * pull;
                double ry = (dx * std::sin(angle) + dy * std::cos(angle)) * pull;
                sx = std::clamp(int(std::lround(half + rx)), 0, size - 1);
                sy = std::clamp(int(std::lround(half + ry)), 0, size - 1);
                // Halfway in at full opening, 7.5 rounds to 8 and leaves level 7; at the eye the
                // level reaches 0.
                level = std::clamp(15 - int(std::lround(open * t * 15.0)), 0, 15);
            }
            // Three bytes per cell, in the order column, row, level; positions fit a byte while
            // the table is at most 256 cells wide.
            table.push_back(uint8_t(sx));
            table.push_back(uint8_t(sy));
            table.push_back(uint8_t(level));
        }
    }
    return table;
}

bool Write_Vortex_Tables(const std::string& directory)
{
    for (int frame = 0; frame < VORTEX_TABLE_COUNT; ++frame) {
        char name[24];
        // Four digits with leading zeros, starting at HOLE0000.LUT; the packing rule "HOLE*.LUT"
        // picks the files up by this name.
        std::snprintf(name, sizeof name, "HOLE%04d.LUT", frame);
        if (!Write_File(directory + "/" + name, Vortex_Table(frame))) return false;
    }
    return true;
}

}  // namespace datakit
