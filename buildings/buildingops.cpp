// When a building starts to count for its owner (its first activation),
// what its discovery does, and its capture by another house.
#include "buildings/building.h"
#include "buildings/buildingpriv.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "houses/counter.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/target.h"
#include "net/session.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "terrain/smudge.h"
#include "units/aircraft.h"
#include "units/unit.h"

using namespace building_detail;

namespace {

// Guards the casts to TechnoClass in Captured, which would be invalid for any other kind of
// object.
bool Is_Techno_Kind(RTTIType kind)
{
    return kind == RTTI_AIRCRAFT || kind == RTTI_BUILDING || kind == RTTI_INFANTRY || kind == RTTI_UNIT ||
           kind == RTTI_VESSEL;
}

}  // namespace

// Adds the building's power drain and storage to its house, once. HasBegunOperation blocks a
// second run and tells Captured whether there is something to take back. Forcing repeats it for a
// new owner. Power output is not added here but by Per_Tick_Logic, from the change in strength.
void BuildingClass::Begin_Operation(bool forced)
{
    GAME_ASSERT(IsActive);
    if (HasBegunOperation && !forced) return;
    HasBegunOperation = 1;

    HouseClass* house = House;
    if (house == nullptr) return;
    const BuildingTypeClass& type = *Class;
    house->PowerDrain += type.PowerDrain;
    house->Adjust_Capacity(type.Storage, false);
    house->IsSidebarDirty = 1;

    // A person's house that paid no more than the building alone gets no
    // free object with it.
    bool free_object = !(house->IsHuman && PurchasePrice != 0 && PurchasePrice <= type.Base_Cost());
    // A forced start stops here, so a capture brings no harvester or aircraft.
    if (!free_object || forced) return;

    if (type.ID == BUILDING_PROC && ScenarioInitDepth == 0 && !EditorMode) {
        const UnitTypeClass* harvester_type = UnitTypeClass::Type_By_Index(UNIT_HARVESTER);
        int price = harvester_type != nullptr ? harvester_type->Build_Cost() : 0;
        UnitClass* harvester = new UnitClass(UNIT_HARVESTER, house->Type_Number());
        if (harvester == nullptr) {
            // If no harvester could be made, the house gets its price instead.
            house->Refund_Money(price);
            return;
        }
        COORDINATE centre = Center_Coord();
        // One cell is 256 leptons, so this is the cell south of the centre, tried first. If it
        // fails, the nearest clear cell is tried, and after that the price is refunded.
        COORDINATE spot = Coord_Snap(XY_Coord(Coord_X(centre), uint16_t(Coord_Y(centre) + 256)));
        // Below the map's last row there is no spot.
        bool placed = !Coord_Is_Off_Map(XY_Coord(Coord_X(centre), uint16_t(Coord_Y(centre) + 256))) &&
                      harvester->Unlimbo(spot, 192);
        if (!placed) {
            CELL cell = Nearest_Clear_Cell();
            placed = cell >= 0 && Map.Is_Valid_Cell(cell) && harvester->Unlimbo(Cell_Center_Coord(cell), 160);
        }
        if (!placed) {
            house->Refund_Money(price);
            delete harvester;
        }
        return;
    }

    if (type.ID == BUILDING_HPAD) {
        // Held for creating, placing and docking the aircraft. The single decrement at the end
        // serves both the placed and the failed case, so no return may be added in between.
        ++ScenarioInitDepth;
        bool soviet = house->ActLike == HOUSE_USSR || house->ActLike == HOUSE_BAD;
        AircraftClass* aircraft = new AircraftClass(soviet ? AIRCRAFT_HIND : AIRCRAFT_HELI, house->Type_Number());
        if (aircraft != nullptr) {
            // At height 0 it stands on the pad instead of appearing in flight.
            aircraft->Height = 0;
            if (aircraft->Unlimbo(Docking_Coord(), aircraft->Landing_Facing())) {
                aircraft->Assign_Mission(MISSION_GUARD);
                // The hello has to come first, because the tether names no receiver and goes to
                // the contact the hello has made.
                aircraft->Transmit_Message(RADIO_HELLO, this);
                Transmit_Message(RADIO_TETHER);
            } else {
                // It comes with the pad or not at all: nothing is paid.
                delete aircraft;
            }
        }
        --ScenarioInitDepth;
    }
}

bool BuildingClass::Revealed_To(HouseClass* house)
{
    GAME_ASSERT(IsActive);
    if (!TechnoClass::Revealed_To(house)) return false;
    HouseClass* owner = House;
    if (owner == nullptr) return true;
    // Buildings revealed during scenario set-up are not recorded as built by the house.
    if (ScenarioInitDepth == 0) {
        owner->LastBuiltBuilding = int8_t(Class->ID);
        owner->HasBuiltSomething = 1;
    }
    owner->IsSidebarDirty = 1;
    // Seen while still being put down (before its first state and mission)
    // it waits: placing decides whether it builds up first.
    if (AnimState != BANIM_NONE && Radio == nullptr && Mission != MISSION_CONSTRUCTION &&
        (owner->IsHuman || house == owner)) {
        // A human's building starts when any house discovers it, a computer's only when its own
        // house does. A later discovery changes nothing, since the start is not forced.
        Begin_Operation(false);
    }
    return true;
}

