#include "tools/datakit/buildingart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "buildings/buildingtype.h"
#include "library/keyframe.h"
#include "terrain/theater.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/shapewriter.h"

namespace datakit {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int CELL = 24;
// The house colours are the remap range 80..95: the buildings a house owns
// are drawn in it. Civilian and neutral ones keep their own.
constexpr int REMAP_RAMP = 4;
constexpr int GREY_RAMP = 0;
constexpr int CIVILIAN_RAMP = 6;
// The theaters tint their buildings: temperate, snow, interior.
constexpr int THEATER_RAMP[THEATER_COUNT] = {7, 0, 9};

constexpr int TYPE_HBOX = 5, TYPE_GUN = 8, TYPE_AGUN = 9, TYPE_SILO = 13, TYPE_SAM = 15;
constexpr int TYPE_FIRST_WALL = 37, TYPE_LAST_WALL = 42, TYPE_MINV = 43, TYPE_MINP = 44;
constexpr int TYPE_FIRST_FAKE = 32, TYPE_LAST_FAKE = 36;
// The "SAM" site's launch frames follow its 32 facings; its damaged copy
// starts after them.
constexpr int SAM_FRAMES = 35;

uint8_t Shade(int ramp, int step) { return Ramp_Shade(ramp, step); }

// A type as the game has it once its loops are set.
BuildingTypeClass Type_Of(int type)
{
    BuildingTypeClass copy = *BuildingTypeClass::Prototype(type);
    copy.Set_Anim_Loops();
    return copy;
}

// What one picture shows: the frame's loop stage, a turret's facing and
// recoil, a silo's fill, a tesla coil's charge, the damage, and how far up a
// build-up has risen (1 = whole).
struct Look {
    int Stage = 0;
    int Facing = -1;
    bool Recoil = false;
    bool Damaged = false;
    int Fill = -1;
    double Risen = 1.0;
};

void Block(Picture& p, int x0, int y0, int w, int h, uint8_t colour)
{
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) p.Set(x, y, colour);
    }
}

void Line(Picture& p, double x0, double y0, double x1, double y1, uint8_t colour)
{
    int steps = int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        p.Set(int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), colour);
    }
}

Picture Draw(const BuildingTypeClass& type, const Look& look, int ramp)
{
    const int width = type.Width() * CELL;
    const int height = type.Height() * CELL;
    Picture p(width, height);
    const int dark = look.Damaged ? 3 : 0;
    // The image's roof over the cells it covers without standing on them,
    // then the walls of the cells it stands on.
    for (const int16_t* cell = type.Overlapped_Cells(); *cell != REFRESH_EOL; ++cell) {
        int cx = Cell_Offset_X(*cell), cy = Cell_Offset_Y(*cell);
        if (cx < 0 || cy < 0 || cx >= type.Width() || cy >= type.Height()) continue;
        Block(p, cx * CELL + 2, cy * CELL + 6, CELL - 4, CELL - 6, Shade(ramp, 12 - dark));
    }
    for (const int16_t* cell = type.Occupied_Cells(); *cell != REFRESH_EOL; ++cell) {
        int cx = Cell_Offset_X(*cell), cy = Cell_Offset_Y(*cell);
        Block(p, cx * CELL, cy * CELL, CELL, CELL, Shade(ramp, 5 - dark));
        Block(p, cx * CELL + 2, cy * CELL + 2, CELL - 4, CELL - 4, Shade(ramp, 8 - dark));
    }
    // The type's mark: its number in bits along the top of its first cell.
    const int16_t first = type.Occupied_Cells()[0];
    const int mx = Cell_Offset_X(first) * CELL + 3, my = Cell_Offset_Y(first) * CELL + 3;
    for (int bit = 0; bit < 7; ++bit) {
        p.Set(mx + bit * 2, my, ((type.Type >> bit) & 1) != 0 ? Shade(GREY_RAMP, 15) : Shade(GREY_RAMP, 2));
    }
    // The loop's stage: a light that walks along the bottom.
    const int walk = std::max(1, width - 6);
    Block(p, 3 + (look.Stage * 3) % walk, height - 5, 3, 3, Shade(GREY_RAMP, 14));
    if (look.Fill >= 0) {
        for (int level = 0; level < look.Fill; ++level) Block(p, 5, height - 8 - level * 3, CELL - 10, 2, Shade(5, 12));
    }
    if (look.Facing >= 0) {
        // Frame f of the 32 faces f thirty-seconds of a turn counter-clockwise
        // from north, as the game picks its frames.
        double angle = -look.Facing * 2 * Pi / 32;
        double dx = std::sin(angle), dy = -std::cos(angle);
        double cx = width / 2.0, cy = height - CELL / 2.0;
        double reach = look.Recoil ? CELL * 0.3 : CELL * 0.45;
        Block(p, int(cx) - 3, int(cy) - 3, 6, 6, Shade(REMAP_RAMP, 11 - dark));
        Line(p, cx, cy, cx + dx * reach, cy + dy * reach, Shade(GREY_RAMP, 3));
    }
    if (look.Damaged) {
        for (int k = 0; k < width + height; k += 7) Line(p, k, 0, k - height, height, Shade(GREY_RAMP, 1));
    }
    if (look.Risen < 1.0) {
        // A build-up rises from the ground: the rows above its height are not
        // there yet.
        int top = height - int(std::ceil(height * look.Risen));
        for (int y = 0; y < top; ++y) {
            for (int x = 0; x < width; ++x) p.At(x, y) = 0;
        }
    }
    return p;
}

