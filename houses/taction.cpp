/*
 * Gives trigger actions their effect on the running game. A table indexed by kind holds the name
 * and the sort of value for each action; Parse_Entry fills the four fields from a scenario entry,
 * Entry_Text writes them back as text and Walk lays out their saved form. Execute switches on the
 * kind and reads the one Data integer as a house, waypoint, sound, time or flag accordingly. Its
 * effects land in shared state such as the scenario, the map, the houses and the object heaps,
 * while the action itself stays unchanged. The team and trigger references must be resolved before
 * Execute is called.
 */
#include "houses/taction.h"

#include <cstdio>

#include "buildings/building.h"
#include "display/sidebar.h"
#include "editor/mapedit.h"
#include "effects/anim.h"
#include "houses/detach.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/reinf.h"
#include "houses/special.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigtype.h"
#include "model/names.h"
#include "platform/debug.h"
#include "model/object.h"
#include "net/session.h"
#include "shell/loop.h"
#include "shell/movies.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "shell/speech.h"
#include "shell/theme.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

struct ActionKindInfo {
    const char* Name;
    NeedType Need;
};

// A row's position is its kind number, so row 7 must stay the reinforcement; a row put in the
// middle would shift the name and need of those after it. A row too few still compiles and leaves
// a null name at the end.
constexpr ActionKindInfo ActionKindTable[ACTION_COUNT] = {
    {"-No Action-", NEED_NONE},
    {"Winner is...", NEED_HOUSE},
    {"Loser is...", NEED_HOUSE},
    {"Production Begins", NEED_HOUSE},
    {"Create Team...", NEED_TEAM},
    {"Destroy All Teams", NEED_TEAM},
    {"All to Hunt...", NEED_HOUSE},
    {"Reinforcement (team)...", NEED_TEAM},
    {"Drop Zone Flare (waypoint)...", NEED_WAYPOINT},
    {"Fire Sale...", NEED_HOUSE},
    {"Play Movie...", NEED_MOVIE},
    {"~don't use~", NEED_NONE},
    {"Destroy Trigger...", NEED_TRIGGER},
    {"Autocreate Begins...", NEED_HOUSE},
    {"~don't use~", NEED_NONE},
    {"Allow Win", NEED_NONE},
    {"Reveal all map", NEED_NONE},
    {"Reveal around waypoint...", NEED_WAYPOINT},
    {"Reveal zone of waypoint...", NEED_WAYPOINT},
    {"Play sound effect...", NEED_SOUND},
    {"Play music theme...", NEED_THEME},
    {"Play speech...", NEED_SPEECH},
    {"Force Trigger...", NEED_TRIGGER},
    {"Timer Start", NEED_NONE},
    {"Timer Stop", NEED_NONE},
    {"Timer Extend (1/10th min)...", NEED_NUMBER},
    {"Timer Shorten (1/10th min)...", NEED_NUMBER},
    {"Timer Set (1/10th min)...", NEED_NUMBER},
    {"Global Set...", NEED_NUMBER},
    {"Global Clear...", NEED_NUMBER},
    {"Auto Base Building...", NEED_ON_OFF},
    {"Grow shroud one 'step'", NEED_NONE},
    {"Destroy attached building", NEED_NONE},
    {"Add 1-time special weapon...", NEED_SPECIAL_WEAPON},
    {"Add repeating special weapon...", NEED_SPECIAL_WEAPON},
    {"Preferred target...", NEED_TARGET_KIND},
    {"Launch Nukes", NEED_NONE},
};

constexpr int ANIM_SMOKLAND = 41;
// Preferred target values 0 to 11 are taken; a higher one leaves the house's setting as it was.
constexpr int TARGET_KIND_COUNT = 12;
constexpr int DESTROY_WARHEAD = 2;

// The house named by the action's value; null for 255 or a house not in play.
HouseClass* Named_House(int32_t data)
{
    // Only the low byte counts: the default -1 becomes 255, and 258 names house 2.
    int house = data & 0xFF;
    return Is_House_Number(house) ? HouseClass::Find_By_Type(house) : nullptr;
}

