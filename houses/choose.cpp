// What a computer house builds next: one choice a factory kind, read by its
// factory buildings and taken back when they start building it.
#include <cstdint>

#include "buildings/buildingtype.h"
#include "houses/base.h"
#include "houses/house.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "model/techno.h"
#include "net/session.h"
#include "shell/gameassert.h"
#include "shell/scenario.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// The vehicle, infantry and aircraft types they name.
constexpr int HARV = 7;
constexpr int E1 = 0, E2 = 1, E3 = 2, E6 = 4, DOG = 10;
constexpr int HELI = 5, HIND = 6;
// The side whose rules a house that acts like the Soviets follows.
constexpr int USSR = 2;

// The vehicles a house building its own base picks from, each as often as
// it stands here.
constexpr int VehicleTable[18] = {6, 6, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0, 0, 0, 8, 12, 4};

// The most members of one kind a team type can ask for: the largest of the
// type tables it may name.
constexpr int NEED_SLOTS = 24;

int Random(int low, int high) { return CurrentScenario.SyncRandom.Range(low, high); }

}  // namespace

int HouseClass::Chosen_Build_Type(RTTIType kind, bool kennel) const
{
    GAME_ASSERT(IsActive);
    switch (kind) {
        // The helicopter chosen for a helipad is built there, or it would
        // stand chosen for ever.
        case RTTI_AIRCRAFT:
        case RTTI_AIRCRAFTTYPE: return BuildAircraft;
        case RTTI_BUILDING:
        case RTTI_BUILDINGTYPE: return BuildBuilding;
        case RTTI_UNIT:
        case RTTI_UNITTYPE: return BuildUnit;
        case RTTI_VESSEL:
        case RTTI_VESSELTYPE: return BuildVessel;
        case RTTI_INFANTRY:
        case RTTI_INFANTRYTYPE: {
            const InfantryTypeClass* type = InfantryTypeClass::Type_By_Index(BuildInfantry);
            if (type == nullptr || type->IsCanine != kennel) return -1;
            return BuildInfantry;
        }
        default: return -1;
    }
}

void HouseClass::Clear_Chosen_Build_Type(const TechnoClass* object)
{
    GAME_ASSERT(IsActive);
    if (object == nullptr) return;
    int8_t* choice = nullptr;
    switch (object->What_Am_I()) {
        case RTTI_AIRCRAFT: choice = &BuildAircraft; break;
        case RTTI_BUILDING: choice = &BuildBuilding; break;
        case RTTI_UNIT: choice = &BuildUnit; break;
        case RTTI_VESSEL: choice = &BuildVessel; break;
        case RTTI_INFANTRY: choice = &BuildInfantry; break;
        default: return;
    }
    // Only the object made from the choice takes it back.
    if (*choice == object->Type_Class().ID) *choice = -1;
}

BuildingTypeClass* HouseClass::Suggested_Building() const
{
    GAME_ASSERT(IsActive);
    return BuildingTypeClass::Type_By_Index(BuildBuilding);
}

