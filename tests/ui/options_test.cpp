/*
 * Checks the player options at four levels: palette adjustment, the conversion between slider
 * positions and stored factors, the settings file, and the fixed-layout binary record. Palette,
 * slider, delay and record tests work on local objects, while the settings file tests go through
 * the global PlayerOptions and the current directory, which their fixture swaps in and puts back.
 * Those tests save, reset the options to defaults and load again, so a value that survives must
 * have come from the file.
 */
#include "ui/options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/bytes.h"
#include "model/ini.h"
#include "model/qvfile.h"
#include "shell/startup.h"
#include "support/testsupport.h"
#include "tools/datakit/dataset.h"

namespace {

// Gives the channels different multipliers so that grey or black results can't arise by chance:
// entry 5 is (5, 35, 1) and entry 16 is (16, 48, 16). Every channel stays below 64.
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
    // The second factor is the colour strength; at zero the three channels of an entry must come
    // out equal. The other factors sit at 1/2, their default.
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
    // The slider spans the factors 1/4 to 3/4, so position = (factor - 1/4) * 2: 1/4 gives 0, 1/2
    // gives 1/2 and 3/4 gives 1.
    EXPECT_EQ(options.Get_Brightness(), FixedClass());
    options.Contrast = FixedClass(3, 4);
    EXPECT_EQ(options.Get_Contrast(), FixedClass(1, 1));
    EXPECT_EQ(options.Get_Color(), FixedClass(1, 2));
}

}  // namespace

