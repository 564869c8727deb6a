/*
 * Decides when the scenario's triggers go off and runs their actions. A type's two events are read
 * from an entry through the field reader and stay fixed in the type, while each instance keeps the
 * latches and countdowns that go with them. An offer enters through Check_And_Fire, which tests
 * the events against those states, runs the actions, then either deletes the instance or resets
 * its states for another round. The walk indexes are shared with the list removal, because a
 * trigger can leave a list while that list is being walked.
 */
#include "houses/trigger.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "buildings/buildingtype.h"
#include "editor/mapedit.h"
#include "houses/detach.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigtype.h"
#include "library/mono.h"
#include "model/names.h"
#include "model/object.h"
#include "model/savetimer.h"
#include "platform/debug.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/scenario.h"

int32_t MapTriggerIndex = 0;
int32_t HouseTriggerIndex[20] = {};

// --- the event table ---

namespace {

// One row of the table below. A row has no number of its own; its position is the event kind.
struct EventKindInfo {
    const char* Name;
    NeedType Need;
    uint8_t Attaches;
};

constexpr uint8_t C = ATTACHES_TO_CELL, O = ATTACHES_TO_OBJECT, M = ATTACHES_TO_MAP, H = ATTACHES_TO_HOUSE,
                  L = ATTACHES_TO_LOGIC;

// Rows must stand in the order of TriggerEventKind, since every lookup indexes by kind. A row too
// many does not compile, but a row too few does and leaves a null name at the end. The last column
// is a bit mask: C | M is 0x01 | 0x04 = 0x05.
constexpr EventKindInfo EventKindTable[EVENT_COUNT] = {
    {"-No Event-", NEED_NONE, C | O},
    {"Entered by...", NEED_HOUSE, C | O},
    {"Spied by...", NEED_HOUSE, H},
    {"Thieved by...", NEED_HOUSE, H},
    {"Discovered by player", NEED_NONE, C | O},
    {"House Discovered...", NEED_HOUSE, H},
    {"Attacked by anybody", NEED_NONE, O},
    {"Destroyed by anybody", NEED_NONE, O},
    {"Any Event", NEED_NONE, C | O | M | H | L},
    {"Destroyed, Units, All...", NEED_HOUSE, H},
    {"Destroyed, Buildings, All...", NEED_HOUSE, H},
    {"Destroyed, All...", NEED_HOUSE, H},
    {"Credits exceed (x100)...", NEED_NUMBER, H},
    {"Elapsed Time (1/10th min)...", NEED_NUMBER, L},
    {"Mission Timer Expired", NEED_NONE, L},
    {"Destroyed, Buildings, #...", NEED_NUMBER, H},
    {"Destroyed, Units, #...", NEED_NUMBER, H},
    {"No Factories left", NEED_NONE, H},
    {"Civilians Evacuated", NEED_NONE, H},
    {"Build Building Type...", NEED_BUILDING, H},
    {"Build Unit Type...", NEED_UNIT, H},
    {"Build Infantry Type...", NEED_INFANTRY, H},
    {"Build Aircraft Type...", NEED_AIRCRAFT, H},
    {"Leaves map (team)...", NEED_TEAM, L},
    {"Zone Entry by...", NEED_HOUSE, C | M},
    {"Crosses Horizontal Line...", NEED_HOUSE, C},
    {"Crosses Vertical Line...", NEED_HOUSE, C},
    {"Global is set...", NEED_NUMBER, L},
    {"Global is clear...", NEED_NUMBER, L},
    {"Destroyed, Fakes, All...", NEED_NONE, H},
    {"Low Power...", NEED_HOUSE, H},
    {"All bridges destroyed", NEED_NONE, L},
    {"Building exists...", NEED_BUILDING, H},
};

constexpr int GLOBAL_FLAG_COUNT = 30;

// The house object of a house number; null when that house is not in play.
HouseClass* House_In_Play(int house) { return Is_House_Number(house) ? HouseClass::Find_By_Type(house) : nullptr; }

// Whether a team of the type owned by the house has left the map whole:
// no member is left, and one of them stood off the map.
bool Team_Left_Map(const QVPtr<TeamTypeClass>& type, int house)
{
    // The scan needs the team to be still in the live list with its member list already empty, so
    // the answer holds only until the team is deleted. That is why the event that asks this
    // latches a yes.
    if (!type.Is_Valid()) return false;
    for (int i = 0; i < Teams.Count(); ++i) {
        const TeamClass* team = Teams.Active_Ptr(i);
        if (!team->IsActive || team->Class.ID != type.ID || !team->House.Is_Valid()) continue;
        if (team->House->Class.ID == house && team->Member == nullptr && team->IsMemberOffMap) return true;
    }
    return false;
}

}  // namespace

