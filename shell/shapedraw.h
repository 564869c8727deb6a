// The game's one entry for drawing a frame of a keyframe shape into a window
// of the draw page (colour tables, shimmer, scaling and rotation), the
// rectangle of a frame's visible pixels, the radar miniatures of a shape and
// the techno type of a kind and type number.
#pragma once

#include <cstdint>

class TechnoTypeClass;

// The blitter flags callers pass (the blitter's own, library/shapeblit.h):
// 0x20 centred on (x, y), 0x100 through the first table (fading), 0x200
// shimmer, 0x1000 through the second table (ghost). Colour 0 is always
// transparent here.
constexpr uint32_t SHAPE_CENTER = 0x20;
constexpr uint32_t SHAPE_FADING = 0x100;
constexpr uint32_t SHAPE_SHIMMER = 0x200;
constexpr uint32_t SHAPE_GHOST = 0x1000;

// The scratch buffer scaled and rotated frames are drawn into: 65,000 bytes
// from the first draw on, grown when a doubled frame needs more.
constexpr int SCALED_SHAPE_BUFFER_SIZE = 65000;
int32_t Scaled_Shape_Buffer_Size();

// The table the fading mode uses when a caller gives none (the display sets
// it when it builds its tables; until then that mode is left out).
extern const uint8_t* DefaultFadingTable;

// Draws one frame at (x, y) of the window (window table, pixels), clipped to
// it. Rotation in 256ths of a turn, scale in 256ths. Nothing for a missing
// shape, frame -1 or a frame that does not decode.
void Draw_Shape_Frame(const void* shape, int frame, int x, int y, int window, uint32_t flags,
                      const uint8_t* first_table = nullptr, const uint8_t* second_table = nullptr, int rotation = 0,
                      int scale = 256);

struct ShapeRect {
    int X, Y, Width, Height;
};
// The rectangle of the frame's non-zero pixels relative to the frame's
// centre; all 0 for a missing shape, a frame outside 0 .. count - 1 or one
// that does not decode.
ShapeRect Shape_Frame_Rect(const void* shape, int frame);

// A block of radar miniatures (delete[] by the caller): byte 0 the shape's
// width and byte 1 its height in 24-pixel cells, then for every frame, cell
// row and cell, samples x samples colours. Count -1 means every frame from
// the first. Null without a shape, for a bad range or sample count, or
// without memory.
uint8_t* Build_Radar_Icon(const void* shape, int first, int count, int samples);

// The type of an aircraft, building, infantry, vehicle or ship, by the
// object's or the type's kind; null for any other kind.
TechnoTypeClass* Techno_Type_Of(int kind, int type);

// The size a keyframe file claims for itself (header, table, palette, the
// data up to the table's end entry); 0 when it is no keyframe file.
int32_t Keyframe_File_Size(const void* shape);
