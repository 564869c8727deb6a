// The base plan of a computer house: the buildings, in order, that it
// builds its base from, read from the scenario's [Base] section.
#pragma once

#include <cstdint>

#include "model/vector.h"

class BuildingClass;
class INIClass;

// One planned building: its type and the cell of its top-left corner.
struct BaseNodeClass {
    uint8_t Type = 0;
    int16_t Cell = 0;

    bool operator==(const BaseNodeClass& other) const { return Type == other.Type && Cell == other.Cell; }
    bool operator!=(const BaseNodeClass& other) const { return !(*this == other); }
};

class BaseClass {
public:
    // No house and no buildings (a scenario is cleared).
    void Clear()
    {
        House = -1;
        Nodes.Clear();
    }

    // The first node of the building's type at the cell of its corner;
    // null when the plan has none (or for no building).
    BaseNodeClass* Get_Node(const BuildingClass* building);

    // The [Base] section. The plan's nodes are not read or written yet:
    // the reader leaves the plan empty and the writer leaves the section as
    // the file has it.
    void Read_Scenario_Section(INIClass& /*ini*/) {}
    void Write_Scenario_Section(INIClass& /*ini*/) {}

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
    int8_t House = -1;  // the house type number the plan is for, -1 none
};

// The scenario's one base plan.
extern BaseClass BasePlan;
