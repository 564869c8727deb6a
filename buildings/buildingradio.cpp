// A building's side of the radio: the pads and the airfield take aircraft
// in, the service depot vehicles and helicopters, the refinery a harvester;
// a building being built up keeps its construction yard busy; whatever the
// building does not take itself goes to the combat layer. Also the cells a
// plane lines up its approach to an airfield with.
#include <algorithm>

#include "buildings/building.h"
#include "buildings/buildingpriv.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/target.h"
#include "shell/gameassert.h"
#include "shell/scenario.h"
#include "units/aircraft.h"
#include "units/unit.h"

using namespace building_detail;

namespace {

// A sender this close to a depot's centre still stands on its pad.
constexpr int DEPOT_PAD_REACH = 384;

bool Is_Plane(const RadioClass* object)
{
    if (object == nullptr || object->What_Am_I() != RTTI_AIRCRAFT) return false;
    const AircraftClass* aircraft = static_cast<const AircraftClass*>(object);
    return aircraft->Class.Is_Valid() && aircraft->Class->IsPlane;
}

bool Is_Helicopter(const RadioClass* object)
{
    return object != nullptr && object->What_Am_I() == RTTI_AIRCRAFT && !Is_Plane(object);
}

bool Is_Harvester(const RadioClass* object)
{
    if (object == nullptr || object->What_Am_I() != RTTI_UNIT) return false;
    const UnitClass* unit = static_cast<const UnitClass*>(object);
    return unit->Class.Is_Valid() && unit->Class->ID == UNIT_HARVESTER;
}

}  // namespace

