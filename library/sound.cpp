/*
 * Plays samples and streams on a fixed set of channels, each with a looping device buffer that is
 * filled one piece at a time. A start decodes the first piece; after that a refill pass, run by a
 * timer, by an optional thread and by Service_Sound, decodes the next piece whenever the play
 * cursor draws near. One recursive lock guards the channel state shared by these threads. Work on
 * files and the game's callbacks is left to the main thread, which must call Service_Sound
 * regularly. Init_Sound comes before playing or loading, both of which are refused until
 * SoundState is 1.
 */
#include "library/sound.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "library/buffer.h"
#include "library/memory.h"
#include "library/soundfile.h"
#include "platform/debug.h"
#include "platform/exit.h"
#include "platform/timer.h"
#include "platform/window.h"

using namespace platform;

SoundChannel SoundChannels[SOUND_CHANNELS];
int SampleVolume = 255;
int ScoreVolume = 255;
int16_t StreamLowImpact = 0;
int16_t SoundDeviceAvailable = 0;
int16_t DigitalSoundAvailable = 0;
void (*LostBufferCallback)() = nullptr;
// Get_Free_Channel sets this once it has passed over an idle former stream channel; while it is
// set, such channels are taken like others.
int PassOverFlag = 0;

namespace {

// 1 while the system runs, -1 otherwise. Most entry points test it before touching the device or a
// channel.
int SoundState = -1;
AudioDevice* SoundObject = nullptr;
AudioBuffer* PrimaryBuffer = nullptr;
AudioFormat WaveFormat{};
AudioFormat PrimaryFormat{};
AudioBufferDesc BufferDesc{};
TimerId SoundTimer = 0;
uint8_t* DecoderScratch = nullptr;
int FadeCounter = 0;
int ReservedValue = 0;
int32_t LastSampleSize = 0;

// The maintenance thread, the timer's alternative, and its stop flag (its
// own: a thread that could not be joined keeps the flag that stopped it).
std::thread SoundThread;
std::shared_ptr<std::atomic<bool>> SoundThreadStop;
thread_local bool OnSoundThread = false;

// The refill's threads (the timer's and the maintenance thread) leave the
// game's state and the files to the main thread.
bool Off_Main_Thread()
{
    return On_Timer_Thread() || OnSoundThread;
}

// Recursive because locked code calls locked code: Sound_Timer_Callback holds it while
// Refill_Channels takes it again, and a refill may go on to Stop_Sample. A plain mutex would
// deadlock there.
std::recursive_mutex& Lock()
{
    static std::recursive_mutex lock;
    return lock;
}

using Guard = std::lock_guard<std::recursive_mutex>;

// Derives the frame size and byte rate from the three basic values. For 22050 Hz, 16 bits and 2
// channels, align is 16 / 8 * 2 = 4 and the byte rate is 88200.
AudioFormat Format_Of(int rate, int bits, int channels)
{
    uint16_t align = static_cast<uint16_t>(bits / 8 * channels);
    return AudioFormat{1, static_cast<uint16_t>(channels), static_cast<uint32_t>(rate),
                       static_cast<uint32_t>(align) * static_cast<uint32_t>(rate), align,
                       static_cast<uint16_t>(bits)};
}

bool Valid_Channel(int channel)
{
    return channel >= 0 && channel < SOUND_CHANNELS;
}

// Repeats a device call while it reports a lost buffer that can be restored
// (a few times at most); AUDIO_BUFFER_LOST when it stays lost.
template <typename Call>
AudioResult With_Restore(AudioBuffer* buffer, Call call)
{
    // One call and up to three retries. Results other than AUDIO_BUFFER_LOST, errors included, go
    // back to the caller at once.
    AudioResult result = call();
    for (int attempt = 0; attempt < 3 && result == AUDIO_BUFFER_LOST; ++attempt) {
        if (!Restore_Lost_Buffers(buffer)) break;
        result = call();
    }
    return result;
}

// Decodes at most one piece and returns the bytes written; both callers take a count below
// SOUND_PIECE_BYTES as the end of the data. The channels share DecoderScratch, so this must run
// under the lock.
int32_t Decode_Piece(SoundChannel& ch, uint8_t* destination)
{
    return Decode_Sound_Blocks(ch.IMA, DecoderScratch, ch.Source, ch.Remaining, ch.Queued, ch.QueuedSize,
                               destination, SOUND_PIECE_BYTES, ch.Compression);
}

// The resting level of the channel's format: 8-bit samples are unsigned and centre on 0x80, 16-bit
// ones are signed and centre on 0.
uint8_t Silence(const SoundChannel& ch)
{
    return ch.BitsFlag != 0 ? 0x00 : 0x80;
}

// Leaves the channel's flags alone, so the caller must have made the channel inactive first; a
// refill would otherwise use a null buffer.
void Release_Channel_Buffer(SoundChannel& ch)
{
    if (ch.Buffer == nullptr) return;
    Audio_Stop(ch.Buffer);
    Audio_Release_Buffer(ch.Buffer);
    ch.Buffer = nullptr;
}

}  // namespace

// Holds off the refill until the matching Sound_Unlock on the same thread. Don't stop the timer or
// the maintenance thread while holding it, since a refill they wait for may be waiting for this
// lock.
void Sound_Lock()
{
    Lock().lock();
}

