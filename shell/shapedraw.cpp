/*
 * Draws, measures and samples the frames of keyframe shapes, decoding each frame through one
 * shared helper. A draw settles its flags and tables first, then decodes, then rotates or scales
 * into a scratch buffer if asked, and last blits into a locked view of the window. With the
 * keyframe cache off, decoded frames share one buffer, so their pixels last only until the next
 * decode. That buffer and the scratch buffer are global, so two draws must not run at once.
 */
#include "shell/shapedraw.h"

#include <cstring>
#include <new>
#include <vector>

#include "buildings/buildingtype.h"
#include "library/bytes.h"
#include "library/buffer.h"
#include "library/keyframe.h"
#include "library/scale.h"
#include "library/shapeblit.h"
#include "library/textwin.h"
#include "model/abstract.h"
#include "shell/loop.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

const uint8_t* DefaultFadingTable = nullptr;

namespace {

// The ghost table of zeros: every colour to row 0, and row 0 (which the
// blitter reads right after the 256 row numbers) all colour 0, so that it
// draws a silhouette in colour 0 and never reads past the table. What the
// fading and shimmer modes together become, and what the ghost mode takes
// without a table of its own.
const uint8_t ZeroTable[512] = {};

std::vector<uint8_t> ScaledShapeBuffer;
// Frames decode here while the keyframe cache is off.
std::vector<uint8_t> DecodeBuffer(65536);

constexpr uint32_t KNOWN_FLAGS = SHAPE_CENTER | BLIT_SKIP_ZERO | SHAPE_FADING | SHAPE_SHIMMER | SHAPE_GHOST;

// The decoded frame's pixels; null when it does not decode.
const uint8_t* Decode_Pixels(const void* shape, int frame, const void** blit_frame)
{
    int32_t size = Keyframe_File_Size(shape);
    if (size <= 0) return nullptr;
    void* decoded = Decode_Keyframe(const_cast<void*>(shape), static_cast<size_t>(size), frame, DecodeBuffer.data(),
                                    static_cast<int32_t>(DecodeBuffer.size()));
    if (decoded == nullptr) return nullptr;
    if (blit_frame != nullptr) *blit_frame = decoded;
    // With the cache on, the decoder's result is not the pixel address and has to be translated to
    // be read here. The blitter gets the result as it came, through blit_frame.
    return static_cast<const uint8_t*>(KeyframeCacheOn ? Keyframe_Cache_Address(decoded) : decoded);
}

}  // namespace

int32_t Scaled_Shape_Buffer_Size()
{
    return static_cast<int32_t>(ScaledShapeBuffer.size());
}

int32_t Keyframe_File_Size(const void* shape)
{
    if (shape == nullptr) return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(shape);
    int count = Get_U16(bytes, 0);
    int32_t palette = (Get_U16(bytes, 12) & 1) != 0 ? 768 : 0;
    // The table entry numbered count marks where the frame data ends, in its low 24 bits; the top
    // byte is masked off. A table has count + 2 entries of 8 bytes: with 10 frames the end is read
    // 80 bytes after the header and must lie at least 96 bytes after it, or the file is refused.
    uint32_t end = Get_U32(bytes, KEYFRAME_HEADER_SIZE + 8 * static_cast<size_t>(count)) & 0xFFFFFFu;
    uint32_t table = KEYFRAME_HEADER_SIZE + 8 * (static_cast<uint32_t>(count) + 2);
    if (count == 0 || end < table) return 0;
    return static_cast<int32_t>(end) + palette;
}