namespace {

std::vector<uint8_t> Bytes_Of(const std::string& text) { return {text.begin(), text.end()}; }

// Reads in binary mode so line ends arrive untranslated; a file that can't be opened yields an
// empty string.
std::string Read_Text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The settings file in a working directory of its own.
class SettingsFile : public testing::Test {
protected:
    // The directory must change before a test touches SettingsFileName, or it would work on the
    // file of the directory the tests were started in. The global options are copied first, then
    // set to defaults so no earlier test shows through.
    void SetUp() override
    {
        Old = std::filesystem::current_path();
        std::filesystem::current_path(Dir.Path());
        Saved = PlayerOptions;
        PlayerOptions = PlayerOptionsClass();
    }
    // Runs before the fixture's members are destroyed, so the process has left Dir by the time its
    // destructor runs.
    void TearDown() override
    {
        PlayerOptions = Saved;
        std::filesystem::current_path(Old);
    }
    static std::string Value(const char* section, const char* key)
    {
        QVFileClass file(SettingsFileName);
        INIClass ini;
        ini.Load(file);
        char text[64];
        ini.Get_String(section, key, "<none>", text, sizeof text);
        return text;
    }
    testsupport::TempDir Dir;
    std::filesystem::path Old;
    PlayerOptionsClass Saved;
};

TEST_F(SettingsFile, DefaultsWrittenKeepOtherSectionsAndReadBack)
{
    ASSERT_TRUE(datakit::Write_File(SettingsFileName, Bytes_Of("[Sound]\nPort=7\n[Options]\nOwn=1\n")));
    PlayerOptions.Load_Settings();  // no option keys: every default stays
    EXPECT_EQ(PlayerOptions.GameSpeed, 3);
    EXPECT_EQ(PlayerOptions.ScrollRate, 3);
    for (FixedClass f : {PlayerOptions.Brightness, PlayerOptions.Color, PlayerOptions.Contrast, PlayerOptions.Tint}) {
        EXPECT_EQ(f, FixedClass(1, 2));
    }
    EXPECT_TRUE(PlayerOptions.AutoScroll && PlayerOptions.PaletteScroll);
    EXPECT_FALSE(PlayerOptions.IsScoreRepeat || PlayerOptions.IsScoreShuffle);

    PlayerOptions.Save_Settings();
    struct Expect {
        const char* section;
        const char* key;
        const char* value;
    } expected[] = {
        {"Options", "GameSpeed", "3"},      {"Options", "Brightness", "0.5"},   {"Options", "Contrast", "0.5"},
        {"Options", "Color", "0.5"},        {"Options", "Tint", "0.5"},         {"Options", "AutoScroll", "yes"},
        {"Options", "PaletteScroll", "yes"}, {"Options", "IsScoreRepeat", "no"}, {"Options", "IsScoreShuffle", "no"},
        {"WinHotkeys", "KeyBookmark3", "0"}, {"WinHotkeys", "KeyForceMove1", "4114"},
        {"WinHotkeys", "KeyTeam10", "41"},  {"Sound", "Port", "7"},             {"Options", "Own", "1"},
    };
    for (const Expect& e : expected) EXPECT_EQ(Value(e.section, e.key), e.value) << e.key;
    EXPECT_EQ(Value("Options", "SlowPalette"), "<none>");  // not the record's: never written

    // Changed settings survive a write and a read into fresh options.
    PlayerOptions.Set_Brightness(FixedClass(3, 4));
    // The setter takes a slider position and stores a factor: 1/4 + (3/4) / 2 = 5/8.
    EXPECT_EQ(PlayerOptions.Brightness, FixedClass(5, 8));
    PlayerOptions.Set_Volume(FixedClass(3, 4), false);
    PlayerOptions.GameSpeed = 6;
    PlayerOptions.KeyScatter = 0x1078;
    PlayerOptions.Set_Shuffle(true);
    PlayerOptions.Save_Settings();
    PlayerOptions = PlayerOptionsClass();
    PlayerOptions.Load_Settings();
    EXPECT_EQ(PlayerOptions.Get_Brightness(), FixedClass(3, 4));
    EXPECT_EQ(PlayerOptions.Brightness, FixedClass(5, 8));
    EXPECT_EQ(PlayerOptions.Volume, FixedClass(3, 4));
    EXPECT_EQ(PlayerOptions.GameSpeed, 6);
    EXPECT_EQ(PlayerOptions.KeyScatter, 0x1078);
    EXPECT_TRUE(PlayerOptions.IsScoreShuffle);
    // A scenario start applies them again unchanged.
    PlayerOptions.Reapply_Settings();
    // Reapplying has to start from the slider position. Passing the stored 5/8 to the setter as a
    // position would give 1/4 + 5/16 = 9/16, and the picture would drift at each scenario start.
    EXPECT_EQ(PlayerOptions.Brightness, FixedClass(5, 8));
    EXPECT_EQ(PlayerOptions.Volume, FixedClass(3, 4));
    EXPECT_NE(Read_Text(SettingsFileName).find("Port=7"), std::string::npos);
}

TEST_F(SettingsFile, AMissingFileChangesNothingAndASpeedBeyondTheTableIsHeld)
{
    PlayerOptions.Load_Settings();
    EXPECT_EQ(PlayerOptions.GameSpeed, 3);
    EXPECT_EQ(PlayerOptions.Volume.Raw(), 204);
    EXPECT_EQ(PlayerOptions.ScoreVolume.Raw(), 153);
    ASSERT_TRUE(datakit::Write_File(SettingsFileName, Bytes_Of("[Options]\nGameSpeed=99\n")));
    PlayerOptions.Load_Settings();
    // Speeds run from 0 to 7, so 99 is held at the last one.
    EXPECT_EQ(PlayerOptions.GameSpeed, 7);
}

TEST(PlayerOptions, SettersLimitsDelaysAndVolumes)
{
    PlayerOptionsClass options;
    options.Set_Brightness(FixedClass());
    EXPECT_EQ(options.Brightness, FixedClass(1, 4));
    EXPECT_EQ(options.Get_Brightness(), FixedClass());
    options.Set_Contrast(FixedClass(1, 1));
    EXPECT_EQ(options.Contrast, FixedClass(3, 4));
    EXPECT_EQ(options.Get_Contrast(), FixedClass(1, 1));
    options.Set_Score_Volume(FixedClass(2, 1), false);
    // Raw values count 256 to the whole, so 1 would be 256; volumes stop at 255.
    EXPECT_EQ(options.ScoreVolume.Raw(), 255);
    options.Set_Volume(FixedClass(1, 1), false);
    EXPECT_EQ(options.Volume.Raw(), 255);
    // Scaled by the default volume of 204: 255 * 204 / 256 = 203.2, cut to 203.
    EXPECT_EQ(PlayerOptionsClass().Normalize_Volume(255), 203);

    struct Delay {
        int speed, frames, expected;
    } delays[] = {
        {7, 0, 0}, {7, 4, 2}, {0, 5, 40}, {7, 5, 5}, {0, 1, 2}, {3, 3, 3}, {6, 2, 1}, {3, 100, 200},
        {-5, 4, 7},  // a speed off the table counts as its nearest column
        {42, 4, 2},  {42, 16, 16},
    };
    // GameSpeed is set directly, without the limit applied on loading, so Normalize_Delay must
    // hold it in range itself. The rows of 5 frames or more fit frames * 8 / (speed + 1), as 100 *
    // 8 / 4 = 200; shorter delays follow their own table.
    for (const Delay& d : delays) {
        options.GameSpeed = d.speed;
        EXPECT_EQ(options.Normalize_Delay(d.frames), d.expected) << d.speed << " " << d.frames;
    }
}

TEST(PlayerOptions, TheRecordIsItsFieldsInOrder)
{
    PlayerOptionsClass options;
    options.OptionWidth = 448;
    options.OptionBottomRow = 162;
    options.IsScoreShuffle = true;
    options.AutoScroll = false;
    uint8_t record[PLAYER_OPTIONS_RECORD_SIZE];
    // The filler makes a field that Write_Record skips show up as 0xEE bytes in the reads below.
    std::memset(record, 0xEE, sizeof record);
    options.Write_Record(record);
    EXPECT_EQ(Get_U32(record, 0), 3u);      // game speed
    EXPECT_EQ(Get_U16(record, 8), 204u);    // volume
    EXPECT_EQ(Get_U16(record, 10), 153u);   // music volume
    EXPECT_EQ(Get_U16(record, 12), 128u);   // brightness
    // The switches share one word of bits. AutoScroll, on by default, was turned off above, and
    // score repeat is off by default, so just two bits remain.
    EXPECT_EQ(Get_U32(record, 20), 0xCu);   // shuffle and palette cycling
    EXPECT_EQ(Get_U32(record, 24), 0x1012u);          // KeyForceMove1
    // Hotkeys are four bytes each from offset 24, so index 18 lies at 96 and index 47 at 212.
    // OptionWidth follows directly at 216; inserting a key would move every later field.
    EXPECT_EQ(Get_U32(record, 24 + 4 * 18), 0u);      // KeyBookmark3
    EXPECT_EQ(Get_U32(record, 24 + 4 * 47), 0x29u);   // KeyTeam10
    EXPECT_EQ(Get_U32(record, 216), 448u);
    EXPECT_EQ(Get_U32(record, 256), 162u);

    PlayerOptionsClass loaded;
    loaded.Read_Record(record);
    uint8_t again[PLAYER_OPTIONS_RECORD_SIZE];
    loaded.Write_Record(again);
    EXPECT_EQ(std::memcmp(record, again, sizeof record), 0);
    // A record from a peer with a speed the game has no delays for.
    Put_U32(record, 0, 0x80000000u);
    loaded.Read_Record(record);
    // As a signed number 0x80000000 is far below zero, so it is held at the slowest speed.
    EXPECT_EQ(loaded.GameSpeed, 0);
}

}  // namespace
