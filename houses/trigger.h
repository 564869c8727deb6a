// A trigger of the scenario: an instance of a trigger type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"

class TriggerClass;
extern TypedHeapClass<TriggerClass> Triggers;

// A plain record (no virtual operations) with its kind and ID.
class TriggerClass {
public:
    TriggerClass() : RTTI(RTTI_TRIGGER), ID(Triggers.ID(this)), IsActive(1) {}
    ~TriggerClass()
    {
        IsActive = 0;
        Keep_Slot_Stores();
    }

    HEAP_ALLOCATION(Triggers)

    RTTIType RTTI;
    int32_t ID;
    uint32_t IsActive : 1;
};
QVPTR_HEAP(TriggerClass);
