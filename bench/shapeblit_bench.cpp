// The shape blitter in its plain mode (transparent copy) and its table
// modes (ghost, fading), in pixels a second, against memcpy of the same
// rows (timed in the same run: "speed_vs_floor", against the floor of a memcpy of the rows, 1.0 = as fast); the keyframe cache's hit against a miss (a full decode of a delta
// chain).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "timing.h"
#include "library/buffer.h"
#include "library/keyframe.h"
#include "library/shapeblit.h"
#include "tools/datakit/shapewriter.h"

namespace {

constexpr int FRAME_W = 48;
constexpr int FRAME_H = 48;

// A unit-like frame: a filled blob with transparent corners.
std::vector<uint8_t> Frame()
{
    std::vector<uint8_t> f(FRAME_W * FRAME_H);
    for (int y = 0; y < FRAME_H; ++y) {
        for (int x = 0; x < FRAME_W; ++x) {
            int dx = x - FRAME_W / 2;
            int dy = y - FRAME_H / 2;
            f[static_cast<size_t>(y * FRAME_W + x)] = dx * dx + dy * dy < 22 * 22 ? static_cast<uint8_t>(16 + (x ^ y) % 200) : 0;
        }
    }
    return f;
}

struct Screen {
    std::vector<uint8_t> Memory = std::vector<uint8_t>(640 * 400, 5);
    PixelBufferClass Buffer{640, 400, Memory.data(), 640 * 400};
};

void Blit(benchmark::State& state, uint32_t flags, bool cached)
{
    Screen screen;
    std::vector<uint8_t> frame = Frame();
    std::vector<uint8_t> ghost(256 + 256, 0);
    for (int i = 0; i < 256; ++i) ghost[static_cast<size_t>(i)] = i % 3 == 0 ? 0 : 0xFF;
    for (int i = 0; i < 256; ++i) ghost[static_cast<size_t>(256 + i)] = static_cast<uint8_t>(i / 2);
    std::vector<uint8_t> fading(256);
    for (int i = 0; i < 256; ++i) fading[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
    static uint8_t work[65000];
    Reset_Keyframe_Cache();
    KeyframeCacheOn = cached;
    datakit::Picture p(FRAME_W, FRAME_H);
    p.Pixels = frame;
    std::vector<uint8_t> file = datakit::Write_Keyframes({p}, {datakit::FrameKind::KEY});
    void const* source = cached ? Decode_Keyframe(file.data(), file.size(), 0, work, sizeof(work)) : frame.data();
    int x = 0;
    auto draw = [&] {
        if ((flags & BLIT_GHOST) != 0) {
            Blit_Shape_Frame(x, 100, FRAME_W, FRAME_H, source, screen.Buffer, flags, ghost.data());
        } else if ((flags & BLIT_FADING) != 0) {
            Blit_Shape_Frame(x, 100, FRAME_W, FRAME_H, source, screen.Buffer, flags, fading.data(), 1);
        } else {
            Blit_Shape_Frame(x, 100, FRAME_W, FRAME_H, source, screen.Buffer, flags);
        }
        x = (x + 48) % 560;
        benchmark::ClobberMemory();
    };
    // The reference in the same run: memcpy of the same rows to the same
    // places (see Memcpy_Rows).
    auto copy = [&] {
        for (int y = 0; y < FRAME_H; ++y) {
            std::memcpy(screen.Memory.data() + (100 + y) * 640 + x, frame.data() + y * FRAME_W, FRAME_W);
        }
        x = (x + 48) % 560;
        benchmark::ClobberMemory();
    };
    auto reference_call = copy;
    auto own_call = draw;
    // Timed in turns: noise on a shared machine falls on both alike.
    const auto [reference, own] = Fastest_In_Turns(reference_call, own_call);
    for (auto _ : state) draw();
    state.SetItemsProcessed(int64_t(state.iterations()) * FRAME_W * FRAME_H);
    state.counters["speed_vs_floor"] = reference / own;
    state.SetLabel("floor: memcpy of the same rows");
    KeyframeCacheOn = false;
    Reset_Keyframe_Cache();
}

void Memcpy_Rows(benchmark::State& state)
{
    Screen screen;
    std::vector<uint8_t> frame = Frame();
    int x = 0;
    for (auto _ : state) {
        for (int y = 0; y < FRAME_H; ++y) {
            std::memcpy(screen.Memory.data() + (100 + y) * 640 + x, frame.data() + y * FRAME_W, FRAME_W);
        }
        x = (x + 48) % 560;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * FRAME_W * FRAME_H);
    state.SetLabel("the floor of the blits below, alone");
}
BENCHMARK(Memcpy_Rows);

void Plain_General(benchmark::State& s) { Blit(s, BLIT_SKIP_ZERO, false); }
void Plain_Lines(benchmark::State& s) { Blit(s, BLIT_SKIP_ZERO, true); }
void Ghost_General(benchmark::State& s) { Blit(s, BLIT_SKIP_ZERO | BLIT_GHOST, false); }
void Ghost_Lines(benchmark::State& s) { Blit(s, BLIT_SKIP_ZERO | BLIT_GHOST, true); }
void Fading_General(benchmark::State& s) { Blit(s, BLIT_SKIP_ZERO | BLIT_FADING, false); }
void Fading_Lines(benchmark::State& s) { Blit(s, BLIT_SKIP_ZERO | BLIT_FADING, true); }
BENCHMARK(Plain_General);
BENCHMARK(Plain_Lines);
BENCHMARK(Ghost_General);
BENCHMARK(Ghost_Lines);
BENCHMARK(Fading_General);
BENCHMARK(Fading_Lines);

// A frame at the end of a delta chain: a hit returns the stored record, a
// miss (cache off) decodes the key-delta image and every delta after it.
void Keyframe(benchmark::State& state, bool cached)
{
    std::vector<datakit::Picture> frames;
    std::vector<datakit::FrameKind> kinds;
    for (int n = 0; n < 16; ++n) {
        datakit::Picture p(FRAME_W, FRAME_H);
        for (int i = 0; i < FRAME_W * FRAME_H; ++i) p.Pixels[static_cast<size_t>(i)] = static_cast<uint8_t>((i + n * 5) % 97 < 30 ? 0 : n + 1);
        frames.push_back(p);
        kinds.push_back(n == 0 ? datakit::FrameKind::KEY_DELTA : datakit::FrameKind::DELTA);
    }
    std::vector<uint8_t> file = datakit::Write_Keyframes(frames, kinds);
    static uint8_t work[65000];
    Reset_Keyframe_Cache();
    KeyframeCacheOn = cached;
    Decode_Keyframe(file.data(), file.size(), 15, work, sizeof(work));
    for (auto _ : state) {
        Keep(Decode_Keyframe(file.data(), file.size(), 15, work, sizeof(work)));
    }
    state.SetLabel(cached ? "the stored record; its reference is Keyframe_Miss" : "the whole delta chain decoded, cache off");
    KeyframeCacheOn = false;
    Reset_Keyframe_Cache();
}
void Keyframe_Hit(benchmark::State& s) { Keyframe(s, true); }
void Keyframe_Miss(benchmark::State& s) { Keyframe(s, false); }
BENCHMARK(Keyframe_Hit);
BENCHMARK(Keyframe_Miss);

}  // namespace