void Draw_Shape_Frame(const void* shape, int frame, int x, int y, int window, uint32_t flags,
                      const uint8_t* first_table, const uint8_t* second_table, int rotation, int scale)
{
    flags &= KNOWN_FLAGS;
    if ((flags & SHAPE_GHOST) != 0 && second_table == nullptr) second_table = ZeroTable;
    if ((flags & SHAPE_FADING) != 0 && first_table == nullptr) {
        first_table = DefaultFadingTable;
        if (first_table == nullptr) flags &= ~SHAPE_FADING;
    }
    if (ScaledShapeBuffer.empty()) ScaledShapeBuffer.assign(SCALED_SHAPE_BUFFER_SIZE, 0);
    if (shape == nullptr || frame == -1 || DrawPage == nullptr) return;
    if (window < 0 || window >= TEXT_WINDOWS) return;
    int width = Keyframe_Width(shape);
    int height = Keyframe_Height(shape);
    const void* blit_frame = nullptr;
    const uint8_t* pixels = Decode_Pixels(shape, frame, &blit_frame);
    if (pixels == nullptr) return;

    const int32_t* area = TextWindowTable[window];
    ViewPortClass view(DrawPage->Get_Graphic_Buffer(), area[WINDOWX] + DrawPage->Get_XPos(),
                       area[WINDOWY] + DrawPage->Get_YPos(), area[WINDOWWIDTH], area[WINDOWHEIGHT]);

    ShapeIsTransformed = false;
    if (rotation != 0 || scale != 256) {
        ShapeIsTransformed = true;
        // Twice each way leaves a square frame room to turn, its diagonal being about 1.42 times
        // its side. A 48 x 48 frame needs 96 x 96 = 9216 bytes; 128 x 128 needs 65536 and makes
        // the buffer grow.
        size_t needed = static_cast<size_t>(2 * width) * static_cast<size_t>(2 * height);
        // A frame whose doubled size exceeds the buffer gets a larger one.
        if (needed > ScaledShapeBuffer.size()) ScaledShapeBuffer.resize(needed);
        // Colour 0 is transparent, so clearing keeps remains of an earlier frame from showing
        // around this one.
        std::memset(ScaledShapeBuffer.data(), 0, needed);
        PixelBufferClass scaled(2 * width, 2 * height, ScaledShapeBuffer.data(), static_cast<int32_t>(needed));
        // The angle passed on starts from another zero and runs the other way: rotation 0 becomes
        // 64, and 96 becomes -32, which the mask wraps to 224.
        Rotate_Scale_Shape_Buffer(scaled, width, height, pixels, width, height, scale, (64 - rotation) & 255);
        blit_frame = ScaledShapeBuffer.data();
        width *= 2;
        height *= 2;
    }
    // Tested after the missing table was dealt with: a fading draw that lost its flag there stays
    // a plain shimmer. The zero table also replaces a ghost table the caller gave.
    if ((flags & SHAPE_FADING) != 0 && (flags & SHAPE_SHIMMER) != 0) {
        flags = (flags & ~(SHAPE_FADING | SHAPE_SHIMMER)) | SHAPE_GHOST;
        second_table = ZeroTable;
    }
    int shimmer = Frame;
    if (4 * area[WINDOWWIDTH] < x) shimmer = -shimmer;

    if (view.Lock()) {
        // The blitter takes its arguments in the order of its flags: ghost
        // table, fading table and count, shimmer phase.
        uint32_t all = flags | BLIT_SKIP_ZERO;
        // The blitter learns from the flags which extra arguments follow, so each branch must pass
        // exactly those its flags announce.
        bool ghost = (flags & SHAPE_GHOST) != 0;
        bool fading = (flags & SHAPE_FADING) != 0;
        bool shimmering = (flags & SHAPE_SHIMMER) != 0;
        if (ghost && fading && shimmering) {
            Blit_Shape_Frame(x, y, width, height, blit_frame, view, all, second_table, first_table, 1, shimmer);
        } else if (ghost && fading) {
            Blit_Shape_Frame(x, y, width, height, blit_frame, view, all, second_table, first_table, 1);
        } else if (ghost && shimmering) {
            Blit_Shape_Frame(x, y, width, height, blit_frame, view, all, second_table, shimmer);
        } else if (ghost) {
            Blit_Shape_Frame(x, y, width, height, blit_frame, view, all, second_table);
        } else if (fading) {
            Blit_Shape_Frame(x, y, width, height, blit_frame, view, all, first_table, 1);
        } else if (shimmering) {
            Blit_Shape_Frame(x, y, width, height, blit_frame, view, all, shimmer);
        } else {
            Blit_Shape_Frame(x, y, width, height, blit_frame, view, all);
        }
        view.Unlock();
    }
    ShapeIsTransformed = false;
}

// Finds the top and bottom visible rows first, then the outermost columns between them. In a 10 x
// 10 frame with pixels at (4, 2) and (7, 5) only, the rows give top 2 and bottom 5, the columns 4
// and 7, and the result is X -1, Y -3, width 4, height 4.
ShapeRect Shape_Frame_Rect(const void* shape, int frame)
{
    ShapeRect rect{0, 0, 0, 0};
    if (shape == nullptr || frame < 0 || frame >= Keyframe_Count(shape)) return rect;
    const uint8_t* pixels = Decode_Pixels(shape, frame, nullptr);
    if (pixels == nullptr) return rect;
    int width = Keyframe_Width(shape);
    int height = Keyframe_Height(shape);
    auto at = [&](int px, int py) { return pixels[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)]; };
    int top = -1;
    int left = 0;
    for (int row = 0; row < height && top < 0; ++row) {
        for (int column = 0; column < width; ++column) {
            if (at(column, row) != 0) {
                top = row;
                left = column;
                break;
            }
        }
    }
    if (top < 0) {
        // Nothing visible: an empty rectangle at the frame's top left.
        rect.X = -(width / 2);
        rect.Y = -(height / 2);
        return rect;
    }
    int bottom = top;
    int right = left;
    bool found = false;
    for (int row = height - 1; row >= top && !found; --row) {
        for (int column = width - 1; column >= 0; --column) {
            if (at(column, row) != 0) {
                bottom = row;
                right = column;
                found = true;
                break;
            }
        }
    }
    // Left and right so far come from the top and bottom rows alone and may even be crossed, as
    // with a line sloping down to the left. The two scans run inward from the frame's edges and
    // put both right.
    auto column_used = [&](int column) {
        for (int row = top; row <= bottom; ++row) {
            if (at(column, row) != 0) return true;
        }
        return false;
    };
    for (int column = 0; column < left; ++column) {
        if (column_used(column)) {
            left = column;
            break;
        }
    }
    for (int column = width - 1; column > right; --column) {
        if (column_used(column)) {
            right = column;
            break;
        }
    }
    rect.X = left - width / 2;
    rect.Y = top - height / 2;
    rect.Width = right - left + 1;
    rect.Height = bottom - top + 1;
    return rect;
}

