#include "shell/remaps.h"

namespace {

// The white of the game's palettes.
constexpr uint8_t FLASH_COLOR = 15;

struct FlashingTable {
    uint8_t Table[256];
    FlashingTable()
    {
        Table[0] = 0;
        for (int i = 1; i < 256; ++i) Table[i] = FLASH_COLOR;
    }
};
const FlashingTable Flashing;

}  // namespace

const uint8_t* Flashing_Remap_Table()
{
    return Flashing.Table;
}