void Sound_Unlock()
{
    Lock().unlock();
}

// Turns a channel volume (0 to 32640) and a scale (0 to 255) into a device volume from -1000 up to
// nearly 0. Full volume at full scale gives 127 * 255 = 32385, leaving 383, and 383 * 1000 >> 15
// is 11, so -11. Volume 0 gives -1000.
int32_t Sound_Attenuation(int32_t volume, int scale)
{
    return -(((32768 - (volume >> 8) * scale) * 1000) >> 15);
}

void Sound_Warning_Box(const char* text)
{
    Message_Box("Quorvath", text, MB_OK | MB_ICONWARNING);
}

// Forgets handles without releasing them, so it must not run while the system is up. It also puts
// both volumes back to 255, which means a volume chosen earlier has to be set again after a
// restart.
void Init_Sound_Globals()
{
    SoundState = -1;
    SoundObject = nullptr;
    PrimaryBuffer = nullptr;
    WaveFormat = AudioFormat{};
    PrimaryFormat = AudioFormat{};
    // The primary buffer is described with size 0 and no format; Set_Primary_Sound_Format gives it
    // one after it is made.
    BufferDesc = AudioBufferDesc{AUDIO_PRIMARY_BUFFER | AUDIO_CONTROL_VOLUME, 0, nullptr};
    SoundTimer = 0;
    DecoderScratch = nullptr;
    SampleVolume = 255;
    ScoreVolume = 255;
    FadeCounter = 0;
    PassOverFlag = 0;
    StreamLowImpact = 0;
    SoundDeviceAvailable = 0;
    DigitalSoundAvailable = 0;
    LastSampleSize = 0;
    for (SoundChannel& ch : SoundChannels) {
        // The stream rings outlive a restart of the system.
        uint8_t* ring = ch.Ring;
        ch = SoundChannel{};
        ch.Ring = ring;
        ch.File = -1;
    }
}

bool Init_Sound(void* window, int bits_per_sample, bool stereo, int rate, int reserved)
{
    // Already running: say so, and leave the running system as it is.
    if (SoundState == 1 && SoundObject != nullptr) return true;
    Init_Sound_Globals();
    ReservedValue = reserved;

    if (Audio_Create_Device(&SoundObject) != AUDIO_OK) {
        SoundObject = nullptr;
        Sound_Warning_Box("Warning - Unable to create Direct Sound Object");
        return false;
    }
    if (Audio_Set_Cooperative_Level(SoundObject, window, 2) != AUDIO_OK) {
        Sound_Warning_Box("Warning - Unable to set Direct Sound cooperative level");
        Audio_Release_Device(SoundObject);
        SoundObject = nullptr;
        return false;
    }
    // Kept at file level because BufferDesc later points at it for the channel buffers.
    WaveFormat = Format_Of(rate, bits_per_sample, stereo ? 2 : 1);
    if (Audio_Create_Buffer(SoundObject, BufferDesc, &PrimaryBuffer) != AUDIO_OK) {
        Sound_Warning_Box("Warning - Unable to create Direct Sound primary buffer");
        Audio_Release_Device(SoundObject);
        SoundObject = nullptr;
        PrimaryBuffer = nullptr;
        return false;
    }
    PrimaryFormat = WaveFormat;
    // Only a 16-bit request has a second chance, at 8 bits; an 8-bit request that is refused ends
    // the start.
    if (!Set_Primary_Sound_Format()) {
        bool ok = false;
        if (bits_per_sample == 16) {
            // The primary may run 8-bit; the channels stay 16-bit.
            PrimaryFormat = Format_Of(rate, 8, WaveFormat.Channels);
            ok = Set_Primary_Sound_Format();
        }
        if (!ok) {
            Audio_Release_Buffer(PrimaryBuffer);
            Audio_Release_Device(SoundObject);
            PrimaryBuffer = nullptr;
            SoundObject = nullptr;
            Sound_Warning_Box("Warning - Your sound card does not meet the products audio requirements");
            return false;
        }
    }
    if (Audio_Play(PrimaryBuffer, true) != AUDIO_OK) {
        Sound_Warning_Box("Unable to play Direct Sound primary buffer");
        Audio_Release_Buffer(PrimaryBuffer);
        Audio_Release_Device(SoundObject);
        PrimaryBuffer = nullptr;
        SoundObject = nullptr;
        return false;
    }

    // Must come before the timer is started, as Restart_Sound_Timer refuses while the state is not
    // 1.
    SoundState = 1;
    if (!Restart_Sound_Timer()) {
        // The per-frame upkeep still refills, only less often.
        Debug_Printf("Sound: no refill timer (error %d)\n", Timer_Last_Error());
    }
    BufferDesc = AudioBufferDesc{AUDIO_CONTROL_VOLUME, static_cast<uint32_t>(SOUND_BUFFER_BYTES), &WaveFormat};
    DecoderScratch = static_cast<uint8_t*>(Alloc_Memory(SOUND_SCRATCH_SIZE, MEM_CLEAR));
    for (int i = 0; i < SOUND_CHANNELS; ++i) {
        SoundChannel& ch = SoundChannels[i];
        ch.File = -1;
        ch.Queued = nullptr;
        ch.QueuedSize = 0;
        // A channel whose buffer cannot be made stays without one; the
        // channel search passes it over and a play start tries again.
        if (Audio_Create_Buffer(SoundObject, BufferDesc, &ch.Buffer) == AUDIO_OK) {
            ch.Rate = rate;
            ch.Stereo = stereo ? 1 : 0;
            ch.BitsFlag = bits_per_sample == 16 ? SAMPLE_16BIT : 0;
        } else {
            ch.Buffer = nullptr;
        }
    }
    // Survives a shutdown and a new Init_Sound, so the exit cleanup is registered once however
    // often sound is restarted.
    static bool cleanup_added = false;
    if (!cleanup_added) {
        Add_Exit_Cleanup(Shutdown_Sound);
        cleanup_added = true;
    }
    SoundDeviceAvailable = 1;
    DigitalSoundAvailable = 1;
    return true;
}

