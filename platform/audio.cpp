// The device core shared by both backends: buffers, their cursors, locks,
// volumes and loss, the mixer, and fault injection.
#include "platform/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/audio_backend.h"

// The device owns its buffers: those still in the list when it is released are freed with it. The
// mixer lock guards the list and the buffers' playback state.
struct platform::AudioDevice {
    bool Headless = true;
    int CooperativeLevel = 0;
    std::vector<AudioBuffer*> Buffers;
    // A second pointer to an entry of Buffers, not a separate owner.
    AudioBuffer* Primary = nullptr;
};

// Data is what the mixer plays and Staging what the game writes to; in a secondary buffer both
// have the same size. A primary buffer has neither, and its Frames stays 0.
struct platform::AudioBuffer {
    AudioDevice* Device = nullptr;
    bool IsPrimary = false;
    AudioFormat Format{};
    std::vector<uint8_t> Data;
    // Locks hand out this copy; unlocking writes it back under the mixer
    // lock, so that the mixer never reads memory the game is writing.
    std::vector<uint8_t> Staging;
    uint32_t Frames = 0;
    bool Playing = false;
    bool Looping = false;
    bool Lost = false;
    uint64_t Position = 0;  // frames, 32.32 fixed point
    uint64_t Step = 0;      // frames per output sample, 32.32
    // In hundredths of a decibel, 0 being full volume.
    int32_t Volume = 0;
    // The factor for Volume in 16.16 fixed point, 65536 being 1.0; kept here so the mixer need not
    // compute a power.
    int32_t Gain = 65536;
};

