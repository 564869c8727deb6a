// The layer of the screen chain for scrolling the view at the screen edges.
// Until that part of the screen is built the layer adds nothing: every
// operation is the layer below's.
#pragma once

#include "display/help.h"

class ScrollClass : public HelpClass {
public:
    ScrollClass() = default;

    // The layer's 8 bytes of the saved map record: zeros until the layer
    // keeps state of its own (read back and dropped).
    void Walk(RecordWalker& w) { Walk_Reserved_Bytes(w, "Scroll", 8); }
};
