/*
 * Turns the scenario's team descriptions into TeamTypeClass objects, writes them back, and picks
 * and creates teams from them. Read_Scenario_Section makes an object per entry and feeds its text
 * to Parse_Value, joining continued lines until the value is complete; Write_Scenario_Section does
 * the reverse through Entry_Value. Trigger links are read as plain numbers, so
 * Validate_Trigger_References has to run after the trigger types are loaded. In play,
 * Choose_Team_Type selects a type and Create_Team builds a team from it. For stored records, Walk
 * moves the fields and Decode_Pointers then restores the class pointers.
 */
#include "houses/teamtype.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "houses/house.h"
#include "houses/team.h"
#include "houses/trigtype.h"
#include "model/ini.h"
#include "model/mission.h"
#include "model/names.h"
#include "model/target.h"
#include "platform/debug.h"
#include "shell/gameassert.h"
#include "shell/scenario.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

const char SECTION[] = "TeamTypes";

// The INI reader keeps this much of a line ("key=value").
constexpr std::size_t LINE_ROOM = 127;

// MissionTable is indexed by the mission number of a step, so its rows must stay in the order of
// TeamMissionType. Name serves for display and lookup, Need selects how Step_Description prints
// the argument.
struct MissionInfo {
    const char* Name;
    int Need;  // the argument kind
};

// The need codes of the trigger kinds used here: 0 none, 9 waypoint, 10
// number, 15 target kind.
const MissionInfo MissionTable[TMISSION_COUNT] = {
    {"Attack...", 15},
    {"Attack Waypoint...", 9},
    {"Change Formation to...", NEED_FORMATION},
    {"Move to waypoint...", 9},
    {"Move to Cell...", NEED_CELL},
    {"Guard area (1/10th min)...", 10},
    {"Jump to line #...", 10},
    {"Attack Tarcom", 0},
    {"Unload", 0},
    {"Deploy", 0},
    {"Follow friendlies", 0},
    {"Do this...", NEED_MISSION},
    {"Set global...", 10},
    {"Invulnerable", 0},
    {"Load onto Transport", 0},
    {"Spy on bldg @ waypt...", 9},
    {"Patrol to waypoint...", 9},
};

const char* const QuarryNames[QUARRY_COUNT] = {
    "N/A",         "Anything",      "Buildings - any", "Harvesters",       "Infantry",      "Vehicles - any",
    "Ships - any", "Factories",     "Base Defenses",   "Base Threats",     "Power Facilities", "Fake Buildings",
};

const char* const FormationNames[FORMATION_COUNT] = {
    "None", "Tight", "Loose", "Wedge North", "Wedge East", "Wedge South", "Wedge West", "Line N/S", "Line E/W",
};

// The member class of a name: infantry first, then vehicles, aircraft and
// ships.
const TechnoTypeClass* Class_By_Name(const char* name)
{
    // A negative number means an unknown name. The first kind to know it wins, so a name shared by
    // a vehicle and a ship gives the vehicle.
    int number = InfantryTypeClass::Type_From_Name(name);
    if (number >= 0) return InfantryTypeClass::Type_By_Index(number);
    number = UnitTypeClass::Type_From_Name(name);
    if (number >= 0) return UnitTypeClass::Type_By_Index(number);
    number = AircraftTypeClass::Type_From_Name(name);
    if (number >= 0) return AircraftTypeClass::Type_By_Index(number);
    number = VesselTypeClass::Type_From_Name(name);
    if (number >= 0) return VesselTypeClass::Type_By_Index(number);
    return nullptr;
}

