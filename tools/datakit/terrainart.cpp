/*
 * Draws the terrain art of the data set (templates, ore, smudges, terrain objects, walls, crates
 * and shroud edges) and builds a crowded test map from the same tables. Template_Names fixes each
 * template's number by its place in the list; Template_Size and Template_Gap derive the shape from
 * that number, and both the icon sets and the map painter use them, so art and map agree. The
 * drawing uses no random source or clock, only hashes and small generators seeded by number,
 * position and theater. Write_Terrain_Data writes all files, theater by theater, then those shared
 * by the theaters.
 */
#include "tools/datakit/terrainart.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "library/base64.h"
#include "library/lcw.h"
#include "tools/datakit/dataset.h"
#include "tools/datakit/fontwriter.h"
#include "tools/datakit/shapewriter.h"

namespace datakit {

namespace {

// Indexed by theater number. The same number picks the bit in every Mask here: 1 for "TEM", 2 for
// "SNO", 4 for "INT".
const char* const Extensions[3] = {"TEM", "SNO", "INT"};

// A colour of a 16-step ramp of the theater palettes.
uint8_t Ramp_Colour(int ramp, int step) { return Ramp_Shade(ramp, step); }

// Hashes two numbers, with unsigned wrap-around; swapping the arguments gives another result.
// Template sizes come from it as well as noise, so a change here reshapes the templates and the
// test map, not just their look.
uint32_t Mix(uint32_t a, uint32_t b)
{
    uint32_t h = a * 2654435761u ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return h;
}

// Adds stem plus zero-padded number for first to last, both included: "SH", 1, 56 with 2 digits
// gives "SH01" to "SH56". A row's number is the list's length before it is added, so it equals the
// row's index.
void Add_Range(std::vector<TemplateName>& rows, const char* stem, int first, int last, int digits, int mask)
{
    for (int i = first; i <= last; i++) {
        char name[24];
        std::snprintf(name, sizeof name, "%s%0*d", stem, digits, i);
        rows.push_back({int(rows.size()), name, mask});
    }
}

void Add_Names(std::vector<TemplateName>& rows, std::initializer_list<const char*> names, int mask)
{
    for (const char* name : names) rows.push_back({int(rows.size()), name, mask});
}

// rfind with start 0 can match only at the front, which makes it a prefix test that does not
// search the rest of the name.
bool Starts(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

bool Is_Bridge(const std::string& name) { return Starts(name, "BRIDGE") || Starts(name, "BR"); }
bool Is_Broken_Bridge(const std::string& name)
{
    // back() needs a non-empty name; the bridge test before it guarantees that.
    return Is_Bridge(name) && (name.back() == 'D' || name.back() == 'X');
}

// The land code of a template's positions by the kind its name tells: 10
// water, 6 beach, 11 river, 9 road, 8 rock, 14 rough, 0 clear.
int Land_Code(const std::string& name, int column, int row, int columns, int rows)
{
    // The tests run from special to general prefixes, and their order matters. Bridges must come
    // first, or "BR1A" would fall to the "B" test and count as rock.
    if (Is_Bridge(name)) {
        // On a 3 by 3 bridge, column 1 is deck (9), the rest of row 1 is river (11) and the other
        // cells are clear (0). A broken bridge has no deck, so its whole middle row is river.
        bool deck = column == columns / 2 && !Is_Broken_Bridge(name);
        return deck ? 9 : row == rows / 2 ? 11 : 0;
    }
    if (Starts(name, "W") && !Starts(name, "WC") && !Starts(name, "WALL")) return 10;
    // Beach and water alternate like a chessboard: column 0, row 0 is beach and column 1, row 0 is
    // water.
    if (Starts(name, "SH") || Starts(name, "WC")) return (column + row) % 2 == 0 ? 6 : 10;
    if (Starts(name, "RV") || Starts(name, "FALLS") || Starts(name, "FORD") || Starts(name, "RC") ||
        Starts(name, "F0")) {
        return 11;
    }
    if (Starts(name, "D")) return 9;
    // The "SH" names have returned above, so "S" catches "S01" to "S38" and also the "STRP" rows.
    if (Starts(name, "S") || Starts(name, "RF")) return 14;
    if (Starts(name, "B") || Starts(name, "WALL") || Starts(name, "LWAL")) return 8;
    return 0;
}

// A ramp by land code, then a tile of noise with a mark that tells the
// template and the position apart.
Picture Template_Icon(int number, int position, int code, int theater)
{
    int ramp = code == 10 || code == 11 ? 3 : code == 9 ? 9 : code == 8 ? 5 : code == 6 ? 11 : code == 14 ? 8 : 0;
    // Only clear ground changes its ramp with the theater; the other land codes keep theirs in all
    // three.
    if (theater == 1 && ramp == 0) ramp = 1;
    Picture p(24, 24);
    // With theater below 3, position * 7 + theater differs for each pair, so every tile of a
    // template gets its own seed and looks the same on each run.
    uint32_t state = Mix(uint32_t(number), uint32_t(position * 7 + theater));
    for (int y = 0; y < 24; y++) {
        for (int x = 0; x < 24; x++) {
            // The generator's upper bits are used because the low bits of such a sequence repeat
            // after short periods. The steps drawn lie in 4 to 9.
            state = state * 1103515245u + 12345u;
            p.At(x, y) = Ramp_Colour(ramp, 4 + int((state >> 16) % 6));
        }
    }
    // The template's mark is a diagonal that wraps at the right edge and starts at column 0 to 19.
    // Its step 12 lies outside the noise's range, so it stands out.
    int mark = int(Mix(uint32_t(number), 99) % 20);
    for (int i = 0; i < 24; i++) p.Set((i + mark) % 24, i, Ramp_Colour(ramp, 12));
    // The position's mark is a three-pixel upright stroke; position 3 puts it in column 5. No
    // template has more than 16 positions, so the remainder by 20 does not repeat a column within
    // one.
    for (int i = 0; i < 3; i++) p.Set(2 + position % 20, 2 + i, 15);
    return p;
}

// Lays out one template cell by cell, row after row. LandCodes and Map get an entry for each
// position, gaps included, while Icons and Transparent grow together for drawn cells only. A 2 by
// 2 shore thus has four land codes, the map 0, 1, 2, 255 and three icons.
IconSetDesign Template_Design(const TemplateName& row, int theater)
{
    IconSetDesign d;
    int columns = 0;
    int rows = 0;
    Template_Size(row.Number, columns, rows);
    d.MapWidth = columns;
    d.MapHeight = rows;
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < columns; c++) {
            int position = r * columns + c;
            int code = Land_Code(row.Name, c, r, columns, rows);
            d.LandCodes.push_back(uint8_t(code));
            if (Template_Gap(row.Number, position)) {
                d.Map.push_back(255);
                continue;
            }
            // The index is taken before the icon is added, so it names the one pushed next. With
            // at most 16 icons it cannot reach 255, the mark of a gap.
            d.Map.push_back(uint8_t(d.Icons.size()));
            d.Icons.push_back(Template_Icon(row.Number, position, code, theater));
            d.Transparent.push_back(0);
        }
    }
    return d;
}

// Marks every frame as a key frame.
std::vector<uint8_t> Keyframes(const std::vector<Picture>& frames)
{
    return Write_Keyframes(frames, std::vector<FrameKind>(frames.size(), FrameKind::KEY));
}

bool Write_Once(const std::string& path, const std::vector<uint8_t>& data)
{
    // An existing file counts as success and is left as it is, so a changed template design shows
    // up only after the old file is removed. The caller has built the data by then, so nothing is
    // saved but the write.
    if (std::filesystem::exists(path)) return true;
    return Write_File(path, data);
}

// A wall: for each damage stage the 16 connection frames (bit 1 north, 2
// east, 4 south, 8 west), more broken at each stage.
std::vector<uint8_t> Wall_Frames(int stages, uint8_t colour)
{
    // The frame index is stage * 16 + bits, with stage 0 intact: a wall joined east and west (2 +
    // 8) at stage 2 is frame 42. There are (stages + 1) * 16 frames in all.
    std::vector<Picture> frames;
    for (int stage = 0; stage <= stages; stage++) {
        for (int bits = 0; bits < 16; bits++) {
            Picture p(24, 24);
            auto block = [&](int x0, int y0, int x1, int y1) {
                for (int y = y0; y < y1; y++) {
                    for (int x = x0; x < x1; x++) {
                        // Each stage drops one more of the five values of the pattern: stage 0
                        // keeps every pixel, stage 3 about two fifths. Five stages or more would
                        // leave the last frames blank.
                        if (((x * 7 + y * 3) % 5) >= stage) p.Set(x, y, colour);
                    }
                }
            };
            // The ends are exclusive, so the centre covers 7 to 16. Each arm overlaps it by one
            // row or column and runs to the cell's edge, where it meets the neighbour's arm.
            block(7, 7, 17, 17);
            if (bits & 1) block(8, 0, 16, 8);
            if (bits & 2) block(16, 8, 24, 16);
            if (bits & 4) block(8, 16, 16, 24);
            if (bits & 8) block(0, 8, 8, 16);
            frames.push_back(p);
        }
    }
    return Keyframes(frames);
}

// Ore and gems: more and bigger nuggets at each density.
std::vector<uint8_t> Ore_Frames(bool gem, int variant, int count)
{
    std::vector<Picture> frames;
    for (int frame = 0; frame < count; frame++) {
        Picture p(24, 24);
        // Gold goes from 2 to 13 nuggets over its 12 frames; gems have 2, 6 and 10 in their three.
        // Density shows only in the count, as each nugget is 3 by 3 pixels.
        int nuggets = 2 + frame * (gem ? 4 : 1);
        // Each frame has its own seed, so nuggets change places from one density to the next
        // instead of adding to the earlier ones.
        uint32_t state = uint32_t(variant * 977 + frame * 131 + 7);
        for (int n = 0; n < nuggets; n++) {
            state = state * 1103515245u + 12345u;
            // Centres lie in 3 to 20, so a nugget with its one-pixel border stays inside the
            // 24-pixel cell.
            int cx = 3 + int((state >> 8) % 18);
            int cy = 3 + int((state >> 16) % 18);
            uint8_t colour = gem ? uint8_t(0xB0 + (n & 3)) : uint8_t(0x70 + (n & 3));
            for (int dy = -1; dy <= 1; dy++) {
                for (int dx = -1; dx <= 1; dx++) p.Set(cx + dx, cy + dy, colour);
            }
        }
        frames.push_back(p);
    }
    return Keyframes(frames);
}

// A one-frame prop: a filled figure with a dark outline.
std::vector<uint8_t> Prop_Frames(int seed, uint8_t colour)
{
    Picture p(24, 24);
    // The seeds used below, 3 to 6, give radii 9 to 12; 12 is the largest that fits the cell.
    int size = 6 + seed % 8;
    for (int y = 12 - size; y < 12 + size; y++) {
        for (int x = 12 - size; x < 12 + size; x++) {
            int dx = x - 12;
            int dy = y - 12;
            if (dx * dx + dy * dy < size * size) p.Set(x, y, colour);
            // Drawn after the fill so that the rim replaces it: with size 9, squared distances of
            // 64 to 80 take the outline colour.
            if (dx * dx + dy * dy >= (size - 1) * (size - 1) && dx * dx + dy * dy < size * size) p.Set(x, y, 15);
        }
    }
    return Keyframes({p});
}

// A crater in five stages, a scorch mark, or a bib's cells.
std::vector<uint8_t> Smudge_Frames(const std::string& name, int frames)
{
    std::vector<Picture> pictures;
    for (int f = 0; f < frames; f++) {
        Picture p(24, 24);
        if (Starts(name, "BIB")) {
            for (int y = 0; y < 24; y++) {
                // The diagonal lines move and the ground shade changes with the frame, so
                // neighbouring bib cells can be told apart.
                for (int x = 0; x < 24; x++) p.At(x, y) = ((x + y + f) % 6 == 0) ? 15 : Ramp_Colour(9, 6 + f % 4);
            }
        } else {
            // Craters grow by stage through radii 4, 6, 8, 10 and 12. A scorch mark takes its
            // radius from its last digit, "SC1" 8 and "SC6" 13, so such a name must end in a
            // digit.
            int radius = Starts(name, "CR") ? 4 + 2 * f : 7 + (name.back() - '0');
            for (int y = 0; y < 24; y++) {
                for (int x = 0; x < 24; x++) {
                    int dx = x - 12;
                    int dy = y - 12;
                    // Dividing the squared distance by radius + 1 keeps the step at or below the
                    // radius: at 13 it is at most 1 + 168 / 14 = 13, still inside the 16-step
                    // ramp.
                    if (dx * dx + dy * dy < radius * radius) {
                        // Scorched earth, dark at the middle: the brown of
                        // rough ground for a crater, the grey for a scorch.
                        p.At(x, y) = Ramp_Colour(Starts(name, "CR") ? 8 : 14, 1 + (dx * dx + dy * dy) / (radius + 1));
                    }
                }
            }
        }
        pictures.push_back(p);
    }
    return Keyframes(pictures);
}

// One terrain object's picture, measured in cells of 24 pixels; Mask tells the theaters that have
// it.
struct TerrainShape {
    const char* Name;
    int Mask;
    int Columns;
    int Rows;
    // The cells the picture may cover (its occupied and overlapped cells),
    // as column + 8 * row; empty: the whole rectangle.
    std::vector<int> Cells = {};
};

// Cells count in rows of 8 whatever the object's width: {8, 0, 9} is the left column and the lower
// right cell, leaving the upper right one blank. Their order has no effect on the drawing.
const TerrainShape TerrainShapes[] = {
    {"T01", 3, 2, 2, {8, 0, 9}},  {"T02", 3, 2, 2, {8, 0, 9}},  {"T03", 3, 2, 2, {8, 0, 9}},  {"T05", 3, 2, 2, {8, 0, 9}},  {"T06", 3, 2, 2, {8, 0, 9}},  {"T07", 3, 2, 2, {8, 0, 9}},
    {"T08", 3, 2, 1},  {"T10", 3, 2, 2},  {"T11", 3, 2, 2},  {"T12", 3, 2, 2, {8, 0, 9}},  {"T13", 3, 2, 2},  {"T14", 3, 2, 2},
    {"T15", 3, 2, 2},  {"T16", 3, 2, 2, {8, 0, 9}},  {"T17", 3, 2, 2, {8, 0, 9}},  {"TC01", 3, 3, 2, {8, 9, 0, 1, 10}}, {"TC02", 3, 3, 2, {1, 8, 9, 0, 2, 10}},
    {"TC03", 3, 3, 2, {0, 1, 8, 9, 2}},
    {"TC04", 3, 4, 3, {8, 9, 10, 16, 0, 1, 2, 11, 17, 18}}, {"TC05", 3, 4, 3, {2, 8, 9, 10, 17, 18, 0, 1, 11, 16, 19}}, {"ICE01", 2, 2, 2}, {"ICE02", 2, 1, 2}, {"ICE03", 2, 2, 1},
    {"ICE04", 2, 1, 1}, {"ICE05", 2, 1, 1}, {"BOXES01", 4, 1, 1}, {"BOXES02", 4, 1, 1}, {"BOXES03", 4, 1, 1},
    {"BOXES04", 4, 1, 1}, {"BOXES05", 4, 1, 1}, {"BOXES06", 4, 1, 1}, {"BOXES07", 4, 1, 1}, {"BOXES08", 4, 1, 1},
    {"BOXES09", 4, 1, 1},
};

// A terrain object: frame 0 standing, 1 damaged, then five frames of its
// crumble, each smaller and darker.
std::vector<uint8_t> Terrain_Frames(const TerrainShape& shape, int theater)
{
    std::vector<Picture> frames;
    int width = shape.Columns * 24;
    int height = shape.Rows * 24;
    bool tree = shape.Name[0] == 'T';
    bool ice = Starts(shape.Name, "ICE");
    for (int f = 0; f < 7; f++) {
        Picture p(width, height);
        // Frames 0 and 1 keep full size; frames 2 to 6 lose 3, 6, 9, 12 and 15 pixels from each
        // radius.
        int shrink = f < 2 ? 0 : (f - 1) * 3;
        int cx = width / 2;
        // A tree's crown is centred a third of the way down to leave room for the trunk; other
        // objects sit in the middle.
        int cy = tree ? height / 3 : height / 2;
        int rx = width / 2 - 2 - shrink;
        int ry = (tree ? height / 3 : height / 2) - 2 - shrink;
        // Small objects would run out of radius: one 24 pixels wide reaches 12 - 2 - 15 = -5 in
        // the last frame. At least 1 keeps a remnant visible and the ellipse test valid.
        if (rx < 1) rx = 1;
        if (ry < 1) ry = 1;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                int dx = x - cx;
                int dy = y - cy;
                // The ellipse equation multiplied out, which keeps it in whole numbers without
                // division.
                if (dx * dx * ry * ry + dy * dy * rx * rx > rx * rx * ry * ry) continue;
                if (!shape.Cells.empty() &&
                    std::find(shape.Cells.begin(), shape.Cells.end(), x / 24 + 8 * (y / 24)) == shape.Cells.end()) {
                    continue;
                }
                int ramp = ice ? 3 : tree ? (theater == 1 ? 1 : 7) : 9;
                int step = 6 + ((x * 3 + y * 5) % 5) - (f >= 1 ? 2 : 0) - (f >= 2 ? f : 0);
                // The damaged frame keeps its size but gets diagonal holes, one pixel in four.
                if (f == 1 && (x + y) % 4 == 0) continue;
                p.At(x, y) = Ramp_Colour(ramp, step);
            }
        }
        if (tree) {
            // The trunk down into the occupied cell below.
            for (int y = cy; y < height - 4 - shrink; y++) {
                // The trunk is five pixels wide and overlays the crown. It may straddle two cells,
                // so each pixel is checked: for "T01" it covers columns 22 to 26, but only 22 and
                // 23 are painted in the upper row.
                for (int x = cx - 2; x <= cx + 2; x++) {
                    bool inside = shape.Cells.empty() || std::find(shape.Cells.begin(), shape.Cells.end(),
                                                                   x / 24 + 8 * (y / 24)) != shape.Cells.end();
                    if (inside) p.Set(x, y, Ramp_Colour(9, 3));
                }
            }
        }
        frames.push_back(p);
    }
    return Keyframes(frames);
}

