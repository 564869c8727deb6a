#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "library/buffer.h"
#include "library/draw.h"
#include "library/scale.h"

namespace {

TEST(ScaleBlit, DoublesCopiesAndRemapsWithTransparency)
{
    PixelBufferClass source(4, 3, nullptr, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) Put_Pixel(source, x, y, y * 4 + x);
    }
    PixelBufferClass target(8, 6, nullptr, 0);
    Clear_View(target, 99);
    Scale_Blit_View(source, target, 0, 0, 0, 0, 4, 3, 8, 6, false, nullptr);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) ASSERT_EQ(Get_Pixel(target, x, y), (y / 2) * 4 + x / 2) << x << "," << y;
    }
    Clear_View(target, 99);
    Scale_Blit_View(source, target, 0, 0, 1, 1, 4, 3, 4, 3, false, nullptr);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Get_Pixel(target, x + 1, y + 1), y * 4 + x);
    }
    uint8_t remap[256];
    for (int i = 0; i < 256; ++i) remap[i] = static_cast<uint8_t>(i + 100);
    Clear_View(target, 7);
    Scale_Blit_View(source, target, 0, 0, 0, 0, 4, 3, 4, 3, true, remap);
    EXPECT_EQ(Get_Pixel(target, 0, 0), 7);  // source 0 stays unwritten though the table maps it
    EXPECT_EQ(Get_Pixel(target, 1, 0), 101);
    // A source starting left of its view: the visible part, shifted.
    Clear_View(target, 99);
    Scale_Blit_View(source, target, -2, 0, 0, 0, 6, 3, 6, 3, false, nullptr);
    EXPECT_EQ(Get_Pixel(target, 1, 0), 99);
    EXPECT_EQ(Get_Pixel(target, 2, 0), 0);
    EXPECT_EQ(Get_Pixel(target, 5, 2), 11);
}

// A picture whose every pixel has its own colour (never 0), with holes of
// colour 0 where asked.
std::vector<uint8_t> Numbered(int w, int h, bool holes)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    for (int i = 0; i < w * h; ++i) pixels[i] = static_cast<uint8_t>(1 + i % 255);
    if (holes) {
        for (int i = 0; i < w * h; i += 3) pixels[i] = 0;
    }
    return pixels;
}

void Fill(PixelBufferClass& buffer, const std::vector<uint8_t>& pixels)
{
    for (int y = 0; y < buffer.Get_Height(); ++y) {
        for (int x = 0; x < buffer.Get_Width(); ++x) Put_Pixel(buffer, x, y, pixels[y * buffer.Get_Width() + x]);
    }
}

TEST(Rotation, QuarterTurnsAndNoTurnMoveEveryPixelExactly)
{
    const int w = 10, h = 6;
    const std::vector<uint8_t> picture = Numbered(w, h, true);
    PixelBufferClass source(w, h, nullptr, 0);
    Fill(source, picture);
    // Where pixel (j, i) lands, from the 128-scaled tables: (W/2 + (px c - py s) >> 7, ...), the rows placed
    // from the first row's start one pixel apart.
    struct Case {
        int Angle;
        int Dx, Dy;  // destination step of a source column
        int Rx, Ry;  // destination step of a source row
    } cases[] = {{0, 1, 0, 0, 1}, {64, 0, 1, -1, 0}, {128, -1, 0, 0, -1}, {192, 0, -1, 1, 0}};
    for (const Case& k : cases) {
        PixelBufferClass target(32, 24, nullptr, 0);
        Clear_View(target, 200);
        Rotate_Shape_Buffer(source, target, k.Angle);
        int c = CosTable128[k.Angle], s = SinTable128[k.Angle];
        int fx = -(w / 2), fy = -(h / 2);
        int x0 = 16 + ((fx * c - fy * s) >> 7);
        int y0 = 12 + ((fx * s + fy * c) >> 7);
        std::vector<uint8_t> model(32 * 24, 200);
        for (int i = 0; i < h; ++i) {
            for (int j = 0; j < w; ++j) {
                uint8_t p = picture[i * w + j];
                if (p != 0) model[(y0 + j * k.Dy + i * k.Ry) * 32 + x0 + j * k.Dx + i * k.Rx] = p;
            }
        }
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 32; ++x) {
                ASSERT_EQ(Get_Pixel(target, x, y), model[y * 32 + x]) << "angle " << k.Angle << " at " << x << "," << y;
            }
        }
    }
    // No turn is a plain copy, centred.
    PixelBufferClass target(20, 12, nullptr, 0);
    Clear_View(target, 0);
    Rotate_Shape_Buffer(source, target, 0);
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) EXPECT_EQ(Get_Pixel(target, 5 + j, 3 + i), picture[i * w + j]);
    }
}

