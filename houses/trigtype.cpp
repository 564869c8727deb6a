/*
 * Turns trigger types into scenario INI entries and back, and also into saved-game records and a
 * one-line list text. Reading takes two passes: the first makes a type from each entry and queues
 * its references to other triggers, the second resolves the queue once the types exist. The entry
 * form and the queue are file-level state that the section reader sets up and resets around its
 * calls to the entry parser. Writing follows heap order and first gives a new name to a type whose
 * own name could not serve as a key. After a load, a separate pass clears references to types that
 * are not live.
 */
#include "houses/trigtype.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "buildings/buildingtype.h"
#include "houses/housetype.h"
#include "houses/teamtype.h"
#include "shell/gameassert.h"
#include "model/ini.h"
#include "model/names.h"
#include "platform/debug.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

constexpr const char* TRIGS = "Trigs";

// The entry form being read: [Basic] "NewINIFormat" of the scenario.
int ReadFormat = 3;

// What the reader keeps until the whole section is read: each action's
// trigger reference, as a position of the section (current form) or a name
// (older forms).
struct PendingTrigger {
    // The heap ID is kept rather than a pointer, and the second pass checks it against the heap
    // before use.
    int Type;    // the type's heap ID
    int Action;  // 1 or 2
    int Position;
    // An empty name marks an entry that goes by Position; the parser queues a name only when it is
    // not empty.
    std::string Name;
};
std::vector<PendingTrigger> Pending;

}  // namespace

// Scans the active types in heap order, so of two types with the same name the earlier one is
// found. Both the second pass of reading and the search for a free name when writing rely on this.
TriggerTypeClass* TriggerTypeClass::By_Name(const char* name)
{
    if (name == nullptr) return nullptr;
    for (int i = 0; i < TriggerTypes.Count(); i++) {
        TriggerTypeClass* type = TriggerTypes.Active_Ptr(i);
        if (type->IsActive && Same_Name(type->IniName, name)) return type;
    }
    return nullptr;
}

int TriggerTypeClass::Attaches_To() const
{
    int bits = Event_Attaches(Event1.Event);
    // With EVENTS_ONLY the second event may still hold leftover data, so its attach bits must stay
    // out of the mask.
    if (EventControl != EVENTS_ONLY) bits |= Event_Attaches(Event2.Event);
    return bits;
}

bool TriggerTypeClass::Has_Allow_Win() const
{
    // Any nonzero ActionControl counts as running the second action, not just the value 1.
    return Action1.Action == ACTION_ALLOW_WIN || (ActionControl != 0 && Action2.Action == ACTION_ALLOW_WIN);
}

void TriggerTypeClass::Detach(uint32_t target)
{
    Action1.Detach(target);
    Action2.Detach(target);
}

