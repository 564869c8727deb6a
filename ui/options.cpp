/*
 * Keeps the player's preferences and carries them between the settings file, a fixed binary
 * record, and the palette and sound system that act on them. The picture setters store a factor,
 * rebuild AdjustedPalette from OriginalPalette and show it; the music volume setter also tells the
 * sound system. Load_Settings goes through these setters, while Read_Record fills the fields
 * alone, so Reapply_Settings is what brings a loaded record into effect. The HotKeys table drives
 * the key loops of both the file and the record.
 */
#include "ui/options.h"

#include "library/bytes.h"
#include "library/sound.h"
#include "model/ini.h"
#include "model/qvfile.h"
#include "shell/soundfx.h"
#include "shell/startup.h"
#include "shell/theme.h"

namespace {

// Palette scaling can leave the byte range on both sides: strong contrast drives a dark value
// below 0, and brightness drives a light one past 255.
int Clamp_Byte(int value) { return value < 0 ? 0 : (value > 255 ? 255 : value); }

// The slider beep of the volume controls.
constexpr int VOLUME_FEEDBACK_EFFECT = 62;  // "KVBEEP1"

// Volumes of 1 or more would not fit the sound system's byte.
FixedClass Limit_Volume(FixedClass volume)
{
    // Raw counts steps of 1/256: a volume of 1 is raw 256 and becomes 255, while 1/2 is raw 128
    // and passes unchanged.
    return volume.Raw() >= 256 ? FixedClass::From_Raw(255) : volume;
}

// Keeps the speed a valid column of the delay table: -1 becomes 0 and 9 becomes 7. Normalize_Delay
// indexes with the result, so nothing outside 0..7 may pass.
int32_t Limit_Game_Speed(int32_t speed)
{
    return speed < 0 ? 0 : (speed > SLOWEST_GAME_SPEED ? SLOWEST_GAME_SPEED : speed);
}

// Loading and saving share these section names. After a change, values saved under the old name
// would read as missing.
constexpr const char* OPTIONS = "Options";
constexpr const char* HOTKEYS = "WinHotkeys";

}  // namespace

