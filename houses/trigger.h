// Triggers of the scenario: the events a trigger type waits for, and the
// instance of a trigger type that carries its run-time state (which events
// have tripped, the elapsed-time countdown, how many objects and cells carry
// it) and fires its actions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "library/timer.h"
#include "model/abstract.h"
#include "model/coord.h"
#include "model/heap.h"
#include "model/qvptr.h"
#include "model/saveload.h"
#include "model/vector.h"

class HouseClass;
class ObjectClass;
class TeamTypeClass;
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

// What an event's or an action's value names.
enum NeedType : uint8_t {
    NEED_NONE = 0,
    NEED_THEME = 1,
    NEED_MOVIE = 2,
    NEED_SOUND = 3,
    NEED_SPEECH = 4,
    NEED_INFANTRY = 5,
    NEED_UNIT = 6,
    NEED_AIRCRAFT = 7,
    NEED_BUILDING = 8,
    NEED_WAYPOINT = 9,
    NEED_NUMBER = 10,
    NEED_TRIGGER = 11,
    NEED_TEAM = 12,
    NEED_HOUSE = 13,
    NEED_TARGET_KIND = 15,
    NEED_ON_OFF = 17,
    NEED_SPECIAL_WEAPON = 18,
};

// Where the instance of a trigger type is held, by its events.
constexpr int ATTACHES_TO_CELL = 0x01;
constexpr int ATTACHES_TO_OBJECT = 0x02;
constexpr int ATTACHES_TO_MAP = 0x04;
constexpr int ATTACHES_TO_HOUSE = 0x08;
constexpr int ATTACHES_TO_LOGIC = 0x10;

// The attach bits of an event kind (0 for kinds outside the table).
int Event_Attaches(int kind);

// The event kinds in order, for the editor's lists.
extern const TriggerEventKind TriggerEventKinds[EVENT_COUNT];
// One line of the editor's event-kind list: the kind's name at the point,
// cut to the width, on a highlight bar of the height when selected; the
// style is a text print style.
void Draw_Trigger_Event_Entry(TriggerEventKind kind, int x, int y, int width, int height, bool selected,
                              uint16_t style);

// The run-time state of one event of a trigger instance: whether it has
// been satisfied (and stays so until reset), and the countdown the
// elapsed-time event runs.
struct EventState {
    uint32_t IsTripped : 1 = 0;
    CountdownClass<FrameTickSource> Timer{0};

    // The saved form: the flag word, then the countdown.
    void Walk(RecordWalker& w, const char* name);
};

// The comma-separated fields of a [Trigs] entry, taken left to right.
class TriggerFieldReader {
public:
    explicit TriggerFieldReader(const char* text) : Text(text) {}
    // The next field as a number; false (and the value left alone) when
    // the entry has no more fields. A field that is not a number reads 0.
    bool Number(int32_t& value);
    // The next field as text (at most size - 1 characters, trimmed).
    bool Word(char* buffer, int size);
    // How many fields were asked for beyond the entry's end.
    int Missing() const { return MissingCount; }

private:
    const char* Text;
    int MissingCount = 0;
};

// One of the two events of a trigger type: its kind, the team type it
// names (for the kind that watches a team) and its value.
class TriggerEventClass {
public:
    TriggerEventClass() = default;

    // Whether the event is satisfied at this offer: the event that
    // happened, the trigger type's house number, the object concerned (or
    // null), whether the firing is forced; the instance's state of this
    // event, which a latching kind sets.
    bool Test(TriggerEventKind offered, int house, const ObjectClass* object, bool forced, EventState& state) const;
    // Clears the tripped flag; the elapsed-time kind starts its countdown
    // again from now.
    void Reset(EventState& state) const;

    static NeedType Event_Needs(int kind);
    // The kind's name; "" outside the table.
    static const char* Name_Of(int kind);
    // The first kind of that name ignoring case; EVENT_NONE for none.
    static TriggerEventKind Kind_From_Name(const char* name);

    // The event's part of a [Trigs] entry: "kind,team position,data".
    int Entry_Text(char* buffer, int size) const;
    // Reads the event's fields in the entry form of the scenario.
    void Parse_Entry(TriggerFieldReader& fields, int format);

    // The saved form: kind (1 byte), team type (4), data (4).
    void Walk(RecordWalker& w);

    TriggerEventKind Event = EVENT_NONE;
    QVPtr<TeamTypeClass> Team;
    int32_t Data = 0;
};