// Consumes the fields strictly in the order Entry_Text writes them: four leading numbers, two
// events, two actions. Trigger references are merely queued here; they get their targets in
// Read_Scenario_Section, which also sets ReadFormat beforehand.
void TriggerTypeClass::Parse_Entry(const char* name, const char* value)
{
    // The queue below stores ID, so the type must already sit in the heap under that number.
    GAME_ASSERT(TriggerTypes.ID(this) == ID);
    std::snprintf(IniName, sizeof IniName, "%s", name != nullptr ? name : "");
    TriggerFieldReader fields(value != nullptr ? value : "");
    int32_t persistence = 0, house = 0, event_control = 0, action_control = 0;
    fields.Number(persistence);
    fields.Number(house);
    fields.Number(event_control);
    fields.Number(action_control);
    // The leading fields are bytes; a house byte of 255 is none.
    Persistence = PersistenceType(uint8_t(persistence));
    // The two casts wrap the number to a signed byte: 255 becomes -1, and so does a written -1, so
    // the form Entry_Text produces reads back unchanged.
    House = int8_t(uint8_t(house));
    // -1 is let through first so that a trigger without a house is not reported; another number
    // that is no house is logged and turned into -1.
    if (House != -1 && !Is_House_Number(House)) {
        platform::Debug_Printf("[Trigs] %s: house %d is none\n", IniName, int(house));
        House = -1;
    }
    EventControl = EventControlType(uint8_t(event_control));
    ActionControl = uint8_t(action_control);
    Event1.Parse_Entry(fields, ReadFormat);
    Event2.Parse_Entry(fields, ReadFormat);
    char trigger_name[64];
    for (int which = 1; which <= 2; ++which) {
        TriggerActionClass& action = which == 1 ? Action1 : Action2;
        // Emptied on each turn, or the name read for the first action could be queued again for
        // the second.
        trigger_name[0] = '\0';
        action.Parse_Entry(fields, ReadFormat, trigger_name, int(sizeof trigger_name));
        if (ReadFormat >= 2) {
            // The position waits for the types after this one.
            if (action.Trigger.ID != -1) Pending.push_back({ID, which, action.Trigger.ID, {}});
            // Until now the reference held a section position in its ID. It is emptied so that
            // nothing takes that position for a heap ID before the second pass sets the real one.
            action.Trigger = QVPtr<TriggerTypeClass>();
        } else if (trigger_name[0] != '\0') {
            Pending.push_back({ID, which, -1, trigger_name});
        }
    }
    // Missing fields are logged but do not reject the type. Dropping it would shift the positions
    // of the types after it.
    if (fields.Missing() > 0) {
        platform::Debug_Printf("[Trigs] %s: %d fields missing\n", IniName, fields.Missing());
    }
}

void TriggerTypeClass::Read_Scenario_Section(INIClass& ini)
{
    // A scenario without the key reads as form 0, in which actions refer to triggers by name.
    ReadFormat = ini.Get_Int("Basic", "NewINIFormat", 0);
    Pending.clear();
    // Types already in the heap stay, and section positions count from here. With 3 types present
    // beforehand, position 2 means active type 5.
    int first = TriggerTypes.Count();
    int count = ini.Entry_Count(TRIGS);
    for (int i = 0; i < count; ++i) {
        const char* name = ini.Get_Entry(TRIGS, i);
        if (name == nullptr) continue;
        TriggerTypeClass* type = new TriggerTypeClass();
        if (type == nullptr) {
            // With 10 entries and failure at i = 7, this reports the entry's name and 2 more. The
            // types made so far are kept and still get their references resolved.
            platform::Debug_Printf("[Trigs] no room for %s and %d more\n", name, count - i - 1);
            break;
        }
        char value[INIClass::MAX_LINE_LENGTH + 1];
        ini.Get_String(TRIGS, name, "", value, int(sizeof value));
        type->Parse_Entry(name, value);
    }
    // The references to trigger types, now that every type of the section
    // exists.
    int read = TriggerTypes.Count() - first;
    for (const PendingTrigger& pending : Pending) {
        if (!TriggerTypes.Is_Allocated(pending.Type)) continue;
        TriggerTypeClass* type = TriggerTypes.Raw_Ptr(pending.Type);
        TriggerActionClass& action = pending.Action == 1 ? type->Action1 : type->Action2;
        TriggerTypeClass* named = nullptr;
        if (pending.Name.empty()) {
            if (pending.Position >= 0 && pending.Position < read) {
                named = TriggerTypes.Active_Ptr(first + pending.Position);
            } else {
                platform::Debug_Printf("[Trigs] %s: trigger %d is none\n", type->IniName, pending.Position);
            }
        } else {
            // Unlike a position, a name is looked up among all active types, including those
            // present before this section. A name that is not found leaves the action without a
            // trigger.
            named = By_Name(pending.Name.c_str());
        }
        action.Trigger = named;
    }
    Pending.clear();
    // Back to the current form, so that an entry parsed outside this function is not read in the
    // last scenario's form.
    ReadFormat = 3;
}