// Pairs each settings file key with its field through a member pointer, so loading, saving and
// both record methods can loop over the keys. The order is part of the record format: entry i sits
// at byte 24 + 4 * i, which puts KeyForceMove1 at 24 and KeyTeam10 at 212. Moving an entry would
// therefore mix up the keys of existing records, and renaming one would lose the player's stored
// choice. A list shorter than HOT_KEY_COUNT still compiles, but leaves null entries for the loops
// to dereference.
const PlayerOptionsClass::HotKeyEntry PlayerOptionsClass::HotKeys[HOT_KEY_COUNT] = {
    {"KeyForceMove1", &PlayerOptionsClass::KeyForceMove1},
    {"KeyForceMove2", &PlayerOptionsClass::KeyForceMove2},
    {"KeyForceAttack1", &PlayerOptionsClass::KeyForceAttack1},
    {"KeyForceAttack2", &PlayerOptionsClass::KeyForceAttack2},
    {"KeySelect1", &PlayerOptionsClass::KeySelect1},
    {"KeySelect2", &PlayerOptionsClass::KeySelect2},
    {"KeyScatter", &PlayerOptionsClass::KeyScatter},
    {"KeyStop", &PlayerOptionsClass::KeyStop},
    {"KeyGuard", &PlayerOptionsClass::KeyGuard},
    {"KeyNext", &PlayerOptionsClass::KeyNext},
    {"KeyFormation", &PlayerOptionsClass::KeyFormation},
    {"KeyHome1", &PlayerOptionsClass::KeyHome1},
    {"KeyHome2", &PlayerOptionsClass::KeyHome2},
    {"KeyBase", &PlayerOptionsClass::KeyBase},
    {"KeyResign", &PlayerOptionsClass::KeyResign},
    {"KeyAlliance", &PlayerOptionsClass::KeyAlliance},
    {"KeyBookmark1", &PlayerOptionsClass::KeyBookmark1},
    {"KeyBookmark2", &PlayerOptionsClass::KeyBookmark2},
    {"KeyBookmark3", &PlayerOptionsClass::KeyBookmark3},
    {"KeyBookmark4", &PlayerOptionsClass::KeyBookmark4},
    {"KeySelectView", &PlayerOptionsClass::KeySelectView},
    {"KeyRepairToggle", &PlayerOptionsClass::KeyRepairToggle},
    {"KeyRepairOn", &PlayerOptionsClass::KeyRepairOn},
    {"KeyRepairOff", &PlayerOptionsClass::KeyRepairOff},
    {"KeySellToggle", &PlayerOptionsClass::KeySellToggle},
    {"KeySellOn", &PlayerOptionsClass::KeySellOn},
    {"KeySellOff", &PlayerOptionsClass::KeySellOff},
    {"KeyMapToggle", &PlayerOptionsClass::KeyMapToggle},
    {"KeySidebarUp", &PlayerOptionsClass::KeySidebarUp},
    {"KeySidebarDown", &PlayerOptionsClass::KeySidebarDown},
    {"KeyOption1", &PlayerOptionsClass::KeyOption1},
    {"KeyOption2", &PlayerOptionsClass::KeyOption2},
    {"KeyScrollLeft", &PlayerOptionsClass::KeyScrollLeft},
    {"KeyScrollRight", &PlayerOptionsClass::KeyScrollRight},
    {"KeyScrollUp", &PlayerOptionsClass::KeyScrollUp},
    {"KeyScrollDown", &PlayerOptionsClass::KeyScrollDown},
    {"KeyQueueMove1", &PlayerOptionsClass::KeyQueueMove1},
    {"KeyQueueMove2", &PlayerOptionsClass::KeyQueueMove2},
    {"KeyTeam1", &PlayerOptionsClass::KeyTeam1},
    {"KeyTeam2", &PlayerOptionsClass::KeyTeam2},
    {"KeyTeam3", &PlayerOptionsClass::KeyTeam3},
    {"KeyTeam4", &PlayerOptionsClass::KeyTeam4},
    {"KeyTeam5", &PlayerOptionsClass::KeyTeam5},
    {"KeyTeam6", &PlayerOptionsClass::KeyTeam6},
    {"KeyTeam7", &PlayerOptionsClass::KeyTeam7},
    {"KeyTeam8", &PlayerOptionsClass::KeyTeam8},
    {"KeyTeam9", &PlayerOptionsClass::KeyTeam9},
    {"KeyTeam10", &PlayerOptionsClass::KeyTeam10},
};

// Reads each colour before writing it, so source and destination may be one palette, though a
// second pass would then scale colours already scaled. Brightness is applied and clamped before
// contrast, so detail lost at 255 does not come back with a low contrast.
void PlayerOptionsClass::Adjust_Palette(const PaletteClass* source, PaletteClass* destination, FixedClass brightness,
                                        FixedClass color, FixedClass tint, FixedClass contrast)
{
    if (source == nullptr || destination == nullptr) return;
    // Raw 128 is the factor 1/2, and the divisions by 128 below make it the neutral setting: 192
    // scales by 1.5 and 64 by 0.5.
    const int b = brightness.Raw();
    const int k = color.Raw();
    const int t = tint.Raw();
    const int c = contrast.Raw();
    for (int index = 0; index < PALETTE_COLORS; ++index) {
        // This entry skips the conversion, so no picture setting can shift it.
        if (index == 16) {
            (*destination)[index] = (*source)[index];
            continue;
        }
        int hue = 0;
        int saturation = 0;
        int value = 0;
        (*source)[index].To_HSV(hue, saturation, value);
        // Value 200 at raw brightness 192 gives 300 and is held to 255.
        value = Clamp_Byte(value * b / 128);
        // The middle, 128, stays put. At raw contrast 64 a value of 200 becomes 72 * 64 / 128 +
        // 128 = 164; at 192 a value of 0 gives -64 and is held to 0.
        value = Clamp_Byte((value - 128) * c / 128 + 128);
        saturation = Clamp_Byte(saturation * k / 128);
        hue = Clamp_Byte(hue * t / 128);
        (*destination)[index] = HSV_To_RGB(hue, saturation, value);
    }
}

