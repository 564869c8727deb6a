// A building's service work: its repair switch, the work it does for what
// docks with it (the construction yard busy with the building it builds,
// the service depot repairing step by step, the pads reloading at a pace
// their house's power sets) and the war factory letting its new vehicle
// out through its door.
#include "buildings/building.h"
#include "buildings/buildingpriv.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/drive.h"
#include "model/target.h"
#include "shell/gameassert.h"
#include "shell/rules.h"
#include "shell/soundfx.h"
#include "shell/speech.h"
#include "units/unit.h"

using namespace building_detail;

namespace {

constexpr int VOX_NO_FUNDS = 9;       // "NOFUNDS1"
constexpr int VOX_REPAIRING = 26;     // "REPAIR1"
constexpr int VOX_UNIT_REPAIRED = 76; // "UNITREP1"

// The docked object counts as on the depot's pad this close to its centre.
constexpr int DEPOT_PAD_SETTLED = 16;
// The war factory's door: frames a stage, and stages.
constexpr int DOOR_RATE = 8;
constexpr int DOOR_STAGES = 5;
// The drive track out of the war factory, and the speed along it.
constexpr int EXIT_TRACK = 66;
constexpr int EXIT_SPEED = 128;

bool Is_Minelayer(const RadioClass* object)
{
    if (object == nullptr || object->What_Am_I() != RTTI_UNIT) return false;
    const UnitClass* unit = static_cast<const UnitClass*>(object);
    return unit->Class.Is_Valid() && unit->Class->ID == UNIT_MINELAYER;
}

// The delay between two reload steps at a pad: "ReloadRate" minutes at full
// power, up to twice that at half power or less.
int Reload_Delay(const HouseClass* house)
{
    FixedClass fraction = house != nullptr ? house->Power_Fraction() : FixedClass(1, 1);
    if (fraction > FixedClass(1, 1)) fraction = FixedClass(1, 1);
    if (fraction < FixedClass(1, 2)) fraction = FixedClass(1, 2);
    const uint32_t inverse = fraction == FixedClass(1, 1) ? 256u : (256u * 256u) / uint32_t(fraction.Raw());
    const uint32_t minutes = (uint32_t(Rules.ReloadRate.Raw()) * inverse) >> 8;
    return int((minutes * 900u + 128u) >> 8);
}

}  // namespace

void BuildingClass::Repair(int control)
{
    GAME_ASSERT(IsActive);
    switch (control) {
        case -1: IsRepairing = !IsRepairing; break;
        case 1:
            if (IsRepairing) return;
            IsRepairing = 1;
            break;
        case 0:
            if (!IsRepairing) return;
            IsRepairing = 0;
            break;
        default: break;
    }

    const bool player = House.Is_Valid() && House->IsPlayerControl;
    const char* sound = "KVMENU1";
    if (IsRepairing) {
        if (Strength == Class->MaxStrength) {
            // The switch stays on until the next repair step finds the
            // building whole.
            sound = "SCOLDY1";
        } else {
            if (player) Set_Flash(7);
            IsWrenchVisible = 1;
        }
    }
    if (player) Sound_Effect_At(Sound_Effect_By_Name(sound), Coord, 1);
}

int BuildingClass::Mission_Repair()
{
    GAME_ASSERT(IsActive);
    const int type = Class->ID;

    if (type == BUILDING_FACT) {
        // Busy for as long as the building it builds keeps in contact.
        if (MissionStatus == 0) {
            Set_Anim_State(BANIM_WORKING);
            MissionStatus = 1;
            return 1;
        }
        if (!In_Radio_Contact()) Assign_Mission(MISSION_GUARD);
        return 1;
    }

    if (type == BUILDING_FIX) {
        switch (MissionStatus) {
            case 0:
                if (!In_Radio_Contact()) {
                    Set_Anim_State(BANIM_NORMAL);
                    Assign_Mission(MISSION_GUARD);
                    return 1;
                }
                IsCycleComplete = 0;
                if (Transmit_Message(RADIO_NEED_TO_MOVE) == RADIO_ROGER && Radio != nullptr &&
                    Distance_Between(Radio->Target_Coord(), Center_Coord()) < DEPOT_PAD_SETTLED) {
                    MissionStatus = 1;
                    return 3;
                }
                return 7;

            case 1: {
                if (!In_Radio_Contact()) {
                    Assign_Mission(MISSION_GUARD);
                    return 1;
                }
                if (Transmit_Message(RADIO_NEED_TO_MOVE) != RADIO_ROGER || Radio == nullptr) return 7;
                const bool needs = Radio->Health_Ratio() < FixedClass(1, 1) || Is_Minelayer(Radio);
                if (!needs) {
                    Transmit_Message(RADIO_RUN_AWAY);
                    return 7;
                }
                if (Transmit_Message(RADIO_REPAIR) == RADIO_ROGER) {
                    if (IsOwnedByPlayer) Speak(VOX_REPAIRING);
                    MissionStatus = 2;
                    Set_Anim_State(BANIM_WORKING);
                    IsCycleComplete = 0;
                } else {
                    Transmit_Message(RADIO_RUN_AWAY);
                }
                return 7;
            }

            case 2:
                if (!In_Radio_Contact()) {
                    Set_Anim_State(BANIM_NORMAL);
                    MissionStatus = 1;
                    return 1;
                }
                // One step for each loop of the working animation.
                if (!IsCycleComplete) return 7;
                if (Transmit_Message(RADIO_NEED_TO_MOVE) != RADIO_ROGER) return 7;
                IsCycleComplete = 0;
                switch (Transmit_Message(RADIO_REPAIR)) {
                    case RADIO_ROGER: return 7;
                    case RADIO_CANT:
                        if (IsOwnedByPlayer) Speak(VOX_NO_FUNDS);
                        Set_Anim_State(BANIM_NORMAL);
                        MissionStatus = 1;
                        return 7;
                    case RADIO_ALL_DONE:
                        if (IsOwnedByPlayer) Speak(VOX_UNIT_REPAIRED);
                        [[fallthrough]];
                    default:
                        Transmit_Message(RADIO_RUN_AWAY);
                        Set_Anim_State(BANIM_NORMAL);
                        MissionStatus = 1;
                        return 7;
                }

            default: return 7;
        }
    }

    if (type == BUILDING_HPAD || type == BUILDING_AFLD) {
        if (MissionStatus == 0) {
            if (Transmit_Message(RADIO_NEED_TO_MOVE) == RADIO_ROGER &&
                Transmit_Message(RADIO_PREPARED) == RADIO_NEGATIVE && Radio != nullptr) {
                Set_Anim_State(BANIM_WORKING);
                Radio->Assign_Mission(MISSION_SLEEP);
                MissionStatus = 1;
                return 1;
            }
            Assign_Mission(MISSION_GUARD);
            return 3;
        }
        if (!IsCycleComplete) return 3;
        if (!In_Radio_Contact() || Transmit_Message(RADIO_NEED_TO_MOVE) == RADIO_NEGATIVE || Radio == nullptr) {
            Assign_Mission(MISSION_GUARD);
            return 1;
        }
        if (Transmit_Message(RADIO_PREPARED) == RADIO_ROGER) {
            if (Radio != nullptr) Radio->Assign_Mission(MISSION_GUARD);
            Assign_Mission(MISSION_GUARD);
            return 1;
        }
        if (Transmit_Message(RADIO_RELOAD) != RADIO_ROGER) {
            Assign_Mission(MISSION_GUARD);
            if (Radio != nullptr) Radio->Assign_Mission(MISSION_GUARD);
            return 1;
        }
        IsCycleComplete = 0;
        return Reload_Delay(House);
    }

    return 15;
}

