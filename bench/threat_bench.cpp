// The target search among 500 vehicles on a 128 x 128 map against a plain
// loop that rates every one of them with the same rating and keeps the
// best. Two searches are timed: the search over every object (no range
// bits: the ground layer in its order) and the ring search out to the
// weapons' reach. "vs_ref" is each search's time over the plain loop's in
// the same run; "same" is 1 when the whole-map search picked what the loop
// picked (the ring search looks only within reach, and may stop early at a
// quarter or a half of its radius).
#include <benchmark/benchmark.h>

#include "editor/mapedit.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "model/logic.h"
#include "model/tables.h"
#include "net/session.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "timing.h"
#include "units/unit.h"

namespace {

constexpr int TARGET_COUNT = 500;
constexpr ThreatType AREA_REQUEST = THREAT_IN_RANGE | THREAT_VEHICLES;
constexpr ThreatType MAP_REQUEST = THREAT_VEHICLES;

struct ThreatWorld {
    ThreatWorld()
    {
        Rules.MaxUnit = TARGET_COUNT + 10;
        Size_Type_Heaps();
        Size_Object_Heaps();
        HouseTypeClass::Populate_Heap();
        UnitTypeClass::Populate_Heap();
        BulletTypeClass::Populate_Heap();
        Size_Rules_Type_Heaps();
        WarheadTypeClass::Create_All();
        WeaponTypeClass::Create_All();
        Map.Alloc_Cells();
        // Cells of its own: a benchmark run before may have left a map.
        Map.Init_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        // Every land open to every movement: without speeds no vehicle
        // could stand anywhere.
        for (LandRowClass& row : LandTable) {
            for (FixedClass& speed : row.Speed) speed = FixedClass::From_Raw(255);
        }
        GameRunning = true;
        Session.Type = GAME_IPX;
        Hunters = new HouseClass(2);
        Prey = new HouseClass(1);

        WeaponTypeClass* gun = WeaponTypeClass::Type_By_Index(0);
        gun->Damage = 40;
        gun->Range = 5 * 256;
        gun->Warhead = WarheadTypeClass::Type_By_Index(1);
        gun->Projectile = BulletTypeClass::Type_By_Index(1);
        for (int type = 0; type < UNIT_COUNT; ++type) {
            UnitTypeClass* unit = UnitTypeClass::Type_By_Index(type);
            unit->MaxStrength = 100;
            unit->Primary = gun;
            unit->GuardRange = 0;
            unit->ThreatPoints = 5 + type;
        }

        RandomClass random(20261227);
        Hunter = new UnitClass(2, 2);
        Hunter->Unlimbo(Cell_Center_Coord(CELL(64 + 128 * 64)), 0);
        for (int tries = 0; Units.Count() < TARGET_COUNT + 1 && tries < 100 * TARGET_COUNT; ++tries) {
            int x = random(1, 126), y = random(1, 126);
            UnitClass* unit = new UnitClass(random(0, UNIT_COUNT - 1), 1);
            if (!unit->Unlimbo(Cell_Center_Coord(CELL(x + 128 * y)), 0)) delete unit;
        }
    }
    ~ThreatWorld()
    {
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        Units.Clear();
        Houses.Clear();
        UnitTypes.Clear();
        HouseTypes.Clear();
        BulletTypes.Clear();
        WeaponTypes.Clear();
        WarheadTypes.Clear();
        GameRunning = false;
        Session.Type = GAME_NORMAL;
        Map.Free_Cells();
    }

    // The reference: every vehicle rated, the strictly best kept.
    TARGET Plain_Loop() const
    {
        uint32_t kinds = Threat_Kind_Set(MAP_REQUEST);
        TechnoClass* best = nullptr;
        int best_value = 0;
        for (int position = 0; position < Units.Count(); ++position) {
            UnitClass* unit = Units.Active_Ptr(position);
            int value = 0;
            if (unit != Hunter && Hunter->Evaluate_Object(MAP_REQUEST, kinds, -1, unit, value, 0) &&
                value > best_value) {
                best = unit;
                best_value = value;
            }
        }
        return best != nullptr ? As_Target(best) : TARGET_NONE;
    }

    HouseClass* Hunters;
    HouseClass* Prey;
    UnitClass* Hunter;
};

void Search(benchmark::State& state, ThreatType request)
{
    ThreatWorld world;
    TARGET found = TARGET_NONE;
    for (auto _ : state) {
        found = world.Hunter->Find_Best_Target(request);
        Keep(found);
    }
    auto own_call = [&] { Keep(world.Hunter->Find_Best_Target(request)); };
    auto reference_call = [&] { Keep(world.Plain_Loop()); };
    // Timed in turns: noise on a shared machine falls on both alike.
    const auto [own, reference] = Fastest_In_Turns(own_call, reference_call);
    state.counters["vs_ref"] = own / reference;
    state.counters["same"] = found == world.Plain_Loop() ? 1 : 0;
    state.SetLabel("reference: a loop rating every vehicle");
}

void BM_Find_Best_Target_Map(benchmark::State& state) { Search(state, MAP_REQUEST); }
void BM_Find_Best_Target_Rings(benchmark::State& state) { Search(state, AREA_REQUEST); }
BENCHMARK(BM_Find_Best_Target_Map);
BENCHMARK(BM_Find_Best_Target_Rings);

}  // namespace
