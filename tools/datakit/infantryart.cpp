/*
 * Draws a sprite sheet and an icon for each soldier type and writes them as shape files.
 * Write_Soldier_Shapes walks the table; Poses_Of inverts the type's do table into one Pose per
 * frame, and Soldier paints each Pose with a few filled boxes and lines. Icon reuses Soldier for a
 * doubled figure. Write_Checked encodes the pictures and writes them only if the frame count reads
 * back.
 */
#include "tools/datakit/infantryart.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "library/keyframe.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/shapewriter.h"
#include "units/infantry.h"

namespace datakit {

// Name, infantry type and frame count. The first four letters of each name must stay distinct, as
// the icon files are named by them, and the position in the table sets the number of marks on the
// icon.
const std::vector<SoldierShape> SoldierShapeTable = {
    {"E1", 0, 438},    {"E2", 1, 566},    {"E3", 2, 454},       {"E4", 3, 566},     {"E6", 4, 248},
    {"E7", 5, 316},    {"SPY", 6, 342},   {"THF", 7, 193},      {"MEDI", 8, 247},   {"GNRL", 9, 264},
    {"DOG", 10, 265},  {"C1", 11, 198},   {"C2", 12, 198},      {"C3", 13, 198},    {"C4", 14, 198},
    {"C5", 15, 198},   {"C6", 16, 198},   {"C7", 17, 198},      {"C8", 18, 198},    {"C9", 19, 198},
    {"C10", 20, 198},  {"QUELMARK", 21, 166}, {"MARNOT", 22, 198}, {"ORBE", 23, 166},
};

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int WIDTH = 20;
constexpr int HEIGHT = 24;
// The house colours are 80..95; civilians wear the colours their own
// remap tables change (shirt 118, trousers 119).
constexpr uint8_t HOUSE_SHIRT = Ramp_Shade(SCHEME_SOURCE_RAMP, 9);
// Ramp 4 runs light to dark, so level 5 is colour 90, darker than the shirt, whose level 9 is
// colour 86.
constexpr uint8_t HOUSE_TROUSERS = Ramp_Shade(SCHEME_SOURCE_RAMP, 5);
constexpr uint8_t CIVILIAN_SHIRT = 118;
constexpr uint8_t CIVILIAN_TROUSERS = 119;
// Plain offsets work here because ramp 0 runs dark to light, so the number added to 16 is the
// level itself.
constexpr uint8_t SKIN = 16 + 14;
constexpr uint8_t DARK = 16 + 2;
constexpr uint8_t FLASH = 16 + 15;
constexpr uint8_t BLOOD = 16 + 8 * 16 + 10;
constexpr uint8_t FUR = 16 + 6 * 16 + 8;

// What a frame shows: the animation kind, the shape column (eight
// facings counter-clockwise from north) and the stage.
struct Pose {
    int Kind = DO_STAND;
    int Column = 0;
    int Stage = 0;
};

// Unit vector of a facing, with y growing downward: column 0 gives (0, -1), north, and column 2
// gives (-1, 0), west.
void Direction(int column, double& dx, double& dy)
{
    double angle = -column * 2 * Pi / 8;
    dx = std::sin(angle);
    dy = -std::cos(angle);
}

void Fill(Picture& p, int x0, int y0, int x1, int y1, uint8_t colour)
{
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) p.Set(x, y, colour);
    }
}

// The added 1 keeps steps above zero when both ends coincide, and makes each step shorter than a
// pixel so that the line has no gaps.
void Line(Picture& p, double x0, double y0, double x1, double y1, uint8_t colour)
{
    int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        p.Set(int(std::lround(x0 + (x1 - x0) * t)), int(std::lround(y0 + (y1 - y0) * t)), colour);
    }
}

