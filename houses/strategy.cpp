// The computer player's strategy pass: every few seconds a house that builds
// its base looks again at its preferred enemy and its state, rates what it
// urgently needs and acts on it: selling off a base that can no longer
// produce, selling buildings for money or to cut the power drain, selling
// surplus power plants and sending its forces out to attack.
#include <cstdint>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "houses/house.h"
#include "model/coord.h"
#include "model/target.h"
#include "shell/gameassert.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

int Random(int low, int high) { return CurrentScenario.SyncRandom.Range(low, high); }


// One minute of frames: how long an attack on the base keeps the house
// alerted, and the unit of the time between attacks.
constexpr int MINUTE = 900;

// The house state values.
constexpr uint8_t STATE_NORMAL = 0;
constexpr uint8_t STATE_BROKE = 1;
constexpr uint8_t STATE_ALERTED = 3;
constexpr uint8_t STATE_FIRE_SALE = 4;

constexpr uint8_t NO_HOUSE = 255;

// The strategies, in the order they are rated and, at equal urgency, acted
// on; the slots between them are never wanted.
enum StrategyType : int {
    STRATEGY_FIRE_SALE = 3,
    STRATEGY_RAISE_MONEY = 6,
    STRATEGY_LOWER_POWER = 7,
    STRATEGY_SELL_POWER = 8,
    STRATEGY_ATTACK = 9,
    STRATEGY_COUNT = 10,
};
constexpr int URGENCY_CRITICAL = 4;

// The buildings that can still produce something: while one stands the base
// is not sold off.
constexpr int FACTORY_TYPES[] = {BUILDING_WEAP, BUILDING_FACT, BUILDING_HPAD,
                                 BUILDING_AFLD, BUILDING_BARR, BUILDING_TENT};

// What is sold for money, in order, and the least urgency that sells it.
struct SaleClass {
    int Type;
    int Urgency;
};
constexpr SaleClass MONEY_SALES[] = {{BUILDING_SILO, 1}, {BUILDING_FIX, 1},  {BUILDING_TSLA, 2}, {BUILDING_HPAD, 2},
                                     {BUILDING_POWR, 3}, {BUILDING_AFLD, 3}, {BUILDING_WEAP, 3}, {BUILDING_BARR, 3},
                                     {BUILDING_TENT, 3}, {BUILDING_FACT, 4}};
// What is sold to cut the drain, in order.
constexpr int POWER_SALES[] = {BUILDING_DOME, BUILDING_TSLA, BUILDING_FIX};

bool Has_Type(uint32_t set, int type) { return (set & Building_Type_Bit(type)) != 0; }

// Whether a harvester of the house is out on the map: a refinery without
// one earns nothing, and a harvester a broke house is still paying for at
// its factory never comes out.
bool Has_Harvester_Out(const HouseClass& house)
{
    for (int i = 0; i < Units.Count(); ++i) {
        const UnitClass* unit = Units.Active_Ptr(i);
        if (unit->House == &house && !unit->IsInLimbo && unit->Class->IsHarvester) return true;
    }
    return false;
}

bool Sell_First(const HouseClass& house, int type)
{
    BuildingClass* building = house.Find_Building(type);
    if (building == nullptr) return false;
    building->Sell_Back(1);
    return true;
}

