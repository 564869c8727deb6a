// The mission layer of the combat objects: what an object is ordered to do.
#pragma once

#include "model/object.h"

class MissionClass : public ObjectClass {
protected:
    MissionClass(RTTIType rtti, int32_t id) : ObjectClass(rtti, id) {}
};
