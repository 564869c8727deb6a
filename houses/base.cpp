#include "houses/base.h"

#include "buildings/building.h"

BaseClass BasePlan;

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