// The shroud edges: frame f darkens toward the sides its bits name (1
// north, 2 east, 4 south, 8 west) and the corners of its upper bits.
std::vector<uint8_t> Shadow_Frames()
{
    std::vector<Picture> frames;
    for (int f = 0; f < 47; f++) {
        Picture p(24, 24);
        for (int y = 0; y < 24; y++) {
            for (int x = 0; x < 24; x++) {
                // 99 exceeds any distance inside the cell, so a pixel no bit applies to stays
                // untouched; frame 0 is blank.
                int depth = 99;
                if (f & 1) depth = std::min(depth, y);
                if (f & 2) depth = std::min(depth, 23 - x);
                if (f & 4) depth = std::min(depth, 23 - y);
                if (f & 8) depth = std::min(depth, x);
                // The larger of the two distances confines the darkening to a square at the upper
                // left corner; the next bit does the same at the lower right.
                if (f & 16) depth = std::min(depth, std::max(x, y));
                if (f & 32) depth = std::min(depth, std::max(23 - x, 23 - y));
                // Four bands, each three pixels deep. In frame 9 (north and west) the pixel at
                // column 4, row 10 has depth 4 and gets 15.
                if (depth < 12) p.At(x, y) = uint8_t(depth < 3 ? 16 : depth < 6 ? 15 : depth < 9 ? 14 : 13);
            }
        }
        frames.push_back(p);
    }
    return Keyframes(frames);
}

}  // namespace

