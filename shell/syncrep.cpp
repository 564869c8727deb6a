/*
 * Dumps this machine's game state as text and adds up sums over the same objects for the debug
 * screen. Write_Sync_Report drives it all: the stored sums first, then each multiplayer house's
 * objects by kind through List_Heap, then the display and logic layers through List_Layer, and
 * last the random number, the frame and the event. The helpers write to the one open file and walk
 * heaps and layers in index order, so equal states give lines that match up when two dumps are
 * compared.
 */
#include "shell/syncrep.h"

#include <cstdio>

#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/mono.h"
#include "model/logic.h"
#include "shell/event.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/scenario.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

constexpr const char* REPORT_NAME = "OUT.TXT";
constexpr int MULTI_HOUSES = 8;

const char* const ColorNames[8] = {"Yellow", "Red", "BlueGreen", "Orange", "Green", "Blue", "a", "b"};

// A number outside 0..7 gives an empty text instead of an index past the table.
const char* Color_Name(int color) { return color >= 0 && color < 8 ? ColorNames[color] : ""; }

// The kind part of a layer line; kinds without one print nothing.
const char* Kind_Part(RTTIType kind)
{
    // List_Layer uses each text as a printf format with one int argument, so a new case needs
    // exactly one %d. The null for other kinds makes the caller skip this part of the line.
    switch (kind) {
    case RTTI_AIRCRAFT: return "Aircraft  (Type:%d) ";
    case RTTI_ANIM: return "Anim      (Type:%d) ";
    case RTTI_BUILDING: return "Building  (Type:%d) ";
    case RTTI_BULLET: return "Bullet    (Type:%d) ";
    case RTTI_INFANTRY: return "Infantry  (Type:%d) ";
    case RTTI_OVERLAY: return "Overlay   (Type:%d) ";
    case RTTI_SMUDGE: return "Smudge    (Type:%d) ";
    case RTTI_TEMPLATE: return "Template  (Type:%d) ";
    case RTTI_TERRAIN: return "Terrain   (Type:%d) ";
    case RTTI_UNIT: return "Unit      (Type:%d) ";
    default: return nullptr;
    }
}

// The objects of a layer, each with its place, kind and owner, summed.
void List_Layer(std::FILE* out, const LayerClass& layer, uint32_t& crc)
{
    for (int j = 0; j < layer.Count(); ++j) {
        const ObjectClass* object = layer[j];
        if (object == nullptr) continue;
        // The number printed is the slot in the layer with empty slots counted: when slot 1 is
        // null the lines read Object 0, Object 2.
        std::fprintf(out, "Object %d: %x ", j, unsigned(object->Coord));
        if (const char* kind = Kind_Part(object->What_Am_I())) std::fprintf(out, kind, int(object->Type_Class().ID));
        const HouseTypeClass* owner = object->Owner() >= 0 ? HouseTypeClass::By_Index(object->Owner()) : nullptr;
        std::fprintf(out, "Owner: %s\n", owner != nullptr ? owner->Name() : "NONE");
        // Only the kind and the coordinate enter the sum; type and owner are just printed. The
        // kind is widened from a signed byte, so a kind of -1 at coordinate 0x100 adds 0xFF.
        Add_CRC(crc, uint32_t(int32_t(int8_t(object->What_Am_I()))) + object->Coord);
    }
}

// One house's objects of a heap: the heading, a line each and the partial
// sum on the debug screen.
template <class Heap, class Line>
void List_Heap(std::FILE* out, int number, int type, Heap& heap, const char* heading, const char* debug, Line line)
{
    std::fprintf(out, "-------------------- MULTI%d %s -------------------\n", number, heading);
    uint32_t crc = 0;
    for (int i = 0; i < heap.Count(); ++i) {
        const auto* object = heap.Active_Ptr(i);
        // The sum covers only objects owned by the house in type; number is merely its label in
        // the texts, counted from 1.
        if (object == nullptr || object->Owner() != type) continue;
        line(*object);
        // Coordinate and body facing are added as one value: 0x1000 with facing 0x20 gives 0x1020.
        // Mission, type and a unit's turret facing are left to the line function, so two machines
        // can show equal sums here and still differ in the file.
        Add_CRC(crc, object->Coord + object->PrimaryFacing.Current_Facing());
    }
    Debug_Screen_Printf("Multi%d %s:%x\n", number, debug, unsigned(crc));
}

}  // namespace

