#include "ui/options.h"

#include <gtest/gtest.h>

namespace {

PaletteClass Sample_Palette()
{
    PaletteClass palette;
    for (int i = 0; i < PALETTE_COLORS; ++i) palette[i] = RGBClass(uint8_t(i % 64), uint8_t((i * 7) % 64), uint8_t((i * 13) % 64));
    return palette;
}

TEST(AdjustPalette, EntrySixteenStaysAndColourZeroGreysTheRest)
{
    PaletteClass source = Sample_Palette();
    PaletteClass grey;
    PlayerOptionsClass::Adjust_Palette(&source, &grey, FixedClass(1, 2), FixedClass(), FixedClass(1, 2), FixedClass(1, 2));
    EXPECT_EQ(grey[16], source[16]);
    for (int i = 0; i < PALETTE_COLORS; ++i) {
        if (i == 16) continue;
        EXPECT_EQ(grey[i].Red, grey[i].Green) << i;
        EXPECT_EQ(grey[i].Green, grey[i].Blue) << i;
    }
    // Brightness 0 makes every colour but entry 16 black.
    PaletteClass dark;
    PlayerOptionsClass::Adjust_Palette(&source, &dark, FixedClass(), FixedClass(1, 2), FixedClass(1, 2), FixedClass(1, 2));
    EXPECT_EQ(dark[5], BlackColor);
    EXPECT_EQ(dark[16], source[16]);
    // Nothing without both palettes.
    PlayerOptionsClass::Adjust_Palette(nullptr, &dark, FixedClass(), FixedClass(), FixedClass(), FixedClass());
    PlayerOptionsClass::Adjust_Palette(&source, nullptr, FixedClass(), FixedClass(), FixedClass(), FixedClass());
}

TEST(PlayerOptions, SlidersOfTheStoredFactors)
{
    PlayerOptionsClass options;
    EXPECT_EQ(options.Get_Brightness(), FixedClass(1, 2));  // factor 1/2 is the middle of the slider
    options.Brightness = FixedClass(1, 4);
    EXPECT_EQ(options.Get_Brightness(), FixedClass());
    options.Contrast = FixedClass(3, 4);
    EXPECT_EQ(options.Get_Contrast(), FixedClass(1, 1));
    EXPECT_EQ(options.Get_Color(), FixedClass(1, 2));
}

}  // namespace
