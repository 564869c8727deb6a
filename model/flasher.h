// The blink of an object that was picked as a target or was hit: a count of
// flashes left, and whether the object is drawn lit on this frame. A plain
// record saved with its owner.
#pragma once

#include <cstdint>

class DebugScreenClass;

class FlasherClass {
public:
    FlasherClass() : FlashCount(0), IsLit(0) {}

    // The per-frame step: false with no flashes left; otherwise one flash is
    // counted down and the object is lit on odd counts. True when a flash
    // was counted (the owner redraws).
    bool Process();

    // Prints the flashes left at column 50, row 7 of the debug screen.
    void Debug_Dump(DebugScreenClass* mono) const;

    uint32_t FlashCount : 7;  // flashes left
    uint32_t IsLit : 1;  // drawn lit now
};
static_assert(sizeof(FlasherClass) == 4);
