// The house's saved record: every field in record order, with its width on
// disk; what indexes a table or names a house is checked as it is read.
#include <string>

#include "buildings/buildingtype.h"
#include "houses/factory.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/savetimer.h"
#include "shell/speech.h"
#include "ui/scheme.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// The top of a signed 32-bit value. As the upper bound of a four-byte field it excludes nothing,
// so a range of 0 to INT32_TOP only turns away negative numbers.
constexpr int64_t INT32_TOP = 0x7FFFFFFF;

// Saves the raw bits in two bytes rather than a converted number, so the fraction comes back
// exactly as it was.
void Walk_Fixed(RecordWalker& w, const char* name, FixedClass& value)
{
    w.Bits(name, [&] { return value.Raw(); }, [&](uint32_t v) { value = FixedClass::From_Raw(uint16_t(v)); }, 2);
}

// A house number in one byte: 0..19, or with none allowed also 255.
void Walk_House(RecordWalker& w, const char* name, uint8_t& house, bool none_allowed)
{
    // Read without a range because the allowed numbers are not contiguous: 255 may be valid while
    // 20 to 254 are not. The check after it runs only when reading, and a bad number becomes 0
    // once the failure is reported, so later table lookups stay in bounds.
    w.Int(name, house, 1);
    if (w.Is_Reading() && !Is_House_Number(house) && !(none_allowed && house == HOUSE_NO_HOUSE)) {
        w.Fail(std::string(name) + " is no house: " + std::to_string(house));
        house = 0;
    }
}

// The array's length is taken from its type and is not written to the record, so changing the size
// of a counter array changes the record's layout. Negative counts are out of range.
template <int N>
void Walk_Counts(RecordWalker& w, const char* name, int32_t (&counts)[N])
{
    for (int32_t& count : counts) w.Int(name, count, 4, 0, INT32_TOP);
}

// Like Walk_Counts, but for values that may be negative, so no range is given.
template <int N>
void Walk_Values(RecordWalker& w, const char* name, int32_t (&values)[N])
{
    for (int32_t& value : values) w.Int(name, value, 4);
}

// A counter array by value: whether there is one (1 byte), then its
// counters in host order, zeros for none: the same size either way.
void Walk_Statistic(RecordWalker& w, CounterArrayClass*& array, int size, CounterArrayClass* (*make)(int, int),
                    int slot, int which)
{
    // When reading, this first value is merely a placeholder that the next call replaces.
    uint8_t present = array != nullptr;
    w.Int("Statistic", present, 1, 0, 1);
    // To_Host_Order is called on this copy, not on the house's own array. When reading, or when
    // there is no array, it stays empty.
    CounterArrayClass host(0);
    if (!w.Is_Reading() && array != nullptr) {
        host = *array;
        host.To_Host_Order();
    }
    CounterArrayClass* target = nullptr;
    if (w.Is_Reading()) {
        // The flag read above decides whether an array is made. Without one the pointer becomes
        // null and the counters that follow are read and dropped.
        array = present ? make(slot, which) : nullptr;
        target = array;
    }
    // Runs the full size even without an array, which keeps later fields at the same offset. A
    // statistic of 10 counters takes 1 + 10 * 4 = 41 bytes either way.
    for (int i = 0; i < size; ++i) {
        int32_t value = host.Value(i);
        w.Int("(counter)", value, 4);
        // Stored only if the new array has exactly the expected number of counters, so the index
        // cannot run past its end. Otherwise the value is still consumed from the record.
        if (target != nullptr && target->Count() == size) target->Counters()[i] = value;
    }
}

}  // namespace

// Nine four-byte fields and a one-byte edge, 37 bytes in all, embedded in the house's record by
// HouseClass::Walk. No ranges are checked here.
void HouseSettings::Walk(RecordWalker& w)
{
    w.Int("IQ", IQ, 4);
    w.Int("TechLevel", TechLevel, 4);
    w.Int("Allies", Allies, 4);
    w.Int("MaxUnit", MaxUnit, 4);
    w.Int("MaxBuilding", MaxBuilding, 4);
    w.Int("MaxInfantry", MaxInfantry, 4);
    w.Int("MaxVessel", MaxVessel, 4);
    w.Int("MaxAircraft", MaxAircraft, 4);
    w.Int("InitialCredits", InitialCredits, 4);
    w.Int("Edge", Edge, 1);
}

