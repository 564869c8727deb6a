// The aircraft's place searches among 100 helicopters in the air: each one
// asking for a landing cell near a taken one (rings of 8 points out to 15
// cells) and for an attack position around an enemy (rings of 16 points).
// The reference does the same work on the same map: a plain loop over the
// same candidate cells that tests each for clear ground and for an
// aircraft on it or headed for it. "vs_ref" is our time over the
// reference's.
#include <benchmark/benchmark.h>

#include <vector>

#include "timing.h"
#include "display/cell.h"
#include "editor/mapedit.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "model/logic.h"
#include "model/tables.h"
#include "model/target.h"
#include "net/session.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "units/aircraft.h"

namespace {

constexpr int FLEET = 100;

struct Airspace {
    Airspace()
    {
        Rules.MaxAircraft = FLEET + 10;
        Size_Type_Heaps();
        Size_Object_Heaps();
        HouseTypeClass::Populate_Heap();
        AircraftTypeClass::Populate_Heap();
        BulletTypeClass::Populate_Heap();
        Size_Rules_Type_Heaps();
        WarheadTypeClass::Create_All();
        WeaponTypeClass::Create_All();
        for (LandRowClass& row : LandTable) {
            for (FixedClass& speed : row.Speed) speed = FixedClass::From_Raw(255);
        }
        Map.Alloc_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        GameRunning = true;
        Session.Type = GAME_IPX;
        ++ScenarioInitDepth;
        Own = new HouseClass(1);
        WeaponTypeClass* gun = WeaponTypeClass::Type_By_Index(0);
        gun->Range = 6 * 256;
        AircraftTypeClass* heli = AircraftTypeClass::Type_By_Index(AIRCRAFT_HELI);
        heli->Primary = gun;
        heli->MaxStrength = 100;
        for (int n = 0; n < FLEET; ++n) {
            AircraftClass* aircraft = new AircraftClass(AIRCRAFT_HELI, 1);
            aircraft->Unlimbo(Cell_Center_Coord(CELL(20 + (n % 10) * 8 + 128 * (20 + (n / 10) * 8))), 0);
            // Each heads for a cell of the field, so the cells seem taken.
            aircraft->Destination = Cell_As_Target(CELL(24 + (n % 10) * 8 + 128 * (24 + (n / 10) * 8)));
            Fleet.push_back(aircraft);
        }
        --ScenarioInitDepth;
        // Ground that no one may land on round every goal, so the searches
        // go out through their rings.
        for (int y = 30; y < 100; ++y) {
            for (int x = 30; x < 100; ++x) {
                if ((x + y) % 5 != 0) Map[CELL(x + 128 * y)].OccupancyBits |= OCCUPY_TERRAIN;
            }
        }
    }
    ~Airspace()
    {
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        ScenarioInitDepth = 0;
        while (Aircraft.Count() > 0) delete Aircraft.Active_Ptr(Aircraft.Count() - 1);
        Houses.Clear();
        AircraftTypes.Clear();
        HouseTypes.Clear();
        BulletTypes.Clear();
        WeaponTypes.Clear();
        WarheadTypes.Clear();
        GameRunning = false;
        Session.Type = GAME_NORMAL;
        Map.Free_Cells();
    }
    static TARGET Goal(int n) { return Cell_As_Target(CELL(50 + (n % 10) * 4 + 128 * (50 + (n / 10) * 4))); }

    // The reference: the same candidates tested the plain way.
    static bool Free(CELL cell)
    {
        if (!Map.In_Playfield(cell) || !Map[cell].Is_Clear_To_Move(SPEED_TRACK)) return false;
        for (int i = 0; i < Aircraft.Count(); ++i) {
            const AircraftClass* a = Aircraft.Active_Ptr(i);
            if (Cell_Of_Coord(a->Coord) == cell || As_Cell_Number(a->Destination) == cell) return false;
        }
        return true;
    }
    static TARGET Ring_Loop(TARGET goal, int rings, int points, int first, int step)
    {
        const COORDINATE centre = As_Coord(goal);
        for (int ring = 0; ring < rings; ++ring) {
            for (int j = 0; j < points; ++j) {
                const COORDINATE at = Move_Coord(centre, uint8_t(j * (256 / points)), int16_t(first + ring * step));
                if (Coord_Is_Off_Map(at)) continue;
                const CELL cell = Cell_Of_Coord(at);
                if (Free(cell)) return Cell_As_Target(cell);
            }
        }
        return goal;
    }

    // The attack position's reference: every point of a ring tested, the
    // nearest to the aircraft kept, the first ring with one ends it.
    static TARGET Nearest_Loop(const AircraftClass* from, TARGET goal, int first, int last)
    {
        const COORDINATE centre = As_Coord(goal);
        for (int radius = first; radius > last; radius -= 256) {
            TARGET best = TARGET_NONE;
            int best_distance = 0;
            for (int j = 0; j < 16; ++j) {
                const COORDINATE at = Move_Coord(centre, uint8_t(j * 16), int16_t(radius));
                if (Coord_Is_Off_Map(at)) continue;
                const CELL cell = Cell_Of_Coord(at);
                if (!Map.In_Playfield(cell)) continue;
                bool free = true;
                for (int i = 0; i < Aircraft.Count() && free; ++i) {
                    const AircraftClass* a = Aircraft.Active_Ptr(i);
                    free = Cell_Of_Coord(a->Coord) != cell && As_Cell_Number(a->Destination) != cell;
                }
                if (!free) continue;
                const int distance = Distance_Between(at, from->Coord);
                if (best == TARGET_NONE || distance < best_distance) {
                    best = Cell_As_Target(cell);
                    best_distance = distance;
                }
            }
            if (best != TARGET_NONE) return best;
        }
        return TARGET_NONE;
    }

    HouseClass* Own;
    std::vector<AircraftClass*> Fleet;
};

void BM_Landing_Cell_Near_100_Aircraft(benchmark::State& state)
{
    Airspace air;
    auto ours = [&] {
        for (int n = 0; n < FLEET; ++n) benchmark::DoNotOptimize(air.Fleet[n]->Landing_Cell_Near(Airspace::Goal(n)));
    };
    auto reference = [&] {
        for (int n = 0; n < FLEET; ++n) benchmark::DoNotOptimize(Airspace::Ring_Loop(Airspace::Goal(n), 16, 8, 0, 256));
    };
    const auto [ref, own] = Fastest_In_Turns(reference, ours, 1.0);
    for (auto _ : state) ours();
    state.counters["vs_ref"] = own / ref;
    state.SetLabel("reference: a loop over the same 16 rings of 8 cells");
}
BENCHMARK(BM_Landing_Cell_Near_100_Aircraft);

void BM_Attack_Position_100_Aircraft(benchmark::State& state)
{
    Airspace air;
    auto ours = [&] {
        for (int n = 0; n < FLEET; ++n) benchmark::DoNotOptimize(air.Fleet[n]->Attack_Position(Airspace::Goal(n)));
    };
    auto reference = [&] {
        for (int n = 0; n < FLEET; ++n) {
            benchmark::DoNotOptimize(Airspace::Nearest_Loop(air.Fleet[n], Airspace::Goal(n), 6 * 256 - 384, 384));
        }
    };
    const auto [ref, own] = Fastest_In_Turns(reference, ours, 1.0);
    for (auto _ : state) ours();
    state.counters["vs_ref"] = own / ref;
    state.SetLabel("reference: a loop over the same rings of 16 cells keeping the nearest");
}
BENCHMARK(BM_Attack_Position_100_Aircraft);

}  // namespace
