// The layer of the screen chain for the sidebar with its build strips and
// buttons. Until that part of the screen is built the layer adds nothing:
// every operation is the layer below's.
#pragma once

#include "display/power.h"

class SidebarClass : public PowerClass {
public:
    SidebarClass() = default;
};
