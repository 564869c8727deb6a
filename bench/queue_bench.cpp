// The game state sum over 500 vehicles and 200 soldiers on a 128 x 128 map
// against a plain loop that folds the same words (each object's position
// with its facings, then the map layers' and the logic layer's kinds with
// their positions, then the random state) from one array into the same
// rotating sum. "vs_ref" is the sum's time over the plain loop's in the
// same run: the difference is the walk over the heaps and layers; "same"
// is 1 when both sums agree.
#include <benchmark/benchmark.h>

#include <vector>

#include "display/display.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "model/logic.h"
#include "net/session.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/queue.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "timing.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

constexpr int VEHICLE_COUNT = 500;
constexpr int SOLDIER_COUNT = 200;

struct SumWorld {
    SumWorld()
    {
        Rules.MaxUnit = VEHICLE_COUNT + 10;
        Rules.MaxInfantry = SOLDIER_COUNT + 10;
        Size_Type_Heaps();
        Size_Object_Heaps();
        HouseTypeClass::Populate_Heap();
        UnitTypeClass::Populate_Heap();
        InfantryTypeClass::Populate_Heap();
        Map.Alloc_Cells();
        // Cells of its own: a benchmark run before may have left a map.
        Map.Init_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        GameRunning = true;
        Session.Type = GAME_NORMAL;
        Owner = new HouseClass(1);
        for (int type = 0; type < UNIT_COUNT; ++type) UnitTypeClass::Type_By_Index(type)->MaxStrength = 100;
        for (int type = 0; type < INFANTRY_COUNT; ++type) InfantryTypeClass::Type_By_Index(type)->MaxStrength = 50;

        RandomClass random(20261228);
        // Placed as a scenario places them, on any land.
        ++ScenarioInitDepth;
        // Placements that find their cell taken are tried elsewhere, a
        // bounded number of times.
        for (int tries = 0; tries < 20 * VEHICLE_COUNT && Units.Count() < VEHICLE_COUNT; ++tries) {
            CELL cell = CELL(random(1, 126) + 128 * random(1, 126));
            UnitClass* unit = new UnitClass(random(0, UNIT_COUNT - 1), 1);
            if (!unit->Unlimbo(Cell_Center_Coord(cell), uint8_t(random(0, 255)))) {
                delete unit;
                continue;
            }
            unit->TurretFacing.Set_Current(uint8_t(random(0, 255)));
        }
        for (int tries = 0; tries < 20 * SOLDIER_COUNT && Infantry.Count() < SOLDIER_COUNT; ++tries) {
            CELL cell = CELL(random(1, 126) + 128 * random(1, 126));
            InfantryClass* soldier = new InfantryClass(random(0, INFANTRY_COUNT - 1), 1);
            if (!soldier->Unlimbo(Cell_Center_Coord(cell), uint8_t(random(0, 255)))) delete soldier;
        }
        --ScenarioInitDepth;
        CurrentScenario.SyncRandom.Seed = 777;
    }
    ~SumWorld()
    {
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        Units.Clear();
        Infantry.Clear();
        Houses.Clear();
        UnitTypes.Clear();
        InfantryTypes.Clear();
        HouseTypes.Clear();
        Map.Free_Cells();
        GameRunning = false;
    }

    // The words the sum takes, in its order, gathered once.
    std::vector<uint32_t> Words() const
    {
        std::vector<uint32_t> words;
        for (int i = 0; i < Infantry.Count(); ++i) {
            const InfantryClass* s = Infantry.Active_Ptr(i);
            words.push_back(s->Coord + s->PrimaryFacing.Current_Facing());
        }
        for (int i = 0; i < Units.Count(); ++i) {
            const UnitClass* u = Units.Active_Ptr(i);
            words.push_back(u->Coord + u->PrimaryFacing.Current_Facing() + u->TurretFacing.Current_Facing());
        }
        auto layer_words = [&](const LayerClass& layer) {
            for (int i = 0; i < layer.Count(); ++i) {
                words.push_back(uint32_t(int32_t(int8_t(layer[i]->What_Am_I()))) + layer[i]->Coord);
            }
        };
        for (const LayerClass& layer : DisplayLayers) layer_words(layer);
        layer_words(Logic);
        words.push_back(CurrentScenario.SyncRandom.Seed);
        return words;
    }

    HouseClass* Owner;
};

uint32_t Plain_Sum(const std::vector<uint32_t>& words)
{
    uint32_t crc = 0;
    for (uint32_t word : words) crc = ((crc << 1) | (crc >> 31)) + word;
    return crc;
}

void BM_Sum_Game_State(benchmark::State& state)
{
    SumWorld world;
    const std::vector<uint32_t> words = world.Words();
    uint32_t reference_sum = 0;
    for (auto _ : state) {
        Sum_Game_State();
        Keep(StateCRC);
    }
    auto [reference, own] = Fastest_In_Turns(
        [&] {
            reference_sum = Plain_Sum(words);
            Keep(reference_sum);
        },
        [] {
            Sum_Game_State();
            Keep(StateCRC);
        });
    state.counters["vs_ref"] = own / reference;
    state.counters["same"] = reference_sum == StateCRC ? 1 : 0;
    state.counters["words"] = double(words.size());
    state.counters["vehicles"] = Units.Count();
    state.counters["soldiers"] = Infantry.Count();
    state.SetItemsProcessed(state.iterations() * int64_t(words.size()));
    state.SetLabel("reference: a plain loop over the same words");
}
BENCHMARK(BM_Sum_Game_State);

}  // namespace