// The heap ID of the team type at a position of the live list; none (with a
// message) for a position outside it.
QVPtr<TeamTypeClass> Trigger_Team_At(int32_t position)
{
    if (position < 0) return QVPtr<TeamTypeClass>();
    // Positions count live team types without gaps, whereas heap IDs are slots, so the two differ
    // once a slot in between is free. Entries hold positions and the running game holds IDs; this
    // function and the next convert between them.
    if (position >= TeamTypes.Count()) {
        platform::Debug_Printf("[Trigs] team type %d is none\n", int(position));
        return QVPtr<TeamTypeClass>();
    }
    return QVPtr<TeamTypeClass>(TeamTypes.Active_Ptr(position));
}

// The team type's position in the live list, -1 for none.
int Trigger_Team_Position(const QVPtr<TeamTypeClass>& team)
{
    // The ID may name a slot that has since been freed, so the heap is asked before the pointer is
    // taken.
    if (!team.Is_Valid() || !TeamTypes.Is_Allocated(team.ID)) return -1;
    return TeamTypes.Active_Index(TeamTypes.Raw_Ptr(team.ID));
}

const TriggerEventKind TriggerEventKinds[EVENT_COUNT] = {
    TriggerEventKind(0),  TriggerEventKind(1),  TriggerEventKind(2),  TriggerEventKind(3),  TriggerEventKind(4),
    TriggerEventKind(5),  TriggerEventKind(6),  TriggerEventKind(7),  TriggerEventKind(8),  TriggerEventKind(9),
    TriggerEventKind(10), TriggerEventKind(11), TriggerEventKind(12), TriggerEventKind(13), TriggerEventKind(14),
    TriggerEventKind(15), TriggerEventKind(16), TriggerEventKind(17), TriggerEventKind(18), TriggerEventKind(19),
    TriggerEventKind(20), TriggerEventKind(21), TriggerEventKind(22), TriggerEventKind(23), TriggerEventKind(24),
    TriggerEventKind(25), TriggerEventKind(26), TriggerEventKind(27), TriggerEventKind(28), TriggerEventKind(29),
    TriggerEventKind(30), TriggerEventKind(31), TriggerEventKind(32),
};

int Event_Attaches(int kind) { return kind >= 0 && kind < EVENT_COUNT ? EventKindTable[kind].Attaches : 0; }

NeedType TriggerEventClass::Event_Needs(int kind)
{
    return kind >= 1 && kind < EVENT_COUNT ? EventKindTable[kind].Need : NEED_NONE;
}

const char* TriggerEventClass::Name_Of(int kind) { return kind >= 0 && kind < EVENT_COUNT ? EventKindTable[kind].Name : ""; }

TriggerEventKind TriggerEventClass::Kind_From_Name(const char* name)
{
    for (int kind = 0; kind < EVENT_COUNT; ++kind) {
        if (Same_Name(EventKindTable[kind].Name, name)) return TriggerEventKind(kind);
    }
    return EVENT_NONE;
}

// --- the fields of an entry ---

