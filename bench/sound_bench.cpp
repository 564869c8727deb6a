// The sound decoders in samples a second against a plain copy of the same
// output, and one refill pass of five channels against the 25 ms the refill
// timer allows it ("share_of_period": the pass's time over 25 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "library/sound.h"
#include "library/sounddec.h"
#include "platform/timer.h"
#include "tools/datakit/sounds.h"
#include "timing.h"

namespace {

constexpr int32_t OUTPUT = 8192;  // one refill piece

std::vector<uint8_t> Ima_Code()
{
    std::vector<int16_t> pcm = datakit::Synth_Sweep(100, 5000, 0.2, 22050, 15000);
    IMAState coder{};
    Init_IMA_State(coder);
    std::vector<uint8_t> code = datakit::IMA_Payload(coder, pcm.data(), OUTPUT / 2, 1);
    return code;
}

template <bool Fast>
void Ima_Decode(benchmark::State& state)
{
    std::vector<uint8_t> code = Ima_Code();
    std::vector<uint8_t> out(OUTPUT);
    IMAState ima{};
    ima.BitsPerSample = 16;
    ima.Channels = 1;
    Init_IMA_State(ima);
    for (auto _ : state) {
        ima.Source = code.data();
        ima.Destination = out.data();
        int32_t n = Fast ? Decode_IMA_ADPCM_16_Mono(ima, static_cast<int32_t>(code.size()), OUTPUT)
                         : Decode_IMA_ADPCM(ima, static_cast<int32_t>(code.size()), OUTPUT);
        Keep(n);
        Keep(out.data());
    }
    state.SetItemsProcessed(state.iterations() * (OUTPUT / 2));
    state.SetBytesProcessed(state.iterations() * OUTPUT);
}
BENCHMARK(Ima_Decode<false>)->Name("IMA 16-bit mono, plain decoder (samples/s)");
BENCHMARK(Ima_Decode<true>)->Name("IMA 16-bit mono, table-driven decoder (samples/s)");

void Delta_Decode(benchmark::State& state)
{
    std::vector<int16_t> pcm = datakit::Synth_Sweep(100, 3000, 0.4, 22050, 15000);
    std::vector<uint8_t> eight(OUTPUT);
    for (int i = 0; i < OUTPUT; ++i) eight[i] = static_cast<uint8_t>((pcm[i] >> 8) + 128);
    std::vector<uint8_t> code = datakit::Encode_Delta_ADPCM(eight.data(), eight.size());
    std::vector<uint8_t> out(OUTPUT);
    for (auto _ : state) {
        int32_t n = Decode_Delta_ADPCM(code.data(), static_cast<int32_t>(code.size()), out.data(), OUTPUT);
        Keep(n);
        Keep(out.data());
    }
    state.SetItemsProcessed(state.iterations() * OUTPUT);
    state.SetBytesProcessed(state.iterations() * OUTPUT);
}
BENCHMARK(Delta_Decode)->Name("Delta ADPCM 8-bit decoder (samples/s)");

// The reference: copying the 8 KiB a decoder writes. Compare bytes a second:
// the IMA decoder writes 16-bit samples, the delta decoder 8-bit ones.
void Copy_Piece(benchmark::State& state)
{
    std::vector<uint8_t> in(OUTPUT, 0x5A), out(OUTPUT);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), OUTPUT);
        Keep(out.data());
    }
    state.SetBytesProcessed(state.iterations() * OUTPUT);
}
BENCHMARK(Copy_Piece)->Name("memcpy 8 KiB (reference for the decoders, bytes/s)");

void Refill_Pass(benchmark::State& state)
{
    setenv("VANTREL_AUDIO", "headless", 1);
    platform::Manual_Clock_Enable(true);  // the cursors stand still: every pass refills
    if (!Init_Sound(nullptr, 16, false, 22050, 0)) {
        state.SkipWithError("no sound");
        return;
    }
    std::vector<std::vector<uint8_t>> sounds;
    for (int i = 0; i < SOUND_CHANNELS; ++i) {
        sounds.push_back(datakit::Make_Sound(datakit::Synth_Sweep(200 + 100 * i, 4000, 10.0, 22050, 6000),
                                             datakit::SoundFormat{}));
        Play_Sample_On_Channel(sounds.back().data(), 10, 255, 0, i);
    }
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < SOUND_CHANNELS; ++i) {
            SoundChannel& ch = SoundChannels[i];
            ch.WriteOffset = SOUND_PIECE_BYTES;  // the cursor at 0 is one piece behind: due
            ch.MoreData = 1;
            if (ch.Remaining < 4 * SOUND_PIECE_BYTES) {
                ch.Source = sounds[i].data() + SAMPLE_HEADER_SIZE;
                ch.Remaining = static_cast<int32_t>(sounds[i].size()) - SAMPLE_HEADER_SIZE;
            }
        }
        Refill_Channels();
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["share_of_period"] = seconds / static_cast<double>(state.iterations()) / 0.025;
    state.SetItemsProcessed(state.iterations() * SOUND_CHANNELS * (SOUND_PIECE_BYTES / 2));
    Shutdown_Sound();
    platform::Manual_Clock_Enable(false);
}
BENCHMARK(Refill_Pass)->Name("Refill pass, five IMA channels of 8 KiB each (reference: the 25 ms period)");

// A reference for the pass: copying the five pieces it writes. Source and
// destination are one buffer apart by a whole number of pages plus half a
// page: at a multiple of 4 KiB every load would wait on the store before it
// (the processor matches addresses on their low 12 bits), and the copy would
// measure that penalty instead of the bytes.
void Copy_Five_Pieces(benchmark::State& state)
{
    constexpr size_t SIZE = SOUND_CHANNELS * OUTPUT;
    std::vector<uint8_t> memory(2 * SIZE + 4096 + 2048, 0x5A);
    const uint8_t* in = memory.data();
    uint8_t* out = memory.data() + ((SIZE + 4095) / 4096) * 4096 + 2048;
    for (auto _ : state) {
        std::memcpy(out, in, SIZE);
        Keep(out);
    }
    state.SetItemsProcessed(state.iterations() * SOUND_CHANNELS * (OUTPUT / 2));
}
BENCHMARK(Copy_Five_Pieces)->Name("memcpy 40 KiB (reference for the refill pass)");

}  // namespace
