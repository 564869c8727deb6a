// The sound sample format and its decoders.
//
// A sample is a 12-byte header and its data: raw PCM, or a run of blocks
// (8-byte block header, payload) coded with the delta ADPCM of this library
// or with IMA ADPCM. The decoders turn the data into PCM a piece at a time,
// reading through a two-part source cursor (the current block and the next
// one queued behind it), so that a file stream's blocks join up seamlessly.
// Nothing here allocates: compressed payloads go through one scratch buffer
// the caller owns.
// Asks of its caller: the scratch buffer for compressed payloads, owned by
// the caller.
#pragma once

#include <cstdint>

constexpr int SAMPLE_HEADER_SIZE = 12;
constexpr int SOUND_BLOCK_HEADER_SIZE = 8;
constexpr uint32_t SoundBlockId = 0xDEAF;
// The largest compressed payload; every payload passes through a scratch
// buffer of this size.
constexpr int SOUND_SCRATCH_SIZE = 2098;

// Header flag bits.
constexpr uint8_t SAMPLE_STEREO = 0x01;
constexpr uint8_t SAMPLE_16BIT = 0x02;

// Compression codes; any other value is raw PCM.
constexpr uint8_t SOUND_DELTA_ADPCM = 1;
constexpr uint8_t SOUND_IMA_ADPCM = 99;

struct SampleHeader {
    uint16_t Rate;              // Hz
    uint32_t Size;              // bytes of data after the header
    uint32_t UncompressedSize;  // PCM bytes the data expands to
    uint8_t Flags;              // SAMPLE_STEREO, SAMPLE_16BIT
    uint8_t Compression;
};

// Reads the little-endian header; false when fewer than 12 bytes are given.
bool Read_Sample_Header(const void* data, int32_t size, SampleHeader& header);
void Write_Sample_Header(void* data, const SampleHeader& header);

// Decoder state of one IMA ADPCM sound: one set of fields a channel.
struct IMAState {
    const uint8_t* Source;
    uint8_t* Destination;

    uint32_t LeftCount;      // samples decoded in this call; bit 0 picks the nibble
    int32_t LeftPredicted;   // last output, -32768..32767
    int32_t LeftDifference;
    uint16_t LeftCodeByte;
    uint16_t LeftCode;
    uint16_t LeftStep;
    uint16_t LeftIndex;      // 0..88

    uint32_t RightCount;
    int32_t RightPredicted;
    int32_t RightDifference;
    uint16_t RightCodeByte;
    uint16_t RightCode;
    uint16_t RightStep;
    uint16_t RightIndex;

    int16_t BitsPerSample;   // 8 or 16
    int16_t Channels;        // 1 or 2
};

// The standard IMA tables, for coders: the step size of an index 0..88, the
// signed difference a 4-bit code adds at that step, the index after a code.
int32_t IMA_Step_Size(int index);
int32_t IMA_Code_Difference(int32_t step, int code);
int IMA_Index_After(int index, int code);

// Both channels start at step 7, index 0, predicted sample 0.
void Init_IMA_State(IMAState& state);
// Clears the predicted samples and the step indices only.
void Reset_IMA_State(IMAState& state);

// Copies up to count bytes from the source cursor to the destination cursor,
// moving on to the queued block (and emptying the queue) whenever the
// current one is used up. Returns the bytes copied.
int32_t Pull_Source_Bytes(const uint8_t*& source, int32_t& remaining, const uint8_t*& queued,
                          int32_t& queued_size, uint8_t*& destination, int32_t count);

// Fills the destination with up to destination_size PCM bytes from the
// source cursor and returns the bytes written; fewer than asked means the
// data has ended (or a block was bad: wrong id, too large for the room left
// or for the scratch buffer, or too short for the PCM it claims). scratch is
// SOUND_SCRATCH_SIZE bytes.
int32_t Decode_Sound_Blocks(IMAState& state, uint8_t* scratch, const uint8_t*& source, int32_t& remaining,
                            const uint8_t*& queued, int32_t& queued_size, uint8_t* destination,
                            int32_t destination_size, uint8_t compression);

// Expands one delta ADPCM payload of source_size bytes into exactly
// output_size unsigned 8-bit samples; when the payload ends early the rest is
// filled with the last sample. Returns the source bytes used.
int32_t Decode_Delta_ADPCM(const uint8_t* source, int32_t source_size, uint8_t* destination, int32_t output_size);

// The PCM bytes that source_size bytes of IMA code can give at most, for the
// state's format (two samples a byte).
int32_t IMA_Output_Limit(const IMAState& state, int32_t source_size);

// Expand one IMA payload from state.Source to state.Destination; both give
// at most output_bytes and stop where the source_size bytes of code end.
// Return the output bytes written. The _16_Mono form is the table-driven
// decoder of 16-bit mono, the common format; it gives the same samples.
int32_t Decode_IMA_ADPCM(IMAState& state, int32_t source_size, int32_t output_bytes);
int32_t Decode_IMA_ADPCM_16_Mono(IMAState& state, int32_t source_size, int32_t output_bytes);

// The IMA ADPCM coder, the decoder's inverse over the same state and tables.
// PCM at state.Source (the state's format: 16-bit signed little-endian or
// 8-bit unsigned samples, one channel or two interleaved) becomes 4-bit codes
// at state.Destination in the layout Decode_IMA_ADPCM reads: two samples of
// one channel a byte, low nibble first, stereo bytes alternating left and
// right. An odd last sample of a channel leaves its byte's high nibble 0.
// The predicted samples and step indices carry over from call to call as
// the decoder's do, so a decoder started from the same state reproduces the
// coder's own reconstruction. Codes the whole sample frames of source_bytes
// that fit output_bytes and returns the code bytes written (0 for a format
// other than 8/16-bit mono/stereo).
int32_t Encode_IMA_ADPCM(IMAState& state, int32_t source_bytes, int32_t output_bytes);
// The code bytes that source_bytes of PCM in the state's format become.
int32_t IMA_Code_Size(const IMAState& state, int32_t source_bytes);
