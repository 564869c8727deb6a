// The actions of a trigger type: what happens when its instance fires.
#pragma once

#include <cstdint>

#include "houses/trigger.h"
#include "model/coord.h"
#include "model/qvptr.h"
#include "model/saveload.h"

class HouseClass;
class ObjectClass;
class TeamTypeClass;
class TriggerTypeClass;

enum TriggerActionKind : uint8_t {
    // "-No Action-": named apart from the object actions' ACTION_NONE.
    TACTION_NONE = 0,
    ACTION_WINNER_IS = 1,
    ACTION_LOSER_IS = 2,
    ACTION_PRODUCTION_BEGINS = 3,
    ACTION_CREATE_TEAM = 4,
    ACTION_DESTROY_ALL_TEAMS = 5,
    ACTION_ALL_TO_HUNT = 6,
    ACTION_REINFORCEMENT = 7,
    ACTION_DROP_ZONE_FLARE = 8,
    ACTION_FIRE_SALE = 9,
    ACTION_PLAY_MOVIE = 10,
    ACTION_UNUSED_11 = 11,
    ACTION_DESTROY_TRIGGER = 12,
    ACTION_AUTOCREATE_BEGINS = 13,
    ACTION_UNUSED_14 = 14,
    ACTION_ALLOW_WIN = 15,
    ACTION_REVEAL_ALL_MAP = 16,
    ACTION_REVEAL_AROUND_WAYPOINT = 17,
    ACTION_REVEAL_ZONE_OF_WAYPOINT = 18,
    ACTION_PLAY_SOUND_EFFECT = 19,
    ACTION_PLAY_MUSIC_THEME = 20,
    ACTION_PLAY_SPEECH = 21,
    ACTION_FORCE_TRIGGER = 22,
    ACTION_TIMER_START = 23,
    ACTION_TIMER_STOP = 24,
    ACTION_TIMER_EXTEND = 25,
    ACTION_TIMER_SHORTEN = 26,
    ACTION_TIMER_SET = 27,
    ACTION_GLOBAL_SET = 28,
    ACTION_GLOBAL_CLEAR = 29,
    ACTION_AUTO_BASE_BUILDING = 30,
    ACTION_GROW_SHROUD = 31,
    ACTION_DESTROY_ATTACHED_BUILDING = 32,
    ACTION_ADD_ONE_TIME_SPECIAL = 33,
    ACTION_ADD_REPEATING_SPECIAL = 34,
    ACTION_PREFERRED_TARGET = 35,
    ACTION_LAUNCH_NUKES = 36,
    ACTION_COUNT = 37,
};

// The action kinds in order, for the editor's lists.
extern const TriggerActionKind TriggerActionKinds[ACTION_COUNT];
// One line of the editor's action-kind list, drawn as the event-kind lines.
void Draw_Trigger_Action_Entry(TriggerActionKind kind, int x, int y, int width, int height, bool selected,
                               uint16_t style);

// What the action's value names (NEED_NONE outside the table).
NeedType Action_Needs(int kind);

class TriggerActionClass {
public:
    TriggerActionClass() = default;

    // Carries the action out for the trigger's house (null when that house
    // is not in play), with the object that sprang the trigger (null for
    // none or one no longer active), the firing instance's ID (-1 none) and
    // the cell offered. False when the action failed, so that the trigger
    // is tried again.
    bool Execute(HouseClass* house, ObjectClass* object, int trigger, CELL cell) const;

    // A team type or trigger type leaves the game: a reference to it becomes
    // none.
    void Detach(uint32_t target);

    static const char* Name_Of(int kind);
    // The first kind of that name ignoring case; TACTION_NONE for none.
    static TriggerActionKind Kind_From_Name(const char* name);

    // The action's part of a [Trigs] entry: "kind,team position,trigger
    // position,data".
    int Entry_Text(char* buffer, int size) const;
    // Reads the action's fields in the entry form of the scenario. In the
    // older forms the trigger is named, and the name is resolved once the
    // whole section is read: it is handed back in the buffer.
    void Parse_Entry(TriggerFieldReader& fields, int format, char* trigger_name, int size);

    // The saved form: kind (1 byte), team type (4), trigger type (4), data (4).
    void Walk(RecordWalker& w);

    TriggerActionKind Action = TACTION_NONE;
    QVPtr<TeamTypeClass> Team;
    QVPtr<TriggerTypeClass> Trigger;
    int32_t Data = -1;
};
