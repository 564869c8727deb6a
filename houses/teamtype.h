// A team type of the scenario: what a team of the AI is made of (up to five
// classes of objects with a count each), who owns it, how much it matters
// when teams compete for objects, which trigger its teams carry, where they
// form up and the script of up to twenty mission steps they run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"
#include "model/saveload.h"

class INIClass;

class HouseClass;
class TeamClass;
class TeamTypeClass;
class TechnoTypeClass;
class TriggerTypeClass;
extern TypedHeapClass<TeamTypeClass> TeamTypes;

// The steps of a team's script.
enum TeamMissionType : uint8_t {
    TMISSION_ATTACK = 0,
    TMISSION_ATTACK_WAYPOINT = 1,
    TMISSION_CHANGE_FORMATION = 2,
    TMISSION_MOVE_WAYPOINT = 3,
    TMISSION_MOVE_CELL = 4,
    TMISSION_GUARD_AREA = 5,
    TMISSION_JUMP_LINE = 6,
    TMISSION_ATTACK_TARCOM = 7,
    TMISSION_UNLOAD = 8,
    TMISSION_DEPLOY = 9,
    TMISSION_FOLLOW_FRIENDLIES = 10,
    TMISSION_DO_THIS = 11,
    TMISSION_SET_GLOBAL = 12,
    TMISSION_INVULNERABLE = 13,
    TMISSION_LOAD_TRANSPORT = 14,
    TMISSION_SPY_BUILDING = 15,
    TMISSION_PATROL_WAYPOINT = 16,
    TMISSION_COUNT = 17,
};

// The kinds of target an attack step goes for (also a house's preferred
// target).
enum QuarryType : uint8_t {
    QUARRY_NONE = 0,
    QUARRY_ANYTHING = 1,
    QUARRY_BUILDINGS = 2,
    QUARRY_HARVESTERS = 3,
    QUARRY_INFANTRY = 4,
    QUARRY_VEHICLES = 5,
    QUARRY_VESSELS = 6,
    QUARRY_FACTORIES = 7,
    QUARRY_DEFENSES = 8,
    QUARRY_THREATS = 9,
    QUARRY_POWER = 10,
    QUARRY_FAKES = 11,
    QUARRY_COUNT = 12,
};

enum FormationType : uint8_t {
    FORMATION_TYPE_NONE = 0,  // (FORMATION_NONE is the unset offset of a foot object)
    FORMATION_TIGHT = 1,
    FORMATION_LOOSE = 2,
    FORMATION_WEDGE_N = 3,
    FORMATION_WEDGE_E = 4,
    FORMATION_WEDGE_S = 5,
    FORMATION_WEDGE_W = 6,
    FORMATION_LINE_NS = 7,
    FORMATION_LINE_EW = 8,
    FORMATION_COUNT = 9,
};

// The argument kinds of the team missions that are their own (the others
// are the trigger kinds' need codes: 0 none, 9 waypoint, 10 number, 15
// target kind).
constexpr int NEED_FORMATION = 16;
constexpr int NEED_MISSION = 19;
constexpr int NEED_CELL = 20;

// One step of a script: 5 bytes in the saved record.
struct TeamMissionStep {
    TeamMissionType Mission;
    int32_t Argument;
};

// The limits of a team type's record.
constexpr int TEAMTYPE_MAX_CLASSES = 5;
constexpr int TEAMTYPE_MAX_STEPS = 20;

// The letters of a waypoint number (A..Z, then two letters: 26 is "AA");
// empty for a number outside 0..100.
void Waypoint_Letters(int waypoint, char (&text)[3]);
// The line of a script step: "index<tab>mission name" with its argument
// right behind the name, written into the buffer.
const char* Step_Description(const TeamMissionStep& step, int index, char* buffer, std::size_t size);
// One line of the team type editor's mission list: the step's index and
// its mission with the argument in columns, cut to the width, on a
// highlight bar of the height when selected; the style is a text print
// style. A null step leaves an empty line.
void Draw_Team_Mission_Entry(const TeamMissionStep* step, int index, int x, int y, int width, int height,
                             bool selected, uint16_t style);
// The typed list boxes of mission steps draw their rows with it.
inline void Draw_Typed_List_Entry(TeamMissionStep* step, int index, int x, int y, int width, int height,
                                  bool selected, uint16_t style)
{
    Draw_Team_Mission_Entry(step, index, x, y, width, height, selected, style);
}