// The value of an entry cut into its tokens: fields at commas, and inside
// the member and step lists also at colons (so a pair is two tokens). Runs
// of separators count as one, as the old files were read.
class Tokens {
public:
    // The text E1:3,,JEEP:2 becomes the tokens E1, 3, JEEP and 2. As empty fields vanish, a blank
    // one moves those behind it forward instead of reading as 0.
    explicit Tokens(const std::string& value)
    {
        std::size_t start = 0;
        while (start < value.size()) {
            std::size_t end = value.find_first_of(",:", start);
            if (end == std::string::npos) end = value.size();
            if (end > start) List.push_back(value.substr(start, end - start));
            start = end + 1;
        }
    }
    bool Empty() const { return Next >= List.size(); }
    // The next token as a decimal number (the C library's plain
    // conversion: what does not start a number is 0, a value out of range
    // is held to the 32-bit range); 0 once the tokens run out.
    int32_t Number()
    {
        if (Empty()) return 0;
        // Converting to 64 bits leaves room for the clamp: 3000000000 becomes 2147483647 instead
        // of wrapping.
        long long value = std::strtoll(List[Next++].c_str(), nullptr, 10);
        if (value > INT32_MAX) value = INT32_MAX;
        if (value < INT32_MIN) value = INT32_MIN;
        return int32_t(value);
    }
    std::string Text()
    {
        if (Empty()) return std::string();
        return List[Next++];
    }

private:
    std::vector<std::string> List;
    std::size_t Next = 0;
};

