/*
 * Runs the sound library's IMA and delta ADPCM routines on small known payloads and compares
 * samples, byte counts and final decoder state. The helpers at the top build a state, decode or
 * encode one payload through it and hand back exactly the bytes the library reported. An IMAState
 * passed to several calls carries its prediction and step index along, which is how the tests
 * check streams cut into payloads. Further down, Source imitates a current and a queued buffer,
 * and Block and Join build the framed data that Decode_Sound_Blocks reads from them. Bad or
 * oversized input is judged by how much output comes back and how much source was used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "library/sounddec.h"
#include "tests/library/ima_vectors.h"
#include "tests/library/sound_support.h"
#include "tools/datakit/sounds.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The format fields are filled in before Init_IMA_State runs. Nothing is checked here, so the
// encoder test can also ask for formats such as 12-bit or three channels.
IMAState Fresh_State(int bits, int channels)
{
    IMAState state{};
    state.BitsPerSample = static_cast<int16_t>(bits);
    state.Channels = static_cast<int16_t>(channels);
    Init_IMA_State(state);
    return state;
}

// Decodes one payload with the chosen decoder; returns the PCM bytes.
Bytes Decode_Payload(IMAState& state, const uint8_t* code, int32_t code_size, int32_t output_bytes, bool fast)
{
    // The 0xEE filler stands out if the decoder reports bytes that it did not write. The vector is
    // then cut to the returned count, so a test reads the decoder's result from pcm.size(). Source
    // and Destination are set anew on each call, while the prediction and index in the state stay
    // as the last call left them.
    Bytes out(output_bytes, 0xEE);
    state.Source = code;
    state.Destination = out.data();
    int32_t n = fast ? Decode_IMA_ADPCM_16_Mono(state, code_size, output_bytes)
                     : Decode_IMA_ADPCM(state, code_size, output_bytes);
    out.resize(n);
    return out;
}

// One reference stream: IMA code, the 16-bit samples it decodes to and the left channel's state
// after the last code. CodeSize is in bytes but PcmSize is in samples, so callers multiply PcmSize
// by the bytes per sample to get an output size.
struct ImaVector {
    const char* Name;
    const uint8_t* Code;
    size_t CodeSize;
    const int16_t* Pcm;
    size_t PcmSize;
    int32_t Predicted;
    int Index;
};

// Pastes the suffix onto Code, Pcm, Predicted and Index. The sizes come from sizeof, so the pasted
// names must be real arrays and not pointers; the division by 2 turns PCM bytes into samples.
#define IMA_VECTOR(X)                                                                                  \
    ImaVector{#X, ima_vectors::Code##X, sizeof(ima_vectors::Code##X), ima_vectors::Pcm##X,            \
              sizeof(ima_vectors::Pcm##X) / 2, ima_vectors::Predicted##X, ima_vectors::Index##X}

// The order matters: other tests pick entry 0 as a mono stream and entries 1 and 2 as the left and
// right channels.
const ImaVector Vectors[] = {IMA_VECTOR(A), IMA_VECTOR(B), IMA_VECTOR(C), IMA_VECTOR(D)};

// Both decoders must give the reference samples bit for bit and also end on the reference state,
// since a wrong final state would only be heard in the next payload.
TEST(ImaDecoder, MatchesAnIndependentDecoder)
{
    for (const ImaVector& v : Vectors) {
        for (bool fast : {false, true}) {
            SCOPED_TRACE(std::string(v.Name) + (fast ? " fast" : " plain"));
            IMAState state = Fresh_State(16, 1);
            Bytes pcm = Decode_Payload(state, v.Code, static_cast<int32_t>(v.CodeSize),
                                       static_cast<int32_t>(v.PcmSize * 2), fast);
            EXPECT_EQ(Samples_Of(pcm), std::vector<int16_t>(v.Pcm, v.Pcm + v.PcmSize));
            EXPECT_EQ(state.LeftPredicted, v.Predicted);
            EXPECT_EQ(state.LeftIndex, v.Index);
        }
    }
}

// CodeB decoded from a fresh state gives PcmB, but after CodeA it starts from A's last prediction
// and step index and must give PcmBAfterA. The first call is made only for its effect on the
// state. The factor 4 is two samples a code byte times two bytes a sample.
TEST(ImaDecoder, StateCarriesFromPayloadToPayload)
{
    for (bool fast : {false, true}) {
        IMAState state = Fresh_State(16, 1);
        Decode_Payload(state, ima_vectors::CodeA, sizeof(ima_vectors::CodeA), sizeof(ima_vectors::CodeA) * 4, fast);
        Bytes pcm = Decode_Payload(state, ima_vectors::CodeB, sizeof(ima_vectors::CodeB),
                                   sizeof(ima_vectors::CodeB) * 4, fast);
        EXPECT_EQ(Samples_Of(pcm), std::vector<int16_t>(std::begin(ima_vectors::PcmBAfterA),
                                                       std::end(ima_vectors::PcmBAfterA)));
        EXPECT_EQ(state.LeftPredicted, ima_vectors::PredictedBAfterA);
        EXPECT_EQ(state.LeftIndex, ima_vectors::IndexBAfterA);
    }
}

TEST(ImaDecoder, EightBitOutputIsTheHighByteUnsigned)
{
    IMAState state = Fresh_State(8, 1);
    const ImaVector& v = Vectors[0];
    Bytes pcm = Decode_Payload(state, v.Code, static_cast<int32_t>(v.CodeSize), static_cast<int32_t>(v.PcmSize), false);
    ASSERT_EQ(pcm.size(), v.PcmSize);
    for (size_t i = 0; i < pcm.size(); ++i) {
        // Keeps the high byte and flips its top bit to move from signed to unsigned. A sample of
        // 0x1234 gives 0x12, then 0x92; a sample of -1 gives 0xFF, then 0x7F, just below the
        // silent level 0x80.
        ASSERT_EQ(pcm[i], static_cast<uint8_t>(((v.Pcm[i] >> 8) & 0xFF) ^ 0x80)) << i;
    }
    // Code 0 at the first step leaves the prediction at 0: silence.
    IMAState quiet = Fresh_State(8, 1);
    const uint8_t zeros[2] = {0, 0};
    EXPECT_EQ(Decode_Payload(quiet, zeros, 2, 4, false), Bytes(4, 0x80));
}

TEST(ImaDecoder, StereoTakesLeftFromEvenBytesAndRightFromOdd)
{
    const ImaVector& left = Vectors[1];
    const ImaVector& right = Vectors[2];
    // The loop below runs on the left size alone, so the two streams must be equally long or it
    // would index past the end of the right one.
    ASSERT_EQ(left.CodeSize, right.CodeSize);
    Bytes code;
    for (size_t i = 0; i < left.CodeSize; ++i) {
        code.push_back(left.Code[i]);
        code.push_back(right.Code[i]);
    }
    IMAState state = Fresh_State(16, 2);
    // The output size is PcmSize samples for each of two channels at two bytes a sample, hence the
    // factor 4. The PCM alternates left and right sample by sample, although the code alternates
    // byte by byte, with two samples of one channel in each byte.
    Bytes pcm = Decode_Payload(state, code.data(), static_cast<int32_t>(code.size()),
                               static_cast<int32_t>(left.PcmSize * 4), false);
    std::vector<int16_t> samples = Samples_Of(pcm);
    ASSERT_EQ(samples.size(), left.PcmSize * 2);
    for (size_t i = 0; i < left.PcmSize; ++i) {
        ASSERT_EQ(samples[2 * i], left.Pcm[i]) << i;
        ASSERT_EQ(samples[2 * i + 1], right.Pcm[i]) << i;
    }
    EXPECT_EQ(state.LeftPredicted, left.Predicted);
    EXPECT_EQ(state.RightPredicted, right.Predicted);
    EXPECT_EQ(state.RightIndex, right.Index);
}

TEST(ImaDecoder, FastDecoderEqualsThePlainOne)
{
    // The fixed seed makes each run use the same payloads, so a failing round number can be
    // reproduced.
    std::mt19937 rng(8);
    Bytes code(1100);
    for (auto& b : code) b = static_cast<uint8_t>(rng());
    IMAState plain = Fresh_State(16, 1);
    IMAState fast = Fresh_State(16, 1);
    // Payloads of many lengths, odd sample counts and unaligned sources
    // included, with the state carried on.
    for (int round = 0; round < 200; ++round) {
        // The largest offset, 3, plus the largest source, 512 bytes for 1024 samples, stays well
        // inside the 1100 bytes of code. Zero samples can also come up, which makes an empty
        // payload.
        int32_t offset = static_cast<int32_t>(rng() % 4);
        int32_t samples = static_cast<int32_t>(rng() % 1025);
        // Rounds up, because an odd count needs a last byte of which only one code is used: 5
        // samples take 3 bytes.
        int32_t source = (samples + 1) / 2;
        Bytes a = Decode_Payload(plain, code.data() + offset, source, samples * 2, false);
        Bytes b = Decode_Payload(fast, code.data() + offset, source, samples * 2, true);
        // ASSERT stops at the first difference. The states run on from round to round, so later
        // rounds would only repeat the same fault.
        ASSERT_EQ(a, b) << round;
        ASSERT_EQ(plain.LeftPredicted, fast.LeftPredicted) << round;
        ASSERT_EQ(plain.LeftIndex, fast.LeftIndex) << round;
        ASSERT_EQ(plain.LeftStep, fast.LeftStep) << round;
    }
}

TEST(ImaDecoder, StopsWhereTheCodeEnds)
{
    const uint8_t code[3] = {0x77, 0x77, 0x77};
    for (bool fast : {false, true}) {
        IMAState state = Fresh_State(16, 1);
        // The room of 100 bytes is more than the code can fill, so the code size has to be the
        // limit: 3 bytes, 2 samples each, 2 bytes a sample.
        Bytes out = Decode_Payload(state, code, 3, 100, fast);
        EXPECT_EQ(out.size(), 12u);  // six samples from three bytes
    }
    // Of the 5 bytes only two whole left and right pairs count. Each pair gives 4 samples, or 8
    // bytes, so the limit is 16 and the odd fifth byte adds nothing.
    EXPECT_EQ(IMA_Output_Limit(Fresh_State(16, 2), 5), 16);  // two bytes a channel pair
    EXPECT_EQ(IMA_Output_Limit(Fresh_State(8, 1), 5), 10);
}

// Delta ADPCM: each case is a payload and the samples it must give.
struct DeltaCase {
    const char* Name;
    Bytes Payload;
    // Its length is also the output room given to the decoder.
    Bytes Expected;
};

// Codes pcm bytes of the state's format with the library's coder.
Bytes Encode(IMAState& state, const Bytes& pcm, int32_t room = -1)
{
    // A negative room means the size IMA_Code_Size works out for this PCM. Four filler bytes
    // follow the room and are left out of the size told to the coder, which also keeps the buffer
    // non-empty when the room is 0.
    Bytes code(size_t(room < 0 ? IMA_Code_Size(state, int32_t(pcm.size())) : room) + 4, 0xEE);
    state.Source = pcm.data();
    state.Destination = code.data();
    code.resize(size_t(Encode_IMA_ADPCM(state, int32_t(pcm.size()), int32_t(code.size() - 4))));
    return code;
}

// Writes the low byte first: -2 is 0xFFFE and becomes 0xFE, 0xFF.
Bytes Bytes_Of(const std::vector<int16_t>& samples)
{
    Bytes out;
    for (int16_t s : samples) {
        out.push_back(uint8_t(s));
        out.push_back(uint8_t(uint16_t(s) >> 8));
    }
    return out;
}

TEST(ImaEncoder, MatchesAnIndependentCoder)
{
    // CodeD is what Python's audioop.lin2adpcm made of the chirp.
    IMAState state = Fresh_State(16, 1);
    Bytes pcm = Bytes_Of(std::vector<int16_t>(std::begin(ima_vectors::ChirpD), std::end(ima_vectors::ChirpD)));
    // The code must match byte for byte. The coder must also end on PredictedD and IndexD, the
    // same values the decoder test expects after reading this code, so both sides track one
    // reconstruction.
    Bytes code = Encode(state, pcm);
    EXPECT_EQ(code, Bytes(std::begin(ima_vectors::CodeD), std::end(ima_vectors::CodeD)));
    EXPECT_EQ(state.LeftPredicted, ima_vectors::PredictedD);
    EXPECT_EQ(state.LeftIndex, ima_vectors::IndexD);
}

// A sweep in the left channel and a different one, quieter and inverted, in
// the right, so that a mix-up of the channels shows.
std::vector<int16_t> Test_Signal(size_t frames, int channels)
{
    std::vector<int16_t> out;
    for (size_t i = 0; i < frames; ++i) {
        double t = double(i) / 22050.0;
        // The phase is 200t + 2000t², so the pitch rises as 200 + 4000t: from 200 Hz to about 926
        // Hz over 4001 frames.
        out.push_back(int16_t(20000.0 * std::sin(2 * 3.14159265 * (200.0 + 2000.0 * t) * t)));
        if (channels == 2) out.push_back(int16_t(-9000.0 * std::sin(2 * 3.14159265 * 700.0 * t)));
    }
    return out;
}

TEST(ImaEncoder, RoundTripsThroughTheDecoderInEveryFormat)
{
    struct Case {
        int Bits;
        int Channels;
        double Error;  // largest RMS error, in 16-bit units
    };
    // 8-bit PCM carries only the high byte; its own rounding adds up to 128.
    const Case cases[] = {{16, 1, 700.0}, {16, 2, 700.0}, {8, 1, 800.0}, {8, 2, 800.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Bits << "-bit, " << c.Channels << " channels");
        const size_t frames = 4001;  // odd: the last byte of each channel holds one sample
        std::vector<int16_t> signal = Test_Signal(frames, c.Channels);
        Bytes pcm;
        if (c.Bits == 16) {
            pcm = Bytes_Of(signal);
        } else {
            // Shifts down to the high byte and moves it to unsigned: -9000 gives -36, stored as
            // 92.
            for (int16_t s : signal) pcm.push_back(uint8_t((s >> 8) + 128));
        }
        IMAState coder = Fresh_State(c.Bits, c.Channels);
        // In two payloads, the state carried across.
        Bytes first(pcm.begin(), pcm.begin() + long(1000 * c.Channels * c.Bits / 8));
        Bytes second(pcm.begin() + long(first.size()), pcm.end());
        Bytes code = Encode(coder, first);
        Bytes rest = Encode(coder, second);
        // The two codes can be joined into one stream only because the first part has an even 1000
        // frames. An odd count would leave a half-used byte in the middle, and the decoder would
        // take its spare code for a sample.
        code.insert(code.end(), rest.begin(), rest.end());
        // For each channel, 1000 samples take 500 bytes and the remaining 3001 take 1501, rounded
        // up.
        ASSERT_EQ(code.size(), size_t((500 + 1501) * c.Channels));

        IMAState decoder = Fresh_State(c.Bits, c.Channels);
        Bytes out = Decode_Payload(decoder, code.data(), int32_t(code.size()), int32_t(pcm.size()), false);
        ASSERT_EQ(out.size(), pcm.size());
        double sum = 0.0;
        for (size_t i = 0; i < signal.size(); ++i) {
            // Brings both formats back to 16-bit units. The cast to int16_t restores the sign
            // after the two bytes are joined; an 8-bit 92 becomes -36 * 256 = -9216, which is 216
            // away from the original -9000.
            int32_t got = c.Bits == 16 ? int16_t(out[2 * i] | out[2 * i + 1] << 8) : (int32_t(out[i]) - 128) * 256;
            sum += std::pow(double(got) - signal[i], 2);
        }
        EXPECT_LT(std::sqrt(sum / double(signal.size())), c.Error);
        // The decoder followed the coder's own reconstruction exactly.
        EXPECT_EQ(decoder.LeftPredicted, coder.LeftPredicted);
        EXPECT_EQ(decoder.LeftIndex, coder.LeftIndex);
        EXPECT_EQ(decoder.RightPredicted, coder.RightPredicted);
        EXPECT_EQ(decoder.RightIndex, coder.RightIndex);
    }
}

TEST(ImaEncoder, CodesOnlyWhatFitsAndOnlyFormatsItKnows)
{
    // 100 stereo frames would need 100 bytes of code, so in the first check below the room is what
    // limits the coder.
    std::vector<int16_t> signal = Test_Signal(100, 2);
    Bytes pcm = Bytes_Of(signal);
    IMAState state = Fresh_State(16, 2);
    // Room for 7 bytes: three whole frame pairs of both channels.
    Bytes code = Encode(state, pcm, 7);
    EXPECT_EQ(code.size(), 6u);

    // A format the coder does not handle yields zero bytes of code, not a partial result.
    for (auto [bits, channels] : {std::pair{12, 1}, std::pair{16, 3}, std::pair{16, 0}}) {
        IMAState odd = Fresh_State(bits, channels);
        EXPECT_TRUE(Encode(odd, pcm).empty()) << bits << " bits, " << channels << " channels";
    }
    IMAState empty = Fresh_State(16, 1);
    EXPECT_TRUE(Encode(empty, Bytes{}).empty());
    EXPECT_TRUE(Encode(empty, Bytes{1}).empty());  // less than one sample
}

TEST(DeltaDecoder, DecodesEveryCommand)
{
    // The top two bits of a command byte are the mode, and the low six bits hold a count less one:
    // 0x41 is mode 1 with two code bytes, 0xC1 a run of two. In mode 2 a set bit 5 instead makes
    // the low five bits a signed delta, so 0xAF is +15 and 0xB0 is -16. Unless a raw command sets
    // it, the current sample starts at 0x80.
    const DeltaCase cases[] = {
        // Mode 0: one byte, codes 3,0,1,2 (bits 0-1 first) -> +1 -2 -1 0.
        {"2-bit", {0x00, 0b10010011}, {0x81, 0x7F, 0x7E, 0x7E}},
        // Mode 1: two bytes, low nibble first: 15 (+8), 0 (-9), 9 (+1), 8 (0).
        {"4-bit", {0x41, 0x0F, 0x89}, {0x88, 0x7F, 0x80, 0x80}},
        // Mode 2, bit 5: +15 then -16.
        {"5-bit", {0xAF, 0xB0}, {0x8F, 0x7F}},
        // Mode 2 raw: three bytes, the last becomes current; mode 3 repeats it twice.
        {"raw and run", {0x82, 1, 2, 250, 0xC1}, {1, 2, 250, 250, 250}},
        // Saturating deltas stop at 255 and 0 ...
        {"saturate high", {0x82, 1, 2, 254, 0x40, 0xFF}, {1, 2, 254, 255, 255}},
        {"saturate low", {0x80, 1, 0x00, 0x00}, {1, 0, 0, 0, 0}},
        // ... while the 5-bit delta wraps.
        {"wrap high", {0x80, 250, 0xAF}, {250, 9}},
        {"wrap low", {0x80, 3, 0xB0}, {3, 243}},
    };
    for (const DeltaCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Bytes out(c.Expected.size());
        // Unlike the IMA decoders, this one returns the payload bytes it used, not the bytes it
        // wrote, so the check is that the whole payload was consumed.
        int32_t used = Decode_Delta_ADPCM(c.Payload.data(), static_cast<int32_t>(c.Payload.size()), out.data(),
                                          static_cast<int32_t>(out.size()));
        EXPECT_EQ(out, c.Expected);
        EXPECT_EQ(used, static_cast<int32_t>(c.Payload.size()));
    }
}

TEST(DeltaDecoder, NeverWritesPastTheOutputNorReadsPastThePayload)
{
    // A run of 64 into room for 5.
    Bytes out(8, 0xEE);
    const uint8_t run[1] = {0xFF};
    // The buffer has 8 bytes but the decoder is told 5; the last three must keep their 0xEE.
    Decode_Delta_ADPCM(run, 1, out.data(), 5);
    EXPECT_EQ(out, (Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0xEE, 0xEE, 0xEE}));

    // A raw command promising 32 bytes in a 3-byte payload: the payload ends,
    // the rest of the output holds the last sample.
    std::fill(out.begin(), out.end(), 0xEE);
    const uint8_t raw[3] = {0x9F, 10, 20};
    EXPECT_EQ(Decode_Delta_ADPCM(raw, 3, out.data(), 6), 3);
    EXPECT_EQ(out, (Bytes{10, 20, 20, 20, 20, 20, 0xEE, 0xEE}));
}

// A two-part source: the sound system's current block and the queued one.
struct Source {
    Bytes First, Second;
    const uint8_t* Current = nullptr;
    int32_t Remaining = 0;
    const uint8_t* Queued = nullptr;
    int32_t QueuedSize = 0;

    // Cuts the data at split, which must not exceed its size; 0 puts everything in the queued
    // part. Current and Queued point into this object's own vectors, so a copy would still point
    // into the original. An empty second part is stored as a null Queued, which Used relies on.
    Source(Bytes data, size_t split) : First(data.begin(), data.begin() + split), Second(data.begin() + split, data.end())
    {
        Current = First.data();
        Remaining = static_cast<int32_t>(First.size());
        Queued = Second.empty() ? nullptr : Second.data();
        QueuedSize = static_cast<int32_t>(Second.size());
    }

    int32_t Decode(IMAState& state, Bytes& out, uint8_t compression)
    {
        static uint8_t scratch[SOUND_SCRATCH_SIZE];
        // The cursor members are updated by the call, so calling Decode again carries on where the
        // last call stopped.
        return Decode_Sound_Blocks(state, scratch, Current, Remaining, Queued, QueuedSize, out.data(),
                                   static_cast<int32_t>(out.size()), compression);
    }

    // Bytes of the whole source used so far.
    size_t Used() const
    {
        // While Queued is set, reading is still inside First. Once it is null, Remaining counts
        // what is left of Second: with 7 bytes split at 3, pulling 5 leaves 2, and 3 + 4 - 2 = 5.
        if (Queued != nullptr) return First.size() - Remaining;
        return First.size() + Second.size() - Remaining;
    }
};

// pcm_bytes is the unpacked size the block claims. It is not checked against the payload here, so
// a test can build a block that promises too much.
Bytes Block(const Bytes& payload, uint16_t pcm_bytes)
{
    Bytes out;
    datakit::Append_Sound_Block(out, payload, pcm_bytes);
    return out;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(SourceCursor, PullsAcrossBlocksAndEmptiesTheQueue)
{
    Bytes data = {1, 2, 3, 4, 5, 6, 7};
    Source s(data, 3);
    Bytes out(10, 0);
    uint8_t* cursor = out.data();
    // Takes 3 bytes from the first part and 2 from the second. The cursor moves along with each
    // pull, so the later call appends behind these bytes.
    EXPECT_EQ(Pull_Source_Bytes(s.Current, s.Remaining, s.Queued, s.QueuedSize, cursor, 5), 5);
    EXPECT_EQ(s.Queued, nullptr);
    EXPECT_EQ(s.Remaining, 2);
    EXPECT_EQ(Pull_Source_Bytes(s.Current, s.Remaining, s.Queued, s.QueuedSize, cursor, 5), 2);
    EXPECT_EQ(Pull_Source_Bytes(s.Current, s.Remaining, s.Queued, s.QueuedSize, cursor, 5), 0);
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 5, 6, 7, 0, 0, 0}));
}

TEST(SoundBlocks, RawDataIsCopiedAsItStands)
{
    Bytes data(100);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
    Source s(data, 60);
    IMAState state = Fresh_State(16, 1);
    Bytes out(64);
    // Compression 0 means no block headers at all. The 64 bytes cross the split at 60, the next
    // call gets the last 36, and an exhausted source returns 0.
    EXPECT_EQ(s.Decode(state, out, 0), 64);
    EXPECT_EQ(out, Bytes(data.begin(), data.begin() + 64));
    EXPECT_EQ(s.Decode(state, out, 0), 36);
    EXPECT_EQ(s.Decode(state, out, 0), 0);
}

TEST(SoundBlocks, StoredBlocksAreCopiedForBothCodings)
{
    Bytes pcm = {9, 8, 7, 6, 5, 4};
    for (uint8_t compression : {SOUND_DELTA_ADPCM, SOUND_IMA_ADPCM}) {
        // A payload as long as its unpacked size is taken as plain PCM, whichever coding is named.
        // The split at 0 makes the current part empty, so decoding has to begin by moving on to
        // the queue.
        Source s(Join({Block(pcm, 6), Block(pcm, 6)}), 0);
        IMAState state = Fresh_State(8, 1);
        Bytes out(12);
        EXPECT_EQ(s.Decode(state, out, compression), 12);
        EXPECT_EQ(out, Join({pcm, pcm}));
    }
}

TEST(SoundBlocks, ImaBlocksDecodeWithTheirStateCarried)
{
    const ImaVector& a = Vectors[0];
    Bytes code(a.Code, a.Code + a.CodeSize);
    // 100 code bytes hold 200 samples, or 400 bytes of 16-bit PCM, which is the size given to the
    // first block. The second half only decodes correctly if the state survives the block
    // boundary.
    Bytes half1(code.begin(), code.begin() + 100), half2(code.begin() + 100, code.end());
    Bytes data = Join({Block(half1, 400), Block(half2, static_cast<uint16_t>(half2.size() * 4))});
    // The second block's header straddles the two source blocks.
    Source s(data, 8 + 100 + 3);
    IMAState state = Fresh_State(16, 1);
    Bytes out(a.PcmSize * 2);
    ASSERT_EQ(s.Decode(state, out, SOUND_IMA_ADPCM), static_cast<int32_t>(out.size()));
    EXPECT_EQ(Samples_Of(out), std::vector<int16_t>(a.Pcm, a.Pcm + a.PcmSize));
}

TEST(SoundBlocks, DeltaBlocksDecode)
{
    // The first payload is three raw bytes and a run of three. The second codes one sample, 0x80 +
    // 15 = 0x8F, but claims two, so its last sample is repeated to fill the block. The split at 4
    // falls inside the first header, between the sizes and the id.
    Source s(Join({Block({0x82, 1, 2, 250, 0xC2}, 6), Block({0xAF}, 2)}), 4);
    IMAState state = Fresh_State(8, 1);
    Bytes out(8);
    EXPECT_EQ(s.Decode(state, out, SOUND_DELTA_ADPCM), 8);
    // The current sample starts again at 0x80 in every payload.
    EXPECT_EQ(out, (Bytes{1, 2, 250, 250, 250, 250, 0x8F, 0x8F}));
}

TEST(SoundBlocks, ABlockLargerThanTheRoomLeftEndsTheDataAfterItsSizes)
{
    Bytes pcm(3000, 0x42);
    Bytes data = Join({Block(pcm, 3000), Block(pcm, 3000), Block(pcm, 3000)});
    Source s(data, data.size());
    IMAState state = Fresh_State(8, 1);
    Bytes out(8192);
    // Two blocks fill 6000 of the 8192 bytes. The third needs 3000 but only 2192 are left, so
    // decoding stops there without writing part of it.
    EXPECT_EQ(s.Decode(state, out, SOUND_DELTA_ADPCM), 6000);
    EXPECT_EQ(s.Used(), 2 * 3008u + 4u);  // the third block's two sizes are gone
}

TEST(SoundBlocks, BadBlocksEndTheData)
{
    IMAState state = Fresh_State(16, 1);
    Bytes good = Block(Bytes(4, 0x11), 16);
    Bytes wrong_id = good;
    // The id follows the two 16-bit sizes, so offset 4 is its first byte.
    wrong_id[4] = 0xAE;
    // Its 8000 bytes of PCM would fit into the output that remains after the good block, so only
    // the payload size can stop it.
    Bytes oversized = Block(Bytes(SOUND_SCRATCH_SIZE + 1, 0x11), 8000);
    Bytes short_code = Block(Bytes(4, 0x11), 20);  // four bytes code give 16 bytes, not 20
    Bytes truncated = Block(Bytes(4, 0x11), 16);
    // This block comes last in its case, because a block after it would supply the byte that was
    // cut off.
    truncated.pop_back();
    struct {
        const char* Name;
        Bytes Data;
    } cases[] = {{"wrong id", Join({good, wrong_id, good})},
                 {"payload larger than the scratch", Join({good, oversized, good})},
                 {"code too short for its PCM", Join({good, short_code, good})},
                 {"truncated payload", Join({good, truncated})}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Source s(c.Data, 0);
        Bytes out(8192);
        // 16 is the output of the first good block alone: nothing may come from the bad block, nor
        // from the good one that follows it in three of the cases.
        EXPECT_EQ(s.Decode(state, out, SOUND_IMA_ADPCM), 16);
    }
}

TEST(SampleHeader, ReadsAndWritesLittleEndian)
{
    uint8_t raw[12];
    Write_Sample_Header(raw, SampleHeader{22050, 0x01020304, 0x0A0B0C0D, 3, 99});
    // The fields are packed without padding: two bytes of rate (22050 is 0x5622), four each for
    // the two sizes, then one each for flags and compression. The bytes within each size differ,
    // so a wrong byte order would show.
    const uint8_t expected[12] = {0x22, 0x56, 4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A, 3, 99};
    EXPECT_EQ(std::memcmp(raw, expected, 12), 0);
    SampleHeader back{};
    ASSERT_TRUE(Read_Sample_Header(raw, 12, back));
    EXPECT_EQ(back.Rate, 22050);
    EXPECT_EQ(back.Size, 0x01020304u);
    EXPECT_EQ(back.UncompressedSize, 0x0A0B0C0Du);
    EXPECT_EQ(back.Flags, 3);
    EXPECT_EQ(back.Compression, 99);
    // One byte less than the full 12 must be refused.
    EXPECT_FALSE(Read_Sample_Header(raw, 11, back));
}

}  // namespace