// Tests run in order: dying, dog, lying, upright. A dying dog therefore takes the same falling
// shape as a man, and a dog never reaches the lying or upright drawing.
Picture Soldier(const Pose& pose, bool civilian, bool dog)
{
    Picture p(WIDTH, HEIGHT);
    uint8_t shirt = civilian ? CIVILIAN_SHIRT : HOUSE_SHIRT;
    uint8_t trousers = civilian ? CIVILIAN_TROUSERS : HOUSE_TROUSERS;
    double dx, dy;
    Direction(pose.Column, dx, dy);
    int cx = WIDTH / 2;
    int cy = HEIGHT / 2 + 2;
    bool dying = pose.Kind >= DO_DIE1 && pose.Kind <= DO_DIE5;
    bool lying = pose.Kind == DO_PRONE || pose.Kind == DO_LIE_DOWN || pose.Kind == DO_CRAWL ||
                 pose.Kind == DO_FIRE_PRONE || pose.Kind == DO_GET_UP;

    if (dying) {
        // Falling over: lower and flatter with each stage, then a stain.
        int sink = std::min(pose.Stage, 6);
        // Stage 0 fills 5 columns by 8 rows; from stage 6 on it is 11 columns by 2 rows. The lower
        // edge stays put while the top sinks.
        Fill(p, cx - 2 - sink / 2, cy - 6 + sink, cx + 2 + sink / 2, cy + 1, shirt);
        if (pose.Stage >= 4) Fill(p, cx - 3, cy + 1, cx + 3, cy + 2, BLOOD);
        return p;
    }
    if (dog) {
        double leap = pose.Kind == DO_POUNCE ? 3 : 0;
        Line(p, cx - dx * 5, cy - dy * 3 - leap, cx + dx * 5, cy + dy * 3 - leap, FUR);
        Line(p, cx - dx * 5, cy - dy * 3 + 1 - leap, cx + dx * 5, cy + dy * 3 + 1 - leap, FUR);
        p.Set(int(cx + dx * 6), int(cy + dy * 4 - 1 - leap), DARK);
        int step = pose.Kind == DO_WALK || pose.Kind == DO_CRAWL ? pose.Stage % 2 : 0;
        p.Set(cx - 2 + step, cy + 3, FUR);
        p.Set(cx + 2 - step, cy + 3, FUR);
        return p;
    }
    if (lying) {
        int crawl = pose.Kind == DO_CRAWL ? pose.Stage % 2 : 0;
        Line(p, cx - dx * 6, cy + 3 - dy * 3, cx + dx * 4, cy + 3 + dy * 2, shirt);
        Line(p, cx - dx * 6 + crawl, cy + 4 - dy * 3, cx - dx * 2, cy + 4 - dy, trousers);
        Fill(p, int(cx + dx * 5) - 1, int(cy + 3 + dy * 3) - 1, int(cx + dx * 5), int(cy + 3 + dy * 3), SKIN);
        if (pose.Kind == DO_FIRE_PRONE && pose.Stage % 2 == 0) p.Set(int(cx + dx * 8), int(cy + 3 + dy * 5), FLASH);
        return p;
    }
    // Upright: legs, body, head, and the arm or weapon toward the facing.
    int stride = pose.Kind == DO_WALK ? (pose.Stage % 3) - 1 : 0;
    // The legs move in opposite directions: stride -1 spreads them to columns 7..8 and 12..13, and
    // stride 1 brings them together at 9..10 and 10..11.
    Fill(p, cx - 2 + stride, cy + 2, cx - 1 + stride, cy + 6, trousers);
    Fill(p, cx + 1 - stride, cy + 2, cx + 2 - stride, cy + 6, trousers);
    Fill(p, cx - 2, cy - 5, cx + 2, cy + 1, shirt);
    Fill(p, cx - 1, cy - 8, cx + 1, cy - 6, SKIN);
    double reach = pose.Kind >= DO_GESTURE1 && pose.Kind <= DO_GESTURE4 ? 3 + pose.Stage : 5;
    // The factor 0.6 flattens the vertical reach: an arm of 5 goes 5 pixels sideways but only 3 up
    // or down.
    Line(p, cx, cy - 3, cx + dx * reach, cy - 3 + dy * reach * 0.6, DARK);
    if (pose.Kind == DO_FIRE && pose.Stage % 2 == 0) p.Set(int(cx + dx * 7), int(cy - 3 + dy * 4), FLASH);
    if (pose.Kind == DO_IDLE1 || pose.Kind == DO_IDLE2) p.Set(cx + (pose.Stage % 3) - 1, cy - 9, SKIN);
    return p;
}

