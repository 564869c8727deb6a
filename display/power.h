// The layer of the screen chain for the power bar beside the sidebar. Until
// that part of the screen is built the layer adds nothing: every operation is
// the layer below's.
#pragma once

#include "display/radar.h"

class PowerClass : public RadarClass {
public:
    PowerClass() = default;

    // The layer's 40 bytes of the saved map record: zeros until the layer
    // keeps state of its own (read back and dropped).
    void Walk(RecordWalker& w) { Walk_Reserved_Bytes(w, "Power", 40); }

    // The bar is to be drawn again: the local player's power moved.
    bool PowerRedraw = false;
};
