// LCW packing: the hash-chain search against the exhaustive reference search
// on the same inputs (the ratio of the two times is the speed-up); LCW
// unpacking against memcpy of the expanded size.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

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

template <int (*Packer)(void const*, void*, int)>
void Pack(benchmark::State& state)
{
    Bytes in = Sample(int(state.range(0)), int(state.range(1)));
    Bytes out(size_t(LCW_Pack_Bound(int(in.size()))));
    int packed = 0;
    for (auto _ : state) {
        packed = Packer(in.data(), out.data(), int(in.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.SetLabel(std::string(Kind_Name(int(state.range(1)))) + " ratio " +
                   std::to_string(packed * 100 / int(in.size())) + "%");
}

void Pack_Arguments(benchmark::internal::Benchmark* b)
{
    for (int kind = 0; kind < 4; kind++) {
        b->Args({8192, kind});
        b->Args({65536, kind});
    }
}

BENCHMARK(Pack<LCW_Pack>)->Name("LCW_Pack/chain")->Apply(Pack_Arguments);
BENCHMARK(Pack<LCW_Pack_Exhaustive>)->Name("LCW_Pack/exhaustive (reference)")->Apply(Pack_Arguments);

void Unpack(benchmark::State& state)
{
    Bytes in = Sample(65536, int(state.range(0)));
    Bytes packed(size_t(LCW_Pack_Bound(65536)));
    packed.resize(size_t(LCW_Pack(in.data(), packed.data(), 65536)));
    Bytes out(65536);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LCW_Unpack(packed.data(), out.data(), int(out.size()), int(packed.size())));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 65536);
    state.SetLabel(Kind_Name(int(state.range(0))));
}
BENCHMARK(Unpack)->Name("LCW_Unpack")->DenseRange(0, 3);

// The reference: copying the expanded size. The destination is offset from
// the source, as two page-aligned blocks make the string copy of some
// processors several times slower.
void Copy(benchmark::State& state)
{
    Bytes in = Sample(65536, 0), out(65536 + 64);
    for (auto _ : state) {
        std::memcpy(out.data() + 64, in.data(), 65536);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 65536);
}
BENCHMARK(Copy)->Name("memcpy 64 KiB (reference for LCW_Unpack)");

}  // namespace