bool TriggerFieldReader::Word(char* buffer, int size)
{
    // A null Text marks the end, which differs from an empty field. The entry "5," gives "5", then
    // an empty field, and only the third request counts as missing.
    if (Text == nullptr) {
        ++MissingCount;
        return false;
    }
    const char* end = std::strchr(Text, ',');
    const char* stop = end != nullptr ? end : Text + std::strlen(Text);
    const char* start = Text;
    while (start < stop && std::isspace(uint8_t(*start))) ++start;
    // Both ends are trimmed inside the field only: " 13 ,-1" gives "13", then "-1".
    const char* last = stop;
    while (last > start && std::isspace(uint8_t(last[-1]))) --last;
    int length = int(last - start);
    // A field too long for the buffer is cut, yet the reader still moves past all of it, so the
    // fields after it keep their places.
    if (length > size - 1) length = size - 1;
    if (size > 0) {
        std::memcpy(buffer, start, size_t(length < 0 ? 0 : length));
        buffer[length < 0 ? 0 : length] = '\0';
    }
    Text = end != nullptr ? end + 1 : nullptr;
    return true;
}

bool TriggerFieldReader::Number(int32_t& value)
{
    // At most 31 characters of the field take part. Reading stops at the first character that is
    // not part of a number, so "12abc" gives 12.
    char word[32];
    if (!Word(word, int(sizeof word))) return false;
    long number = std::strtol(word, nullptr, 10);
    // Where long is 64 bits wide, a field such as 3000000000 would change its value in the cast;
    // it becomes 2147483647 instead.
    if (number > INT32_MAX) number = INT32_MAX;
    if (number < INT32_MIN) number = INT32_MIN;
    value = int32_t(number);
    return true;
}

// --- events ---

