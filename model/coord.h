// Coordinates, cells and the geometry on them: distances, moves along a
// facing, random scatter, and the lists of neighbouring cells that an image
// or a pixel rectangle covers.
//
// A coordinate is 32 bits: x in the low half, y in the high half. In each
// half the high byte is the cell column or row and the low byte the lepton
// within the cell (256 leptons a cell, 128 its middle). A half with its top
// bit set lies off the map. All arithmetic here is integer and wraps at 16
// bits per half exactly where the game relies on it.
#pragma once

#include <cstdint>

using COORDINATE = uint32_t;
using CELL = int16_t;  // x + 128 * y, 14 bits on the map

constexpr int MAP_CELL_W = 128;
constexpr int MAP_CELL_H = 128;
constexpr int MAP_CELL_TOTAL = MAP_CELL_W * MAP_CELL_H;

// Ends every cell offset list.
constexpr int16_t REFRESH_EOL = 32767;

// The sine of each facing (0 north, clockwise), scaled to about 127. Not an
// exact sine: east peaks at 127 and west at -126, and movement uses the
// values as they stand. The cosine of f is SineTable[(f + 64) & 255].
extern const int8_t SineTable[256];

// The cell offsets of the eight neighbours, direction 0 (north) clockwise.
extern const int16_t AdjacentCell[8];

constexpr uint16_t Coord_X(COORDINATE coord) { return uint16_t(coord & 0xFFFF); }
constexpr uint16_t Coord_Y(COORDINATE coord) { return uint16_t(coord >> 16); }
constexpr COORDINATE XY_Coord(uint16_t x, uint16_t y) { return (COORDINATE(y) << 16) | x; }

// A coordinate whose x or y half has its top bit set lies off the map.
constexpr bool Coord_Is_Off_Map(COORDINATE coord) { return (coord & 0x80008000u) != 0; }

// The cell dx columns and dy rows away, or -1 when that lies off the
// 128 x 128 map (or the cell itself is no map cell). Stepping east of
// column 127 or north of row 0 never folds onto another cell.
constexpr CELL Offset_Cell(int cell, int dx, int dy)
{
    if (cell < 0 || cell >= MAP_CELL_TOTAL) return -1;
    int x = (cell & 127) + dx;
    int y = (cell >> 7) + dy;
    if (x < 0 || x >= MAP_CELL_W || y < 0 || y >= MAP_CELL_H) return -1;
    return CELL(x + MAP_CELL_W * y);
}

// A cell-list offset (dx + 128 * dy, as the footprint lists hold them)
// split back into its column and row steps.
constexpr int Cell_Offset_X(int offset) { return ((offset % 128) + 192) % 128 - 64; }
constexpr int Cell_Offset_Y(int offset) { return (offset - Cell_Offset_X(offset)) / 128; }
// The cell an offset of a list reaches from a cell, by column and row: -1
// when that lies off the map (never a cell wrapped past the map's edge).
constexpr CELL Cell_Plus_Offset(int cell, int offset)
{
    return Offset_Cell(cell, Cell_Offset_X(offset), Cell_Offset_Y(offset));
}

// The neighbour in direction 0..7 (north clockwise), or -1 off the map or
// for another direction.
constexpr CELL Adjacent_Cell(int cell, int direction)
{
    constexpr int8_t dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    constexpr int8_t dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    if (direction < 0 || direction > 7) return -1;
    return Offset_Cell(cell, dx[direction], dy[direction]);
}

// The cell of a coordinate. Each cell byte is masked to 7 bits, so a
// coordinate past the map's edge folds onto a cell of the map.
constexpr CELL Cell_Of_Coord(COORDINATE coord)
{
    return CELL((((coord >> 24) & 0x7F) << 7) + ((coord >> 8) & 0x7F));
}

// The centre of a cell (lepton 128 on both axes).
constexpr COORDINATE Cell_Center_Coord(CELL cell)
{
    return XY_Coord(uint16_t((((cell & 0x7F)) << 8) | 0x80), uint16_t((((cell >> 7) & 0x7F) << 8) | 0x80));
}

// Both lepton bytes set to the middle of the cell.
constexpr COORDINATE Coord_Snap(COORDINATE coord) { return (coord & 0xFF00FF00u) | 0x00800080u; }

// The lepton distance between two points: the larger axis difference plus
// half the smaller, each axis difference taken over unsigned 16-bit halves.
inline int Distance_Between(COORDINATE coord1, COORDINATE coord2)
{
    int dx = int(Coord_X(coord1)) - int(Coord_X(coord2));
    int dy = int(Coord_Y(coord1)) - int(Coord_Y(coord2));
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    if (dy > dx) return dy + dx / 2;
    return dx + dy / 2;
}

// Moves a point the distance (signed leptons) along the facing by the sine
// table; the halves wrap at 16 bits.
void Move_Point(uint16_t& x, uint16_t& y, uint8_t facing, int16_t distance);

// Like Move_Point with half the north-south movement (a ship's wake is drawn
// on a flattened circle).
void Move_Point_Flat(uint16_t& x, uint16_t& y, uint8_t facing, int16_t distance);

// The coordinate moved by Move_Point on its two halves.
COORDINATE Move_Coord(COORDINATE coord, uint8_t facing, int16_t distance);

// The coordinate moved the distance in a facing drawn from the scenario's
// synchronised random generator (one draw on every call); a result off the
// map gives the coordinate itself. With snap, the result is put on the
// centre of its cell.
COORDINATE Scatter_Coord(COORDINATE coord, int distance, bool snap);

// The cell offsets (relative to the coordinate's own cell, ended by
// REFRESH_EOL) of the cells an image of the size in pixels, centred on the
// coordinate, touches. The list lives in a buffer of the module (or is
// constant): use it before the next call.
const int16_t* Overlap_Cell_List(COORDINATE coord, int size);

// The cell offsets of the cells a pixel rectangle covers, the rectangle
// placed relative to the coordinate; with skip_own the coordinate's own cell
// is left out. At most 126 offsets; the buffer is overwritten by the next call.
const int16_t* Rect_Cell_List(COORDINATE coord, int x, int y, int width, int height, bool skip_own);

// The pixel scale of the cell lists: 24 pixels a cell.
constexpr int Lepton_To_Pixel(int lepton) { return (lepton * 24) >> 8; }
constexpr int Pixel_To_Lepton(int pixel) { return (pixel * 256 + 12) / 24; }