namespace {

// Whether the team, of a type of the house, still takes new members.
bool Still_Recruits(const TeamClass* team)
{
    const TeamTypeClass* type = team->Class;
    return type->IsAutoReinforce || (!team->IsForcedStart && !team->IsComplete && !team->IsRecountNeeded);
}

// The members of one kind (a type kind) that the house's recruiting teams
// and its pre-built team types still want, before what stands ready: a team
// wants each type it names once (infantry: its count, and one more for a
// team that keeps recruiting), a pre-built team type wants its counts
// (infantry: never more than five of a type).
void Team_Needs(const HouseClass& house, RTTIType kind, int* needs, int slots)
{
    const bool infantry = kind == RTTI_INFANTRYTYPE;
    for (int i = 0; i < Teams.Count(); ++i) {
        const TeamClass* team = Teams.Active_Ptr(i);
        if (!team->IsActive || !team->Class.Is_Valid()) continue;
        const TeamTypeClass* type = team->Class;
        if (type->House != house.Type_Number() || !Still_Recruits(team)) continue;
        for (int member = 0; member < type->ClassCount && member < TEAMTYPE_MAX_CLASSES; ++member) {
            const TechnoTypeClass* wanted = type->Members[member].Class;
            if (wanted == nullptr || wanted->What_Am_I() != kind) continue;
            if (wanted->ID < 0 || wanted->ID >= slots) continue;
            if (infantry) {
                needs[wanted->ID] += type->Members[member].Count + (type->IsAutoReinforce ? 1 : 0);
            } else {
                needs[wanted->ID] = 1;
            }
        }
    }
    for (int i = 0; i < TeamTypes.Count(); ++i) {
        const TeamTypeClass* type = TeamTypes.Active_Ptr(i);
        if (type->House != house.Type_Number() || !type->IsPrebuild) continue;
        if (type->IsAutocreateOnly && !house.IsAutocreating) continue;
        for (int member = 0; member < type->ClassCount && member < TEAMTYPE_MAX_CLASSES; ++member) {
            const TechnoTypeClass* wanted = type->Members[member].Class;
            if (wanted == nullptr || wanted->What_Am_I() != kind) continue;
            if (wanted->ID < 0 || wanted->ID >= slots) continue;
            int& need = needs[wanted->ID];
            if (need < type->Members[member].Count) need = type->Members[member].Count;
            if (infantry && need > 5) need = 5;
        }
    }
}

// Each object of the heap that a team of the house could take now stands
// in for one of its type's needs.
template <class T>
void Less_Recruitable(const HouseClass& house, const TypedHeapClass<T>& heap, int* needs, int slots)
{
    for (int i = 0; i < heap.Count(); ++i) {
        const T* object = heap.Active_Ptr(i);
        if (!object->IsActive || !object->Class.Is_Valid() || !object->Is_Recruitable(&house)) continue;
        int type = object->Class->ID;
        if (type >= 0 && type < slots && needs[type] > 0) --needs[type];
    }
}

// Among the types the house may build as its own side and afford, those
// needed most; one of them at random, or -1 when none is needed.
template <class Type>
int Most_Needed(const HouseClass& house, const int* needs, int slots, int skip = -1)
{
    int money = house.Available_Money();
    int candidates[NEED_SLOTS];
    int count = 0;
    int most = 0;
    for (int type = 0; type < slots; ++type) {
        if (type == skip || needs[type] <= 0) continue;
        const Type* object = Type::Type_By_Index(type);
        if (object == nullptr || !house.Can_Build(object, house.Type_Number())) continue;
        if (object->Build_Cost() > money) continue;
        if (needs[type] > most) {
            most = needs[type];
            count = 0;
        }
        if (needs[type] == most) candidates[count++] = type;
    }
    if (count == 0) return -1;
    return candidates[Random(0, count - 1)];
}

}  // namespace