bool TriggerEventClass::Test(TriggerEventKind offered, int house, const ObjectClass* object, bool forced,
                             EventState& state) const
{
    // Forcing sets the latch as well, so the event stays satisfied at later offers until Reset
    // clears it.
    if (forced) state.IsTripped = 1;
    if (state.IsTripped) return true;

    const ScenarioClass& scenario = CurrentScenario;
    // These kinds read the clocks and flags afresh at each offer and return without latching, so a
    // flag that changes back makes its event unsatisfied again.
    switch (Event) {
    case EVENT_ELAPSED_TIME: return state.Timer.Value() == 0;
    case EVENT_MISSION_TIMER_EXPIRED: return scenario.MissionTimer.Is_Active() && scenario.MissionTimer.Value() == 0;
    // A flag number outside the scenario's flags is never set nor clear.
    case EVENT_GLOBAL_IS_SET: return unsigned(Data) < GLOBAL_FLAG_COUNT && scenario.GlobalFlags[Data] != 0;
    case EVENT_GLOBAL_IS_CLEAR: return unsigned(Data) < GLOBAL_FLAG_COUNT && scenario.GlobalFlags[Data] == 0;
    case EVENT_NONE: return false;
    default: break;
    }
    if (Event >= EVENT_COUNT) return false;

    // Kinds that stand for a single happening need the matching offer, or EVENT_ANY. The kinds not
    // listed here are judged by the state of the game, whatever was offered.
    switch (Event) {
    case EVENT_ENTERED_BY:
    case EVENT_DISCOVERED_BY_PLAYER:
    case EVENT_ATTACKED_BY_ANYBODY:
    case EVENT_DESTROYED_BY_ANYBODY:
    case EVENT_ZONE_ENTRY_BY:
    case EVENT_CROSSES_HORIZONTAL_LINE:
    case EVENT_CROSSES_VERTICAL_LINE:
        if (offered != Event && offered != EVENT_ANY) return false;
        break;
    default: break;
    }

    switch (Event) {
    case EVENT_ENTERED_BY:
    case EVENT_ZONE_ENTRY_BY:
    case EVENT_CROSSES_HORIZONTAL_LINE:
    case EVENT_CROSSES_VERTICAL_LINE:
        // Only the low byte of Data names the owner, read as a signed byte: a Data of -1 becomes
        // 0xFF and compares as -1. An offer without an object cannot satisfy these kinds.
        if (object != nullptr && object->Owner() == int8_t(uint8_t(Data & 0xFF))) {
            state.IsTripped = 1;
            return true;
        }
        return false;
    case EVENT_ALL_BRIDGES_DESTROYED:
        // The offer is not looked at, only the count, so a scenario whose count is already 0 trips
        // this at the first offer.
        if (scenario.IntactBridges == 0) {
            state.IsTripped = 1;
            return true;
        }
        return false;
    default: break;
    }

    // Type and house numbers use this low byte, while the credit and loss counts below compare the
    // whole of Data.
    int number = Data & 0xFF;
    // These tests concern the house of the trigger type itself. Each can only reject; a kind that
    // passes goes on to the end of the function, where it gets true.
    if (const HouseClass* own = House_In_Play(house)) {
        switch (Event) {
        case EVENT_CREDITS_EXCEED:
            // Having exactly the amount is enough.
            if (own->Available_Money() < Data) return false;
            break;
        case EVENT_BUILDINGS_NUMBER_DESTROYED:
            // Compared unsigned, so a Data of -1 asks for 4294967295 losses and not for none.
            if (uint32_t(own->BuildingsDestroyedTotal) < uint32_t(Data)) return false;
            break;
        case EVENT_UNITS_NUMBER_DESTROYED:
            if (uint32_t(own->UnitsDestroyedTotal) < uint32_t(Data)) return false;
            break;
        case EVENT_NO_FACTORIES_LEFT: {
            uint32_t factories = Building_Type_Bit(BUILDING_WEAP) | Building_Type_Bit(16) |
                                 Building_Type_Bit(21) | Building_Type_Bit(BUILDING_TENT);
            // One owned building of the four types is enough to fail the event.
            if (own->BuildingTypesOwned & factories) return false;
            break;
        }
        case EVENT_CIVILIANS_EVACUATED:
            if (!own->HasDroppedCargo) return false;
            break;
        case EVENT_BUILDING_EXISTS:
            if (own->Building_Count(number) == 0) return false;
            break;
        case EVENT_BUILD_BUILDING_TYPE:
        case EVENT_BUILD_UNIT_TYPE:
        case EVENT_BUILD_INFANTRY_TYPE:
        case EVENT_BUILD_AIRCRAFT_TYPE: {
            int8_t last = Event == EVENT_BUILD_BUILDING_TYPE ? own->LastBuiltBuilding
                          : Event == EVENT_BUILD_UNIT_TYPE   ? own->LastBuiltUnit
                          : Event == EVENT_BUILD_INFANTRY_TYPE ? own->LastBuiltInfantry
                                                                : own->LastBuiltAircraft;
            // Both sides are cut to an unsigned byte. Otherwise a type number of 200, held as -56
            // in the signed field, would not match the 200 of the entry.
            if (uint8_t(last) != uint8_t(number)) return false;
            // The house remembers just the last type built, so the latch keeps the event satisfied
            // after something else is built.
            state.IsTripped = 1;
            break;
        }
        case EVENT_LEAVES_MAP:
            if (!Team_Left_Map(Team, house)) return false;
            // Latched because the team that proves it may be gone from the live list by the next
            // offer.
            state.IsTripped = 1;
            break;
        default: break;
        }
    }

    // From here on Data names another house, as opposed to the trigger's own. Kinds already
    // settled above also pass through with their value taken as a house number, which does no
    // harm: they get true whether or not such a house is in play.
    const HouseClass* named = House_In_Play(number);
    if (named == nullptr) return true;
    switch (Event) {
    case EVENT_SPIED_BY: return named->WasSpiedOn != 0;
    case EVENT_THIEVED_BY: return named->WasThieved != 0;
    case EVENT_HOUSE_DISCOVERED: return named->IsDiscovered != 0;
    // Infantry is tracked apart from the other units, so both fields must be empty.
    case EVENT_UNITS_ALL_DESTROYED: return named->UnitTypesActive == 0 && named->InfantryTypesOwned == 0;
    case EVENT_BUILDINGS_ALL_DESTROYED: return named->BuildingTypesActive == 0;
    case EVENT_ALL_DESTROYED:
        return named->BuildingTypesActive == 0 && named->UnitTypesActive == 0 && named->InfantryTypesOwned == 0;
    case EVENT_LOW_POWER: return named->Power_Fraction().Raw() < 256;
    default: return true;
    }
}