int Held(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// Reads an entry's value into a fresh team type; false when the value ended
// before the fields it promised (a continuation may follow).
bool Parse_Value(TeamTypeClass& type, const std::string& value, bool new_form)
{
    // The counts are reset and the fields stored anew, so the reader can call this again on the
    // same type with a longer value. Messages about bad fields may then appear more than once.
    Tokens tokens(value);
    const char* name = type.Name();
    int house = tokens.Number();
    // The range is tested before the cast to int8_t, which could fold a wrong number into a valid
    // house: 259 would become 3.
    if (house < -1 || house >= 20) {
        platform::Debug_Printf("[TeamTypes] %s: house %d is no house, the type has none\n", name, house);
        house = -1;
    }
    type.House = int8_t(house);

    int32_t start_number = 0;
    int32_t max_teams = 0;
    int32_t waypoint = -1;
    int32_t trigger = -1;
    if (new_form) {
        // The newest form packs the flags into one number: 26 is 2 + 8 + 16 and sets IsCharge,
        // IsPrebuild and IsAutoReinforce. The older form spends a token on each and uses its
        // lowest bit.
        int32_t flags = tokens.Number();
        type.IsSafeRoute = (flags & 0x01) != 0;
        type.IsCharge = (flags & 0x02) != 0;
        type.IsAutocreateOnly = (flags & 0x04) != 0;
        type.IsPrebuild = (flags & 0x08) != 0;
        type.IsAutoReinforce = (flags & 0x10) != 0;
        type.Priority = tokens.Number();
        start_number = tokens.Number();
        max_teams = tokens.Number();
        waypoint = tokens.Number();
        trigger = tokens.Number();
    } else {
        type.IsSafeRoute = tokens.Number() & 1;
        type.IsCharge = tokens.Number() & 1;
        type.IsAutocreateOnly = tokens.Number() & 1;
        type.IsPrebuild = tokens.Number() & 1;
        type.IsAutoReinforce = tokens.Number() & 1;
        type.Priority = tokens.Number();
        start_number = tokens.Number();
        max_teams = tokens.Number();
        waypoint = tokens.Number();
        tokens.Text();  // a field of the old form that nothing uses
    }
    if (start_number != Held(start_number, 0, 255) || max_teams != Held(max_teams, 0, 255)) {
        platform::Debug_Printf("[TeamTypes] %s: number %d or maximum %d held to 0..255\n", name, int(start_number),
                               int(max_teams));
    }
    // Held before the cast, so 300 is stored as 255 and not as 44.
    type.StartNumber = uint8_t(Held(start_number, 0, 255));
    type.MaxTeams = uint8_t(Held(max_teams, 0, 255));
    if (waypoint < -1 || waypoint >= WAYPOINT_COUNT) {
        platform::Debug_Printf("[TeamTypes] %s: waypoint %d is no waypoint, the type has none\n", name, int(waypoint));
        waypoint = -1;
    }
    type.StartWaypoint = waypoint;

    bool complete = !tokens.Empty();
    int classes = tokens.Number();
    type.ClassCount = 0;
    for (int i = 0; i < classes && !tokens.Empty(); ++i) {
        // Name and count are both taken before either is judged, so a dropped member leaves the
        // tokens lined up on the next pair. The steps below work the same way.
        std::string class_name = tokens.Text();
        int count = tokens.Number();
        const TechnoTypeClass* member = Class_By_Name(class_name.c_str());
        if (member == nullptr) {
            platform::Debug_Printf("[TeamTypes] %s: member %s is no type, dropped\n", name, class_name.c_str());
            continue;
        }
        if (type.ClassCount >= TEAMTYPE_MAX_CLASSES) {
            platform::Debug_Printf("[TeamTypes] %s: member %s beyond the fifth class, dropped\n", name,
                                   class_name.c_str());
            continue;
        }
        if (count != Held(count, 0, 255)) {
            platform::Debug_Printf("[TeamTypes] %s: count %d of %s held to 0..255\n", name, count, class_name.c_str());
        }
        type.Members[type.ClassCount].Class = member;
        type.Members[type.ClassCount].Count = Held(count, 0, 255);
        ++type.ClassCount;
        if (i + 1 < classes && tokens.Empty()) complete = false;
    }
    // Even a type without steps has a step count of 0 written, so running out here means that the
    // value was cut off.
    if (tokens.Empty()) complete = false;
    int steps = tokens.Number();
    type.StepCount = 0;
    for (int i = 0; i < steps && !tokens.Empty(); ++i) {
        int mission = tokens.Number();
        int32_t argument = tokens.Number();
        if (mission < 0 || mission >= TMISSION_COUNT) {
            platform::Debug_Printf("[TeamTypes] %s: step %d has no mission %d, dropped\n", name, i, mission);
            continue;
        }
        if (type.StepCount >= TEAMTYPE_MAX_STEPS) {
            platform::Debug_Printf("[TeamTypes] %s: step %d beyond the twentieth, dropped\n", name, i);
            continue;
        }
        type.Steps[type.StepCount].Mission = TeamMissionType(mission);
        type.Steps[type.StepCount].Argument = argument;
        ++type.StepCount;
    }
    // In the older form the trigger stands behind the steps, and a value that ends before it has
    // none.
    if (!new_form) trigger = tokens.Empty() ? -1 : tokens.Number();
    // The promise is counted only up to the maximum: with 25 steps promised, 20 stored are enough.
    // Steps dropped for a bad mission number can make this false too; the reader then looks for a
    // continuation and keeps the type as it is if there is none.
    if (steps > 0 && tokens.Empty() && type.StepCount < Held(steps, 0, TEAMTYPE_MAX_STEPS)) complete = false;

    // The trigger types are read later, into an empty heap in file order:
    // the number becomes the slot of the same type. Whether it names one is
    // known only then (Validate_Trigger_References).
    if (trigger < -1) trigger = -1;
    type.Trigger.ID = trigger;
    return complete;
}

// The key of a continuation of an entry too long for one line.
std::string Continuation_Key(const char* name, int index) { return std::string(name) + "+" + std::to_string(index); }

// The entry's value in the newest form.
std::string Entry_Value(const TeamTypeClass& type)
{
    char field[64];
    // The bit values and the order of the fields mirror the newest form in Parse_Value, so the two
    // have to change together.
    int flags = (type.IsSafeRoute ? 0x01 : 0) | (type.IsCharge ? 0x02 : 0) | (type.IsAutocreateOnly ? 0x04 : 0) |
                (type.IsPrebuild ? 0x08 : 0) | (type.IsAutoReinforce ? 0x10 : 0);
    int trigger = -1;
    const TriggerTypeClass* trigger_type = type.Trigger;
    // Active_Index is written instead of Trigger.ID, because the reader takes the number as a slot
    // in a heap filled afresh in file order. An inactive trigger type is written as -1.
    if (trigger_type != nullptr && trigger_type->IsActive) trigger = TriggerTypes.Active_Index(trigger_type);
    std::snprintf(field, sizeof field, "%d,%d,%d,%d,%d,%d,%d", int(type.House), flags, int(type.Priority),
                  int(type.StartNumber), int(type.MaxTeams), int(type.StartWaypoint), trigger);
    std::string value = field;
    std::snprintf(field, sizeof field, ",%d", int(type.ClassCount));
    value += field;
    for (int i = 0; i < type.ClassCount; ++i) {
        // A pair is joined by a colon, as in E1:3, and the comma stands in front of it, so cutting
        // a line at a comma keeps the pair whole.
        std::snprintf(field, sizeof field, ",%s:%d", type.Members[i].Class->IniName, int(type.Members[i].Count));
        value += field;
    }
    std::snprintf(field, sizeof field, ",%d", int(type.StepCount));
    value += field;
    for (int i = 0; i < type.StepCount; ++i) {
        std::snprintf(field, sizeof field, ",%d:%d", int(type.Steps[i].Mission), int(type.Steps[i].Argument));
        value += field;
    }
    return value;
}

// A name the section can carry: not empty, no character that ends a key
// or starts a section or comment.
bool Usable_Name(const char* name)
{
    // The empty test has to come first, as the last character is looked up at the length minus
    // one.
    if (name[0] == '\0' || name[0] == ' ' || name[std::strlen(name) - 1] == ' ') return false;
    return std::strpbrk(name, "=;[]") == nullptr;
}

}  // namespace

