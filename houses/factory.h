// The production of one object for a house.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"

class FactoryClass;
class TechnoClass;
extern TypedHeapClass<FactoryClass> Factories;

// A plain record (no virtual operations) with its kind and ID.
class FactoryClass {
public:
    FactoryClass() : RTTI(RTTI_FACTORY), ID(Factories.ID(this)), IsActive(1) {}
    ~FactoryClass()
    {
        IsActive = 0;
        Keep_Slot_Stores();
    }

    // A scenario is cleared: every factory goes, newest first.
    static void Clear_All()
    {
        while (Factories.Count() > 0) delete Factories.Active_Ptr(Factories.Count() - 1);
    }
    HEAP_ALLOCATION(Factories)

    // One production step, once a frame. A factory does not hold its
    // object or its progress yet, so there is nothing to advance.
    void Per_Tick_Logic();

    // The object in production, null for none.
    TechnoClass* Get_Object() const { return Object; }

    RTTIType RTTI;
    int32_t ID;
    uint32_t IsActive : 1;
    TechnoClass* Object = nullptr;
};
QVPTR_HEAP(FactoryClass);