int BuildingClass::Mission_Unload()
{
    GAME_ASSERT(IsActive);
    if (Class->ID != BUILDING_WEAP) {
        Assign_Mission(MISSION_GUARD);
        return 15;
    }

    // The exit cell lies by the first entry of the exit list; its point is
    // the cell's centre, counted by halves so that nothing folds over the
    // map's edge.
    const int16_t offset = Class->ExitList != nullptr ? Class->ExitList[0] : int16_t(0);
    const CELL exit = Cell_Plus_Offset(Cell_Of_Coord(Coord), offset);
    const COORDINATE exit_point =
        XY_Coord(uint16_t(((Coord_X(Coord) & 0xFF00u) + Cell_Offset_X(offset) * 256) | 0x80u),
                 uint16_t(((Coord_Y(Coord) & 0xFF00u) + Cell_Offset_Y(offset) * 256) | 0x80u));

    switch (MissionStatus) {
        case 0:
            if (Radio != nullptr) {
                Radio->Assign_Mission(MISSION_GUARD);
                Radio->Start_Queued_Mission();
            }
            Door.Start_Opening(DOOR_RATE, DOOR_STAGES);
            MissionStatus = 1;
            break;

        case 1:
            if (exit >= 0 && Map[exit].Techno_At_Point(0, 0) != nullptr) {
                Map[exit].Scatter_Occupants(0, true, true);
                for (int direction = 0; direction < 8; ++direction) {
                    const CELL next = Adjacent_Cell(exit, direction);
                    if (next < 0 || Map[next].Building_Here() != nullptr) continue;
                    Map[next].Scatter_Occupants(exit_point, true, true);
                }
                break;
            }
            MissionStatus = 2;
            break;

        case 2:
            if (!Door.Is_Door_Open()) break;
            if (Radio != nullptr) {
                RadioClass* vehicle = Radio;
                const HouseClass* house = House;
                if (house != nullptr && house->IQ >= Rules.IQGuardArea) {
                    vehicle->Assign_Mission(MISSION_GUARD_AREA);
                    if (Is_Combat_Kind(vehicle->What_Am_I())) {
                        TechnoClass* techno = static_cast<TechnoClass*>(vehicle);
                        techno->ArchiveTarget = Cell_As_Target(house->Choose_Build_Cell(techno));
                    }
                } else {
                    vehicle->Assign_Mission(MISSION_MOVE);
                }
                const RTTIType kind = vehicle->What_Am_I();
                if (kind == RTTI_UNIT || kind == RTTI_VESSEL) {
                    DriveClass* drive = static_cast<DriveClass*>(vehicle);
                    drive->Start_Track(EXIT_TRACK, exit_point);
                    drive->Set_Speed(EXIT_SPEED);
                }
                MissionStatus = 3;
            } else {
                Door.Start_Closing(DOOR_RATE, DOOR_STAGES);
                MissionStatus = 4;
            }
            break;

        case 3:
            // The vehicle breaks the tether once it has driven clear.
            if (!IsTethered) {
                Door.Start_Closing(DOOR_RATE, DOOR_STAGES);
                MissionStatus = 4;
            }
            break;

        case 4:
            if (Door.Is_Door_Closed()) Enter_Idle_Mode(false);
            break;

        default: break;
    }
    return 7;
}
