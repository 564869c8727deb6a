// The production of one object for a house: the object being built, paid
// for share by share out of the house's money as it advances through its
// stages at a rate set by its build time, the house's power and, for a
// computer house, the difficulty.
#pragma once

#include <cstddef>
#include <cstdint>

#include "library/timer.h"
#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"
#include "model/saveload.h"

class FactoryClass;
class HouseClass;
class TechnoClass;
class TechnoTypeClass;
extern TypedHeapClass<FactoryClass> Factories;

// The stage of a finished object.
constexpr int FACTORY_STAGES = 54;

// A plain record (no virtual operations) with its kind and ID.
class FactoryClass {
public:
    // Idle: nothing in production, suspended, the timer stopped with
    // nothing left.
    FactoryClass();
    // The load-time construction: the record is read over it.
    explicit FactoryClass(NoInitClass) : RTTI(RTTI_FACTORY) {}
    // While a game runs the production is given up with its refund.
    ~FactoryClass();
    FactoryClass(const FactoryClass&) = delete;
    FactoryClass& operator=(const FactoryClass&) = delete;

    // A scenario is cleared: every factory goes, newest first, and nothing
    // is refunded (the houses and objects are cleared on their own).
    static void Clear_All();
    HEAP_ALLOCATION(Factories)

    // Prepares production of one object of the type for the house (any
    // production before is abandoned); it waits for Start. False when the
    // type made no object.
    bool Set(const TechnoTypeClass* type, HouseClass* house);
    // Starts or resumes: false without an object, when running, finished,
    // or when the house cannot pay the first share.
    bool Start();
    // Puts production on hold; false when it already was.
    bool Suspend();
    // Gives the production up: the house gets back what it paid, the
    // object is deleted. False when nothing was in production.
    bool Abandon();
    // One production step, once a frame.
    void Per_Tick_Logic();

    // Whether the stage or the state (started, held, finished, given up)
    // moved since the last question.
    bool Stage_Changed();
    // The production stage, 0..54.
    int Completion() const { return Stage; }
    bool Has_Completed() const { return Object != nullptr && Stage == FACTORY_STAGES; }
    // The object in production, null for none.
    TechnoClass* Get_Object() const { return Object; }
    int Special_Item_In_Production() const { return SpecialItem; }
    // The finished object has been taken away: the factory is idle again.
    // False when nothing finished was waiting.
    bool Completed();
    // The money the next stage costs.
    int Cost_Per_Tick() const;
    // Running: its stages advance.
    bool Is_Running() const { return Rate != 0; }
    HouseClass* House_Of() const { return House; }

    // The saved record, field by field in record order. The object is kept
    // as its target number and the house as its house type number until
    // the decode pass, which also refuses a factory whose object belongs to
    // another house.
    static constexpr int RecordSize = 46;
    void Walk(RecordWalker& w);
    bool Decode_Pointers();

    int32_t Stage = 0;
    CountdownClass<FrameTickSource> Timer;
    int32_t Rate = 0;  // frames a stage while running, else 0
    RTTIType RTTI;
    int32_t ID;
    uint32_t IsActive : 1;
    uint32_t IsSuspended : 1;  // on hold, not started, or finished
    uint32_t IsDifferent : 1;  // the stage or state moved since last asked
    int32_t Balance = 0;       // still to be paid
    int32_t Reserved = 0;
    TechnoClass* Object = nullptr;
    int32_t SpecialItem = -1;  // nothing produces special items
    HouseClass* House = nullptr;

private:
    // The object's price for its owner: its cost through the cost bias.
    int Biased_Price() const;
};
QVPTR_HEAP(FactoryClass);
