// The layer of the screen chain for the radar window with its zoom, jamming
// and button. Until that part of the screen is built the layer adds nothing:
// every operation is the layer below's.
#pragma once

#include "display/display.h"

class RadarClass : public DisplayClass {
public:
    RadarClass() = default;

    // The layer's 901 bytes of the saved map record: zeros until the layer
    // keeps state of its own (read back and dropped).
    void Walk(RecordWalker& w) { Walk_Reserved_Bytes(w, "Radar", 901); }
};
