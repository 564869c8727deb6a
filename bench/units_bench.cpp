// One logic frame of 200 vehicles fighting: two armies of 100 tanks facing
// each other across a field, each tank hunting: finding a target, driving
// into range, turning its turret, firing and taking hits. "budget" is the frame's time as a share of the 66.7 ms a
// frame has at 15 frames a second (1.0 = the whole budget). The armies are
// set up afresh when a side has lost half its tanks, outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>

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
#include "units/unit.h"

namespace {

constexpr int SIDE = 100;
constexpr double FRAME_BUDGET = 1.0 / 15.0;

struct Battle {
    Battle()
    {
        Rules.MaxUnit = 2 * SIDE + 10;
        Rules.MaxBullet = 500;
        Size_Type_Heaps();
        Size_Object_Heaps();
        HouseTypeClass::Populate_Heap();
        UnitTypeClass::Populate_Heap();
        BulletTypeClass::Populate_Heap();
        Size_Rules_Type_Heaps();
        WarheadTypeClass::Create_All();
        WeaponTypeClass::Create_All();
        for (LandRowClass& row : LandTable) {
            for (FixedClass& speed : row.Speed) speed = FixedClass::From_Raw(255);
        }
        Map.Alloc_Cells();
        // Cells of its own: a benchmark run before may have left a map.
        Map.Init_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        GameRunning = true;
        Session.Type = GAME_IPX;
        West = new HouseClass(1);
        East = new HouseClass(2);

        WeaponTypeClass* gun = WeaponTypeClass::Type_By_Index(0);
        gun->Damage = 5;
        gun->Range = 6 * 256;
        gun->ROF = 20;
        gun->Speed = 255;
        gun->Warhead = WarheadTypeClass::Type_By_Index(1);
        gun->Projectile = BulletTypeClass::Type_By_Index(1);
        gun->Projectile->IsInviso = 1;
        gun->Projectile->IsAntiGround = 1;
        UnitTypeClass* tank = UnitTypeClass::Type_By_Index(2);
        tank->MaxStrength = 1000;
        tank->Primary = gun;
        tank->MaxAmmo = -1;
        tank->ROT = 5;
        tank->MaxSpeed = 40;
        tank->ThreatPoints = 10;
        tank->GuardRange = 0;
        Deploy();
    }
    ~Battle()
    {
        Clear();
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
    void Clear()
    {
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        while (Bullets.Count() > 0) delete Bullets.Active_Ptr(Bullets.Count() - 1);
        while (Units.Count() > 0) {
            UnitClass* unit = Units.Active_Ptr(Units.Count() - 1);
            if (!unit->IsInLimbo) unit->Limbo();
            delete unit;
        }
    }
    // Ten rows of ten a side, four cells apart across the field.
    void Deploy()
    {
        Clear();
        for (int n = 0; n < SIDE; ++n) {
            int x = 40 + n % 10, y = 40 + n / 10;
            UnitClass* west = new UnitClass(2, 1);
            west->Unlimbo(Cell_Center_Coord(CELL(x + 128 * y)), 64);
            west->Assign_Mission(MISSION_HUNT);
            UnitClass* east = new UnitClass(2, 2);
            east->Unlimbo(Cell_Center_Coord(CELL(x + 14 + 128 * y)), 192);
            east->Assign_Mission(MISSION_HUNT);
        }
    }
    HouseClass* West;
    HouseClass* East;
};

void BM_Logic_Frame_200_Vehicles_Fighting(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Battle battle;
    double fighting = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (Units.Count() < SIDE) battle.Deploy();
        state.ResumeTiming();
        const auto start = Clock::now();
        Logic.Process();
        fighting += std::chrono::duration<double>(Clock::now() - start).count();
        ++Frame;
        benchmark::ClobberMemory();
    }
    state.counters["budget"] = fighting / double(state.iterations()) / FRAME_BUDGET;
    // How many tanks are left, and how many of them have a target: the
    // frames timed are a battle's, not idle vehicles'.
    int engaged = 0;
    for (int i = 0; i < Units.Count(); ++i) engaged += Units.Active_Ptr(i)->Target != TARGET_NONE;
    state.counters["tanks"] = Units.Count();
    state.counters["engaged"] = engaged;
    state.SetLabel("reference: the 66.7 ms of one frame at 15 frames a second");
}
BENCHMARK(BM_Logic_Frame_200_Vehicles_Fighting);

}  // namespace