// The preferred enemy: among the computer houses that are not its allies the
// one that scores highest, by nearness, by what it destroyed of this house
// and by how much more it has. The sums are kept in 32 bits and wrap as
// such, on every machine alike.
void Choose_Enemy(HouseClass& house)
{
    const int own = house.Type_Number();
    int32_t best = 0;
    uint8_t choice = NO_HOUSE;
    int32_t count = 0;
    int32_t units = 0;
    int32_t buildings = 0;
    for (int type = 0; type < HOUSE_COUNT; ++type) {
        const HouseClass* other = HouseClass::Find_By_Type(type);
        if (other == nullptr || !other->IsActive || other->IsDefeated || other->IsHuman) continue;
        if (house.Is_Ally(other)) continue;
        // A computer house that has not begun producing holds everyone back.
        if (!other->IsProducing) {
            choice = NO_HOUSE;
            break;
        }
        ++count;
        units = int32_t(uint32_t(units) + uint32_t(other->Settings.MaxUnit));
        buildings = int32_t(uint32_t(buildings) + uint32_t(other->Settings.MaxBuilding));
        const uint32_t nearness = 2u * (256u - uint32_t(Distance_Between(house.BaseCenter, other->BaseCenter)));
        // Fewer infantry than this house gives a difference near 2^32 and a
        // quarter of it near 2^30: such a house outscores the others.
        const uint32_t infantry = (uint32_t(other->LiveInfantry) - uint32_t(house.LiveInfantry)) >> 2;
        uint32_t score = nearness;
        score += 5u * uint32_t(other->BuildingsDestroyed[own]);
        score += uint32_t(other->UnitsDestroyed[own]);
        score += uint32_t(other->LiveUnits) - uint32_t(house.LiveUnits);
        score += uint32_t(other->LiveBuildings) - uint32_t(house.LiveBuildings);
        score += infantry;
        if (house.LastAttacker == type) score += 10u;
        if (int32_t(score) > best) {
            best = int32_t(score);
            choice = uint8_t(type);
        }
    }
    house.Enemy = choice;
    // Its limits grow to the rivals' average and some.
    if (count > 0) {
        units /= count;
        buildings /= count;
    }
    const uint32_t most_buildings = uint32_t(buildings) + 10u;
    const uint32_t most_units = uint32_t(units) + 10u;
    if (uint32_t(house.Settings.MaxBuilding) < most_buildings) house.Settings.MaxBuilding = int32_t(most_buildings);
    if (uint32_t(house.Settings.MaxUnit) < most_units) house.Settings.MaxUnit = int32_t(most_units);
}

// The state follows the money and attacks on the base.
void Update_State(HouseClass& house)
{
    if (house.State == STATE_FIRE_SALE) {
        house.Fire_Sale();
        return;
    }
    const int money = house.Available_Money();
    if (house.State == STATE_NORMAL && money < 25) house.State = STATE_BROKE;
    if (house.State == STATE_BROKE && money >= 25) house.State = STATE_NORMAL;
    const int64_t alert_ends = int64_t(house.LastAttackFrame) + MINUTE;
    if (house.State == STATE_ALERTED && alert_ends < Frame) house.State = STATE_NORMAL;
    if (house.State != STATE_ALERTED && alert_ends > Frame) house.State = STATE_ALERTED;
}

void Rate_Strategies(const HouseClass& house, int (&urgency)[STRATEGY_COUNT])
{
    for (int& value : urgency) value = 0;
    const bool alerted = house.State == STATE_ALERTED;
    const int money = house.Available_Money();

    bool producing = false;
    for (int type : FACTORY_TYPES) producing = producing || Has_Type(house.BuildingTypesActive, type);
    if (!alerted && house.LiveBuildings != 0 && !producing) urgency[STRATEGY_FIRE_SALE] = URGENCY_CRITICAL;

    // A refinery with no harvester out counts as none: a broke house would
    // otherwise wait for ever on a harvester it cannot finish paying for.
    const bool earning = Has_Type(house.BuildingTypesOwned, BUILDING_PROC) && (money >= 100 || Has_Harvester_Out(house));
    urgency[STRATEGY_RAISE_MONEY] = (money < 100 ? 1 : 0) + (money < 2000 && money <= 300 && !earning ? 1 : 0);

    const bool enough_power = house.Power_Fraction() >= FixedClass(3, 4);
    const bool coping = Has_Type(house.BuildingTypesActive, BUILDING_FACT) && money >= 200 &&
                        int64_t(house.PowerDrain) - 400 <= house.PowerOutput;
    if (!enough_power && !coping) urgency[STRATEGY_LOWER_POWER] = alerted ? 3 : 2;

    if (int64_t(house.PowerDrain) + 250 < house.PowerOutput) urgency[STRATEGY_SELL_POWER] = 1;

    const bool waiting = !house.AttackTimer.Expired() && (Frame <= MINUTE || house.LiveBuildings != 0);
    if (!waiting) urgency[STRATEGY_ATTACK] = alerted ? 1 : URGENCY_CRITICAL;
}

}  // namespace

