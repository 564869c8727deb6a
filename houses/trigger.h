// A trigger of the scenario: an instance of a trigger type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/abstract.h"
#include "model/coord.h"
#include "model/heap.h"
#include "model/qvptr.h"
#include "model/saveload.h"
#include "model/vector.h"

class ObjectClass;
class TriggerClass;
class TriggerTypeClass;
extern TypedHeapClass<TriggerClass> Triggers;

// The events a trigger can be offered.
enum TriggerEventKind : uint8_t {
    EVENT_NONE = 0,
    EVENT_ENTERED_BY = 1,
    EVENT_SPIED_BY = 2,
    EVENT_THIEVED_BY = 3,
    EVENT_DISCOVERED_BY_PLAYER = 4,
    EVENT_HOUSE_DISCOVERED = 5,
    EVENT_ATTACKED_BY_ANYBODY = 6,
    EVENT_DESTROYED_BY_ANYBODY = 7,
    EVENT_ANY = 8,
    EVENT_UNITS_ALL_DESTROYED = 9,
    EVENT_BUILDINGS_ALL_DESTROYED = 10,
    EVENT_ALL_DESTROYED = 11,
    EVENT_CREDITS_EXCEED = 12,
    EVENT_ELAPSED_TIME = 13,
    EVENT_MISSION_TIMER_EXPIRED = 14,
    EVENT_BUILDINGS_NUMBER_DESTROYED = 15,
    EVENT_UNITS_NUMBER_DESTROYED = 16,
    EVENT_NO_FACTORIES_LEFT = 17,
    EVENT_CIVILIANS_EVACUATED = 18,
    EVENT_BUILD_BUILDING_TYPE = 19,
    EVENT_BUILD_UNIT_TYPE = 20,
    EVENT_BUILD_INFANTRY_TYPE = 21,
    EVENT_BUILD_AIRCRAFT_TYPE = 22,
    EVENT_LEAVES_MAP = 23,
    EVENT_ZONE_ENTRY_BY = 24,
    EVENT_CROSSES_HORIZONTAL_LINE = 25,
    EVENT_CROSSES_VERTICAL_LINE = 26,
    EVENT_GLOBAL_IS_SET = 27,
    EVENT_GLOBAL_IS_CLEAR = 28,
    EVENT_FAKES_ALL_DESTROYED = 29,
    EVENT_LOW_POWER = 30,
    EVENT_ALL_BRIDGES_DESTROYED = 31,
    EVENT_BUILDING_EXISTS = 32,
    EVENT_COUNT = 33,
};

// A plain record (no virtual operations) with its kind and ID.
class TriggerClass {
public:
    TriggerClass() : RTTI(RTTI_TRIGGER), ID(Triggers.ID(this)), IsActive(1) {}
    // The load-time construction: the record is read over it.
    explicit TriggerClass(NoInitClass) : RTTI(RTTI_TRIGGER), ID(-1), IsActive(0) {}
    // A trigger leaving the game is forgotten everywhere first: by the
    // objects that carry it and by the logic pass's list.
    ~TriggerClass();

    // A scenario is cleared: every trigger goes, newest first.
    static void Clear_All()
    {
        while (Triggers.Count() > 0) delete Triggers.Active_Ptr(Triggers.Count() - 1);
    }
    HEAP_ALLOCATION(Triggers)

    // Offers the trigger an event (with the object and the cell concerned,
    // or fired regardless of its events when forced); true when it fired
    // and no longer exists. A trigger fires only through the events and
    // actions of its type, which triggers do not carry yet: none fires.
    bool Check_And_Fire(TriggerEventKind event, ObjectClass* object = nullptr, CELL cell = 0, bool forced = false);

    // The one trigger of a type, made when the type has none yet; null when
    // the type is null or the heap is full.
    static TriggerClass* Instance_Of(TriggerTypeClass* type);
    // The type the trigger was made from (null for none).
    TriggerTypeClass* Class_Of() const;

    // The trigger's target number (kind and ID).
    uint32_t As_Target() const { return (uint32_t(RTTI) << 24) | (uint32_t(ID) & 0xFFFFFFu); }

    // The saved record: kind, ID, the flag word, the count of carriers, the
    // last cell (a cell of the map or 0) and the type's heap ID (-1 none).
    static constexpr int RecordSize = 19;
    void Walk(RecordWalker& w);

    RTTIType RTTI;
    int32_t ID;
    uint32_t IsActive : 1;
    int32_t AttachCount = 0;  // objects and cells that carry the trigger
    int16_t Cell = 0;         // the cell it was last attached to; 0 never
    int32_t Class = -1;       // the trigger type's slot in its heap; -1 none
};
QVPTR_HEAP(TriggerClass);

// The triggers that watch the zones of their cells for entering objects.
extern DynamicVectorClass<TriggerClass*> MapTriggers;
// The triggers that watch time and the global flags: the logic pass offers
// them their events every frame.
extern DynamicVectorClass<TriggerClass*> LogicTriggers;
// The triggers each house offers its events to, by house type number.
extern DynamicVectorClass<TriggerClass*> HouseTriggers[20];
