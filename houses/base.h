// The base plan of a computer house: the buildings, in order, that it
// builds its base from, read from the scenario's [Base] section and kept in
// saved games.
#pragma once

#include <cstdint>

#include "model/vector.h"

class BuildingClass;
class PipeClass;
class QVINIClass;
class StrawClass;

// One planned building: its type and the cell of its top-left corner, three
// bytes in this order.
struct __attribute__((packed)) BaseNodeClass {
    uint8_t Type = 0;
    int16_t Cell = 0;

    bool operator==(const BaseNodeClass& other) const { return Type == other.Type && Cell == other.Cell; }
    bool operator!=(const BaseNodeClass& other) const { return !(*this == other); }
};
static_assert(sizeof(BaseNodeClass) == 3);

class BaseClass {
public:
    static constexpr uint8_t NO_HOUSE = 255;
    // The saved record starts with this value.
    static constexpr uint32_t SAVE_MARKER = 29;
    // The most nodes a saved plan may hold: one a cell.
    static constexpr int32_t MOST_SAVED_NODES = 16384;

    // No house and no buildings (a scenario is cleared).
    void Clear()
    {
        House = NO_HOUSE;
        Nodes.Clear();
    }

    // The first node of the building's type at the cell of its corner;
    // null when the plan has none (or for no building).
    BaseNodeClass* Get_Node(const BuildingClass* building);
    bool Is_Node(const BuildingClass* building) { return Get_Node(building) != nullptr; }
    // The first node at the cell, of any type; null for none.
    BaseNodeClass* Node_At(int cell);

    // The [Base] section: "Player" names the house (the player's when
    // absent), "Count" the number of nodes, and keys "000", "001", ... hold
    // "type,cell". The file is outside input: only the node keys it has
    // below the count are read, and a node without a comma, of no known
    // building type or off the map is skipped with a message. Writing
    // replaces the section, and a plan of no house leaves none.
    void Read_Scenario_Section(const QVINIClass& ini);
    void Write_Scenario_Section(QVINIClass& ini) const;

    // The saved record: the marker, the house byte, the 32-bit node count
    // and three bytes a node (type, cell), little-endian. Loading appends
    // the nodes; it refuses, changing nothing, a record that is short, has
    // another marker, a house that is none of the twenty (or no house), a
    // count outside 0..16384, or a node of no building type or off the map.
    bool Save(PipeClass& pipe) const;
    bool Load(StrawClass& straw);

    // The building standing with its corner on the node's cell and of the
    // node's type; null when there is none (or no such node).
    BuildingClass* Get_Building(int index) const;
    bool Is_Built(int index) const { return Get_Building(index) != nullptr; }
    // The first node, in plan order, of the building type (-1: of any type)
    // whose building is not standing; null for none.
    const BaseNodeClass* Next_Buildable(int type = -1) const;

    // The nodes in plan order; a destroyed building of the plan's house
    // that its owner may rebuild adds its own.
    DynamicVectorClass<BaseNodeClass> Nodes;
    uint8_t House = NO_HOUSE;  // the house type number the plan is for
};

// The scenario's one base plan.
extern BaseClass BasePlan;
