/*
 * Turns block-coded sound data into PCM, and codes PCM back into IMA ADPCM. Decode_Sound_Blocks
 * drives the decoding: it pulls each block's header and payload through Pull_Source_Bytes, then
 * stores the payload as it is or hands it to the delta or IMA decoder. The IMA decoders and the
 * coder share one pair of tables and work on the caller's IMAState, whose predicted sample and
 * step index run on from call to call, so payloads must be handled in order. The delta decoder
 * keeps nothing between payloads. The caller sets the format fields of the state itself, since
 * Init_IMA_State leaves them alone.
 */
#include "library/sounddec.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int IMA_STEP_COUNT = 89;

constexpr uint16_t IMAStepTable[IMA_STEP_COUNT] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// An initialiser list that is too short would be padded with zeros silently; this check then stops
// the build.
static_assert(IMAStepTable[IMA_STEP_COUNT - 1] == 32767);

// Bit 3 of a code is only its sign, so the two halves are equal. Magnitudes 0..3 move to a finer
// step, 4..7 to a coarser one.
constexpr int8_t IMAIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

constexpr int32_t IMA_Difference(int32_t step, int code)
{
    // The eighth of a step is added for every code, so code 0 can still move the sample. With step
    // 16, code 0 gives 2, code 5 gives 2 + 16 + 4 = 22, and code 13 gives -22.
    int32_t difference = step >> 3;
    if (code & 4) difference += step;
    if (code & 2) difference += step >> 1;
    if (code & 1) difference += step >> 2;
    return (code & 8) ? -difference : difference;
}

constexpr int IMA_Next_Index(int index, int code)
{
    // The clamp keeps the result a valid table index: index 0 with code 0 stays 0, and index 86
    // with code 7 gives 88, not 94. The code itself must already be 0..15.
    return std::clamp(index + IMAIndexTable[code], 0, IMA_STEP_COUNT - 1);
}

// The fast decoder's tables: for every step index and code, the signed
// difference and the next index.
struct IMAFastTables {
    int32_t Difference[IMA_STEP_COUNT][16];
    uint8_t NextIndex[IMA_STEP_COUNT][16];
};

// Built at compile time from the same two functions the plain decoder calls, so a change to either
// rule reaches both decoders.
constexpr IMAFastTables Make_Fast_Tables()
{
    IMAFastTables tables{};
    for (int index = 0; index < IMA_STEP_COUNT; ++index) {
        for (int code = 0; code < 16; ++code) {
            tables.Difference[index][code] = IMA_Difference(IMAStepTable[index], code);
            tables.NextIndex[index][code] = static_cast<uint8_t>(IMA_Next_Index(index, code));
        }
    }
    return tables;
}

constexpr IMAFastTables FastTables = Make_Fast_Tables();

constexpr int8_t Delta2Bit[4] = {-2, -1, 0, 1};
constexpr int8_t Delta4Bit[16] = {-9, -8, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 8};

