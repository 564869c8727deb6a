#include "houses/house.h"

#include "houses/housetype.h"
#include "model/techno.h"
#include "buildings/building.h"
#include "shell/rules.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

TypedHeapClass<BuildOptionClass> BuildOptions;
HouseClass* PlayerPtr = nullptr;

namespace {

// The colours as they are: what every house draws with until the colour
// schemes give each its own.
struct IdentityRemap {
    uint8_t Table[256];
    IdentityRemap()
    {
        for (int i = 0; i < 256; ++i) Table[i] = uint8_t(i);
    }
};
const IdentityRemap PlainRemap;

constexpr FixedClass FULL = FixedClass::From_Raw(256);

}  // namespace

HouseClass::HouseClass(int house)
    : RTTI(RTTI_HOUSE), ID(Houses.ID(this)), FirepowerBias(FULL), GroundspeedBias(FULL), AirspeedBias(FULL),
      ArmorBias(FULL), ROFBias(FULL), CostBias(FULL), BuildTimeBias(FULL), ActLike(uint8_t(house)), IsActive(1),
      IsHuman(0), IsPlayerControl(0), IsProducing(0), IsAutocreating(0), IsBaseBuilding(0), IsDiscovered(0), IQ(0),
      BuildingTypesOwned(0), LiveUnits(0), LiveBuildings(0), LiveInfantry(0), LiveVessels(0), LiveAircraft(0),
      StoredOre(0), Credits(0), AircraftFactories(0), InfantryFactories(0), UnitFactories(0), VesselFactories(0),
      BuildingFactories(0), BuildingCount{}, UnitCount{}, InfantryCount{}, AircraftCount{}, VesselCount{},
      ChronoObject(TARGET_NONE), Allies(house >= 0 && house < HOUSE_COUNT ? uint32_t{1} << house : 0)
{
    Class.ID = (house >= 0 && house < HOUSE_COUNT) ? house : -1;
    LastDamagedBy = uint8_t(house);
}

HouseClass* HouseClass::Find_By_Type(int house)
{
    if (house < 0 || house >= HOUSE_COUNT) return nullptr;
    for (int i = 0; i < Houses.Count(); ++i) {
        HouseClass* candidate = Houses.Active_Ptr(i);
        if (candidate->IsActive && candidate->Class.ID == house) return candidate;
    }
    return nullptr;
}

bool HouseClass::Is_Ally(int house) const
{
    if (house < 0 || house >= HOUSE_COUNT) return false;
    return (Allies & (uint32_t{1} << house)) != 0;
}

bool HouseClass::Is_Ally(const HouseClass* house) const
{
    return house != nullptr && Is_Ally(house->Class.ID);
}

bool HouseClass::Is_Ally(const ObjectClass* object) const
{
    return object != nullptr && Is_Ally(object->Owner());
}

int HouseClass::Factories_Of_Kind(RTTIType kind) const
{
    switch (kind) {
        case RTTI_AIRCRAFT: return AircraftFactories;
        case RTTI_BUILDING: return BuildingFactories;
        case RTTI_INFANTRY: return InfantryFactories;
        case RTTI_UNIT: return UnitFactories;
        case RTTI_VESSEL: return VesselFactories;
        default: return 0;
    }
}

int HouseClass::Building_Count(int type) const
{
    if (type < 0 || type >= int(std::size(BuildingCount))) return 0;
    return BuildingCount[type];
}

void HouseClass::Spend_Money(int amount)
{
    if (amount <= 0) return;
    int from_ore = amount < StoredOre ? amount : StoredOre;
    StoredOre -= from_ore;
    Credits -= amount - from_ore;
}

const uint8_t* HouseClass::Remap_Table(bool, int) const
{
    return PlainRemap.Table;
}

bool HouseClass::Can_Build(const TechnoTypeClass* type, int owner) const
{
    if (type == nullptr || type->TechLevel < 0) return false;
    if (owner < 0 || owner >= HOUSE_COUNT) return false;
    if ((type->OwnerHouses & (uint32_t{1} << owner)) == 0) return false;
    return (type->Prerequisite & BuildingTypesOwned) == type->Prerequisite;
}