RadioMessageType BuildingClass::Receive_Message(RadioClass* from, RadioMessageType message, int32_t& param)
{
    GAME_ASSERT(IsActive);
    const int type = Class.Is_Valid() ? Class->ID : BUILDING_NONE;

    switch (message) {
        case RADIO_OVER_OUT:
            Set_Anim_State(BANIM_NORMAL);
            TechnoClass::Receive_Message(from, message, param);
            return RADIO_ROGER;

        case RADIO_UNLOADED:
            // Still on the depot's pad: the contact and the tether stay.
            if (type == BUILDING_FIX && from != nullptr &&
                Distance_Between(Center_Coord(), from->Target_Coord()) < DEPOT_PAD_REACH) {
                return RADIO_ROGER;
            }
            TechnoClass::Receive_Message(from, message, param);
            if (type == BUILDING_WEAP || type == BUILDING_AFLD || type == BUILDING_FIX) return RADIO_RUN_AWAY;
            return RADIO_ROGER;

        case RADIO_BUILDING:
            Assign_Mission(MISSION_REPAIR);
            TechnoClass::Receive_Message(from, message, param);
            return RADIO_ROGER;

        case RADIO_COMPLETE:
            if (Mission != MISSION_DECONSTRUCTION) Assign_Mission(MISSION_GUARD);
            TechnoClass::Receive_Message(from, message, param);
            return RADIO_ROGER;

        case RADIO_DOCKING: {
            TechnoClass::Receive_Message(from, message, param);
            if (from == nullptr) return RADIO_ROGER;
            if (type == BUILDING_PROC && AnimState != BANIM_UNLOADING) Set_Anim_State(BANIM_UNLOADING);
            if (!In_Radio_Contact()) Transmit_Message(RADIO_HELLO, from);
            if (Transmit_Message(RADIO_NEED_TO_MOVE, from) != RADIO_ROGER) return RADIO_ROGER;

            const COORDINATE centre = Center_Coord();
            const CELL centre_cell = Cell_Of_Coord(centre);
            switch (type) {
                case BUILDING_AFLD:
                case BUILDING_HPAD: param = int32_t(As_Target(this)); break;
                case BUILDING_FIX:
                    Transmit_Message(RADIO_TETHER);
                    param = int32_t(Cell_As_Target(centre_cell));
                    break;
                default: {
                    // The cell south of the centre's; a centre on the last
                    // row has none, and the sender comes to the centre.
                    CELL south = Offset_Cell(centre_cell, 0, 1);
                    param = int32_t(Cell_As_Target(south >= 0 ? south : centre_cell));
                    break;
                }
            }
            if (Transmit_Message_With_Param(RADIO_MOVE_HERE, param, from) == RADIO_YEA_NOW_WHAT) {
                Transmit_Message(RADIO_TETHER);
                if (type == BUILDING_PROC && Transmit_Message(RADIO_BACKUP_NOW, from) != RADIO_ROGER) {
                    from->Scatter(0, true, false);
                }
            }
            return RADIO_ROGER;
        }

        case RADIO_CAN_LOAD: {
            TechnoClass::Receive_Message(from, message, param);
            if (from == nullptr || !House.Is_Valid() || !House->Is_Ally(from)) return RADIO_STATIC;
            if (AnimState == BANIM_BUILDUP) return RADIO_NEGATIVE;
            // While a scenario is set up its objects are put down on their
            // pads in any order: the contact does not count.
            if (ScenarioInitDepth == 0 && In_Radio_Contact() && Contact_With_Whom() != from) return RADIO_NEGATIVE;
            const RTTIType kind = from->What_Am_I();
            switch (type) {
                case BUILDING_HPAD: return Is_Helicopter(from) ? RADIO_ROGER : RADIO_STATIC;
                case BUILDING_AFLD: return Is_Plane(from) ? RADIO_ROGER : RADIO_STATIC;
                case BUILDING_FIX: return kind == RTTI_UNIT || Is_Helicopter(from) ? RADIO_ROGER : RADIO_NEGATIVE;
                case BUILDING_PROC:
                    if (Is_Harvester(from) && (ScenarioInitDepth != 0 || Cargo.First_Object() == nullptr)) {
                        return RADIO_ROGER;
                    }
                    return RADIO_STATIC;
                default: return RADIO_STATIC;
            }
        }

        case RADIO_ARE_REFINERY:
            if (Cargo.First_Object() != nullptr || In_Radio_Contact() || IsInLimbo || type != BUILDING_PROC) {
                return RADIO_NEGATIVE;
            }
            if (from == nullptr || !House.Is_Valid() || from->Owner() != House->Type_Number()) return RADIO_NEGATIVE;
            return RADIO_ROGER;

        case RADIO_IM_IN: {
            // Heard like every message, whether taken or not.
            const RadioMessageType heard = TechnoClass::Receive_Message(from, message, param);
            if (Mission == MISSION_DECONSTRUCTION) return RADIO_NEGATIVE;
            switch (type) {
                case BUILDING_PROC:
                    Mark_On_Map(MARK_REDRAW);
                    if (from != nullptr) from->Assign_Mission(MISSION_UNLOAD);
                    return RADIO_ROGER;
                case BUILDING_FIX:
                    // The first repair step need not wait for a loop.
                    IsCycleComplete = 1;
                    [[fallthrough]];
                case BUILDING_HPAD:
                case BUILDING_AFLD:
                    Assign_Mission(MISSION_REPAIR);
                    if (from != nullptr) from->Assign_Mission(MISSION_SLEEP);
                    return RADIO_ROGER;
                default: return heard;
            }
        }

        default: break;
    }
    return TechnoClass::Receive_Message(from, message, param);
}

CELL Cell_Toward_Map_Center(const ObjectClass* object, int axis)
{
    GAME_ASSERT(object != nullptr);
    const CELL cell = Cell_Of_Coord(object->Center_Coord());
    const int x = cell & 127;
    const int y = cell >> 7;
    int dx = axis == 0 ? 0 : 6;
    int dy = axis == 2 ? 0 : 5;
    if (x - Map.PlayfieldX > Map.PlayfieldWidth / 2) dx = -dx;
    if (y - Map.PlayfieldY > Map.PlayfieldHeight / 2) dy = -dy;
    // A step past the map's edge stops at the edge: wrapping would send the
    // plane to the map's far side.
    const int to_x = std::clamp(x + dx, 0, 127);
    const int to_y = std::clamp(y + dy, 0, 127);
    return CELL(to_y * 128 + to_x);
}