void TriggerEventClass::Reset(EventState& state) const
{
    state.IsTripped = 0;
    // The unit is 90 frames: a Data of 10 waits 900 frames, one minute at 15 frames a second.
    // Other kinds leave the timer alone.
    if (Event == EVENT_ELAPSED_TIME) {
        // Tenths of a minute; a value no delay can hold waits as long as one can.
        int64_t frames = int64_t(Data) * 90;
        // The product is taken in 64 bits because a Data of 30000000 gives 2700000000, beyond a
        // 32-bit integer. A negative Data becomes a wait of 0 and is satisfied at the next offer.
        if (frames < 0) frames = 0;
        if (frames > INT32_MAX) frames = INT32_MAX;
        state.Timer = uint32_t(frames);
    }
}

int TriggerEventClass::Entry_Text(char* buffer, int size) const
{
    // Writes the team's position and not its heap ID, matching what the newest entry form reads
    // back. The result is the length the full text needs, which can exceed the size when the text
    // was cut.
    return std::snprintf(buffer, size_t(size), "%d,%d,%d", int(Event), Trigger_Team_Position(Team), int(Data));
}

// Reads one of three layouts chosen by the format number. It must take exactly the fields of its
// own layout, because whatever is read next from the same reader continues where this stops.
void TriggerEventClass::Parse_Entry(TriggerFieldReader& fields, int format)
{
    // Number leaves its argument alone when the entry has run out, so the values set beforehand
    // are the defaults for a short entry.
    int32_t kind = 0;
    Team = QVPtr<TeamTypeClass>();
    Data = 0;
    if (format >= 2) {
        int32_t team = -1;
        fields.Number(kind);
        fields.Number(team);
        fields.Number(Data);
        Team = Trigger_Team_At(team);
    } else if (format == 1) {
        // This layout has one value with two meanings, and the kind decides which. "23,2" names
        // the team type at position 2 and leaves Data at -1; "13,5" sets Data to 5 and leaves the
        // team empty.
        int32_t value = 0;
        fields.Number(kind);
        Data = -1;
        if (fields.Number(value)) {
            if (Event_Needs(kind) == NEED_TEAM) {
                Team = Trigger_Team_At(value);
            } else {
                Data = value;
            }
        }
    } else {
        // The oldest layout has six fields: kind, two unused, team name, data, one unused. The
        // unused ones are still read, to move the reader on.
        int32_t ignored = 0;
        char name[64] = "";
        fields.Number(kind);
        fields.Number(ignored);
        fields.Number(ignored);
        fields.Word(name, int(sizeof name));
        fields.Number(Data);
        fields.Number(ignored);
        Team = QVPtr<TeamTypeClass>(TeamTypeClass::By_Name(name));
    }
    // Checked before the cast, since the kind is stored in one byte: 257 would otherwise turn into
    // 1, a valid kind.
    if (kind < 0 || kind >= EVENT_COUNT) {
        platform::Debug_Printf("[Trigs] event kind %d is none\n", int(kind));
        kind = EVENT_NONE;
    }
    Event = TriggerEventKind(kind);
}

// The order and widths of these fields are the saved layout; changing either makes existing
// records unreadable.
void TriggerEventClass::Walk(RecordWalker& w)
{
    w.Int("Event", Event, 1, 0, EVENT_COUNT - 1);
    w.Int("Team", Team.ID, 4, -1, TeamTypes.Length() - 1);
    w.Int("Data", Data, 4);
}

