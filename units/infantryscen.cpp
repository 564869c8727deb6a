// The scenario's "INFANTRY" section: one soldier an entry, "house, type,
// strength, cell, spot, mission, facing, trigger". Scenario files come from
// peers and from the editor: an entry that cannot be placed is skipped with
// a message and the rest of the section is read.
#include "units/infantry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/cell.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "model/ini.h"
#include "net/session.h"
#include "platform/debug.h"
#include "units/scenfield.h"

namespace {

using scenfield::Next_Field;
using scenfield::Whole_Number;

// Shared by the reader and the writer, so that a saved section is found again.
constexpr char SECTION[] = "INFANTRY";


}  // namespace

// Fields are checked before a soldier is created, so a bad entry leaves nothing to undo. Only a
// failed placing, which needs the finished soldier, has to delete it again.
void InfantryClass::Read_Scenario_Section(const INIClass& ini)
{
    int count = ini.Entry_Count(SECTION);
    for (int index = 0; index < count; ++index) {
        const char* key = ini.Get_Entry(SECTION, index);
        if (key == nullptr) continue;
        char buffer[128] = {};
        ini.Get_String(SECTION, key, "", buffer, sizeof(buffer));
        char* text = buffer;
        char* fields[8] = {};
        int present = 0;
        for (char*& field : fields) {
            field = Next_Field(text);
            if (field != nullptr) ++present;
        }
        // Facing and trigger may be missing and are tested for null below. The first six are used
        // without such a test, so this check must stay ahead of them.
        if (present < 6) {
            platform::Debug_Printf("[INFANTRY] %s skipped: %d fields of at least 6\n", key, present);
            continue;
        }
        int house = HouseTypeClass::By_Name(fields[0]);
        int type = InfantryTypeClass::Type_From_Name(fields[1]);
        if (house < 0 || type < 0) {
            platform::Debug_Printf("[INFANTRY] %s skipped: unknown %s\n", key, house < 0 ? "house" : "infantry type");
            continue;
        }
        long cell = -1;
        if (!Whole_Number(fields[3], cell) || cell < 0 || cell >= MAP_CELL_TOTAL) {
            platform::Debug_Printf("[INFANTRY] %s skipped: cell %s is not on the map\n", key, fields[3]);
            continue;
        }
        long spot = -1;
        // The spot indexes InfantrySpotX and InfantrySpotY, which have five entries each.
        if (!Whole_Number(fields[4], spot) || spot < 0 || spot > 4) {
            platform::Debug_Printf("[INFANTRY] %s skipped: spot %s is none of 0..4\n", key, fields[4]);
            continue;
        }
        long fraction = 256;
        if (!Whole_Number(fields[2], fraction) || fraction < 1 || fraction > 256) {
            // Strength is in 256ths of the type's maximum, and a bad value is corrected, not
            // refused: 300 becomes 256, while 0, a negative number or unreadable text becomes 1.
            long held = Whole_Number(fields[2], fraction) && fraction > 256 ? 256 : 1;
            platform::Debug_Printf("[INFANTRY] %s: strength %s held to %ld\n", key, fields[2], held);
            fraction = held;
        }
        MissionType mission = MissionClass::Mission_From_Name(fields[5]);
        // An unknown mission does not cost the entry; the soldier is placed and sent into idle
        // mode at the end.
        if (mission == MISSION_NONE) {
            platform::Debug_Printf("[INFANTRY] %s: unknown mission %s, the soldier idles\n", key, fields[5]);
        }
        long facing = 0;
        // A missing or unreadable facing becomes 0. A number beyond one byte is wrapped when the
        // soldier is placed: 300 becomes 44.
        if (fields[6] == nullptr || !Whole_Number(fields[6], facing)) facing = 0;

        InfantryClass* soldier = new InfantryClass(type, house);
        if (soldier == nullptr) continue;
        if (fields[7] != nullptr) {
            if (TriggerTypeClass* trigger_type = TriggerTypeClass::By_Name(fields[7])) {
                soldier->Attach_Trigger(TriggerClass::Instance_Of(trigger_type));
            }
        }
        // The mask keeps the cell in the high byte of each half and clears the centre's offset, so
        // the spot's can be put in. For column 3 and spot 2, X goes from 0x0380 to 0x0300 to
        // 0x03C0.
        COORDINATE coord = (Cell_Center_Coord(CELL(cell)) & 0xFF00FF00u) |
                           XY_Coord(InfantrySpotX[spot], InfantrySpotY[spot]);
        if (!soldier->Unlimbo(coord, int(facing & 0xFF))) {
            platform::Debug_Printf("[INFANTRY] %s skipped: no free spot in cell %ld\n", key, cell);
            delete soldier;
            continue;
        }
        int full = soldier->Class->MaxStrength;
        // Scales with rounding: half of 50 is (50 * 128 + 128) >> 8 = 25.
        int strength = int((int64_t(full) * fraction + 128) >> 8);
        // One or two points short of the maximum counts as full, so 48 of 50 becomes 50.
        if (strength > full - 3) strength = full;
        // A small fraction can round to nothing: 1/256 of 50 gives 0, and the soldier would start
        // with no strength.
        if (strength < 1) strength = 1;
        soldier->Strength = int16_t(strength);
        const HouseClass* owner = soldier->House.Is_Valid() ? &*soldier->House : nullptr;
        // Outside GAME_NORMAL a soldier of a house that is not human goes idle whatever mission
        // its entry names.
        if (mission == MISSION_NONE || (Session.Type != GAME_NORMAL && owner != nullptr && !owner->IsHuman)) {
            soldier->Enter_Idle_Mode(false);
        } else {
            soldier->Assign_Mission(mission);
            soldier->Start_Queued_Mission();
        }
    }
}

// Clearing first removes entries of soldiers who no longer exist. Keys are heap positions, so
// soldiers in limbo leave gaps; the reader goes through entries by index and does not need the
// keys to run on.
void InfantryClass::Write_Scenario_Section(INIClass& ini)
{
    ini.Clear(SECTION);
    for (int position = 0; position < Infantry.Count(); ++position) {
        InfantryClass* soldier = Infantry.Active_Ptr(position);
        if (soldier == nullptr || soldier->IsInLimbo) continue;
        char key[16];
        std::snprintf(key, sizeof(key), "%d", position);
        const TriggerTypeClass* trigger = soldier->Trigger.Is_Valid() ? soldier->Trigger->Class_Of() : nullptr;
        const HouseTypeClass* house = HouseTypeClass::By_Index(soldier->Owner());
        // A soldier with no current mission is saved with the one waiting in its queue.
        MissionType mission = soldier->Mission != MISSION_NONE ? soldier->Mission : soldier->MissionQueue;
        char value[128];
        // The field order must match the reader's. Strength goes out as the raw health ratio, not
        // as points, so it is scaled again to the type's maximum when read.
        std::snprintf(value, sizeof(value), "%s,%s,%d,%u,%d,%s,%d,%s", house != nullptr ? house->Name() : "None",
                      soldier->Class->IniName, soldier->Health_Ratio().Raw(),
                      unsigned(Cell_Of_Coord(soldier->Coord)), CellClass::Spot_Index(soldier->Coord),
                      MissionClass::Mission_Name(mission), int(soldier->PrimaryFacing.Current_Facing()),
                      trigger != nullptr ? trigger->Name() : "None");
        ini.Put_String(SECTION, key, value);
    }
}
