// The player's own preferences: game speed and scroll rate, the effect and
// music volumes, the four picture settings and the palette built from them,
// the music switches, the display switches, the 48 hot keys of the game
// screen and the in-game options menu's geometry. One object, PlayerOptions,
// built with its defaults before main, filled from "VANTREL.INI" ([Options]
// and [WinHotkeys]) while the game starts and written back by the option
// screens. Its 260-byte record also travels inside multiplayer saved games
// and recordings, so its layout never changes.
#pragma once

#include <cstdint>

#include "library/fixed.h"
#include "library/palette.h"

constexpr int PLAYER_OPTIONS_RECORD_SIZE = 260;
constexpr int HOT_KEY_COUNT = 48;
// The slowest game speed the delay table has a column for.
constexpr int SLOWEST_GAME_SPEED = 7;

class PlayerOptionsClass {
public:
    PlayerOptionsClass() = default;

    // The settings file: a missing file, section or key leaves the current
    // values; writing keeps every other section and key of the file.
    void Load_Settings();
    void Save_Settings() const;

    // The one-time set-up gives the music volume to the sound system; a
    // scenario start applies the stored settings again without changing them.
    void Init_Once() const;
    void Reapply_Settings();

    // Picture settings. Brightness and contrast take slider values 0..1 and
    // store 1/4 + v/2; colour and tint are stored as given. Each rebuilds
    // the adjusted palette from the theater's and shows it at once.
    void Set_Brightness(FixedClass slider);
    void Set_Contrast(FixedClass slider);
    void Set_Color(FixedClass value);
    void Set_Tint(FixedClass value);
    // The slider value that gives the stored brightness or contrast factor.
    FixedClass Get_Brightness() const { return Slider_Of(Brightness); }
    FixedClass Get_Contrast() const { return Slider_Of(Contrast); }
    FixedClass Get_Color() const { return Color; }
    FixedClass Get_Tint() const { return Tint; }

    // Volumes of 1 or more are held to 255/256. With feedback the effect
    // volume plays the slider beep; the music volume changes the playing
    // theme at once and beeps only while no theme plays.
    void Set_Volume(FixedClass volume, bool feedback);
    void Set_Score_Volume(FixedClass volume, bool feedback);
    void Set_Repeat(bool on) { IsScoreRepeat = on; }
    void Set_Shuffle(bool on) { IsScoreShuffle = on; }

    // Fills the destination from the source: entry 16 as it stands, every
    // other entry through hue, saturation and value, with value scaled by
    // the brightness and spread from the middle by the contrast, saturation
    // scaled by the colour and hue by the tint (1/2 leaves a component as it
    // is). Nothing without a source or a destination.
    static void Adjust_Palette(const PaletteClass* source, PaletteClass* destination, FixedClass brightness,
                               FixedClass color, FixedClass tint, FixedClass contrast);
    // Rebuilds the adjusted palette from the theater's without showing it.
    void Apply_Palette_Settings() const;

    // A delay of n frames meant for the slowest speed, scaled to GameSpeed.
    int Normalize_Delay(int frames) const;
    // A volume 0..255 scaled by the effect volume.
    int Normalize_Volume(int volume) const { return (volume * Volume.Raw() + 128) >> 8; }

    // The record as saved games and recordings carry it, field by field.
    // Loading refuses nothing a peer could send that the game cannot use:
    // a game speed beyond the delay table is held to it.
    void Write_Record(uint8_t (&record)[PLAYER_OPTIONS_RECORD_SIZE]) const;
    void Read_Record(const uint8_t (&record)[PLAYER_OPTIONS_RECORD_SIZE]);

