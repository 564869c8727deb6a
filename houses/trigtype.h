// Trigger types: the scenario's named triggers, as the INI accessors and
// the heaps see them: a trigger type has a name, lives in its
// heap, and the ones that exist can be found by name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"

class INIClass;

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

    // A scenario is cleared: every trigger type goes, newest first.
    static void Clear_All()
    {
        while (TriggerTypes.Count() > 0) delete TriggerTypes.Active_Ptr(TriggerTypes.Count() - 1);
    }
    // The scenario's [Trigs] section. No trigger type is read from it or
    // written to it yet: the reader makes none and the writer leaves the
    // section as the file has it.
    static void Read_Scenario_Section(INIClass& /*ini*/) {}
    static void Write_Scenario_Section(INIClass& /*ini*/) {}
    // Where the type's trigger is attached: 0x04 to cells, 0x08 to its
    // house, 0x10 to the logic pass. A type without events attaches to
    // nothing, and no type has events yet.
    int Attaches_To() const { return 0; }
    // Whether an action of the type that runs is "Allow Win" (the first, or
    // the second when both run): each such type holds its house's win back
    // until its trigger goes. No type has actions yet.
    bool Has_Allow_Win() const { return false; }
    HEAP_ALLOCATION(TriggerTypes)

    // The existing trigger type of that name, ignoring case, the oldest
    // first; null for none or a null name.
    static TriggerTypeClass* By_Name(const char* name);

    const char* Name() const { return IniName; }

    uint32_t IsActive : 1;
    int8_t House = 0;  // the house type number the trigger works for, -1 none
};
QVPTR_HEAP(TriggerTypeClass);