void Shutdown_Sound()
{
    // Makes a second call harmless, such as the exit cleanup after an explicit shutdown.
    if (SoundObject == nullptr || PrimaryBuffer == nullptr) return;
    // The timer and the maintenance thread go first, outside the lock:
    // stopping them waits for a refill that may be waiting for the lock.
    Kill_Sound_Timer();
    Stop_Sound_Thread();
    Guard guard(Lock());
    for (int i = 0; i < SOUND_CHANNELS; ++i) {
        if (SoundChannels[i].Buffer == nullptr) continue;
        // Relies on SoundState still being 1: Stop_Sample returns at once otherwise, which is why
        // the state is cleared at the end.
        Stop_Sample(i);
        Release_Channel_Buffer(SoundChannels[i]);
    }
    Audio_Stop(PrimaryBuffer);
    Audio_Release_Buffer(PrimaryBuffer);
    PrimaryBuffer = nullptr;
    Audio_Release_Device(SoundObject);
    SoundObject = nullptr;
    Free_Memory(DecoderScratch);
    DecoderScratch = nullptr;
    // Nothing may use the released device any more.
    SoundState = -1;
    SoundDeviceAvailable = 0;
    DigitalSoundAvailable = 0;
}

int Sound_System_State()
{
    return SoundState;
}

// Gives null during Init_Sound until the primary buffer plays, as well as before it and after
// Shutdown_Sound.
AudioDevice* Sound_Device()
{
    return SoundState == 1 ? SoundObject : nullptr;
}

AudioBuffer* Sound_Primary_Buffer()
{
    return SoundState == 1 ? PrimaryBuffer : nullptr;
}

bool Set_Primary_Sound_Format()
{
    if (PrimaryBuffer == nullptr) return false;
    return Audio_Set_Format(PrimaryBuffer, PrimaryFormat) == AUDIO_OK;
}

// Fails while the application is out of focus, and a sample start fails with it. With force the
// buffer is played without asking its status; true then says only that the attempt was made.
bool Restart_Primary_Buffer(bool force)
{
    if (PrimaryBuffer == nullptr || AppInFocus == 0) return false;
    if (force) {
        Audio_Play(PrimaryBuffer, true);
        return true;
    }
    uint32_t status = 0;
    if (Audio_Get_Status(PrimaryBuffer, &status) != AUDIO_OK) return false;
    if ((status & (AUDIO_STATUS_PLAYING | AUDIO_STATUS_LOOPING)) == 0) Audio_Play(PrimaryBuffer, true);
    return true;
}

// Stops the primary buffer too; the next sample start sets it going again through
// Restart_Primary_Buffer.
void Stop_All_Sound()
{
    if (PrimaryBuffer != nullptr) Audio_Stop(PrimaryBuffer);
    for (int i = 0; i < SOUND_CHANNELS; ++i) Stop_Sample(i);
}

// Takes an idle channel, searching from the highest number down, or else stops the lowest-numbered
// one whose priority is no higher than the request. The result is not reserved: a second call
// before a start can return the same channel.
int Get_Free_Channel(int priority)
{
    Guard guard(Lock());
    int taken = -1;
    for (int i = SOUND_CHANNELS - 1; i >= 0; --i) {
        SoundChannel& ch = SoundChannels[i];
        if (ch.Buffer == nullptr || ch.IsActive || ch.IsPreloading) continue;
        if (ch.IsStream && !PassOverFlag) {
            // Once after every stream start, an idle former stream channel
            // is left for the stream to come back to.
            PassOverFlag = 1;
            continue;
        }
        taken = i;
        break;
    }
    if (taken == -1) {
        for (int i = 0; i < SOUND_CHANNELS; ++i) {
            // Equal priority is enough to take over, so the newer of two equal sounds wins. A
            // stopped channel has priority 0, so the one passed over above can still be taken
            // here.
            if (SoundChannels[i].Buffer != nullptr && SoundChannels[i].Priority <= priority) {
                taken = i;
                break;
            }
        }
        if (taken == -1) return SOUND_NO_CHANNEL;
        Stop_Sample(taken);
    }
    SoundChannel& ch = SoundChannels[taken];
    // A stream that ended on a refill thread leaves its file open, so it is closed here if the
    // per-frame upkeep has not got to it yet.
    if (ch.File != -1) Sound_Close_File(ch.File);
    ch.File = -1;
    if (!ch.IsStream) ch.Sample = nullptr;
    ch.IsStream = 0;
    return taken;
}