void PlayerOptionsClass::Apply_Palette_Settings() const
{
    // Starts from the unadjusted original each time, so repeated slider moves do not pile up. The
    // four settings share one type, so a swapped pair would still compile: the order is
    // brightness, colour, tint, contrast.
    Adjust_Palette(&OriginalPalette, &AdjustedPalette, Brightness, Color, Tint, Contrast);
}

void PlayerOptionsClass::Show_Adjusted_Palette() const
{
    Apply_Palette_Settings();
    AdjustedPalette.Set_Gradually(0, nullptr);
}

// The middle of the slider, raw 128, is stored as 64 + 64 = 128, the neutral factor. The ends give
// 64 and 192, so the low end halves the values instead of blacking out the picture.
void PlayerOptionsClass::Set_Brightness(FixedClass slider)
{
    Brightness = Factor_Of(slider);
    Show_Adjusted_Palette();
}

void PlayerOptionsClass::Set_Contrast(FixedClass slider)
{
    Contrast = Factor_Of(slider);
    Show_Adjusted_Palette();
}

// With no conversion here, 0 is a true factor of zero and takes all saturation away.
void PlayerOptionsClass::Set_Color(FixedClass value)
{
    Color = value;
    Show_Adjusted_Palette();
}

void PlayerOptionsClass::Set_Tint(FixedClass value)
{
    Tint = value;
    Show_Adjusted_Palette();
}

// Storing is enough for effects that pass through Normalize_Volume, which reads Volume on each
// call. At the upper limit a full 255 comes out as (255 * 255 + 128) >> 8 = 254.
void PlayerOptionsClass::Set_Volume(FixedClass volume, bool feedback)
{
    Volume = Limit_Volume(volume);
    if (feedback) Play_Sound_Effect(VOLUME_FEEDBACK_EFFECT, FixedClass(1, 1), 1, 0);
}

void PlayerOptionsClass::Set_Score_Volume(FixedClass volume, bool feedback)
{
    // The limit comes first because the raw value goes on to the sound system. The leading :: in
    // the next call picks the free function; without it the name would mean this method.
    ScoreVolume = Limit_Volume(volume);
    ::Set_Score_Volume(ScoreVolume.Raw());
    if (feedback && !ThemePlayer.Is_Theme_Playing()) {
        Play_Sound_Effect(VOLUME_FEEDBACK_EFFECT, ScoreVolume, 1, 0);
    }
}

// ScoreVolume may still hold its default without the setter ever having run, so the sound system
// has to be told once.
void PlayerOptionsClass::Init_Once() const
{
    ::Set_Score_Volume(ScoreVolume.Raw());
}

// Brightness and contrast are handed over as slider values because their setters convert back:
// factor 191 gives slider 254, and 64 + 127 is 191 again. Passing the stored factor would convert
// it twice. Feedback is off so that no beep sounds.
void PlayerOptionsClass::Reapply_Settings()
{
    Set_Brightness(Get_Brightness());
    Set_Contrast(Get_Contrast());
    Set_Color(Color);
    Set_Tint(Tint);
    Set_Volume(Volume, false);
    Set_Score_Volume(ScoreVolume, false);
    Set_Repeat(IsScoreRepeat);
    Set_Shuffle(IsScoreShuffle);
}

