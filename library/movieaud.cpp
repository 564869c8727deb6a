// The movie's sound: a ring of fixed-size chunks filled a frame at a time on
// the main thread and fed into a looping sound buffer every 16 ms from a
// timer, and the movie clock that follows the sound's position. The two
// threads share the ring through one status word a chunk and nothing else:
// the main thread fills free chunks and marks them filled, the timer plays
// filled chunks and marks them free.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "library/bytes.h"
#include "library/movie.h"
#include "platform/timer.h"

// Sound loaded from the movie goes either straight into the ring or into a pending buffer, from
// which Movie_Copy_Audio later moves it on. Movie_Fill_Audio_Chunk copies one ring chunk at a time
// into a device buffer four chunks long, first to prime it in Movie_Start_Audio, then from the
// timer callback as the play position advances. The handle must go through Movie_Alloc_Audio, then
// Movie_Open_Audio, then Movie_Start_Audio, and playback must stop before anything is released.
// The timer gets no argument, so it finds its movie through CurrentMovie. Movie_Time adds a stored
// offset to the sound position, a tick count or the system clock.
MovieHandle* CurrentMovie = nullptr;

namespace {

// Flags for the whole process, kept beside the Flags of each handle. The tick timer bit exists
// only here, and Movie_Set_Clock reads it to learn whether ticks can be used.
std::atomic<uint32_t> AudioFlags{0};
// True between Movie_Stop_Audio and Movie_Restart_Audio. The callback returns at once while it is
// set, although the timer and the playing flag stay on.
std::atomic<bool> FocusStopped{false};
int TickUsers = 0;
platform::TimerId TickTimer = 0;
std::atomic<int32_t> TickCount{0};
int32_t ClockKind = MOVIE_CLOCK_TIME_OF_DAY;
// Added to the raw clock value by Movie_Time. It only fits the clock in ClockKind, so
// Movie_Set_Clock sets the two together.
int32_t ClockOffset = 0;

void Count_Tick(void*)
{
    TickCount.fetch_add(1);
}

bool Audio_Playing(const MovieHandle* handle)
{
    // Accepts a null handle or null Data, because callers pass CurrentMovie, which is null when
    // nothing plays.
    return handle != nullptr && handle->Data != nullptr && (handle->Data->Audio.Flags & MOVIE_AUDIO_PLAYING);
}

bool Sound_On(const MovieHandle* handle)
{
    // A null Ring also means silence: Movie_Alloc_Audio leaves it null when the configured sizes
    // give no whole chunk.
    return (handle->Config.PlayOptions & MOVIE_PLAY_SOUND) && handle->Data->Audio.Ring != nullptr;
}

// Marks count chunks from the first on (wrapping) as filled.
void Mark_Filled(MovieAudio& audio, int32_t first, int32_t count)
{
    // With 8 chunks, first 6 and count 4 mark chunks 6, 7, 0 and 1. The release store publishes
    // the bytes copied before it, so the timer's acquire load never sees a filled mark ahead of
    // its data.
    for (int32_t i = 0; i < count && i < audio.ChunkCount; ++i) {
        audio.ChunkStatus[(first + i) % audio.ChunkCount].store(1, std::memory_order_release);
    }
}

// Reads a chunk's payload of padded bytes into place and expands it:
// compressed data goes through the scratch buffer. destination holds at
// least output bytes. 0 or an error code.
enum class Coding { Raw, Delta, IMA };

int Load_Payload(MovieHandle* handle, Coding coding, int32_t padded, int32_t compressed, uint8_t* destination,
                 int32_t output)
{
    MovieAudio& audio = handle->Data->Audio;
    // The pad byte is read along with the data, so a raw destination must have room for padded
    // bytes, not just output. Load_Sound checks this before calling.
    if (coding == Coding::Raw) {
        return Movie_Read(handle, destination, padded) == 0 ? MOVIE_OK : MOVIE_READ_FAILED;
    }
    if (padded > audio.ScratchSize) return MOVIE_READ_FAILED;
    if (Movie_Read(handle, audio.Scratch, padded) != 0) return MOVIE_READ_FAILED;
    if (coding == Coding::Delta) {
        // Equal sizes mean the payload was stored without compression, so it is copied as it is.
        if (compressed == output) std::memcpy(destination, audio.Scratch, size_t(output));
        else Decode_Delta_ADPCM(audio.Scratch, compressed, destination, output);
        return MOVIE_OK;
    }
    audio.IMA.Source = audio.Scratch;
    audio.IMA.Destination = destination;
    int32_t made = Decode_IMA_ADPCM(audio.IMA, compressed, output);
    // A short decode is filled up with silence, which is 0 for signed 16-bit samples and the
    // midpoint 0x80 for unsigned 8-bit ones.
    if (made < output) std::memset(destination + made, audio.Bits == 16 ? 0 : 0x80, size_t(output - made));
    return MOVIE_OK;
}

// One sound chunk: straight into the ring when it is the movie's first and
// larger than a frame's share, else into the pending buffer.
int Load_Sound(MovieHandle* handle, Coding coding, int32_t size)
{
    MovieData* data = handle->Data;
    MovieAudio& audio = data->Audio;
    // Payloads take an even number of bytes in the file: a size of 5 reads or skips 6, which
    // leaves the file at the next chunk.
    int32_t padded = (size + 1) & ~1;
    if (!Sound_On(handle)) {
        if (padded == 0) return MOVIE_OK;
        // A silent movie must still move past the payload, or the next read would start inside
        // sound data.
        return Movie_Skip(handle, padded) == 0 ? MOVIE_OK : MOVIE_SKIP_FAILED;
    }
    int32_t compressed = size;
    int32_t output = size;
    if (coding == Coding::Delta) {
        uint8_t header[4];
        // The four header bytes count as part of size. They give the expanded size first, then the
        // compressed size.
        if (size < 4 || Movie_Read(handle, header, 4) != 0) return MOVIE_READ_FAILED;
        output = Get_U16(header, 0);
        compressed = Get_U16(header, 2);
        // The header is already consumed. A size of 1005 pads to 1006, leaving 1002 bytes to read,
        // of which at most 1001 may be compressed data.
        padded -= 4;
        if (compressed > size - 4) return MOVIE_READ_FAILED;
    } else if (coding == Coding::IMA) {
        // Two samples a code byte. A chunk that expands beyond every buffer
        // is refused here, before its size can overflow.
        int64_t expanded = int64_t(size) * audio.Bits / 4;
        // The product is kept in 64 bits and compared before narrowing. A size of 1000 at 16 bits
        // expands to 4000 bytes, at 8 bits to 2000.
        if (expanded > std::max(audio.RingSize, audio.PendingSize)) return MOVIE_READ_FAILED;
        output = int32_t(expanded);
    }
    int32_t test = coding == Coding::Raw ? padded : output;
    // Only the first load may write the ring directly, since nothing in it is waiting to be
    // played. RingUsed closes this path until Movie_Reset_Audio.
    if (test > audio.PendingSize && !audio.RingUsed) {
        // Room for the payload as read: a raw one with its pad byte.
        if ((coding == Coding::Raw ? padded : output) > audio.RingSize) return MOVIE_READ_FAILED;
        int result = Load_Payload(handle, coding, padded, compressed, audio.Ring, output);
        if (result != MOVIE_OK) return result;
        audio.RingUsed = true;
        // A load that fills the ring exactly wraps the write position to 0.
        audio.WritePosition = output % audio.RingSize;
        // Only whole chunks are marked. With 8192-byte chunks, 20000 bytes mark chunks 0 and 1;
        // the last 3616 bytes lie in chunk 2, which stays unmarked until Movie_Copy_Audio
        // completes it.
        Mark_Filled(audio, 0, output / audio.ChunkSize);
        return MOVIE_OK;
    }
    // A frame's share must fit the pending buffer and leave the ring a
    // chunk to play from.
    if (padded > audio.PendingSize || output > audio.PendingSize || output > audio.RingSize - audio.ChunkSize) {
        return MOVIE_READ_FAILED;
    }
    int result = Load_Payload(handle, coding, padded, compressed, audio.Pending, output);
    if (result != MOVIE_OK) return result;
    // The load starts at the front of Pending and replaces the count, so Movie_Copy_Audio must
    // have emptied the buffer before the next sound chunk is loaded.
    audio.PendingCount = output;
    return MOVIE_OK;
}

uint32_t Fill_Due_Limit(const MovieAudio& audio)
{
    return uint32_t(audio.ChunkSize);
}

}  // namespace

