// Trigger types: the rules of the scenario's script. Each has up to two
// events and a way of combining them, up to two actions, an owning house
// and a persistence; the scenario file keeps them in its [Trigs] section,
// and during play each type in use has one instance that holds its state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "houses/taction.h"
#include "houses/trigger.h"
#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"
#include "model/saveload.h"

class INIClass;

class TriggerTypeClass;
extern TypedHeapClass<TriggerTypeClass> TriggerTypes;

enum PersistenceType : uint8_t { PERSIST_VOLATILE = 0, PERSIST_SEMI = 1, PERSIST_PERSISTENT = 2 };
enum EventControlType : uint8_t { EVENTS_ONLY = 0, EVENTS_AND = 1, EVENTS_OR = 2, EVENTS_LINKED = 3 };

// Made by the scenario rather than at start-up, so unlike the fixed types it
// comes and goes in its heap and keeps an IsActive flag.
class TriggerTypeClass : public AbstractTypeClass {
public:
    explicit TriggerTypeClass(const char* name = "x")
        : AbstractTypeClass(RTTI_TRIGGERTYPE, TriggerTypes.ID(this), 0, name), IsActive(1), IsWinReleased(0)
    {
    }
    // The load-time construction: the record is read over it.
    explicit TriggerTypeClass(NoInitClass) : AbstractTypeClass(RTTI_TRIGGERTYPE, -1, 0, ""), IsActive(0), IsWinReleased(0) {}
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
    HEAP_ALLOCATION(TriggerTypes)

    // The scenario's [Trigs] section, in the entry form [Basic]
    // "NewINIFormat" gives; written in the current form. An entry beyond the
    // heap's room, or one that damages no more than its own fields, is
    // reported and read as far as it goes.
    static void Read_Scenario_Section(INIClass& ini);
    static void Write_Scenario_Section(INIClass& ini);
    // Fills the type from the entry's name and value.
    void Parse_Entry(const char* name, const char* value);
    // The entry's value in the current form; its length. ENTRY_TEXT_SIZE
    // holds any: 18 numbers of at most 11 characters, each with its comma
    // or the end.
    static constexpr int ENTRY_TEXT_SIZE = 18 * 12;
    int Entry_Text(char* buffer, int size) const;

    // Where the type's instance is held: its first event's attach bits, and
    // its second's when the second is consulted.
    int Attaches_To() const;
    // Whether an action of the type that runs is "Allow Win" (the first, or
    // the second when both run): each such type holds its house's win back
    // until its trigger goes.
    bool Has_Allow_Win() const;

    // A team type or trigger type leaves the game: the actions forget it.
    void Detach(uint32_t target);

    // The type's one-line summary for the editor's list, in a buffer that
    // the next call overwrites.
    const char* List_Text() const;
    // That line in the editor's trigger list at the point, in columns at 13
    // and 40 pixels cut to the width, on a highlight bar of the height when
    // selected; the style is a text print style.
    void Draw_List_Entry(int x, int y, int width, int height, bool selected, uint16_t style) const;

    // The existing trigger type of that name, ignoring case, the oldest
    // first; null for none or a null name.
    static TriggerTypeClass* By_Name(const char* name);
    // The scenario editor's dialog over the type: true when confirmed (the
    // type then holds what was entered).
    bool Edit_Dialog();

    const char* Name() const { return IniName; }
    uint32_t As_Target() const { return (uint32_t(RTTI) << 24) | (uint32_t(ID) & 0xFFFFFFu); }

    // The saved record: the base type's fields, the flag word, then the
    // script's fields in their order.
    static constexpr int RecordSize = 85;
    void Walk(RecordWalker& w);
    // Loaded references must name live types.
    bool Decode_Pointers();

    uint32_t IsActive : 1;
    // The type's instance went and released the house's win: a type holds
    // the win back once, however many instances it has.
    uint32_t IsWinReleased : 1;
    PersistenceType Persistence = PERSIST_VOLATILE;
    int8_t House = 0;  // the house type number the trigger works for, -1 none
    TriggerEventClass Event1;
    TriggerEventClass Event2;
    EventControlType EventControl = EVENTS_ONLY;
    TriggerActionClass Action1;
    TriggerActionClass Action2;
    uint8_t ActionControl = 0;
};
QVPTR_HEAP(TriggerTypeClass);
