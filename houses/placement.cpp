#include "houses/placement.h"

#include <algorithm>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "terrain/smudge.h"

namespace {

// A neighbour that lets a building stand next to it: for a wall or by a
// bib, a cell of the placing house; or one of its buildings that counts as
// base.
bool Is_Base_Neighbour(const BuildingTypeClass& type, CELL cell, int house)
{
    const CellClass& c = Map[cell];
    bool bib = false;
    if (c.SmudgeType != CELL_SMUDGE_NONE) {
        const SmudgeTypeClass* smudge = SmudgeTypeClass::From_Index(c.SmudgeType);
        bib = smudge != nullptr && smudge->IsBib;
    }
    if ((type.IsWall || bib) && c.OwnerHouse == house) return true;
    const TechnoClass* techno = c.Techno_At_Point(0, 0);
    if (techno == nullptr || techno->What_Am_I() != RTTI_BUILDING) return false;
    const BuildingClass* building = static_cast<const BuildingClass*>(techno);
    return building->Owner() == house && building->Class->IsBaseNormal;
}

}  // namespace

bool Passes_Proximity_Check(const ObjectTypeClass* type, CELL cell, const HouseClass* house, const int16_t* footprint)
{
    if (type == nullptr || type->What_Am_I() != RTTI_BUILDINGTYPE) return true;
    if (house == nullptr || cell < 0) return false;
    const BuildingTypeClass& building = *static_cast<const BuildingTypeClass*>(type);
    if (footprint == nullptr) footprint = building.Occupied_Cells(false);
    const int owner = house->Type_Number();

    if (building.Adjacent == 1) {
        // Next to the base: a neighbour of the footprint, or a neighbour's
        // own side neighbour.
        for (const int16_t* offset = footprint; *offset != REFRESH_EOL; ++offset) {
            CELL spot = CELL(cell + *offset);
            if (!Map.In_Playfield(spot)) return false;
            for (int facing = 0; facing < 8; ++facing) {
                CELL next = Adjacent_Cell(spot, facing);
                if (!Map.In_Playfield(next)) continue;
                if (Is_Base_Neighbour(building, next, owner)) return true;
                for (int side = 0; side < 8; side += 2) {
                    CELL beyond = Adjacent_Cell(next, side);
                    if (Map.In_Playfield(beyond) && Is_Base_Neighbour(building, beyond, owner)) return true;
                }
            }
        }
        return false;
    }

    // Within reach of a building of the base, measured from the cell the
    // footprint is held by (its middle, as the cursor holds it).
    int width = 1;
    int height = 1;
    for (const int16_t* offset = footprint; *offset != REFRESH_EOL; ++offset) {
        width = std::max(width, (*offset % 128) + 1);
        height = std::max(height, (*offset / 128) + 1);
    }
    CELL middle = CELL(cell + width / 2 + (height / 2) * 128);
    if (middle < 0 || middle >= MAP_CELL_TOTAL) return false;
    COORDINATE here = Cell_Center_Coord(middle);
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* base = Buildings.Active_Ptr(i);
        if (base == nullptr || !base->IsActive || base->IsInLimbo) continue;
        const HouseClass* base_house = base->House;
        if (base_house != house) continue;
        const BuildingTypeClass& kind = *base->Class;
        if (!kind.IsBaseNormal) continue;
        int reach = Distance_Between(base->Center_Coord(), here) / 256 - (kind.Width() + kind.Height()) / 2;
        if (building.Adjacent >= reach) return true;
    }
    return false;
}
