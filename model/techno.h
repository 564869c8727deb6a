// The combat objects (everything with an owner, weapons and a mission) and their types.
#pragma once

#include "model/radio.h"

class TechnoClass : public RadioClass {
protected:
    TechnoClass(RTTIType rtti, int32_t id) : RadioClass(rtti, id) {}
};

class TechnoTypeClass : public ObjectTypeClass {
protected:
    TechnoTypeClass(RTTIType rtti, int32_t id, int32_t full_name, const char* ini_name)
        : ObjectTypeClass(rtti, id, full_name, ini_name)
    {
    }
};
