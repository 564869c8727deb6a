#include "tools/datakit/settings.h"

namespace datakit {

namespace {

// The 48 hot keys in table order with their default key codes.
struct HotKey {
    const char* Name;
    int Code;
};
const HotKey HotKeys[] = {
    {"KeyForceMove1", 0x1012}, {"KeyForceMove2", 0x1012}, {"KeyForceAttack1", 0x1011},
    {"KeyForceAttack2", 0x1011}, {"KeySelect1", 0x1010}, {"KeySelect2", 0x1010}, {"KeyScatter", 0x78},
    {"KeyStop", 0x73}, {"KeyGuard", 0x67}, {"KeyNext", 0x6E}, {"KeyFormation", 0x66}, {"KeyHome1", 0x1024},
    {"KeyHome2", 0x1024}, {"KeyBase", 0x68}, {"KeyResign", 0x72}, {"KeyAlliance", 0x61},
    {"KeyBookmark1", 0x1076}, {"KeyBookmark2", 0x1077}, {"KeyBookmark3", 0}, {"KeyBookmark4", 0x1079},
    {"KeySelectView", 0x65}, {"KeyRepairToggle", 0x74}, {"KeyRepairOn", 0}, {"KeyRepairOff", 0},
    {"KeySellToggle", 0x79}, {"KeySellOn", 0}, {"KeySellOff", 0}, {"KeyMapToggle", 0x75},
    {"KeySidebarUp", 0x1026}, {"KeySidebarDown", 0x1028}, {"KeyOption1", 0x101B}, {"KeyOption2", 0x20},
    {"KeyScrollLeft", 0}, {"KeyScrollRight", 0}, {"KeyScrollUp", 0}, {"KeyScrollDown", 0},
    {"KeyQueueMove1", 0x1012}, {"KeyQueueMove2", 0x1012}, {"KeyTeam1", 0x21}, {"KeyTeam2", 0x40},
    {"KeyTeam3", 0x23}, {"KeyTeam4", 0x24}, {"KeyTeam5", 0x25}, {"KeyTeam6", 0x5E}, {"KeyTeam7", 0x26},
    {"KeyTeam8", 0x2A}, {"KeyTeam9", 0x28}, {"KeyTeam10", 0x29},
};
static_assert(sizeof(HotKeys) / sizeof(HotKeys[0]) == 48);

}  // namespace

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
    ini.Section("WinHotkeys");
    for (const HotKey& key : HotKeys) {
        ini.Entry(key.Name, key.Code);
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