void Waypoint_Letters(int waypoint, char (&text)[3])
{
    // Clearing the array leaves the text empty for a number out of range and ends it after one or
    // two letters. 0 gives A, 25 gives Z, 26 gives AA and 27 gives AB; two letters suffice up to
    // 701, which is ZZ.
    text[0] = text[1] = text[2] = '\0';
    if (waypoint < 0 || waypoint >= WAYPOINT_COUNT) return;
    if (waypoint < 26) {
        text[0] = char('A' + waypoint);
    } else {
        text[0] = char('A' + waypoint / 26 - 1);
        text[1] = char('A' + waypoint % 26);
    }
}

const char* Step_Description(const TeamMissionStep& step, int index, char* buffer, std::size_t size)
{
    if (buffer == nullptr || size == 0) return "";
    int mission = step.Mission;
    if (mission >= TMISSION_COUNT) {
        std::snprintf(buffer, size, "%d\t?", index);
        return buffer;
    }
    std::string argument;
    char field[32];
    switch (MissionTable[mission].Need) {
        case 9: {
            char letters[3];
            Waypoint_Letters(step.Argument, letters);
            argument = letters;
            break;
        }
        case 10:
            std::snprintf(field, sizeof field, "%d", int(step.Argument));
            argument = field;
            break;
        case NEED_CELL:
            std::snprintf(field, sizeof field, "%x", unsigned(step.Argument));
            argument = field;
            break;
        case 15: {
            // Only the low byte of the argument is looked up, here as in the handlers, and a byte
            // beyond the names shows as a question mark.
            unsigned quarry = uint8_t(step.Argument);
            argument = quarry < QUARRY_COUNT ? QuarryNames[quarry] : "?";
            break;
        }
        case NEED_FORMATION: {
            unsigned formation = uint8_t(step.Argument);
            argument = formation < FORMATION_COUNT ? FormationNames[formation] : "?";
            break;
        }
        case NEED_MISSION: {
            int order = uint8_t(step.Argument);
            argument = order < MISSION_COUNT ? MissionClass::Mission_Name(MissionType(order)) : "?";
            break;
        }
        default: break;
    }
    std::snprintf(buffer, size, "%d\t%s%s", index, MissionTable[mission].Name, argument.c_str());
    return buffer;
}

