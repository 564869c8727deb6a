// File streams: a sound file played straight from disk. The file is read in
// blocks of 8,320 bytes into the channel's ring of 16 blocks; the first block
// plays as an ordinary sample and each further block is queued behind it for
// the decoder, so the refill runs on from block to block. Files are read on
// the main thread only (Service_Sound); the refill timer only queues blocks
// already in memory.
#include <algorithm>

#include "library/memory.h"
#include "library/sound.h"
#include "library/soundfile.h"

namespace {

constexpr int32_t RING_BYTES = STREAM_BLOCKS * STREAM_BLOCK_BYTES;
constexpr int PRELOAD_TARGET = STREAM_BLOCKS / 2 + 4;

void Close_Stream_File(SoundChannel& ch)
{
    if (ch.File != -1) Sound_Close_File(ch.File);
    ch.File = -1;
}

struct BusyGuard {
    SoundChannel& Ch;
    explicit BusyGuard(SoundChannel& ch) : Ch(ch)
    {
        Sound_Lock();
        Ch.IsBusy = 1;
    }
    ~BusyGuard()
    {
        Ch.IsBusy = 0;
        Sound_Unlock();
    }
};

}  // namespace

int Play_File_Stream(const char* name, int volume, bool real_time)
{
    if (Sound_System_State() != 1 || name == nullptr || !Sound_File_Exists(name)) return SOUND_NO_CHANNEL;
    int handle = Sound_Open_File(name);
    if (handle == -1) return SOUND_NO_CHANNEL;
    int channel = Get_Free_Channel(255);
    if (channel == SOUND_NO_CHANNEL) {
        Sound_Close_File(handle);
        return SOUND_NO_CHANNEL;
    }
    SoundChannel& ch = SoundChannels[channel];
    // Every channel has a ring of its own, made on its first stream and
    // kept: two streams (one fading out as the next starts) never share
    // blocks.
    if (ch.Ring == nullptr) ch.Ring = static_cast<uint8_t*>(Alloc_Memory(RING_BYTES));
    if (ch.Ring == nullptr) {
        Sound_Close_File(handle);
        return SOUND_NO_CHANNEL;
    }
    {
        BusyGuard busy(ch);
        ch.IsStream = 1;
        ch.BlocksReady = 0;
        ch.LastBlockSize = 0;
        ch.BlockIndex = 0;
        ch.Callback = nullptr;
        ch.IsPreloading = real_time ? 1 : 0;
        ch.Volume = volume;  // 0..255 until play starts
        ch.File = handle;
    }
    Preload_File_Stream(channel);
    return channel;
}

int Play_File_Stream(const char* name, bool real_time)
{
    return Play_File_Stream(name, 255, real_time);
}