const std::vector<TemplateName>& Template_Names()
{
    // Built once, on first use, so the returned reference stays valid. A row's place is its
    // template number: a row inserted in the middle would renumber all later ones and change their
    // sizes.
    static const std::vector<TemplateName> rows = [] {
        std::vector<TemplateName> r;
        Add_Names(r, {"CLEAR1"}, 7);
        Add_Names(r, {"W1", "W2"}, 3);
        Add_Range(r, "SH", 1, 56, 2, 3);
        Add_Range(r, "WC", 1, 38, 2, 3);
        Add_Range(r, "B", 1, 6, 1, 3);
        Add_Names(r, {"P01", "P02", "P03", "P04", "P07", "P08", "P13", "P14", "P15"}, 3);
        Add_Range(r, "RV", 1, 13, 2, 3);
        Add_Names(r, {"FALLS1", "FALLS1A", "FALLS2", "FALLS2A", "FORD1", "FORD2"}, 3);
        Add_Names(r, {"BRIDGE1", "BRIDGE1D", "BRIDGE2", "BRIDGE2D"}, 3);
        Add_Range(r, "S", 1, 38, 2, 3);
        Add_Range(r, "D", 1, 43, 2, 3);
        Add_Range(r, "RF", 1, 11, 2, 3);
        // These stand apart from the other "D" rows to keep their numbers, 227 and 228.
        Add_Names(r, {"D44", "D45"}, 3);
        Add_Names(r, {"RV14", "RV15"}, 3);
        Add_Range(r, "RC", 1, 4, 2, 3);
        Add_Names(r, {"BR1A", "BR1B", "BR1C", "BR2A", "BR2B", "BR2C", "BR3A", "BR3B", "BR3C", "BR3D", "BR3E", "BR3F"},
                  3);
        Add_Range(r, "F", 1, 6, 2, 3);
        Add_Range(r, "ARRO", 1, 15, 4, 4);
        Add_Range(r, "FLOR", 1, 7, 4, 4);
        Add_Range(r, "GFLR", 1, 5, 4, 4);
        Add_Range(r, "GSTR", 1, 11, 4, 4);
        Add_Range(r, "LWAL", 1, 27, 4, 4);
        Add_Range(r, "STRP", 1, 11, 4, 4);
        Add_Range(r, "WALL", 1, 49, 4, 4);
        Add_Names(r, {"BRIDGE1H", "BRIDGE2H", "BR1X", "BR2X", "BRIDGE1X", "BRIDGE2X"}, 3);
        Add_Range(r, "XTRA", 1, 16, 4, 4);
        return r;
    }();
    return rows;
}

