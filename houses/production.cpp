// The player's production orders as the command events carry them out: the
// factory of a kind started, held, abandoned and its object placed, a
// special weapon fired, a wall sold. Factories do not advance yet and the
// special weapons do not fire, so those orders find nothing to act on; the
// wall sale is whole.
#include <cstdint>

#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/detach.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/target.h"
#include "shell/gameassert.h"
#include "shell/soundfx.h"
#include "terrain/overlay.h"

int HouseClass::Start_Production(RTTIType kind, int /*type*/)
{
    GAME_ASSERT(IsActive);
    // A factory that cannot produce is never started: nothing begins.
    (void)kind;
    return 3;
}

int HouseClass::Hold_Production(RTTIType kind)
{
    GAME_ASSERT(IsActive);
    return Get_Factory(kind) != nullptr ? 0 : 3;
}

void HouseClass::Abandon_Production(RTTIType kind)
{
    GAME_ASSERT(IsActive);
    FactoryClass* factory = Get_Factory(kind);
    if (factory == nullptr) return;
    Set_Factory(kind, nullptr);
    delete factory;
}

bool HouseClass::Place_Produced_Object(RTTIType kind, int /*cell*/)
{
    GAME_ASSERT(IsActive);
    const FactoryClass* factory = Get_Factory(kind);
    // Nothing is waiting: done at once. A waiting object cannot be placed
    // until factories finish objects, so the order may be given again.
    return factory == nullptr || factory->Get_Object() == nullptr;
}

bool HouseClass::Place_Special_Blast(int /*weapon*/, int /*cell*/)
{
    GAME_ASSERT(IsActive);
    return true;
}

void HouseClass::Sell_Wall_Cell(int cell)
{
    GAME_ASSERT(IsActive);
    if (cell <= 0 || cell >= MAP_CELL_TOTAL) return;
    CellClass& where = Map[CELL(cell)];
    if (where.OverlayType == 255 || where.OwnerHouse != Class.ID) return;
    const OverlayTypeClass* overlay = OverlayTypeClass::From_Index(where.OverlayType);
    if (overlay == nullptr || !overlay->IsWall) return;
    // Each wall the player can build is a building type of its own; its
    // sale gives back half of what that building costs.
    static const int wall_building[5] = {37, 38, 39, 40, 41};
    int refund = 0;
    if (where.OverlayType < 5) {
        const BuildingTypeClass* wall = BuildingTypeClass::Type_By_Index(wall_building[where.OverlayType]);
        if (wall != nullptr) refund = wall->Build_Cost() / 2;
    }
    if (this == PlayerPtr) Play_Sound_Effect(Sound_Effect_By_Name("CASHTURN"));
    Refund_Money(refund);
    where.OverlayType = 255;
    where.OverlayData = 0;
    where.OwnerHouse = -1;
    where.Recalc_Land_Type();
    where.Update_Wall_Connections();
    where.Redraw_Objects();
    Detach_From_All(Cell_As_Target(CELL(cell)));
}
