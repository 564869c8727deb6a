// Writers for the picture formats of shapes, keyframe shapes, icon sets,
// animation files and PCX pictures: they stand on the support library alone
// (the data set's own cursors, title picture and theater tiles drawn with
// them are in shapeart.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// A picture of palette indices, row by row; 0 is transparent in shapes.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;
    Picture() = default;
    Picture(int width, int height, uint8_t fill = 0)
        : Width(width), Height(height), Pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill)
    {
    }
    uint8_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)]; }
    void Set(int x, int y, uint8_t colour)
    {
        if (x >= 0 && y >= 0 && x < Width && y < Height) At(x, y) = colour;
    }
};

// The kit's 5x7 letters written into a picture, six pixels apart.
void Draw_Letters(Picture& p, const char* letters, int x, int y, uint8_t colour);

// One shape: header, the colour table when given (16 entries; the pixels
// are then codes 1..15 into it), and the run-coded pixels, LCW-compressed
// unless stored plain.
std::vector<uint8_t> Write_Shape(const Picture& picture, bool compress, const uint8_t* colour_table = nullptr);
// A shape set of the given shapes.
std::vector<uint8_t> Write_Shape_Set(const std::vector<std::vector<uint8_t>>& shapes);

// Keyframe files: each frame is stored as a key frame (its image whole), a
// key-delta frame (a delta against the last key frame's image, or a blank
// one before the first) or a delta frame (a delta against the frame before;
// only after a key-delta or another delta frame).
enum class FrameKind { KEY, KEY_DELTA, DELTA };
std::vector<uint8_t> Write_Keyframes(const std::vector<Picture>& frames, const std::vector<FrameKind>& kinds,
                                     const uint8_t* palette = nullptr);

// Icon sets: the stored icons (all of one size), per stored icon whether
// colour 0 is transparent, the map of icon numbers to stored icons (255 =
// none) and its width and height in icons, and a land code per position.
struct IconSetDesign {
    int IconWidth = 24;
    int IconHeight = 24;
    std::vector<Picture> Icons;
    std::vector<uint8_t> Transparent;
    std::vector<uint8_t> Map;
    int MapWidth = 0;
    int MapHeight = 0;
    std::vector<uint8_t> LandCodes;
};
std::vector<uint8_t> Write_Icon_Set(const IconSetDesign& design);

// The same icons as an IFF form "ICON" (sizes in units of 8 pixels).
std::vector<uint8_t> Write_Icon_Set_Iff(const IconSetDesign& design);

// Animation files: frames of one size as LCW-compressed XOR deltas, frame 0
// against a cleared picture, with the loop delta from the last frame back
// to the first when loop is set; a 6-bit palette when given; xor_first marks
// frame 0 as combined with what the view shows.
std::vector<uint8_t> Write_Animation(const std::vector<Picture>& frames, int x, int y, bool loop,
                                     const uint8_t* palette = nullptr, bool xor_first = false);

// A PCX picture with a 6-bit palette.
std::vector<uint8_t> Write_PCX(const Picture& picture, const uint8_t* palette);

}  // namespace datakit