int Play_Sample(const void* sample, int priority, int volume, int pan)
{
    return Play_Sample_On_Channel(sample, priority, volume, pan, Get_Free_Channel(priority));
}

int Play_Sample_On_Channel(const void* sample, int priority, int volume, int pan, int channel)
{
    (void)pan;  // the buffers have no pan control
    // Nothing starts while a display page is locked.
    if (VisiblePage.Get_LockCount() != 0 || HiddenPage.Get_LockCount() != 0) return SOUND_NO_CHANNEL;
    if (sample == nullptr || SoundState != 1 || !Valid_Channel(channel)) return SOUND_NO_CHANNEL;
    SampleHeader header{};
    Read_Sample_Header(sample, SAMPLE_HEADER_SIZE, header);
    int rate = header.Rate;
    // Rates near 22050 are treated as exactly that, so a sample marked 22222 can reuse a 22050
    // buffer instead of forcing a new one. 20000 and 24000 themselves are left as they are.
    if (rate > 20000 && rate < 24000) rate = 22050;

    int channels = (header.Flags & SAMPLE_STEREO) ? 2 : 1;
    int bits = (header.Flags & SAMPLE_16BIT) ? 16 : 8;
    int32_t bits_flag = header.Flags & SAMPLE_16BIT;
    int32_t stereo = header.Flags & SAMPLE_STEREO;

    // The whole start runs under the lock: it is short on this device, and
    // the refill never sees a half-made channel.
    Guard guard(Lock());
    SoundChannel& ch = SoundChannels[channel];

    // Another format needs a new buffer in the sample's format. It is made
    // before the channel is touched: a format the device refuses leaves the
    // channel, its buffer and whatever it plays as they were.
    bool new_format = ch.Buffer == nullptr || rate != ch.Rate || bits_flag != ch.BitsFlag || stereo != ch.Stereo;
    AudioBuffer* made_buffer = nullptr;
    if (new_format) {
        AudioFormat format = Format_Of(rate, bits, channels);
        AudioBufferDesc desc{AUDIO_CONTROL_VOLUME, static_cast<uint32_t>(SOUND_BUFFER_BYTES), &format};
        // There is no buffer to query yet, so null is passed and a restore of the existing buffers
        // counts as success.
        AudioResult made = With_Restore(nullptr, [&] { return Audio_Create_Buffer(SoundObject, desc, &made_buffer); });
        if (made != AUDIO_OK) {
            if (made_buffer != nullptr) Audio_Release_Buffer(made_buffer);
            return SOUND_NO_CHANNEL;
        }
    }

    const uint8_t* bytes = static_cast<const uint8_t*>(sample);
    ch.Compression = header.Compression;
    ch.Sample = bytes;
    ch.SampleSize = static_cast<int32_t>(header.Size) + SAMPLE_HEADER_SIZE;
    ch.Priority = priority;
    // The lock is recursive and would not hold back a refill made on this same thread, for example
    // from the lost-buffer callback; the busy mark makes such a pass skip the channel.
    ch.IsBusy = 1;
    ch.BlockIndex = 0;
    ch.FadeStep = 0;
    ch.Queued = nullptr;
    ch.QueuedSize = 0;
    ch.Source = bytes + SAMPLE_HEADER_SIZE;
    ch.Remaining = static_cast<int32_t>(std::min<uint32_t>(header.Size, INT32_MAX));
    ch.IsRunning = 0;
    if (!ch.IsStream) {
        // A sample never inherits the blocks or upkeep of a stream that
        // played here before.
        ch.BlocksReady = 0;
        ch.Callback = nullptr;
    }
    auto fail = [&ch]() {
        ch.IsBusy = 0;
        return SOUND_NO_CHANNEL;
    };

    if (ch.Compression == SOUND_IMA_ADPCM) {
        ch.IMA.Channels = static_cast<int16_t>(channels);
        ch.IMA.BitsPerSample = static_cast<int16_t>(bits);
        Init_IMA_State(ch.IMA);
    }

    if (new_format) {
        ch.IsActive = 0;
        ch.IsRunning = 0;
        ch.MoreData = 0;
        Release_Channel_Buffer(ch);
        ch.Buffer = made_buffer;
        ch.Rate = rate;
        ch.BitsFlag = bits_flag;
        ch.Stereo = stereo;
    }
    AudioBuffer* buffer = ch.Buffer;

    uint32_t status = 0;
    if (With_Restore(buffer, [&] { return Audio_Get_Status(buffer, &status); }) == AUDIO_BUFFER_LOST) return fail();
    // A reused buffer may still be looping its last sound, so it is stopped before its memory is
    // overwritten.
    if (status & (AUDIO_STATUS_PLAYING | AUDIO_STATUS_LOOPING)) {
        Audio_Stop(buffer);
        ch.IsActive = 0;
        ch.IsRunning = 0;
        ch.MoreData = 0;
    }

    void* part1 = nullptr;
    void* part2 = nullptr;
    uint32_t size1 = 0, size2 = 0;
    if (With_Restore(buffer, [&] {
            return Audio_Lock(buffer, 0, 0, &part1, &size1, &part2, &size2, AUDIO_LOCK_ENTIRE);
        }) != AUDIO_OK) {
        return fail();
    }
    uint8_t* memory = static_cast<uint8_t*>(part1);
    int32_t written = Decode_Piece(ch, memory);
    ch.WriteOffset = written;
    // A full piece means there may be more data. WriteOffset is then one piece, so the next refill
    // is due as soon as the cursor is in the first piece. A shorter result is the whole sound,
    // followed by a piece of silence in which the refill can notice the end.
    if (written == SOUND_PIECE_BYTES) {
        ch.MoreData = 1;
        ch.OnePiece = 0;
    } else {
        ch.MoreData = 0;
        ch.OnePiece = 1;
        std::memset(memory + written, Silence(ch), SOUND_PIECE_BYTES);
    }
    ch.IsRunning = 1;
    Audio_Unlock(buffer, part1, size1, part2, size2);

    // Spreads 0 to 255 over 0 to 32640, which gives fades finer steps. The scale is kept with the
    // channel, so a later Set_Sample_Volume does not change this sound.
    ch.Volume = volume * 128;
    ch.VolumeScale = SampleVolume;
    Audio_Set_Volume(buffer, Sound_Attenuation(ch.Volume, SampleVolume));

    if (!Restart_Primary_Buffer(false)) return fail();
    With_Restore(buffer, [&] { return Audio_Set_Position(buffer, 0); });
    // The buffer plays as a loop; the sound ends only when a refill pass or Stop_Sample stops it.
    AudioResult played = With_Restore(buffer, [&] { return Audio_Play(buffer, true); });
    if (played != AUDIO_OK) {
        ch.IsActive = 0;
        return fail();
    }
    // Set last, because refill passes skip channels that are not active.
    ch.IsActive = 1;
    ch.Handle = static_cast<int16_t>(channel);
    ch.IsBusy = 0;
    return channel;
}

