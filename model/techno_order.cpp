// The player's orders to combat objects: what a selected object would do
// with the object or cell under the mouse, and the order turned into a
// command event that every machine carries out on the same frame.
#include "buildings/building.h"
#include "display/display.h"
#include "editor/mapedit.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "library/keyboard.h"
#include "model/techno.h"
#include "shell/event.h"
#include "shell/gameassert.h"
#include "shell/rules.h"
#include "shell/select.h"
#include "terrain/overlay.h"
#include "ui/options.h"
#include "units/infantry.h"

namespace {

// Either of an order's two keys will do. They are read at the moment of the call, so the same
// object under the mouse can give a different action from one call to the next.
bool Either_Down(int32_t first, int32_t second) { return Is_Key_Down(first) || Is_Key_Down(second); }

bool Force_Move_Held() { return Either_Down(PlayerOptions.KeyForceMove1, PlayerOptions.KeyForceMove2); }
bool Force_Attack_Held() { return Either_Down(PlayerOptions.KeyForceAttack1, PlayerOptions.KeyForceAttack2); }
bool Select_Held() { return Either_Down(PlayerOptions.KeySelect1, PlayerOptions.KeySelect2); }
bool Queue_Move_Held() { return Either_Down(PlayerOptions.KeyQueueMove1, PlayerOptions.KeyQueueMove2); }

// A coordinate off the map counts as zone 0, so it matches any other place whose zone is 0 instead
// of failing.
uint8_t Zone_Of(COORDINATE coord)
{
    CELL cell = Cell_Of_Coord(coord);
    return Map.Is_Valid_Cell(cell) ? Map[cell].ZoneNumber : 0;
}

}  // namespace

// Only answers what an order would be; nothing is changed or sent. The first test that matches
// wins, so the order of the tests is the priority: the object itself, the modifier keys, attack,
// then selection.
ActionType TechnoClass::Action_On_Object(ObjectClass* object) const
{
    GAME_ASSERT(IsActive);
    if (object == nullptr) return ACTION_NONE;

    // Only the local player's objects do more than get selected.
    bool control = House.Is_Valid() && House->IsPlayerControl;
    bool force_move = Force_Move_Held();
    bool force_attack = Force_Attack_Held();

    if (object == this && CurrentObject.Count() == 1 && control) return ACTION_SELF;
    // Both keys together must be tested before force-move alone, or the next line would turn every
    // guard-area order into a plain move.
    if (force_attack && force_move && control && Can_Player_Move() && Can_Player_Fire()) return ACTION_GUARD_AREA;
    if (force_move && control && Can_Player_Move()) return ACTION_MOVE;
    if (control && !IsOnLoan && Select_Held()) return ACTION_TOGGLE_SELECT;

    const TechnoTypeClass& type = Techno_Type_Class();
    // Without the force-attack key an ally never gets past this test. With it, allies and objects
    // that are not normally targetable can be attacked too.
    if (control && (force_attack || !House->Is_Ally(object))) {
        bool attackable = force_attack || object->Type_Class().IsTargetable ||
                          (Rules.IsTreeTarget && object->What_Am_I() == RTTI_TERRAIN);
        // Infantry pass even with no primary weapon, so that an unarmed infiltrator can still be
        // sent at a building.
        bool armed = type.Primary != nullptr || What_Am_I() == RTTI_INFANTRY;
        bool in_range = In_Range_Of_Object(object, 0);
        if (attackable && armed && (Can_Player_Move() || in_range)) {
            // A target already in range needs no path, so this comes before the zone test: a tank
            // may fire across water at what it could never drive to.
            if (in_range) return ACTION_ATTACK;
            if (What_Am_I() == RTTI_INFANTRY && static_cast<const InfantryTypeClass&>(type).Infiltrate &&
                object->What_Am_I() == RTTI_BUILDING &&
                static_cast<const BuildingTypeClass&>(object->Type_Class()).IsCapturable) {
                return ACTION_ATTACK;
            }
            if (!Can_Player_Move()) return ACTION_NONE;
            // A ground unit cannot reach what lies beyond water or cliffs.
            if (Zone_Of(Center_Coord()) != Zone_Of(object->Center_Coord()) && What_Am_I() != RTTI_INFANTRY &&
                type.MovementKind != SPEED_WINGED) {
                return ACTION_NONE;
            }
            return ACTION_ATTACK;
        }
    }

    // An enemy object that the attack tests passed over, such as one out of range of an armed
    // object that cannot move, gives no action here rather than a selection.
    if (Is_Weapon_Equipped() && control && object->Owner() != Owner()) return ACTION_NONE;
    if (!(IsOnLoan && IsOwnedByPlayer) && object->Type_Class().IsSelectable && !object->IsSelected) {
        return ACTION_SELECT;
    }
    return ACTION_NONE;
}