// At speed 7 a delay above 4 frames comes back as given, and faster speeds stretch it: 10 frames
// at speed 3 become 80 / 4 = 20.
int PlayerOptionsClass::Normalize_Delay(int frames) const
{
    // Delays of 1 to 4 frames use a row each instead of the formula: 4 frames at speed 3 are row
    // 3, column 3, which is 4. No entry is 0, so a short delay never vanishes.
    static const int Small[4][SLOWEST_GAME_SPEED + 1] = {
        {2, 2, 1, 1, 1, 1, 1, 1},
        {3, 3, 3, 2, 2, 2, 1, 1},
        {5, 4, 4, 3, 3, 2, 2, 1},
        {7, 6, 5, 4, 4, 4, 3, 2},
    };
    // The record can come from a saved game or a recording: a speed beyond
    // the table counts as the nearest column.
    const int speed = Limit_Game_Speed(GameSpeed);
    if (frames <= 0) return 0;
    if (frames <= 4) return Small[frames - 1][speed];
    // The divisor runs from 1 to 8, so it is never zero.
    return int(unsigned(frames) * 8u / unsigned(speed + 1));
}

// Without a file the INI object stays empty and each read returns the default passed in, the
// current value. Volumes and picture settings go through their setters so that limits, palette and
// sound system follow.
void PlayerOptionsClass::Load_Settings()
{
    QVFileClass file(SettingsFileName);
    INIClass ini;
    if (file.Exists()) ini.Load(file);

    GameSpeed = Limit_Game_Speed(ini.Get_Int(OPTIONS, "GameSpeed", GameSpeed));
    ScrollRate = ini.Get_Int(OPTIONS, "ScrollRate", ScrollRate);
    // The file holds the slider value, so the default must be one too; the stored factor would
    // shift the setting whenever the key is missing.
    Set_Brightness(ini.Get_Fixed(OPTIONS, "Brightness", Get_Brightness()));
    Set_Volume(ini.Get_Fixed(OPTIONS, "Volume", Volume), false);
    Set_Score_Volume(ini.Get_Fixed(OPTIONS, "ScoreVolume", ScoreVolume), false);
    Set_Contrast(ini.Get_Fixed(OPTIONS, "Contrast", Get_Contrast()));
    Set_Color(ini.Get_Fixed(OPTIONS, "Color", Color));
    Set_Tint(ini.Get_Fixed(OPTIONS, "Tint", Tint));
    AutoScroll = ini.Get_Bool(OPTIONS, "AutoScroll", AutoScroll);
    Set_Repeat(ini.Get_Bool(OPTIONS, "IsScoreRepeat", IsScoreRepeat));
    Set_Shuffle(ini.Get_Bool(OPTIONS, "IsScoreShuffle", IsScoreShuffle));
    SlowPaletteOption = ini.Get_Bool(OPTIONS, "SlowPalette", SlowPaletteOption);
    PaletteScroll = ini.Get_Bool(OPTIONS, "PaletteScroll", PaletteScroll);

    for (const HotKeyEntry& key : HotKeys) {
        this->*key.Field = ini.Get_Int(HOTKEYS, key.Name, this->*key.Field);
    }
}

void PlayerOptionsClass::Save_Settings() const
{
    QVFileClass file(SettingsFileName);
    INIClass ini;
    // Every other section and key of the file stays.
    if (file.Exists()) ini.Load(file);

    ini.Put_Int(OPTIONS, "GameSpeed", GameSpeed);
    ini.Put_Int(OPTIONS, "ScrollRate", ScrollRate);
    ini.Put_Fixed(OPTIONS, "Brightness", Get_Brightness());
    ini.Put_Fixed(OPTIONS, "Volume", Volume);
    ini.Put_Fixed(OPTIONS, "ScoreVolume", ScoreVolume);
    ini.Put_Fixed(OPTIONS, "Contrast", Get_Contrast());
    ini.Put_Fixed(OPTIONS, "Color", Color);
    ini.Put_Fixed(OPTIONS, "Tint", Tint);
    ini.Put_Bool(OPTIONS, "AutoScroll", AutoScroll);
    ini.Put_Bool(OPTIONS, "IsScoreRepeat", IsScoreRepeat);
    ini.Put_Bool(OPTIONS, "IsScoreShuffle", IsScoreShuffle);
    ini.Put_Bool(OPTIONS, "PaletteScroll", PaletteScroll);
    for (const HotKeyEntry& key : HotKeys) {
        ini.Put_Int(HOTKEYS, key.Name, this->*key.Field);
    }
    ini.Save(file);
}

