// A building's build-up after it is placed, and its sale: the build-up
// played backwards, the crew leaving, the money paid back, and the
// construction yard packing up into the vehicle it came from.
#include "buildings/building.h"
#include "buildings/buildingpriv.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/target.h"
#include "shell/gameassert.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "shell/speech.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

using namespace building_detail;

namespace {

constexpr int VOX_STRUCTURE_SOLD = 92;  // "STRUSLD1"

// A survivor's spot: the free infantry spot of the cell nearest the point;
// 0 when the point lies off the map or the cell has no free spot.
COORDINATE Survivor_Spot(COORDINATE point)
{
    // Both tests come before the map is indexed. Zero stands for no spot, and the caller has to
    // check for it before placing anyone.
    if (Coord_Is_Off_Map(point)) return 0;
    CELL cell = Cell_Of_Coord(point);
    if (!Map.Is_Valid_Cell(cell)) return 0;
    return Map[cell].Closest_Free_Spot(point, false);
}

}  // namespace

// Runs in two steps kept in MissionStatus: the first starts the build-up and reports it by radio,
// the second waits for the animation to finish and then puts the building to work.
int BuildingClass::Mission_Construction()
{
    GAME_ASSERT(IsActive);
    switch (MissionStatus) {
        case 0:
            // While this state lasts, Can_Sell refuses and Receive_Message turns away whoever asks
            // to dock.
            Set_Anim_State(BANIM_BUILDUP);
            // The construction yard in contact answers by going to its repair mission and stays
            // busy until RADIO_COMPLETE.
            Transmit_Message(RADIO_BUILDING);
            if (House.Is_Valid() && House->IsPlayerControl) {
                Sound_Effect_At(Sound_Effect_By_Name("BUILD5"), Coord, 1);
            }
            MissionStatus = 1;
            break;

        case 1:
            if (!IsCycleComplete) break;
            // Must go out before RADIO_OVER_OUT, which ends the contact: it is what sends the yard
            // back to guard, unless the yard is itself being sold.
            Transmit_Message(RADIO_COMPLETE);
            Transmit_Message(RADIO_OVER_OUT);
            Set_Anim_State(BANIM_NORMAL);
            Begin_Operation(false);
            Assign_Mission(MISSION_GUARD);
            // Current and desired facing are set alike, so no turn is left to make.
            PrimaryFacing.Set_Current(Class->StartFacing);
            PrimaryFacing.Set_Desired(Class->StartFacing);
            break;

        default: break;
    }
    return 1;
}

