// The logic pass with full animation and projectile heaps on a 128 x 128
// map: 100 flame animations and 40 shots in flight, each heap topped up
// again after every pass so that it stays full. The reference, timed in the
// same run on the same objects: a plain loop making the same virtual
// Per_Tick_Logic calls in the same order, with the same topping up. "vs_ref"
// is how many times slower the pass is; the difference is the pass's own
// steps (timers, the logic list's care for objects that leave during it).
#include <benchmark/benchmark.h>

#include <vector>

#include "editor/mapedit.h"
#include "effects/anim.h"
#include "effects/bullet.h"
#include "effects/weapon.h"
#include "model/logic.h"
#include "net/session.h"
#include "shell/init.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "timing.h"

namespace {

constexpr int ANIM_FLAME = 52;  // "FLMSPT": 255 passes
constexpr int BULLET_SHELL = 1;

struct EffectsWorld {
    EffectsWorld()
    {
        Size_Type_Heaps();
        Size_Object_Heaps();
        AnimTypeClass::Populate_Heap();
        BulletTypeClass::Populate_Heap();
        Size_Rules_Type_Heaps();
        WarheadTypeClass::Create_All();
        Map.Alloc_Cells();
        // Cells of its own: a benchmark run before may have left a map.
        Map.Init_Cells();
        Map.Set_Map_Dimensions(1, 1, 126, 126);
        GameRunning = true;
        Session.Type = GAME_IPX;
        Frame = 1;
        BulletTypeClass* shell = BulletTypeClass::Type_By_Index(BULLET_SHELL);
        shell->ROT = 0;
        shell->Arm = 0;
        Top_Up();
    }
    ~EffectsWorld()
    {
        for (int layer = 0; layer < LAYER_COUNT; ++layer) DisplayLayers[layer].Clear();
        Logic.Clear();
        Anims.Clear();
        Bullets.Clear();
        AnimTypes.Clear();
        BulletTypes.Clear();
        WarheadTypes.Clear();
        GameRunning = false;
        Session.Type = GAME_NORMAL;
        Map.Free_Cells();
    }

    // Fills both heaps: flames along row 20, shells flying east across the
    // map from column 2, one row each.
    void Top_Up()
    {
        while (Anims.Count() < Anims.Length()) {
            int n = Anims.Count();
            if (new AnimClass(ANIM_FLAME, Cell_Center_Coord(CELL(2 + n + 128 * 20)), 0, 1) == nullptr) break;
        }
        while (Bullets.Count() < Bullets.Length()) {
            int row = 30 + (Next++ % 60);
            TARGET target = Cell_As_Target(CELL(120 + 128 * row));
            BulletClass* bullet = new BulletClass(BULLET_SHELL, target, nullptr, 0, 1, 30);
            if (bullet == nullptr) break;
            if (!bullet->Unlimbo(Cell_Center_Coord(CELL(2 + 128 * row)), 64)) {
                delete bullet;
                break;
            }
        }
    }

    // The reference: the same calls on a copy of the logic list, skipping
    // an object that has left during the loop.
    void Plain_Loop()
    {
        Copy.clear();
        for (int index = 0; index < Logic.Count(); ++index) Copy.push_back(Logic[index]);
        for (ObjectClass* object : Copy) {
            if (object->IsActive && !object->IsInLimbo) object->Per_Tick_Logic();
        }
    }

    std::vector<ObjectClass*> Copy;
    int Next = 0;
};

void BM_Logic_Process_Full_Effects(benchmark::State& state)
{
    EffectsWorld world;
    for (auto _ : state) {
        Logic.Process();
        ++Frame;
        world.Top_Up();
        benchmark::ClobberMemory();
    }
    auto own_call = [&] {
        Logic.Process();
        ++Frame;
        world.Top_Up();
        benchmark::ClobberMemory();
    };
    auto reference_call = [&] {
        world.Plain_Loop();
        ++Frame;
        world.Top_Up();
        benchmark::ClobberMemory();
    };
    // Timed in turns: noise on a shared machine falls on both alike.
    const auto [own, reference] = Fastest_In_Turns(own_call, reference_call);
    state.counters["vs_ref"] = own / reference;
    state.counters["anims"] = Anims.Count();
    state.counters["bullets"] = Bullets.Count();
    state.SetItemsProcessed(state.iterations() * (Anims.Length() + Bullets.Length()));
    state.SetLabel("reference: a loop of the same virtual calls");
}
BENCHMARK(BM_Logic_Process_Full_Effects);

}  // namespace
