// The layer of the screen chain for the pop-up help text shown after the mouse
// rests. Until that part of the screen is built the layer adds nothing: every
// operation is the layer below's.
#pragma once

#include "display/tab.h"

class HelpClass : public TabClass {
public:
    HelpClass() = default;
};