void HouseClass::Choose_Building()
{
    GAME_ASSERT(IsActive);
    if (BuildBuilding != -1) return;

    if (Session.Type == GAME_NORMAL && BasePlan.House == Class.ID) {
        const BaseNodeClass* node = BasePlan.Next_Buildable(-1);
        if (node != nullptr && BuildingTypeClass::Type_By_Index(node->Type) != nullptr) {
            BuildBuilding = int8_t(node->Type);
        }
    }
    if (!IsBaseBuilding) return;

    BuildOptions.Release_All();
    const int money = Available_Money();
    const bool soviet = ActLike == USSR;
    auto owned = [this](int type) { return (BuildingTypesOwned & Building_Type_Bit(type)) != 0; };
    auto buildable = [this](int type) {
        const BuildingTypeClass* object = BuildingTypeClass::Type_By_Index(type);
        return object != nullptr && Can_Build(object, ActLike);
    };
    auto affordable = [money](int type) { return BuildingTypeClass::Type_By_Index(type)->Build_Cost() < money; };
    auto add = [](int type) {
        BuildOptionClass* option = BuildOptions.Alloc();
        if (option == nullptr) return;
        option->Urgency = 2;
        option->Type = uint8_t(type);
    };
    // Counts compared with a share of the other buildings, as unsigned
    // numbers.
    auto below_share = [this](int count, int shift_or_divisor, bool shift) {
        uint32_t others = uint32_t(LiveBuildings) - uint32_t(count);
        uint32_t share = shift ? (others >> shift_or_divisor) : (others / uint32_t(shift_or_divisor));
        return uint32_t(count) < share + 1;
    };

    // Power first while it runs short, unless a base with a yard but no
    // refinery should not spend its last money on it.
    if (buildable(BUILDING_POWR) && (!owned(BUILDING_POWR) || PowerDrain + 50 >= PowerOutput) &&
        affordable(BUILDING_POWR) &&
        (!owned(BUILDING_POWR) || owned(BUILDING_PROC) || !owned(BUILDING_FACT) || money <= 2000)) {
        add(BUILDING_POWR);
    }
    const int refineries = BuildingCount[BUILDING_PROC];
    if (below_share(refineries, 3, true) && refineries < 7 && buildable(BUILDING_PROC)) add(BUILDING_PROC);
    if (!owned(BUILDING_BARR) && !owned(BUILDING_TENT) && (money > 500 || refineries != 0)) {
        if (soviet) {
            if (buildable(BUILDING_BARR) && BuildingCount[BUILDING_BARR] == 0 && affordable(BUILDING_BARR)) {
                add(BUILDING_BARR);
            }
        } else if (buildable(BUILDING_TENT) && !owned(BUILDING_TENT) && affordable(BUILDING_TENT)) {
            add(BUILDING_TENT);
        }
    }
    if (money > 500 || (BuildingTypesActive & Building_Type_Bit(BUILDING_PROC)) != 0) {
        if (buildable(BUILDING_WEAP) && !owned(BUILDING_WEAP) && affordable(BUILDING_WEAP)) add(BUILDING_WEAP);
    }
    const int defences = BuildingCount[BUILDING_PBOX] + BuildingCount[BUILDING_HBOX] + BuildingCount[BUILDING_GUN] +
                         BuildingCount[BUILDING_FTUR];
    if (below_share(defences, 1, true)) {
        int type = BUILDING_FTUR;
        if (!soviet) type = Random(0, 99) < 50 ? BUILDING_PBOX : BUILDING_GUN;
        if (buildable(type) && affordable(type)) add(type);
    }
    if (below_share(BuildingCount[BUILDING_TSLA], 6, false) && soviet && buildable(BUILDING_TSLA) &&
        affordable(BUILDING_TSLA)) {
        add(BUILDING_TSLA);
    }
    if (uint32_t(BuildingCount[BUILDING_HPAD]) < uint32_t(LiveBuildings) / 8 + 1 && buildable(BUILDING_HPAD) &&
        affordable(BUILDING_HPAD)) {
        add(BUILDING_HPAD);
    }
    if (BuildingCount[BUILDING_FIX] == 0 && buildable(BUILDING_FIX) && affordable(BUILDING_FIX)) add(BUILDING_FIX);

    const BuildOptionClass* best = nullptr;
    for (int i = 0; i < BuildOptions.Count(); ++i) {
        const BuildOptionClass* option = BuildOptions.Active_Ptr(i);
        if (best == nullptr || option->Urgency > best->Urgency) best = option;
    }
    if (best != nullptr) BuildBuilding = int8_t(best->Type);
}

void HouseClass::Choose_Unit()
{
    GAME_ASSERT(IsActive);
    if (BuildUnit != -1 || uint32_t(LiveUnits) >= uint32_t(Settings.MaxUnit)) return;

    if (Session.Type == GAME_NORMAL) {
        // A computer house waits for its refineries' harvesters before it
        // builds anything else.
        const UnitTypeClass* harvester = UnitTypeClass::Type_By_Index(HARV);
        if (!IsHuman && BuildingCount[BUILDING_PROC] > UnitCount[HARV] && harvester != nullptr &&
            Settings.TechLevel >= harvester->TechLevel) {
            return;
        }
        int needs[HOUSE_UNIT_TYPES] = {};
        Team_Needs(*this, RTTI_UNITTYPE, needs, HOUSE_UNIT_TYPES);
        Less_Recruitable(*this, Units, needs, HOUSE_UNIT_TYPES);
        int choice = Most_Needed<UnitTypeClass>(*this, needs, HOUSE_UNIT_TYPES);
        if (choice != -1) BuildUnit = int8_t(choice);
    }
    if (!IsBaseBuilding) return;

    if (!IsOreExhausted && BuildingCount[BUILDING_PROC] > UnitCount[HARV]) {
        BuildUnit = HARV;
        return;
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        int type = VehicleTable[Random(0, 17)];
        const UnitTypeClass* object = UnitTypeClass::Type_By_Index(type);
        if (object != nullptr && Can_Build(object, ActLike) && object->TechLevel <= Settings.TechLevel) {
            BuildUnit = int8_t(type);
            return;
        }
    }
}