// The cell of a waypoint of the scenario; -1 for a number outside the
// waypoints or an unset one.
CELL Waypoint_Cell(int32_t data)
{
    // The range is tested before the array is indexed, because the number comes straight from the
    // scenario entry.
    if (data < 0 || data >= WAYPOINT_COUNT) return -1;
    CELL cell = CurrentScenario.Waypoints[data];
    return Map.Is_Valid_Cell(cell) ? cell : -1;
}

// The mission timer run from now for the frames given (held to what a
// countdown holds).
void Run_Mission_Timer(int64_t frames)
{
    // The count arrives in 64 bits so that a large product is still whole here: a value of
    // 30000000 tenths gives 2700000000 frames, which is held to 2147483647.
    if (frames < 0) frames = 0;
    if (frames > INT32_MAX) frames = INT32_MAX;
    CurrentScenario.MissionTimer = uint32_t(frames);
}

// Destroys the object: damage of its whole strength, forced.
void Destroy(ObjectClass* object)
{
    if (object == nullptr || !object->IsActive || object->IsInLimbo) return;
    int damage = object->Strength;
    object->Take_Damage(damage, 0, DESTROY_WARHEAD, nullptr, true);
}

// Every object of the heap that carries the instance loses it and is
// destroyed; whether there was one.
template <class T>
bool Destroy_Carriers(TypedHeapClass<T>& heap, int trigger)
{
    bool any = false;
    // Stepping back cancels the loop's own step: if the object at 2 is gone, i drops to 1 and
    // returns to 2, so whatever moved into that slot is looked at too.
    for (int i = 0; i < heap.Count(); ++i) {
        T* object = heap.Active_Ptr(i);
        if (!object->IsActive || object->Trigger.ID != trigger) continue;
        // Taken off before the damage, so the object no longer carries the instance while it is
        // being destroyed and cannot match again if it stays in the list.
        object->Attach_Trigger(nullptr);
        Destroy(object);
        any = true;
        // A destroyed object may have left the list at once.
        if (i >= heap.Count() || heap.Active_Ptr(i) != object) --i;
    }
    return any;
}

}  // namespace

const TriggerActionKind TriggerActionKinds[ACTION_COUNT] = {
    TriggerActionKind(0),  TriggerActionKind(1),  TriggerActionKind(2),  TriggerActionKind(3),  TriggerActionKind(4),
    TriggerActionKind(5),  TriggerActionKind(6),  TriggerActionKind(7),  TriggerActionKind(8),  TriggerActionKind(9),
    TriggerActionKind(10), TriggerActionKind(11), TriggerActionKind(12), TriggerActionKind(13), TriggerActionKind(14),
    TriggerActionKind(15), TriggerActionKind(16), TriggerActionKind(17), TriggerActionKind(18), TriggerActionKind(19),
    TriggerActionKind(20), TriggerActionKind(21), TriggerActionKind(22), TriggerActionKind(23), TriggerActionKind(24),
    TriggerActionKind(25), TriggerActionKind(26), TriggerActionKind(27), TriggerActionKind(28), TriggerActionKind(29),
    TriggerActionKind(30), TriggerActionKind(31), TriggerActionKind(32), TriggerActionKind(33), TriggerActionKind(34),
    TriggerActionKind(35), TriggerActionKind(36),
};

NeedType Action_Needs(int kind) { return kind >= 0 && kind < ACTION_COUNT ? ActionKindTable[kind].Need : NEED_NONE; }

// An unknown kind gives an empty string and not null, so the result can be printed without a test.
const char* TriggerActionClass::Name_Of(int kind)
{
    return kind >= 0 && kind < ACTION_COUNT ? ActionKindTable[kind].Name : "";
}

// Searches from 0 upward, so the name shared by rows 11 and 14 gives 11. A miss looks the same as
// a real match on row 0.
TriggerActionKind TriggerActionClass::Kind_From_Name(const char* name)
{
    for (int kind = 0; kind < ACTION_COUNT; ++kind) {
        if (Same_Name(ActionKindTable[kind].Name, name)) return TriggerActionKind(kind);
    }
    return TACTION_NONE;
}

void TriggerActionClass::Detach(uint32_t target)
{
    // The kind has to be compared along with the number, since team type 5 and trigger type 5
    // carry the same value.
    if (Target_Kind(target) == RTTI_TEAMTYPE && Team.ID == int32_t(Target_Value(target))) Team = QVPtr<TeamTypeClass>();
    if (Target_Kind(target) == RTTI_TRIGGERTYPE && Trigger.ID == int32_t(Target_Value(target))) {
        Trigger = QVPtr<TriggerTypeClass>();
    }
}