inline uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t Read32(const uint8_t* p)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline void Write16(uint8_t* p, int32_t value)
{
    // Keeps the low 16 bits in two's complement, low byte first: -2 is stored as FE FF.
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// One channel of the plain IMA decoder: samples codes from every stride-th
// source byte, low nibble first, to every out_stride-th output sample.
struct IMAChannel {
    // The members are references into an IMAState, so an IMAChannel passed by value still updates
    // the caller's state, and that state must outlive it.
    uint32_t& Count;
    int32_t& Predicted;
    int32_t& Difference;
    uint16_t& CodeByte;
    uint16_t& Code;
    uint16_t& Step;
    uint16_t& Index;
};

void Decode_IMA_Channel(IMAChannel ch, const uint8_t* source, int stride, uint8_t* out, int out_stride,
                        int32_t samples, bool sixteen)
{
    // Each call starts on a fresh byte at its low nibble, even when the previous call ended after
    // an odd sample.
    ch.Count = 0;
    for (int32_t i = 0; i < samples; ++i) {
        if ((ch.Count & 1) == 0) {
            ch.CodeByte = *source;
            source += stride;
            ch.Code = ch.CodeByte & 0x0F;
        } else {
            ch.Code = (ch.CodeByte >> 4) & 0x0F;
        }
        // This sample uses the step left by the previous code; the code just read changes the step
        // only for the next sample.
        ch.Difference = IMA_Difference(ch.Step, ch.Code);
        ch.Predicted = std::clamp(ch.Predicted + ch.Difference, -32768, 32767);
        if (sixteen) {
            Write16(out, ch.Predicted);
            out += 2 * out_stride;
        } else {
            *out = static_cast<uint8_t>(((ch.Predicted >> 8) & 0xFF) ^ 0x80);
            out += out_stride;
        }
        // The index must be updated before the step, which is looked up from it.
        ch.Index = static_cast<uint16_t>(IMA_Next_Index(ch.Index, ch.Code));
        ch.Step = IMAStepTable[ch.Index];
        ++ch.Count;
    }
}

IMAChannel Left_Channel(IMAState& s)
{
    // The order must match the member order of IMAChannel. The last four are all uint16_t, so two
    // of them swapped would still compile.
    return {s.LeftCount, s.LeftPredicted, s.LeftDifference, s.LeftCodeByte, s.LeftCode, s.LeftStep, s.LeftIndex};
}

IMAChannel Right_Channel(IMAState& s)
{
    return {s.RightCount,    s.RightPredicted, s.RightDifference, s.RightCodeByte,
            s.RightCode,     s.RightStep,      s.RightIndex};
}

inline uint8_t Saturate(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

int32_t IMA_Step_Size(int index)
{
    // An index outside 0..88 takes the nearest end of the table: -5 gives 7 and 200 gives 32767.
    return IMAStepTable[std::clamp(index, 0, IMA_STEP_COUNT - 1)];
}

int32_t IMA_Code_Difference(int32_t step, int code)
{
    return IMA_Difference(step, code & 0x0F);
}

int IMA_Index_After(int index, int code)
{
    return IMA_Next_Index(std::clamp(index, 0, IMA_STEP_COUNT - 1), code & 0x0F);
}

bool Read_Sample_Header(const void* data, int32_t size, SampleHeader& header)
{
    // On failure the header is left untouched, so the caller has to look at the result before
    // using it.
    if (data == nullptr || size < SAMPLE_HEADER_SIZE) return false;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    header.Rate = Read16(p);
    // Fields are read at fixed byte offsets, not by copying the struct, whose members may have
    // padding between them.
    header.Size = Read32(p + 2);
    header.UncompressedSize = Read32(p + 6);
    header.Flags = p[10];
    header.Compression = p[11];
    return true;
}

void Write_Sample_Header(void* data, const SampleHeader& header)
{
    // The caller must supply at least SAMPLE_HEADER_SIZE writable bytes; neither the pointer nor
    // the room is checked here.
    uint8_t* p = static_cast<uint8_t*>(data);
    Write16(p, header.Rate);
    for (int i = 0; i < 4; ++i) {
        p[2 + i] = static_cast<uint8_t>(header.Size >> (8 * i));
        p[6 + i] = static_cast<uint8_t>(header.UncompressedSize >> (8 * i));
    }
    p[10] = header.Flags;
    p[11] = header.Compression;
}

void Init_IMA_State(IMAState& state)
{
    state.LeftStep = IMAStepTable[0];
    state.LeftIndex = 0;
    state.LeftPredicted = 0;
    state.LeftCount = 0;
    state.RightStep = IMAStepTable[0];
    state.RightIndex = 0;
    state.RightPredicted = 0;
    state.RightCount = 0;
}

void Reset_IMA_State(IMAState& state)
{
    state.LeftPredicted = 0;
    state.LeftIndex = 0;
    state.RightPredicted = 0;
    state.RightIndex = 0;
}

int32_t Pull_Source_Bytes(const uint8_t*& source, int32_t& remaining, const uint8_t*& queued,
                          int32_t& queued_size, uint8_t*& destination, int32_t count)
{
    int32_t copied = 0;
    while (count > 0) {
        // The switch happens only when more bytes are wanted, so a block used up exactly stays
        // current until the next pull. The queue is emptied here, which shows the owner of the
        // cursor that another block can be queued.
        if (remaining <= 0) {
            source = queued;
            remaining = queued != nullptr ? queued_size : 0;
            queued = nullptr;
            queued_size = 0;
        }
        // Reached with nothing left when the queue was empty too; the short count tells the caller
        // that the data has run out.
        if (source == nullptr || remaining <= 0) break;
        int32_t n = std::min(remaining, count);
        std::memcpy(destination, source, static_cast<size_t>(n));
        source += n;
        destination += n;
        remaining -= n;
        count -= n;
        copied += n;
    }
    return copied;
}

int32_t Decode_Sound_Blocks(IMAState& state, uint8_t* scratch, const uint8_t*& source, int32_t& remaining,
                            const uint8_t*& queued, int32_t& queued_size, uint8_t* destination,
                            int32_t destination_size, uint8_t compression)
{
    if (destination == nullptr || destination_size <= 0) return 0;
    // Raw PCM has no block headers, so it is copied straight through and may stop at any byte.
    if (compression != SOUND_DELTA_ADPCM && compression != SOUND_IMA_ADPCM) {
        return Pull_Source_Bytes(source, remaining, queued, queued_size, destination, destination_size);
    }

    int32_t total = 0;
    while (destination_size > 0) {
        uint8_t header[SOUND_BLOCK_HEADER_SIZE];
        // Pull_Source_Bytes moves this cursor on, so the three reads fill the header in sequence,
        // even when it straddles the current and the queued block.
        uint8_t* cursor = header;
        if (Pull_Source_Bytes(source, remaining, queued, queued_size, cursor, 2) < 2) break;
        if (Pull_Source_Bytes(source, remaining, queued, queued_size, cursor, 2) < 2) break;
        int32_t packed = Read16(header);
        int32_t size = Read16(header + 2);
        // A block is decoded whole or not at all, so the room left must hold its full PCM size.
        // Bytes already pulled are not put back.
        if (size > destination_size) break;
        if (Pull_Source_Bytes(source, remaining, queued, queued_size, cursor, 4) < 4) break;
        if (Read32(header + 4) != SoundBlockId) break;

        // Equal sizes mark a payload stored uncompressed; it goes directly to the destination and
        // isn't bound by the scratch size.
        if (packed == size) {
            uint8_t* out = destination;
            if (Pull_Source_Bytes(source, remaining, queued, queued_size, out, size) < size) break;
        } else {
            // A payload must fit the scratch buffer, and IMA code must hold
            // every sample the block claims; anything else is a bad block.
            if (scratch == nullptr || packed > SOUND_SCRATCH_SIZE) break;
            uint8_t* in = scratch;
            if (Pull_Source_Bytes(source, remaining, queued, queued_size, in, packed) < packed) break;
            if (compression == SOUND_DELTA_ADPCM) {
                Decode_Delta_ADPCM(scratch, packed, destination, size);
            } else {
                // Bytes in one sample of all channels. For 16-bit stereo this is 4, so a block of
                // 10 bytes needs code for 8, and the last 2 are filled below.
                int32_t frame = (state.BitsPerSample == 16 ? 2 : 1) * (state.Channels == 2 ? 2 : 1);
                if (IMA_Output_Limit(state, packed) < size - size % frame) break;
                state.Source = scratch;
                state.Destination = destination;
                int32_t written = (state.BitsPerSample == 16 && state.Channels == 1)
                                      ? Decode_IMA_ADPCM_16_Mono(state, packed, size)
                                      : Decode_IMA_ADPCM(state, packed, size);
                // An odd byte count leaves part of a sample: silence.
                std::memset(destination + written, state.BitsPerSample == 16 ? 0 : 0x80,
                            static_cast<size_t>(size - written));
            }
        }
        destination += size;
        total += size;
        destination_size -= size;
    }
    return total;
}

int32_t Decode_Delta_ADPCM(const uint8_t* source, int32_t source_size, uint8_t* destination, int32_t output_size)
{
    if (source == nullptr || destination == nullptr || output_size <= 0) return 0;
    const uint8_t* in = source;
    const uint8_t* end = source + std::max(source_size, 0);
    uint8_t* out = destination;
    int32_t left = output_size;
    // Every payload starts from the midpoint, the silence level of unsigned 8-bit sound, so
    // payloads decode independently.
    int current = 0x80;

    while (left > 0 && in < end) {
        int command = *in++;
        // The top two bits choose the mode and the low six hold a count stored less one: 0x41 is
        // 4-bit mode with 2 bytes, giving 4 samples.
        int count = command & 0x3F;
        switch (command >> 6) {
        case 0:  // 2-bit deltas, four samples a byte
            for (int n = 0; n <= count && in < end && left > 0; ++n) {
                int code = *in++;
                for (int shift = 0; shift < 8 && left > 0; shift += 2) {
                    // The lowest pair of bits comes first. From 0x80, the byte 0xE4 applies -2,
                    // -1, 0, 1 and gives 7E, 7D, 7D, 7E.
                    current = Saturate(current + Delta2Bit[(code >> shift) & 3]);
                    *out++ = static_cast<uint8_t>(current);
                    --left;
                }
            }
            break;
        case 1:  // 4-bit deltas, two samples a byte
            for (int n = 0; n <= count && in < end && left > 0; ++n) {
                int code = *in++;
                current = Saturate(current + Delta4Bit[code & 0x0F]);
                *out++ = static_cast<uint8_t>(current);
                // The output can end between the two nibbles; the high one is then dropped.
                if (--left == 0) break;
                current = Saturate(current + Delta4Bit[code >> 4]);
                *out++ = static_cast<uint8_t>(current);
                --left;
            }
            break;
        case 2:
            // Bit 5 splits this mode: 0xBF is a single delta of 31 - 32 = -1, while 0x82 copies
            // the next 3 bytes as samples.
            if (count & 0x20) {
                // One 5-bit signed delta; this one wraps instead of saturating.
                int delta = (count & 0x1F) - ((count & 0x10) ? 32 : 0);
                current = (current + delta) & 0xFF;
                *out++ = static_cast<uint8_t>(current);
                --left;
            } else {
                for (int n = 0; n <= (count & 0x1F) && in < end && left > 0; ++n) {
                    current = *in++;
                    *out++ = static_cast<uint8_t>(current);
                    --left;
                }
            }
            break;
        default:  // a run of the current sample
            for (int n = 0; n <= count && left > 0; ++n) {
                *out++ = static_cast<uint8_t>(current);
                --left;
            }
            break;
        }
    }
    if (left > 0) std::memset(out, current, static_cast<size_t>(left));
    // Can be less than source_size, as decoding stops once the output is full.
    return static_cast<int32_t>(in - source);
}

int32_t IMA_Output_Limit(const IMAState& state, int32_t source_size)
{
    if (source_size <= 0) return 0;
    // Stereo needs bytes in pairs, so an odd last byte counts for nothing: 5 bytes give 8 samples,
    // or 16 bytes of 16-bit PCM.
    int32_t samples = state.Channels == 2 ? 4 * (source_size / 2) : 2 * source_size;
    return state.BitsPerSample == 16 ? samples * 2 : samples;
}

int32_t Decode_IMA_ADPCM(IMAState& state, int32_t source_size, int32_t output_bytes)
{
    if (state.Source == nullptr || state.Destination == nullptr || output_bytes <= 0) return 0;
    bool sixteen = state.BitsPerSample == 16;
    int32_t bytes = std::min(output_bytes, IMA_Output_Limit(state, source_size));
    int32_t samples = sixteen ? bytes / 2 : bytes;
    int32_t width = sixteen ? 2 : 1;
    state.LeftCount = 0;
    state.RightCount = 0;
    if (state.Channels == 2) {
        int32_t half = samples / 2;
        // Left codes lie in the even source bytes and right codes in the odd ones. Each channel is
        // decoded in its own pass, writing every second output sample.
        Decode_IMA_Channel(Left_Channel(state), state.Source, 2, state.Destination, 2, half, sixteen);
        Decode_IMA_Channel(Right_Channel(state), state.Source + 1, 2, state.Destination + width, 2, half, sixteen);
        return half * 2 * width;
    }
    Decode_IMA_Channel(Left_Channel(state), state.Source, 1, state.Destination, 1, samples, sixteen);
    return samples * width;
}

int32_t Decode_IMA_ADPCM_16_Mono(IMAState& state, int32_t source_size, int32_t output_bytes)
{
    if (state.Source == nullptr || state.Destination == nullptr || output_bytes <= 0) return 0;
    int32_t samples = std::min(output_bytes / 2, 2 * std::max(source_size, 0));
    const uint8_t* in = state.Source;
    uint8_t* out = state.Destination;
    int32_t predicted = state.LeftPredicted;
    // The index goes straight into FastTables, so a state value above 88 is brought into range
    // first.
    int index = std::min<int>(state.LeftIndex, IMA_STEP_COUNT - 1);

    auto one = [&](int code) {
        predicted = std::clamp(predicted + FastTables.Difference[index][code], -32768, 32767);
        index = FastTables.NextIndex[index][code];
        Write16(out, predicted);
        out += 2;
    };

    int32_t left = samples;
    // Eight samples (one 32-bit word of code) a pass.
    while (left >= 8) {
        uint32_t word = Read32(in);
        in += 4;
        // Low nibble of the lowest byte first, the same order as reading byte by byte.
        for (int shift = 0; shift < 32; shift += 4) one(static_cast<int>((word >> shift) & 0x0F));
        left -= 8;
    }
    while (left > 0) {
        int code = *in++;
        one(code & 0x0F);
        if (--left == 0) break;
        one(code >> 4);
        --left;
    }

    // The loop worked on local copies; these must go back for the next payload to continue from
    // here.
    state.LeftPredicted = predicted;
    state.LeftIndex = static_cast<uint16_t>(index);
    // Kept in step so that the plain decoder could take over the state.
    state.LeftStep = IMAStepTable[index];
    return samples * 2;
}

namespace {

// One sample of the coder: the 4-bit code nearest to the difference from the
// predicted sample, and the state moved on exactly as the decoder moves it,
// so that the error never builds up.
int Encode_IMA_Sample(IMAChannel ch, int32_t sample)
{
    int32_t step = ch.Step;
    int32_t difference = sample - ch.Predicted;
    int code = 0;
    if (difference < 0) {
        code = 8;
        difference = -difference;
    }
    // Each test takes its part off the difference, leaving the rest for the next bit. With step 7
    // and a difference of 10: 4 is set leaving 3, 2 is set leaving 0, and 1 stays clear, so the
    // code is 6.
    if (difference >= step) {
        code |= 4;
        difference -= step;
    }
    if (difference >= step >> 1) {
        code |= 2;
        difference -= step >> 1;
    }
    if (difference >= step >> 2) code |= 1;
    ch.Code = static_cast<uint16_t>(code);
    // The prediction moves by what the code decodes to, not by the true difference. A jump too
    // large for the step gets magnitude 7, and the growing step catches up over later samples.
    ch.Difference = IMA_Difference(step, code);
    ch.Predicted = std::clamp(ch.Predicted + ch.Difference, -32768, 32767);
    ch.Index = static_cast<uint16_t>(IMA_Next_Index(std::min<int>(ch.Index, IMA_STEP_COUNT - 1), code));
    ch.Step = IMAStepTable[ch.Index];
    ++ch.Count;
    return code;
}

int32_t PCM_Sample(const uint8_t* p, bool sixteen)
{
    // 8-bit samples are centred and scaled to the 16-bit range the predictor works in: 0x80 gives
    // 0, 0 gives -32768, 0xFF gives 32512.
    return sixteen ? static_cast<int16_t>(Read16(p)) : (static_cast<int32_t>(*p) - 0x80) * 256;
}

// Codes samples of one channel, read every stride-th sample, into every
// out_stride-th byte, two samples a byte, low nibble first; an odd last
// sample leaves the high nibble 0 and the state where the sample left it.
void Encode_IMA_Channel(IMAChannel ch, const uint8_t* source, int stride, uint8_t* out, int out_stride,
                        int32_t samples, bool sixteen)
{
    const int width = sixteen ? 2 : 1;
    ch.Count = 0;
    for (int32_t i = 0; i < samples; i += 2) {
        int low = Encode_IMA_Sample(ch, PCM_Sample(source, sixteen));
        source += stride * width;
        int high = 0;
        if (i + 1 < samples) {
            high = Encode_IMA_Sample(ch, PCM_Sample(source, sixteen));
            source += stride * width;
        }
        ch.CodeByte = static_cast<uint16_t>(low | (high << 4));
        *out = static_cast<uint8_t>(ch.CodeByte);
        out += out_stride;
    }
}

}  // namespace

int32_t IMA_Code_Size(const IMAState& state, int32_t source_bytes)
{
    if (source_bytes <= 0) return 0;
    int32_t channels = state.Channels == 2 ? 2 : 1;
    int32_t frames = source_bytes / ((state.BitsPerSample == 16 ? 2 : 1) * channels);
    // Rounds up per channel: 20 bytes of 16-bit stereo are 5 frames, so 3 bytes a channel and 6 in
    // all.
    return (frames + 1) / 2 * channels;
}

int32_t Encode_IMA_ADPCM(IMAState& state, int32_t source_bytes, int32_t output_bytes)
{
    if (state.Source == nullptr || state.Destination == nullptr || output_bytes <= 0 || source_bytes <= 0) return 0;
    // Stricter than the decoder, which treats any other format as 8-bit or mono.
    if ((state.BitsPerSample != 8 && state.BitsPerSample != 16) || (state.Channels != 1 && state.Channels != 2)) {
        return 0;
    }
    const bool sixteen = state.BitsPerSample == 16;
    const int32_t channels = state.Channels;
    const int32_t width = sixteen ? 2 : 1;
    int32_t frames = source_bytes / (width * channels);
    // Only whole code bytes: two frames a byte of each channel.
    int32_t room = output_bytes / channels * 2;
    // With 5 output bytes in stereo, room is 4 frames; the fifth byte is left unwritten.
    if (frames > room) frames = room;
    if (frames <= 0) return 0;
    Encode_IMA_Channel(Left_Channel(state), state.Source, channels, state.Destination, channels, frames, sixteen);
    if (channels == 2) {
        // The first right sample lies one sample into the PCM, but its code lies one byte into the
        // output, whatever the sample width.
        Encode_IMA_Channel(Right_Channel(state), state.Source + width, 2, state.Destination + 1, 2, frames, sixteen);
    }
    return (frames + 1) / 2 * channels;
}
