// The sound device: a primary buffer that carries the output format, and
// secondary buffers of any rate, 8 or 16 bits, mono or stereo, that play once
// or loop, each with its play cursor and its volume in hundredths of a
// decibel. The game writes a buffer between a lock (in one or two parts,
// wrapping at its end) and an unlock while it plays. A buffer can be lost
// (its memory gone, as when another program takes the device) and must then
// be restored before it plays again.
//
// One mixer serves both backends: it mixes the playing buffers into 22,050 Hz
// 16-bit mono, resampling each buffer's rate and turning its volume into a
// gain. The SDL2 backend runs it from the audio device's callback. The
// headless backend runs it from the clock (the manual clock in tests): every
// call first mixes up to the present, and the output is kept for inspection.
// VANTREL_AUDIO=headless forces headless; when no audio device opens, the
// device falls back to headless and says so on stderr.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

enum AudioResult : int {
    AUDIO_OK = 0,
    AUDIO_ERROR = 1,        // failed for some other reason
    AUDIO_BUFFER_LOST = 2,  // restore the buffer first
    AUDIO_BAD_FORMAT = 3,
    AUDIO_INVALID = 4,      // a bad argument or a call the buffer does not take
    AUDIO_NO_DEVICE = 5,
};

struct AudioFormat {
    uint16_t FormatTag;  // 1: PCM
    uint16_t Channels;
    uint32_t SamplesPerSecond;
    uint32_t AverageBytesPerSecond;
    uint16_t BlockAlign;
    uint16_t BitsPerSample;
};

// Buffer description flags.
constexpr uint32_t AUDIO_PRIMARY_BUFFER = 0x01;  // the device's own buffer: no size, no format
constexpr uint32_t AUDIO_CONTROL_VOLUME = 0x80;

struct AudioBufferDesc {
    uint32_t Flags;
    uint32_t Bytes;             // secondary buffers: 4..1 MB
    const AudioFormat* Format;  // secondary buffers
};

// Status bits.
constexpr uint32_t AUDIO_STATUS_PLAYING = 0x01;
constexpr uint32_t AUDIO_STATUS_LOST = 0x02;
constexpr uint32_t AUDIO_STATUS_LOOPING = 0x04;

constexpr uint32_t AUDIO_LOCK_ENTIRE = 0x02;  // lock the whole buffer, offset and size ignored

constexpr int32_t AUDIO_VOLUME_MIN = -10000;  // silence
constexpr int32_t AUDIO_VOLUME_MAX = 0;

// The mixer's output format.
constexpr uint32_t AUDIO_MIX_RATE = 22050;

struct AudioDevice;
struct AudioBuffer;

// Opens the device (one at a time): AUDIO_NO_DEVICE when one is open already.
AudioResult Audio_Create_Device(AudioDevice** device);
// Releases the device and every buffer still made on it.
void Audio_Release_Device(AudioDevice* device);
// Level 2 is the priority level, which lets the primary format be set.
AudioResult Audio_Set_Cooperative_Level(AudioDevice* device, void* window, int level);
// "sdl2" or "headless" for an open device; null for none.
const char* Audio_Backend_Name(const AudioDevice* device);

AudioResult Audio_Create_Buffer(AudioDevice* device, const AudioBufferDesc& desc, AudioBuffer** buffer);
void Audio_Release_Buffer(AudioBuffer* buffer);

// Primary buffer only.
AudioResult Audio_Set_Format(AudioBuffer* buffer, const AudioFormat& format);
AudioResult Audio_Get_Format(AudioBuffer* buffer, AudioFormat* format);

AudioResult Audio_Play(AudioBuffer* buffer, bool looping);
AudioResult Audio_Stop(AudioBuffer* buffer);
// A lost buffer answers AUDIO_BUFFER_LOST, with AUDIO_STATUS_LOST set.
AudioResult Audio_Get_Status(AudioBuffer* buffer, uint32_t* status);
// Byte offsets: where the mixer reads next, and where writing is safe from.
AudioResult Audio_Get_Position(AudioBuffer* buffer, uint32_t* play, uint32_t* write);
AudioResult Audio_Set_Position(AudioBuffer* buffer, uint32_t play);
// Locks bytes from offset on; a range over the end wraps into a second part
// at the start (part2 null and size2 0 when it does not).
AudioResult Audio_Lock(AudioBuffer* buffer, uint32_t offset, uint32_t bytes, void** part1, uint32_t* size1,
                       void** part2, uint32_t* size2, uint32_t flags);
AudioResult Audio_Unlock(AudioBuffer* buffer, void* part1, uint32_t size1, void* part2, uint32_t size2);
// Hundredths of a decibel, AUDIO_VOLUME_MIN..AUDIO_VOLUME_MAX.
AudioResult Audio_Set_Volume(AudioBuffer* buffer, int32_t volume);
AudioResult Audio_Get_Volume(AudioBuffer* buffer, int32_t* volume);
AudioResult Audio_Restore(AudioBuffer* buffer);

// The gain of a volume in 16.16 fixed point (65,536 at 0 dB, 0 at -100 dB).
int32_t Audio_Volume_Gain(int32_t volume);

// Tests and fault injection.

// The calls a fault can be injected into.
enum class AudioCall {
    CreateDevice,
    CooperativeLevel,
    CreateBuffer,
    SetFormat,
    Play,
    Lock,
    GetPosition,
    Restore,
};
// The next `count` calls of that kind fail with the result.
void Audio_Fail_Next(AudioCall call, AudioResult result, int count = 1);
// Clears every pending fault.
void Audio_Clear_Faults();
// Every buffer of the open device (the primary included) is lost and stops.
void Audio_Lose_Buffers();
// Headless: the mixed output since the last call, mixed up to the present
// first. Kept only while the manual clock runs (at most a few minutes).
std::vector<int16_t> Audio_Take_Output();

}  // namespace platform