// Most cases end in a break and so report success, even when they found no house, team or waypoint
// to work on. False can come only from the reinforcement and from the destruction of the attached
// building.
bool TriggerActionClass::Execute(HouseClass* house, ObjectClass* object, int trigger, CELL cell) const
{
    ScenarioClass& scenario = CurrentScenario;
    HouseClass* player = PlayerPtr;
    switch (Action) {
    case ACTION_WINNER_IS:
    case ACTION_LOSER_IS: {
        // In a network game each machine's player is another house: the
        // script decides nothing there, so that every machine plays alike.
        if (player == nullptr || Session.Type != GAME_NORMAL) break;
        bool named = player->Class.ID == (Data & 0xFF);
        // Both actions share this test. If the loser is house 2 and the player is house 1, named
        // is false and so is the comparison with the winner action; the two agree and the player
        // wins.
        if (named == (Action == ACTION_WINNER_IS)) {
            player->Set_Winner();
        } else {
            player->Set_Loser();
        }
        break;
    }
    case ACTION_PRODUCTION_BEGINS:
        if (HouseClass* named = Named_House(Data)) named->IsProducing = 1;
        break;
    case ACTION_AUTOCREATE_BEGINS:
        if (HouseClass* named = Named_House(Data)) named->IsAutocreating = 1;
        break;
    case ACTION_FIRE_SALE:
        // 4 is the fire sale state of strategy.cpp. Nothing is sold here: the selling starts when
        // Strategy_Pass next runs for the house and finds the state.
        if (HouseClass* named = Named_House(Data)) named->State = 4;
        break;
    case ACTION_ALL_TO_HUNT:
        if (HouseClass* named = Named_House(Data)) named->All_To_Hunt();
        break;
    case ACTION_CREATE_TEAM:
        // Made whatever the type's limit of live teams.
        if (Team.Is_Valid()) {
            // The depth is raised for this one call; leaving between the two steps would keep it
            // raised for everything that follows.
            ++ScenarioInitDepth;
            Team->Create_Team();
            --ScenarioInitDepth;
        }
        break;
    case ACTION_DESTROY_ALL_TEAMS:
        if (Team.Is_Valid()) Team->Destroy_Teams();
        break;
    case ACTION_REINFORCEMENT:
        if (Team.Is_Valid()) return Deliver_Reinforcements(Team);
        break;
    case ACTION_DROP_ZONE_FLARE: {
        CELL at = Waypoint_Cell(Data);
        if (at != -1) new AnimClass(ANIM_SMOKLAND, Cell_Center_Coord(at), 0, 1);
        break;
    }
    case ACTION_PLAY_MOVIE:
        Play_Movie_By_Number(Data & 0xFF, -1, true);
        Map.Mark_For_Redraw(true);
        break;
    case ACTION_DESTROY_TRIGGER:
        if (Trigger.Is_Valid()) {
            // The loop has no step of its own: deleting an instance is relied on to take it out of
            // the list, so the same index then holds the next one. Stepping there would skip it.
            for (int i = 0; i < Triggers.Count();) {
                TriggerClass* instance = Triggers.Active_Ptr(i);
                if (!instance->IsActive || instance->Class.ID != Trigger.ID) {
                    ++i;
                    continue;
                }
                // References are dropped while the instance still exists, as its target value
                // cannot be asked for after the delete.
                Detach_From_All(instance->As_Target(), true);
                delete instance;
            }
        }
        break;
    case ACTION_REVEAL_ALL_MAP:
        // The reveals serve the local player, not the trigger's house. Once this flag is set, a
        // repeat does nothing and both waypoint reveals are skipped.
        if (player != nullptr && !player->IsMapRevealed) {
            player->IsMapRevealed = 1;
            for (int c = 0; c < MAP_CELL_TOTAL; ++c) Map.Map_Cell(CELL(c), player);
        }
        break;
    case ACTION_REVEAL_AROUND_WAYPOINT: {
        CELL at = Waypoint_Cell(Data);
        if (player != nullptr && !player->IsMapRevealed && at != -1) {
            Map.Reveal_Area(at, Rules.GapRadius, player, false);
        }
        break;
    }
    case ACTION_REVEAL_ZONE_OF_WAYPOINT: {
        CELL at = Waypoint_Cell(Data);
        if (player != nullptr && !player->IsMapRevealed && at != -1) {
            // Goes by zone number over the whole map, so distance from the waypoint plays no part.
            int zone = Map[at].ZoneNumber;
            for (int c = 0; c < MAP_CELL_TOTAL; ++c) {
                if (Map[CELL(c)].ZoneNumber == zone) Map.Map_Cell(CELL(c), player);
            }
        }
        break;
    }
    case ACTION_PLAY_SOUND_EFFECT:
        // The mask makes the number non-negative, so one upper bound is enough: -1 becomes 65535
        // here, and 255 for the themes and speeches below.
        if ((Data & 0xFFFF) < VOC_COUNT) Play_Sound_Effect(Data & 0xFFFF, FixedClass(1, 1), 1, 0);
        break;
    case ACTION_PLAY_MUSIC_THEME:
        if ((Data & 0xFF) < THEME_COUNT) ThemePlayer.Queue_Theme(Data & 0xFF);
        break;
    case ACTION_PLAY_SPEECH:
        if ((Data & 0xFF) < VOX_COUNT) Speak(Data & 0xFF);
        break;
    case ACTION_FORCE_TRIGGER:
        if (Trigger.Is_Valid()) {
            TriggerClass* instance = TriggerClass::Instance_Of(Trigger);
            if (instance != nullptr) instance->Check_And_Fire(EVENT_ANY, nullptr, 0, true);
        }
        break;
    case ACTION_TIMER_START: scenario.MissionTimer.Start(); break;
    case ACTION_TIMER_STOP: scenario.MissionTimer.Stop(); break;
    // A tenth of a minute is 90 frames, so a value of 15 adds 1350. The sum is made in 64 bits,
    // and a negative value shortens the time, down to zero at the least.
    case ACTION_TIMER_EXTEND: Run_Mission_Timer(int64_t(scenario.MissionTimer.Value()) + int64_t(Data) * 90); break;
    case ACTION_TIMER_SHORTEN: {
        int64_t left = int64_t(scenario.MissionTimer.Value());
        int64_t cut = int64_t(Data) * 90;
        // With 300 frames left, a value of 5 cuts 450 and the timer is set to 0.
        Run_Mission_Timer(left > cut ? left - cut : 0);
        break;
    }
    case ACTION_TIMER_SET: Run_Mission_Timer(int64_t(Data) * 90); break;
    case ACTION_GLOBAL_SET: scenario.Set_Global_Flag(Data, 1); break;
    case ACTION_GLOBAL_CLEAR: scenario.Set_Global_Flag(Data, 0); break;
    case ACTION_AUTO_BASE_BUILDING:
        // Anything but 0 switches it on, including the default of -1.
        if (house != nullptr) house->IsBaseBuilding = Data != 0;
        break;
    case ACTION_GROW_SHROUD: Map.Regrow_Shroud(); break;
    case ACTION_DESTROY_ATTACHED_BUILDING: {
        // Success when anything was destroyed: the sprung object, a bridge
        // or a carrier of the instance.
        bool destroyed = false;
        if (object != nullptr) {
            Destroy(object);
            destroyed = true;
        }
        // Cell 0 stands for no cell here, so a bridge is looked for only at a nonzero one.
        if (cell != 0 && Map.Destroy_Bridge_At(cell)) destroyed = true;
        if (trigger != -1) {
            // The heaps are joined with |= because || would stop at the first success and leave
            // the carriers in the later heaps standing.
            destroyed |= Destroy_Carriers(Units, trigger);
            destroyed |= Destroy_Carriers(Infantry, trigger);
            destroyed |= Destroy_Carriers(Aircraft, trigger);
            destroyed |= Destroy_Carriers(Buildings, trigger);
        }
        return destroyed;
    }
    case ACTION_ADD_ONE_TIME_SPECIAL:
    case ACTION_ADD_REPEATING_SPECIAL: {
        int weapon = Data & 0xFF;
        if (house == nullptr || weapon >= SPC_COUNT) break;
        house->SpecialWeapons[weapon].Enable(Action == ACTION_ADD_ONE_TIME_SPECIAL);
        // The sidebar belongs to the local player, so a weapon given to another house must not add
        // an entry to it.
        if (house == player) {
            Map.Add(RTTI_SPECIAL, weapon);
            Map.Flag_Strips_To_Redraw();
        }
        break;
    }
    case ACTION_PREFERRED_TARGET:
        if (house != nullptr && (Data & 0xFF) < TARGET_KIND_COUNT) house->PreferredTarget = uint8_t(Data & 0xFF);
        break;
    case ACTION_LAUNCH_NUKES:
        // No owner is tested: each active missile silo on the list gets the mission, whichever
        // house holds it.
        for (int i = 0; i < Buildings.Count(); ++i) {
            BuildingClass* building = Buildings.Active_Ptr(i);
            if (building->IsActive && building->Class.Is_Valid() && building->Class->ID == BUILDING_MSLO) {
                building->Assign_Mission(MISSION_MISSILE);
            }
        }
        break;
    default: break;
    }
    return true;
}