// The instance of a trigger type. A plain record with its kind and ID.
class TriggerClass {
public:
    // An instance of no type (nothing fires it); the scenario's instances
    // are made with their type.
    TriggerClass();
    explicit TriggerClass(TriggerTypeClass* type);
    // The load-time construction: the record is read over it.
    explicit TriggerClass(NoInitClass) : RTTI(RTTI_TRIGGER), ID(-1), IsActive(0) {}
    // A trigger leaving the game is forgotten everywhere first. While a
    // game runs, an instance of a type that holds its house's win back
    // releases it (once for the type).
    ~TriggerClass();

    // A scenario is cleared: every trigger goes, newest first.
    static void Clear_All()
    {
        while (Triggers.Count() > 0) delete Triggers.Active_Ptr(Triggers.Count() - 1);
    }
    HEAP_ALLOCATION(Triggers)

    // Offers the trigger an event (with the object and the cell concerned,
    // or fired regardless of its events when forced). True when it fired
    // and no longer exists; false when it did not fire, when its
    // semi-persistent carriers have not all sprung it yet, when none of its
    // actions succeeded (it fires again at a later offer), or when it fired
    // and stays (persistent, its events reset).
    bool Check_And_Fire(TriggerEventKind event, ObjectClass* object = nullptr, CELL cell = 0, bool forced = false);

    // The one trigger of a type (a team's own included), made when the type
    // has none yet; null when the type is null or the heap is full.
    static TriggerClass* Instance_Of(TriggerTypeClass* type);
    // The type the trigger was made from (null for none).
    TriggerTypeClass* Class_Of() const;
    // Whether the type has this kind as its first event, or as its second
    // when the second is consulted: how the line and zone offers pick the
    // triggers they concern.
    bool Has_Event(TriggerEventKind kind) const;

    // A target leaves the game. Nothing to forget: an instance keeps only
    // its type, whose leaving deletes the instance first.
    void Detach(uint32_t target, bool everything = true);

    // The trigger's target number (kind and ID).
    uint32_t As_Target() const { return (uint32_t(RTTI) << 24) | (uint32_t(ID) & 0xFFFFFFu); }

    // The type's line of the editor's list, and that line drawn as the
    // type's list entry is.
    const char* List_Text() const;
    void Draw_List_Entry(int x, int y, int width, int height, bool selected, uint16_t style) const;

    // The saved record: kind, ID, the flag word, the count of carriers, the
    // last cell (a cell of the map or 0), the type's heap ID (-1 none) and
    // both event states.
    static constexpr int RecordSize = 45;
    void Walk(RecordWalker& w);
    // A loaded trigger must name a live type.
    bool Decode_Pointers();

    RTTIType RTTI;
    int32_t ID;
    uint32_t IsActive : 1;
    int32_t AttachCount = 0;  // objects and cells that carry the trigger
    int16_t Cell = 0;         // the cell it was last attached to; 0 never
    QVPtr<TriggerTypeClass> Class;
    EventState Event1State;
    EventState Event2State;
};
QVPTR_HEAP(TriggerClass);

// The triggers that watch the zones of their cells for entering objects.
extern DynamicVectorClass<TriggerClass*> MapTriggers;
// The triggers that watch time and the global flags: the logic pass offers
// them their events every frame.
extern DynamicVectorClass<TriggerClass*> LogicTriggers;
// The triggers each house offers its events to, by house type number.
extern DynamicVectorClass<TriggerClass*> HouseTriggers[20];

// A global flag changed: every event of a trigger that tests that flag
// starts again from its reset state.
void Reset_Global_Flag_Events(int flag);

// The team types of the [Trigs] entries: the team type at a position of
// the live list (none, with a message, for a position outside it), and the
// position of one (-1 for none).
QVPtr<TeamTypeClass> Trigger_Team_At(int32_t position);
int Trigger_Team_Position(const QVPtr<TeamTypeClass>& team);

// The position of MapTriggers that the cell-entry walk is at, and of each
// house's list that the house's walk is at: a trigger at or before it that
// leaves its list moves it back by one, so that the walk neither skips nor
// repeats a trigger.
extern int32_t MapTriggerIndex;
extern int32_t HouseTriggerIndex[20];

// Removes the trigger from the list, moving the walk's index back when the
// trigger stood at or before it (held at 0 once the list is empty).
void Remove_From_Trigger_List(DynamicVectorClass<TriggerClass*>& list, int32_t& index, uint32_t target);

// Offers the event to every trigger of a house's list, walking it with the
// house's index.
void Offer_House_Triggers(int house, TriggerEventKind event);