void EventState::Walk(RecordWalker& w, const char* name)
{
    // A bit field cannot be bound to a reference, so it is handed over through a getter and a
    // setter.
    w.Bits(
        name, [&] { return uint32_t(IsTripped); }, [&](uint32_t v) { IsTripped = v & 1; }, 4);
    Walk_Countdown(w, "Timer", Timer);
}

// --- the lists ---

void Remove_From_Trigger_List(DynamicVectorClass<TriggerClass*>& list, int32_t& index, uint32_t target)
{
    for (int position = 0; position < list.Count();) {
        if (list[position] == nullptr || list[position]->As_Target() != target) {
            ++position;
            continue;
        }
        // The next entry slides into this position, so position stays put. Entries of the same
        // trigger standing side by side are then all removed.
        list.Delete_Index(position);
        // With the walk at 2 and entry 2 removed, the index becomes 1, and the walk's own
        // increment brings it back to 2, where the next trigger now stands.
        if (position <= index) {
            --index;
            if (list.Count() == 0) index = 0;
        }
    }
}

void Reset_Global_Flag_Events(int flag)
{
    for (int i = 0; i < Triggers.Count(); ++i) {
        TriggerClass* trigger = Triggers.Active_Ptr(i);
        // An instance whose type is gone has no events to compare and is passed over.
        const TriggerTypeClass* type = trigger->IsActive ? trigger->Class_Of() : nullptr;
        if (type == nullptr) continue;
        // The flag kinds do not latch by themselves, but a forced firing latches the first event
        // whatever its kind; the reset clears that.
        auto tests_flag = [flag](const TriggerEventClass& event) {
            return (event.Event == EVENT_GLOBAL_IS_SET || event.Event == EVENT_GLOBAL_IS_CLEAR) && event.Data == flag;
        };
        if (tests_flag(type->Event1)) type->Event1.Reset(trigger->Event1State);
        if (tests_flag(type->Event2)) type->Event2.Reset(trigger->Event2State);
    }
}

void Offer_House_Triggers(int house, TriggerEventKind event)
{
    // Also guards the two arrays below, which are indexed by this number.
    if (!Is_House_Number(house)) return;
    DynamicVectorClass<TriggerClass*>& list = HouseTriggers[house];
    // A walk inside a walk (an action of one trigger makes the house offer
    // again) keeps the outer walk's place.
    int32_t outer = HouseTriggerIndex[house];
    for (HouseTriggerIndex[house] = 0; HouseTriggerIndex[house] < list.Count(); ++HouseTriggerIndex[house]) {
        TriggerClass* trigger = list[HouseTriggerIndex[house]];
        // Firing may delete the trigger and shorten the list, so the pointer is not used after
        // this call and the count is read anew each round.
        if (trigger != nullptr) trigger->Check_And_Fire(event, nullptr, 0, false);
    }
    HouseTriggerIndex[house] = outer;
}

// --- instances ---

TriggerClass::TriggerClass() : RTTI(RTTI_TRIGGER), ID(Triggers.ID(this)), IsActive(1) {}

TriggerClass::TriggerClass(TriggerTypeClass* type) : RTTI(RTTI_TRIGGER), ID(Triggers.ID(this)), IsActive(1), Class(type)
{
    // Resetting here starts an elapsed-time countdown at the moment the instance is made.
    if (type != nullptr) {
        type->Event1.Reset(Event1State);
        type->Event2.Reset(Event2State);
    }
}

TriggerClass::~TriggerClass()
{
    // An instance made for loading starts inactive, so destroying one before its record is read
    // detaches nothing and releases no win.
    if (IsActive) {
        // Must come before the ID is cleared below, as the target number is built from it.
        Detach_From_All(As_Target());
        TriggerTypeClass* type = Class_Of();
        // A type that holds its house's win back lets it go when its
        // instance goes; the win follows a little later. Each type lets go
        // once, so that a type's further instances (its teams') do not
        // release other types' holds.
        if (GameRunning && type != nullptr && type->Has_Allow_Win() && !type->IsWinReleased) {
            if (HouseClass* house = House_In_Play(type->House)) {
                type->IsWinReleased = 1;
                // Held at 0, so a release without a matching hold cannot take the count below it.
                if (house->WinBlockers > 0) house->WinBlockers--;
                house->EndTimer = 60;
            }
        }
    }
    IsActive = 0;
    ID = -1;
    Keep_Slot_Stores();
}

