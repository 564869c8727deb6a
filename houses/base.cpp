/*
 * Turns the base plan to and from scenario text and saved bytes, and matches its nodes against the
 * buildings on the map. Both inputs pass range checks before a node enters the shared list, but
 * scenario text drops bad entries one by one while a saved record is refused as a whole. Both also
 * append, so an old plan has to be cleared first. Whether a node is built is stored nowhere: it is
 * looked up on the map at each question, which is how a destroyed building comes up for building
 * again.
 */
#include "houses/base.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/pipe.h"
#include "library/straw.h"
#include "model/coord.h"
#include "model/qvini.h"
#include "net/session.h"
#include "platform/debug.h"

// Starts with house 255, which matches no house in Choose_Building until a scenario or saved game
// names one.
BaseClass BasePlan;

namespace {

const char SECTION[] = "Base";

// The index a node key names: exactly the three (or more) digits "%03d"
// makes of it; -1 for any other key.
int Node_Key_Index(const char* key)
{
    if (key == nullptr) return -1;
    size_t length = std::strlen(key);
    // At most nine digits keeps the number within an int, so atoi cannot overflow.
    if (length < 3 || length > 9) return -1;
    for (size_t i = 0; i < length; ++i) {
        if (key[i] < '0' || key[i] > '9') return -1;
    }
    int index = std::atoi(key);
    char again[16];
    // Printing the number again leaves one spelling per index: "007" gives 7 and passes, "0007"
    // also gives 7 but prints as "007" and is refused. The reader relies on this when it rebuilds
    // the key from the index.
    std::snprintf(again, sizeof again, "%03d", index);
    return std::strcmp(again, key) == 0 ? index : -1;
}

// A decimal number with nothing else around it but blanks.
bool Decimal(const char* text, long& value)
{
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older error would look like a bad
    // number.
    errno = 0;
    value = std::strtol(text, &end, 10);
    if (end == text || errno != 0) return false;
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0';
}

// Takes a long so that the range is tested before the cell is narrowed to 16 bits.
bool Is_Map_Cell(long cell) { return cell >= 0 && cell < MAP_CELL_TOTAL; }

void Put_U32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(value >> (8 * i));
}

uint32_t Get_U32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

}  // namespace

void BaseClass::Read_Scenario_Section(const QVINIClass& ini)
{
    // Without a named house the plan is the player's; in a network game
    // each machine has another local player, so there it is nobody's.
    const bool network = Session.Type >= GAME_MODEM && Session.Type <= GAME_INTERNET;
    House = PlayerPtr != nullptr && !network ? uint8_t(PlayerPtr->Type_Number()) : NO_HOUSE;
    // The house set above serves as the default here, so it has to be settled first. It stands
    // even when the count below ends the reading.
    House = uint8_t(ini.Get_House_Type(SECTION, "Player", House));
    int count = ini.Get_Int(SECTION, "Count", 0);
    if (count <= 0) return;

    // A count may say more than the file holds: only the node keys present
    // are read, in index order.
    std::vector<int> indexes;
    int entries = ini.Entry_Count(SECTION);
    for (int entry = 0; entry < entries; ++entry) {
        int index = Node_Key_Index(ini.Get_Entry(SECTION, entry));
        // With a count of 3 and the keys 000, 002 and 005, the indexes 0 and 2 are kept.
        if (index >= 0 && index < count) indexes.push_back(index);
    }
    std::sort(indexes.begin(), indexes.end());
    // unique drops only neighbouring equals, so it depends on the sort; a key listed twice would
    // otherwise add its node twice.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());

    for (int index : indexes) {
        char key[16];
        std::snprintf(key, sizeof key, "%03d", index);
        char value[129] = {};
        ini.Get_String(SECTION, key, "", value, sizeof value);
        char* comma = std::strchr(value, ',');
        if (comma == nullptr) {
            platform::Debug_Printf("[%s] %s skipped: \"%s\" names no cell\n", SECTION, key, value);
            continue;
        }
        *comma = '\0';
        int type = BuildingTypeClass::Type_From_Name(value);
        if (type < 0 || type >= BUILDING_COUNT) {
            platform::Debug_Printf("[%s] %s skipped: unknown building type %s\n", SECTION, key, value);
            continue;
        }
        long cell = 0;
        if (!Decimal(comma + 1, cell) || !Is_Map_Cell(cell)) {
            platform::Debug_Printf("[%s] %s skipped: cell %s is off the map\n", SECTION, key, comma + 1);
            continue;
        }
        BaseNodeClass node;
        node.Type = uint8_t(type);
        node.Cell = int16_t(cell);
        // When the list cannot take another node, reading stops and the nodes added so far stay.
        if (!Nodes.Add(node)) return;
    }
}

