// LCW packing: the hash-chain search against the exhaustive reference search
// on the same inputs, timed in the same run; LCW unpacking against memcpy of
// the expanded size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "timing.h"
#include "library/lcw.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Game-like data: runs of a few values (map packs), pieces repeated from
// earlier (shapes), and a little noise.
Bytes Sample(int size, int kind)
{
    std::mt19937 random(unsigned(size + kind));
    Bytes data;
    while (int(data.size()) < size) {
        if (kind == 0) {
            data.push_back(uint8_t(random()));
        } else if (kind == 3) {
            // Dithered areas: two colours alternating, in patches.
            uint8_t a = uint8_t(random() % 4), b = uint8_t(random() % 4);
            for (unsigned i = random() % 60 + 1; i > 0; i--) data.push_back(i % 2 ? a : b);
        } else if (kind == 1 || data.size() < 64) {
            data.insert(data.end(), random() % 40 + 1, uint8_t(random() % 6));
        } else {
            size_t from = random() % data.size(), length = random() % 60 + 3;
            for (size_t i = 0; i < length; i++) data.push_back(data[from + i]);
            if (random() % 2) data.push_back(uint8_t(random()));
        }
    }
    data.resize(size_t(size));
    return data;
}

const char* Kind_Name(int kind)
{
    const char* names[] = {"noise", "runs", "repeats", "dither"};
    return names[kind];
}

// The chain search with the exhaustive search timed on the same input in the
// same run, in turns ("speed_up": how many times faster), and their outputs
// compared byte for byte.
void Pack(benchmark::State& state)
{
    Bytes in = Sample(int(state.range(0)), int(state.range(1)));
    Bytes out(size_t(LCW_Pack_Bound(int(in.size())))), reference(out.size());
    int packed = 0, reference_packed = 0;
    const auto [exhaustive, chain] = Fastest_In_Turns(
        [&] {
            reference_packed = LCW_Pack_Exhaustive(in.data(), reference.data(), int(in.size()));
            Keep(reference.data());
        },
        [&] {
            packed = LCW_Pack(in.data(), out.data(), int(in.size()));
            Keep(out.data());
        });
    if (packed != reference_packed || !std::equal(out.begin(), out.begin() + packed, reference.begin())) {
        state.SkipWithError("the chain search's output differs from the exhaustive search's");
        return;
    }
    for (auto _ : state) {
        packed = LCW_Pack(in.data(), out.data(), int(in.size()));
        Keep(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.counters["speed_up"] = exhaustive / chain;
    state.SetLabel(std::string(Kind_Name(int(state.range(1)))) + " ratio " +
                   std::to_string(packed * 100 / int(in.size())) + "%, byte-identical to the exhaustive search");
}

void Pack_Arguments(benchmark::internal::Benchmark* b)
{
    for (int kind = 0; kind < 4; kind++) {
        b->Args({8192, kind});
        b->Args({65536, kind});
    }
}

BENCHMARK(Pack)->Name("LCW_Pack (reference: the exhaustive search)")->Apply(Pack_Arguments)->Unit(benchmark::kMicrosecond);

// The reference: copying the expanded size, timed in the same run in turns
// ("speed_vs_floor", 1.0 = as fast as the floor, never a ratio to beat). The destination is offset from the
// source, as two page-aligned blocks make the string copy of some processors
// several times slower.
void Unpack(benchmark::State& state)
{
    Bytes in = Sample(65536, int(state.range(0)));
    Bytes packed(size_t(LCW_Pack_Bound(65536)));
    packed.resize(size_t(LCW_Pack(in.data(), packed.data(), 65536)));
    Bytes out(65536), copied(65536 + 64);
    auto expand = [&] {
        Keep(LCW_Unpack(packed.data(), out.data(), int(out.size()), int(packed.size())));
        benchmark::ClobberMemory();
    };
    const auto [reference, own] = Fastest_In_Turns(
        [&] {
            std::memcpy(copied.data() + 64, in.data(), 65536);
            benchmark::ClobberMemory();
        },
        expand);
    if (out != in) {
        state.SkipWithError("the expansion differs from the input");
        return;
    }
    for (auto _ : state) expand();
    state.SetBytesProcessed(int64_t(state.iterations()) * 65536);
    state.counters["speed_vs_floor"] = reference / own;
    state.SetLabel(std::string(Kind_Name(int(state.range(0)))) + ", floor: memcpy of the output");
}
BENCHMARK(Unpack)->Name("LCW_Unpack (floor: memcpy 64 KiB)")->DenseRange(0, 3);

}  // namespace
