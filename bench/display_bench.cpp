// Drawing and presentation of a 640x400 page, each against memcpy or memset
// of the same bytes, timed in turns in the same run: the blit and the fill
// do the same work as their reference and must leave the same bytes; the
// page copy between surfaces and the present have the memcpy as a floor
// only. The interpolated doubling against a plain 2x copy, a strawman.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "library/buffer.h"
#include "library/ddraw.h"
#include "library/draw.h"
#include "library/interpol.h"
#include "platform/video.h"
#include "platform/window.h"
#include "floor.h"
#include "timing.h"

namespace {

constexpr int W = 640;
constexpr int H = 400;

void Blit_View_Page(benchmark::State& state)
{
    PixelBufferClass from(W, H, nullptr, 0);
    PixelBufferClass to(W, H, nullptr, 0);
    MemcpyFloor copy(W * H);
    for (int i = 0; i < W * H; ++i) from.Get_Offset()[i] = copy.From()[i] = uint8_t(i * 7 + i / W);
    auto own = [&] {
        Blit_View(from, to, 0, 0, 0, 0, W, H, false);
        benchmark::ClobberMemory();
    };
    own();
    copy();
    if (std::memcmp(to.Get_Offset(), copy.To(), copy.Bytes) != 0) {
        state.SkipWithError("the blit and the memcpy left different bytes");
        return;
    }
    for (auto _ : state) own();
    const auto [reference_time, own_time] = Fastest_In_Turns(copy, own, 0.2);
    state.counters["vs_memcpy"] = own_time / reference_time;
    state.SetBytesProcessed(state.iterations() * W * H);
    state.SetLabel("reference: a memcpy of the same page");
}
BENCHMARK(Blit_View_Page);

void Fill_Rect_Page(benchmark::State& state)
{
    PixelBufferClass page(W, H, nullptr, 0);
    std::vector<uint8_t> plain(W * H);
    auto own = [&] {
        Fill_Rect(page, 0, 0, W - 1, H - 1, 7);
        benchmark::ClobberMemory();
    };
    auto reference = [&] {
        std::memset(plain.data(), 7, plain.size());
        benchmark::ClobberMemory();
    };
    own();
    reference();
    if (std::memcmp(page.Get_Offset(), plain.data(), plain.size()) != 0) {
        state.SkipWithError("the fill and the memset left different bytes");
        return;
    }
    for (auto _ : state) own();
    const auto [reference_time, own_time] = Fastest_In_Turns(reference, own, 0.2);
    state.counters["vs_memset"] = own_time / reference_time;
    state.SetBytesProcessed(state.iterations() * W * H);
    state.SetLabel("reference: a memset of the same page");
}
BENCHMARK(Fill_Rect_Page);

// Hidden page (a surface) to the visible page (the primary), as each frame does.
void Page_Copy_Surfaces(benchmark::State& state)
{
    platform::Video_Start(false);
    platform::Create_Main_Window("bench", W, H);
    Set_Video_Mode(W, H, 8);
    {
        PixelBufferClass visible(W, H, GBC_VISIBLE | GBC_VIDEOMEM);
        PixelBufferClass hidden(W, H, GBC_VIDEOMEM);
        auto own = [&] { Blit_View_To_View(hidden, visible, 0, 0, 0, 0, W, H, false); };
        Run_Against_Memcpy_Floor(state, W * H, own, "the page");
    }
    TheSurfaceList.Release_All();
    Restore_Video_Mode();
    platform::Video_Stop();
}
BENCHMARK(Page_Copy_Surfaces);

// The present: the primary through the palette into the shown picture.
void Present_Page(benchmark::State& state)
{
    platform::Video_Start(false);
    platform::Create_Main_Window("bench", W, H);
    platform::Video_Set_Mode(W, H, 8);
    platform::VideoSurface* primary = platform::Video_Create_Surface(true, 0, 0);
    Run_Against_Memcpy_Floor(state, W * H, [] { platform::Video_Present_Primary(); }, "the 8-bit page");
    platform::Video_Release_Surface(primary);
    platform::Video_Stop();
}
BENCHMARK(Present_Page);

// The argument is the line mode: 0 even lines only (movies), 1 lines
// doubled, 2 odd lines interpolated.
void Scale_Interpolated_2X_Movie(benchmark::State& state)
{
    PixelBufferClass source(320, 200, nullptr, 0);
    PixelBufferClass target(W, H, nullptr, 0);
    for (int i = 0; i < 320 * 200; ++i) source.Get_Offset()[i] = static_cast<uint8_t>(i * 7);
    for (int i = 0; i < 65536; ++i) InterpolationTable[i] = static_cast<uint8_t>(i * 13 + (i >> 8));
    InterpolationStale = false;
    InterpolationMode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Scale_Interpolated_2X(source, target, nullptr);
        benchmark::ClobberMemory();
    }
    InterpolationMode = 0;
    // Bytes written: mode 0 leaves the odd lines alone.
    state.SetBytesProcessed(state.iterations() * W * H / (state.range(0) == 0 ? 2 : 1));
}
BENCHMARK(Scale_Interpolated_2X_Movie)->Arg(0)->Arg(1)->Arg(2);

// A strawman for the scaling, not a goal: every source pixel written twice,
// even lines only, with no interpolation at all.
void Plain_2X_Copy(benchmark::State& state)
{
    std::vector<uint8_t> source(320 * 200, 3);
    std::vector<uint8_t> target(W * H);
    for (auto _ : state) {
        for (int y = 0; y < 200; ++y) {
            const uint8_t* in = source.data() + y * 320;
            uint8_t* out = target.data() + y * 2 * W;
            for (int x = 0; x < 320; ++x) out[x * 2] = out[x * 2 + 1] = in[x];
        }
        benchmark::ClobberMemory();
    }
    // The even lines only: half the page.
    state.SetBytesProcessed(state.iterations() * W * H / 2);
    state.SetLabel("strawman for the interpolated scaling: a plain doubling copy");
}
BENCHMARK(Plain_2X_Copy);

}  // namespace