void BaseClass::Write_Scenario_Section(QVINIClass& ini) const
{
    ini.Clear(SECTION);
    if (House == NO_HOUSE) return;
    ini.Put_House_Type(SECTION, "Player", House);
    // Only nodes of a building type can be named; the keys stay consecutive.
    int count = 0;
    for (int i = 0; i < Nodes.Count(); ++i) {
        if (BuildingTypeClass::Type_By_Index(Nodes[i].Type) != nullptr) ++count;
    }
    // The count must equal the keys written below, since the reader ignores any key at or above
    // it. Of three nodes whose second has no known type, the count is 2 and the keys are 000 and
    // 001.
    ini.Put_Int(SECTION, "Count", count);
    int written = 0;
    for (int i = 0; i < Nodes.Count(); ++i) {
        const BuildingTypeClass* type = BuildingTypeClass::Type_By_Index(Nodes[i].Type);
        if (type == nullptr) continue;
        char key[16];
        char value[64];
        std::snprintf(key, sizeof key, "%03d", written++);
        std::snprintf(value, sizeof value, "%s,%d", type->IniName, int(Nodes[i].Cell));
        ini.Put_String(SECTION, key, value);
    }
}

bool BaseClass::Save(PipeClass& pipe) const
{
    uint8_t head[9];
    Put_U32(head, SAVE_MARKER);
    head[4] = House;
    Put_U32(head + 5, uint32_t(Nodes.Count()));
    pipe.Put(head, sizeof head);
    for (int i = 0; i < Nodes.Count(); ++i) {
        const uint16_t cell = uint16_t(Nodes[i].Cell);
        // Low byte first: cell 300 is stored as 44, 1, because 1 * 256 + 44 = 300.
        const uint8_t bytes[3] = {Nodes[i].Type, uint8_t(cell), uint8_t(cell >> 8)};
        pipe.Put(bytes, sizeof bytes);
    }
    return true;
}

bool BaseClass::Load(StrawClass& straw)
{
    uint8_t head[9];
    if (straw.Get(head, 4) != 4 || Get_U32(head) != SAVE_MARKER) return false;
    if (straw.Get(head + 4, 1) != 1) return false;
    const uint8_t house = head[4];
    if (house >= HOUSE_COUNT && house != NO_HOUSE) return false;
    if (straw.Get(head + 5, 4) != 4) return false;
    const int32_t count = int32_t(Get_U32(head + 5));
    // Checked before the vector is sized, so a damaged count cannot ask for a huge allocation. A
    // stored value of 2^31 or more turns negative here and is refused too.
    if (count < 0 || count > MOST_SAVED_NODES) return false;

    // Every node is checked before the plan takes any.
    std::vector<BaseNodeClass> loaded(static_cast<size_t>(count));
    for (BaseNodeClass& node : loaded) {
        uint8_t bytes[3];
        if (straw.Get(bytes, 3) != 3) return false;
        node.Type = bytes[0];
        node.Cell = int16_t(uint16_t(bytes[1] | bytes[2] << 8));
        // The cell is signed: the bytes 255, 255 read as -1, which fails the map test.
        if (node.Type >= BUILDING_COUNT || !Is_Map_Cell(node.Cell)) return false;
    }
    for (const BaseNodeClass& node : loaded) {
        if (!Nodes.Add(node)) return false;
    }
    // Set only after the nodes are in, so a refused record leaves the former house in place.
    House = house;
    return true;
}

BuildingClass* BaseClass::Get_Building(int index) const
{
    if (index < 0 || index >= Nodes.Count()) return nullptr;
    const BaseNodeClass& node = Nodes[index];
    if (!Map.Is_Valid_Cell(node.Cell)) return nullptr;
    const CellClass& cell = Map[node.Cell];
    // Room for the cell's own building and each overlapper; empty slots are passed over in the
    // loop.
    ObjectClass* candidates[1 + OVERLAPPER_COUNT];
    int count = 0;
    candidates[count++] = cell.Building_Here();
    for (ObjectClass* overlapper : cell.Overlapper) candidates[count++] = overlapper;
    for (int i = 0; i < count; ++i) {
        ObjectClass* object = candidates[i];
        if (object == nullptr || object->What_Am_I() != RTTI_BUILDING) continue;
        BuildingClass* building = static_cast<BuildingClass*>(object);
        // A building whose other cells merely cover the node's cell is not
        // the node's.
        if (Cell_Of_Coord(building->Coord) != node.Cell) continue;
        if (building->Class.Is_Valid() && building->Class->ID == node.Type) return building;
    }
    return nullptr;
}

const BaseNodeClass* BaseClass::Next_Buildable(int type) const
{
    for (int i = 0; i < Nodes.Count(); ++i) {
        if (type != -1 && Nodes[i].Type != type) continue;
        // Asked afresh for each node, so an earlier node whose building was lost comes before
        // later unbuilt ones.
        if (!Is_Built(i)) return &Nodes[i];
    }
    return nullptr;
}

BaseNodeClass* BaseClass::Get_Node(const BuildingClass* building)
{
    if (building == nullptr || !building->Class.Is_Valid()) return nullptr;
    BaseNodeClass wanted;
    wanted.Type = uint8_t(building->Class->ID);
    wanted.Cell = Cell_Of_Coord(building->Coord);
    for (int index = 0; index < Nodes.Count(); ++index) {
        // The pointer leads into the plan itself, so a change through it changes the plan.
        if (Nodes[index] == wanted) return &Nodes[index];
    }
    return nullptr;
}

BaseNodeClass* BaseClass::Node_At(int cell)
{
    for (int index = 0; index < Nodes.Count(); ++index) {
        if (Nodes[index].Cell == cell) return &Nodes[index];
    }
    return nullptr;
}