// The same sequence serves both saving and loading, so the order and widths of these calls are the
// format itself. Moving, adding or resizing a field makes existing records unreadable.
void HouseClass::Walk(RecordWalker& w)
{
    w.Int("RTTI", RTTI, 1);
    w.Int("ID", ID, 4);
    w.Int("Class", Class.ID, 1, 0, HOUSE_COUNT - 1);
    w.Int("Difficulty", Difficulty, 1, 0, HOUSE_DIFFICULTY_COUNT - 1);
    Walk_Fixed(w, "FirepowerBias", FirepowerBias);
    Walk_Fixed(w, "GroundspeedBias", GroundspeedBias);
    Walk_Fixed(w, "AirspeedBias", AirspeedBias);
    Walk_Fixed(w, "ArmorBias", ArmorBias);
    Walk_Fixed(w, "ROFBias", ROFBias);
    Walk_Fixed(w, "CostBias", CostBias);
    Walk_Fixed(w, "BuildTimeBias", BuildTimeBias);
    Walk_Fixed(w, "RepairDelay", RepairDelay);
    Walk_Fixed(w, "BuildDelay", BuildDelay);
    Settings.Walk(w);
    // Must be a real house; 255 is refused here, while LastDamagedBy, LastAttacker and Enemy
    // accept it as none.
    Walk_House(w, "ActLike", ActLike, false);
    // The flags travel as one word through a getter and a setter, so Flag_Word and Set_Flag_Word
    // must agree on the position of each bit.
    w.Bits("Flags", [&] { return Flag_Word(); }, [&](uint32_t v) { Set_Flag_Word(v); }, 4);
    // The house's current value, separate from the IQ already walked inside Settings. Allies
    // further down is likewise separate from the one in Settings.
    w.Int("IQ", IQ, 4);
    w.Int("State", State, 1);
    for (SpecialWeaponClass& weapon : SpecialWeapons) weapon.Walk(w);
    // In these five fields -1 means no type, and the upper bound is the last valid index of the
    // type's table.
    w.Int("LastBuiltBuilding", LastBuiltBuilding, 1, -1, BUILDING_COUNT - 1);
    w.Int("LastBuiltInfantry", LastBuiltInfantry, 1, -1, INFANTRY_COUNT - 1);
    w.Int("LastBuiltUnit", LastBuiltUnit, 1, -1, UNIT_COUNT - 1);
    w.Int("LastBuiltAircraft", LastBuiltAircraft, 1, -1, AIRCRAFT_COUNT - 1);
    w.Int("LastBuiltVessel", LastBuiltVessel, 1, -1, VESSEL_COUNT - 1);
    w.Int("WinBlockers", WinBlockers, 4);
    Walk_Countdown(w, "RepairTimer", RepairTimer);
    Walk_Countdown(w, "AutocreateTimer", AutocreateTimer);
    Walk_Countdown(w, "EndTimer", EndTimer);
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
    w.Int("TotalSpent", TotalSpent, 4);
    w.Int("TotalHarvested", TotalHarvested, 4);
    w.Int("HarvestAdjustment", HarvestAdjustment, 4);
    w.Int("LiveUnits", LiveUnits, 4, 0, INT32_TOP);
    w.Int("LiveBuildings", LiveBuildings, 4, 0, INT32_TOP);
    w.Int("LiveInfantry", LiveInfantry, 4, 0, INT32_TOP);
    w.Int("LiveVessels", LiveVessels, 4, 0, INT32_TOP);
    w.Int("LiveAircraft", LiveAircraft, 4, 0, INT32_TOP);
    w.Int("StoredOre", StoredOre, 4, 0, INT32_TOP);
    // Has no range, unlike StoredOre and StorageCapacity beside it, so a negative balance loads
    // without complaint.
    w.Int("Credits", Credits, 4);
    w.Int("StorageCapacity", StorageCapacity, 4, 0, INT32_TOP);
    // Passes ID to the maker of the arrays, which relies on ID having been read near the top of
    // the record.
    for (int which = 0; which < STAT_COUNT; ++which) {
        Walk_Statistic(w, Statistics[which], HouseStatisticSizes[which], Make_House_Statistic, ID, which);
    }
    w.Int("AircraftFactories", AircraftFactories, 4, 0, INT32_TOP);
    w.Int("InfantryFactories", InfantryFactories, 4, 0, INT32_TOP);
    w.Int("UnitFactories", UnitFactories, 4, 0, INT32_TOP);
    w.Int("VesselFactories", VesselFactories, 4, 0, INT32_TOP);
    w.Int("BuildingFactories", BuildingFactories, 4, 0, INT32_TOP);
    w.Int("PowerOutput", PowerOutput, 4);
    w.Int("PowerDrain", PowerDrain, 4);
    // For the five production slots the range only rules out numbers below -1. Whether the number
    // names a live factory is settled later, in Decode_Pointers.
    w.Int("AircraftFactory", AircraftFactory, 4, -1, INT32_TOP);
    w.Int("InfantryFactory", InfantryFactory, 4, -1, INT32_TOP);
    w.Int("UnitFactory", UnitFactory, 4, -1, INT32_TOP);
    w.Int("VesselFactory", VesselFactory, 4, -1, INT32_TOP);
    w.Int("BuildingFactory", BuildingFactory, 4, -1, INT32_TOP);
    w.Target("FlagCarrier", FlagCarrier);
    // Kept within the map's cells so that it can index them. NukeTarget has the same bounds.
    w.Int("FlagCell", FlagCell, 2, 0, MAP_CELL_TOTAL - 1);
    Walk_Counts(w, "UnitsDestroyed", UnitsDestroyed);
    w.Int("UnitsDestroyedTotal", UnitsDestroyedTotal, 4, 0, INT32_TOP);
    Walk_Counts(w, "BuildingsDestroyed", BuildingsDestroyed);
    w.Int("BuildingsDestroyedTotal", BuildingsDestroyedTotal, 4, 0, INT32_TOP);
    Walk_House(w, "LastDamagedBy", LastDamagedBy, true);
    w.Int("BaseCenter", BaseCenter, 4);
    w.Int("BaseRadius", BaseRadius, 4);
    for (ZoneDefenseRecord& zone : ZoneDefense) {
        w.Int("AirDefense", zone.AirDefense, 4);
        w.Int("ArmorDefense", zone.ArmorDefense, 4);
        w.Int("InfantryDefense", zone.InfantryDefense, 4);
    }
    w.Int("LastAttackFrame", LastAttackFrame, 4);
    w.Int("LastAttackType", LastAttackType, 1, 0, RTTI_COUNT - 1);
    // Here -1 means outside the zones, matching what Which_Zone returns.
    w.Int("LastAttackZone", LastAttackZone, 1, -1, HOUSE_ZONE_COUNT - 1);
    Walk_House(w, "LastAttacker", LastAttacker, true);
    w.Target("ToCapture", ToCapture);
    w.Int("RatingA", RatingA, 4);
    w.Int("RatingB", RatingB, 4);
    w.Int("PreferredTarget", PreferredTarget, 1);
    Walk_Counts(w, "BuildingCount", BuildingCount);
    Walk_Counts(w, "UnitCount", UnitCount);
    Walk_Counts(w, "InfantryCount", InfantryCount);
    Walk_Counts(w, "AircraftCount", AircraftCount);
    Walk_Counts(w, "VesselCount", VesselCount);
    Walk_Countdown(w, "AttackTimer", AttackTimer);
    Walk_House(w, "Enemy", Enemy, true);
    Walk_Countdown(w, "AITimer", AITimer);
    w.Target("ChronoObject", ChronoObject);
    w.Int("BuildBuilding", BuildBuilding, 1, -1, BUILDING_COUNT - 1);
    w.Int("BuildUnit", BuildUnit, 1, -1, UNIT_COUNT - 1);
    w.Int("BuildInfantry", BuildInfantry, 1, -1, INFANTRY_COUNT - 1);
    w.Int("BuildAircraft", BuildAircraft, 1, -1, AIRCRAFT_COUNT - 1);
    w.Int("BuildVessel", BuildVessel, 1, -1, VESSEL_COUNT - 1);
    Walk_Values(w, "RegionThreat", RegionThreat);
    w.Int("NukeTarget", NukeTarget, 2, 0, MAP_CELL_TOTAL - 1);
    w.Int("Allies", Allies, 4);
    Walk_Countdown(w, "PowerDamageTimer", PowerDamageTimer);
    Walk_Countdown(w, "TeamTimer", TeamTimer);
    Walk_Countdown(w, "BuildTimer", BuildTimer);
    Walk_Countdown(w, "BaseAlertTimer", BaseAlertTimer);
    Walk_Countdown(w, "LowPowerTimer", LowPowerTimer);
    Walk_Countdown(w, "MoneyTimer", MoneyTimer);
    Walk_Countdown(w, "SiloTimer", SiloTimer);
    w.Int("ColorScheme", ColorScheme, 1, 0, SCHEME_COUNT - 1);
    // The width is the size of the buffer itself, so resizing PlayerName also changes the record.
    w.Text("PlayerName", PlayerName, sizeof(PlayerName));
    w.Int("UnitsLost", UnitsLost, 4, 0, INT32_TOP);
    w.Int("BuildingsLost", BuildingsLost, 4, 0, INT32_TOP);
    w.Int("PointTotal", PointTotal, 4);
    w.Int("RadarSpiedByMask", RadarSpiedByMask, 4);
    w.Target("LostByCapture", LostByCapture);
}

// A second pass for references that cannot be checked while the record is being read. The
// factories must already be loaded, because the slots are tested against them.
void HouseClass::Decode_Pointers()
{
    Decode_Target("FlagCarrier", FlagCarrier);
    Decode_Target("ToCapture", ToCapture);
    Decode_Target("ChronoObject", ChronoObject);
    // A production slot names a live factory or none.
    int32_t* const slots[] = {&AircraftFactory, &InfantryFactory, &UnitFactory, &VesselFactory, &BuildingFactory};
    // Goes through pointers to the members so that a bad slot is cleared in the house itself.
    for (int32_t* slot : slots) {
        if (*slot == -1) continue;
        // The order matters: the allocation test comes first so that Raw_Ptr is followed only for
        // an allocated slot.
        if (!Factories.Is_Allocated(*slot) || !Factories.Raw_Ptr(*slot)->IsActive) {
            // Reported before the slot is cleared, since the report carries the bad number.
            // Afterwards the house simply has no production there.
            Decode_Failed("Factory", Build_Target(RTTI_FACTORY, uint32_t(*slot)));
            *slot = -1;
        }
    }
}