// Every pixel drawn at an oblique angle carries the colour of a source pixel
// whose true turned place lies within reach, and the picture's middle is
// covered.
void Expect_Near_Their_Turned_Place(int angle)
{
    const int w = 16, h = 12, W = 40, H = 40;
    const std::vector<uint8_t> picture = Numbered(w, h, false);
    PixelBufferClass source(w, h, nullptr, 0);
    Fill(source, picture);
    PixelBufferClass target(W, H, nullptr, 0);
    Clear_View(target, 0);
    Rotate_Shape_Buffer(source, target, angle);
    double turn = angle * 2 * 3.14159265358979 / 256;
    int drawn = 0;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            int p = Get_Pixel(target, x, y);
            if (p == 0) continue;
            ++drawn;
            int index = p - 1;
            double px = index % w - w / 2, py = index / w - h / 2;
            double tx = W / 2 + px * std::cos(turn) - py * std::sin(turn);
            double ty = H / 2 + px * std::sin(turn) + py * std::cos(turn);
            EXPECT_LE(std::hypot(tx - x, ty - y), 2.5) << "angle " << angle << " pixel " << x << "," << y;
        }
    }
    EXPECT_GE(drawn, w * h * 3 / 4) << angle;
    EXPECT_NE(Get_Pixel(target, W / 2, H / 2), 0) << angle;
}

TEST(Rotation, ObliqueAnglesDrawEachPixelNearItsTurnedPlace)
{
    for (int angle : {10, 32, 60, 70, 100, 150, 170, 200, 240}) Expect_Near_Their_Turned_Place(angle);
}

TEST(Rotation, ClippedAtTheDestinationsEdgesAndColourZeroIsNotDrawn)
{
    // The destination is a view inside a larger buffer: nothing outside it
    // may change, whatever the angle.
    const int w = 24, h = 24;
    const std::vector<uint8_t> picture = Numbered(w, h, true);
    PixelBufferClass source(w, h, nullptr, 0);
    Fill(source, picture);
    PixelBufferClass outer(40, 40, nullptr, 0);
    for (int angle = 0; angle < 256; angle += 8) {
        Clear_View(outer, 250);
        ViewPortClass inner(&outer, 10, 10, 16, 16);
        Rotate_Shape_Buffer(source, inner, angle);
        Rotate_Scale_Shape_Buffer(inner, w, h, picture.data(), 2, 14, 512, angle);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                bool inside = x >= 10 && x < 26 && y >= 10 && y < 26;
                int p = Get_Pixel(outer, x, y);
                if (!inside) {
                    ASSERT_EQ(p, 250) << angle << " at " << x << "," << y;
                }
                ASSERT_NE(p, 0) << "colour 0 drawn, angle " << angle;
            }
        }
    }
}

TEST(Rotation, ScaledTurnAtFullSizeMovesEveryPixelAndDoublesAtTwice)
{
    // Angle 0 of the 256-scaled tables is an exact quarter turn: source row i
    // becomes the column h/2 - i right of the centre, pixel j lands w/2 above
    // the centre plus j.
    const int w = 8, h = 6, px = 20, py = 16;
    const std::vector<uint8_t> picture = Numbered(w, h, true);
    for (int scale : {256, 512}) {
        int k = scale / 256;
        PixelBufferClass target(40, 32, nullptr, 0);
        Clear_View(target, 200);
        Rotate_Scale_Shape_Buffer(target, w, h, picture.data(), px, py, scale, 0);
        std::vector<uint8_t> model(40 * 32, 200);
        for (int i = 0; i < h * k; ++i) {
            for (int j = 0; j < w * k; ++j) {
                uint8_t p = picture[(i / k) * w + j / k];
                if (p != 0) model[(py - w * k / 2 + j) * 40 + px + h * k / 2 - i] = p;
            }
        }
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(Get_Pixel(target, x, y), model[y * 40 + x]) << "scale " << scale << " at " << x << "," << y;
            }
        }
    }
    // A half-size picture covers a quarter of the area.
    PixelBufferClass target(40, 32, nullptr, 0);
    Clear_View(target, 0);
    const std::vector<uint8_t> solid(64, 9);
    Rotate_Scale_Shape_Buffer(target, 8, 8, solid.data(), px, py, 128, 64);
    int drawn = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 40; ++x) drawn += Get_Pixel(target, x, y) == 9;
    }
    EXPECT_GE(drawn, 9);
    EXPECT_LE(drawn, 16);
}

TEST(Rotation, TrigonometricTables)
{
    const int cos128[8] = {128, 127, 127, 127, 127, 127, 126, 126};
    const int sin128[9] = {0, 3, 6, 9, 12, 15, 18, 21, 25};
    const int sin256[8] = {0, 6, 12, 18, 25, 31, 37, 43};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(CosTable128[i], cos128[i]) << i;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(SinTable128[i], sin128[i]) << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(SinTable256[i], sin256[i]) << i;
    EXPECT_EQ(CosTable128[64], 0);
    EXPECT_EQ(SinTable128[64], 127);
    EXPECT_EQ(CosTable256[0], 256);
    EXPECT_EQ(CosTable256[128], -255);
    EXPECT_FALSE(RectClass(0, 0, 0, 5).Has_Area());
    EXPECT_TRUE(RectClass(0, 0, 1, 1).Has_Area());
}

}  // namespace
