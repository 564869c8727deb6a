// Trigger types: the scenario's named triggers, as the INI accessors and
// the heaps see them: a trigger type has a name, lives in its
// heap, and the ones that exist can be found by name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"

class TriggerTypeClass;
extern TypedHeapClass<TriggerTypeClass> TriggerTypes;

// Made by the scenario rather than at start-up, so unlike the fixed types it
// comes and goes in its heap and keeps an IsActive flag.
class TriggerTypeClass : public AbstractTypeClass {
public:
    explicit TriggerTypeClass(const char* name)
        : AbstractTypeClass(RTTI_TRIGGERTYPE, TriggerTypes.ID(this), 0, name), IsActive(1)
    {
    }
    ~TriggerTypeClass() override
    {
        IsActive = 0;
        Keep_Slot_Stores();
    }
    TriggerTypeClass(const TriggerTypeClass&) = delete;
    TriggerTypeClass& operator=(const TriggerTypeClass&) = delete;

    HEAP_ALLOCATION(TriggerTypes)

    // The existing trigger type of that name, ignoring case, the oldest
    // first; null for none or a null name.
    static TriggerTypeClass* By_Name(const char* name);

    const char* Name() const { return IniName; }

    uint32_t IsActive : 1;
    int8_t House = 0;  // the house type number the trigger works for, -1 none
};
QVPTR_HEAP(TriggerTypeClass);