void HouseClass::Choose_Vessel()
{
    GAME_ASSERT(IsActive);
    if (BuildVessel != -1 || uint32_t(LiveVessels) >= uint32_t(Settings.MaxVessel)) return;

    if (Session.Type == GAME_NORMAL) {
        int needs[HOUSE_VESSEL_TYPES] = {};
        Team_Needs(*this, RTTI_VESSELTYPE, needs, HOUSE_VESSEL_TYPES);
        Less_Recruitable(*this, Vessels, needs, HOUSE_VESSEL_TYPES);
        int choice = Most_Needed<VesselTypeClass>(*this, needs, HOUSE_VESSEL_TYPES);
        if (choice != -1) BuildVessel = int8_t(choice);
    }
    // A house building its own base builds no ships.
    if (IsBaseBuilding) BuildVessel = -1;
}

void HouseClass::Choose_Infantry()
{
    GAME_ASSERT(IsActive);
    if (BuildInfantry != -1 || uint32_t(LiveInfantry) >= uint32_t(Settings.MaxInfantry)) return;

    if (Session.Type == GAME_NORMAL) {
        int needs[HOUSE_INFANTRY_TYPES] = {};
        Team_Needs(*this, RTTI_INFANTRYTYPE, needs, HOUSE_INFANTRY_TYPES);
        Less_Recruitable(*this, Infantry, needs, HOUSE_INFANTRY_TYPES);
        // One dog is enough, and none without a kennel to train it: a dog
        // chosen there would wait for ever and, as a choice is never
        // replaced, hold back every other soldier.
        bool dog = (InfantryTypesOwned & (uint32_t{1} << DOG)) != 0 || BuildingCount[BUILDING_KENNEL] == 0;
        int skip = dog ? DOG : -1;
        int choice = Most_Needed<InfantryTypeClass>(*this, needs, HOUSE_INFANTRY_TYPES, skip);
        if (choice != -1) BuildInfantry = int8_t(choice);
    }
    if (!IsBaseBuilding) return;

    // Riflemen, grenadiers and rocket soldiers in proportion to the base's
    // size, and an engineer once there are a few soldiers.
    const int q = LiveBuildings / 20 + 1;
    int weights[HOUSE_INFANTRY_TYPES] = {};
    int total = 0;
    for (int type = 0; type < HOUSE_INFANTRY_TYPES; ++type) {
        const InfantryTypeClass* object = InfantryTypeClass::Type_By_Index(type);
        if (object == nullptr || !Can_Build(object, ActLike) || object->TechLevel > Settings.TechLevel) continue;
        int have = InfantryCount[type];
        int weight = 0;
        switch (type) {
            case E1: weight = 2 * q - have; break;
            case E2: weight = 5 * q - have; break;
            case E3: weight = q - have; break;
            case E6: weight = LiveInfantry > 5 ? 1 - have : 0; break;
            default: break;
        }
        if (weight <= 0) continue;
        weights[type] = weight;
        total += weight;
    }
    if (total == 0) return;
    int r = Random(0, total - 1);
    for (int type = 0; type < HOUSE_INFANTRY_TYPES; ++type) {
        if (weights[type] <= 0) continue;
        if (weights[type] > r) {
            BuildInfantry = int8_t(type);
            return;
        }
        r -= weights[type];
    }
}

void HouseClass::Choose_Aircraft()
{
    GAME_ASSERT(IsActive);
    if (BuildAircraft != -1 || uint32_t(LiveAircraft) >= uint32_t(Settings.MaxAircraft)) return;
    // A helicopter for every helipad.
    const int pads = BuildingCount[BUILDING_HPAD];
    if (ActLike != USSR) {
        if (AircraftCount[HELI] < pads) BuildAircraft = HELI;
    } else if (AircraftCount[HIND] < pads) {
        BuildAircraft = HIND;
    }
}