// Gives a template's size in cells. The number must be a valid index into Template_Names, as it is
// not checked.
void Template_Size(int number, int& columns, int& rows)
{
    const std::string& name = Template_Names()[size_t(number)].Name;
    if (number == 0) {
        columns = rows = 4;
    } else if (name == "W1") {
        columns = rows = 1;
    } else if (name == "W2") {
        columns = rows = 2;
    } else if (Is_Bridge(name)) {
        columns = rows = 3;
    } else {
        // Hashing the number, not the name, gives 1 to 4 columns and 1 to 3 rows.
        uint32_t h = Mix(uint32_t(number), 7);
        columns = 1 + int(h % 4);
        rows = 1 + int((h >> 8) % 3);
    }
}

bool Template_Gap(int number, int position)
{
    const std::string& name = Template_Names()[size_t(number)].Name;
    int columns = 0;
    int rows = 0;
    Template_Size(number, columns, rows);
    // Shores and cliffs leave a corner empty when they have one to spare.
    bool ragged = Starts(name, "SH") || Starts(name, "WC") || Starts(name, "LWAL");
    // Only the last position can be a gap: a 3 by 2 shore leaves out position 5, while one of
    // three cells or fewer stays whole.
    return ragged && columns * rows >= 4 && position == columns * rows - 1;
}