namespace {

// The lost-buffer callback is the game's focus-loss handler, which works on
// the game's state: from the refill timer's thread it is left to the next
// Service_Sound on the main thread.
std::atomic<bool> LostBufferPending{false};

void Report_Lost_Buffer()
{
    if (Off_Main_Thread()) {
        LostBufferPending = true;
    } else if (LostBufferCallback != nullptr) {
        LostBufferCallback();
    }
}

// One channel's share of the refill pass; false ends the pass.
bool Refill_Channel(int index)
{
    SoundChannel& ch = SoundChannels[index];
    if (ch.IsRunning && !ch.IsBusy) {
        ch.IsBusy = 1;
        uint32_t play = 0, write = 0;
        AudioResult result = Audio_Get_Position(ch.Buffer, &play, &write);
        if (result != AUDIO_OK) {
            // The pass ends here; the channel must not stay marked busy.
            ch.IsBusy = 0;
            if (result == AUDIO_BUFFER_LOST) Report_Lost_Buffer();
            return false;
        }
        int32_t cursor = static_cast<int32_t>(play);
        if (ch.MoreData) {
            // Due when the cursor is within one piece before the write offset: with the offset at
            // two pieces, that is anywhere in the second piece. An offset of 0 stands for the
            // buffer's end, so there the cursor must be in the last piece.
            bool due = (cursor < ch.WriteOffset && ch.WriteOffset - cursor <= SOUND_PIECE_BYTES) ||
                       (ch.WriteOffset == 0 && cursor > SOUND_BUFFER_BYTES - SOUND_PIECE_BYTES);
            if (due) {
                void* part1 = nullptr;
                void* part2 = nullptr;
                uint32_t size1 = 0, size2 = 0;
                // Two pieces are locked although at most one is decoded; the second is needed for
                // silence when the data ends. At the buffer's end the lock wraps, and the second
                // piece then arrives as part2.
                result = Audio_Lock(ch.Buffer, static_cast<uint32_t>(ch.WriteOffset), 2 * SOUND_PIECE_BYTES, &part1,
                                    &size1, &part2, &size2, 0);
                if (result != AUDIO_OK) {
                    ch.IsBusy = 0;
                    if (result == AUDIO_BUFFER_LOST) Report_Lost_Buffer();
                    return false;
                }
                uint8_t* first = static_cast<uint8_t*>(part1);
                int32_t written = Decode_Piece(ch, first);
                // Data that fills its last piece exactly is noticed one refill later, when nothing
                // is left to decode and written is 0.
                if (written < SOUND_PIECE_BYTES) {
                    // The data ended: silence after it, and over the next piece.
                    ch.MoreData = 0;
                    std::memset(first + written, Silence(ch), static_cast<size_t>(SOUND_PIECE_BYTES - written));
                    if (size1 >= 2u * SOUND_PIECE_BYTES) {
                        std::memset(first + SOUND_PIECE_BYTES, Silence(ch), SOUND_PIECE_BYTES);
                    } else if (part2 != nullptr) {
                        std::memset(part2, Silence(ch), std::min<uint32_t>(size2, SOUND_PIECE_BYTES));
                    }
                }
                ch.WriteOffset = (ch.WriteOffset + written) % SOUND_BUFFER_BYTES;
                Audio_Unlock(ch.Buffer, part1, size1, part2, size2);
            }
        } else {
            // The sound is over when the cursor is in the piece of silence after the data. The
            // second test covers data ending close to the buffer's end, where the cursor has
            // already wrapped to the start and lies far below WriteOffset.
            bool ended = (cursor >= ch.WriteOffset && cursor - ch.WriteOffset < SOUND_PIECE_BYTES) ||
                         (!ch.OnePiece && ch.WriteOffset - cursor > SOUND_BUFFER_BYTES - SOUND_PIECE_BYTES);
            if (ended) {
                Audio_Stop(ch.Buffer);
                ch.IsRunning = 0;
                Stop_Sample(index);
            }
        }
        ch.IsBusy = 0;
    }
    // Runs even when no piece was due, so an empty queue slot is filled before the decoder needs
    // it. A channel just stopped above is no longer active and gets nothing.
    if (ch.IsActive && !ch.IsBusy) Queue_Stream_Block(ch);
    return true;
}

}  // namespace