// The pose of every frame of a type's shape, from its do table; a frame no
// animation reaches stands facing north.
std::vector<Pose> Poses_Of(const InfantryTypeClass& type, int frames)
{
    std::vector<Pose> poses(static_cast<size_t>(frames));
    std::vector<bool> set(static_cast<size_t>(frames), false);
    for (int kind = 0; kind < DO_COUNT; ++kind) {
        const DoInfoStruct& entry = type.DoTable[kind];
        int columns = entry.Jump > 0 ? 8 : 1;
        for (int column = 0; column < columns; ++column) {
            for (int stage = 0; stage < entry.Count; ++stage) {
                // Facings lie Jump frames apart, stages side by side. With Frame 16 and Jump 6,
                // column 2 at stage 3 is frame 16 + 3 + 12 = 31.
                int frame = entry.Frame + stage + entry.Jump * column;
                // Where animations share a frame, the lowest kind keeps it; frames beyond the
                // sheet are skipped.
                if (frame < 0 || frame >= frames || set[size_t(frame)]) continue;
                set[size_t(frame)] = true;
                poses[size_t(frame)] = Pose{kind, column, stage};
            }
        }
    }
    return poses;
}

Picture Icon(int index, bool dog)
{
    Picture p(64, 48, 16 + 3);
    Pose pose;
    // Column 7 faces north-east.
    pose.Column = 7;
    Picture figure = Soldier(pose, false, dog);
    for (int y = 0; y < figure.Height; ++y) {
        for (int x = 0; x < figure.Width; ++x) {
            uint8_t colour = figure.At(x, y);
            // Colour 0 counts as empty, so the background shows through around the figure.
            // Doubled, its 20 x 24 pixels fill columns 12..51 and all 48 rows.
            if (colour == 0) continue;
            // Twice the size, so that the icon reads at a glance.
            for (int k = 0; k < 4; ++k) p.Set(12 + 2 * x + (k & 1), 0 + 2 * y + (k >> 1), colour);
        }
    }
    // A row of marks tells the types apart.
    for (int k = 0; k <= index; ++k) p.Set(4 + 2 * k, 45, 16 + 15);
    return p;
}

// Every frame is stored as a key frame. The check compares the number of frames, not their pixels.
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

bool Write_Soldier_Shapes(const std::string& directory)
{
    int index = 0;
    for (const SoldierShape& shape : SoldierShapeTable) {
        const InfantryTypeClass& type = InfantryTypeClass::Prototype(shape.Type);
        bool dog = shape.Type == INFANTRY_DOG;
        std::vector<Picture> frames;
        for (const Pose& pose : Poses_Of(type, shape.Frames)) frames.push_back(Soldier(pose, type.IsCivilian, dog));
        std::string name = shape.Name;
        if (!Write_Checked(directory + "/" + name + ".SHP", frames)) return false;
        char icon[16];
        // The precision cuts the name to four letters, so QUELMARK becomes QUELICON.SHP: 12
        // characters and the terminator, within the 16 of the buffer.
        std::snprintf(icon, sizeof(icon), "%.4sICON.SHP", shape.Name);
        if (!Write_Checked(directory + "/" + icon, {Icon(index, dog)})) return false;
        ++index;
    }
    return true;
}

}  // namespace datakit