// The sale runs through MissionStatus: 0 clears the pad and ends the building's effects on its
// surroundings, 1 waits for a tethered object to leave and lets the crew out, 2 waits for the
// animation, pays and deletes the building. After step 2 the object may be gone, so a caller must
// not rely on it.
int BuildingClass::Mission_Selling()
{
    GAME_ASSERT(IsActive);
    Repair(0);
    const BuildingTypeClass& type = *Class;
    // Kept in a local because step 2 still pays a refund through it after delete this.
    HouseClass* house = House;

    switch (MissionStatus) {
        case 0: {
            if (type.ID == BUILDING_FIX || type.ID == BUILDING_AFLD) {
                // An object standing on the pad is sold instead.
                if (Transmit_Message(RADIO_NEED_TO_MOVE) == RADIO_ROGER && Radio != nullptr &&
                    Distance_Between(Radio->Target_Coord(), Center_Coord()) < 128) {
                    // Taken before the contact is ended, since Radio is how the building knows the
                    // object. The building then returns to guard and is not sold by this order.
                    RadioClass* docked = Radio;
                    Transmit_Message(RADIO_OVER_OUT);
                    if (IsOwnedByPlayer) Speak(VOX_UNIT_SOLD);
                    docked->Sell_Back(1);
                    Assign_Mission(MISSION_GUARD);
                    return 1;
                }
            }
            if (type.ID == BUILDING_SYRD || type.ID == BUILDING_SPEN) {
                // The ships it repairs beside it stop repairing (and paying)
                // with the yard gone.
                for (int i = 0; i < Vessels.Count(); ++i) {
                    VesselClass* ship = Vessels.Active_Ptr(i);
                    if (ship->IsInLimbo || ship->House != house || !ship->IsSelfRepairing) continue;
                    // Coordinates have 256 steps to a cell, so 512 is two cells; ships further off
                    // keep repairing.
                    if (Distance_Between(ship->Center_Coord(), Center_Coord()) >= 512) continue;
                    ship->IsSelfRepairing = 0;
                    ship->IsToRepair = 0;
                }
            }
            if (type.ID == BUILDING_GAP && house != nullptr) {
                // The shroud goes, but cells another generator of the house
                // also covers stay jammed.
                Map.Unjam_Area(Cell_Of_Coord(Center_Coord()), Rules.GapRadius, house);
                // Has to follow Unjam_Area, which clears the whole radius: done first, the
                // neighbours' cover would be wiped where the circles overlap.
                for (int i = 0; i < Buildings.Count(); ++i) {
                    BuildingClass* other = Buildings.Active_Ptr(i);
                    if (other == nullptr || other == this || other->IsInLimbo || other->House != house) continue;
                    if (other->Class->ID != BUILDING_GAP) continue;
                    Map.Jam_Area(Cell_Of_Coord(other->Center_Coord()), Rules.GapRadius, house);
                }
            }
            IsCycleComplete = 0;
            Transmit_Message(RADIO_RUN_AWAY);
            MissionStatus = 1;
            break;
        }

        case 1: {
            // Repeats the request on each call and goes no further while the tether holds, so
            // neither the crew nor the animation starts with an object still leaving.
            if (IsTethered) {
                Transmit_Message(RADIO_RUN_AWAY);
                return 1;
            }
            // The archive target is the cell the player chose, set by the ARCHIVE event that
            // Order_On_Cell queues ahead of SELL. A yard that packs up lets no crew out.
            bool packing = type.ID == BUILDING_FACT && ArchiveTarget != TARGET_NONE && Rules.IsMCVDeploy;
            if (!packing && house != nullptr) {
                int crew = Crew_Count();
                bool engineer_out = false;
                for (int n = 0; n < crew; ++n) {
                    int infantry_type = Crew_Type();
                    // At most one engineer leaves a sold building.
                    for (int tries = 0; infantry_type == INFANTRY_ENGINEER && engineer_out && tries < 100; ++tries) {
                        infantry_type = Crew_Type();
                    }
                    if (infantry_type == INFANTRY_ENGINEER && engineer_out) infantry_type = -1;
                    if (infantry_type < 0) continue;
                    if (infantry_type == INFANTRY_ENGINEER) engineer_out = true;

                    InfantryClass* survivor = new InfantryClass(infantry_type, house->Type_Number());
                    if (survivor == nullptr) continue;
                    // Every path below must lower this counter as often as it raises it, the early
                    // continue included. Left above zero, it would make RADIO_CAN_LOAD ignore
                    // existing contacts as if a scenario were still being set up.
                    ++ScenarioInitDepth;
                    COORDINATE centre = Center_Coord();
                    // A little under half a cell north of the centre. Each survivor asks for this
                    // same point, so once its cell has no free spot the rest of the crew is lost.
                    COORDINATE point = XY_Coord(Coord_X(centre), uint16_t(Coord_Y(centre) - 127));
                    COORDINATE spot = Survivor_Spot(point);
                    // No free spot is no place to put the survivor.
                    if (spot == 0 || !survivor->Unlimbo(spot, 0)) {
                        delete survivor;
                        --ScenarioInitDepth;
                        continue;
                    }
                    const InfantryTypeClass* kind = InfantryTypeClass::Type_By_Index(infantry_type);
                    if (kind != nullptr && kind->IsCivilian) survivor->Set_Crew_Survivor(true);
                    --ScenarioInitDepth;
                    survivor->Scatter(0, true, false);
                    ++ScenarioInitDepth;
                    survivor->Assign_Mission(MISSION_GUARD_AREA);
                    --ScenarioInitDepth;
                }
            }
            if (house != nullptr && house->IsPlayerControl) {
                Sound_Effect_At(Sound_Effect_By_Name("CASHTURN"), Coord, 1);
            }
            MissionStatus = 2;
            Set_Anim_State(BANIM_BUILDUP);
            Detach_All(true);
            // Sent only now that the tether is gone; the contact was needed until here for
            // RADIO_RUN_AWAY.
            Transmit_Message(RADIO_OVER_OUT);
            // Cleared after the new animation is set, so that step 2 waits for this one to end and
            // is not let through by an earlier cycle.
            IsCycleComplete = 0;
            break;
        }

        case 2: {
            if (!IsCycleComplete) break;
            if (house != nullptr) house->IsSidebarDirty = 1;
            if (IsOwnedByPlayer) Speak(VOX_STRUCTURE_SOLD);

            if (type.ID == BUILDING_FACT && ArchiveTarget != TARGET_NONE && house != nullptr && house->IsHuman) {
                ++ScenarioInitDepth;
                // Created while the yard still exists, so that a failure here can fall back to an
                // ordinary refund.
                UnitClass* mcv = new UnitClass(UNIT_MCV, house->Type_Number());
                --ScenarioInitDepth;
                int refund = Refund_Amount();
                if (mcv == nullptr) {
                    house->Refund_Money(refund);
                    delete this;
                    return 1;
                }
                // Health, target and position are read from the yard before delete this; below it
                // only these locals may be used. The yard goes first so that its cells are free
                // for the vehicle.
                FixedClass health = Health_Ratio();
                TARGET home = ArchiveTarget;
                // The centre of the cell one east and one south of the yard's own: 0x1480 gives
                // 0x1400 + 0x100 = 0x1500, and with 0x80 added 0x1580.
                COORDINATE spot = XY_Coord(uint16_t(((Coord_X(Coord) & 0xFF00u) + 0x100u) | 0x80u),
                                           uint16_t(((Coord_Y(Coord) & 0xFF00u) + 0x100u) | 0x80u));
                delete this;
                if (!Coord_Is_Off_Map(spot) && mcv->Unlimbo(spot, 160)) {
                    // The vehicle keeps the yard's share of health, rounded: half health is 128,
                    // so a full 600 gives 76928 >> 8 = 300.
                    mcv->Strength = int16_t((int(mcv->Class->MaxStrength) * health.Raw() + 128) >> 8);
                    // The yard keeps the chosen cell as a plain cell
                    // target; a mover heads for a point.
                    uint32_t cell = ::Target_Value(home);
                    // A cell number outside the map gives no order, and the vehicle stays where it
                    // appeared. A target of another kind is passed on unchanged.
                    if (Target_Kind(home) == RTTI_CELL && cell < uint32_t(MAP_CELL_TOTAL)) {
                        mcv->Assign_Destination(Cell_As_Target(CELL(cell)));
                        mcv->Assign_Mission(MISSION_MOVE);
                    } else if (home != TARGET_NONE && Target_Kind(home) != RTTI_CELL) {
                        mcv->Assign_Destination(home);
                        mcv->Assign_Mission(MISSION_MOVE);
                    }
                } else {
                    // Yard and vehicle are both gone at this point, so the money is all the owner
                    // gets back.
                    delete mcv;
                    house->Refund_Money(refund);
                }
                return 1;
            }

            // Wiped before the loss is recorded, and no killer is passed, so a house that shot at
            // the building earlier is not named for it.
            LastAttackerHouse = -1;
            Record_Kill(nullptr);
            if (house != nullptr) {
                int refund = Refund_Amount();
                house->Refund_Money(refund);
                // The payment is entered with the opposite sign: a refund of 500 counts as -500
                // here.
                house->Add_Harvest_Statistic(-refund);
            }
            Limbo();
            delete this;
            return 1;
        }

        default: break;
    }
    return 1;
}