// A new type starts active, with IsPrebuild and IsAutoReinforce on; reading an entry overwrites
// both. Its ID comes from the object's place in TeamTypes.
TeamTypeClass::TeamTypeClass(const char* ini_name)
    : AbstractTypeClass(RTTI_TEAMTYPE, TeamTypes.ID(this), 0, ini_name), IsActive(1), IsSafeRoute(0), IsCharge(0),
      IsAutocreateOnly(0), IsPrebuild(1), IsAutoReinforce(1)
{
}

void TeamTypeClass::Set_Name(const char* name)
{
    std::snprintf(IniName, sizeof IniName, "%s", name != nullptr ? name : "");
}

TeamTypeClass* TeamTypeClass::By_Name(const char* name)
{
    if (name == nullptr) return nullptr;
    for (int i = 0; i < TeamTypes.Count(); ++i) {
        TeamTypeClass* type = TeamTypes.Active_Ptr(i);
        if (type->IsActive && Same_Name(type->IniName, name)) return type;
    }
    return nullptr;
}

const char* TeamTypeClass::Mission_Name(int mission)
{
    // The cast makes a negative number huge, so one comparison covers both ends of the range.
    GAME_ASSERT((unsigned)mission < TMISSION_COUNT);
    return MissionTable[mission].Name;
}

int TeamTypeClass::Mission_From_Name(const char* name)
{
    if (name == nullptr) return -1;
    for (int i = 0; i < TMISSION_COUNT; ++i) {
        // The whole table name has to match, dots included: Unload gives 8.
        if (Same_Name(MissionTable[i].Name, name)) return i;
    }
    return -1;
}

int TeamTypeClass::Argument_Kind(int mission)
{
    if (mission < 0 || mission >= TMISSION_COUNT) return 0;
    return MissionTable[mission].Need;
}

int TeamTypeClass::Total_Wanted() const
{
    int total = 0;
    for (int i = 0; i < ClassCount && i < TEAMTYPE_MAX_CLASSES; ++i) total += Members[i].Count;
    return total;
}

int TeamTypeClass::Class_Index(const TechnoTypeClass* type) const
{
    // Without this test, null would match a member entry whose Class is null.
    if (type == nullptr) return -1;
    for (int i = 0; i < ClassCount && i < TEAMTYPE_MAX_CLASSES; ++i) {
        if (Members[i].Class == type) return i;
    }
    return -1;
}

void TeamTypeClass::Read_Scenario_Section(INIClass& ini)
{
    bool new_form = ini.Get_Int("Basic", "NewINIFormat", 0) >= 2;
    int entries = ini.Entry_Count(SECTION);
    char buffer[512];
    for (int index = 0; index < entries; ++index) {
        const char* key = ini.Get_Entry(SECTION, index);
        if (key == nullptr) continue;
        TeamTypeClass* type = new TeamTypeClass(key);
        if (type == nullptr) {
            platform::Debug_Printf("[TeamTypes] %s skipped: no room for another team type\n", key);
            continue;
        }
        ini.Get_String(SECTION, key, "", buffer, int(sizeof buffer));
        std::string value = buffer;
        // An entry too long for one line goes on under numbered keys right
        // behind it.
        int part = 1;
        // Each round parses the joined text from the start. After ALPHA only ALPHA+1 is accepted
        // as the very next key, then ALPHA+2; a different key ends the search, and the type keeps
        // what was understood so far.
        while (!Parse_Value(*type, value, new_form) && index + 1 < entries) {
            const char* next = ini.Get_Entry(SECTION, index + 1);
            if (next == nullptr || !Same_Name(next, Continuation_Key(key, part).c_str())) break;
            ini.Get_String(SECTION, next, "", buffer, int(sizeof buffer));
            // The writer leaves out the comma where it cuts, so it is put back here. A doubled
            // comma would do no harm, since Tokens ignores empty fields.
            value += ",";
            value += buffer;
            // Stepping over the key keeps the continuation from becoming a team type of its own.
            ++index;
            ++part;
        }
    }
}

