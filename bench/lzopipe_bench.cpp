// The LZO pipe and straw against bare liblzo2 over the same blocks: the
// difference is what the framing, the buffering and the chain calls cost.
#include <benchmark/benchmark.h>

#include <lzo/lzo1x.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "timing.h"
#include "library/buffstraw.h"
#include "library/lzopipe.h"
#include "library/lzostraw.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int BLOCK = 4096;
constexpr int BODY = 1 << 20;

// A saved-game-like body: records of small numbers with some noise.
Bytes Body()
{
    std::mt19937 random(7);
    Bytes data(BODY);
    for (size_t i = 0; i < data.size(); i++) data[i] = i % 4 == 0 ? uint8_t(random()) : uint8_t((i / 64) % 7);
    return data;
}

class SinkPipe : public PipeClass {
public:
    int Put(const void* source, int length) override
    {
        Last = static_cast<const uint8_t*>(source)[0];
        Total += length;
        return length;
    }
    uint8_t Last = 0;
    long Total = 0;
};

class MemoryStraw : public StrawClass {
public:
    explicit MemoryStraw(const Bytes& data) : Data(data) {}
    int Get(void* destination, int length) override
    {
        int n = std::min(length, int(Data.size() - At));
        std::memcpy(destination, Data.data() + At, size_t(n));
        At += size_t(n);
        return n;
    }
    const Bytes& Data;
    size_t At = 0;
};

void Pipe_Compress(benchmark::State& state)
{
    Bytes body = Body();
    for (auto _ : state) {
        SinkPipe sink;
        LZOPipeClass pipe(COMP_COMPRESS, BLOCK);
        pipe.Send_To(&sink);
        // Saved games arrive in records of a few hundred bytes.
        for (size_t at = 0; at < body.size(); at += 300) pipe.Put(body.data() + at, int(std::min<size_t>(300, body.size() - at)));
        pipe.Flush();
        Keep(sink.Total);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * BODY);
}
BENCHMARK(Pipe_Compress)->Name("LZOPipeClass compress, puts of 300");

void Bare_Compress(benchmark::State& state)
{
    Bytes body = Body();
    Bytes out(BLOCK + BLOCK / 16 + 64 + 3);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_init();
    for (auto _ : state) {
        for (size_t at = 0; at < body.size(); at += BLOCK) {
            lzo_uint size = 0;
            lzo1x_1_compress(body.data() + at, BLOCK, out.data(), &size, work.data());
            Keep(size);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * BODY);
}
BENCHMARK(Bare_Compress)->Name("lzo1x_1_compress blocks (reference)");

// The straw and bare liblzo2 over the same blocks, both timed in the same
// run ("overhead": the straw's extra time over the bare calls), in turns and
// each at its fastest (timing.h). The stream comes from the library's memory straw, which lends
// the coded blocks in place as the bare calls read them. Gets of 300
// (saved-game records) copy out of the straw's block; gets of a block are
// expanded straight into the caller's buffer. "handout" times the bare calls
// with that handing out added and nothing else.
void Straw_Expand(benchmark::State& state)
{
    Bytes body = Body(), stream;
    {
        MemoryStraw source(body);
        LZOStrawClass packer(COMP_COMPRESS, BLOCK);
        packer.Draw_From(&source);
        uint8_t piece[BLOCK];
        for (int got; (got = packer.Get(piece, BLOCK)) > 0;) stream.insert(stream.end(), piece, piece + got);
    }
    std::vector<Bytes> blocks;
    for (size_t at = 0; at < stream.size();) {
        size_t coded = size_t(stream[at] | stream[at + 1] << 8);
        blocks.emplace_back(stream.begin() + long(at) + 4, stream.begin() + long(at + 4 + coded));
        at += 4 + coded;
    }
    lzo_init();
    Bytes block_out(BLOCK);
    auto bare_expand = [&] {
        for (const Bytes& coded : blocks) {
            lzo_uint made = BLOCK;
            lzo1x_decompress_safe(coded.data(), coded.size(), block_out.data(), &made, nullptr);
            Keep(block_out.data());
        }
    };
    const int get = int(state.range(0));
    Bytes out(static_cast<size_t>(get));
    auto expand = [&] {
        BufferStrawClass source(stream.data(), int(stream.size()));
        LZOStrawClass straw(COMP_DECOMPRESS, BLOCK);
        straw.Draw_From(&source);
        while (straw.Get(out.data(), get) > 0) Keep(out.data());
    };
    // What handing the bytes out in gets costs by itself, with no framing or
    // straw: the bare calls, a block expanded straight into the get's buffer
    // where it fits and else copied out of block_out a get at a time, as the
    // straw does. For gets smaller than a block, the part of the straw's
    // overhead that comes from the copying alone.
    auto bare_handout = [&] {
        size_t next = 0;
        int left = 0;
        const uint8_t* ready = block_out.data();
        for (bool more = true; more;) {
            int wanted = get;
            for (uint8_t* to = out.data(); wanted > 0;) {
                if (left == 0) {
                    if (next == blocks.size()) {
                        more = false;
                        break;
                    }
                    const Bytes& coded = blocks[next++];
                    lzo_uint made = BLOCK;
                    uint8_t* into = wanted >= BLOCK ? to : block_out.data();
                    lzo1x_decompress_safe(coded.data(), coded.size(), into, &made, nullptr);
                    if (into == to) {
                        to += made;
                        wanted -= int(made);
                        continue;
                    }
                    left = int(made);
                    ready = block_out.data();
                }
                const int take = std::min(left, wanted);
                std::memcpy(to, ready, size_t(take));
                ready += take;
                left -= take;
                to += take;
                wanted -= take;
            }
            Keep(out.data());
        }
    };
    const auto [bare, own] = Fastest_In_Turns(bare_expand, expand);
    const auto [bare_again, handout] = Fastest_In_Turns(bare_expand, bare_handout);
    for (auto _ : state) expand();
    state.SetBytesProcessed(int64_t(state.iterations()) * BODY);
    state.counters["overhead"] = own / bare - 1;
    state.counters["handout"] = handout / bare_again - 1;
    state.SetLabel("reference: lzo1x_decompress_safe on the same blocks; handout: the same, handed out in the gets");
}
BENCHMARK(Straw_Expand)->Name("LZOStrawClass expand, gets of")->Arg(300)->Arg(BLOCK);

void Bare_Expand(benchmark::State& state)
{
    Bytes body = Body();
    std::vector<Bytes> blocks;
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_init();
    for (size_t at = 0; at < body.size(); at += BLOCK) {
        Bytes coded(BLOCK + BLOCK / 16 + 64 + 3);
        lzo_uint size = 0;
        lzo1x_1_compress(body.data() + at, BLOCK, coded.data(), &size, work.data());
        coded.resize(size);
        blocks.push_back(coded);
    }
    Bytes out(BLOCK);
    for (auto _ : state) {
        for (const Bytes& coded : blocks) {
            lzo_uint made = BLOCK;
            lzo1x_decompress_safe(coded.data(), coded.size(), out.data(), &made, nullptr);
            Keep(out.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * BODY);
}
BENCHMARK(Bare_Expand)->Name("lzo1x_decompress_safe blocks (reference)");

}  // namespace