void BuildingClass::Update_Radar_Spied(const BuildingClass* building)
{
    if (building == nullptr || !building->House.Is_Valid()) return;
    HouseClass* house = building->House;
    // Built up again from every dome the house has on the map. Clearing a single bit would be
    // wrong, as another dome may still be spied on by the same house.
    house->RadarSpiedByMask = 0;
    for (int i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* dome = Buildings.Active_Ptr(i);
        if (dome == nullptr || dome->IsInLimbo || dome->House != house) continue;
        if (dome->Class->ID != BUILDING_DOME) continue;
        house->RadarSpiedByMask |= dome->SpiedByMask;
    }
    Map.Mark_For_Redraw(true);
}

bool BuildingClass::Captured(HouseClass* house)
{
    GAME_ASSERT(IsActive);
    const BuildingTypeClass& type = *Class;
    // All refusals come before anything is changed, so false means the building is untouched.
    if (house == nullptr || !type.IsCapturable || house == House) return false;
    HouseClass* old = House;
    // The mask keeps the shift within 32 bits. House number 5 gives bit 5, or 32.
    uint32_t capturer_bit = 1u << (house->Type_Number() & 31);

    if ((SpiedByMask & capturer_bit) != 0) {
        SpiedByMask &= ~capturer_bit;
        // Has to run while House is still the old owner, because the mask is worked out for the
        // house of the building passed in.
        if (type.ID == BUILDING_DOME) Update_Radar_Spied(this);
    }
    if (old != nullptr && old == PlayerPtr) Redraw_Power();
    if (Session.Type == GAME_INTERNET && house->Statistics[STAT_BUILDINGS_CAPTURED] != nullptr) {
        house->Statistics[STAT_BUILDINGS_CAPTURED]->Increment(type.ID);
    }

    // Only what the building brought its house leaves it.
    int lost_ore = 0;
    if (old != nullptr) {
        // Must come before LastStrength is set to 0 below, as the output depends on it. The zero
        // then makes the next tick add the full output to the new house.
        old->PowerOutput -= Power_Output();
        // Drain and storage were added only if operation had begun, so only then are they taken
        // off. The ore that no longer fits is kept for the capturer.
        if (HasBegunOperation) {
            old->PowerDrain -= type.PowerDrain;
            lost_ore = old->Adjust_Capacity(-int(type.Storage), true);
        }
    }
    LastStrength = 0;

    ObjectClass* passenger = Cargo.First_Object();
    if (passenger != nullptr && Is_Techno_Kind(passenger->What_Am_I())) {
        static_cast<TechnoClass*>(passenger)->Captured(house);
    }

    if (Radio != nullptr) {
        RadioClass* contact = Radio;
        // A contact that agrees, is still the same one and is closer than 64 to the dock changes
        // hands with the building. Any other is sent away and the link closed. The contact is
        // saved first because the message may change Radio.
        if (Transmit_Message(RADIO_NEED_TO_MOVE) == RADIO_ROGER && Radio == contact &&
            Distance_Between(contact->Center_Coord(), Docking_Coord()) < 64 && Is_Techno_Kind(contact->What_Am_I())) {
            static_cast<TechnoClass*>(contact)->Captured(house);
        } else if (Radio != nullptr) {
            Transmit_Message(RADIO_RUN_AWAY);
            Transmit_Message(RADIO_OVER_OUT);
        }
    }

    // Work in progress ends with the old owner and does not pass to the new one.
    if (Factory.Is_Valid()) delete static_cast<FactoryClass*>(Factory);
    Factory = nullptr;

    if (old != nullptr) {
        // Removed while the building still belongs to the old house. The matching add for the new
        // house comes after the ownership has changed.
        old->Factory_Count_Remove(this);
        old->IsSidebarDirty = 1;
    }
    house->IsSidebarDirty = 1;

    IsCaptured = 1;
    TechnoClass::Captured(house);

    TARGET self = As_Target(this);
    if (old != nullptr) {
        old->LostByCapture = self;
        old->Recalc_Base_Center();
    }
    house->Recalc_Base_Center();
    // The capturer may be taking back a building it lost earlier, and then forgets that loss.
    if (house->LostByCapture == self) house->LostByCapture = TARGET_NONE;

    int smudge = -1;
    int offset = 0;
    if (type.Bib_And_Offset(smudge, offset)) {
        CELL cell = Cell_Plus_Offset(Cell_Of_Coord(Coord), offset);
        if (cell >= 0) {
            // A temporary smudge without a place on the map, made only to release the cell from
            // the old owner. The bib is then laid again for the new house.
            SmudgeClass* old_bib = new SmudgeClass(smudge, COORDINATE(-1), -1);
            if (old_bib != nullptr) {
                old_bib->Disown(cell);
                delete old_bib;
            }
            new SmudgeClass(smudge, Cell_Center_Coord(cell), house->Type_Number());
        }
    }

    // The capturer is credited with the ore the old owner lost, which is 0 if operation had never
    // begun.
    house->Harvested(lost_ore);
    house->Add_Harvest_Statistic(Refund_Amount());

    house->Factory_Count_Add(this);
    IsRepairing = 0;
    // Forced, because HasBegunOperation is still set from the old owner and would otherwise keep
    // drain and storage from reaching the new house.
    Begin_Operation(true);
    Mark_On_Map(MARK_REDRAW);
    if (house == PlayerPtr) Look_Around();
    // Cleared once more at the end, so that no step above can leave the new owner marked as spying
    // on its own building.
    SpiedByMask &= ~capturer_bit;
    return true;
}