namespace platform {

namespace {

// At most one device exists at a time; null makes the mixer produce silence and the buffer calls
// fail.
AudioDevice* TheDevice = nullptr;
// For each call, the result to return and how many more times to return it.
std::map<AudioCall, std::pair<AudioResult, int>> Faults;

using Guard = std::lock_guard<std::mutex>;

// Locks the mixer and, headless, first brings the mix up to the present.
struct CallGuard {
    // A member, so the lock is already held when the constructor body catches up. The mutex is not
    // recursive: code running under a guard must not lock it again.
    Guard Lock;
    CallGuard() : Lock(audio_backend::Mixer_Lock())
    {
        if (TheDevice != nullptr && TheDevice->Headless) audio_backend::Headless_Catch_Up();
    }
};

// A pending injected fault for the call, consumed; AUDIO_OK when none.
AudioResult Fault(AudioCall call)
{
    auto it = Faults.find(call);
    if (it == Faults.end()) return AUDIO_OK;
    AudioResult result = it->second.first;
    // With a count of 2, two calls fail and the third runs normally. The caller holds the mixer
    // lock.
    if (--it->second.second <= 0) Faults.erase(it);
    return result;
}

// The derived fields must agree with the basic ones: 16-bit stereo at 22050 Hz needs a BlockAlign
// of 4 and 88200 bytes a second.
bool Valid_Format(const AudioFormat& f)
{
    return f.FormatTag == 1 && (f.Channels == 1 || f.Channels == 2) && (f.BitsPerSample == 8 || f.BitsPerSample == 16) &&
           f.SamplesPerSecond >= 100 && f.SamplesPerSecond <= 200000 &&
           f.BlockAlign == f.Channels * f.BitsPerSample / 8 && f.AverageBytesPerSecond == f.BlockAlign * f.SamplesPerSecond;
}

bool Known(const AudioBuffer* buffer)
{
    // The buffer is dereferenced, so it must not have been released already; with no device the
    // test ends before that.
    return buffer != nullptr && TheDevice != nullptr && buffer->Device == TheDevice;
}

uint8_t Silence_Byte(const AudioBuffer& b)
{
    // 8-bit samples are unsigned and centred on 128; 16-bit samples are signed and centred on 0.
    return b.Format.BitsPerSample == 8 ? 0x80 : 0x00;
}

// One frame of a buffer as a signed 16-bit mono value.
int32_t Frame_Value(const AudioBuffer& b, uint32_t frame)
{
    const uint8_t* p = b.Data.data() + static_cast<size_t>(frame) * b.Format.BlockAlign;
    if (b.Format.BitsPerSample == 16) {
        // The cast to int16_t restores the sign: bytes 00 80 become -32768, not 32768.
        int32_t left = static_cast<int16_t>(p[0] | (p[1] << 8));
        if (b.Format.Channels == 1) return left;
        int32_t right = static_cast<int16_t>(p[2] | (p[3] << 8));
        return (left + right) / 2;
    }
    // Moves the unsigned sample to the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    int32_t left = (p[0] - 128) * 256;
    if (b.Format.Channels == 1) return left;
    return (left + (p[1] - 128) * 256) / 2;
}

// Adds one buffer's samples to the shared accumulator, stepping through it at its own rate. The
// position persists in the buffer, so the next call goes on where this one stopped.
void Mix_Buffer(AudioBuffer& b, int32_t* acc, size_t frames)
{
    if (b.Frames == 0) return;
    const uint64_t end = static_cast<uint64_t>(b.Frames) << 32;
    // Playing is tested for each sample because a one-shot sound may end in the middle of the run.
    for (size_t i = 0; i < frames && b.Playing; ++i) {
        uint32_t frame = static_cast<uint32_t>(b.Position >> 32);
        uint32_t fraction = static_cast<uint32_t>(b.Position);
        int32_t value = Frame_Value(b, frame);
        if (fraction != 0) {
            // Linear interpolation towards the next frame.
            uint32_t next = frame + 1 < b.Frames ? frame + 1 : (b.Looping ? 0 : frame);
            // 64 bits, because the span times a 32-bit fraction overflows 32. From 100 to 200 with
            // a fraction of 0x80000000 the value becomes 150.
            int64_t span = Frame_Value(b, next) - value;
            value += static_cast<int32_t>((span * fraction) >> 32);
        }
        acc[i] += static_cast<int32_t>((static_cast<int64_t>(value) * b.Gain) >> 16);
        b.Position += b.Step;
        if (b.Position >= end) {
            if (b.Looping) {
                // A remainder rather than one subtraction, since a step may be longer than a very
                // short buffer. It also keeps the fraction, so loops do not drift.
                b.Position %= end;
            } else {
                b.Playing = false;
                // A finished one-shot is rewound, so the next Play starts from the beginning.
                b.Position = 0;
            }
        }
    }
}

// The caller holds the mixer lock. The buffer leaves the device's list before it is deleted, so
// the mixer cannot meet a dead pointer, and clearing Primary lets a new one be created.
void Free_Buffer(AudioBuffer* buffer)
{
    AudioDevice* device = buffer->Device;
    if (device != nullptr) {
        auto& list = device->Buffers;
        list.erase(std::remove(list.begin(), list.end(), buffer), list.end());
        if (device->Primary == buffer) device->Primary = nullptr;
    }
    delete buffer;
}

}  // namespace

namespace audio_backend {

// Built on first use, so it exists however early another source file asks for it.
std::mutex& Mixer_Lock()
{
    static std::mutex lock;
    return lock;
}

// Takes no lock itself, so the caller must hold Mixer_Lock while the device and its buffers are
// read and advanced.
void Mix(int16_t* out, size_t frames)
{
    constexpr size_t CHUNK = 1024;
    int32_t acc[CHUNK];
    while (frames > 0) {
        size_t n = std::min(frames, CHUNK);
        std::fill(acc, acc + n, 0);
        if (TheDevice != nullptr) {
            for (AudioBuffer* b : TheDevice->Buffers) {
                // The primary buffer is passed over: it holds no samples and stands for the output
                // itself.
                if (!b->IsPrimary && b->Playing) Mix_Buffer(*b, acc, n);
            }
        }
        // Without an output the samples are discarded, but the buffers' positions still advance.
        if (out != nullptr) {
            // Clipping waits until everything is summed: 30000 + 30000 gives 32767, while 30000 +
            // 30000 - 40000 keeps its exact 20000.
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
            out += n;
        }
        frames -= n;
    }
}

}  // namespace audio_backend

int32_t Audio_Volume_Gain(int32_t volume)
{
    if (volume <= AUDIO_VOLUME_MIN) return 0;
    if (volume >= 0) return 65536;
    // A tenfold drop in amplitude is -2000: 65536 becomes 6554. The minimum is cut to true silence
    // above.
    return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, volume / 2000.0)));
}

AudioResult Audio_Create_Device(AudioDevice** device)
{
    if (device == nullptr) return AUDIO_INVALID;
    *device = nullptr;
    {
        // This scope ends before the second guard below, which would otherwise deadlock on the
        // same mutex.
        Guard guard(audio_backend::Mixer_Lock());
        AudioResult fault = Fault(AudioCall::CreateDevice);
        if (fault != AUDIO_OK) return fault;
        if (TheDevice != nullptr) return AUDIO_NO_DEVICE;
    }
    const char* choice = std::getenv("VANTREL_AUDIO");
    bool headless = choice != nullptr && std::strcmp(choice, "headless") == 0;
    if (!headless) {
        std::string error;
        // A failed open falls back to headless, so the caller still gets a working device, without
        // audible output.
        if (!audio_backend::Sdl_Open(error)) {
            std::fprintf(stderr, "vantrel: no audio device (%s); sound runs without output\n", error.c_str());
            headless = true;
        }
    }
    auto* made = new AudioDevice;
    made->Headless = headless;
    Guard guard(audio_backend::Mixer_Lock());
    // Published before Headless_Start, with both under the lock, so no other call sees a headless
    // device that has not started.
    TheDevice = made;
    if (headless) audio_backend::Headless_Start();
    *device = made;
    return AUDIO_OK;
}

