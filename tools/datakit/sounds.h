// Sound files for the data set: the sample writer (raw PCM, delta ADPCM and
// IMA ADPCM, each in blocks with their block headers) and the synthesised
// sounds the game plays: effects, speech lines and music themes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/sounddec.h"

namespace datakit {

enum class SoundCoding { Raw, Delta, IMA };

struct SoundFormat {
    uint16_t Rate = 22050;
    bool Stereo = false;
    bool Sixteen = true;
    SoundCoding Coding = SoundCoding::IMA;
    // PCM bytes a block expands to; a divisor of 8,192 keeps whole blocks in
    // the player's 8 KB pieces.
    int BlockBytes = 2048;
};

// Codes interleaved 16-bit PCM of one or two channels into one IMA payload
// with the library's coder (Encode_IMA_ADPCM), the state carrying over from
// payload to payload; the state's format is set to 16-bit, channels.
std::vector<uint8_t> IMA_Payload(IMAState& state, const int16_t* pcm, size_t frames, int channels);

// Codes unsigned 8-bit PCM into one delta ADPCM payload (a lossy coder that
// follows the decoder's reconstruction, starting at 0x80).
std::vector<uint8_t> Encode_Delta_ADPCM(const uint8_t* pcm, size_t count);

// Appends one block: header (payload size, PCM size, block id), payload.
void Append_Sound_Block(std::vector<uint8_t>& out, const std::vector<uint8_t>& payload, uint16_t pcm_bytes);

// A complete sound file (12-byte header and data) from interleaved 16-bit
// PCM, turned into 8-bit unsigned when the format asks for it.
std::vector<uint8_t> Make_Sound(const std::vector<int16_t>& pcm, const SoundFormat& format);

// A header and data as they stand (for hand-made test files).
std::vector<uint8_t> Make_Sound_File(uint16_t rate, uint8_t flags, uint8_t compression,
                                     const std::vector<uint8_t>& data, uint32_t uncompressed_size);

// Synthesis, mono 16-bit at the given rate.
std::vector<int16_t> Synth_Sweep(double from_hz, double to_hz, double seconds, int rate, double amplitude);
std::vector<int16_t> Synth_Noise(double seconds, int rate, uint32_t seed, double amplitude, double decay);
std::vector<int16_t> Synth_Chord(const std::vector<double>& hz, double seconds, int rate, double amplitude);

// The archive a sound file of the data set goes into: the effects' rows
// into "SOUNDS.MIX", the speech lines into "SPEECH.MIX", the themes into
// "SCORES.MIX"; "" for the sounds the game loads by name from the disk.
std::string Sound_Archive_For(const std::string& file);

// Writes every sound file of the data set into the directory: the hand-made
// ones and one for every file the game's tables name.
bool Write_Sound_Files(const std::string& directory);

}  // namespace datakit
