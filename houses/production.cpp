// The player's production orders as the command events carry them out: the
// factory of a kind started, held, abandoned and its object placed, the
// placement cursor started for a finished building, a wall sold. Orders come from peers and recordings as well as from this
// machine, so each asks first whether the house may do what it names.
#include <cstdint>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/detach.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "houses/placement.h"
#include "model/coord.h"
#include "model/target.h"
#include "model/techno.h"
#include "shell/gameassert.h"
#include "shell/select.h"
#include "shell/shapedraw.h"
#include "shell/soundfx.h"
#include "shell/speech.h"
#include "terrain/overlay.h"
#include "units/infantry.h"
#include "units/vessel.h"

namespace {

constexpr int VOX_DEPLOY_REFUSED = 6;  // "NODEPLY1"

bool Is_Building_Kind(RTTIType kind) { return kind == RTTI_BUILDING || kind == RTTI_BUILDINGTYPE; }

// The local placement cursor and what it waits to place are given up.
void Cancel_Pending_Placement()
{
    Map.PendingObjectPtr = nullptr;
    Map.PendingObject = nullptr;
    Map.PendingHouse = -1;
    Map.Set_Cursor_Shape(nullptr);
}

}  // namespace

bool HouseClass::May_Produce(const TechnoTypeClass* type) const
{
    GAME_ASSERT(IsActive);
    if (type == nullptr) return false;
    if (Aircraft_Limit_Reached(type->What_Am_I(), type->ID)) return false;
    // The test the sidebar offers its icons by: a building of the house on
    // the map makes the kind, and the house may build the type as that
    // building's side; dogs come from kennels only, and only dogs do.
    bool dog = type->What_Am_I() == RTTI_INFANTRYTYPE && static_cast<const InfantryTypeClass*>(type)->IsCanine;
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* building = Buildings.Active_Ptr(i);
        const HouseClass* owner = building->House;
        if (!building->IsActive || building->IsInLimbo || owner != this || !building->Class.Is_Valid()) continue;
        if (building->Class->ProductKind != type->What_Am_I()) continue;
        if (type->What_Am_I() == RTTI_INFANTRYTYPE && dog != (building->Class->ID == BUILDING_KENNEL)) continue;
        if (Can_Build(type, building->ActLike)) return true;
    }
    return false;
}

int HouseClass::Start_Production(RTTIType kind, int type_number)
{
    GAME_ASSERT(IsActive);
    const TechnoTypeClass* type = Techno_Type_Of(kind, type_number);
    if (type == nullptr || !May_Produce(type)) return 3;

    FactoryClass* factory = Get_Factory(kind);
    if (factory == nullptr) {
        factory = new FactoryClass;
        if (factory == nullptr) return 3;
        if (!factory->Set(type, this)) {
            delete factory;
            return 3;
        }
        Set_Factory(kind, factory);
    } else {
        // One production of a kind at a time; one on hold resumes only
        // what it was making.
        const TechnoClass* held = factory->Get_Object();
        if (factory->Is_Running() || held == nullptr || &held->Techno_Type_Class() != type) return 3;
    }
    // A house that cannot pay the first share keeps the factory prepared;
    // the order may be given again.
    factory->Start();
    // The player's icon shows the production from now on.
    if (this == PlayerPtr) Map.Link_Factory(factory, kind, type_number);
    return 0;
}

int HouseClass::Hold_Production(RTTIType kind)
{
    GAME_ASSERT(IsActive);
    FactoryClass* factory = Get_Factory(kind);
    if (factory == nullptr) return 3;
    factory->Suspend();
    if (this == PlayerPtr) Map.Flag_Strips_To_Redraw();
    return 0;
}