// Packs the overlay bytes in blocks of 8192. The size must be a multiple of that, because each
// pass reads a full block.
void Put_Overlay_Pack(IniWriter& ini, const std::vector<uint8_t>& overlays)
{
    std::vector<uint8_t> out;
    std::vector<uint8_t> block(size_t(LCW_Pack_Bound(8192)));
    for (size_t start = 0; start < overlays.size(); start += 8192) {
        int packed = LCW_Pack(overlays.data() + start, block.data(), 8192);
        // Each block begins with two 16-bit sizes, low byte first: packed, then unpacked, the
        // latter stored as 0x00, 0x20.
        out.push_back(uint8_t(packed));
        out.push_back(uint8_t(packed >> 8));
        out.push_back(uint8_t(8192 & 0xFF));
        out.push_back(uint8_t(8192 >> 8));
        // The buffer is reused, so only the bytes just packed are copied; what follows them may be
        // left from an earlier block.
        out.insert(out.end(), block.begin(), block.begin() + packed);
    }
    Put_Base64_Section(ini, "OverlayPack", out);
}

void Put_Smudges(IniWriter& ini, const std::vector<SmudgeEntry>& smudges)
{
    if (smudges.empty()) return;
    ini.Section("SMUDGE");
    for (const SmudgeEntry& s : smudges) {
        // The cell is both key and second field: "CR1" at cell 1808 with data 0 becomes key 1808
        // and value "CR1,1808,0". Two smudges on one cell would share a key.
        ini.Entry(std::to_string(s.Cell), s.Name + "," + std::to_string(s.Cell) + "," + std::to_string(s.Data));
    }
}

