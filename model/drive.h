// The ground vehicles and ships, which follow drive tracks.
#pragma once

#include "model/foot.h"

class DriveClass : public FootClass {
protected:
    DriveClass(RTTIType rtti, int32_t id) : FootClass(rtti, id) {}
};
