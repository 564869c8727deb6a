// What a house owns: its objects counted in and out as they come and go,
// its factory buildings and productions, and the per-frame recount of the
// type sets.
#include "buildings/building.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "net/session.h"
#include "shell/gameassert.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// The tallies of one kind of object in a house.
struct KindTally {
    // A null Live marks a kind that houses don't tally. Tracking_Add and Tracking_Remove test it
    // before they touch the other fields, which are then unset too.
    int32_t* Live = nullptr;
    int32_t* Counts = nullptr;
    int Size = 0;
    // A set with one bit per type number. It tells that a type is owned, not how many there are,
    // so it can't be counted down when one object goes.
    uint32_t* Owned = nullptr;
    int Statistic = -1;  // the built statistic of an internet game
};

// The pointers returned lead into the house itself, so a change made through the tally changes the
// house's own counters.
KindTally Tally_Of(HouseClass& house, RTTIType kind)
{
    switch (kind) {
        case RTTI_AIRCRAFT:
            return {&house.LiveAircraft, house.AircraftCount, HOUSE_AIRCRAFT_TYPES, &house.AircraftTypesOwned,
                    STAT_AIRCRAFT_BUILT};
        case RTTI_BUILDING:
            return {&house.LiveBuildings, house.BuildingCount, HOUSE_BUILDING_TYPES, &house.BuildingTypesOwned,
                    STAT_BUILDINGS_BUILT};
        case RTTI_INFANTRY:
            return {&house.LiveInfantry, house.InfantryCount, HOUSE_INFANTRY_TYPES, &house.InfantryTypesOwned,
                    STAT_INFANTRY_BUILT};
        case RTTI_UNIT:
            return {&house.LiveUnits, house.UnitCount, HOUSE_UNIT_TYPES, &house.UnitTypesOwned, STAT_UNITS_BUILT};
        case RTTI_VESSEL:
            return {&house.LiveVessels, house.VesselCount, HOUSE_VESSEL_TYPES, &house.VesselTypesOwned,
                    STAT_VESSELS_BUILT};
        // Any other kind gets the defaults: null pointers, size 0 and statistic -1. The -1 must
        // not be used as an index, so callers leave first.
        default: return {};
    }
}

// The bit of a type number in a 32-bit type set; 0 from 32 on, for every
// kind (only building types go that high).
uint32_t Type_Bit(RTTIType kind, int type)
{
    if (kind == RTTI_BUILDING) return Building_Type_Bit(type);
    // Type 5 gives 1 << 5 = 32. The range test comes before the shift because shifting a 32-bit
    // value by 32 or more, or by a negative number, is undefined in C++.
    return (type >= 0 && type < 32) ? uint32_t{1} << type : 0;
}

// The kind is tested first, as the cast is valid only for an infantry object.
bool Is_Crew(const TechnoClass* object)
{
    return object->What_Am_I() == RTTI_INFANTRY && static_cast<const InfantryClass*>(object)->IsCrewSurvivor;
}

}  // namespace

// Counts an object into its kind's tallies. The type's ID is read without a check here, so
// Track_New_Object first makes sure that the object has a valid type.
void HouseClass::Tracking_Add(const TechnoClass* object)
{
    GAME_ASSERT(IsActive);
    if (object == nullptr) return;
    RTTIType kind = object->What_Am_I();
    KindTally tally = Tally_Of(*this, kind);
    if (tally.Live == nullptr) return;
    ++*tally.Live;
    // A crew member who left a building or vehicle counts only as one more
    // soldier alive.
    if (Is_Crew(object)) return;
    int type = object->Techno_Type_Class().ID;
    // A type number outside the array is left out of the per-type counts, though the object has
    // already been added to the live total.
    if (type >= 0 && type < tally.Size) ++tally.Counts[type];
    *tally.Owned |= Type_Bit(kind, type);
    if (Session.Type == GAME_INTERNET) {
        bool civilian = kind == RTTI_INFANTRY && static_cast<const InfantryClass*>(object)->Class.Is_Valid() &&
                        static_cast<const InfantryClass*>(object)->Class->IsCivilian;
        // The index is a real one here: every kind with a Live counter also has a statistic.
        CounterArrayClass* statistic = Statistics[tally.Statistic];
        if (!civilian && statistic != nullptr) statistic->Increment(type);
    }
}

// Mirrors Tracking_Add, including the early exit for crew, so that a crew member leaves only the
// live total it entered. The owned bit stays set, since other objects of the type may remain;
// Recount_House_Objects rebuilds it. The built statistics aren't lowered either.
void HouseClass::Tracking_Remove(const TechnoClass* object)
{
    GAME_ASSERT(IsActive);
    if (object == nullptr) return;
    KindTally tally = Tally_Of(*this, object->What_Am_I());
    if (tally.Live == nullptr) return;
    // The counters stop at zero, so an unmatched removal can't make them negative.
    if (*tally.Live > 0) --*tally.Live;
    if (Is_Crew(object)) return;
    int type = object->Techno_Type_Class().ID;
    if (type >= 0 && type < tally.Size && tally.Counts[type] > 0) --tally.Counts[type];
}