void Put_Terrain(IniWriter& ini, const std::vector<TerrainEntry>& terrain)
{
    if (terrain.empty()) return;
    ini.Section("TERRAIN");
    for (const TerrainEntry& t : terrain) ini.Entry(std::to_string(t.Cell), t.Name);
}

BusyMap Busy_Map()
{
    BusyMap map;
    auto cell = [](int x, int y) { return y * 128 + x; };
    // Templates of every kind over the playfield, row after row.
    int number = 1;
    for (int y = 2; y < 32; y += 3) {
        // The grid steps 4 by 3 cells, the largest size of the templates used, so none overlaps
        // its neighbour. Numbers above 252 are interior rows with mask 4, and the skip loop brings
        // them back to the start of the list.
        for (int x = 2; x < 42; x += 4) {
            while (Template_Names()[size_t(number)].Mask != 3) number = number % 252 + 1;
            int columns = 0;
            int rows = 0;
            Template_Size(number, columns, rows);
            map.Cells.Paint(cell(x, y), uint16_t(number), columns, rows);
            // A step of 7 mixes the kinds. From 246 it lands on 253, which the skip loop turns
            // into 2, so the next pass meets other templates.
            number = number % 252 + 7;
        }
    }
    // Walls of several kinds in runs, ore and gem fields.
    for (int x = 4; x < 20; x++) map.Overlays[size_t(cell(x, 10))] = uint8_t(x % 3 == 0 ? 2 : 0);
    for (int y = 12; y < 20; y++) map.Overlays[size_t(cell(30, y))] = 23;
    for (int y = 22; y < 27; y++) {
        // The four values alternate along diagonals, 5 to 8 here and 9 to 12 in the field beside
        // it.
        for (int x = 6; x < 14; x++) map.Overlays[size_t(cell(x, y))] = uint8_t(5 + (x + y) % 4);
        for (int x = 24; x < 28; x++) map.Overlays[size_t(cell(x, y))] = uint8_t(9 + (x + y) % 4);
    }
    // Craters at their stages and scorch marks.
    for (int i = 0; i < 8; i++) map.Smudges.push_back({cell(16 + i, 14), "CR1", i % 5});
    for (int i = 0; i < 6; i++) map.Smudges.push_back({cell(16 + i, 16), "SC" + std::to_string(1 + i), 0});
    // Trees and clumps standing close, so that their pictures overlap.
    const char* trees[] = {"T01", "T02", "T03", "T05", "T06", "T07", "T08", "T10", "TC01", "TC02", "TC04", "TC05"};
    int i = 0;
    for (int y = 3; y < 30; y += 5) {
        // The 18 objects go through the 12 names one and a half times. Columns are 3 cells apart
        // while "TC04" and "TC05" are 4 wide, which makes the pictures overlap.
        for (int x = 34; x < 42; x += 3) map.Terrain.push_back({cell(x, y), trees[i++ % 12]});
    }
    return map;
}