// The control picks the case: -1 sells unless a sale is running and sounds either way, 0 sells
// nothing and sounds only during a sale, 1 sells unless a sale or a demolition is under way, and
// other values only sound. Mission_Selling uses 1 for an object on its pad.
void BuildingClass::Sell_Back(int control)
{
    GAME_ASSERT(IsActive);
    // The sale is the build-up played backwards, so without that data there is nothing to run.
    if (Class->Buildup_Data() == nullptr) return;
    bool selling = Mission == MISSION_DECONSTRUCTION;
    bool sell = false;
    bool menu_sound = false;
    switch (control) {
        case -1:
            sell = !selling;
            menu_sound = true;
            break;
        case 0: menu_sound = selling; break;
        case 1: sell = !selling && !IsDemolitionPending; break;
        default: menu_sound = true; break;
    }
    bool player = House.Is_Valid() && House->IsPlayerControl;
    if (sell) {
        Assign_Mission(MISSION_DECONSTRUCTION);
        // Starts the mission at once, so that a second call already finds the sale running and
        // does not begin it again.
        Start_Queued_Mission();
        if (player) Set_Flash(7);
    }
    if ((sell || menu_sound) && player) Play_Sound_Effect(Sound_Effect_By_Name("KVMENU1"), FixedClass(1, 1), 1, 0);
}

// Sell_Back itself tests only for build-up data and a running sale; an unsellable type, a build-up
// in progress and a loaded refinery are ruled out here.
bool BuildingClass::Can_Sell() const
{
    GAME_ASSERT(IsActive);
    const BuildingTypeClass& type = *Class;
    if (type.IsUnsellable || type.Buildup_Data() == nullptr) return false;
    if (AnimState == BANIM_BUILDUP) return false;
    if (Mission == MISSION_DECONSTRUCTION || Mission == MISSION_CONSTRUCTION) return false;
    // The same cargo makes the refinery refuse the next harvester; it can be sold again once the
    // cargo is out.
    if (type.ID == BUILDING_PROC && Cargo.First_Object() != nullptr) return false;
    return true;
}
