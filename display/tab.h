// The layer of the screen chain for the tab bar with the options tab, credits
// and mission timer. Until that part of the screen is built the layer adds
// nothing: every operation is the layer below's.
#pragma once

#include "display/sidebar.h"

class TabClass : public SidebarClass {
public:
    TabClass() = default;

    // The layer's 29 bytes of the saved map record: zeros until the layer
    // keeps state of its own (read back and dropped).
    void Walk(RecordWalker& w) { Walk_Reserved_Bytes(w, "Tab", 29); }
};