TriggerClass* TriggerClass::Instance_Of(TriggerTypeClass* type)
{
    if (type == nullptr) return nullptr;
    for (int i = 0; i < Triggers.Count(); i++) {
        TriggerClass* trigger = Triggers.Active_Ptr(i);
        // Compares heap IDs and returns the first match, so callers asking for the same type share
        // one instance while it lives.
        if (trigger->IsActive && trigger->Class.ID == type->ID) return trigger;
    }
    return new TriggerClass(type);
}

TriggerTypeClass* TriggerClass::Class_Of() const
{
    // The instance holds an ID and not a pointer, so the slot must be checked as allocated first
    // and then as holding an active type.
    if (!Class.Is_Valid() || !TriggerTypes.Is_Allocated(Class.ID)) return nullptr;
    TriggerTypeClass* type = TriggerTypes.Raw_Ptr(Class.ID);
    return type->IsActive ? type : nullptr;
}

bool TriggerClass::Has_Event(TriggerEventKind kind) const
{
    const TriggerTypeClass* type = Class_Of();
    if (type == nullptr) return false;
    // Under EVENTS_ONLY the second event may still hold a kind, which is ignored because
    // Check_And_Fire does not test it then.
    return type->Event1.Event == kind || (type->EventControl != EVENTS_ONLY && type->Event2.Event == kind);
}

void TriggerClass::Detach(uint32_t target, bool)
{
    // A type may not leave while an instance still refers to it; its instances must be deleted
    // first.
    GAME_ASSERT(Target_Kind(target) != RTTI_TRIGGERTYPE || Class.ID != int32_t(Target_Value(target)));
}

const char* TriggerClass::List_Text() const
{
    const TriggerTypeClass* type = Class_Of();
    return type != nullptr ? type->List_Text() : "";
}