// Made by the scenario rather than at start-up, so unlike the fixed types it
// comes and goes in its heap and keeps an IsActive flag.
class TeamTypeClass : public AbstractTypeClass {
public:
    explicit TeamTypeClass(const char* ini_name = "");
    // The load-time construction: the record is read over it.
    explicit TeamTypeClass(NoInitClass) : AbstractTypeClass(RTTI_TEAMTYPE, -1, 0, "") {}
    ~TeamTypeClass() override
    {
        IsActive = 0;
        Keep_Slot_Stores();
    }
    TeamTypeClass(const TeamTypeClass&) = delete;
    TeamTypeClass& operator=(const TeamTypeClass&) = delete;

    // A scenario is cleared: every team type goes, newest first.
    static void Clear_All()
    {
        while (TeamTypes.Count() > 0) delete TeamTypes.Active_Ptr(TeamTypes.Count() - 1);
    }
    HEAP_ALLOCATION(TeamTypes)

    // The scenario's [TeamTypes] section. The reader makes a team type of
    // every entry it has room for, in file order, in the form the [Basic]
    // "NewINIFormat" selects; what no record can hold (more than five
    // classes or twenty steps, missions, houses, waypoints and counts
    // outside their ranges) is dropped or made none, with a message. The
    // writer writes every team type in the newest form, splitting an entry
    // too long for one INI line across continuation keys that the reader
    // joins again; a name that is empty or repeats an earlier one is made
    // unique first.
    static void Read_Scenario_Section(INIClass& ini);
    static void Write_Scenario_Section(INIClass& ini);
    // After the trigger types are read: a team type whose trigger number
    // names no live trigger type gets none, with a message.
    static void Validate_Trigger_References();

    // The first team type of the name (ASCII case ignored); null for none
    // or a null name.
    static TeamTypeClass* By_Name(const char* name);
    // The scenario editor's dialog over the type: true when confirmed (the
    // type then holds what was entered).
    bool Edit_Dialog();

    // The team type a house should make a team of next: among the house's
    // own team types with room for another team (autocreate types only
    // when asked for those, else only the others), the one of the greatest
    // priority, halved for a type none of whose members is of a type in the
    // masks (bit n: type number n). The first of equal weight wins.
    static TeamTypeClass* Choose_Team_Type(const HouseClass* house, uint32_t aircraft, uint32_t vehicles,
                                           uint32_t infantry, uint32_t ships, bool autocreate);

    // A new team of the type for the house of its House; null when the
    // type wants no member, outside scenario set-up when its limit of live
    // teams is reached, or when the team heap is full.
    TeamClass* Create_Team();
    // Deletes every team of the type; the members stay where they are.
    void Destroy_Teams();
    // A trigger type leaves the game: the type forgets it.
    void Detach(uint32_t target, bool everything = true);

    // The name text of a mission (asserted to be one); -1 / 0 for unknown
    // names and numbers in the reverse lookup and the argument kind.
    static const char* Mission_Name(int mission);
    static int Mission_From_Name(const char* name);
    static int Argument_Kind(int mission);

    // The sum of the members' counts: what a complete team holds.
    int Total_Wanted() const;
    // The index of the member class the type is, -1 for none.
    int Class_Index(const TechnoTypeClass* type) const;

    const char* Name() const { return IniName; }
    // Copies the name (at most 23 characters).
    void Set_Name(const char* name);

    // The saved record, field by field; member classes are stored as the
    // target numbers of their types and resolved by the decode pass.
    static constexpr int RecordSize = 197;
    void Walk(RecordWalker& w);
    bool Decode_Pointers();

    uint32_t IsActive : 1;
    uint32_t IsSafeRoute : 1;       // members plan their paths within the team's threat sum
    uint32_t IsCharge : 1;          // a hurt member does not turn the team on its attacker
    uint32_t IsAutocreateOnly : 1;  // only the autocreating AI uses the type
    uint32_t IsPrebuild : 1;        // the AI builds the members before the team exists
    uint32_t IsAutoReinforce : 1;   // the team keeps recruiting under way
    int32_t Priority = 7;
    uint8_t StartNumber = 0;
    uint8_t MaxTeams = 0;
    int8_t House = -1;  // the house type number of its teams, -1 none
    QVPtr<TriggerTypeClass> Trigger;
    int32_t StartWaypoint = -1;  // 0..100, -1 none
    int32_t TeamCount = 0;       // live teams of the type
    int32_t StepCount = 0;
    TeamMissionStep Steps[TEAMTYPE_MAX_STEPS] = {};
    int32_t ClassCount = 0;
    struct MemberEntry {
        int32_t Count;
        const TechnoTypeClass* Class;
    } Members[TEAMTYPE_MAX_CLASSES] = {};
};
QVPTR_HEAP(TeamTypeClass);
