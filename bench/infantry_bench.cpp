// Soldiers and the harvester's ore search.
//
// A logic frame of 500 soldiers: two companies of 250 riflemen face each
// other across a field, the front ranks exchanging fire, every soldier on
// guard (looking for targets, animating, firing at its fire frame), against
// the foot layer's own frame (FootClass::Per_Tick_Logic) for the same
// soldiers. "vs_ref" is the soldiers' frame over the reference's in the same
// run; "budget" the frame's share of the 66.7 ms a frame has at 15 frames a
// second.
//
// The harvester's ore search over 32 rings of a map without ore, against a
// loop over the same cells making the same tests (in the playfield, nothing
// standing there, ore land).
#include <benchmark/benchmark.h>

#include <chrono>

#include "editor/mapedit.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "model/coord.h"
#include "model/logic.h"
#include "model/tables.h"
#include "net/session.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "timing.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

constexpr int COMPANY = 250;
constexpr double FRAME_BUDGET = 1.0 / 15.0;

struct Field {
    Field()
    {
        Rules.MaxInfantry = 2 * COMPANY + 10;
        Rules.MaxUnit = 10;
        Rules.MaxBullet = 500;
        Rules.MinDamage = 1;
        Rules.MaxDamage = 1000;
        Size_Type_Heaps();
        Size_Object_Heaps();
        HouseTypeClass::Populate_Heap();
        InfantryTypeClass::Populate_Heap();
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

        // A rifle that barely scratches: the companies stay whole.
        WeaponTypeClass* rifle = WeaponTypeClass::Type_By_Index(0);
        rifle->Damage = 1;
        rifle->Range = 3 * 256;
        rifle->ROF = 20;
        rifle->Speed = 255;
        rifle->Warhead = WarheadTypeClass::Type_By_Index(0);
        rifle->Projectile = BulletTypeClass::Type_By_Index(1);
        rifle->Projectile->IsInviso = 1;
        rifle->Projectile->IsAntiGround = 1;
        InfantryTypeClass* e1 = InfantryTypeClass::Type_By_Index(0);
        e1->MaxStrength = 30000;
        e1->Primary = rifle;
        e1->MaxAmmo = -1;
        e1->MaxSpeed = 8;
        e1->ThreatPoints = 10;
        e1->GuardRange = 0;
        Deploy();
    }
    ~Field()
    {
        Clear();
        Houses.Clear();
        InfantryTypes.Clear();
        UnitTypes.Clear();
        HouseTypes.Clear();
        BulletTypes.Clear();
        WeaponTypes.Clear();
        WarheadTypes.Clear();
        GameRunning = false;
        Session.Type = GAME_NORMAL;
        Map.Free_Cells();
    }
    static void Clear()
    {
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        while (Bullets.Count() > 0) delete Bullets.Active_Ptr(Bullets.Count() - 1);
        for (auto* heap : {&Infantry}) {
            while (heap->Count() > 0) {
                InfantryClass* soldier = heap->Active_Ptr(heap->Count() - 1);
                if (!soldier->IsInLimbo) soldier->Limbo();
                delete soldier;
            }
        }
        while (Units.Count() > 0) {
            UnitClass* unit = Units.Active_Ptr(Units.Count() - 1);
            if (!unit->IsInLimbo) unit->Limbo();
            delete unit;
        }
    }
    // Each company five to a cell in a block ten cells wide, the two
    // blocks two cells apart.
    void Deploy()
    {
        Clear();
        for (int n = 0; n < COMPANY; ++n) {
            const int cell = n / 5, spot = n % 5;
            const int x = 40 + cell % 5, y = 40 + cell / 5;
            for (int side = 0; side < 2; ++side) {
                InfantryClass* soldier = new InfantryClass(0, side == 0 ? 1 : 2);
                const CELL at = CELL(x + side * 7 + 128 * y);
                const COORDINATE coord = (Cell_Center_Coord(at) & 0xFF00FF00u) |
                                         XY_Coord(InfantrySpotX[spot], InfantrySpotY[spot]);
                if (!soldier->Unlimbo(coord, side == 0 ? 64 : 192)) {
                    delete soldier;
                    continue;
                }
                soldier->Assign_Mission(MISSION_GUARD);
            }
        }
    }
    static void Soldiers_Frame()
    {
        for (int i = 0; i < Infantry.Count(); ++i) Infantry.Active_Ptr(i)->Per_Tick_Logic();
        ++Frame;
    }
    static void Reference_Frame()
    {
        for (int i = 0; i < Infantry.Count(); ++i) Infantry.Active_Ptr(i)->FootClass::Per_Tick_Logic();
        ++Frame;
    }

    HouseClass* West;
    HouseClass* East;
};

void BM_Logic_Frame_500_Soldiers(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Field field;
    double spent = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Field::Soldiers_Frame();
        spent += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::ClobberMemory();
    }
    auto [reference_time, own_time] = Fastest_In_Turns(Field::Reference_Frame, Field::Soldiers_Frame);
    int firing = 0;
    for (int i = 0; i < Infantry.Count(); ++i) firing += Infantry.Active_Ptr(i)->Target != TARGET_NONE;
    state.counters["budget"] = spent / double(state.iterations()) / FRAME_BUDGET;
    state.counters["vs_ref"] = own_time / reference_time;
    state.counters["soldiers"] = Infantry.Count();
    state.counters["engaged"] = firing;
    state.SetLabel("reference: FootClass::Per_Tick_Logic of the same soldiers");
}
BENCHMARK(BM_Logic_Frame_500_Soldiers);

// The same tests as the search makes of each cell, in a plain loop over
// the square the rings cover.
int Reference_Ore_Scan(CELL own, int radius)
{
    int ore = 0;
    for (int dy = 1 - radius; dy < radius; ++dy) {
        for (int dx = 1 - radius; dx < radius; ++dx) {
            const CELL cell = Offset_Cell(own, dx, dy);
            if (cell < 0 || !Map.In_Playfield(cell)) continue;
            const CellClass& at = Map[cell];
            if (at.Techno_At_Point(12, 12) != nullptr) continue;
            ore += at.LandType == LAND_ORE ? 1 : 0;
        }
    }
    return ore;
}

void BM_Find_Ore_32_Rings_Without_Ore(benchmark::State& state)
{
    Field field;
    Field::Clear();
    UnitClass* harvester = new UnitClass(UNIT_HARVESTER, 1);
    harvester->Unlimbo(Cell_Center_Coord(CELL(64 + 128 * 64)), 0);
    const CELL own = Cell_Of_Coord(harvester->Center_Coord());
    bool found = false;
    for (auto _ : state) {
        found = harvester->Find_Ore(32) || harvester->Destination != TARGET_NONE;
        Keep(found);
    }
    auto [reference_time, own_time] = Fastest_In_Turns([&] { Keep(Reference_Ore_Scan(own, 32)); },
                                                       [&] { Keep(harvester->Find_Ore(32)); });
    state.counters["vs_ref"] = own_time / reference_time;
    state.counters["found"] = found ? 1 : 0;
    state.counters["ref_found"] = Reference_Ore_Scan(own, 32);
    state.SetLabel("reference: the same cell tests in a loop over the square");
}
BENCHMARK(BM_Find_Ore_32_Rings_Without_Ore);

}  // namespace
