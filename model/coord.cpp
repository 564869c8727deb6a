/*
 * Moves points over the map with an integer sine table and turns images and pixel rectangles into
 * lists of cell offsets. Scatter_Coord draws a facing and goes through Move_Coord to Move_Point,
 * where distance times table value is scaled down by 128. Overlap_Cell_List and Rect_Cell_List
 * give offsets from the coordinate's own cell, ended by REFRESH_EOL. Some lists are constant and
 * others sit in a static buffer that the same function overwrites, so a caller finishes with one
 * before asking again.
 */
#include "model/coord.h"

#include <cstdlib>

#include "shell/scenario.h"

const int8_t SineTable[256] = {
    0,    3,    6,    9,    12,   15,   18,   21,   24,   27,   30,   33,   36,   39,   42,   45,
    48,   51,   54,   57,   59,   62,   65,   67,   70,   73,   75,   78,   80,   82,   85,   87,
    89,   91,   94,   96,   98,   100,  101,  103,  105,  107,  108,  110,  111,  113,  114,  116,
    117,  118,  119,  120,  121,  122,  123,  123,  124,  125,  125,  126,  126,  126,  126,  126,
    127,  126,  126,  126,  126,  126,  125,  125,  124,  123,  123,  122,  121,  120,  119,  118,
    117,  116,  114,  113,  112,  110,  108,  107,  105,  103,  102,  100,  98,   96,   94,   91,
    89,   87,   85,   82,   80,   78,   75,   73,   70,   67,   65,   62,   59,   57,   54,   51,
    48,   45,   42,   39,   36,   33,   30,   27,   24,   21,   18,   15,   12,   9,    6,    3,
    0,    -3,   -6,   -9,   -12,  -15,  -18,  -21,  -24,  -27,  -30,  -33,  -36,  -39,  -42,  -45,
    -48,  -51,  -54,  -57,  -59,  -62,  -65,  -67,  -70,  -73,  -75,  -78,  -80,  -82,  -85,  -87,
    -89,  -91,  -94,  -96,  -98,  -100, -102, -103, -105, -107, -108, -110, -111, -113, -114, -116,
    -117, -118, -119, -120, -121, -122, -123, -123, -124, -125, -125, -126, -126, -126, -126, -126,
    -126, -126, -126, -126, -126, -126, -125, -125, -124, -123, -123, -122, -121, -120, -119, -118,
    -117, -116, -114, -113, -112, -110, -108, -107, -105, -103, -102, -100, -98,  -96,  -94,  -91,
    -89,  -87,  -85,  -82,  -80,  -78,  -75,  -73,  -70,  -67,  -65,  -62,  -59,  -57,  -54,  -51,
    -48,  -45,  -42,  -39,  -36,  -33,  -30,  -27,  -24,  -21,  -18,  -15,  -12,  -9,   -6,   -3,
};

const int16_t AdjacentCell[8] = {-128, -127, 1, 129, 128, 127, -1, -129};

namespace {

// The facing is a byte, so adding 64 wraps inside the table: facing 192 reads entry 0.
int Cosine(uint8_t facing) { return SineTable[uint8_t(facing + 64)]; }

}  // namespace

void Move_Point(uint16_t& x, uint16_t& y, uint8_t facing, int16_t distance)
{
    // Signed shifts round toward minus infinity: one lepton north moves
    // nothing, one lepton south moves one.
    int32_t px = int32_t(distance) * SineTable[facing];
    int32_t py = int32_t(distance) * Cosine(facing);
    // The shift divides by 128 while the table peaks at 127, so moves come out slightly short: 256
    // leptons east give 256 * 127 >> 7 = 254, and 256 west, with -126, give 252.
    x = uint16_t(x + (px >> 7));
    y = uint16_t(y - (py >> 7));
}

void Move_Point_Flat(uint16_t& x, uint16_t& y, uint8_t facing, int16_t distance)
{
    int32_t px = int32_t(distance) * SineTable[facing];
    // Halving before the product evens out the unequal peaks: 127 / 2 and -126 / 2 give 63 and
    // -63, so 256 leptons north or south both move 126.
    int32_t py = int32_t(distance) * (Cosine(facing) / 2);  // halved toward zero
    x = uint16_t(x + (px >> 7));
    y = uint16_t(y - (py >> 7));
}

COORDINATE Move_Coord(COORDINATE coord, uint8_t facing, int16_t distance)
{
    uint16_t x = Coord_X(coord);
    uint16_t y = Coord_Y(coord);
    Move_Point(x, y, facing, distance);
    return XY_Coord(x, y);
}

