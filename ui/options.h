// The player's options: the picture settings (brightness, colour,
// tint, contrast) and the palette adjustment built from them, which the
// options dialog and the logic pass's colour fades use, and the game speed
// and palette cycling switch the frame loop reads.
#pragma once

#include <cstdint>

#include "library/fixed.h"
#include "library/palette.h"

class PlayerOptionsClass {
public:
    PlayerOptionsClass() = default;

    // The slider value (0 .. 1) that gives the stored brightness or contrast
    // factor: (factor - 1/4) / (1/2).
    FixedClass Get_Brightness() const { return Slider_Of(Brightness); }
    FixedClass Get_Contrast() const { return Slider_Of(Contrast); }
    FixedClass Get_Color() const { return Color; }
    FixedClass Get_Tint() const { return Tint; }

    // Fills the destination from the source: entry 16 as it stands, every
    // other entry through hue, saturation and value, with value scaled by
    // the brightness and spread from the middle by the contrast, saturation
    // scaled by the colour and hue by the tint (1/2 leaves a component as it
    // is). Nothing without a source or a destination.
    static void Adjust_Palette(const PaletteClass* source, PaletteClass* destination, FixedClass brightness,
                               FixedClass color, FixedClass tint, FixedClass contrast);

    // One-time set-up and the settings file's [Options]: nothing to do yet.
    void Init_Once() {}
    void Load_Settings() {}

    // A delay in frames scaled by the game speed: 0 stays 0, 1 to 4 come
    // from a table by speed, larger ones become delay * 8 / (speed + 1); a
    // nonzero delay never becomes 0.
    int Normalize_Delay(int delay) const;

    // Ticks of a game frame (0 fastest .. 7).
    int GameSpeed = 3;
    // Palette colour cycling runs only while set.
    bool PaletteScroll = true;

    // The modifier keys of the orders (keyboard-queue key codes, 0 none):
    // each pair counts as held when either of its keys is down.
    int32_t KeyForceMove1 = 0x1012;
    int32_t KeyForceMove2 = 0x1012;
    int32_t KeyForceAttack1 = 0x1011;
    int32_t KeyForceAttack2 = 0x1011;
    int32_t KeySelect1 = 0x1010;
    int32_t KeySelect2 = 0x1010;
    int32_t KeyQueueMove1 = 0x1012;
    int32_t KeyQueueMove2 = 0x1012;

    // The stored factors, 1/2 each to begin with.
    FixedClass Brightness = FixedClass(1, 2);
    FixedClass Color = FixedClass(1, 2);
    FixedClass Contrast = FixedClass(1, 2);
    FixedClass Tint = FixedClass(1, 2);

    // The in-game options menu's box, 0 until Set_Options_Menu_Layout runs
    // once the screen exists. The three unnamed layout words are read by
    // nothing.
    int32_t OptionWidth = 0;
    int32_t OptionHeight = 0;
    int32_t OptionX = 0;
    int32_t OptionY = 0;
    int32_t OptionLayout232 = 0;
    int32_t OptionButtonHeight = 0;
    int32_t OptionLayout240 = 0;
    int32_t OptionButtonTop = 0;
    int32_t OptionLayout248 = 0;
    int32_t OptionLayout252 = 0;
    int32_t OptionBottomRow = 0;

private:
    static FixedClass Slider_Of(FixedClass factor)
    {
        return FixedClass::From_Raw(uint16_t((int(factor.Raw()) - 64) * 256 / 128));
    }
};

extern PlayerOptionsClass PlayerOptions;

// The theater palette as loaded, the source of every adjustment, and the
// palette the game draws with.
extern PaletteClass OriginalPalette;
extern PaletteClass GamePalette;