int32_t Movie_Audio_Ring_Size(const MovieHandle* handle)
{
    const MovieAudio& audio = handle->Data->Audio;
    int32_t chunk = handle->Config.AudioChunkSize;
    if (chunk <= 0) return 0;
    int32_t size = handle->Config.AudioBufferSize;
    // A configured size of -1 asks for one and a half seconds of sound, so BytesPerSecond must be
    // set before this call.
    if (size == -1) size = (audio.BytesPerSecond / 2 + audio.BytesPerSecond);
    if (size < 0) return 0;
    // Rounded down to whole chunks, so chunk indexes and byte positions wrap together. 66150 bytes
    // with 8192-byte chunks give 8 chunks, or 65536 bytes. The result is 0 if not even one chunk
    // fits.
    return (size / chunk) * chunk;
}

bool Movie_Alloc_Audio(MovieHandle* handle)
{
    MovieData* data = handle->Data;
    MovieAudio& audio = data->Audio;
    const MovieHeader& header = handle->Header;
    bool second = (handle->Config.PlayOptions & MOVIE_PLAY_SECOND_TRACK) != 0;
    audio.Rate = second ? header.SecondRate : header.SoundRate;
    audio.Channels = second ? header.SecondChannels : header.SoundChannels;
    audio.Bits = second ? header.SecondBits : header.SoundBits;
    if (audio.Rate < 1000 || audio.Rate > 48000 || (audio.Channels != 1 && audio.Channels != 2) ||
        (audio.Bits != 8 && audio.Bits != 16)) {
        // A sound track this player cannot play: the movie plays silent.
        handle->Config.PlayOptions &= ~MOVIE_PLAY_SOUND;
        return true;
    }
    audio.BytesPerSecond = audio.Rate * audio.Channels * audio.Bits / 8;
    audio.ChunkSize = handle->Config.AudioChunkSize;
    int32_t ring = Movie_Audio_Ring_Size(handle);
    if (ring <= 0 || audio.ChunkSize <= 0) return true;  // no ring: the sound chunks are skipped
    audio.ChunkCount = ring / audio.ChunkSize;
    audio.RingSize = ring;
    if (handle->Config.AudioBuffer != nullptr) {
        // A buffer supplied by the caller must hold at least RingSize bytes. It stays the
        // caller's, as RingOwned is not set and Movie_Free_Audio leaves it alone.
        audio.Ring = handle->Config.AudioBuffer;
    } else {
        audio.Ring = static_cast<uint8_t*>(std::calloc(size_t(ring), 1));
        if (audio.Ring == nullptr) return false;
        audio.RingOwned = true;
    }
    void* status = std::calloc(size_t(audio.ChunkCount), sizeof(std::atomic<uint16_t>));
    if (status == nullptr) return false;
    audio.ChunkStatus = static_cast<std::atomic<uint16_t>*>(status);
    // calloc gives only raw memory, so each atomic is constructed in place before use.
    for (int32_t i = 0; i < audio.ChunkCount; ++i) new (&audio.ChunkStatus[i]) std::atomic<uint16_t>(0);
    // Two frames of sound plus 100 bytes to spare: 44100 bytes a second at 15 frames a second give
    // 2940 * 2 + 100 = 5980.
    audio.PendingSize = audio.BytesPerSecond / header.FrameRate * 2 + 100;
    audio.Pending = static_cast<uint8_t*>(std::calloc(size_t(audio.PendingSize), 1));
    // The scratch buffer is as large as the larger target, because compressed payloads for the
    // ring and for Pending both pass through it.
    audio.ScratchSize = std::max(audio.RingSize, audio.PendingSize);
    audio.Scratch = static_cast<uint8_t*>(std::calloc(size_t(audio.ScratchSize), 1));
    if (audio.Pending == nullptr || audio.Scratch == nullptr) return false;
    // RingOwned acts as 0 or 1 here, so a caller's ring is not counted.
    data->TotalMemory += audio.RingSize * audio.RingOwned + audio.PendingSize + audio.ScratchSize;
    audio.IMA.BitsPerSample = int16_t(audio.Bits);
    audio.IMA.Channels = int16_t(audio.Channels);
    return true;
}