void Audio_Release_Device(AudioDevice* device)
{
    if (device == nullptr) return;
    {
        Guard guard(audio_backend::Mixer_Lock());
        // Null, foreign and already detached devices are ignored.
        if (device != TheDevice) return;
        TheDevice = nullptr;  // from here the mixer makes silence
    }
    // Outside the lock: closing waits for a running callback, which takes it.
    if (!device->Headless) audio_backend::Sdl_Close();
    // Detaching the device did not free the buffers. This releases those the game still holds,
    // whose pointers are dead afterwards.
    Guard guard(audio_backend::Mixer_Lock());
    while (!device->Buffers.empty()) Free_Buffer(device->Buffers.back());
    delete device;
}

AudioResult Audio_Set_Cooperative_Level(AudioDevice* device, void*, int level)
{
    CallGuard guard;
    if (device == nullptr || device != TheDevice) return AUDIO_INVALID;
    // An injected fault is used up once the device is accepted, even if the level then proves
    // invalid.
    AudioResult fault = Fault(AudioCall::CooperativeLevel);
    if (fault != AUDIO_OK) return fault;
    if (level < 1 || level > 3) return AUDIO_INVALID;
    device->CooperativeLevel = level;
    return AUDIO_OK;
}

const char* Audio_Backend_Name(const AudioDevice* device)
{
    Guard guard(audio_backend::Mixer_Lock());
    if (device == nullptr || device != TheDevice) return nullptr;
    return device->Headless ? "headless" : "sdl2";
}

AudioResult Audio_Create_Buffer(AudioDevice* device, const AudioBufferDesc& desc, AudioBuffer** buffer)
{
    if (buffer == nullptr) return AUDIO_INVALID;
    *buffer = nullptr;
    CallGuard guard;
    if (device == nullptr || device != TheDevice) return AUDIO_INVALID;
    AudioResult fault = Fault(AudioCall::CreateBuffer);
    if (fault != AUDIO_OK) return fault;
    auto* made = new AudioBuffer;
    made->Device = device;
    if (desc.Flags & AUDIO_PRIMARY_BUFFER) {
        // One primary per device, described by its flag alone: a size or format is refused here,
        // and the format is changed through Audio_Set_Format.
        if (device->Primary != nullptr || desc.Bytes != 0 || desc.Format != nullptr) {
            delete made;
            return AUDIO_INVALID;
        }
        made->IsPrimary = true;
        made->Format = AudioFormat{1, 1, AUDIO_MIX_RATE, AUDIO_MIX_RATE * 2, 2, 16};
        device->Primary = made;
    } else {
        if (desc.Format == nullptr || !Valid_Format(*desc.Format)) {
            delete made;
            return AUDIO_BAD_FORMAT;
        }
        // The upper limit of 2^24 bytes keeps a frame count shifted left by 32 within 64 bits; the
        // lower ones guarantee at least one whole frame.
        if (desc.Bytes < 4 || desc.Bytes > (1u << 24) || desc.Bytes < desc.Format->BlockAlign) {
            delete made;
            return AUDIO_INVALID;
        }
        made->Format = *desc.Format;
        // Bytes after the last whole frame are not played: 10 bytes with a BlockAlign of 4 make 2
        // frames.
        made->Frames = desc.Bytes / made->Format.BlockAlign;
        made->Data.assign(desc.Bytes, Silence_Byte(*made));
        made->Staging = made->Data;
        // A buffer at half the mix rate gets 0x80000000, half a frame for each output sample.
        made->Step = (static_cast<uint64_t>(made->Format.SamplesPerSecond) << 32) / AUDIO_MIX_RATE;
    }
    device->Buffers.push_back(made);
    *buffer = made;
    return AUDIO_OK;
}

void Audio_Release_Buffer(AudioBuffer* buffer)
{
    if (buffer == nullptr) return;
    CallGuard guard;
    if (!Known(buffer)) return;
    Free_Buffer(buffer);
}

