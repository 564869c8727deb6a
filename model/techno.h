// The combat objects (everything with an owner, weapons and a mission) and their types.
#pragma once

#include "model/radio.h"
#include "model/technotype.h"

class TechnoClass : public RadioClass {
protected:
    TechnoClass(RTTIType rtti, int32_t id) : RadioClass(rtti, id) {}
};
