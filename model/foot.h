// The objects that move on their own: infantry, vehicles, ships, aircraft.
#pragma once

#include "model/techno.h"

class FootClass : public TechnoClass {
protected:
    FootClass(RTTIType rtti, int32_t id) : TechnoClass(rtti, id) {}
};