void Write_Sync_Report(const EventClass& event)
{
    Debug_Screen_Clear();
    Debug_Screen_Set_Cursor(0, 0);
    std::FILE* out = std::fopen(REPORT_NAME, "w");
    // Leaving here also skips the draw from SyncRandom further down, so the report moves that
    // sequence on only when the file could be opened.
    if (out == nullptr) return;

    for (int i = 0; i < 32; ++i) std::fprintf(out, "CRC[%d]=%x\n", i, unsigned(StateCRCRing[i]));

    // Looked up once for the three passes below. A null entry is a house that was not found, and
    // its number is left out, not reused: with only the first and third present the headings read
    // MULTI1 and MULTI3.
    HouseClass* houses[MULTI_HOUSES];
    for (int i = 0; i < MULTI_HOUSES; ++i) {
        houses[i] = HouseClass::Find_By_Type(HOUSE_MULTI1 + i);
        if (houses[i] == nullptr) continue;
        std::fprintf(out, "Multi%d: IsHuman:%d  Color:%s\n", i + 1, houses[i]->IsHuman ? 1 : 0,
                     Color_Name(houses[i]->ColorScheme));
    }
    for (int i = 0; i < MULTI_HOUSES; ++i) {
        if (houses[i] == nullptr) continue;
        List_Heap(out, i + 1, HOUSE_MULTI1 + i, Infantry, "INFANTRY", "Infantry", [out](const InfantryClass& o) {
            std::fprintf(out, "COORDINATE:%x   Facing:%d   Mission:%d   Type:%d\n", unsigned(o.Coord),
                         int(o.PrimaryFacing.Current_Facing()), int(o.Mission), int(o.Type_Class().ID));
        });
    }
    for (int i = 0; i < MULTI_HOUSES; ++i) {
        if (houses[i] == nullptr) continue;
        List_Heap(out, i + 1, HOUSE_MULTI1 + i, Units, "UNITS", "Units", [out](const UnitClass& o) {
            std::fprintf(out, "COORDINATE:%x   Facing:%d   Facing2:%d   Mission:%d   Type:%d\n", unsigned(o.Coord),
                         int(o.PrimaryFacing.Current_Facing()), int(o.TurretFacing.Current_Facing()), int(o.Mission),
                         int(o.Type_Class().ID));
        });
    }
    for (int i = 0; i < MULTI_HOUSES; ++i) {
        if (houses[i] == nullptr) continue;
        List_Heap(out, i + 1, HOUSE_MULTI1 + i, Buildings, "BUILDINGS", "Buildings", [out](const BuildingClass& o) {
            std::fprintf(out, "COORDINATE:%x   Facing:%d   Mission:%d   Type:%d\n", unsigned(o.Coord),
                         int(o.PrimaryFacing.Current_Facing()), int(o.Mission), int(o.Type_Class().ID));
        });
    }

    // One sum runs on through all three map layers. It goes back to 0 before the logic layer, so a
    // difference in one does not show in the other.
    uint32_t crc = 0;
    for (int layer = 0; layer < 3; ++layer) {
        std::fprintf(out, ">>>> MAP LAYER %d <<<<\n", layer);
        List_Layer(out, DisplayLayers[layer], crc);
    }
    Debug_Screen_Printf("Map Layers:%x\n", unsigned(crc));
    crc = 0;
    std::fprintf(out, ">>>> LOGIC LAYER <<<<\n");
    List_Layer(out, Logic, crc);
    Debug_Screen_Printf("Logic:%x\n", unsigned(crc));

    // Drawn once and kept, because a second call would move the generator on again. The screen
    // shows it in hexadecimal, the file in decimal.
    int random = CurrentScenario.SyncRandom.Next();
    Debug_Screen_Printf("Random Number:%x\n", unsigned(random));
    std::fprintf(out, "\nRandom Number:%d\n", random);
    Debug_Screen_Printf("My Frame:%d\n", int(Frame));
    std::fprintf(out, "My Frame:%d\n", int(Frame));

    std::fprintf(out, "Offending event:\n");
    std::fprintf(out, "Type:         %d\n", int(event.Type));
    std::fprintf(out, "Frame:        %d\n", int(event.Frame));
    std::fprintf(out, "ID:           %x\n", unsigned(event.ID));
    std::fprintf(out, "CRC:          %x\n", unsigned(event.Word_At(5)));
    // Two bytes joined low byte first: 0x34 at 9 and 0x12 at 10 give 0x1234, printed as 4660.
    std::fprintf(out, "CommandCount: %d\n", int(event.Byte_At(9) | event.Byte_At(10) << 8));
    std::fprintf(out, "Delay:        %d\n", int(event.Byte_At(11)));
    std::fclose(out);
}