void Movie_Free_Audio(MovieHandle* handle)
{
    MovieAudio& audio = handle->Data->Audio;
    // Playback must be stopped first, as the callback reads the ring and the status words. Null
    // pointers are fine for free, so this also cleans up after an allocation that failed part way.
    if (audio.RingOwned) std::free(audio.Ring);
    std::free(audio.ChunkStatus);
    std::free(audio.Pending);
    std::free(audio.Scratch);
    audio.Ring = nullptr;
    audio.ChunkStatus = nullptr;
    audio.Pending = nullptr;
    audio.Scratch = nullptr;
}

void Movie_Reset_Audio(MovieHandle* handle)
{
    Movie_Stop_Audio_Playback(handle);
    // The timer is stopped: the ring is the main thread's alone.
    MovieAudio& audio = handle->Data->Audio;
    for (int32_t i = 0; i < audio.ChunkCount; ++i) audio.ChunkStatus[i].store(0);
    audio.WritePosition = 0;
    audio.CurrentChunk = 0;
    audio.NextChunk = audio.ChunkCount > 1 ? 1 : 0;
    audio.ReadPosition = 0;
    audio.PendingCount = 0;
    audio.RingUsed = false;
    audio.FillPosition = 0;
    audio.ChunksPlayed.store(0);
    audio.LastFillPosition.store(0);
    audio.AllLoaded.store(false);
    audio.LoaderBlocked.store(false);
    // The IMA state lives in the handle from one sound chunk to the next, so a fresh start must
    // not inherit it.
    Init_IMA_State(audio.IMA);
}

