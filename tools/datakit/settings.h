// The game's settings, rules and text tables as the data kit writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/datakit/iniwriter.h"

namespace datakit {

// "VANTREL.INI" with the default settings.
IniWriter Settings_Ini();
// "RULES.INI": the general sections and one section for each type the game
// creates, with the kit's own balance values.
IniWriter Rules_Ini();
// "VANTREL.ENG" and "DEBUG.ENG".
std::optional<std::vector<uint8_t>> Main_Text_Table();
std::optional<std::vector<uint8_t>> Debug_Text_Table();

}  // namespace datakit