namespace {

// The live count of the object's kind and the count of its type, null for
// another kind or a type number outside the table.
void Tracking_Counts(HouseClass& house, const TechnoClass* object, int32_t*& live, int32_t*& of_type)
{
    live = nullptr;
    of_type = nullptr;
    if (object == nullptr) return;
    int type = object->Type_Class().ID;
    auto pick = [&](int32_t& count, int32_t* table, int size) {
        live = &count;
        if (type >= 0 && type < size) of_type = &table[type];
    };
    switch (object->What_Am_I()) {
        case RTTI_AIRCRAFT: pick(house.LiveAircraft, house.AircraftCount, int(std::size(house.AircraftCount))); break;
        case RTTI_BUILDING: pick(house.LiveBuildings, house.BuildingCount, int(std::size(house.BuildingCount))); break;
        case RTTI_INFANTRY: pick(house.LiveInfantry, house.InfantryCount, int(std::size(house.InfantryCount))); break;
        case RTTI_UNIT: pick(house.LiveUnits, house.UnitCount, int(std::size(house.UnitCount))); break;
        case RTTI_VESSEL: pick(house.LiveVessels, house.VesselCount, int(std::size(house.VesselCount))); break;
        default: break;
    }
}

}  // namespace

void HouseClass::Tracking_Add(const TechnoClass* object)
{
    int32_t* live;
    int32_t* of_type;
    Tracking_Counts(*this, object, live, of_type);
    if (live != nullptr) ++*live;
    if (of_type != nullptr) ++*of_type;
}

void HouseClass::Tracking_Remove(const TechnoClass* object)
{
    int32_t* live;
    int32_t* of_type;
    Tracking_Counts(*this, object, live, of_type);
    if (live != nullptr && *live > 0) --*live;
    if (of_type != nullptr && *of_type > 0) --*of_type;
}

void HouseClass::Add_Region_Threat(int, int) {}

int HouseClass::Which_Zone(const ObjectClass*) const
{
    return -1;
}

void HouseClass::Per_Tick_Logic()
{
    if (IsBaseBuilding || IQ >= Rules.IQProduction) {
        IsProducing = 1;
        IsAutocreating = 1;
        IsBaseBuilding = 1;
    }
}

namespace {

template <class T>
void Tally(TypedHeapClass<T>& heap, uint32_t HouseClass::*owned, uint32_t HouseClass::*active)
{
    for (int index = 0; index < heap.Count(); ++index) {
        const T* object = heap.Active_Ptr(index);
        HouseClass* house = object->House;
        if (house == nullptr) continue;
        int type = object->Techno_Type_Class().ID;
        if (type < 0 || type > 31) continue;
        uint32_t bit = uint32_t{1} << type;
        house->*owned |= bit;
        bool in_play = object->HasEnteredMap && !object->IsInLimbo && (!house->IsHuman || object->IsDiscoveredByPlayer);
        if (in_play) house->*active |= bit;
    }
}

}  // namespace

void Recount_House_Objects()
{
    for (int index = 0; index < Houses.Count(); ++index) {
        HouseClass* house = Houses.Active_Ptr(index);
        house->BuildingTypesOwned = house->BuildingTypesActive = 0;
        house->UnitTypesOwned = house->UnitTypesActive = 0;
        house->InfantryTypesOwned = house->InfantryTypesActive = 0;
        house->AircraftTypesOwned = house->AircraftTypesActive = 0;
        house->VesselTypesOwned = house->VesselTypesActive = 0;
    }
    Tally(Units, &HouseClass::UnitTypesOwned, &HouseClass::UnitTypesActive);
    Tally(Infantry, &HouseClass::InfantryTypesOwned, &HouseClass::InfantryTypesActive);
    Tally(Aircraft, &HouseClass::AircraftTypesOwned, &HouseClass::AircraftTypesActive);
    Tally(Buildings, &HouseClass::BuildingTypesOwned, &HouseClass::BuildingTypesActive);
    Tally(Vessels, &HouseClass::VesselTypesOwned, &HouseClass::VesselTypesActive);
}

namespace {

void Walk_Bias(RecordWalker& w, const char* name, FixedClass& value)
{
    w.Bits(name, [&] { return value.Raw(); }, [&](uint32_t v) { value = FixedClass::From_Raw(uint16_t(v)); }, 2);
}

template <int N>
void Walk_Counts(RecordWalker& w, const char* name, int32_t (&counts)[N])
{
    for (int32_t& count : counts) w.Int(name, count, 4, 0, 0x7FFFFFFF);
}

}  // namespace

