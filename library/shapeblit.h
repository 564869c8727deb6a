// The shape blitter: draws one decoded frame (palette indices, a byte a
// pixel) into a locked view port, clipped, with any mix of four effects:
// transparency of colour 0, a ghost (blending) table, a fading table applied
// count times, and a shimmer that draws nearby pixels of what the view
// already shows. Frames of the keyframe cache carry one class byte a line
// that lets unclipped draws pick the cheapest routine per line.
// Asks of its caller: a view locked by the caller and the tables its flags
// name.
#pragma once

#include <cstdint>

class ViewPortClass;

constexpr uint32_t BLIT_CENTRED = 0x20;
constexpr uint32_t BLIT_SKIP_ZERO = 0x40;
constexpr uint32_t BLIT_FADING = 0x100;
constexpr uint32_t BLIT_SHIMMER = 0x200;
constexpr uint32_t BLIT_GHOST = 0x1000;
constexpr uint32_t BLIT_SHIMMER_RATE = 0x4000;
constexpr uint32_t BLIT_EFFECTS = BLIT_SKIP_ZERO | BLIT_GHOST | BLIT_FADING | BLIT_SHIMMER;  // 0x1340

// Line classes: the effects a line needs (1 zeros to skip, 2 ghost, 4 fade,
// 8 shimmer), or LINE_EMPTY for a line with nothing to draw.
constexpr uint8_t LINE_EMPTY = 0x10;

// True while the frame handed to the blitter is a rotated or scaled copy
// rather than a frame of the keyframe cache.
extern bool ShapeIsTransformed;

// Draws a frame of width x height at (x, y) of the view (locked by the
// caller). After the flags come, each only when its flag is set and in this
// order: the ghost table (const uint8_t*, 256 bytes of row numbers, 0xFF
// for none, then rows of 256), the fading table (const uint8_t*) and its
// count (int, taken mod 64), the shimmer phase (int), the shimmer rate (int,
// taken mod 256). The frame is a cache record while the keyframe cache is
// on and ShapeIsTransformed is clear, else the pixels themselves.
void Blit_Shape_Frame(int x, int y, int width, int height, void const* frame, ViewPortClass& view, uint32_t flags,
                      ...);

// Fills a cache record's line classes for the flags and ghost table, and
// notes the flags (masked to the effects) in its LineFlags. The sixth
// argument is not read.
void Build_Line_Classes(int width, int height, uint8_t const* pixels, void* record, uint32_t flags,
                        void const* spare, uint8_t const* ghost);