AudioResult Audio_Set_Format(AudioBuffer* buffer, const AudioFormat& format)
{
    CallGuard guard;
    if (!Known(buffer) || !buffer->IsPrimary) return AUDIO_INVALID;
    AudioResult fault = Fault(AudioCall::SetFormat);
    if (fault != AUDIO_OK) return fault;
    if (buffer->Device->CooperativeLevel < 2) return AUDIO_ERROR;  // needs the priority level
    if (!Valid_Format(format)) return AUDIO_BAD_FORMAT;
    // Stored and reported back, but the mixer does not consult it: its output format stays the
    // same.
    buffer->Format = format;
    return AUDIO_OK;
}

AudioResult Audio_Get_Format(AudioBuffer* buffer, AudioFormat* format)
{
    CallGuard guard;
    if (!Known(buffer) || format == nullptr) return AUDIO_INVALID;
    *format = buffer->Format;
    return AUDIO_OK;
}

AudioResult Audio_Play(AudioBuffer* buffer, bool looping)
{
    CallGuard guard;
    if (!Known(buffer)) return AUDIO_INVALID;
    AudioResult fault = Fault(AudioCall::Play);
    if (fault != AUDIO_OK) return fault;
    if (buffer->Lost) return AUDIO_BUFFER_LOST;
    // The position is left alone, so a stopped buffer resumes where it was, and a call on a
    // playing one changes only its looping.
    buffer->Playing = true;
    buffer->Looping = looping;
    return AUDIO_OK;
}

AudioResult Audio_Stop(AudioBuffer* buffer)
{
    CallGuard guard;
    if (!Known(buffer)) return AUDIO_INVALID;
    buffer->Playing = false;
    return AUDIO_OK;
}

AudioResult Audio_Get_Status(AudioBuffer* buffer, uint32_t* status)
{
    CallGuard guard;
    if (!Known(buffer) || status == nullptr) return AUDIO_INVALID;
    // Loss is reported twice, in the status and as the result.
    if (buffer->Lost) {
        *status = AUDIO_STATUS_LOST;
        return AUDIO_BUFFER_LOST;
    }
    *status = buffer->Playing ? (AUDIO_STATUS_PLAYING | (buffer->Looping ? AUDIO_STATUS_LOOPING : 0)) : 0;
    return AUDIO_OK;
}

AudioResult Audio_Get_Position(AudioBuffer* buffer, uint32_t* play, uint32_t* write)
{
    CallGuard guard;
    if (!Known(buffer) || buffer->IsPrimary) return AUDIO_INVALID;
    AudioResult fault = Fault(AudioCall::GetPosition);
    if (fault != AUDIO_OK) return fault;
    if (buffer->Lost) return AUDIO_BUFFER_LOST;
    uint32_t frame = static_cast<uint32_t>(buffer->Position >> 32);
    uint32_t size = static_cast<uint32_t>(buffer->Data.size());
    // Byte offset of the current frame, its fraction dropped: frame 10 with a BlockAlign of 4
    // gives play 40 and write 44.
    uint32_t at = frame * buffer->Format.BlockAlign;
    if (play != nullptr) *play = at;
    // The mixer reads a buffer a sample at a time: writing is safe just past
    // the next frame.
    if (write != nullptr) *write = (at + buffer->Format.BlockAlign) % size;
    return AUDIO_OK;
}

AudioResult Audio_Set_Position(AudioBuffer* buffer, uint32_t play)
{
    CallGuard guard;
    if (!Known(buffer) || buffer->IsPrimary) return AUDIO_INVALID;
    if (buffer->Lost) return AUDIO_BUFFER_LOST;
    if (play >= buffer->Data.size()) return AUDIO_INVALID;
    // Rounded down to a whole frame, with the fraction cleared: byte 43 with a BlockAlign of 4
    // selects frame 10.
    buffer->Position = static_cast<uint64_t>(play / buffer->Format.BlockAlign) << 32;
    return AUDIO_OK;
}

