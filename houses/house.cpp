/*
 * Keeps a house's state and advances it frame by frame: money and ore, power, warnings, pending
 * victory or defeat, teams and production choices. Per_Tick_Logic drives the rest; it settles
 * verdicts whose delay has run out before it turns to teams, power wear, the flag and the computer
 * player's decisions. Much of the work is passed on through flags and timers: one method raises a
 * flag, such as a full storage or a changed sidebar, and a later step of the frame acts on it and
 * clears it. Houses live in the Houses heap and are looked up by house type number, while
 * statistic arrays are kept per heap slot and trigger lists per house number, both outside the
 * house object.
 */
#include "houses/house.h"

#include <cstring>
#include <memory>
#include <new>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "editor/mapedit.h"
#include "houses/factory.h"
#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "model/techno.h"
#include "net/session.h"
#include "platform/debug.h"
#include "shell/debug.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/remaps.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/soundfx.h"
#include "shell/special.h"
#include "shell/speech.h"
#include "shell/textstring.h"
#include "ui/options.h"
#include "ui/scheme.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

// Gets its capacity in Init_Once, which has to run before options are added.
TypedHeapClass<BuildOptionClass> BuildOptions;
HouseClass* PlayerPtr = nullptr;

// Entry n is the length of statistic array n, so the order here must follow the numbering of the
// statistics. Make_House_Statistic reads it when it allocates.
const int HouseStatisticSizes[STAT_COUNT] = {
    HOUSE_AIRCRAFT_TYPES, HOUSE_INFANTRY_TYPES, HOUSE_UNIT_TYPES, HOUSE_BUILDING_TYPES, HOUSE_VESSEL_TYPES,
    HOUSE_AIRCRAFT_TYPES, HOUSE_INFANTRY_TYPES, HOUSE_UNIT_TYPES, HOUSE_BUILDING_TYPES, HOUSE_VESSEL_TYPES,
    HOUSE_BUILDING_TYPES, 18,
};

// Counters are sized by the house's own constants but stand for types of these enumerations. A
// type added to one side alone stops the build here instead of running past an array.
static_assert(HOUSE_UNIT_TYPES == UNIT_COUNT && HOUSE_INFANTRY_TYPES == INFANTRY_COUNT);
static_assert(HOUSE_AIRCRAFT_TYPES == AIRCRAFT_COUNT && HOUSE_VESSEL_TYPES == VESSEL_COUNT);
static_assert(HOUSE_BUILDING_TYPES == BUILDING_COUNT);
static_assert(std::size(HouseTriggers) == HOUSE_COUNT);

namespace {

// One in 8.8 fixed point: the low eight bits are the fraction, so raw 256 is 1.0 and raw 128 is a
// half.
constexpr FixedClass FULL = FixedClass::From_Raw(256);

constexpr int VOX_LOW_POWER = 14;   // "LOPOWER1"
constexpr int VOX_NEED_SILOS = 24;  // "SILOND1"
// The computer player's state of selling everything it has.
constexpr uint8_t STATE_FIRE_SALE = 4;
// The warhead low power wears buildings down with.
constexpr int WARHEAD_POWER_DAMAGE = 2;

// The text of the default player name.
constexpr int TXT_DEFAULT_PLAYER_NAME = 294;

// The statistic arrays of each house slot. The house holds plain pointers
// to them (its record has no owner of its own), and a slot's arrays are
// replaced when a house is made in it, so arrays of houses that left their
// heap without their destructor (a whole-heap release) are never lost.
std::unique_ptr<CounterArrayClass> StatisticStore[HOUSE_HEAP_SIZE][STAT_COUNT];

// Frees what the slot holds. House pointers to these arrays are not reset here, so it is called
// before a new house gets its own.
void Release_Statistics(int slot)
{
    if (slot < 0 || slot >= HOUSE_HEAP_SIZE) return;
    for (auto& array : StatisticStore[slot]) array.reset();
}


}  // namespace

// Replaces the slot's array and returns a borrowed pointer; the store stays the owner, and a
// pointer to the earlier array is dead afterwards. Null comes back for a slot or statistic out of
// range and also when memory runs out.
CounterArrayClass* Make_House_Statistic(int slot, int which)
{
    if (slot < 0 || slot >= HOUSE_HEAP_SIZE || which < 0 || which >= STAT_COUNT) return nullptr;
    StatisticStore[slot][which].reset(new (std::nothrow) CounterArrayClass(HouseStatisticSizes[which]));
    return StatisticStore[slot][which].get();
}