int Movie_Open_Audio(MovieHandle* handle, void* window)
{
    MovieConfig& config = handle->Config;
    MovieAudio& audio = handle->Data->Audio;
    if (config.AudioRate == -1) {
        int32_t rate = audio.Rate;
        if (config.FrameRate != handle->Header.FrameRate && handle->Header.FrameRate != 0) {
            // The sample rate is scaled with the playing speed to keep sound and pictures
            // together: 22050 Hz in a 15-frame movie played at 30 frames becomes 44100 Hz.
            rate = rate * config.FrameRate / handle->Header.FrameRate;
        }
        config.AudioRate = rate;
    }
    if (config.SoundObject == nullptr) {
        platform::AudioDevice* device = nullptr;
        if (platform::Audio_Create_Device(&device) != platform::AUDIO_OK) return -1;
        if (platform::Audio_Set_Cooperative_Level(device, window, 3) != platform::AUDIO_OK) {
            platform::Audio_Release_Device(device);
            return -1;
        }
        config.SoundObject = device;
        // MadeObject and MadePrimary record what was created here. Movie_Close_Audio releases only
        // those, never objects that the caller put in the config.
        audio.MadeObject = true;
    }
    if (config.PrimaryBuffer == nullptr) {
        platform::AudioBufferDesc desc{platform::AUDIO_PRIMARY_BUFFER | platform::AUDIO_CONTROL_VOLUME, 0, nullptr};
        platform::AudioBuffer* primary = nullptr;
        platform::AudioFormat format{1, 2, uint32_t(config.AudioRate), uint32_t(config.AudioRate) * 4, 4, 16};
        if (platform::Audio_Create_Buffer(config.SoundObject, desc, &primary) != platform::AUDIO_OK ||
            platform::Audio_Set_Format(primary, format) != platform::AUDIO_OK) {
            if (primary != nullptr) platform::Audio_Release_Buffer(primary);
            // A device made by this call is undone when the primary buffer fails, so the config is
            // not left holding it. A device from the caller is kept.
            if (audio.MadeObject) {
                platform::Audio_Release_Device(config.SoundObject);
                config.SoundObject = nullptr;
                audio.MadeObject = false;
            }
            return -1;
        }
        config.PrimaryBuffer = primary;
        audio.MadePrimary = true;
    }
    audio.Flags |= MOVIE_AUDIO_OPENED;
    AudioFlags.fetch_or(MOVIE_AUDIO_OPENED);
    return 0;
}

void Movie_Close_Audio(MovieHandle* handle)
{
    MovieConfig& config = handle->Config;
    MovieAudio& audio = handle->Data->Audio;
    // Stopping comes first, because it still uses the primary buffer and ends the timer that reads
    // both buffers.
    Movie_Stop_Audio_Playback(handle);
    if (audio.MadePrimary && config.PrimaryBuffer != nullptr) {
        platform::Audio_Release_Buffer(config.PrimaryBuffer);
        config.PrimaryBuffer = nullptr;
    }
    if (audio.MadeObject && config.SoundObject != nullptr) {
        platform::Audio_Release_Device(config.SoundObject);
        config.SoundObject = nullptr;
    }
    audio.MadePrimary = false;
    audio.MadeObject = false;
    audio.Flags &= ~MOVIE_AUDIO_OPENED;
    AudioFlags.fetch_and(~MOVIE_AUDIO_OPENED);
}

