// The colour remap tables shared by every house: the flashing one an object
// is drawn with while it flashes (a selected or targeted object, a hit).
#pragma once

#include <cstdint>

// Every colour but the transparent one (0) drawn white.
const uint8_t* Flashing_Remap_Table();