std::vector<Picture> Main_Frames(const BuildingTypeClass& type, int ramp)
{
    std::vector<Picture> frames;
    const int count = Building_Main_Frames(type.Type);
    if (type.Type == TYPE_GUN || type.Type == TYPE_AGUN) {
        for (int f = 0; f < count; ++f) {
            Look look;
            look.Facing = f % 32;
            look.Recoil = (f / 32) % 2 == 1;
            look.Damaged = f >= 64;
            frames.push_back(Draw(type, look, ramp));
        }
    } else if (type.Type == TYPE_SAM) {
        for (int f = 0; f < count; ++f) {
            Look look;
            int n = f % SAM_FRAMES;
            look.Facing = n < 32 ? n : 0;
            look.Stage = n < 32 ? 0 : n - 31;
            look.Damaged = f >= SAM_FRAMES;
            frames.push_back(Draw(type, look, ramp));
        }
    } else if (type.Type == TYPE_SILO) {
        for (int f = 0; f < count; ++f) {
            Look look;
            look.Fill = f % 5;
            look.Damaged = f >= 5;
            frames.push_back(Draw(type, look, ramp));
        }
    } else {
        const int loop = std::max(1, type.Loop_End());
        for (int f = 0; f < count; ++f) {
            Look look;
            look.Stage = f % loop;
            look.Damaged = f >= loop;
            frames.push_back(Draw(type, look, ramp));
        }
    }
    return frames;
}

std::vector<Picture> Make_Frames(const BuildingTypeClass& type, int ramp)
{
    std::vector<Picture> frames;
    for (int f = 0; f < BUILDING_MAKE_FRAMES; ++f) {
        Look look;
        look.Risen = double(f + 1) / BUILDING_MAKE_FRAMES;
        frames.push_back(Draw(type, look, ramp));
    }
    return frames;
}

