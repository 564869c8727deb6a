// The logic pass over 2,000 logic objects. The reference, timed in the same
// run: a plain loop making the same virtual Per_Tick_Logic calls on the same
// objects in the same order. "vs_ref" is how many times slower the pass is
// (1.0 = as fast); the difference is the pass's own steps (timers, flags,
// the quake test, the step-back check, teams, factories, houses).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/logic.h"
#include "model/object.h"
#include "timing.h"

namespace {

constexpr int OBJECT_COUNT = 2000;

class BenchType : public ObjectTypeClass {
public:
    BenchType() : ObjectTypeClass(RTTI_ANIMTYPE, 0, 0, "BENCH") { MaxStrength = 256; }
};

// A logic object whose logic is a little integer work on its own state.
class BenchObject : public ObjectClass {
public:
    BenchObject() : ObjectClass(RTTI_ANIM, 0) { IsInLimbo = 0; }
    const ObjectTypeClass& Type_Class() const override
    {
        static const BenchType type;
        return type;
    }
    void Per_Tick_Logic() override
    {
        Height = (Height * 5 + 3) & 0xFF;
        ++Ticks;
    }
    int Ticks = 0;
};

struct BenchObjects {
    BenchObjects()
    {
        for (int i = 0; i < OBJECT_COUNT; ++i) Objects.push_back(std::make_unique<BenchObject>());
        Logic.Clear();
        for (auto& object : Objects) Logic.Submit(object.get());
    }
    ~BenchObjects() { Logic.Clear(); }
    std::vector<std::unique_ptr<BenchObject>> Objects;
};

void Plain_Loop(const std::vector<std::unique_ptr<BenchObject>>& objects)
{
    for (const auto& object : objects) static_cast<ObjectClass*>(object.get())->Per_Tick_Logic();
}

void BM_Logic_Process(benchmark::State& state)
{
    BenchObjects bench;
    for (auto _ : state) {
        Logic.Process();
        benchmark::ClobberMemory();
    }
    auto own_call = [] {
        Logic.Process();
        benchmark::ClobberMemory();
    };
    auto reference_call = [&] {
        Plain_Loop(bench.Objects);
        benchmark::ClobberMemory();
    };
    // Timed in turns: noise on a shared machine falls on both alike.
    const auto [own, reference] = Fastest_In_Turns(own_call, reference_call);
    state.counters["vs_ref"] = own / reference;
    state.SetItemsProcessed(state.iterations() * OBJECT_COUNT);
    state.SetLabel("reference: a loop of the same virtual calls");
}
BENCHMARK(BM_Logic_Process);

}  // namespace
