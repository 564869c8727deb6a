// The per-frame recount of the houses' type sets (Recount_House_Objects)
// over full heaps of vehicles, infantry, aircraft, buildings and ships
// shared by eight houses. The reference, timed in the same run over the same
// objects, is a plain loop per heap that reads each object's owner slot and
// type number straight from the record and sets the same owned and active
// bits. "vs_ref" is how many times slower ours is (1.0 = as fast).
#include <benchmark/benchmark.h>

#include "buildings/building.h"
#include "display/display.h"
#include "houses/house.h"
#include "model/logic.h"
#include "net/session.h"
#include "shell/init.h"
#include "shell/rules.h"
#include "timing.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"

namespace {

// The heaps at the rules' maxima, filled to the last slot; made at each
// call, since a benchmark run in between may have made them anew.
void Set_Up_World()
{
    // Nothing of the last world stays listed.
    for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
    Logic.Clear();
    // The heaps sized by the built-in rules, not by what an earlier
    // benchmark read or changed of them.
    Rules = RulesClass();
    Session.Type = GAME_NORMAL;
    Size_Type_Heaps();
    Size_Object_Heaps();
    HouseTypeClass::Populate_Heap();
    BuildingTypeClass::Populate_Heap();
    UnitTypeClass::Populate_Heap();
    InfantryTypeClass::Populate_Heap();
    VesselTypeClass::Populate_Heap();
    AircraftTypeClass::Populate_Heap();
    for (int house = HOUSE_MULTI1; house <= HOUSE_MULTI8; ++house) {
        HouseClass* made = HouseClass::Create(house);
        if (made != nullptr) made->IsHuman = house < HOUSE_MULTI3;
    }
    uint32_t state = 2463534242u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    // Each object of a random house and type, half of them in play, some
    // of those discovered.
    auto place = [&](TechnoClass* object) {
        if (object == nullptr) return false;
        uint32_t r = next();
        object->IsInLimbo = (r & 1) != 0;
        object->HasEnteredMap = (r & 2) != 0;
        object->IsDiscoveredByPlayer = (r & 4) != 0;
        return true;
    };
    auto house_of = [&] { return HOUSE_MULTI1 + int(next() % 8); };
    while (place(new UnitClass(int(next() % UNIT_COUNT), house_of()))) {}
    while (place(new InfantryClass(int(next() % INFANTRY_COUNT), house_of()))) {}
    while (place(new AircraftClass(int(next() % AIRCRAFT_COUNT), house_of()))) {}
    while (place(new BuildingClass(int(next() % BUILDING_COUNT), house_of()))) {}
    while (place(new VesselClass(int(next() % VESSEL_COUNT), house_of()))) {}
}

template <class T>
void Plain_Tally(const TypedHeapClass<T>& heap, bool building, uint32_t HouseClass::*owned,
                 uint32_t HouseClass::*active)
{
    bool campaign = Session.Type == GAME_NORMAL;
    for (int index = 0; index < heap.Count(); ++index) {
        const T* object = heap.Active_Ptr(index);
        int slot = object->House.ID;
        if (slot < 0) continue;
        HouseClass* house = Houses.Raw_Ptr(slot);
        int type = object->Class.ID;
        if (type < 0 || type > 31 || (building && type >= BUILDING_MASK_BITS)) continue;
        uint32_t bit = uint32_t{1} << type;
        house->*owned |= bit;
        if (object->HasEnteredMap && !object->IsInLimbo &&
            (!campaign || !house->IsHuman || object->IsDiscoveredByPlayer)) {
            house->*active |= bit;
        }
    }
}

void Plain_Recount()
{
    for (int index = 0; index < Houses.Count(); ++index) {
        Houses.Active_Ptr(index)->Clear_Type_Sets();
    }
    Plain_Tally(Units, false, &HouseClass::UnitTypesOwned, &HouseClass::UnitTypesActive);
    Plain_Tally(Infantry, false, &HouseClass::InfantryTypesOwned, &HouseClass::InfantryTypesActive);
    Plain_Tally(Aircraft, false, &HouseClass::AircraftTypesOwned, &HouseClass::AircraftTypesActive);
    Plain_Tally(Buildings, true, &HouseClass::BuildingTypesOwned, &HouseClass::BuildingTypesActive);
    Plain_Tally(Vessels, false, &HouseClass::VesselTypesOwned, &HouseClass::VesselTypesActive);
}

// The houses' ten sets summed, to check that both loops agree.
uint64_t Sets_Sum()
{
    uint64_t sum = 0;
    for (int index = 0; index < Houses.Count(); ++index) {
        const HouseClass* h = Houses.Active_Ptr(index);
        for (uint32_t set : {h->BuildingTypesOwned, h->BuildingTypesActive, h->UnitTypesOwned, h->UnitTypesActive,
                             h->InfantryTypesOwned, h->InfantryTypesActive, h->AircraftTypesOwned,
                             h->AircraftTypesActive, h->VesselTypesOwned, h->VesselTypesActive}) {
            sum = sum * 31 + set;
        }
    }
    return sum;
}

void BM_Recount_House_Objects(benchmark::State& state)
{
    Set_Up_World();
    for (auto _ : state) Recount_House_Objects();
    auto own_call = [] { Recount_House_Objects(); };
    uint64_t own_sum = Sets_Sum();
    auto reference_call = [] { Plain_Recount(); };
    // Timed in turns: noise on a shared machine falls on both alike.
    const auto [own, reference] = Fastest_In_Turns(own_call, reference_call);
    state.counters["vs_ref"] = own / reference;
    state.counters["objects"] =
        double(Units.Count() + Infantry.Count() + Aircraft.Count() + Buildings.Count() + Vessels.Count());
    state.counters["same_sets"] = own_sum == Sets_Sum() ? 1 : 0;
    state.SetLabel("reference: a plain loop reading each object's owner slot and type number");
}
BENCHMARK(BM_Recount_House_Objects);

}  // namespace
