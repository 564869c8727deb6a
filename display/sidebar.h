// The layer of the screen chain for the sidebar with its build strips and
// buttons. Until that part of the screen is built the layer adds nothing:
// every operation is the layer below's.
#pragma once

#include "display/power.h"

class SidebarClass : public PowerClass {
public:
    SidebarClass() = default;

    // The layer's 1460 bytes of the saved map record: zeros until the layer
    // keeps state of its own (read back and dropped).
    void Walk(RecordWalker& w) { Walk_Reserved_Bytes(w, "Sidebar", 1460); }

    // Drops the strips' entries nothing can build any more; the strips
    // hold no entries yet.
    void Recalc() {}
};
