#include <gtest/gtest.h>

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
