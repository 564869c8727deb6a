// The player's orders to a building: what a selected building offers under
// the mouse (attack for a defence, primary for a factory clicked on itself,
// a move for the construction yard, which packs up) and the orders it gives
// for a click. Nothing acts here: every order becomes a command event that
// each machine of a game executes on the same frame.
#include "buildings/building.h"
#include "buildings/buildingpriv.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "model/target.h"
#include "shell/event.h"
#include "shell/gameassert.h"
#include "shell/rules.h"

using namespace building_detail;

namespace {


bool Is_Kennel(const BuildingClass* building)
{
    return building->Class.Is_Valid() && building->Class->ID == BUILDING_KENNEL;
}

// Whether another building of the same owner makes infantry of the same
// sort: dogs for a kennel, soldiers for a barracks.
bool Has_Infantry_Partner(const BuildingClass* building)
{
    bool kennel = Is_Kennel(building);
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* other = Buildings.Active_Ptr(i);
        if (other == nullptr || other == building || !other->Class.Is_Valid()) continue;
        if (other->Owner() != building->Owner()) continue;
        if (kennel) {
            if (Is_Kennel(other)) return true;
        } else if (other->Class->ProductKind == RTTI_INFANTRYTYPE && !Is_Kennel(other)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool BuildingClass::Can_Player_Move() const
{
    GAME_ASSERT(IsActive);
    return Class.Is_Valid() && Class->ID == BUILDING_FACT;
}

ActionType BuildingClass::Action_On_Object(ObjectClass* object) const
{
    GAME_ASSERT(IsActive);
    ActionType action = TechnoClass::Action_On_Object(object);
    const BuildingTypeClass& type = *Class;
    switch (action) {
        case ACTION_SELF: {
            // Only a factory that could become its house's primary one.
            RTTIType kind = type.ProductKind;
            if (kind == RTTI_NONE) return ACTION_NONE;
            HouseClass* house = House;
            if (house == nullptr || house != PlayerPtr) return ACTION_NONE;
            const int32_t* factories = house->Factory_Counter(kind);
            if (factories == nullptr || *factories < 2) return ACTION_NONE;
            if (kind == RTTI_INFANTRY || kind == RTTI_INFANTRYTYPE) {
                return Has_Infantry_Partner(this) ? ACTION_SELF : ACTION_NONE;
            }
            return ACTION_SELF;
        }
        case ACTION_ATTACK:
            if (type.ID == BUILDING_SAM || type.ID == BUILDING_AGUN) return ACTION_NONE;
            if (!In_Range_Of_Object(object, 0)) return ACTION_NONE;
            return ACTION_ATTACK;
        case ACTION_MOVE: return ACTION_NONE;
        default: return action;
    }
}

ActionType BuildingClass::Action_On_Cell(CELL cell) const
{
    GAME_ASSERT(IsActive);
    ActionType action = TechnoClass::Action_On_Cell(cell);
    const BuildingTypeClass& type = *Class;
    switch (action) {
        case ACTION_MOVE: return type.ID == BUILDING_FACT && Rules.IsMCVDeploy ? ACTION_MOVE : ACTION_NONE;
        case ACTION_ATTACK: {
            // Only a weapon whose shot cannot be seen fires at bare ground.
            const WeaponTypeClass* weapon = type.Primary;
            if (weapon == nullptr || (weapon->Projectile != nullptr && weapon->Projectile->IsInviso)) {
                return ACTION_ATTACK;
            }
            return ACTION_NONE;
        }
        default: return action;
    }
}

void BuildingClass::Order_On_Object(ActionType action, ObjectClass* object)
{
    GAME_ASSERT(IsActive);
    switch (action) {
        case ACTION_ATTACK:
            if (object != nullptr) Player_Assign_Mission(MISSION_ATTACK, As_Target(object), TARGET_NONE);
            break;
        case ACTION_SELF:
            if (Class->ProductKind != RTTI_NONE) OutList.Add(EventClass(EventClass::PRIMARY, As_Target(this)));
            break;
        default: break;
    }
}

void BuildingClass::Order_On_Cell(ActionType action, CELL cell)
{
    GAME_ASSERT(IsActive);
    switch (action) {
        case ACTION_ATTACK: Player_Assign_Mission(MISSION_ATTACK, Cell_As_Target(cell), TARGET_NONE); break;
        case ACTION_MOVE:
            if (Class->ID != BUILDING_FACT || cell < 0 || cell >= MAP_CELL_TOTAL) break;
            // Where to drive, then the sale that packs the yard up: each
            // event is queued on its own, so a full ring may take only the
            // first.
            OutList.Add(EventClass(EventClass::ARCHIVE, As_Target(this), Build_Target(RTTI_CELL, uint32_t(cell))));
            OutList.Add(EventClass(EventClass::SELL, As_Target(this)));
            break;
        default: break;
    }
}