// The offsets are the format. The hot keys fill 24 + 4 * 48 = 216 and the eleven layout words end
// at 216 + 44 = 260, the record size. Brightness and contrast go in as stored factors, not as the
// slider values of the file.
void PlayerOptionsClass::Write_Record(uint8_t (&record)[PLAYER_OPTIONS_RECORD_SIZE]) const
{
    Put_U32(record, 0, uint32_t(GameSpeed));
    Put_U32(record, 4, uint32_t(ScrollRate));
    Put_U16(record, 8, Volume.Raw());
    Put_U16(record, 10, ScoreVolume.Raw());
    Put_U16(record, 12, Brightness.Raw());
    Put_U16(record, 14, Tint.Raw());
    Put_U16(record, 16, Color.Raw());
    Put_U16(record, 18, Contrast.Raw());
    // Four switches share one word, and Read_Record must test the same masks.
    Put_U32(record, 20, (AutoScroll ? 1u : 0u) | (IsScoreRepeat ? 2u : 0u) | (IsScoreShuffle ? 4u : 0u) |
                            (PaletteScroll ? 8u : 0u));
    for (int i = 0; i < HOT_KEY_COUNT; ++i) Put_U32(record, 24 + 4 * i, uint32_t(this->*HotKeys[i].Field));
    // The position in this list decides the offset and must match the pointer list in Read_Record:
    // OptionBottomRow, index 10, lands at byte 256.
    const int32_t layout[11] = {OptionWidth,     OptionHeight,       OptionX,         OptionY,
                                OptionLayout232, OptionButtonHeight, OptionLayout240, OptionButtonTop,
                                OptionLayout248, OptionLayout252,    OptionBottomRow};
    for (int i = 0; i < 11; ++i) Put_U32(record, 216 + 4 * i, uint32_t(layout[i]));
}

// Reverses Write_Record offset by offset. The palette and the sound system keep their former state
// until Reapply_Settings runs, and the options menu's geometry is replaced along with the
// preferences.
void PlayerOptionsClass::Read_Record(const uint8_t (&record)[PLAYER_OPTIONS_RECORD_SIZE])
{
    GameSpeed = Limit_Game_Speed(int32_t(Get_U32(record, 0)));
    ScrollRate = int32_t(Get_U32(record, 4));
    Volume = FixedClass::From_Raw(Get_U16(record, 8));
    ScoreVolume = FixedClass::From_Raw(Get_U16(record, 10));
    Brightness = FixedClass::From_Raw(Get_U16(record, 12));
    Tint = FixedClass::From_Raw(Get_U16(record, 14));
    Color = FixedClass::From_Raw(Get_U16(record, 16));
    Contrast = FixedClass::From_Raw(Get_U16(record, 18));
    const uint32_t bits = Get_U32(record, 20);
    AutoScroll = (bits & 1u) != 0;
    IsScoreRepeat = (bits & 2u) != 0;
    IsScoreShuffle = (bits & 4u) != 0;
    PaletteScroll = (bits & 8u) != 0;
    for (int i = 0; i < HOT_KEY_COUNT; ++i) this->*HotKeys[i].Field = int32_t(Get_U32(record, 24 + 4 * i));
    int32_t* layout[11] = {&OptionWidth,     &OptionHeight,       &OptionX,         &OptionY,
                           &OptionLayout232, &OptionButtonHeight, &OptionLayout240, &OptionButtonTop,
                           &OptionLayout248, &OptionLayout252,    &OptionBottomRow};
    for (int i = 0; i < 11; ++i) *layout[i] = int32_t(Get_U32(record, 216 + 4 * i));
}