// Runs in stages: test the events, count off semi-persistent carriers, run the actions, then
// delete or reset. Callers must drop their pointer when it returns true.
bool TriggerClass::Check_And_Fire(TriggerEventKind event, ObjectClass* object, CELL cell, bool forced)
{
    GAME_ASSERT(Triggers.ID(this) == ID);
    TriggerTypeClass* type = Class_Of();
    if (type == nullptr) return false;
    int house = type->House;

    // Only the first event is given the forced flag, so forcing latches that one and leaves the
    // second as it was.
    bool r1 = type->Event1.Test(event, house, object, forced, Event1State);
    bool r2 = false;
    bool combined = false;
    if (forced) {
        // A forced firing has no cell of its own, so the one passed in is replaced by the cell the
        // trigger was last attached to.
        cell = Cell;
    } else {
        switch (type->EventControl) {
        case EVENTS_ONLY: combined = r1; break;
        case EVENTS_AND:
            // Tested even when the first event failed, since the test may latch. That lets the two
            // events come at different offers: the first at one, the second at a later one.
            r2 = type->Event2.Test(event, house, object, false, Event2State);
            combined = r1 && r2;
            break;
        case EVENTS_OR:
        case EVENTS_LINKED:
            // Both results are needed even when one is enough to fire, because linked events
            // choose their actions by them.
            r2 = type->Event2.Test(event, house, object, false, Event2State);
            combined = r1 || r2;
            break;
        default: break;
        }
    }
    if (!combined && !forced) return false;

    if (type->Persistence == PERSIST_SEMI) {
        // Only the references to this instance are its carriers springing it.
        if (object != nullptr && object->Trigger.ID == ID) {
            object->Trigger = QVPtr<TriggerClass>();
            --AttachCount;
        }
        if (cell != 0 && Map.Is_Valid_Cell(cell) && Map[cell].CellTrigger.ID == ID) {
            Map[cell].CellTrigger = QVPtr<TriggerClass>();
            --AttachCount;
        }
        // With three carriers, the first two to spring it bring the count to 2 and 1 and stop
        // here; the third brings it to 0 and the actions run.
        if (AttachCount > 0) return false;
    }

    HouseClass* owner = House_In_Play(house);
    // An object already out of play is not passed on as the one that caused the firing.
    ObjectClass* actor = object != nullptr && object->IsActive ? object : nullptr;
    bool done = false;
    if (type->EventControl == EVENTS_LINKED) {
        // Linked events each run their own action: the first event runs the first, the second runs
        // the second, and both run when both are satisfied. Forcing runs just the first.
        if (r1 || forced) done |= type->Action1.Execute(owner, actor, ID, cell);
        if (IsActive && r2 && !forced) done |= type->Action2.Execute(owner, actor, ID, cell);
    } else {
        done |= type->Action1.Execute(owner, actor, ID, cell);
        // An action can delete this very trigger, so IsActive is read again before the second one
        // is run.
        if (IsActive && type->ActionControl != 0) done |= type->Action2.Execute(owner, actor, ID, cell);
    }
    // The destructor clears IsActive, so 0 here means an action removed the instance. Its states
    // and type must not be touched any more, and the caller is told it is gone.
    if (!IsActive) return true;
    // The states are not reset on this path, so latched events stay satisfied for the next
    // attempt.
    if (!done) return false;

    if (DebugScreenClass* mono = Debug_Screen_Page_Owner(0)) {
        uint32_t frames = CurrentScenario.ElapsedTime.Value();
        mono->Set_Window(61, 1, 17, 11);
        mono->Scroll(1);
        mono->Set_Window(61, 1, 18, 11);
        mono->Set_Cursor(0, 10);
        // Splits frames into hours, minutes and seconds at 15 frames a second: 55815 frames print
        // as 01:02:01.
        mono->Printf("%02d:%02d:%02d-%s", int(frames / 54000), int(frames % 54000 / 900), int(frames % 900 / 15),
                     type->IniName);
        mono->Set_Window(0, 0, -1, -1);
    }

    if (type->Persistence == PERSIST_VOLATILE || (type->Persistence == PERSIST_SEMI && AttachCount <= 1)) {
        Detach_From_All(As_Target(), true);
        // Nothing of the instance may be used after this, so the function returns at once.
        delete this;
        return true;
    }
    // A persistent trigger starts over: its latches are cleared and an elapsed-time event counts
    // its full delay again, which makes it repeat.
    type->Event1.Reset(Event1State);
    type->Event2.Reset(Event2State);
    return false;
}

// The widths up to the type's ID add up to 19 bytes; the two event states take 13 each, which
// gives the 45 of RecordSize. A field added here must change that number too.
void TriggerClass::Walk(RecordWalker& w)
{
    w.Int("RTTI", RTTI, 1);
    w.Int("ID", ID, 4);
    w.Bits("IsActive", [&] { return IsActive; }, [&](uint32_t v) { IsActive = v; }, 4);
    w.Int("AttachCount", AttachCount, 4, 0, 0x7FFFFFFF);
    w.Int("Cell", Cell, 2, 0, MAP_CELL_TOTAL - 1);
    w.Int("Class", Class.ID, 4, -1, TriggerTypes.Length() - 1);
    Event1State.Walk(w, "Event1State");
    Event2State.Walk(w, "Event2State");
}

bool TriggerClass::Decode_Pointers()
{
    // An ID of -1 is accepted as an instance of no type; only an ID whose type is not live counts
    // as a failure.
    if (Class.ID == -1 || Class_Of() != nullptr) return true;
    Decode_Failed("Class", uint32_t(RTTI_TRIGGERTYPE) << 24 | uint32_t(Class.ID));
    // Cleared after the report, which still needs the bad ID. The trigger then has no type and
    // cannot fire, even if that slot is filled later.
    Class = QVPtr<TriggerTypeClass>();
    return false;
}
