#include "houses/base.h"

#include "buildings/building.h"
#include "editor/mapedit.h"
#include "model/coord.h"

BaseClass BasePlan;

BuildingClass* BaseClass::Get_Building(int index) const
{
    if (index < 0 || index >= Nodes.Count()) return nullptr;
    const BaseNodeClass& node = Nodes[index];
    if (!Map.Is_Valid_Cell(node.Cell)) return nullptr;
    const CellClass& cell = Map[node.Cell];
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
        if (Nodes[index] == wanted) return &Nodes[index];
    }
    return nullptr;
}