void TeamTypeClass::Write_Scenario_Section(INIClass& ini)
{
    ini.Clear(SECTION);
    // A name the section cannot tell apart would lose its entry and move
    // every later position, which the triggers refer to.
    for (int i = 0; i < TeamTypes.Count(); ++i) {
        TeamTypeClass* type = TeamTypes.Active_Ptr(i);
        // Only earlier types are compared, so the first holder of a name keeps it and later ones
        // are renamed.
        bool clash = !Usable_Name(type->IniName);
        for (int j = 0; j < i && !clash; ++j) clash = Same_Name(TeamTypes.Active_Ptr(j)->IniName, type->IniName);
        if (!clash) continue;
        char name[24];
        // Tries TEAM01, TEAM02 and so on until no active type has the name. The type itself is
        // renamed, not just its entry, so the next clash finds that name taken.
        for (int n = 1;; ++n) {
            std::snprintf(name, sizeof name, "TEAM%02d", n);
            if (By_Name(name) == nullptr) break;
        }
        platform::Debug_Printf("[TeamTypes] team type \"%s\" written as %s: its name is empty or repeated\n",
                               type->IniName, name);
        type->Set_Name(name);
    }
    for (int i = 0; i < TeamTypes.Count(); ++i) {
        const TeamTypeClass* type = TeamTypes.Active_Ptr(i);
        std::string value = Entry_Value(*type);
        // Each line keeps what the reader keeps: the rest goes on under
        // numbered keys, cut at a comma.
        std::string key = type->IniName;
        for (int part = 1;; ++part) {
            // One character goes to the equals sign: ALPHA leaves 127 - 5 - 1 = 121 for the value,
            // and ALPHA+1 leaves 119.
            std::size_t room = LINE_ROOM - key.size() - 1;
            if (value.size() <= room) {
                ini.Put_String(SECTION, key.c_str(), value.c_str());
                break;
            }
            // The comma may sit at index room itself, since only the text before it is written.
            // Without a comma the text is cut at room, so each round shortens the value and the
            // loop ends.
            std::size_t cut = value.rfind(',', room);
            if (cut == std::string::npos || cut == 0) cut = room;
            ini.Put_String(SECTION, key.c_str(), value.substr(0, cut).c_str());
            value.erase(0, cut < value.size() && value[cut] == ',' ? cut + 1 : cut);
            key = Continuation_Key(type->IniName, part);
        }
    }
}

// Call this only once the trigger types are loaded; before that, valid links would look dead and
// be cleared. Is_Allocated is tested first, so Raw_Ptr is used only for a slot in use.
void TeamTypeClass::Validate_Trigger_References()
{
    for (int i = 0; i < TeamTypes.Count(); ++i) {
        TeamTypeClass* type = TeamTypes.Active_Ptr(i);
        int id = type->Trigger.ID;
        if (id == -1) continue;
        if (!TriggerTypes.Is_Allocated(id) || !TriggerTypes.Raw_Ptr(id)->IsActive) {
            platform::Debug_Printf("[TeamTypes] %s: trigger %d is no trigger type, the type has none\n",
                                   type->IniName, id);
            type->Trigger.ID = -1;
        }
    }
}

