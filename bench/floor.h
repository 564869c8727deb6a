// A memcpy of n bytes, the floor or reference of the drawing benchmarks.
// Source and destination lie in one block, the destination half a page
// past the source's end: two blocks of the same large size each start at
// the same place in a page, and a copy between such blocks runs many times
// slower than a copy does (4 KiB aliasing), which would make the floor
// itself the thing measured.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "timing.h"

class MemcpyFloor {
public:
    explicit MemcpyFloor(size_t bytes) : Bytes(bytes), Block(2 * bytes + 2048 + 64, 1) {}
    void operator()()
    {
        std::memcpy(To(), From(), Bytes);
        benchmark::ClobberMemory();
    }
    uint8_t* From() { return Block.data(); }
    uint8_t* To() { return Block.data() + Bytes + 2048 + 64; }
    size_t Bytes;

private:
    std::vector<uint8_t> Block;
};

// Runs own for the benchmark's iterations, then times it in turns against a
// memcpy of the same number of bytes: "vs_memcpy" is how many times the
// memcpy's time own takes, and the label says the memcpy is only a floor.
template <typename Own>
void Run_Against_Memcpy_Floor(benchmark::State& state, size_t bytes, Own own, const char* what)
{
    MemcpyFloor floor(bytes);
    for (auto _ : state) own();
    const auto [floor_time, own_time] = Fastest_In_Turns(floor, own, 0.2);
    state.counters["vs_memcpy"] = own_time / floor_time;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.SetLabel(std::string("floor, not a goal: a memcpy of ") + what);
}