// The result is that of snprintf: the length the whole text needs, even if size was too small to
// hold it. The 18 numbers are 4 leading ones, 3 for each event and 4 for each action.
int TriggerTypeClass::Entry_Text(char* buffer, int size) const
{
    // Room for the events' three numbers and the actions' four, each of at
    // most 11 characters with its comma or the end: no part is ever cut.
    char event1[3 * 12], event2[3 * 12], action1[4 * 12], action2[4 * 12];
    Event1.Entry_Text(event1, int(sizeof event1));
    Event2.Entry_Text(event2, int(sizeof event2));
    Action1.Entry_Text(action1, int(sizeof action1));
    Action2.Entry_Text(action2, int(sizeof action2));
    return std::snprintf(buffer, size_t(size), "%d,%d,%d,%d,%s,%s,%s,%s", int(Persistence), int(House),
                         int(EventControl), int(ActionControl), event1, event2, action1, action2);
}

void TriggerTypeClass::Write_Scenario_Section(INIClass& ini)
{
    // Both sections are emptied first, so entries of triggers that no longer exist do not survive
    // in the INI.
    ini.Clear("Triggers");
    ini.Clear(TRIGS);
    for (int i = 0; i < TriggerTypes.Count(); ++i) {
        TriggerTypeClass* type = TriggerTypes.Active_Ptr(i);
        // An entry is found by its name: an empty name, or one an earlier
        // type has (or one that would end the key early), would lose the
        // entry and shift the positions after it. Such a type takes a name
        // of its own, which the cells and objects naming it write too.
        bool unusable = type->IniName[0] == '\0' || std::strpbrk(type->IniName, "=;[]") != nullptr ||
                        std::isspace(uint8_t(type->IniName[0])) ||
                        std::isspace(uint8_t(type->IniName[std::strlen(type->IniName) - 1]));
        // Compares with earlier types only, so the first holder of a name keeps it. With "abc" and
        // then "ABC", the second is renamed, because case is ignored.
        for (int j = 0; j < i && !unusable; ++j) {
            if (Same_Name(TriggerTypes.Active_Ptr(j)->IniName, type->IniName)) unusable = true;
        }
        if (unusable) {
            char name[sizeof type->IniName];
            // The third type tries trig3 first, then trig4 and so on. By_Name looks at later types
            // too, so the new name cannot take one that is still to be written.
            for (int n = i + 1;; ++n) {
                std::snprintf(name, sizeof name, "trig%d", n);
                if (By_Name(name) == nullptr) break;
            }
            platform::Debug_Printf("[Trigs] trigger \"%s\" written as %s\n", type->IniName, name);
            std::memcpy(type->IniName, name, sizeof name);
        }
        char value[ENTRY_TEXT_SIZE];
        type->Entry_Text(value, int(sizeof value));
        ini.Put_String(TRIGS, type->IniName, value);
    }
}

const char* TriggerTypeClass::List_Text() const
{
    static char buffer[256];
    const HouseTypeClass* house = Is_House_Number(House) ? HouseTypeClass::By_Index(House) : nullptr;
    // Any value other than volatile or semi shows as P, including one outside the enumeration,
    // since the parser does not check the range.
    char persistence = Persistence == PERSIST_VOLATILE ? 'V' : Persistence == PERSIST_SEMI ? 'S' : 'P';
    char control = '.';
    if (EventControl == EVENTS_AND) control = '&';
    if (EventControl == EVENTS_OR) control = '|';
    if (EventControl == EVENTS_LINKED) control = '=';
    char actions = ActionControl == 1 ? '&' : '.';
    char value[48] = "";
    // The type lookups below take the low byte of the event's data as the index, so 0x105 selects
    // type 5. The waypoint and number cases use the whole value.
    int number = Event1.Data & 0xFF;
    auto name_of = [&](const AbstractTypeClass* type) {
        if (type != nullptr) std::snprintf(value, sizeof value, "%s", type->IniName);
    };
    switch (TriggerEventClass::Event_Needs(Event1.Event)) {
    case NEED_INFANTRY: name_of(InfantryTypeClass::Type_By_Index(number)); break;
    case NEED_UNIT: name_of(UnitTypeClass::Type_By_Index(number)); break;
    case NEED_AIRCRAFT: name_of(AircraftTypeClass::Type_By_Index(number)); break;
    case NEED_BUILDING: name_of(BuildingTypeClass::Type_By_Index(number)); break;
    case NEED_WAYPOINT: {
        // Waypoints are lettered like spreadsheet columns: 0 is A, 25 is Z, 26 is AA (26 / 26 - 1
        // = 0, 26 % 26 = 0) and 701 is ZZ. Values outside 0 to 701 leave the text empty.
        int n = Event1.Data;
        if (n >= 0 && n <= 25) {
            std::snprintf(value, sizeof value, "'%c'", 'A' + n);
        } else if (n > 25 && n < 26 * 27) {
            std::snprintf(value, sizeof value, "'%c%c'", 'A' + n / 26 - 1, 'A' + n % 26);
        }
        break;
    }
    case NEED_NUMBER: std::snprintf(value, sizeof value, "%d", int(Event1.Data)); break;
    default: break;
    }
    // The name is padded or cut to exactly 4 characters and the house suffix cut to 3, which keeps
    // the columns steady. Of the second event, only the control mark shows.
    std::snprintf(buffer, sizeof buffer, "%4.4s\t %.3s %c%c%c  %s%s", IniName, house != nullptr ? house->Suffix : "",
                  persistence, control, actions, TriggerEventClass::Name_Of(Event1.Event), value);
    return buffer;
}