std::string Busy_Map_Text(const BusyMap& map)
{
    IniWriter ini;
    ini.Section("Basic").Entry("Name", "Crowded").Entry("NewINIFormat", 3);
    // The rectangle matches the area Busy_Map paints, columns 2 to 41 and rows 2 to 31.
    ini.Section("Map").Entry("Theater", "TEMPERATE").Entry("X", 2).Entry("Y", 2).Entry("Width", 40).Entry("Height", 30);
    ini.Section("Waypoints").Entry("98", 12 * 128 + 12);
    Put_Base64_Section(ini, "MapPack", Pack_Map(map.Cells));
    Put_Overlay_Pack(ini, map.Overlays);
    Put_Smudges(ini, map.Smudges);
    Put_Terrain(ini, map.Terrain);
    return ini.Text();
}

// Writes all terrain files into the directory and stops at the first failure, leaving the earlier
// files in place. Templates already there are kept; everything else is overwritten.
bool Write_Terrain_Data(const std::string& directory)
{
    for (int theater = 0; theater < 3; theater++) {
        std::string ext = Extensions[theater];
        for (const TemplateName& row : Template_Names()) {
            if ((row.Mask & (1 << theater)) == 0) continue;
            if (!Write_Once(directory + "/" + row.Name + "." + ext, Write_Icon_Set(Template_Design(row, theater)))) {
                return false;
            }
        }
        // Ore does not depend on the theater, so the three files of a variant hold the same
        // frames.
        for (int i = 1; i <= 4; i++) {
            char gold[32];
            char gem[32];
            std::snprintf(gold, sizeof gold, "/GOLD%02d.%s", i, ext.c_str());
            std::snprintf(gem, sizeof gem, "/GEM%02d.%s", i, ext.c_str());
            if (!Write_File(directory + gold, Ore_Frames(false, i, 12))) return false;
            if (!Write_File(directory + gem, Ore_Frames(true, i, 3))) return false;
        }
        // The overlays "V12" to "V18" share their theater shapes with the
        // civilian buildings of those names: the building art writes them.
        struct Smudge {
            const char* Name;
            int Frames;
        };
        for (const Smudge& s : {Smudge{"CR1", 5}, Smudge{"CR2", 5}, Smudge{"CR3", 5}, Smudge{"CR4", 5},
                                Smudge{"CR5", 5}, Smudge{"CR6", 5}, Smudge{"SC1", 1}, Smudge{"SC2", 1},
                                Smudge{"SC3", 1}, Smudge{"SC4", 1}, Smudge{"SC5", 1}, Smudge{"SC6", 1},
                                Smudge{"BIB1", 8}, Smudge{"BIB2", 6}, Smudge{"BIB3", 4}}) {
            if (!Write_File(directory + "/" + s.Name + "." + ext, Smudge_Frames(s.Name, s.Frames))) {
                return false;
            }
        }
        for (const TerrainShape& shape : TerrainShapes) {
            if ((shape.Mask & (1 << theater)) == 0) continue;
            if (!Write_File(directory + "/" + shape.Name + "." + ext, Terrain_Frames(shape, theater))) return false;
        }
    }
    struct Wall {
        const char* Name;
        int Stages;
        uint8_t Colour;
    };
    // These files have one version for all theaters and so stand outside the loop. Stages counts
    // damage beyond the intact wall: "SBAG" gets 32 frames and "BRIK" 64.
    for (const Wall& wall : {Wall{"SBAG", 1, Ramp_Colour(SCHEME_SOURCE_RAMP, 7)}, Wall{"CYCL", 2, 2},
                             Wall{"BRIK", 3, 0x94}, Wall{"BARB", 1, 15}, Wall{"WOOD", 1, 0x65}, Wall{"FENC", 2, 1}}) {
        if (!Write_File(directory + "/" + wall.Name + ".SHP", Wall_Frames(wall.Stages, wall.Colour))) return false;
    }
    if (!Write_File(directory + "/FPLS.SHP", Prop_Frames(3, 1))) return false;
    if (!Write_File(directory + "/WCRATE.SHP", Prop_Frames(4, 0x65))) return false;
    if (!Write_File(directory + "/SCRATE.SHP", Prop_Frames(5, 2))) return false;
    if (!Write_File(directory + "/WWCRATE.SHP", Prop_Frames(6, 0x65))) return false;
    return Write_File(directory + "/SHADOW.SHP", Shadow_Frames());
}

}  // namespace datakit