namespace {

// A rule time in minutes as frames, rounded.
uint32_t Minutes_To_Frames(FixedClass minutes)
{
    // A minute is 900 frames and the raw value counts 256ths of a minute; adding 128 rounds to the
    // nearest frame. For 1.5 minutes, raw 384, 384 * 900 is 345600, and the shift leaves 1350
    // frames.
    return (uint32_t(minutes.Raw()) * 900u + 128u) >> 8;
}

// The 8.8 product of two fixed values, truncated, held within the range.
FixedClass Fixed_Product(FixedClass a, FixedClass b)
{
    // Two raw values multiplied carry 16 fraction bits, and the shift drops eight of them: 1.5
    // times 0.5 is 384 * 128 = 49152, which becomes 192, or 0.75. Even the largest factors fit in
    // 32 unsigned bits before the shift.
    uint32_t raw = (uint32_t(a.Raw()) * uint32_t(b.Raw())) >> 8;
    return FixedClass::From_Raw(uint16_t(raw > 0xFFFF ? 0xFFFF : raw));
}

// The 8.8 fraction part / whole of two counts with 0 <= part <= whole.
FixedClass Fixed_Ratio(int64_t part, int64_t whole)
{
    // Also keeps a whole of zero away from the division below.
    if (whole <= 0 || part <= 0) return FixedClass::From_Raw(0);
    // Multiplied before dividing, or the fraction would be lost: 3 of 4 gives 768 / 4 = 192, while
    // 3 / 4 first would give 0.
    int64_t raw = part * 256 / whole;
    return FixedClass::From_Raw(uint16_t(raw > 0xFFFF ? 0xFFFF : raw));
}

// Money is kept in 32 bits: sums beyond that stop at its ends.
int32_t Saturated(int64_t value)
{
    // Callers must form the sum in 64 bits, since a 32-bit sum would have overflowed before it got
    // here.
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

}  // namespace

// The object limits start as a sixth of the rules' totals, by integer division, so the rules must
// be loaded before settings are made.
HouseSettings::HouseSettings()
    : IQ(0), TechLevel(1), Allies(0), MaxUnit(Rules.MaxUnit / 6), MaxBuilding(Rules.MaxBuilding / 6),
      MaxInfantry(Rules.MaxInfantry / 6), MaxVessel(Rules.MaxVessel / 6), MaxAircraft(Rules.MaxUnit / 6),
      InitialCredits(0), Edge(0)
{
}

HouseClass::HouseClass(int house)
    : RTTI(RTTI_HOUSE), ID(Houses.ID(this)),
      Difficulty(CurrentScenario.ComputerDifficulty), FirepowerBias(FULL), GroundspeedBias(FULL),
      AirspeedBias(FULL), ArmorBias(FULL), ROFBias(FULL), CostBias(FULL), BuildTimeBias(FULL),
      ActLike(uint8_t(house)), IQ(0), State(0),
      SpecialWeapons{SpecialWeaponClass::Of_Type(SPC_SONAR),        SpecialWeaponClass::Of_Type(SPC_NUKE),
                     SpecialWeaponClass::Of_Type(SPC_CHRONO),       SpecialWeaponClass::Of_Type(SPC_PARABOMB),
                     SpecialWeaponClass::Of_Type(SPC_PARATROOPERS), SpecialWeaponClass::Of_Type(SPC_SABOTEUR),
                     SpecialWeaponClass::Of_Type(SPC_SPY_PLANE),    SpecialWeaponClass::Of_Type(SPC_IRON_CURTAIN),
                     SpecialWeaponClass::Of_Type(SPC_GPS)},
      LastBuiltBuilding(-1), LastBuiltInfantry(-1), LastBuiltUnit(-1), LastBuiltAircraft(-1), LastBuiltVessel(-1),
      WinBlockers(0), RepairTimer(0), AutocreateTimer(0), EndTimer(0), BuildingTypesOwned(0), BuildingTypesActive(0),
      UnitTypesOwned(0), UnitTypesActive(0), InfantryTypesOwned(0), InfantryTypesActive(0), AircraftTypesOwned(0),
      AircraftTypesActive(0), VesselTypesOwned(0), VesselTypesActive(0), TotalSpent(0), TotalHarvested(0),
      HarvestAdjustment(0), LiveUnits(0), LiveBuildings(0), LiveInfantry(0), LiveVessels(0), LiveAircraft(0),
      StoredOre(0), Credits(0), StorageCapacity(0), Statistics{}, AircraftFactories(0), InfantryFactories(0),
      UnitFactories(0), VesselFactories(0), BuildingFactories(0), PowerOutput(0), PowerDrain(0), AircraftFactory(-1),
      InfantryFactory(-1), UnitFactory(-1), VesselFactory(-1), BuildingFactory(-1), FlagCarrier(TARGET_NONE),
      FlagCell(0), UnitsDestroyed{}, UnitsDestroyedTotal(0), BuildingsDestroyed{}, BuildingsDestroyedTotal(0),
      LastDamagedBy(uint8_t(house)), BaseCenter(0), BaseRadius(0), ZoneDefense{}, LastAttackFrame(0),
      LastAttackType(0), LastAttackZone(-1), LastAttacker(HOUSE_NO_HOUSE), ToCapture(TARGET_NONE), RatingA(0),
      RatingB(0), PreferredTarget(1), BuildingCount{}, UnitCount{}, InfantryCount{}, AircraftCount{}, VesselCount{},
      AttackTimer(900), Enemy(HOUSE_NO_HOUSE), AITimer(0), ChronoObject(TARGET_NONE), BuildBuilding(-1), BuildUnit(-1),
      BuildInfantry(-1), BuildAircraft(-1), BuildVessel(-1), RegionThreat{}, NukeTarget(0), Allies(0),
      PowerDamageTimer(Minutes_To_Frames(Rules.DamageDelay)), TeamTimer(Minutes_To_Frames(Rules.TeamDelay)),
      BuildTimer(0), BaseAlertTimer(1), LowPowerTimer(1), MoneyTimer(1), SiloTimer(1), ColorScheme(0), PlayerName{}, UnitsLost(0), BuildingsLost(0),
      PointTotal(0), RadarSpiedByMask(0), LostByCapture(TARGET_NONE)
{
    GAME_ASSERT(Is_House_Number(house));
    // Must come before the lines below, because Type_Record finds the type through Class.ID and
    // the colour, ActLike and the biases are all read from it.
    Class.ID = house;
    ActLike = Type_Record().House;
    // Clears all flags in one go, so the flags that start set have to follow it.
    Set_Flag_Word(0);
    IsActive = 1;
    IsSidebarDirty = 1;
    IQ = Settings.IQ;
    ColorScheme = Type_Record().ColorScheme;
    Set_Player_Name(Text_String(TXT_DEFAULT_PLAYER_NAME));
    // The list belongs to the house number, not to this object, and could still hold triggers of
    // an earlier house with that number.
    HouseTriggers[house].Clear();

    Make_Ally(house);
    // The special side refuses new allies outside the scenario's set-up,
    // itself among them; every house is its own ally all the same.
    Allies |= House_Bit(house);

    // Replaces the neutral biases of the initialiser list by the type's own, scaled by the
    // difficulty row.
    Assign_Handicap(CurrentScenario.ComputerDifficulty);

    // Drops arrays left in the slot by an earlier house. Only an internet game makes new ones; in
    // the other games the Statistics pointers stay null, so users must test them.
    Release_Statistics(ID);
    if (Session.Type == GAME_INTERNET) {
        for (int which = 0; which < STAT_COUNT; ++which) Statistics[which] = Make_House_Statistic(ID, which);
    }
}

// For loading: the record is read over this object afterwards. Until then it is inactive and its
// ID of -1 belongs to no slot, so a destructor run at this stage leaves the statistic store alone.
HouseClass::HouseClass(NoInitClass) : RTTI(RTTI_HOUSE), ID(-1), Statistics{}
{
    IsActive = 0;
}

// Takes the house out of use and frees its statistics. PlayerPtr is cleared if it pointed here, so
// code running after a house is deleted has to expect a null player.
HouseClass::~HouseClass()
{
    Class.ID = -1;
    if (ID >= 0 && ID < HOUSE_HEAP_SIZE) {
        for (int which = 0; which < STAT_COUNT; ++which) {
            // An array is freed only while the store still holds the very one this house points
            // to. If the slot's array was replaced meanwhile, the newer one is left in place.
            if (StatisticStore[ID][which].get() == Statistics[which]) StatisticStore[ID][which].reset();
            Statistics[which] = nullptr;
        }
    }
    if (PlayerPtr == this) PlayerPtr = nullptr;
    IsActive = 0;
    Keep_Slot_Stores();
}

const HouseTypeClass& HouseClass::Type_Record() const
{
    // The type heap's record once the types are in it; before that (or
    // with a slot damaged) the static table's.
    if (HouseTypeClass* type = HouseTypeClass::By_Index(Class.ID)) return *type;
    const HouseTypeClass* prototype = HouseTypeClass::Prototype(Class.ID);
    GAME_ASSERT(prototype != nullptr);
    return *prototype;
}

// Makes the house for a type number, or returns null with a debug message when the number is no
// house, its type is not in the heap, or the house exists. The Houses heap holds the result, and
// Clear_All deletes it from there.
HouseClass* HouseClass::Create(int house)
{
    if (!Is_House_Number(house) || HouseTypeClass::By_Index(house) == nullptr) {
        platform::Debug_Printf("No house is made for house number %d\n", house);
        return nullptr;
    }
    // Find_By_Type returns the first match, so a second house of the same number could not be
    // reached through it.
    if (Find_By_Type(house) != nullptr) {
        platform::Debug_Printf("House %d exists already: no second one is made\n", house);
        return nullptr;
    }
    return new HouseClass(house);
}

void HouseClass::Init_Once()
{
    BuildOptions.Set_Capacity(HOUSE_BUILDING_TYPES, nullptr);
}

// Walks the heap because a house's place in it does not follow from its type number. Null is an
// ordinary answer for a house that is not in this game, so callers must check.
HouseClass* HouseClass::Find_By_Type(int house)
{
    if (!Is_House_Number(house)) return nullptr;
    for (int i = 0; i < Houses.Count(); ++i) {
        HouseClass* candidate = Houses.Active_Ptr(i);
        if (candidate->IsActive && candidate->Class.ID == house) return candidate;
    }
    return nullptr;
}

void HouseClass::Clear_All()
{
    // Newest first, so that each deletion leaves the rest of the list where
    // it was; each house's destructor gives back what it holds.
    while (Houses.Count() > 0) delete Houses.Active_Ptr(Houses.Count() - 1);
    // The lists are global and outlive the houses, so they are emptied separately, and only once
    // no house is left that could use them.
    for (auto& list : HouseTriggers) list.Clear();
    PlayerPtr = nullptr;
}

// Applies the scenario's choices for a house. A colour or model house out of range is reported and
// the present value kept, but the credits are taken as given, both as the starting sum and as the
// money in hand.
void HouseClass::Init_Data(int color_scheme, int act_like, int credits)
{
    GAME_ASSERT(IsActive);
    if (color_scheme >= 0 && color_scheme < SCHEME_COUNT) {
        ColorScheme = uint8_t(color_scheme);
    } else {
        platform::Debug_Printf("House %d: colour scheme %d does not exist and is not taken\n", Class.ID, color_scheme);
    }
    if (Is_House_Number(act_like)) {
        ActLike = uint8_t(act_like);
    } else {
        platform::Debug_Printf("House %d: acts like house %d, which is no house, and keeps its own\n", Class.ID,
                               act_like);
    }
    Settings.InitialCredits = credits;
    Credits = credits;
}

void HouseClass::Set_Player_Name(const char* name)
{
    std::memset(PlayerName, 0, sizeof(PlayerName));
    if (name == nullptr) return;
    // Stops one short of the end, so the last byte keeps the zero written above and a long name is
    // cut but still terminated.
    for (size_t i = 0; i + 1 < sizeof(PlayerName) && name[i] != '\0'; ++i) PlayerName[i] = name[i];
}

// Sets the house's biases and delays for a difficulty row and returns the previous difficulty,
// which a caller can keep to restore it. An invalid row changes nothing.
int HouseClass::Assign_Handicap(int difficulty)
{
    GAME_ASSERT(IsActive);
    int previous = Difficulty;
    if (difficulty < 0 || difficulty >= HOUSE_DIFFICULTY_COUNT) {
        platform::Debug_Printf("House %d: difficulty %d is none of the rows and is not taken\n", Class.ID, difficulty);
        return previous;
    }
    const DifficultyRecord& row = Rules.Diff[difficulty];
    const HouseTypeClass& type = Type_Record();
    // Each bias starts again from the type's value, never from the house's present one, so
    // repeated calls do not pile up. A type bias of 1.25 (raw 320) with a row bias of 0.8 (raw
    // 205) gives raw 256.
    FirepowerBias = Fixed_Product(type.FirepowerBias, row.FirepowerBias);
    ArmorBias = Fixed_Product(type.ArmorBias, row.ArmorBias);
    ROFBias = Fixed_Product(type.ROFBias, row.ROFBias);
    CostBias = Fixed_Product(type.CostBias, row.CostBias);
    // Speeds and build time take a third factor, the rules' game speed; the biases above do not
    // depend on it.
    GroundspeedBias = Fixed_Product(Fixed_Product(type.GroundspeedBias, row.GroundspeedBias), Rules.GameSpeedBias);
    AirspeedBias = Fixed_Product(Fixed_Product(type.AirspeedBias, row.AirspeedBias), Rules.GameSpeedBias);
    BuildTimeBias = Fixed_Product(Fixed_Product(type.BuildTimeBias, row.BuildSpeedBias), Rules.GameSpeedBias);
    RepairDelay = row.RepairDelay;
    BuildDelay = row.BuildDelay;
    Difficulty = uint8_t(difficulty);
    return previous;
}

// Decides whether the house may build the type on behalf of owner. The tests narrow down in order:
// a type that is buildable at all, an owner allowed to have it, then prerequisites and tech level.
bool HouseClass::Can_Build(const TechnoTypeClass* type, int owner) const
{
    GAME_ASSERT(IsActive);
    if (type == nullptr || type->TechLevel == -1) return false;
    if ((type->Owner_Mask() & House_Bit(owner)) == 0) return false;
    // In a campaign the computer's houses skip prerequisites and tech level; the two tests above
    // still bind them.
    if (!IsHuman && Session.Type == GAME_NORMAL) return true;

    // An advanced power plant stands in for a power plant.
    uint32_t standing = BuildingTypesActive;
    // Changes a local copy only, so the house's record of what really stands is untouched.
    if (standing & Building_Type_Bit(18)) standing |= Building_Type_Bit(17);
    // Every required bit has to be present: a type needing bits 0 and 2 fails when only bit 0
    // stands. A type without prerequisites passes, as zero equals zero.
    bool prerequisites = (type->Prerequisite & standing) == type->Prerequisite;

    int level = Settings.TechLevel;
    if (Session.Type == GAME_NORMAL && DebugBuildAll) {
        // The debug switch lifts the level but keeps an upper end: a type of level 99 or more is
        // still refused.
        level = 98;
        prerequisites = true;
    }
    return prerequisites && type->TechLevel <= level;
}

// --- money ---

void HouseClass::Spend_Money(int amount)
{
    GAME_ASSERT(IsActive);
    // A negative amount is ignored, so spending cannot be used to give money back; Refund_Money
    // does that.
    if (amount <= 0) return;
    int old_ore = StoredOre;
    // Ore goes first and credits cover the rest: spending 500 with 300 ore and 1000 credits leaves
    // 0 ore and 800 credits. Nothing stops credits from falling below zero here, so the caller
    // checks beforehand that the house can pay.
    if (amount > StoredOre) {
        Credits = Saturated(int64_t(Credits) - (int64_t(amount) - StoredOre));
        StoredOre = 0;
    } else {
        StoredOre -= amount;
    }
    Silo_Redraw_Check(old_ore, StorageCapacity);
}

void HouseClass::Refund_Money(int amount)
{
    GAME_ASSERT(IsActive);
    // Refunds go to credits, not to ore, so they need no storage and cannot be lost to a full
    // silo.
    Credits = Saturated(int64_t(Credits) + amount);
}

void HouseClass::Harvested(int amount)
{
    GAME_ASSERT(IsActive);
    int old_ore = StoredOre;
    int64_t ore = int64_t(StoredOre) + amount;
    // What does not fit is lost, and the flag lets Speak_Warnings call for silos. With 900 stored
    // of 1000, a load of 250 leaves 1000 stored, yet the harvested total below still grows by the
    // whole 250.
    if (ore > StorageCapacity) {
        ore = StorageCapacity;
        IsStorageFull = 1;
    }
    StoredOre = ore < 0 ? 0 : int32_t(ore);
    TotalHarvested = Saturated(int64_t(TotalHarvested) + amount);
    Silo_Redraw_Check(old_ore, StorageCapacity);
}

// Changes the storage by a positive or negative amount and returns the ore lost by it. Surplus ore
// is lost when in_anger is set and otherwise turned into credits, with 0 returned. Going from 1000
// to 600 with 800 stored means 200 lost or 200 credits.
int HouseClass::Adjust_Capacity(int amount, bool in_anger)
{
    GAME_ASSERT(IsActive);
    int old_capacity = StorageCapacity;
    int64_t capacity = int64_t(StorageCapacity) + amount;
    StorageCapacity = capacity < 0 ? 0 : Saturated(capacity);
    int lost = 0;
    if (StoredOre > StorageCapacity) {
        int excess = StoredOre - StorageCapacity;
        StoredOre = StorageCapacity;
        if (in_anger) {
            IsStorageFull = 1;
            lost = excess;
        } else {
            Refund_Money(excess);
        }
    }
    Silo_Redraw_Check(StoredOre, old_capacity);
    return lost;
}

FixedClass HouseClass::Ore_Fraction() const
{
    GAME_ASSERT(IsActive);
    // Tested before the full case: a house with no ore and no storage, 0 of 0, counts as empty.
    if (StoredOre <= 0) return FixedClass::From_Raw(0);
    if (StoredOre >= StorageCapacity) return FULL;
    return Fixed_Ratio(StoredOre, StorageCapacity);
}

void HouseClass::Silo_Redraw_Check(int old_ore, int old_capacity)
{
    GAME_ASSERT(IsActive);
    // Levels are whole fifths of the capacity. Going from 390 to 410 of 1000 moves from level 1 to
    // 2 and redraws, while 410 to 590 stays at 2 and spares the walk over all buildings. No
    // capacity counts as level 0.
    int64_t old_level = old_capacity > 0 ? int64_t(old_ore) * 5 / old_capacity : 0;
    int64_t new_level = StorageCapacity > 0 ? int64_t(StoredOre) * 5 / StorageCapacity : 0;
    if (old_level == new_level) return;
    for (int i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* building = Buildings.Active_Ptr(i);
        if (building->IsActive && !building->IsInLimbo && building->House == this && building->Class.Is_Valid() &&
            building->Class->ID == 13) {
            building->Mark_On_Map(MARK_REDRAW);
        }
    }
}

// The share of the demand that is met, held at one: 150 output against 200 drain is raw 192, or
// 0.75. A house that draws nothing has full power even without output, and surplus does not show,
// so a result below FULL is the test for a shortage.
FixedClass HouseClass::Power_Fraction() const
{
    GAME_ASSERT(IsActive);
    if (PowerDrain <= 0 || PowerOutput >= PowerDrain) return FULL;
    if (PowerOutput <= 0) return FixedClass::From_Raw(0);
    return Fixed_Ratio(PowerOutput, PowerDrain);
}

const uint8_t* HouseClass::Remap_Table(bool flashing, int remap_kind) const
{
    GAME_ASSERT(IsActive);
    // Flashing wins over the remap kind, so an object that otherwise needs no remap still flashes.
    if (flashing) return Flashing_Remap_Table();
    if (remap_kind == 0) return nullptr;
    // A colour outside the table falls back to the first scheme rather than reading past the end.
    return ColorSchemes[ColorScheme < SCHEME_COUNT ? ColorScheme : 0].RemapTable;
}

// --- region threat ---

void HouseClass::Add_Region_Threat(int region, int amount)
{
    GAME_ASSERT(IsActive);
    int row = region / REGION_WIDTH;
    int column = region % REGION_WIDTH;
    // Regions on the rim of the grid are passed over, since their neighbours would fall outside
    // the array or wrap into the next row.
    if (region < 0 || row < 1 || row > REGION_WIDTH - 2 || column < 1 || column > REGION_WIDTH - 2) return;
    // The offsets of the 3 by 3 block around the region, written out for rows of 34; another
    // REGION_WIDTH would need another table.
    static const int Offsets[9] = {-35, -34, -33, -1, 0, 1, 33, 34, 35};
    // The centre takes the whole amount, the sides a half and the corners a quarter: 100 is spread
    // as 100, 50 and 25.
    static const int Shifts[9] = {2, 1, 2, 1, 0, 1, 2, 1, 2};
    // The size is shifted without its sign, so that removing a threat takes off just what adding
    // it put on. Shifting directly would not match: 5 >> 1 is 2, but -5 >> 1 is -3.
    int64_t size = amount < 0 ? -int64_t(amount) : int64_t(amount);
    for (int i = 0; i < 9; ++i) {
        int32_t& threat = RegionThreat[region + Offsets[i]];
        int64_t share = size >> Shifts[i];
        threat = Saturated(amount < 0 ? int64_t(threat) - share : int64_t(threat) + share);
    }
}

int HouseClass::Region_Threat(int region) const
{
    if (region < 0 || region >= REGION_COUNT) return 0;
    return RegionThreat[region];
}

// --- queries ---

TeamTypeClass* HouseClass::Suggest_New_Team(bool alerted) const
{
    GAME_ASSERT(IsActive);
    return TeamTypeClass::Choose_Team_Type(this, AircraftTypesOwned, UnitTypesOwned, InfantryTypesOwned,
                                           VesselTypesOwned, alerted);
}

BuildingClass* HouseClass::Find_Building(int type, int zone) const
{
    GAME_ASSERT(IsActive);
    if (type < 0 || type >= HOUSE_BUILDING_TYPES) return nullptr;
    // A quick way out through the mask of active types. Types numbered beyond the mask's width
    // have no bit in it and need the full walk.
    if (type < BUILDING_MASK_BITS && (BuildingTypesActive & Building_Type_Bit(type)) == 0) return nullptr;
    for (int i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* building = Buildings.Active_Ptr(i);
        if (!building->IsActive || building->IsInLimbo || building->House != this) continue;
        if (!building->Class.Is_Valid() || building->Class->ID != type) continue;
        // A zone of -1 accepts a building anywhere.
        if (zone != -1 && Which_Zone(building) != zone) continue;
        return building;
    }
    return nullptr;
}

// One building out of the mask is enough, in the hands of any one house that this house does not
// count as an ally.
bool HouseClass::Enemy_Has_Building(uint32_t mask) const
{
    GAME_ASSERT(IsActive);
    for (int house = 0; house < HOUSE_COUNT; ++house) {
        const HouseClass* other = Find_By_Type(house);
        if (other == nullptr || Is_Ally(other)) continue;
        if (other->BuildingTypesActive & mask) return true;
    }
    return false;
}

void HouseClass::Base_Attacked_Alert()
{
    GAME_ASSERT(IsActive);
    // The countdown and the triggers are every person's house's, alike on
    // every machine of a network game; only the local player hears it.
    if (!IsHuman || BaseAlertTimer.Value() != 0) return;
    if (this == PlayerPtr) Speak(VOX_BASE_ATTACK);
    // The same countdown holds back both speech and triggers, so a long attack raises them once
    // per delay and not with each hit.
    BaseAlertTimer = Minutes_To_Frames(Rules.SpeakDelay);
    Offer_House_Triggers(Class.ID, EVENT_ATTACKED_BY_ANYBODY);
}

// Starts the countdown to destruction unless a verdict is already pending. Calling it again
// returns true without restarting the timer; a house about to win or lose keeps that verdict and
// gets false.
bool HouseClass::Set_Defeated()
{
    if (!IsWinning && !IsDying && !IsLosing) {
        IsDying = true;
        EndTimer = Minutes_To_Frames(Rules.SavourDelay);
    }
    return IsDying;
}

// The first verdict stands here too. The win takes effect in Per_Tick_Logic, once EndTimer is
// over.
bool HouseClass::Set_Winner()
{
    if (!IsWinning && !IsDying && !IsLosing) {
        IsWinning = true;
        EndTimer = Minutes_To_Frames(Rules.SavourDelay);
    }
    return IsWinning;
}

// Unlike the two above, a loss overrides a pending win and starts the delay afresh. A house
// already dying stays so, and the answer is then false.
bool HouseClass::Set_Loser()
{
    IsWinning = false;
    if (!IsDying && !IsLosing) {
        IsLosing = true;
        EndTimer = Minutes_To_Frames(Rules.SavourDelay);
    }
    return IsLosing;
}

namespace {

// The player's radar follows its domes, their power and the satellite:
// jammed while no dome of its own is free of jammers, off without power or
// a dome, gone when no dome is left. Only this machine's screen changes.
void Player_Radar_Logic(const HouseClass& house)
{
    // Starts from whether the radar is on, so a radar that is off is not reported as jammed. The
    // search below can only turn this to false, and ends at the first dome free of jamming.
    bool jammed = Map.Is_Radar_Active();
    bool active_dome = (house.BuildingTypesActive & Building_Type_Bit(BUILDING_DOME)) != 0;
    if (house.IsGPSActive) {
        jammed = false;
    } else {
        for (int i = 0; i < Buildings.Count() && jammed; ++i) {
            const BuildingClass* building = Buildings.Active_Ptr(i);
            if (!building->IsActive || building->House != &house || !building->Class.Is_Valid()) continue;
            if (building->Class->ID == BUILDING_DOME && !building->IsJammed) jammed = false;
        }
    }
    // Compared with the last state, so the sound and redraw come once per change and not every
    // frame.
    if (jammed != Map.Radar_Is_Jammed()) {
        if (jammed) Play_Sound_Effect(Sound_Effect_By_Name("MRJ7"));
        Map.Mark_For_Redraw(true);
    }
    Map.RadarJammed = jammed;
    bool powered = house.Power_Fraction() >= FixedClass(1, 1);
    if (Map.Is_Radar_Active()) {
        // The satellite keeps the radar on in either case. Without it, a standing dome needs full
        // power, and with no active dome the radar goes off at once.
        if (active_dome ? !powered && !house.IsGPSActive : !house.IsGPSActive) Map.Radar_Activate(0);
    } else if (house.IsGPSActive || active_dome) {
        if (powered || house.IsGPSActive) Map.Radar_Activate(1);
    } else if (Map.Radar_Exists()) {
        Map.Radar_Activate(4);
    }
}

}  // namespace

void HouseClass::Per_Tick_Logic()
{
    // Repeated every frame, so for a house that meets the condition, clearing one of these flags
    // elsewhere does not last.
    if (IsBaseBuilding || IQ >= Rules.IQProduction) {
        IsProducing = 1;
        IsAutocreating = 1;
        IsBaseBuilding = 1;
    }
    // A campaign's pending win or loss ends the scenario once its delay is
    // over; a win waits while a trigger of the house still holds it back.
    if (Session.Type == GAME_NORMAL) {
        // A house has one EndTimer for all its verdicts, which is why the Set_ methods keep them
        // from overlapping.
        if (IsWinning && EndTimer.Expired() && WinBlockers <= 0) {
            // Cleared first so that the result is given out once. The outcome is seen from the
            // player's side: another house's win is the player's loss, and its loss the player's
            // win.
            IsWinning = 0;
            if (this == PlayerPtr) {
                PlayerWins = true;
            } else {
                PlayerLoses = true;
            }
        }
        if (IsLosing && EndTimer.Expired()) {
            IsLosing = 0;
            if (this == PlayerPtr) {
                PlayerLoses = true;
            } else {
                PlayerWins = true;
            }
        }
    }
    if (IsDying && EndTimer.Expired()) {
        IsDying = 0;
        Destroy_All();
        // A multiplayer house that surrendered (or lost its flag) is out of
        // the game now: the destruction passes over what is off the map, and
        // a vehicle still in production or aboard a ship that rode out its
        // blow would otherwise keep it in for good.
        if (Session.Type != GAME_NORMAL && !IsDefeated) Multiplayer_Defeat();
    }
    // The totals are mended before the steps below, which judge power by them.
    if (PowerOutput < 0) PowerOutput = 0;
    if (PowerDrain < 0) PowerDrain = 0;
    Team_Logic();
    Power_Damage_Logic();
    // The sell cursor has nothing left to sell.
    if (this == PlayerPtr && BuildingTypesActive == 0 && Map.IsSellMode) Map.Sell_Mode_Control(0);
    if (this == PlayerPtr) Speak_Warnings();
    Flag_Redraw();
    if (BuildTimer.Expired() || HasBuiltSomething) {
        // Restarts early when something was built, so the next expiry is 90 frames after the
        // latest building or the last expiry.
        BuildTimer = 90;
        HasBuiltSomething = 0;
    }
    Special_Weapons_AI();
    // A multiplayer house with no building, aircraft, vehicle or soldier
    // left is out of the game; ships alone do not keep it in.
    if (Session.Type != GAME_NORMAL && !IsDefeated && BuildingTypesActive == 0 && AircraftTypesActive == 0 &&
        UnitTypesOwned == 0 && InfantryTypesActive == 0 && Frame > 0) {
        Multiplayer_Defeat();
    }
    Offer_House_Triggers(Class.ID, EVENT_ANY);
    if (this == PlayerPtr) Player_Radar_Logic(*this);
    // The computer player: its strategy every pass time, a sale of
    // everything once it has given up on its base, its production choices.
    if (IsBaseBuilding && AITimer.Expired()) AITimer = uint32_t(Strategy_Pass());
    if (!IsBaseBuilding && State == STATE_FIRE_SALE) Fire_Sale();
    // These follow the strategy pass, so they work with the state it left in this same frame.
    Choose_Building();
    Choose_Unit();
    Choose_Vessel();
    Choose_Infantry();
    Choose_Aircraft();
    // What the player may build changed: the sidebar is brought up to date.
    if (this == PlayerPtr && IsSidebarDirty) {
        // Cleared before the update, so a change marked while it runs is kept for the next frame.
        IsSidebarDirty = 0;
        for (int i = 0; i < Buildings.Count(); ++i) {
            BuildingClass* building = Buildings.Active_Ptr(i);
            if (building->House.Is_Valid() && &*building->House == this) building->Update_Buildables();
        }
        Map.Recalc();
    }
    if (IsRepairing && RepairTimer.Expired()) IsRepairing = 0;
}

// Two separate ways to raise teams: an autocreating house sends several at a random interval,
// another house tries a single one each TeamDelay.
void HouseClass::Team_Logic()
{
    // The upper end of the draw grows by one for every three tech levels: at level 10 it is 9 / 3
    // + 1, so two to four teams are tried. A try without a suggestion creates nothing.
    if (IsAutocreating && AutocreateTimer.Expired()) {
        // A house of a higher tech level sends more teams at a time.
        int teams = CurrentScenario.SyncRandom(2, (Settings.TechLevel - 1) / 3 + 1);
        for (int i = 0; i < teams; ++i) {
            if (TeamTypeClass* type = Suggest_New_Team(true)) {
                // Create_Team runs with the scenario's set-up depth raised. The decrement must
                // match it, or the raised depth would outlast this call.
                ++ScenarioInitDepth;
                type->Create_Team();
                --ScenarioInitDepth;
            }
        }
        // The next wave comes after half to twice the rule's time, 450 and 1800 being half and
        // double the 900 frames of a minute. Five minutes, raw 1280, give a draw from 2250 to 9000
        // frames.
        uint32_t minutes = Rules.AutocreateTime.Raw();
        AutocreateTimer = uint32_t(CurrentScenario.SyncRandom(int((minutes * 450u + 128u) >> 8),
                                                              int((minutes * 1800u + 128u) >> 8)));
    }
    if (!IsAutocreating && TeamTimer.Expired()) {
        if (TeamTypeClass* type = Suggest_New_Team(false)) type->Create_Team();
        // With capture the flag, the flag's home is cleared at the same pace as teams are tried,
        // and only if the house has a home cell.
        if ((SpecialFlags & SPECIAL_CAPTURE_THE_FLAG) && Session.Type != GAME_NORMAL && FlagCell != 0) {
            Clear_Flag_Home();
        }
        TeamTimer = Minutes_To_Frames(Rules.TeamDelay);
    }
}

void HouseClass::Power_Damage_Logic()
{
    // Wear comes in steps, one per DamageDelay. The timer restarts at the end even when power was
    // sufficient, so a shortage beginning later waits for the next step.
    if (!PowerDamageTimer.Expired()) return;
    // Without enough power the buildings that need it wear down, though
    // never below the yellow of their health.
    if (Power_Fraction() < FULL) {
        for (int i = 0; i < Buildings.Count(); ++i) {
            BuildingClass* building = Buildings.Active_Ptr(i);
            if (!building->IsActive || building->House != this || building->IsInLimbo) continue;
            if (!building->Class.Is_Valid() || building->Class->PowerDrain == 0) continue;
            if (building->Health_Ratio() <= Rules.ConditionYellow) continue;
            int damage = 1;
            building->Take_Damage(damage, 0, WARHEAD_POWER_DAMAGE, nullptr, false);
        }
    }
    PowerDamageTimer = Minutes_To_Frames(Rules.DamageDelay);
}

void HouseClass::Speak_Warnings()
{
    // The rule's delay is put through the player's options before it spaces out the warnings.
    int delay = PlayerOptions.Normalize_Delay(int(Minutes_To_Frames(Rules.SpeakDelay)));
    bool yard = (BuildingTypesActive & Building_Type_Bit(BUILDING_FACT)) != 0;
    bool refinery = (BuildingTypesActive & Building_Type_Bit(BUILDING_PROC)) != 0;
    if (SiloTimer.Expired() && IsStorageFull) {
        // Cleared even if nothing is said, so a later warning needs a new overflow.
        IsStorageFull = 0;
        // Speaks only when little room is left in a storage of some size: 750 of 1000 leaves 250
        // and warns, 650 leaves 350 and does not. A house with neither yard nor refinery is not
        // bothered.
        if (StorageCapacity - StoredOre < 300 && StorageCapacity > 500 && (yard || refinery)) {
            Speak(VOX_NEED_SILOS);
            SiloTimer = uint32_t(delay);
        }
    }
    // Needs a construction yard, since a house without one is not told to mend its power.
    if (LowPowerTimer.Expired() && Power_Fraction() < FULL && yard) {
        Speak(VOX_LOW_POWER);
        LowPowerTimer = uint32_t(delay);
    }
}

void HouseClass::All_To_Hunt()
{
    GAME_ASSERT(IsActive);
    auto hunt = [this](FootClass* object) {
        // What is off the map keeps its orders, so passengers are not sent hunting from inside a
        // transport.
        if (!object->IsActive || object->House != this || !object->IsDown || object->IsInLimbo) return;
        // Done before the new mission, so that no team still counts a hunting object as its
        // member. Aircraft are not in the lists walked below.
        if (object->Team.Is_Valid()) object->Team->Remove_Member(object, -1);
        object->Assign_Mission(MISSION_HUNT);
    };
    for (int i = 0; i < Units.Count(); ++i) hunt(Units.Active_Ptr(i));
    for (int i = 0; i < Infantry.Count(); ++i) hunt(Infantry.Active_Ptr(i));
    for (int i = 0; i < Vessels.Count(); ++i) hunt(Vessels.Active_Ptr(i));
}

// --- leaving the game ---

namespace {

// Deletes every element of the heap that the test picks. An element's
// destructor may take others with it, so the walk starts again after each
// deletion rather than trusting its place in the list.
template <class T, class Pick>
void Delete_Where(TypedHeapClass<T>& heap, Pick pick)
{
    for (int index = 0; index < heap.Count(); ++index) {
        T* element = heap.Active_Ptr(index);
        if (!pick(element)) continue;
        delete element;
        // The loop's increment makes this 0, so the scan starts again at the first element. It
        // ends only because each deletion shortens the heap.
        index = -1;
    }
}

}  // namespace

// Removes the house with all that belongs to it. The house itself goes last, since the tests
// compare owners with it; the caller must not touch the house afterwards.
void HouseClass::Delete_Everything()
{
    GAME_ASSERT(IsActive);
    // Its productions first, while their objects and the house still stand.
    for (RTTIType kind : {RTTI_AIRCRAFT, RTTI_BUILDING, RTTI_INFANTRY, RTTI_UNIT, RTTI_VESSEL}) Abandon_Production(kind);
    auto mine = [this](const TechnoClass* object) { return object->IsActive && object->House == this; };
    Delete_Where(Aircraft, mine);
    Delete_Where(Units, mine);
    Delete_Where(Vessels, mine);
    Delete_Where(Infantry, mine);
    Delete_Where(Buildings, mine);
    // Types name their house by number rather than by pointer, so these tests capture the number.
    int house = Class.ID;
    Delete_Where(TeamTypes, [house](const TeamTypeClass* type) { return type->IsActive && type->House == house; });
    // Triggers go before their types, because the owner of a trigger can only be told from the
    // type it points to.
    Delete_Where(Triggers, [house](const TriggerClass* trigger) {
        const TriggerTypeClass* type = trigger->IsActive ? trigger->Class_Of() : nullptr;
        return type != nullptr && type->House == house;
    });
    Delete_Where(TriggerTypes, [house](const TriggerTypeClass* type) { return type->IsActive && type->House == house; });
    delete this;
}

// Drops the house's references to a target that is going away, so that neither the capture goal
// nor the trigger list keeps naming it.
void HouseClass::Detach(TARGET target)
{
    GAME_ASSERT(IsActive);
    if (target == TARGET_NONE) return;
    if (ToCapture == target) ToCapture = TARGET_NONE;
    if (Target_Kind(target) == RTTI_TRIGGER && Is_House_Number(Class.ID)) {
        Remove_From_Trigger_List(HouseTriggers[Class.ID], HouseTriggerIndex[Class.ID], target);
    }
}

// --- the flag word ---

uint32_t HouseClass::Flag_Word() const
{
    // The position in this list is the bit number and must match Set_Flag_Word exactly: IsDying,
    // at index 9, is 0x200 in the word. A flag added in one place only would be lost or land on
    // another when the word is written back.
    const uint32_t bits[] = {IsActive,         IsHuman,           IsPlayerControl, IsProducing,    IsAutocreating,
                             IsBaseBuilding,   IsDiscovered,      IsStorageFull,   IsDefeated,     IsDying,
                             IsWinning,        IsLosing,          HasDroppedCargo, IsSidebarDirty, IsMapRevealed,
                             IsOreExhausted,   WasSpiedOn,        WasThieved,      IsRepairing,    IsGPSActive,
                             HasBuiltSomething, HasPulsedSonar,    ResultFlag,     HasDeployed};
    uint32_t word = 0;
    for (unsigned bit = 0; bit < std::size(bits); ++bit) word |= (bits[bit] & 1u) << bit;
    return word;
}

// Overwrites all 24 flags, IsActive included, so a caller that wants to change one flag has to
// start from Flag_Word. Bits 24 and up are ignored.
void HouseClass::Set_Flag_Word(uint32_t word)
{
    auto bit = [word](int n) { return (word >> n) & 1u; };
    IsActive = bit(0);
    IsHuman = bit(1);
    IsPlayerControl = bit(2);
    IsProducing = bit(3);
    IsAutocreating = bit(4);
    IsBaseBuilding = bit(5);
    IsDiscovered = bit(6);
    IsStorageFull = bit(7);
    IsDefeated = bit(8);
    IsDying = bit(9);
    IsWinning = bit(10);
    IsLosing = bit(11);
    HasDroppedCargo = bit(12);
    IsSidebarDirty = bit(13);
    IsMapRevealed = bit(14);
    IsOreExhausted = bit(15);
    WasSpiedOn = bit(16);
    WasThieved = bit(17);
    IsRepairing = bit(18);
    IsGPSActive = bit(19);
    HasBuiltSomething = bit(20);
    HasPulsedSonar = bit(21);
    ResultFlag = bit(22);
    HasDeployed = bit(23);
}
