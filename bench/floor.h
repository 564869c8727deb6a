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
#include <vector>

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
