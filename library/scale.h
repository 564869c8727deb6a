// Scaled rectangle copies between view ports, the trigonometric tables of
// the rotations, and a small rectangle record.
// Asks of its caller: locked views to copy between.
#pragma once

#include <cstdint>

class ViewPortClass;

// Cosine and sine of angle x 2 pi / 256, scaled by 128 and by 256.
extern const int32_t* const CosTable128;
extern const int32_t* const SinTable128;
extern const int32_t* const CosTable256;
extern const int32_t* const SinTable256;

// Copies the source rectangle stretched or shrunk onto the destination
// rectangle, clipped to both views (both locked). With transparent, source
// colour 0 is skipped; with a remap table, each source pixel is written
// through it (0 is tested before the lookup).
void Scale_Blit_View(ViewPortClass& source, ViewPortClass& destination, int sx, int sy, int dx, int dy, int sw,
                     int sh, int dw, int dh, bool transparent, const uint8_t* remap);

// Draws the whole source picture turned by the angle (0..255 a full turn)
// about the centre of the destination. Both are plain-memory views whose
// rows lie ViewWidth + RowSkip apart; colour 0 is not drawn, nor anything
// outside the destination.
void Rotate_Shape_Buffer(ViewPortClass& source, ViewPortClass& destination, int angle);
// Draws a packed picture (rows width bytes apart) turned and scaled (8.8
// fixed point, 256 = full size) about the point (x, y) of a plain-memory
// destination view; colour 0 is not drawn, nor anything outside the view.
void Rotate_Scale_Shape_Buffer(ViewPortClass& destination, int width, int height, const uint8_t* pixels, int x,
                               int y, int scale, int angle);

class RectClass {
public:
    RectClass() = default;
    RectClass(int x, int y, int width, int height) : X(x), Y(y), Width(width), Height(height) {}
    bool Has_Area() const { return Width > 0 && Height > 0; }
    RectClass Intersect(const RectClass& other) const;
    RectClass Union(const RectClass& other) const;

    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};
