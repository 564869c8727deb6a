// The radio layer: the one contact an object talks to.
#pragma once

#include "model/mission.h"

class RadioClass : public MissionClass {
protected:
    RadioClass(RTTIType rtti, int32_t id) : MissionClass(rtti, id) {}
};