AudioResult Audio_Lock(AudioBuffer* buffer, uint32_t offset, uint32_t bytes, void** part1, uint32_t* size1,
                       void** part2, uint32_t* size2, uint32_t flags)
{
    CallGuard guard;
    if (!Known(buffer) || buffer->IsPrimary || part1 == nullptr || size1 == nullptr) return AUDIO_INVALID;
    AudioResult fault = Fault(AudioCall::Lock);
    if (fault != AUDIO_OK) return fault;
    if (buffer->Lost) return AUDIO_BUFFER_LOST;
    uint32_t size = static_cast<uint32_t>(buffer->Data.size());
    if (flags & AUDIO_LOCK_ENTIRE) {
        offset = 0;
        bytes = size;
    }
    if (offset >= size || bytes == 0 || bytes > size) return AUDIO_INVALID;
    // A range past the end wraps to the start: offset 900 and 300 bytes in a buffer of 1000 give
    // parts of 100 and 200.
    uint32_t first = std::min(bytes, size - offset);
    uint32_t second = bytes - first;
    // A wrapping lock must be able to hand out its second part, or the caller would not learn that
    // some bytes are missing.
    if (second != 0 && (part2 == nullptr || size2 == nullptr)) return AUDIO_INVALID;
    // The present contents are copied in first, so bytes the game leaves untouched return
    // unchanged at unlock. Playback meanwhile goes on from Data.
    std::memcpy(buffer->Staging.data() + offset, buffer->Data.data() + offset, first);
    std::memcpy(buffer->Staging.data(), buffer->Data.data(), second);
    *part1 = buffer->Staging.data() + offset;
    *size1 = first;
    if (part2 != nullptr) *part2 = second != 0 ? buffer->Staging.data() : nullptr;
    if (size2 != nullptr) *size2 = second;
    return AUDIO_OK;
}

AudioResult Audio_Unlock(AudioBuffer* buffer, void* part1, uint32_t size1, void* part2, uint32_t size2)
{
    CallGuard guard;
    if (!Known(buffer) || buffer->IsPrimary) return AUDIO_INVALID;
    uint8_t* base = buffer->Staging.data();
    size_t size = buffer->Staging.size();
    for (auto [part, bytes] : {std::pair<void*, uint32_t>{part1, size1}, {part2, size2}}) {
        // Empty parts are skipped, so the caller may pass back a null second part or zero for a
        // part it did not write.
        if (part == nullptr || bytes == 0) continue;
        uint8_t* p = static_cast<uint8_t*>(part);
        // The pointer must lie within Staging and its bytes must end there. It is checked before
        // the subtraction that turns it into an offset in Data.
        if (p < base || p >= base + size || bytes > static_cast<size_t>(base + size - p)) return AUDIO_INVALID;
        size_t offset = static_cast<size_t>(p - base);
        std::memcpy(buffer->Data.data() + offset, p, bytes);
    }
    return AUDIO_OK;
}

AudioResult Audio_Set_Volume(AudioBuffer* buffer, int32_t volume)
{
    CallGuard guard;
    if (!Known(buffer)) return AUDIO_INVALID;
    // Values out of range are refused rather than clamped, and the old volume stays.
    if (volume < AUDIO_VOLUME_MIN || volume > AUDIO_VOLUME_MAX) return AUDIO_INVALID;
    buffer->Volume = volume;
    buffer->Gain = Audio_Volume_Gain(volume);
    return AUDIO_OK;
}

AudioResult Audio_Get_Volume(AudioBuffer* buffer, int32_t* volume)
{
    CallGuard guard;
    if (!Known(buffer) || volume == nullptr) return AUDIO_INVALID;
    *volume = buffer->Volume;
    return AUDIO_OK;
}

AudioResult Audio_Restore(AudioBuffer* buffer)
{
    CallGuard guard;
    if (!Known(buffer)) return AUDIO_INVALID;
    AudioResult fault = Fault(AudioCall::Restore);
    if (fault != AUDIO_OK) return fault;
    if (buffer->Lost) {
        // The memory came back empty.
        std::fill(buffer->Data.begin(), buffer->Data.end(), Silence_Byte(*buffer));
        // The buffer does not start again by itself: losing it cleared Playing, so the game must
        // refill it and call Audio_Play.
        buffer->Lost = false;
    }
    return AUDIO_OK;
}

void Audio_Fail_Next(AudioCall call, AudioResult result, int count)
{
    Guard guard(audio_backend::Mixer_Lock());
    // A count of zero or less, or AUDIO_OK as the result, cancels a pending fault; otherwise the
    // new one replaces it.
    if (count <= 0 || result == AUDIO_OK) {
        Faults.erase(call);
    } else {
        Faults[call] = {result, count};
    }
}

void Audio_Clear_Faults()
{
    Guard guard(audio_backend::Mixer_Lock());
    Faults.clear();
}

void Audio_Lose_Buffers()
{
    // Headless, the catch-up mixes sound up to this moment before the buffers stop.
    CallGuard guard;
    if (TheDevice == nullptr) return;
    for (AudioBuffer* b : TheDevice->Buffers) {
        // The primary is marked as well, so playing it also fails until Audio_Restore.
        b->Lost = true;
        b->Playing = false;
    }
}

std::vector<int16_t> Audio_Take_Output()
{
    // The guard catches up first, so headless output includes the samples due up to this call.
    CallGuard guard;
    return audio_backend::Headless_Take_Output();
}

}  // namespace platform
