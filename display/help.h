// The layer of the screen chain for the pop-up help text shown after the mouse
// rests. Until that part of the screen is built the layer adds nothing: every
// operation is the layer below's.
#pragma once

#include "display/tab.h"

class HelpClass : public TabClass {
public:
    HelpClass() = default;

    // The layer's 57 bytes of the saved map record: zeros until the layer
    // keeps state of its own (read back and dropped).
    void Walk(RecordWalker& w) { Walk_Reserved_Bytes(w, "Help", 57); }
};
