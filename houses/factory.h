// The production of one object for a house.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"

class FactoryClass;
class HouseClass;
class TechnoClass;
class TechnoTypeClass;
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

    // Production itself is not made yet, so a factory takes on nothing and
    // never finishes: Set refuses every type, a factory never completes,
    // stands at stage 0 and does not run.
    bool Set(const TechnoTypeClass* /*type*/, HouseClass* /*house*/) { return false; }
    void Start() {}
    bool Has_Completed() const { return false; }
    // The finished object has been taken out: the factory holds nothing.
    void Completed() { Object = nullptr; }
    // Gives up the production: the object in production is deleted.
    void Abandon();
    // The production stage, 0..54.
    int Completion() const { return 0; }
    bool Is_Running() const { return false; }

    RTTIType RTTI;
    int32_t ID;
    uint32_t IsActive : 1;
    TechnoClass* Object = nullptr;
};
QVPTR_HEAP(FactoryClass);