// The index runs on without being reduced, and the mask picks the slot: block STREAM_BLOCKS is
// slot 0 again. This needs STREAM_BLOCKS to be a power of two.
uint8_t* Stream_Ring_Block(const SoundChannel& ch, int block)
{
    return ch.Ring + (block & (STREAM_BLOCKS - 1)) * STREAM_BLOCK_BYTES;
}

void Queue_Stream_Block(SoundChannel& ch)
{
    // One block waits at a time; a slot still holding one is left alone, or that block would be
    // lost.
    if (ch.Queued != nullptr || ch.BlocksReady <= 0) return;
    ch.Queued = Stream_Ring_Block(ch, ch.BlockIndex);
    ch.BlocksReady -= 1;
    ch.BlockIndex = static_cast<int16_t>(ch.BlockIndex + 1);
    // Only the newest block can be short. With two ready, the first is queued at full size and the
    // second, which brings the count to 0, at LastBlockSize.
    ch.QueuedSize = ch.BlocksReady == 0 ? ch.LastBlockSize : STREAM_BLOCK_BYTES;
}

void Refill_Channels()
{
    Guard guard(Lock());
    for (int i = 0; i < SOUND_CHANNELS; ++i) {
        if (!SoundChannels[i].IsActive) continue;
        // A device error on one channel ends the whole pass, so later channels and the fades wait
        // for the next one.
        if (!Refill_Channel(i)) return;
    }
    // Keeps a pass nested on the same thread during the fade loop from stepping the fades a second
    // time.
    if (FadeCounter > 0) return;
    ++FadeCounter;
    for (SoundChannel& ch : SoundChannels) {
        if (!ch.IsActive || ch.FadeStep == 0 || ch.Volume <= 0) continue;
        // Fading stops at 0 without stopping the channel; Service_Sound does that on the main
        // thread.
        ch.Volume = std::max(0, ch.Volume - ch.FadeStep);
        // From the volume the sound has, under the scale it started with.
        Audio_Set_Volume(ch.Buffer, Sound_Attenuation(ch.Volume, ch.VolumeScale));
    }
    --FadeCounter;
}

void Sound_Timer_Callback(void*)
{
    Guard guard(Lock());
    Refill_Channels();
}

void Kill_Sound_Timer()
{
    // Outside the lock: stopping waits for a refill that may wait for it.
    if (SoundTimer != 0) Timer_Stop(SoundTimer);
    SoundTimer = 0;
}

// Stops the old timer first, so two are not left running. False means that the system is down or
// the timer could not be started.
bool Restart_Sound_Timer()
{
    Kill_Sound_Timer();
    if (SoundState != 1) return false;
    SoundTimer = Timer_Start(SOUND_TIMER_PERIOD, Sound_Timer_Callback, nullptr);
    return SoundTimer != 0;
}

namespace {

void Sound_Thread_Routine(std::shared_ptr<std::atomic<bool>> stop)
{
    OnSoundThread = true;
    do {
        Sound_Timer_Callback();
    } while (Wait_Milliseconds(SOUND_TIMER_PERIOD, *stop));
}

}  // namespace

// Refuses while a thread is already held. Every start makes a new stop flag, so a detached thread
// that is still finishing keeps its own and is not revived.
bool Start_Sound_Thread()
{
    if (SoundState != 1 || SoundThread.joinable()) return false;
    SoundThreadStop = std::make_shared<std::atomic<bool>>(false);
    try {
        SoundThread = std::thread(Sound_Thread_Routine, SoundThreadStop);
    } catch (const std::system_error& error) {
        Debug_Printf("Sound: no maintenance thread (%s)\n", error.what());
        return false;
    }
    return true;
}

// Waits for the pass in progress, so the caller must not hold the sound lock.
void Stop_Sound_Thread()
{
    if (!SoundThread.joinable()) return;
    *SoundThreadStop = true;
    // From the thread itself (an exit during a refill) it cannot be joined:
    // it ends when its pass returns.
    if (SoundThread.get_id() == std::this_thread::get_id()) {
        SoundThread.detach();
    } else {
        SoundThread.join();
    }
}