uint8_t* Build_Radar_Icon(const void* shape, int first, int count, int samples)
{
    // Above 24 samples the step of 24 / samples pixels would be 0.
    if (shape == nullptr || samples <= 0 || samples > 24 || first < 0) return nullptr;
    int frames = Keyframe_Count(shape);
    if (count == -1) count = frames - first;
    if (count <= 0 || first + count > frames) return nullptr;
    int width = Keyframe_Width(shape);
    int height = Keyframe_Height(shape);
    // Rounded to the nearest cell: 35 pixels make 1 cell, 36 make 2, and under 12 make none, which
    // leaves a block of just the two size bytes. Each count must fit its byte.
    int cells_wide = (width + 12) / 24;
    int cells_high = (height + 12) / 24;
    if (cells_wide > 255 || cells_high > 255) return nullptr;
    // Each cell holds samples x samples colours, whatever their number.
    size_t cell_bytes = static_cast<size_t>(samples) * static_cast<size_t>(samples);
    size_t frame_bytes = static_cast<size_t>(cells_wide) * static_cast<size_t>(cells_high) * cell_bytes;
    size_t total = frame_bytes * static_cast<size_t>(count) + 2;
    uint8_t* block = new (std::nothrow) uint8_t[total];
    if (block == nullptr) return nullptr;
    std::memset(block, 0, total);
    block[0] = static_cast<uint8_t>(cells_wide);
    block[1] = static_cast<uint8_t>(cells_high);
    // Points tried for each sample, subtracted from its position: the pixel itself, then the one
    // below right, then the one above left. The first usable colour wins.
    static const int offsets[9][2] = {{0, 0}, {0, 0}, {-1, -1}, {1, 1}, {0, 0}, {-1, -1}, {1, 1}, {-1, -1}, {1, 1}};
    for (int f = 0; f < count; ++f) {
        const uint8_t* pixels = Decode_Pixels(shape, first + f, nullptr);
        // The frame's bytes stay 0 from the clearing above, and later frames keep their places.
        if (pixels == nullptr) continue;
        uint8_t* out = block + 2 + frame_bytes * static_cast<size_t>(f);
        auto colour = [&](int px, int py) -> int {
            if (px < 0 || py < 0 || px >= width || py >= height) return 0;
            return pixels[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)];
        };
        for (int cy = 0; cy < cells_high; ++cy) {
            for (int cx = 0; cx < cells_wide; ++cx) {
                for (int j = 0; j < samples; ++j) {
                    for (int k = 0; k < samples; ++k) {
                        // With 3 samples the step is 8 and the start 1, so cell 0 is sampled at
                        // pixels 1, 9 and 17, and cell 1 at 25, 33 and 41.
                        int px = cx * 24 + samples / 2 + k * (24 / samples);
                        int py = cy * 24 + samples / 2 + j * (24 / samples);
                        int sample = 0;
                        // Rounding up can put points past the edge: a 36-pixel frame has 2 cells
                        // but no pixel 41, which is stored as 0.
                        if (px < width && py < height) {
                            for (const auto& offset : offsets) {
                                int c = colour(px - offset[0], py - offset[1]);
                                if (c != 0 && c != 4) {
                                    sample = c;
                                    break;
                                }
                            }
                        }
                        *out++ = static_cast<uint8_t>(sample);
                    }
                }
            }
        }
    }
    return block;
}

TechnoTypeClass* Techno_Type_Of(int kind, int type)
{
    // Object kinds and type kinds lead to the same lookup, since the number is a type number in
    // both cases; its range is not checked here.
    switch (kind) {
    case RTTI_AIRCRAFT:
    case RTTI_AIRCRAFTTYPE:
        return AircraftTypeClass::Type_By_Index(type);
    case RTTI_BUILDING:
    case RTTI_BUILDINGTYPE:
        return BuildingTypeClass::Type_By_Index(type);
    case RTTI_INFANTRY:
    case RTTI_INFANTRYTYPE:
        return InfantryTypeClass::Type_By_Index(type);
    case RTTI_UNIT:
    case RTTI_UNITTYPE:
        return UnitTypeClass::Type_By_Index(type);
    case RTTI_VESSEL:
    case RTTI_VESSELTYPE:
        return VesselTypeClass::Type_By_Index(type);
    default:
        return nullptr;
    }
}
