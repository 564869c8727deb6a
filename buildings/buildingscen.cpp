// The scenario's "STRUCTURES" section: the buildings that stand on the map
// when the scenario starts, one entry each:
//   key=owner,type,strength,cell,facing,trigger[,auto-sell[,rebuild]]
// The file is outside input: an entry that names no house or type, lacks
// one of the first five fields or whose foundation would leave the map is
// skipped with a message; a strength outside 1..256 is held to it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "buildings/building.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "model/coord.h"
#include "model/ini.h"
#include "platform/debug.h"
#include "shell/gameassert.h"

namespace {

const char SECTION[] = "STRUCTURES";
// Also the size of the field array, so whatever follows the eighth field of an entry is never
// read.
constexpr int FIELD_COUNT = 8;
constexpr int FIELDS_NEEDED = 5;

// Splits the value at commas; empty fields are dropped, so a run of commas
// separates like one. The number of fields found.
int Split_Fields(char* text, char* fields[FIELD_COUNT])
{
    int count = 0;
    char* next = text;
    // The text is cut in place and the fields point into it, so the buffer must outlive them. A
    // closing comma leaves next on the terminator, which ends the loop without another field.
    while (count < FIELD_COUNT && next != nullptr && *next != '\0') {
        char* field = next;
        char* comma = std::strchr(next, ',');
        if (comma != nullptr) {
            *comma = '\0';
            next = comma + 1;
        } else {
            next = nullptr;
        }
        // A dropped field moves the later ones forward: "a,,b" gives two fields, with b at index
        // 1. An entry must therefore write something for a value it has none for.
        if (*field != '\0') fields[count++] = field;
    }
    return count;
}

// A decimal number with nothing but blanks after it; false for no number.
bool Decimal(const char* text, long& value)
{
    if (text == nullptr) return false;
    char* end = nullptr;
    // strtol sets errno only on failure, so an old error must be cleared first. A number too large
    // for a long then counts as no number. On false, value may still hold what was read, as 12 for
    // "12x", so callers put their own default in.
    errno = 0;
    value = std::strtol(text, &end, 10);
    if (end == text || errno != 0) return false;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    return *end == '\0';
}

// Every cell of the foundation (with its bib) lies on the map.
bool Footprint_On_Map(const BuildingTypeClass& type, CELL cell)
{
    // The list ends at REFRESH_EOL; a type without a list passes, as there is no cell to test.
    const int16_t* list = type.Occupied_Cells(true);
    for (int i = 0; list != nullptr && list[i] != REFRESH_EOL; ++i) {
        if (Cell_Plus_Offset(cell, list[i]) < 0) return false;
    }
    return true;
}

}  // namespace