// Does nothing to a channel that is neither active nor preloading. IsStream stays set, which lets
// Get_Free_Channel recognise a former stream channel.
void Stop_Sample(int channel)
{
    if (SoundState != 1 || !Valid_Channel(channel)) return;
    Guard guard(Lock());
    SoundChannel& ch = SoundChannels[channel];
    if (!ch.IsActive && !ch.IsPreloading) return;
    ch.IsActive = 0;
    if (!ch.IsStream) ch.Sample = nullptr;
    ch.Priority = 0;
    // A preloading channel has not been started, so there is nothing to stop on the device.
    if (!ch.IsPreloading && ch.Buffer != nullptr) Audio_Stop(ch.Buffer);
    ch.IsPreloading = 0;
    // Files belong to the main thread: when the refill ends a stream, the
    // per-frame upkeep closes its file.
    if (ch.File != -1 && !Off_Main_Thread()) {
        Sound_Close_File(ch.File);
        ch.File = -1;
    }
    ch.Queued = nullptr;
    ch.QueuedSize = 0;
    // A stopped stream's blocks and upkeep end with it, so that they never
    // follow the next sound on this channel.
    ch.BlocksReady = 0;
    ch.Callback = nullptr;
}

// A preloading stream counts as playing, and so does an active channel whose status cannot be
// read.
bool Sample_Status(int channel)
{
    if (SoundState != 1 || !Valid_Channel(channel)) return false;
    Guard guard(Lock());
    SoundChannel& ch = SoundChannels[channel];
    if (ch.IsPreloading) return true;
    if (!ch.IsActive) return false;
    uint32_t status = 0;
    if (Audio_Get_Status(ch.Buffer, &status) != AUDIO_OK) return true;
    return (status & (AUDIO_STATUS_PLAYING | AUDIO_STATUS_LOOPING)) != 0;
}

bool Is_Sample_Playing(const void* sample)
{
    if (sample == nullptr) return false;
    for (int i = 0; i < SOUND_CHANNELS; ++i) {
        // Compares addresses, not contents. The status test is needed because a stopped stream
        // channel keeps its sample pointer.
        if (SoundChannels[i].Sample == sample && Sample_Status(i)) return true;
    }
    return false;
}

// Stops the lowest-numbered match only; a sample playing on two channels takes two calls.
void Stop_Sample_Data(const void* sample)
{
    if (sample == nullptr) return;
    for (int i = 0; i < SOUND_CHANNELS; ++i) {
        if (SoundChannels[i].Sample == sample) {
            Stop_Sample(i);
            return;
        }
    }
}

// Returns the step taken off the volume at each refill pass, or 0 when nothing is left to fade.
// Steps count passes, not time.
int Fade_Out_Channel(int channel, int steps)
{
    if (!Sample_Status(channel)) return 0;
    Guard guard(Lock());
    SoundChannel& ch = SoundChannels[channel];
    if (steps <= 0 || ch.IsPreloading) {
        Stop_Sample(channel);
        return 0;
    }
    // The added 1 keeps the step above zero and makes up for the rounding: 32640 over 60 steps
    // gives 545, and 60 * 545 = 32700 reaches silence in time.
    ch.FadeStep = static_cast<uint16_t>(ch.Volume / steps + 1);
    return ch.FadeStep;
}

// Affects sounds started from now on and returns the old value. The mask wraps rather than clamps,
// so 256 becomes 0.
int Set_Sample_Volume(int volume)
{
    int old = SampleVolume;
    SampleVolume = volume & 255;
    return old;
}

// Unlike the sample volume, this reaches streams already playing, and replaces the scale their
// fades use.
int Set_Score_Volume(int volume)
{
    int old = ScoreVolume;
    ScoreVolume = volume & 255;
    Guard guard(Lock());
    for (SoundChannel& ch : SoundChannels) {
        if (!ch.IsActive || !ch.IsStream) continue;
        ch.VolumeScale = ScoreVolume;
        Audio_Set_Volume(ch.Buffer, Sound_Attenuation(ch.Volume, ScoreVolume));
    }
    return old;
}

void Service_Sound()
{
    if (SoundState != 1) return;
    // Reads and clears the mark in one step, so a loss reported while the callback runs is kept
    // for the next call.
    if (LostBufferPending.exchange(false) && LostBufferCallback != nullptr) LostBufferCallback();
    Sound_Timer_Callback();
    for (int i = 0; i < SOUND_CHANNELS; ++i) {
        SoundChannel& ch = SoundChannels[i];
        std::unique_lock<std::recursive_mutex> guard(Lock());
        if (ch.IsPreloading) {
            // The lock is given up during the preload, and around the stream callback below, so
            // that refills go on meanwhile. This works only if the caller does not hold Sound_Lock
            // itself.
            guard.unlock();
            Preload_File_Stream(i);
        } else if (ch.IsActive && ch.FadeStep != 0 && ch.Volume == 0) {
            Stop_Sample(i);
        } else if (ch.IsActive && ch.Callback != nullptr) {
            if (ch.Queued == nullptr || (ch.File != -1 && ch.BlocksReady < 13)) {
                SoundStreamCallback callback = ch.Callback;
                guard.unlock();
                bool more = callback(static_cast<int16_t>(i), &ch.BlockIndex, &ch.Queued, &ch.QueuedSize);
                guard.lock();
                // No further calls are made, but blocks already in the ring are still queued and
                // played.
                if (!more) ch.Callback = nullptr;
            }
        } else if (!ch.IsActive && ch.File != -1) {
            Sound_Close_File(ch.File);
            ch.File = -1;
        }
    }
}