// Each mask has one bit per type ID of its kind. Candidates belong to the house and have fewer
// teams than their limit; the result is null when there are none.
TeamTypeClass* TeamTypeClass::Choose_Team_Type(const HouseClass* house, uint32_t aircraft, uint32_t vehicles,
                                               uint32_t infantry, uint32_t ships, bool autocreate)
{
    if (house == nullptr) return nullptr;
    TeamTypeClass* best = nullptr;
    int best_weight = 0;
    for (int i = 0; i < TeamTypes.Count(); ++i) {
        TeamTypeClass* type = TeamTypes.Active_Ptr(i);
        if (!type->IsActive || type->House != house->Class->ID) continue;
        // A type whose IsAutocreateOnly differs from the request gets a limit of 0, which a
        // TeamCount of 0 already reaches, so the next line passes it over.
        int limit = (bool(type->IsAutocreateOnly) == autocreate) ? type->MaxTeams : 0;
        if (type->TeamCount >= limit) continue;
        uint32_t air = 0, veh = 0, inf = 0, sea = 0;
        for (int m = 0; m < type->ClassCount; ++m) {
            const TechnoTypeClass* member = type->Members[m].Class;
            // An ID above 31 has no bit in a 32-bit mask, and shifting by it would be undefined,
            // so such a class plays no part in the match.
            if (member == nullptr || member->ID < 0 || member->ID > 31) continue;
            uint32_t bit = 1u << member->ID;
            switch (member->What_Am_I()) {
                case RTTI_AIRCRAFTTYPE: air |= bit; break;
                case RTTI_UNITTYPE: veh |= bit; break;
                case RTTI_INFANTRYTYPE: inf |= bit; break;
                case RTTI_VESSELTYPE: sea |= bit; break;
                default: break;
            }
        }
        // One shared bit is enough. A type without one remains a candidate at half its priority: 7
        // counts as 3 and loses to a matching type with 4.
        bool wanted = (air & aircraft) || (veh & vehicles) || (inf & infantry) || (sea & ships);
        int weight = wanted ? type->Priority : type->Priority / 2;
        // The null test lets the first candidate in even with a weight of 0 or less. After that
        // only a higher weight replaces it, so a tie goes to the earlier type.
        if (best == nullptr || weight > best_weight) {
            best = type;
            best_weight = weight;
        }
    }
    return best;
}

TeamClass* TeamTypeClass::Create_Team()
{
    GAME_ASSERT(IsActive);
    // A type that wants nobody would never be complete nor too weak.
    if (ClassCount <= 0 || Total_Wanted() <= 0) return nullptr;
    // The maximum is not applied while ScenarioInitDepth is above 0. Null is a normal answer, here
    // and when the house is not found, and callers have to expect it.
    if (ScenarioInitDepth == 0 && TeamCount >= MaxTeams) return nullptr;
    HouseClass* house = HouseClass::Find_By_Type(House);
    if (house == nullptr) return nullptr;
    return new TeamClass(this, house);
}

void TeamTypeClass::Destroy_Teams()
{
    GAME_ASSERT(IsActive);
    // Runs from the back, because deleting a team shortens the list. The index is tested again in
    // case a deletion took out more than one.
    for (int i = Teams.Count() - 1; i >= 0; --i) {
        if (i >= Teams.Count()) continue;
        TeamClass* team = Teams.Active_Ptr(i);
        if (team->Class == this) delete team;
    }
}

void TeamTypeClass::Detach(uint32_t target, bool)
{
    // The low 24 bits of the target are compared as the slot number, which is what Trigger.ID
    // holds. The bool parameter plays no part.
    if (Target_Kind(target) == RTTI_TRIGGERTYPE && Trigger.Is_Valid() && uint32_t(Trigger.ID) == (target & 0xFFFFFFu)) {
        Trigger.ID = -1;
    }
}