int Movie_Start_Audio(MovieHandle* handle)
{
    MovieData* data = handle->Data;
    MovieAudio& audio = data->Audio;
    MovieConfig& config = handle->Config;
    if (audio.Flags & MOVIE_AUDIO_PLAYING) return -1;
    if (audio.Ring == nullptr || config.SoundObject == nullptr || config.PrimaryBuffer == nullptr) return -1;
    CurrentMovie = handle;
    if (audio.Secondary != nullptr) platform::Audio_Release_Buffer(audio.Secondary);
    audio.Secondary = nullptr;
    uint16_t align = uint16_t(audio.Channels * audio.Bits / 8);
    audio.Format = {1, uint16_t(audio.Channels), uint32_t(config.AudioRate), uint32_t(config.AudioRate) * align, align,
                    uint16_t(audio.Bits)};
    // Four chunks give the writer room to stay ahead of the play position. FillPosition moves in
    // whole chunks, so it lands exactly on the end and wraps to 0.
    audio.SecondarySize = uint32_t(audio.ChunkSize) * 4;
    platform::AudioBufferDesc desc{platform::AUDIO_CONTROL_VOLUME, audio.SecondarySize, &audio.Format};
    if (platform::Audio_Create_Buffer(config.SoundObject, desc, &audio.Secondary) != platform::AUDIO_OK) {
        audio.Secondary = nullptr;
        return -1;
    }
    platform::Audio_Stop(config.PrimaryBuffer);
    platform::Audio_Set_Format(config.PrimaryBuffer, audio.Format);
    if (platform::Audio_Play(config.PrimaryBuffer, true) != platform::AUDIO_OK) return -1;
    audio.FillPosition = 0;
    audio.ChunksPlayed.store(0);
    audio.LastFillPosition.store(0);
    // Two chunks are filled before playing starts. With 8192-byte chunks the next fill goes to
    // 16384 and falls due once play reaches 8192, leaving about a chunk's time to do it.
    Movie_Fill_Audio_Chunk(handle);
    Movie_Fill_Audio_Chunk(handle);
    platform::Audio_Set_Position(audio.Secondary, 0);
    if (platform::Audio_Play(audio.Secondary, true) != platform::AUDIO_OK) return -1;
    int32_t volume = std::clamp(config.Volume, 0, 255);
    // Maps volume 0 to 255 onto an attenuation: 255 gives -3, 128 gives -500 and 0 gives -1000.
    platform::Audio_Set_Volume(audio.Secondary, -(((32768 - volume * 128) * 1000) >> 15));
    // Started last, after the buffer is primed and playing, so the callback cannot fill at the
    // same time as the two calls above.
    audio.Timer = platform::Timer_Start(16, Movie_Audio_Callback, nullptr);
    audio.Flags |= MOVIE_AUDIO_PLAYING;
    AudioFlags.fetch_or(MOVIE_AUDIO_PLAYING);
    return 0;
}

void Movie_Stop_Audio_Playback(MovieHandle* handle)
{
    MovieAudio& audio = handle->Data->Audio;
    if (audio.Flags & MOVIE_AUDIO_PLAYING) {
        if (handle->Config.PrimaryBuffer != nullptr) platform::Audio_Stop(handle->Config.PrimaryBuffer);
    }
    // Once the timer is stopped its callback no longer runs, so the buffer
    // can go (also one left by a start that failed half way).
    if (audio.Timer != 0) platform::Timer_Stop(audio.Timer);
    audio.Timer = 0;
    if (audio.Secondary != nullptr) {
        platform::Audio_Stop(audio.Secondary);
        platform::Audio_Release_Buffer(audio.Secondary);
        audio.Secondary = nullptr;
    }
    audio.Flags &= ~MOVIE_AUDIO_PLAYING;
    AudioFlags.fetch_and(~MOVIE_AUDIO_PLAYING);
    FocusStopped.store(false);
    // Another handle may have become current since, and its pointer must survive this stop.
    if (CurrentMovie == handle) CurrentMovie = nullptr;
}

