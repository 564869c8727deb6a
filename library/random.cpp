#include "library/random.h"

int RandomClass::Range(int low, int high)
{
    if (low == high) return low;
    if (low > high) {
        int swap = low;
        low = high;
        high = swap;
    }
    // Unsigned, so that the widest spans neither overflow nor turn negative.
    uint32_t span = static_cast<uint32_t>(high) - static_cast<uint32_t>(low);
    // The smallest all-ones mask that covers the span; one draw gives at
    // most 15 bits, so any span beyond them takes all 15.
    uint32_t mask = 0x7FFF;
    if (span <= 0x7FFF) {
        mask = 1;
        while (mask < span) mask = (mask << 1) | 1;
    }
    uint32_t value;
    do {
        value = static_cast<uint32_t>(Next()) & mask;
    } while (value > span);
    return static_cast<int>(static_cast<uint32_t>(low) + value);
}