    // 0 the fastest; the delay table has columns 0..7.
    int32_t GameSpeed = 3;
    int32_t ScrollRate = 3;
    FixedClass Volume = FixedClass(".8");
    FixedClass ScoreVolume = FixedClass(".6");
    FixedClass Brightness = FixedClass(1, 2);
    FixedClass Tint = FixedClass(1, 2);
    FixedClass Color = FixedClass(1, 2);
    FixedClass Contrast = FixedClass(1, 2);
    bool AutoScroll = true;
    bool IsScoreRepeat = false;
    bool IsScoreShuffle = false;
    // Palette colour cycling runs only while set.
    bool PaletteScroll = true;

    // Key codes as the gadgets' input gives them (0 assigns no key).
    int32_t KeyForceMove1 = 0x1012;
    int32_t KeyForceMove2 = 0x1012;
    int32_t KeyForceAttack1 = 0x1011;
    int32_t KeyForceAttack2 = 0x1011;
    int32_t KeySelect1 = 0x1010;
    int32_t KeySelect2 = 0x1010;
    int32_t KeyScatter = 0x78;
    int32_t KeyStop = 0x73;
    int32_t KeyGuard = 0x67;
    int32_t KeyNext = 0x6E;
    int32_t KeyFormation = 0x66;
    int32_t KeyHome1 = 0x1024;
    int32_t KeyHome2 = 0x1024;
    int32_t KeyBase = 0x68;
    int32_t KeyResign = 0x72;
    int32_t KeyAlliance = 0x61;
    int32_t KeyBookmark1 = 0x1076;
    int32_t KeyBookmark2 = 0x1077;
    int32_t KeyBookmark3 = 0;
    int32_t KeyBookmark4 = 0x1079;
    int32_t KeySelectView = 0x65;
    int32_t KeyRepairToggle = 0x74;
    int32_t KeyRepairOn = 0;
    int32_t KeyRepairOff = 0;
    int32_t KeySellToggle = 0x79;
    int32_t KeySellOn = 0;
    int32_t KeySellOff = 0;
    int32_t KeyMapToggle = 0x75;
    int32_t KeySidebarUp = 0x1026;
    int32_t KeySidebarDown = 0x1028;
    int32_t KeyOption1 = 0x101B;
    int32_t KeyOption2 = 0x20;
    int32_t KeyScrollLeft = 0;
    int32_t KeyScrollRight = 0;
    int32_t KeyScrollUp = 0;
    int32_t KeyScrollDown = 0;
    int32_t KeyQueueMove1 = 0x1012;
    int32_t KeyQueueMove2 = 0x1012;
    int32_t KeyTeam1 = 0x21;
    int32_t KeyTeam2 = 0x40;
    int32_t KeyTeam3 = 0x23;
    int32_t KeyTeam4 = 0x24;
    int32_t KeyTeam5 = 0x25;
    int32_t KeyTeam6 = 0x5E;
    int32_t KeyTeam7 = 0x26;
    int32_t KeyTeam8 = 0x2A;
    int32_t KeyTeam9 = 0x28;
    int32_t KeyTeam10 = 0x29;

    // The in-game options menu's box, 0 until Set_Options_Menu_Layout runs
    // once the screen exists. The unnamed layout words are read by nothing.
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

    // The hot keys in the settings file's order.
    struct HotKeyEntry {
        const char* Name;
        int32_t PlayerOptionsClass::*Field;
    };
    static const HotKeyEntry HotKeys[HOT_KEY_COUNT];

private:
    void Show_Adjusted_Palette() const;
    static FixedClass Slider_Of(FixedClass factor)
    {
        return FixedClass::From_Raw(uint16_t((int(factor.Raw()) - 64) * 256 / 128));
    }
    static FixedClass Factor_Of(FixedClass slider)
    {
        return FixedClass::From_Raw(uint16_t(64 + (slider.Raw() * 128) / 256));
    }
};

extern PlayerOptionsClass PlayerOptions;

// The theater palette as loaded, the source of every adjustment; the
// adjusted palette the setters show; the palette the game draws with.
extern PaletteClass OriginalPalette;
extern PaletteClass AdjustedPalette;
extern PaletteClass GamePalette;
