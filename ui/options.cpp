#include "ui/options.h"

namespace {

int Clamp_Byte(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

}  // namespace

void PlayerOptionsClass::Adjust_Palette(const PaletteClass* source, PaletteClass* destination, FixedClass brightness,
                                        FixedClass color, FixedClass tint, FixedClass contrast)
{
    if (source == nullptr || destination == nullptr) return;
    const int b = brightness.Raw();
    const int k = color.Raw();
    const int t = tint.Raw();
    const int c = contrast.Raw();
    for (int index = 0; index < PALETTE_COLORS; ++index) {
        if (index == 16) {
            (*destination)[index] = (*source)[index];
            continue;
        }
        int hue = 0;
        int saturation = 0;
        int value = 0;
        (*source)[index].To_HSV(hue, saturation, value);
        value = Clamp_Byte(value * b / 128);
        value = Clamp_Byte((value - 128) * c / 128 + 128);
        saturation = Clamp_Byte(saturation * k / 128);
        hue = Clamp_Byte(hue * t / 128);
        (*destination)[index] = HSV_To_RGB(hue, saturation, value);
    }
}

int PlayerOptionsClass::Normalize_Delay(int delay) const
{
    static const uint8_t table[4][8] = {
        {2, 2, 1, 1, 1, 1, 1, 1},
        {3, 3, 3, 2, 2, 2, 1, 1},
        {5, 4, 4, 3, 3, 2, 2, 1},
        {7, 6, 5, 4, 4, 4, 3, 2},
    };
    int speed = GameSpeed < 0 ? 0 : GameSpeed > 7 ? 7 : GameSpeed;
    if (delay == 0) return 0;
    if (delay >= 1 && delay <= 4) return table[delay - 1][speed];
    return delay * 8 / (speed + 1);
}