void Preload_File_Stream(int channel)
{
    if (channel < 0 || channel >= SOUND_CHANNELS) return;
    SoundChannel& ch = SoundChannels[channel];
    if (ch.Ring == nullptr) return;
    // Real time: two blocks a frame, so that starting music stalls no frame.
    int limit = ch.IsPreloading ? std::min(PRELOAD_TARGET, ch.BlocksReady + 2) : PRELOAD_TARGET;
    bool all_full = true;
    while (ch.BlocksReady < limit && ch.File != -1) {
        int got = Sound_Read_File(ch.File, Stream_Ring_Block(ch, ch.BlocksReady), STREAM_BLOCK_BYTES);
        if (got > 0) {
            Sound_Lock();
            ch.LastBlockSize = got;
            ch.BlocksReady += 1;
            Sound_Unlock();
        }
        if (got < STREAM_BLOCK_BYTES) {
            all_full = false;
            break;
        }
    }
    Sound_Timer_Callback();
    if (all_full && ch.File != -1 && ch.BlocksReady < PRELOAD_TARGET) return;

    // A file without a whole sample header in it plays nothing.
    if (ch.BlocksReady == 0 || (ch.BlocksReady == 1 && ch.LastBlockSize < SAMPLE_HEADER_SIZE)) {
        Stop_Sample(channel);
        Sound_Lock();
        ch.IsPreloading = 0;
        ch.BlocksReady = 0;
        Close_Stream_File(ch);
        Sound_Unlock();
        return;
    }

    int32_t size = ch.BlocksReady == 1 ? ch.LastBlockSize : STREAM_BLOCK_BYTES;
    int saved_volume = SampleVolume;
    SampleVolume = ScoreVolume;
    PassOverFlag = 1;
    Start_Stream_Block(ch.Ring, size, File_Stream_Callback, ch.Volume, channel);
    SampleVolume = saved_volume;
    PassOverFlag = 0;

    Sound_Lock();
    ch.IsPreloading = 0;
    ch.BlocksReady -= 1;  // block 0 plays
    if (ch.BlocksReady == 0) {
        ch.BlockIndex = 0;
        ch.Queued = nullptr;
        ch.QueuedSize = 0;
        ch.LastBlockSize = 0;
        ch.Callback = nullptr;
        Close_Stream_File(ch);
    } else {
        ch.BlocksReady -= 1;  // block 1 is queued
        ch.BlockIndex = 2;
        if (ch.LastBlockSize < STREAM_BLOCK_BYTES) Close_Stream_File(ch);
        ch.Queued = Stream_Ring_Block(ch, 1);
        ch.QueuedSize = ch.BlocksReady == 0 ? ch.LastBlockSize : STREAM_BLOCK_BYTES;
    }
    Sound_Unlock();
}

int Start_Stream_Block(uint8_t* block, int32_t size, SoundStreamCallback callback, int volume, int channel)
{
    if (block == nullptr || size < SAMPLE_HEADER_SIZE || Sound_System_State() != 1) return SOUND_NO_CHANNEL;
    if (channel < 0 || channel >= SOUND_CHANNELS) return SOUND_NO_CHANNEL;
    // The block plays as a sample whose data is what this block holds.
    SampleHeader header{};
    Read_Sample_Header(block, size, header);
    SampleHeader piece = header;
    piece.Size = static_cast<uint32_t>(size - SAMPLE_HEADER_SIZE);
    Write_Sample_Header(block, piece);
    int played = Play_Sample_On_Channel(block, 255, volume, 0, channel);
    Write_Sample_Header(block, header);
    if (played != SOUND_NO_CHANNEL) {
        Sound_Lock();
        SoundChannels[channel].Callback = callback;
        SoundChannels[channel].BlockIndex = 0;
        Sound_Unlock();
    }
    return played;
}

bool File_Stream_Callback(int16_t channel, int16_t*, const uint8_t**, int32_t*)
{
    if (channel < 0 || channel >= SOUND_CHANNELS) return false;
    SoundChannel& ch = SoundChannels[channel];
    if (ch.Ring == nullptr) return false;
    {
        BusyGuard busy(ch);
        Queue_Stream_Block(ch);
    }
    Sound_Timer_Callback();
    int count = 0;
    {
        BusyGuard busy(ch);
        int threshold = StreamLowImpact ? 8 : 13;
        if (ch.BlocksReady < threshold && ch.File != -1) count = STREAM_BLOCKS - 2 - ch.BlocksReady;
    }
    for (int i = 0; i < count; ++i) {
        int file = -1;
        int block = 0;
        {
            // The refill may end the channel between two reads.
            BusyGuard busy(ch);
            if (!ch.IsActive || ch.File == -1) break;
            file = ch.File;
            block = ch.BlockIndex + ch.BlocksReady;
        }
        int got = Sound_Read_File(file, Stream_Ring_Block(ch, block), STREAM_BLOCK_BYTES);
        BusyGuard busy(ch);
        if (got < STREAM_BLOCK_BYTES) Close_Stream_File(ch);
        if (got > 0) {
            ch.BlocksReady += 1;
            ch.LastBlockSize = got;
        }
        if (ch.File == -1) break;
        Sound_Timer_Callback();
    }
    Sound_Timer_Callback();
    BusyGuard busy(ch);
    Queue_Stream_Block(ch);
    Sound_Timer_Callback();
    return ch.BlocksReady > 0;
}