void HouseClass::Walk(RecordWalker& w)
{
    w.Int("RTTI", RTTI, 1);
    w.Int("ID", ID, 4);
    w.Int("Class", Class.ID, 1, 0, HOUSE_COUNT - 1);
    Walk_Bias(w, "FirepowerBias", FirepowerBias);
    Walk_Bias(w, "GroundspeedBias", GroundspeedBias);
    Walk_Bias(w, "AirspeedBias", AirspeedBias);
    Walk_Bias(w, "ArmorBias", ArmorBias);
    Walk_Bias(w, "ROFBias", ROFBias);
    Walk_Bias(w, "CostBias", CostBias);
    Walk_Bias(w, "BuildTimeBias", BuildTimeBias);
    w.Int("ActLike", ActLike, 1, 0, HOUSE_COUNT - 1);
    w.Bits("Flags",
           [&] {
               return uint32_t(IsActive) | uint32_t(IsHuman) << 1 | uint32_t(IsPlayerControl) << 2 |
                      uint32_t(IsProducing) << 3 | uint32_t(IsAutocreating) << 4 | uint32_t(IsBaseBuilding) << 5 |
                      uint32_t(IsDiscovered) << 6;
           },
           [&](uint32_t v) {
               IsActive = v & 1;
               IsHuman = (v >> 1) & 1;
               IsPlayerControl = (v >> 2) & 1;
               IsProducing = (v >> 3) & 1;
               IsAutocreating = (v >> 4) & 1;
               IsBaseBuilding = (v >> 5) & 1;
               IsDiscovered = (v >> 6) & 1;
           },
           4);
    w.Int("IQ", IQ, 4);
    w.Int("BuildingTypesOwned", BuildingTypesOwned, 4);
    w.Int("BuildingTypesActive", BuildingTypesActive, 4);
    w.Int("UnitTypesOwned", UnitTypesOwned, 4);
    w.Int("UnitTypesActive", UnitTypesActive, 4);
    w.Int("InfantryTypesOwned", InfantryTypesOwned, 4);
    w.Int("InfantryTypesActive", InfantryTypesActive, 4);
    w.Int("AircraftTypesOwned", AircraftTypesOwned, 4);
    w.Int("AircraftTypesActive", AircraftTypesActive, 4);
    w.Int("VesselTypesOwned", VesselTypesOwned, 4);
    w.Int("VesselTypesActive", VesselTypesActive, 4);
    w.Int("LiveUnits", LiveUnits, 4, 0, 0x7FFFFFFF);
    w.Int("LiveBuildings", LiveBuildings, 4, 0, 0x7FFFFFFF);
    w.Int("LiveInfantry", LiveInfantry, 4, 0, 0x7FFFFFFF);
    w.Int("LiveVessels", LiveVessels, 4, 0, 0x7FFFFFFF);
    w.Int("LiveAircraft", LiveAircraft, 4, 0, 0x7FFFFFFF);
    w.Int("StoredOre", StoredOre, 4);
    w.Int("Credits", Credits, 4);
    w.Int("AircraftFactories", AircraftFactories, 4, 0, 0x7FFFFFFF);
    w.Int("InfantryFactories", InfantryFactories, 4, 0, 0x7FFFFFFF);
    w.Int("UnitFactories", UnitFactories, 4, 0, 0x7FFFFFFF);
    w.Int("VesselFactories", VesselFactories, 4, 0, 0x7FFFFFFF);
    w.Int("BuildingFactories", BuildingFactories, 4, 0, 0x7FFFFFFF);
    Walk_Counts(w, "BuildingCount", BuildingCount);
    Walk_Counts(w, "UnitCount", UnitCount);
    Walk_Counts(w, "InfantryCount", InfantryCount);
    Walk_Counts(w, "AircraftCount", AircraftCount);
    Walk_Counts(w, "VesselCount", VesselCount);
    w.Target("ChronoObject", ChronoObject);
    w.Int("Allies", Allies, 4);
}

void HouseClass::Decode_Pointers() { Decode_Target("ChronoObject", ChronoObject); }
