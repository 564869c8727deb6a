// One frame of 100 guarding turret guns of a computer house among 300
// enemy vehicles on a 128 x 128 map: each gun's guard step (the building's
// own target search within reach, the target taken when in reach, the
// attack queued), against a reference that hands the same threat kinds to
// the combat layer's search (TechnoClass::Find_Best_Target) and takes its
// answer for each gun. "vs_ref" is the building's frame over the
// reference's in the same run (1.0 = as fast); "same" is 1 when every gun
// took the target the reference found for it.
#include <benchmark/benchmark.h>

#include <vector>

#include "buildings/building.h"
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

constexpr int DEFENCE_COUNT = 100;
constexpr int TARGET_COUNT = 300;

struct GuardWorld {
    GuardWorld()
    {
        Rules.MaxUnit = TARGET_COUNT + 10;
        Rules.MaxBuilding = DEFENCE_COUNT + 10;
        Size_Type_Heaps();
        Size_Object_Heaps();
        HouseTypeClass::Populate_Heap();
        BuildingTypeClass::Populate_Heap();
        UnitTypeClass::Populate_Heap();
        BulletTypeClass::Populate_Heap();
        Size_Rules_Type_Heaps();
        WarheadTypeClass::Create_All();
        WeaponTypeClass::Create_All();
        Map.Alloc_Cells();
        // Cells of its own: another benchmark's map may still name objects
        // whose heaps were just made anew.
        Map.Init_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        // Every land open to every movement and fit to build on.
        for (LandRowClass& row : LandTable) {
            for (FixedClass& speed : row.Speed) speed = FixedClass::From_Raw(255);
            row.Buildable = 1;
        }
        GameRunning = true;
        Session.Type = GAME_IPX;
        Defenders = new HouseClass(2);
        Raiders = new HouseClass(1);

        WeaponTypeClass* gun = WeaponTypeClass::Type_By_Index(0);
        gun->Damage = 40;
        gun->Range = 5 * 256;
        gun->Warhead = WarheadTypeClass::Type_By_Index(1);
        gun->Projectile = BulletTypeClass::Type_By_Index(1);
        BuildingTypeClass* turret = BuildingTypeClass::Type_By_Index(BUILDING_GUN);
        turret->Primary = gun;
        turret->MaxStrength = 400;
        turret->GuardRange = 0;
        for (int type = 0; type < UNIT_COUNT; ++type) {
            UnitTypeClass* unit = UnitTypeClass::Type_By_Index(type);
            unit->MaxStrength = 100;
            unit->Primary = gun;
            unit->ThreatPoints = 5 + type;
        }
        Threat = ThreatType(THREAT_IN_RANGE | gun->Allowed_Threats());

        // The guns in a grid over the map, twelve cells apart.
        ++ScenarioInitDepth;
        for (int i = 0; i < DEFENCE_COUNT; ++i) {
            int x = 8 + (i % 10) * 12, y = 8 + (i / 10) * 12;
            BuildingClass* defence = new BuildingClass(BUILDING_GUN, 2);
            if (defence->Unlimbo(Cell_Center_Coord(CELL(x + 128 * y)), 0)) {
                Guns.push_back(defence);
            } else {
                delete defence;
            }
        }
        --ScenarioInitDepth;
        RandomClass random(20261228);
        for (int tries = 0; Units.Count() < TARGET_COUNT && tries < 100 * TARGET_COUNT; ++tries) {
            int x = random(1, 126), y = random(1, 126);
            UnitClass* unit = new UnitClass(random(0, UNIT_COUNT - 1), 1);
            if (!unit->Unlimbo(Cell_Center_Coord(CELL(x + 128 * y)), 0)) delete unit;
        }
    }
    ~GuardWorld()
    {
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        Buildings.Clear();
        Units.Clear();
        Houses.Clear();
        BuildingTypes.Clear();
        UnitTypes.Clear();
        HouseTypes.Clear();
        BulletTypes.Clear();
        WeaponTypes.Clear();
        WarheadTypes.Clear();
        GameRunning = false;
        Session.Type = GAME_NORMAL;
        Map.Free_Cells();
    }

    // The frame's guard step of every gun; the targets they took.
    void Guard_Frame(std::vector<TARGET>& taken)
    {
        for (size_t i = 0; i < Guns.size(); ++i) {
            BuildingClass* defence = Guns[i];
            defence->Target = TARGET_NONE;
            Keep(defence->Mission_Guard());
            taken[i] = defence->Target;
        }
    }
    // The reference: the same search of the combat layer for each gun.
    void Reference_Frame(std::vector<TARGET>& taken)
    {
        for (size_t i = 0; i < Guns.size(); ++i) {
            BuildingClass* defence = Guns[i];
            defence->Target = TARGET_NONE;
            taken[i] = defence->TechnoClass::Find_Best_Target(Threat);
            defence->TechnoClass::Assign_Target(taken[i]);
        }
    }

    HouseClass* Defenders;
    HouseClass* Raiders;
    std::vector<BuildingClass*> Guns;
    ThreatType Threat = THREAT_NORMAL;
};

void BM_Defences_Guard_Frame(benchmark::State& state)
{
    GuardWorld world;
    std::vector<TARGET> own(world.Guns.size()), reference(world.Guns.size());
    for (auto _ : state) world.Guard_Frame(own);
    auto [reference_time, own_time] =
        Fastest_In_Turns([&] { world.Reference_Frame(reference); }, [&] { world.Guard_Frame(own); });
    world.Reference_Frame(reference);
    world.Guard_Frame(own);
    int found = 0;
    for (TARGET target : own) found += target != TARGET_NONE ? 1 : 0;
    state.counters["vs_ref"] = own_time / reference_time;
    state.counters["same"] = own == reference ? 1 : 0;
    state.counters["guns"] = double(world.Guns.size());
    state.counters["armed"] = found;
    state.SetLabel("reference: TechnoClass::Find_Best_Target for each gun");
}
BENCHMARK(BM_Defences_Guard_Frame);

}  // namespace