// References are written as list positions and not as heap IDs, with -1 for a trigger type that is
// no longer allocated; "7,2,-1,-1" is a reinforcement by the team at position 2. The field order
// must match the newer form in Parse_Entry. The result is the length the full text needs, so one
// of size or more means it was cut short.
int TriggerActionClass::Entry_Text(char* buffer, int size) const
{
    int trigger = -1;
    if (Trigger.Is_Valid() && TriggerTypes.Is_Allocated(Trigger.ID)) {
        trigger = TriggerTypes.Active_Index(TriggerTypes.Raw_Ptr(Trigger.ID));
    }
    return std::snprintf(buffer, size_t(size), "%d,%d,%d,%d", int(Action), Trigger_Team_Position(Team), trigger,
                         int(Data));
}

void TriggerActionClass::Parse_Entry(TriggerFieldReader& fields, int format, char* trigger_name, int size)
{
    int32_t kind = 0;
    Team = QVPtr<TeamTypeClass>();
    Trigger = QVPtr<TriggerTypeClass>();
    Data = -1;
    // Emptied first, so the newer form, which has no trigger name, hands back an empty one.
    if (size > 0) trigger_name[0] = '\0';
    if (format >= 2) {
        // Teams are looked up at once and so must be loaded already. The trigger is left as a raw
        // position, which Execute and Detach would take for a heap ID until the caller has
        // resolved it.
        int32_t team = -1, trigger = -1;
        fields.Number(kind);
        fields.Number(team);
        fields.Number(trigger);
        fields.Number(Data);
        Team = Trigger_Team_At(team);
        // The position is the reader's to resolve once every type exists.
        Trigger.ID = trigger < 0 ? -1 : trigger;
    } else {
        char team[64] = "";
        fields.Number(kind);
        fields.Word(team, int(sizeof team));
        Team = QVPtr<TeamTypeClass>(TeamTypeClass::By_Name(team));
        fields.Word(trigger_name, size);
        fields.Number(Data);
    }
    // Checked while still 32 bits wide: narrowed to a byte first, 263 would turn into 7 and pass
    // as a reinforcement.
    if (kind < 0 || kind >= ACTION_COUNT) {
        platform::Debug_Printf("[Trigs] action kind %d is none\n", int(kind));
        kind = TACTION_NONE;
    }
    Action = TriggerActionKind(kind);
    // An action that needs a team and has none does nothing.
    if (Action_Needs(Action) == NEED_TEAM && !Team.Is_Valid()) {
        // The entry is kept as read and only logged; the team cases in Execute each test the
        // reference again.
        platform::Debug_Printf("[Trigs] \"%s\" without a team does nothing\n", Name_Of(Action));
    }
}

// The order and widths of these calls are the saved layout, so changing either makes existing
// saves unreadable. The lower bound of -1 lets an empty reference through. Data has no bounds
// because its range depends on the kind.
void TriggerActionClass::Walk(RecordWalker& w)
{
    w.Int("Action", Action, 1, 0, ACTION_COUNT - 1);
    w.Int("Team", Team.ID, 4, -1, TeamTypes.Length() - 1);
    w.Int("Trigger", Trigger.ID, 4, -1, TriggerTypes.Length() - 1);
    w.Int("Data", Data, 4);
}