void Movie_Audio_Callback(void*)
{
    MovieHandle* handle = CurrentMovie;
    if (FocusStopped.load() || handle == nullptr || handle->Data == nullptr) return;
    MovieAudio& audio = handle->Data->Audio;
    if (audio.Secondary == nullptr) return;
    uint32_t play = 0;
    uint32_t write = 0;
    uint32_t primary_status = 0;
    platform::AudioResult position = platform::Audio_Get_Position(audio.Secondary, &play, &write);
    platform::AudioResult status = platform::Audio_Get_Status(handle->Config.PrimaryBuffer, &primary_status);
    bool lost = position == platform::AUDIO_BUFFER_LOST || status == platform::AUDIO_BUFFER_LOST ||
                (primary_status & platform::AUDIO_STATUS_LOST);
    bool due = false;
    if (lost) {
        platform::Audio_Restore(handle->Config.PrimaryBuffer);
        platform::Audio_Restore(audio.Secondary);
        platform::Audio_Stop(audio.Secondary);
        platform::Audio_Set_Position(audio.Secondary, 0);
        // A restored buffer has lost its contents, so filling starts again at the front. The chunk
        // is written before the play calls below. ChunksPlayed is kept, so the clock does not
        // start over.
        audio.FillPosition = 0;
        audio.LastFillPosition.store(0);
        due = true;
    } else if (position == platform::AUDIO_OK) {
        uint32_t chunk = Fill_Due_Limit(audio);
        // A chunk is due when play is inside the one just before FillPosition. For FillPosition 0
        // that is the last chunk: with 8192-byte chunks, play from 24576 on. Filling earlier could
        // overwrite sound not yet heard.
        due = (play < audio.FillPosition && audio.FillPosition - play <= chunk) ||
              (audio.FillPosition == 0 && play >= audio.SecondarySize - chunk);
    }
    if (due) Movie_Fill_Audio_Chunk(handle);
    if (lost) {
        platform::Audio_Play(handle->Config.PrimaryBuffer, true);
        platform::Audio_Play(audio.Secondary, true);
    }
}

int Movie_Fill_Audio_Chunk(MovieHandle* handle)
{
    MovieData* data = handle->Data;
    MovieAudio& audio = data->Audio;
    void* part1 = nullptr;
    void* part2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    // Runs on the timer thread during playback, and on the main thread only while the callback is
    // not started or is held off by FocusStopped. Returns 1 when the ring moved on to a new chunk,
    // 0 when it did not.
    if (platform::Audio_Lock(audio.Secondary, audio.FillPosition, uint32_t(audio.ChunkSize), &part1, &size1, &part2,
                             &size2, 0) != platform::AUDIO_OK) {
        return 0;
    }
    uint32_t primary_status = 0;
    platform::Audio_Get_Status(handle->Config.PrimaryBuffer, &primary_status);
    if (primary_status & platform::AUDIO_STATUS_LOST) {
        // Not left locked: the restore that follows needs the buffer free.
        platform::Audio_Unlock(audio.Secondary, part1, size1, part2, size2);
        return 0;
    }
    const uint8_t* source = audio.Ring + audio.ReadPosition;
    std::memcpy(part1, source, std::min<uint32_t>(size1, uint32_t(audio.ChunkSize)));
    // A lock may come back in two parts when the range wraps. The second part continues the source
    // where the first ended.
    if (part2 != nullptr && size1 < uint32_t(audio.ChunkSize)) {
        std::memcpy(part2, source + size1, std::min<uint32_t>(size2, uint32_t(audio.ChunkSize) - size1));
    }
    platform::Audio_Unlock(audio.Secondary, part1, size1, part2, size2);
    audio.LastFillPosition.store(audio.FillPosition);
    audio.FillPosition += uint32_t(audio.ChunkSize);
    if (audio.FillPosition >= audio.SecondarySize) audio.FillPosition = 0;

    int32_t next = (audio.CurrentChunk + 1) % audio.ChunkCount;
    // The current chunk is given up only when the next is filled. Otherwise CurrentChunk and
    // ReadPosition stay, and the same chunk is copied again at the next fill, so the sound repeats
    // instead of running into unfinished data.
    if (audio.ChunkStatus[next].load(std::memory_order_acquire) != 1) {
        audio.Underruns.fetch_add(1);
        // DrawOptions is a plain integer in the config, so atomic_ref is used to clear the bit in
        // one step from the timer thread.
        std::atomic_ref<int32_t>(handle->Config.DrawOptions).fetch_and(~MOVIE_DRAW_NO_DROP);
        // The clock waits for sound still to come, but runs on once no more
        // can come: after the last frame or the end of loading (a file cut
        // short, a damaged chunk), or while the loader waits for the
        // pictures (whose turn would otherwise never come).
        if (audio.AllLoaded.load() || audio.LoaderBlocked.load()) audio.ChunksPlayed.fetch_add(1);
        return 0;
    }
    // Freed only after the copy above. The release store pairs with the acquire load in
    // Movie_Copy_Audio, so the main thread cannot overwrite bytes still being read.
    audio.ChunkStatus[audio.CurrentChunk].store(0, std::memory_order_release);
    audio.CurrentChunk = next;
    audio.NextChunk = (next + 1) % audio.ChunkCount;
    audio.ReadPosition = next * audio.ChunkSize;
    audio.ChunksPlayed.fetch_add(1);
    return 1;
}