// Each entry goes through the same steps: split, look up the names, test the cell, create, set up,
// place, and last set the strength. An entry that fails is left with continue, so it does not stop
// those after it.
void BuildingClass::Read_Scenario_Section(const INIClass& ini)
{
    int count = ini.Entry_Count(SECTION);
    for (int index = 0; index < count; ++index) {
        const char* key = ini.Get_Entry(SECTION, index);
        if (key == nullptr) continue;
        char buffer[128] = {};
        ini.Get_String(SECTION, key, "", buffer, sizeof(buffer));
        char* fields[FIELD_COUNT] = {};
        int found = Split_Fields(buffer, fields);
        if (found < FIELDS_NEEDED) {
            platform::Debug_Printf("[%s] %s skipped: %d of its %d first fields\n", SECTION, key, found,
                                   FIELDS_NEEDED);
            continue;
        }

        int house = HouseTypeClass::By_Name(fields[0]);
        int type = BuildingTypeClass::Type_From_Name(fields[1]);
        if (house < 0 || type < 0) {
            platform::Debug_Printf("[%s] %s skipped: unknown %s %s\n", SECTION, key,
                                   house < 0 ? "house" : "building type", house < 0 ? fields[0] : fields[1]);
            continue;
        }
        const BuildingTypeClass* type_class = BuildingTypeClass::Type_By_Index(type);
        if (type_class == nullptr) continue;

        long cell_value = 0;
        if (!Decimal(fields[3], cell_value)) {
            platform::Debug_Printf("[%s] %s skipped: cell %s is no number\n", SECTION, key, fields[3]);
            continue;
        }
        // The mask wraps the number into the map's range instead of refusing it: -1 becomes the
        // last cell. This works only while MAP_CELL_TOTAL is a power of two.
        CELL cell = CELL(cell_value & (MAP_CELL_TOTAL - 1));
        if (!Footprint_On_Map(*type_class, cell)) {
            platform::Debug_Printf("[%s] %s skipped: a %s at cell %d reaches off the map\n", SECTION, key,
                                   type_class->IniName, int(cell));
            continue;
        }
        long fraction = 0;
        if (!Decimal(fields[2], fraction) || fraction < 1 || fraction > 256) {
            // The strength is in 256ths of the full one. The second Decimal call tells too large
            // from unreadable: "300" is held to 256, while "0", "abc" or a number that overflows
            // becomes 1.
            long held = (Decimal(fields[2], fraction) && fraction > 256) ? 256 : 1;
            platform::Debug_Printf("[%s] %s: strength %s held to %ld\n", SECTION, key, fields[2], held);
            fraction = held;
        }
        long facing = 0;
        if (!Decimal(fields[4], facing)) facing = 0;
        long auto_sell = 0;
        long rebuild = 0;
        // These two flags are optional, and a missing or unreadable one is off.
        if (found > 6 && !Decimal(fields[6], auto_sell)) auto_sell = 0;
        if (found > 7 && !Decimal(fields[7], rebuild)) rebuild = 0;

        BuildingClass* building = new BuildingClass(type, house);
        if (building == nullptr) continue;
        // Trigger and flags are set before Unlimbo, because a wall's building no longer exists
        // afterwards.
        if (found > 5) {
            if (TriggerTypeClass* trigger_type = TriggerTypeClass::By_Name(fields[5])) {
                if (TriggerClass* trigger = TriggerClass::Instance_Of(trigger_type)) building->Attach_Trigger(trigger);
            }
        }
        // Only the lowest bit counts: 1 and 3 switch the flag on, 2 leaves it off.
        building->IsAutoSellable = uint32_t(auto_sell) & 1;
        building->IsRebuildable = uint32_t(rebuild) & 1;
        building->IsOutOfOre = 0;

        bool wall = type_class->IsWall;
        // Only the low byte of the facing is used, so 256 is the same as 0. When placing fails the
        // building is still held here and has to be deleted.
        if (!building->Unlimbo(Cell_Center_Coord(cell), int(facing & 0xFF))) {
            delete building;
            continue;
        }
        // A wall is an overlay now; its building is gone.
        if (wall) continue;

        int full = type_class->MaxStrength;
        // Rounded to the nearest point, in 64 bits so the product cannot overflow: 128 of a full
        // 400 gives 51328 >> 8 = 200.
        int strength = int((int64_t(full) * fraction + 128) >> 8);
        // Rounding must not leave a building a hair below full: 255 of 400 gives 398, which is
        // above 397 and so becomes 400. In the other direction, 1 of 100 rounds to 0 and is raised
        // to 1.
        if (strength > full - 3) strength = full;
        if (strength < 1) strength = 1;
        building->Strength = int16_t(strength);
    }
}

// Clears the section first, so no entry of an earlier state survives. The key is the position in
// the list; buildings in limbo leave gaps in the numbers, which the reader does not mind as it
// walks the entries and not the keys.
void BuildingClass::Write_Scenario_Section(INIClass& ini)
{
    ini.Clear(SECTION);
    for (int position = 0; position < Buildings.Count(); ++position) {
        BuildingClass* building = Buildings.Active_Ptr(position);
        if (building == nullptr || building->IsInLimbo) continue;
        const HouseTypeClass* house = HouseTypeClass::By_Index(building->Owner());
        const TriggerTypeClass* trigger = building->Trigger.Is_Valid() ? building->Trigger->Class_Of() : nullptr;
        char key[16];
        std::snprintf(key, sizeof(key), "%d", position);
        char value[128];
        // Same order and units as the reader expects, with the health in 256ths. A missing trigger
        // is written as "None" because an empty field would be dropped and the two flags would
        // move forward.
        std::snprintf(value, sizeof(value), "%s,%s,%d,%u,%d,%s,%d,%d", house != nullptr ? house->Name() : "None",
                      building->Class->IniName, int(building->Health_Ratio().Raw()),
                      unsigned(Cell_Of_Coord(building->Coord)), int(building->PrimaryFacing.Current_Facing()),
                      trigger != nullptr ? trigger->Name() : "None", int(building->IsAutoSellable),
                      int(building->IsRebuildable));
        ini.Put_String(SECTION, key, value);
    }
}