// One routine describes the record field by field, so the order and byte widths here are the saved
// layout. Changing either alters the format and must agree with RecordSize.
void TriggerTypeClass::Walk(RecordWalker& w)
{
    w.Int("RTTI", RTTI, 1);
    w.Int("ID", ID, 4);
    w.Text("IniName", IniName, int(sizeof IniName));
    w.Int("FullName", FullName, 4);
    // Bit-fields cannot be bound to a reference, so they go through a getter and a setter as one
    // 4-byte word: bit 0 is IsActive, bit 1 is IsWinReleased.
    w.Bits(
        "IsActive", [&] { return uint32_t(IsActive) | uint32_t(IsWinReleased) << 1; },
        [&](uint32_t v) {
            IsActive = v & 1;
            IsWinReleased = (v >> 1) & 1;
        },
        4);
    w.Int("Persistence", Persistence, 1);
    w.Int("House", House, 1, -1, 19);
    Event1.Walk(w);
    Event2.Walk(w);
    w.Int("EventControl", EventControl, 1);
    Action1.Walk(w);
    Action2.Walk(w);
    w.Int("ActionControl", ActionControl, 1);
}

// Checks all six references instead of stopping at the first bad one, so each is reported. A bad
// reference is emptied, which leaves the type without a dangling ID even when the result is false.
bool TriggerTypeClass::Decode_Pointers()
{
    bool ok = true;
    auto team = [&](const char* field, QVPtr<TeamTypeClass>& ref) {
        // Is_Allocated has to be asked before Raw_Ptr is followed; a slot may also be allocated
        // while its type is inactive. -1 means no reference and passes.
        if (ref.ID != -1 && (!TeamTypes.Is_Allocated(ref.ID) || !TeamTypes.Raw_Ptr(ref.ID)->IsActive)) {
            // The reported value has the same layout as As_Target: the type kind in the top byte,
            // the heap ID below it.
            Decode_Failed(field, uint32_t(RTTI_TEAMTYPE) << 24 | uint32_t(ref.ID));
            ref = QVPtr<TeamTypeClass>();
            ok = false;
        }
    };
    auto trigger = [&](const char* field, QVPtr<TriggerTypeClass>& ref) {
        if (ref.ID != -1 && (!TriggerTypes.Is_Allocated(ref.ID) || !TriggerTypes.Raw_Ptr(ref.ID)->IsActive)) {
            Decode_Failed(field, uint32_t(RTTI_TRIGGERTYPE) << 24 | uint32_t(ref.ID));
            ref = QVPtr<TriggerTypeClass>();
            ok = false;
        }
    };
    team("Event1.Team", Event1.Team);
    team("Event2.Team", Event2.Team);
    team("Action1.Team", Action1.Team);
    team("Action2.Team", Action2.Team);
    trigger("Action1.Trigger", Action1.Trigger);
    trigger("Action2.Trigger", Action2.Trigger);
    return ok;
}