// Restores up to three times until the buffer no longer reports itself lost; another error also
// counts as not lost. The callback runs directly on the calling thread.
bool Restore_Lost_Buffers(AudioBuffer* buffer)
{
    if (LostBufferCallback != nullptr) LostBufferCallback();
    for (int attempt = 0; attempt < 3; ++attempt) {
        Restore_All_Buffers();
        if (buffer == nullptr) return true;
        uint32_t status = 0;
        if (Audio_Get_Status(buffer, &status) != AUDIO_BUFFER_LOST) return true;
    }
    return false;
}

void Restore_All_Buffers()
{
    if (PrimaryBuffer != nullptr) Audio_Restore(PrimaryBuffer);
    for (SoundChannel& ch : SoundChannels) {
        if (ch.Buffer != nullptr) Audio_Restore(ch.Buffer);
    }
}

// Samples from files.

namespace {

// Read_Sample_Data, with -1 for a file that does not hold its header (the
// buffer then holds an empty sound).
int32_t Read_Sample(int handle, void* buffer, int32_t size)
{
    // Nothing is written to the buffer in this case, not even an empty header.
    if (buffer == nullptr || handle == -1 || size <= SAMPLE_HEADER_SIZE) return -1;
    uint8_t raw[SAMPLE_HEADER_SIZE];
    if (Sound_Read_File(handle, raw, SAMPLE_HEADER_SIZE) != SAMPLE_HEADER_SIZE) {
        Write_Sample_Header(buffer, SampleHeader{});
        return -1;
    }
    SampleHeader header{};
    Read_Sample_Header(raw, SAMPLE_HEADER_SIZE, header);
    // Bounded by both the header and the room: a header stating 300 bytes with room for 100 reads
    // 100, and the header written to memory then says 100.
    int32_t want = static_cast<int32_t>(std::min<uint32_t>(header.Size, static_cast<uint32_t>(size - SAMPLE_HEADER_SIZE)));
    int32_t got = Sound_Read_File(handle, static_cast<uint8_t*>(buffer) + SAMPLE_HEADER_SIZE, want);
    // The header in front tells the player what is really there.
    header.Size = static_cast<uint32_t>(std::max(got, 0));
    Write_Sample_Header(buffer, header);
    return got;
}

}  // namespace

int32_t Read_Sample_Data(int handle, void* buffer, int32_t size)
{
    // Callers see 0 both for an empty sound and for a failed read; the difference is kept for
    // Load_Sample.
    return std::max(Read_Sample(handle, buffer, size), 0);
}

// The caller owns the result and gives it back through Free_Sample. Null covers a system that is
// not running as well as a file that cannot be used.
void* Load_Sample(const char* name)
{
    if (SoundState != 1 || name == nullptr || !Sound_File_Exists(name)) return nullptr;
    int handle = Sound_Open_File(name);
    if (handle == -1) return nullptr;
    // Leaves room after the header for as many data bytes as Sound_File_Size reports, so that size
    // is what limits the read.
    int32_t size = Sound_File_Size(handle) + SAMPLE_HEADER_SIZE;
    void* memory = Alloc_Memory(static_cast<size_t>(size));
    // A file that does not hold its header is no sound.
    if (memory != nullptr && Read_Sample(handle, memory, size) < 0) {
        Free_Memory(memory);
        memory = nullptr;
    }
    Sound_Close_File(handle);
    LastSampleSize = size;
    return memory;
}

// Returns the data bytes read, without the header, although the buffer must have room for both.
int32_t Load_Sample_Into_Buffer(const char* name, void* buffer, int32_t size)
{
    if (buffer == nullptr || size == 0 || SoundState != 1 || name == nullptr || !Sound_File_Exists(name)) return 0;
    int handle = Sound_Open_File(name);
    if (handle == -1) return 0;
    int32_t got = Read_Sample_Data(handle, buffer, size);
    Sound_Close_File(handle);
    return got;
}

void Free_Sample(void* sample)
{
    Free_Memory(sample);
}

// Gives the playing time in sixtieths of a second. 88200 bytes of 16-bit mono at 22050 Hz are
// 44100 samples; at 22050 / 60 = 367 a tick, that is 120, or two seconds. A rate below 60 skips
// the last division and returns the sample count.
int32_t Sample_Length(const void* sample)
{
    SampleHeader header{};
    if (!Read_Sample_Header(sample, SAMPLE_HEADER_SIZE, header)) return 0;
    int32_t length = static_cast<int32_t>(std::min<uint32_t>(header.UncompressedSize, INT32_MAX));
    if (header.Flags & SAMPLE_16BIT) length /= 2;
    if (header.Flags & SAMPLE_STEREO) length /= 2;
    int per_tick = header.Rate / 60;
    if (per_tick != 0) length /= per_tick;
    return length;
}

int32_t Last_Sample_Size()
{
    return LastSampleSize;
}
