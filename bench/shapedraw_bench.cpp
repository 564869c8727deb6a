// The game's frame drawing entry against the blitter it ends in: a cached
// frame drawn into window 0 of the draw page, and the same frame blitted
// straight into the same page at the same places, timed in the same run
// ("speed_vs_blit", 1.0 = as fast).
#include <benchmark/benchmark.h>

#include <vector>

#include "timing.h"
#include "library/buffer.h"
#include "library/keyframe.h"
#include "library/shapeblit.h"
#include "shell/shapedraw.h"
#include "tools/datakit/shapewriter.h"

namespace {

constexpr int SIDE = 48;

void Draw_Against_Blit(benchmark::State& state)
{
    std::vector<uint8_t> memory(640 * 400, 5);
    PixelBufferClass page(640, 400, memory.data(), 640 * 400);
    ViewPortClass* old = Set_Draw_Page(&page);
    datakit::Picture picture(SIDE, SIDE);
    for (int y = 0; y < SIDE; ++y) {
        for (int x = 0; x < SIDE; ++x) {
            int dx = x - SIDE / 2;
            int dy = y - SIDE / 2;
            picture.At(x, y) = dx * dx + dy * dy < 22 * 22 ? static_cast<uint8_t>(16 + (x ^ y) % 200) : 0;
        }
    }
    std::vector<uint8_t> file = datakit::Write_Keyframes({picture}, {datakit::FrameKind::KEY});
    Reset_Keyframe_Cache();
    KeyframeCacheOn = true;
    static uint8_t work[65000];
    void* record = Decode_Keyframe(file.data(), file.size(), 0, work, sizeof(work));
    int x = 0;
    auto draw = [&] {
        Draw_Shape_Frame(file.data(), 0, x, 100, 0, 0);
        x = (x + 48) % 560;
        benchmark::ClobberMemory();
    };
    auto blit = [&] {
        page.Lock();
        Blit_Shape_Frame(x, 100, SIDE, SIDE, record, page, BLIT_SKIP_ZERO);
        page.Unlock();
        x = (x + 48) % 560;
        benchmark::ClobberMemory();
    };
    auto reference_call = blit;
    auto own_call = draw;
    // Timed in turns: noise on a shared machine falls on both alike.
    const auto [reference, own] = Fastest_In_Turns(reference_call, own_call);
    for (auto _ : state) draw();
    state.SetItemsProcessed(int64_t(state.iterations()) * SIDE * SIDE);
    state.counters["speed_vs_blit"] = reference / own;
    state.SetLabel("reference: the blitter on the same frame at the same places");
    Set_Draw_Page(old);
    KeyframeCacheOn = false;
    Reset_Keyframe_Cache();
}
BENCHMARK(Draw_Against_Blit);

}  // namespace