namespace {

// Gives the owner only if the reference is valid, its heap slot is allocated and the house is
// active. The order matters: the house is read only after its slot has been checked. Tracking_Add
// and Tracking_Remove assert that the house is active.
HouseClass* Live_Owner(const TechnoClass* object)
{
    if (object == nullptr || !object->House.Is_Valid() || !Houses.Is_Allocated(object->House.ID)) return nullptr;
    HouseClass* house = object->House;
    return house->IsActive ? house : nullptr;
}

bool Has_Type(const TechnoClass* object)
{
    switch (object->What_Am_I()) {
        case RTTI_AIRCRAFT: return static_cast<const AircraftClass*>(object)->Class.Is_Valid();
        case RTTI_BUILDING: return static_cast<const BuildingClass*>(object)->Class.Is_Valid();
        case RTTI_INFANTRY: return static_cast<const InfantryClass*>(object)->Class.Is_Valid();
        case RTTI_UNIT: return static_cast<const UnitClass*>(object)->Class.Is_Valid();
        case RTTI_VESSEL: return static_cast<const VesselClass*>(object)->Class.Is_Valid();
        default: return false;
    }
}

}  // namespace

void Track_New_Object(const TechnoClass* object)
{
    HouseClass* house = Live_Owner(object);
    if (house != nullptr && Has_Type(object)) house->Tracking_Add(object);
}

// Unlike the way in, this also requires the object to be active, so an inactive one changes no
// tally.
void Track_Gone_Object(const TechnoClass* object)
{
    HouseClass* house = Live_Owner(object);
    if (house != nullptr && object->IsActive && Has_Type(object)) house->Tracking_Remove(object);
}

// --- factories ---

int32_t* HouseClass::Factory_Counter(RTTIType kind)
{
    // An object kind and its type kind share one counter, so callers may pass either.
    switch (kind) {
        case RTTI_AIRCRAFT:
        case RTTI_AIRCRAFTTYPE: return &AircraftFactories;
        case RTTI_BUILDING:
        case RTTI_BUILDINGTYPE: return &BuildingFactories;
        case RTTI_INFANTRY:
        case RTTI_INFANTRYTYPE: return &InfantryFactories;
        case RTTI_UNIT:
        case RTTI_UNITTYPE: return &UnitFactories;
        case RTTI_VESSEL:
        case RTTI_VESSELTYPE: return &VesselFactories;
        default: return nullptr;
    }
}

int HouseClass::Factories_Of_Kind(RTTIType kind) const
{
    // The cast only lets this const method reuse the switch above; the counter is read, not
    // changed.
    const int32_t* counter = const_cast<HouseClass*>(this)->Factory_Counter(kind);
    return counter != nullptr ? *counter : 0;
}

namespace {

int32_t* Product_Counter(HouseClass& house, const TechnoClass* building)
{
    if (building == nullptr || building->What_Am_I() != RTTI_BUILDING) return nullptr;
    const BuildingClass* b = static_cast<const BuildingClass*>(building);
    if (!b->Class.Is_Valid()) return nullptr;
    // The counter follows what the building produces, not the building's own kind. A building that
    // produces none of the five kinds gets null and isn't counted.
    return house.Factory_Counter(b->Class->ProductKind);
}

}  // namespace

void HouseClass::Factory_Count_Add(const TechnoClass* building)
{
    GAME_ASSERT(IsActive);
    if (int32_t* counter = Product_Counter(*this, building)) ++*counter;
}

void HouseClass::Factory_Count_Remove(const TechnoClass* building)
{
    GAME_ASSERT(IsActive);
    int32_t* counter = Product_Counter(*this, building);
    if (counter != nullptr && *counter > 0) --*counter;
}

const int32_t* HouseClass::Factory_Slot(RTTIType kind) const
{
    return const_cast<HouseClass*>(this)->Factory_Slot(kind);
}

// The slot holds the index of a factory in the Factories heap, or -1 for none. With one slot per
// kind, a house refers to a single production of each kind at a time.
int32_t* HouseClass::Factory_Slot(RTTIType kind)
{
    switch (kind) {
        case RTTI_AIRCRAFT:
        case RTTI_AIRCRAFTTYPE: return &AircraftFactory;
        case RTTI_BUILDING:
        case RTTI_BUILDINGTYPE: return &BuildingFactory;
        case RTTI_INFANTRY:
        case RTTI_INFANTRYTYPE: return &InfantryFactory;
        case RTTI_UNIT:
        case RTTI_UNITTYPE: return &UnitFactory;
        case RTTI_VESSEL:
        case RTTI_VESSELTYPE: return &VesselFactory;
        default: return nullptr;
    }
}

FactoryClass* HouseClass::Get_Factory(RTTIType kind) const
{
    GAME_ASSERT(IsActive);
    const int32_t* slot = Factory_Slot(kind);
    // The index may outlive its factory, so the slot is checked against the heap before the
    // pointer is taken, and the factory's active flag after it.
    if (slot == nullptr || *slot == -1 || !Factories.Is_Allocated(*slot)) return nullptr;
    FactoryClass* factory = Factories.Raw_Ptr(*slot);
    return factory->IsActive ? factory : nullptr;
}