void Movie_Stop_Audio()
{
    MovieHandle* handle = CurrentMovie;
    if (!Audio_Playing(handle) || FocusStopped.load()) return;
    if (handle->Data->Audio.Secondary != nullptr) platform::Audio_Stop(handle->Data->Audio.Secondary);
    // The playing flag, the timer and the device buffer all stay, so Movie_Restart_Audio can go on
    // from the same ring chunk.
    FocusStopped.store(true);
}

void Movie_Restart_Audio()
{
    MovieHandle* handle = CurrentMovie;
    if (!FocusStopped.load() || !Audio_Playing(handle)) return;
    MovieAudio& audio = handle->Data->Audio;
    platform::Audio_Set_Position(audio.Secondary, 0);
    audio.FillPosition = 0;
    audio.LastFillPosition.store(0);
    // One chunk is enough here: FillPosition is then one chunk ahead of play at 0, which already
    // counts as due, so the next callback adds the second.
    Movie_Fill_Audio_Chunk(handle);
    platform::Audio_Play(audio.Secondary, true);
    // Cleared last, which keeps the callback out while this thread moves the positions and fills
    // the buffer.
    FocusStopped.store(false);
}

int Movie_Load_Raw_Audio(MovieHandle* handle, int32_t size)
{
    return Load_Sound(handle, Coding::Raw, size);
}

int Movie_Load_Delta_Audio(MovieHandle* handle, int32_t size)
{
    return Load_Sound(handle, Coding::Delta, size);
}

int Movie_Load_IMA_Audio(MovieHandle* handle, int32_t size)
{
    return Load_Sound(handle, Coding::IMA, size);
}

int Movie_Copy_Audio(MovieHandle* handle)
{
    MovieAudio& audio = handle->Data->Audio;
    if (!Sound_On(handle) || audio.PendingCount == 0) return MOVIE_OK;
    // The chunk in which writing will stop. A single subtraction is enough for the wrap, because
    // Load_Sound limits a pending load to the ring size less one chunk.
    int32_t end = (audio.WritePosition + audio.PendingCount) / audio.ChunkSize;
    if (end >= audio.ChunkCount) end -= audio.ChunkCount;
    // Filled chunks form one run ahead of the player, so if the end chunk is free, those before it
    // are too. When it is still filled, nothing has been changed and the call can be repeated
    // later with the same pending data.
    if (audio.ChunkStatus[end].load(std::memory_order_acquire) == 1) return MOVIE_AUDIO_FULL;
    int32_t first = std::min(audio.PendingCount, audio.RingSize - audio.WritePosition);
    std::memcpy(audio.Ring + audio.WritePosition, audio.Pending, size_t(first));
    // Copies what passed the ring's end to its front, or zero bytes when nothing wrapped.
    std::memcpy(audio.Ring, audio.Pending + first, size_t(audio.PendingCount - first));
    int32_t first_chunk = audio.WritePosition / audio.ChunkSize;
    // The end chunk is only partly written and stays unmarked. Writing 5000 bytes at 20000 with
    // 8192-byte chunks ends in chunk 3 and marks just chunk 2. Data that stays within one chunk
    // marks none.
    Mark_Filled(audio, first_chunk, (end - first_chunk + audio.ChunkCount) % audio.ChunkCount);
    audio.WritePosition = (audio.WritePosition + audio.PendingCount) % audio.RingSize;
    audio.PendingCount = 0;
    audio.RingUsed = true;
    return MOVIE_OK;
}

