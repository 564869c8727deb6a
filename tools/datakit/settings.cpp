/*
 * Builds the default settings in memory as a chain of sections and entries, each entry going into
 * the section opened last, and returns them for the caller to write out.
 */
#include "tools/datakit/settings.h"

#include "ui/options.h"

namespace datakit {

IniWriter Settings_Ini()
{
    IniWriter ini;
    ini.Section("Options")
        .Entry("GameSpeed", 3)
        .Entry("ScrollRate", 3)
        .Entry("Brightness", "0.5")
        .Entry("Volume", "0.8")
        .Entry("ScoreVolume", "0.6")
        .Entry("Contrast", "0.5")
        .Entry("Color", "0.5")
        .Entry("Tint", "0.5")
        .Entry("AutoScroll", true)
        .Entry("IsScoreRepeat", false)
        .Entry("IsScoreShuffle", false)
        .Entry("SlowPalette", false)
        .Entry("PaletteScroll", true)
        // Integers, as the game reads them.
        .Entry("HardwareFills", 1)
        .Entry("VideoBackBuffer", 1)
        .Entry("Resolution", 0);
    // The hot keys in the game's order with its default codes.
    ini.Section("WinHotkeys");
    // The codes are read from a default-constructed options object through each table entry's
    // member pointer, so a key added to HotKeys or a changed default shows up here without an
    // edit. The cast to int has the code written as a number.
    const PlayerOptionsClass defaults;
    for (const PlayerOptionsClass::HotKeyEntry& key : PlayerOptionsClass::HotKeys) {
        ini.Entry(key.Name, int(defaults.*key.Field));
    }
    ini.Section("Sound")
        .Entry("Card", "0")
        .Entry("Port", "0")
        .Entry("IRQ", 0)
        .Entry("DMA", 0)
        .Entry("BitsPerSample", 16)
        .Entry("Channels", 1)
        .Entry("Speed", 22050)
        .Entry("Reverse", 0);
    ini.Section("Language").Entry("Language", "ENG");
    ini.Section("Intro").Entry("PlayIntro", false);
    return ini;
}

}  // namespace datakit