// A null factory empties the slot. Only the reference changes: neither the old factory nor the new
// one is created or deleted here.
void HouseClass::Set_Factory(RTTIType kind, FactoryClass* factory)
{
    GAME_ASSERT(IsActive);
    GAME_ASSERT(kind != RTTI_NONE);
    int32_t* factory_index = Factory_Slot(kind);
    GAME_ASSERT(factory_index != nullptr);
    *factory_index = factory != nullptr ? factory->ID : -1;
}

int HouseClass::Building_Count(int type) const
{
    if (type < 0 || type >= HOUSE_BUILDING_TYPES) return 0;
    return BuildingCount[type];
}

// With two airfields, one Yak and one MiG, 2 >= 2 is full. If one of them is still in production,
// it is taken off and 1 >= 2 is not, so a plane doesn't block its own completion. With no airfield
// the answer is true even without planes, as 0 >= 0.
bool HouseClass::Airfields_Full() const
{
    GAME_ASSERT(IsActive);
    int planes = AircraftCount[AIRCRAFT_YAK] + AircraftCount[AIRCRAFT_MIG];
    // A plane in production exists already and is counted.
    if (const FactoryClass* factory = Get_Factory(RTTI_AIRCRAFT)) {
        const TechnoClass* object = factory->Get_Object();
        if (object != nullptr && object->What_Am_I() == RTTI_AIRCRAFT) {
            int type = object->Techno_Type_Class().ID;
            if (type == AIRCRAFT_MIG || type == AIRCRAFT_YAK) --planes;
        }
    }
    return planes >= BuildingCount[BUILDING_AFLD];
}

bool HouseClass::Aircraft_Limit_Reached(RTTIType kind, int type) const
{
    GAME_ASSERT(IsActive);
    // Only the type kind is limited here; the object kind RTTI_AIRCRAFT gets false, as do all
    // aircraft types other than these two.
    if (kind != RTTI_AIRCRAFTTYPE || (type != AIRCRAFT_MIG && type != AIRCRAFT_YAK)) return false;
    return Airfields_Full();
}

// --- the recount ---

void HouseClass::Clear_Type_Sets()
{
    // Only the bit sets are emptied. The live totals and per-type counts are kept by Tracking_Add
    // and Tracking_Remove and must survive the recount.
    BuildingTypesOwned = BuildingTypesActive = 0;
    UnitTypesOwned = UnitTypesActive = 0;
    InfantryTypesOwned = InfantryTypesActive = 0;
    AircraftTypesOwned = AircraftTypesActive = 0;
    VesselTypesOwned = VesselTypesActive = 0;
}

namespace {

// The two member pointers choose which sets of each object's house are filled, so one loop serves
// all five heaps. It only sets bits and relies on the sets having been cleared.
template <class T>
void Tally(TypedHeapClass<T>& heap, RTTIType kind, uint32_t HouseClass::*owned, uint32_t HouseClass::*active)
{
    bool campaign = Session.Type == GAME_NORMAL;
    for (int index = 0; index < heap.Count(); ++index) {
        const T* object = heap.Active_Ptr(index);
        HouseClass* house = object->House;
        if (house == nullptr) continue;
        // The leaf's own type pointer: no call through the class chain.
        uint32_t bit = Type_Bit(kind, object->Class.ID);
        if (bit == 0) continue;
        // Owned is set even for an object in limbo; active needs it in play as well.
        house->*owned |= bit;
        // In a campaign, a human house's object counts as active only once the player has
        // discovered it. Computer houses, and all houses in other games, skip that condition.
        bool in_play = object->HasEnteredMap && !object->IsInLimbo &&
                       (!campaign || !house->IsHuman || object->IsDiscoveredByPlayer);
        if (in_play) house->*active |= bit;
    }
}

}  // namespace

void Recount_House_Objects()
{
    // Every house is cleared before the first tally, because each heap mixes objects of different
    // houses; clearing one later would lose bits already set.
    for (int index = 0; index < Houses.Count(); ++index) {
        Houses.Active_Ptr(index)->Clear_Type_Sets();
    }
    Tally(Units, RTTI_UNIT, &HouseClass::UnitTypesOwned, &HouseClass::UnitTypesActive);
    Tally(Infantry, RTTI_INFANTRY, &HouseClass::InfantryTypesOwned, &HouseClass::InfantryTypesActive);
    Tally(Aircraft, RTTI_AIRCRAFT, &HouseClass::AircraftTypesOwned, &HouseClass::AircraftTypesActive);
    Tally(Buildings, RTTI_BUILDING, &HouseClass::BuildingTypesOwned, &HouseClass::BuildingTypesActive);
    Tally(Vessels, RTTI_VESSEL, &HouseClass::VesselTypesOwned, &HouseClass::VesselTypesActive);
}