ActionType TechnoClass::Action_On_Cell(CELL cell) const
{
    GAME_ASSERT(IsActive);
    if (!Map.Is_Valid_Cell(cell)) return ACTION_NONE;
    bool control = House.Is_Valid() && House->IsPlayerControl;
    bool force_move = Force_Move_Held();
    bool force_attack = Force_Attack_Held();
    bool building = What_Am_I() == RTTI_BUILDING;

    if (force_attack && force_move && !building && control && Can_Player_Move() && Can_Player_Fire()) {
        return ACTION_GUARD_AREA;
    }

    const WeaponTypeClass* primary = Techno_Type_Class().Primary;
    if (control && primary != nullptr) {
        const CellClass& here = Map[cell];
        const OverlayTypeClass* overlay =
            here.OverlayType != CELL_OVERLAY_NONE ? OverlayTypeClass::From_Index(here.OverlayType) : nullptr;
        // Bare ground is attacked only with the force-attack key, and never by a building. A
        // targetable overlay offers the attack without the key, to buildings as well.
        if ((force_attack && !building) || (overlay != nullptr && overlay->IsTargetable)) {
            bool allowed = true;
            if (overlay != nullptr) {
                // Only walls can be shot at, and only with a warhead that
                // breaks them.
                const WarheadTypeClass* warhead = primary->Warhead;
                // A warhead that breaks only wood passes for a wooden wall and fails for any
                // other. A refused overlay does not end the matter: the cell can still be offered
                // as a move below.
                allowed = overlay->IsWall && warhead != nullptr &&
                          (warhead->IsWallBreaker != 0 || (warhead->IsWoodBreaker && overlay->IsWooden));
            }
            if (allowed && (Can_Player_Move() || In_Range_Of_Target(Cell_As_Target(cell), 0))) return ACTION_ATTACK;
        }
    }

    if (control && Can_Player_Move()) {
        // The select key skips the entry test, so a move can be offered into a cell the object
        // cannot enter. The comparison relies on the order of the move results: everything up to
        // MOVE_CLOAK counts as enterable.
        if (Select_Held() || Can_Enter_Cell(cell, -1) <= MOVE_CLOAK) return ACTION_MOVE;
        return ACTION_NOMOVE;
    }
    return ACTION_NONE;
}

// Changes nothing in the object itself: the order is queued as an event, and the result is
// whatever the queue answers. The voice is spoken before that, whether or not the event is
// accepted.
bool TechnoClass::Player_Assign_Mission(MissionType mission, TARGET target, TARGET destination)
{
    GAME_ASSERT(IsActive);
    if (SelectionVoiceOn) {
        if (mission == MISSION_ATTACK) {
            Response_Attack();
        } else {
            Response_Move();
        }
    }
    // A formation order returns here, before the queue-move key is looked at, so that key has no
    // effect on a formation's move.
    if (FormMove) {
        return Queue_Formation_Mission_Event(As_Target(this), mission, target, destination, FormSpeed, FormMaxSpeed);
    }
    // A move given with a queue-move key joins the queue of destinations.
    if (mission == MISSION_MOVE && Queue_Move_Held()) mission = MISSION_QMOVE;
    return Queue_Mission_Event(As_Target(this), mission, target, destination);
}

// The voices belong to the kinds that speak them.
void TechnoClass::Response_Select() { GAME_ASSERT(IsActive); }
void TechnoClass::Response_Move() { GAME_ASSERT(IsActive); }
void TechnoClass::Response_Attack() { GAME_ASSERT(IsActive); }