// The order, names and widths of these calls make up the record, so changing them changes what
// stored records mean. Unused steps and members are walked too, which keeps the number of fields
// constant.
void TeamTypeClass::Walk(RecordWalker& w)
{
    w.Int("RTTI", RTTI, 1);
    w.Int("ID", ID, 4);
    w.Text("IniName", IniName, int(sizeof IniName));
    // These are not the bits of the scenario file: IsActive takes bit 0 and the others move up by
    // one. A newly built type gives 1 + 16 + 32 = 49.
    w.Bits(
        "Flags",
        [&] {
            return uint32_t(IsActive) | uint32_t(IsSafeRoute) << 1 | uint32_t(IsCharge) << 2 |
                   uint32_t(IsAutocreateOnly) << 3 | uint32_t(IsPrebuild) << 4 | uint32_t(IsAutoReinforce) << 5;
        },
        [&](uint32_t v) {
            IsActive = v & 1;
            IsSafeRoute = (v >> 1) & 1;
            IsCharge = (v >> 2) & 1;
            IsAutocreateOnly = (v >> 3) & 1;
            IsPrebuild = (v >> 4) & 1;
            IsAutoReinforce = (v >> 5) & 1;
        },
        1);
    w.Int("Priority", Priority, 4);
    w.Int("StartNumber", StartNumber, 1);
    w.Int("MaxTeams", MaxTeams, 1);
    w.Int("House", House, 1, -1, 19);
    w.Int("Trigger", Trigger.ID, 4, -1, TriggerTypes.Length() - 1);
    w.Int("StartWaypoint", StartWaypoint, 4, -1, WAYPOINT_COUNT - 1);
    w.Int("TeamCount", TeamCount, 4, 0, Teams.Length());
    w.Int("StepCount", StepCount, 4, 0, TEAMTYPE_MAX_STEPS);
    for (TeamMissionStep& step : Steps) {
        w.Int("Mission", step.Mission, 1, 0, TMISSION_COUNT - 1);
        w.Int("Argument", step.Argument, 4);
    }
    w.Int("ClassCount", ClassCount, 4, 0, TEAMTYPE_MAX_CLASSES);
    for (MemberEntry& member : Members) {
        w.Int("Count", member.Count, 4, 0, 255);
        // In a loaded record Class holds a target number until Decode_Pointers has run, and must
        // not be followed before that.
        w.Pointer("Class", member.Class);
    }
}

bool TeamTypeClass::Decode_Pointers()
{
    bool ok = true;
    for (int i = 0; i < TEAMTYPE_MAX_CLASSES; ++i) {
        // The pointer field still carries a target number here. It is cleared before the decoding,
        // so a failure leaves null and not a number posing as an address. An empty entry is an
        // error only below ClassCount.
        uint32_t target = uint32_t(reinterpret_cast<uintptr_t>(Members[i].Class));
        Members[i].Class = nullptr;
        if (target == 0) {
            if (i < ClassCount) ok = false;
            continue;
        }
        RTTIType kind = Target_Kind(target);
        const TechnoTypeClass* type = nullptr;
        if (kind == RTTI_AIRCRAFTTYPE || kind == RTTI_INFANTRYTYPE || kind == RTTI_UNITTYPE ||
            kind == RTTI_VESSELTYPE) {
            type = As_TechnoType(target);
        }
        if (type == nullptr) {
            Decode_Failed("Members.Class", target);
            ok = false;
            continue;
        }
        Members[i].Class = type;
    }
    // Every class in use names a type; the record cannot be played otherwise.
    if (!ok) Decode_Failed("Members.Class", 0);
    // The trigger types must be restored before this test. A dead link is replaced by -1 even
    // though the record is rejected, so none stays behind in the object.
    if (Trigger.ID != -1 && (!TriggerTypes.Is_Allocated(Trigger.ID) || !TriggerTypes.Raw_Ptr(Trigger.ID)->IsActive)) {
        Decode_Failed("Trigger", Build_Target(RTTI_TRIGGERTYPE, uint32_t(Trigger.ID)));
        Trigger.ID = -1;
        ok = false;
    }
    return ok;
}