void Movie_Start_Tick_Timer()
{
    // Starts are counted, so each needs a matching Movie_Release_Tick_Timer, and the last release
    // stops the timer. If the timer fails to start, the flag stays clear and Movie_Set_Clock falls
    // back to the time of day.
    if (TickUsers++ == 0) {
        TickTimer = platform::Timer_Start(16, Count_Tick, nullptr);
        if (TickTimer != 0) AudioFlags.fetch_or(MOVIE_AUDIO_TICK_TIMER);
    }
}

void Movie_Release_Tick_Timer()
{
    if (TickUsers == 0) return;
    if (--TickUsers == 0 && TickTimer != 0) {
        platform::Timer_Stop(TickTimer);
        TickTimer = 0;
        AudioFlags.fetch_and(~MOVIE_AUDIO_TICK_TIMER);
    }
}

namespace {

int32_t Raw_Time(MovieHandle* handle, int32_t kind)
{
    if (kind == MOVIE_CLOCK_TICKS) return TickCount.load();
    if (kind == MOVIE_CLOCK_AUDIO && Audio_Playing(handle)) {
        MovieAudio& audio = handle->Data->Audio;
        // ChunksPlayed counts chunks handed to the device, which run ahead of what is heard. The
        // play position below corrects this to a finer value; a constant lead does no harm, since
        // Movie_Set_Clock takes it into the offset.
        int64_t bytes = int64_t(audio.ChunksPlayed.load()) * audio.ChunkSize;
        uint32_t play = 0;
        uint32_t write = 0;
        if (audio.Secondary != nullptr &&
            platform::Audio_Get_Position(audio.Secondary, &play, &write) == platform::AUDIO_OK) {
            uint32_t last = audio.LastFillPosition.load();
            // Play is measured from the start of the last fill and is usually negative, as that
            // chunk is not yet reached. After a fill at 0, play may still be in the buffer's last
            // chunk, so the buffer size is subtracted: 30000 in a 32768-byte buffer counts as
            // -2768.
            if (last != 0) bytes += int64_t(play) - int64_t(last);
            else if (play >= audio.SecondarySize - uint32_t(audio.ChunkSize)) bytes += int64_t(play) - audio.SecondarySize;
            else bytes += play;
        } else {
            bytes = int64_t(audio.ChunksPlayed.load() - 1) * audio.ChunkSize;
        }
        int64_t samples = bytes / audio.Channels / (audio.Bits / 8);
        // Time is in sixtieths of a second: 22050 samples at 22050 Hz give 60. The playing rate is
        // used, not the track's own, so a changed movie speed is included.
        return int32_t(samples * 60 / handle->Config.AudioRate);
    }
    return int32_t(uint64_t(platform::Clock_Milliseconds()) * 60 / 1000);
}

}  // namespace

void Movie_Set_Clock(MovieHandle* handle, int32_t time, int32_t kind)
{
    bool audio = Audio_Playing(handle);
    bool ticks = (AudioFlags.load() & MOVIE_AUDIO_TICK_TIMER) != 0;
    if (kind == MOVIE_CLOCK_BEST) kind = audio ? MOVIE_CLOCK_AUDIO : ticks ? MOVIE_CLOCK_TICKS : MOVIE_CLOCK_TIME_OF_DAY;
    // The order of these tests matters, as each fallback feeds the next: sound that is not playing
    // becomes ticks, and ticks without a timer become the time of day.
    if (kind == MOVIE_CLOCK_AUDIO && !audio) kind = MOVIE_CLOCK_TICKS;
    if (kind == MOVIE_CLOCK_TICKS && !ticks) kind = MOVIE_CLOCK_TIME_OF_DAY;
    if (kind != MOVIE_CLOCK_AUDIO && kind != MOVIE_CLOCK_TICKS) kind = MOVIE_CLOCK_TIME_OF_DAY;
    ClockKind = kind;
    // Makes Movie_Time return the given time right now. With a raw value of 500 and time 0 the
    // offset is -500, and at raw 560 the movie time is 60.
    ClockOffset = time - Raw_Time(handle, kind);
}

int32_t Movie_Time(MovieHandle* handle)
{
    // Raw_Time leaves the sound clock by itself once playback stops, but the offset stays as it
    // was, so the clock has to be set again after starting or stopping sound.
    return Raw_Time(handle, ClockKind) + ClockOffset;
}

int32_t Movie_Clock_Kind()
{
    return ClockKind;
}