int HouseClass::Abandon_Production(RTTIType kind)
{
    GAME_ASSERT(IsActive);
    FactoryClass* factory = Get_Factory(kind);
    if (factory == nullptr) return 3;
    // A building waiting for its cell goes with its factory, cursor and all.
    if (this == PlayerPtr) Map.Abandon_Production(kind, factory);
    if (this == PlayerPtr && Is_Building_Kind(kind)) Cancel_Pending_Placement();
    factory->Abandon();
    Set_Factory(kind, nullptr);
    delete factory;
    return 0;
}

bool HouseClass::Place_Produced_Object(RTTIType kind, int cell)
{
    GAME_ASSERT(IsActive);
    FactoryClass* factory = Get_Factory(kind);
    if (factory == nullptr || !factory->Has_Completed() || factory->Get_Object() == nullptr) return true;
    TechnoClass* object = factory->Get_Object();
    bool building = object->What_Am_I() == RTTI_BUILDING;

    if (cell != -1) {
        // Only a building takes a cell, and only one near the base.
        BuildingClass* builder = building ? object->Find_Factory() : nullptr;
        bool near = building && Passes_Proximity_Check(&object->Techno_Type_Class(), CELL(cell), this,
                                                       object->Occupy_List());
        if (builder == nullptr || !near) {
            if (building && this == PlayerPtr) Speak(VOX_DEPLOY_REFUSED);
            return false;
        }
        builder->Transmit_Message(RADIO_HELLO, object);
        if (!object->Unlimbo(Cell_Center_Coord(CELL(cell)), 0)) {
            if (this == PlayerPtr) Speak(VOX_DEPLOY_REFUSED);
            int32_t dummy = 0;
            builder->Transmit_Message_With_Param(RADIO_OVER_OUT, dummy);
            return false;
        }
        factory->Completed();
        Abandon_Production(kind);
        if (this == PlayerPtr) {
            Play_Sound_Effect(Sound_Effect_By_Name("PLACBLDG"));
            Cancel_Pending_Placement();
        }
        return true;
    }

    // Out of the building that made it; a building leaves no factory so.
    BuildingClass* builder = building ? nullptr : object->Find_Factory();
    // A helipad holds its helicopter in radio contact for as long as it
    // stands there: with every pad taken, one of them still lets a new
    // aircraft in, which then comes over the map's edge.
    if (builder == nullptr && object->What_Am_I() == RTTI_AIRCRAFT) builder = object->Find_Factory(true);
    // Only an object that has left counts: one the building asks to offer
    // again stays finished here.
    if (builder == nullptr || builder->Exit_Object(object) != EXIT_DONE) return false;
    int type = object->Techno_Type_Class().ID;
    RTTIType made = object->What_Am_I();
    factory->Completed();
    Abandon_Production(kind);
    switch (made) {
    case RTTI_AIRCRAFT: LastBuiltAircraft = int8_t(type); break;
    case RTTI_INFANTRY: LastBuiltInfantry = int8_t(type); break;
    case RTTI_UNIT: LastBuiltUnit = int8_t(type); break;
    case RTTI_VESSEL: LastBuiltVessel = int8_t(type); break;
    default: break;
    }
    HasBuiltSomething = 1;
    return true;
}

bool HouseClass::Start_Placement(BuildingClass* builder, BuildingClass* building)
{
    GAME_ASSERT(IsActive);
    if (this != PlayerPtr || Map.PendingObjectPtr != nullptr || builder == nullptr || building == nullptr) return false;
    Unselect_All();
    Map.Repair_Mode_Control(0);
    Map.Sell_Mode_Control(0);
    Map.PendingObjectPtr = building;
    Map.PendingObject = &building->Type_Class();
    Map.PendingHouse = int8_t(Class.ID);
    // The cursor covers every cell the building will need, its bib too:
    // a square drawn clear where the bib cannot lie would promise a spot
    // the placement then refuses.
    Map.Set_Cursor_Shape(building->Occupy_List(true));
    Map.Set_Cursor_Pos(Cell_Of_Coord(builder->Center_Coord()));
    builder->Mark_On_Map(MARK_REDRAW);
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
