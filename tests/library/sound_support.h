// Decoding whole sound files in tests, the way the player does it: 8 KB
// pieces through the block decoder.
#pragma once

#include <cstdint>
#include <vector>

#include "library/sounddec.h"

// The PCM bytes of a whole sound file (header included); the header is
// returned too.
inline std::vector<uint8_t> Decode_Sound_File(const std::vector<uint8_t>& file, SampleHeader& header)
{
    header = SampleHeader{};
    if (!Read_Sample_Header(file.data(), static_cast<int32_t>(file.size()), header)) return {};
    IMAState state{};
    state.BitsPerSample = (header.Flags & SAMPLE_16BIT) ? 16 : 8;
    state.Channels = (header.Flags & SAMPLE_STEREO) ? 2 : 1;
    Init_IMA_State(state);
    static uint8_t scratch[SOUND_SCRATCH_SIZE];
    const uint8_t* source = file.data() + SAMPLE_HEADER_SIZE;
    int32_t remaining = static_cast<int32_t>(std::min<size_t>(header.Size, file.size() - SAMPLE_HEADER_SIZE));
    const uint8_t* queued = nullptr;
    int32_t queued_size = 0;
    std::vector<uint8_t> out;
    for (;;) {
        std::vector<uint8_t> piece(8192);
        int32_t n = Decode_Sound_Blocks(state, scratch, source, remaining, queued, queued_size, piece.data(), 8192,
                                        header.Compression);
        out.insert(out.end(), piece.begin(), piece.begin() + n);
        if (n < 8192) return out;
    }
}

// The samples of 16-bit PCM bytes.
inline std::vector<int16_t> Samples_Of(const std::vector<uint8_t>& pcm)
{
    std::vector<int16_t> out(pcm.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8));
    return out;
}