Picture Icon(const BuildingTypeClass& type)
{
    Picture p(64, 48, Shade(GREY_RAMP, 3));
    // The foundation in small, in the house's colours, and the type's mark.
    const int scale = std::max(1, std::min(56 / std::max(1, type.Width()), 36 / std::max(1, type.Height())) / 2);
    for (const int16_t* cell = type.Occupied_Cells(); *cell != REFRESH_EOL; ++cell) {
        Block(p, 8 + Cell_Offset_X(*cell) * scale * 2, 4 + Cell_Offset_Y(*cell) * scale * 2, scale * 2 - 1,
              scale * 2 - 1, Shade(REMAP_RAMP, 9));
    }
    for (int bit = 0; bit < 7; ++bit) {
        p.Set(4 + bit * 3, 44, ((type.Type >> bit) & 1) != 0 ? Shade(GREY_RAMP, 15) : Shade(GREY_RAMP, 6));
    }
    return p;
}

Picture Door(int stage, bool damaged)
{
    // The weapons factory's door over its middle cell, open by the stage.
    Picture p(3 * CELL, 2 * CELL);
    Block(p, CELL + 2, CELL + 2 + stage * 4, CELL - 4, CELL - 4 - stage * 4, Shade(GREY_RAMP, damaged ? 4 : 7));
    return p;
}

std::vector<uint8_t> Key_Frames(const std::vector<Picture>& frames)
{
    return Write_Keyframes(frames, std::vector<FrameKind>(frames.size(), FrameKind::KEY));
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

int Building_Main_Frames(int type)
{
    switch (type) {
    case TYPE_GUN:
    case TYPE_AGUN: return 128;  // 32 facings, recoiling, then both damaged
    case TYPE_SAM: return 2 * SAM_FRAMES;
    case TYPE_SILO: return 10;  // five fills, then damaged
    default: break;
    }
    int frames = 2 * std::max(1, Type_Of(type).Loop_End());
    // Another house's pillbox shows the frame after its stage.
    if (type == TYPE_HBOX) ++frames;
    return frames;
}

bool Write_Building_Shapes(const std::string& directory)
{
    for (int number = 0; number < BUILDING_COUNT; ++number) {
        const BuildingTypeClass type = Type_Of(number);
        const std::string name = type.IniName;
        const bool wall = number >= TYPE_FIRST_WALL && number <= TYPE_LAST_WALL;
        const bool fake = number >= TYPE_FIRST_FAKE && number <= TYPE_LAST_FAKE;
        if (number <= TYPE_LAST_WALL) {
            if (!Write_Checked(directory + "/" + name + "ICON.SHP", Key_Frames({Icon(type)}), 1)) return false;
        }
        if (wall || fake) continue;
        const int frames = Building_Main_Frames(number);
        if (type.IsTheaterImage) {
            for (int theater = 0; theater < THEATER_COUNT; ++theater) {
                std::string suffix = std::string(".") + Theaters[theater].Suffix;
                int ramp = type.IsRemappable ? REMAP_RAMP : THEATER_RAMP[theater];
                if (!Write_Checked(directory + "/" + name + suffix, Key_Frames(Main_Frames(type, ramp)), frames)) {
                    return false;
                }
                if (!Write_Checked(directory + "/" + name + "MAKE" + suffix, Key_Frames(Make_Frames(type, ramp)),
                                   BUILDING_MAKE_FRAMES)) {
                    return false;
                }
            }
            continue;
        }
        int ramp = type.IsRemappable ? REMAP_RAMP : CIVILIAN_RAMP;
        if (!Write_Checked(directory + "/" + name + ".SHP", Key_Frames(Main_Frames(type, ramp)), frames)) return false;
        // Mines are laid, never built up.
        if (number == TYPE_MINV || number == TYPE_MINP) continue;
        if (!Write_Checked(directory + "/" + name + "MAKE.SHP", Key_Frames(Make_Frames(type, ramp)),
                           BUILDING_MAKE_FRAMES)) {
            return false;
        }
    }
    std::vector<Picture> doors;
    for (int f = 0; f < WAR_FACTORY_DOOR_FRAMES; ++f) doors.push_back(Door(f % 5, f >= 5));
    return Write_Checked(directory + "/WEAP2.SHP", Key_Frames(doors), WAR_FACTORY_DOOR_FRAMES);
}

}  // namespace datakit