int HouseClass::Strategy_Pass()
{
    GAME_ASSERT(IsActive);
    // The preferred enemy is dropped once it is gone, defeated, an ally or
    // left with nothing.
    if (Enemy != NO_HOUSE) {
        const HouseClass* enemy = Find_By_Type(Enemy);
        if (enemy == nullptr || !enemy->IsActive || enemy->IsDefeated || Is_Ally(enemy) ||
            enemy->BuildingTypesOwned == 0) {
            Enemy = NO_HOUSE;
        }
    }
    if (BuildingTypesActive != 0 && BaseCenter != 0 && AttackTimer.Expired()) Choose_Enemy(*this);
    Update_State(*this);

    int urgency[STRATEGY_COUNT];
    Rate_Strategies(*this, urgency);
    for (int level = URGENCY_CRITICAL; level >= 1; --level) {
        for (int slot = 0; slot < STRATEGY_COUNT; ++slot) {
            if (urgency[slot] != level) continue;
            switch (slot) {
                case STRATEGY_FIRE_SALE: Act_Fire_Sale(level); break;
                case STRATEGY_RAISE_MONEY: Act_Raise_Money(level); break;
                case STRATEGY_LOWER_POWER: Act_Lower_Power(level); break;
                case STRATEGY_SELL_POWER: Act_Sell_Power(level); break;
                case STRATEGY_ATTACK: Act_Attack(level); break;
                default: break;
            }
        }
    }
    return 75 + Random(1, 7);
}

bool HouseClass::Fire_Sale()
{
    GAME_ASSERT(IsActive);
    if (LiveBuildings == 0) return false;
    for (int i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* building = Buildings.Active_Ptr(i);
        if (building == nullptr || building->IsInLimbo || building->House != this || building->Strength <= 0) continue;
        building->Sell_Back(1);
    }
    return true;
}

bool HouseClass::Act_Fire_Sale(int urgency)
{
    GAME_ASSERT(IsActive);
    if (LiveBuildings == 0 || urgency != URGENCY_CRITICAL) {
        All_To_Hunt();
        return false;
    }
    for (int i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* building = Buildings.Active_Ptr(i);
        if (building == nullptr || building->IsInLimbo || building->House != this) continue;
        if (building->Mission == MISSION_DECONSTRUCTION) continue;
        building->Sell_Back(1);
    }
    return true;
}

bool HouseClass::Act_Raise_Money(int urgency)
{
    GAME_ASSERT(IsActive);
    for (const SaleClass& sale : MONEY_SALES) {
        if (sale.Urgency > urgency || Building_Count(sale.Type) == 0) continue;
        if (Sell_First(*this, sale.Type)) return true;
    }
    return false;
}

bool HouseClass::Act_Lower_Power(int)
{
    GAME_ASSERT(IsActive);
    for (int type : POWER_SALES) {
        if (Sell_First(*this, type)) return true;
    }
    return false;
}

bool HouseClass::Act_Sell_Power(int)
{
    GAME_ASSERT(IsActive);
    return Sell_First(*this, BUILDING_POWR) || Sell_First(*this, BUILDING_APWR);
}

bool HouseClass::Act_Attack(int)
{
    GAME_ASSERT(IsActive);
    // A house with no buildings left after the first minute throws
    // everything in; otherwise a third of the turns hunt.
    const bool hunting = (Frame > MINUTE && LiveBuildings == 0) || Random(0, 99) < 33;
    auto order = [&](FootClass* object, bool armed) {
        if (hunting && armed && (LiveBuildings == 0 || Random(0, 99) < 75)) {
            object->Assign_Mission(MISSION_HUNT);
            return;
        }
        // Some of the guards move to another post around the base.
        if (Random(0, 99) < 20 && object->Mission == MISSION_GUARD_AREA && Which_Zone(object) != -1) {
            object->ArchiveTarget = Cell_As_Target(Choose_Build_Cell(object));
        }
    };
    for (int i = 0; i < Units.Count(); ++i) {
        UnitClass* unit = Units.Active_Ptr(i);
        if (unit == nullptr || unit->IsInLimbo || unit->House != this) continue;
        order(unit, unit->Class.Is_Valid() && unit->Class->Primary != nullptr);
    }
    for (int i = 0; i < Infantry.Count(); ++i) {
        InfantryClass* soldier = Infantry.Active_Ptr(i);
        if (soldier == nullptr || soldier->IsInLimbo || soldier->House != this) continue;
        // The engineer carries no weapon but goes hunting all the same.
        const bool armed = soldier->Class.Is_Valid() &&
                           (soldier->Class->Primary != nullptr || soldier->Class->ID == INFANTRY_ENGINEER);
        order(soldier, armed);
    }
    AttackTimer = uint32_t(MINUTE * Random(1, 2));
    return true;
}