COORDINATE Scatter_Coord(COORDINATE coord, int distance, bool snap)
{
    // The draw comes first and always happens, so that every machine of a
    // multiplayer game stays on the same random sequence.
    uint8_t facing = uint8_t(CurrentScenario.SyncRandom.Range(0, 255));
    COORDINATE result = Move_Coord(coord, facing, int16_t(distance));
    // The fallback comes before the snap, so a refused move still ends on the centre of the
    // original cell when snap is set.
    if (Coord_Is_Off_Map(result)) result = coord;
    if (snap) result = Coord_Snap(result);
    return result;
}

const int16_t* Overlap_Cell_List(COORDINATE coord, int size)
{
    static const int16_t big[] = {-254, -255, -256, -257, -258, -126, -127, -128, -129,
                                  -130, 2,    1,    0,    -1,   -2,   126,  127,  128,
                                  129,  130,  254,  255,  256,  257,  258,  REFRESH_EOL};
    static const int16_t none[] = {0, REFRESH_EOL};
    static const int16_t north[] = {0, -128, REFRESH_EOL};
    static const int16_t north_east[] = {0, -128, 1, -127, REFRESH_EOL};
    static const int16_t east[] = {0, 1, REFRESH_EOL};
    static const int16_t south_east[] = {0, 1, 128, 129, REFRESH_EOL};
    static const int16_t south[] = {0, 128, REFRESH_EOL};
    static const int16_t south_west[] = {0, -1, 128, 127, REFRESH_EOL};
    static const int16_t west[] = {0, -1, REFRESH_EOL};
    static const int16_t north_west[] = {0, -1, -128, -129, REFRESH_EOL};
    // How far from the centre an image of each size (24, 22, ... 0 pixels)
    // may sit before it spills into the neighbour cell.
    static const int spill[13] = {0, 11, 21, 32, 43, 53, 64, 75, 85, 96, 107, 117, 128};
    static int16_t list[10];

    if (size > 48) return big;

    int xl = coord & 0xFF;
    int yl = (coord >> 16) & 0xFF;

    if (size <= 24) {
        if (size < 0) size = 0;
        // Odd sizes share the entry of the next even one, 23 that of 24. A 12-pixel image reads
        // spill[6] = 64 leptons and so reaches the south cell once its centre is past lepton 192.
        // Size 0 gives 128, which no offset exceeds, leaving only the own cell.
        int t = spill[(24 - size) / 2];
        int dx = xl - 128;
        int dy = yl - 128;
        bool s = dy > t;
        bool n = dy < -t;
        bool e = dx > t;
        bool w = dx < -t;
        if (n) return e ? north_east : w ? north_west : north;
        if (s) return e ? south_east : w ? south_west : south;
        if (e) return east;
        if (w) return west;
        return none;
    }

    // Sizes 25 to 48 test the edges in whole pixels. At 48 the half is 24, so all four edges are
    // crossed, and nine offsets with the end mark fill the list of ten.
    int h = size / 2;
    int px = Lepton_To_Pixel(xl);
    int py = Lepton_To_Pixel(yl);
    bool w = px - h < 0;
    bool e = px + h >= 24;
    bool n = py - h < 0;
    bool s = py + h >= 24;
    int count = 0;
    list[count++] = 0;
    if (w) list[count++] = -1;
    if (e) list[count++] = 1;
    if (n) list[count++] = -128;
    if (s) list[count++] = 128;
    if (w && n) list[count++] = -129;
    if (e && s) list[count++] = 129;
    if (w && s) list[count++] = 127;
    if (e && n) list[count++] = -127;
    list[count] = REFRESH_EOL;
    return list;
}

const int16_t* Rect_Cell_List(COORDINATE coord, int x, int y, int width, int height, bool skip_own)
{
    constexpr int LIMIT = 126;
    static int16_t list[128];

    int count = 0;
    if (width > 0 && height > 0) {
        uint16_t left = uint16_t(Coord_X(coord) + Pixel_To_Lepton(x));
        uint16_t top = uint16_t(Coord_Y(coord) + Pixel_To_Lepton(y));
        // The last pixel is width - 1, so a rectangle that just fills a cell stays in it: from the
        // cell centre, x = -12 and width 24 give left 128 - 127 = 1 and right 1 + 245 = 246.
        uint16_t right = uint16_t(left + Pixel_To_Lepton(width - 1));
        uint16_t bottom = uint16_t(top + Pixel_To_Lepton(height - 1));
        int own = Cell_Of_Coord(coord);
        for (int row = top >> 8; row <= bottom >> 8 && count < LIMIT; row++) {
            for (int column = left >> 8; column <= right >> 8 && count < LIMIT; column++) {
                // Row and column fold to 7 bits just as Cell_Of_Coord folds the own cell.
                int offset = (((row & 127) << 7) + (column & 127)) - own;
                if (skip_own && offset == 0) continue;
                list[count++] = int16_t(offset);
            }
        }
    }
    list[count] = REFRESH_EOL;
    return list;
}
