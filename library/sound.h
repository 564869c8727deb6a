// The sound system: five playback channels on the sound device, each a
// looping 32 KB buffer refilled 8 KB at a time just ahead of its play cursor,
// from a sample in memory (effects, speech) or from a sound file streamed
// from disk through a ring of file blocks (music). A 25 ms timer runs the
// refill; the game's per-frame Service_Sound runs it too and reads the
// streams' files. One recursive lock, the sound lock, guards every channel
// field the refill reads.
// Asks of its caller: Service_Sound once a frame (it reads the streams' files
// through library/soundfile.h); a sample in memory kept while a channel plays
// it.
#pragma once

#include <cstdint>

#include "library/sounddec.h"
#include "platform/audio.h"

constexpr int SOUND_CHANNELS = 5;
constexpr int32_t SOUND_BUFFER_BYTES = 32768;
constexpr int32_t SOUND_PIECE_BYTES = 8192;  // one refill
constexpr int32_t STREAM_BLOCK_BYTES = 8320;
constexpr int STREAM_BLOCKS = 16;
// "No channel": what a play start that started nothing returns.
constexpr int SOUND_NO_CHANNEL = -1;

// A stream's callback, run by Service_Sound: (channel, its block index, its
// queued block, its queued size); false once no block is ready any more.
using SoundStreamCallback = bool (*)(int16_t channel, int16_t* block_index, const uint8_t** queued,
                                     int32_t* queued_size);

struct SoundChannel {
    int32_t IsActive;      // the buffer plays
    int32_t IsPreloading;  // a stream still reads its first blocks; nothing plays yet
    int32_t IsBusy;        // being started or served: the refill leaves it alone
    int32_t IsStream;      // last given a file stream (kept until the channel is taken again)
    const uint8_t* Sample; // the sample playing, header included
    int32_t SampleSize;    // data size + 12
    platform::AudioBuffer* Buffer;
    int32_t Rate;
    int32_t BitsFlag;      // SAMPLE_16BIT or 0
    int32_t Stereo;
    int32_t WriteOffset;   // where the next 8 KB go
    int32_t MoreData;      // the decoder has not run out
    int32_t OnePiece;      // the whole sample fitted in the first 8 KB
    const uint8_t* Source; // decoder cursor and the bytes left at it
    int32_t Remaining;
    int32_t Priority;
    int16_t Handle;        // the channel's number, set when play starts
    int32_t Volume;        // 0..32,640: the volume 0..255 given at play, x 128
    int32_t VolumeScale;   // the sample or music volume it started under
    int32_t FadeStep;      // taken off Volume each refill pass; 0 no fade
    uint8_t Compression;
    int16_t IsRunning;     // filled and kept filled
    SoundStreamCallback Callback;
    const uint8_t* Queued; // the next source block of the decoder
    int32_t QueuedSize;
    int16_t BlockIndex;    // stream: the next ring block to queue (modulo 16)
    int32_t BlocksReady;   // stream: ring blocks read and not yet queued
    int32_t LastBlockSize; // stream: bytes of the last block read
    int32_t File;          // stream: file handle, -1 none
    uint8_t* Ring;         // stream: the channel's ring of 16 file blocks
    IMAState IMA;
};

extern SoundChannel SoundChannels[SOUND_CHANNELS];

// 0..255: scales every sample started from now on.
extern int SampleVolume;
// 0..255: the volume of file streams.
extern int ScoreVolume;
// Set by the game while its own animations run: streams read less often.
extern int16_t StreamLowImpact;
// Both 1 once sound has started.
extern int16_t SoundDeviceAvailable;
extern int16_t DigitalSoundAvailable;
// Called when the device reports a lost buffer; the window layer installs
// the game's focus-loss handler, which stops all sound. Always called on the
// main thread: a loss the refill timer meets is passed on by the next
// Service_Sound.
extern void (*LostBufferCallback)();

// Start and stop.
bool Init_Sound(void* window, int bits_per_sample, bool stereo, int rate, int reserved);
void Shutdown_Sound();
int Sound_System_State();  // -1 not started, 1 running
bool Set_Primary_Sound_Format();
bool Restart_Primary_Buffer(bool force);
void Stop_All_Sound();
// The device and primary buffer, for the movie player; null when not running.
platform::AudioDevice* Sound_Device();
platform::AudioBuffer* Sound_Primary_Buffer();

// Samples in memory. The play routines return the channel, or
// SOUND_NO_CHANNEL when nothing was started; a format the device refuses
// starts nothing and leaves the channel as it was.
int Play_Sample(const void* sample, int priority, int volume, int pan);
int Play_Sample_On_Channel(const void* sample, int priority, int volume, int pan, int channel);
int Get_Free_Channel(int priority);
void Stop_Sample(int channel);
void Stop_Sample_Data(const void* sample);
bool Sample_Status(int channel);
bool Is_Sample_Playing(const void* sample);
// Returns the volume taken off each refill pass (0 when stopped at once or
// when the channel does not play).
int Fade_Out_Channel(int channel, int steps);
int Set_Sample_Volume(int volume);
int Set_Score_Volume(int volume);

// Null also for a file that does not hold its 12-byte header.
void* Load_Sample(const char* name);
int32_t Load_Sample_Into_Buffer(const char* name, void* buffer, int32_t size);
// Reads a sample from an open sound file (soundfile.h) into the buffer; the
// header placed in front gives the data size actually read. A file that does
// not hold its header leaves an empty sound (a zero header) and gives 0.
int32_t Read_Sample_Data(int handle, void* buffer, int32_t size);
void Free_Sample(void* sample);
// Playing time in 1/60 s, from the header alone.
int32_t Sample_Length(const void* sample);
// The size of the last sample Load_Sample read.
int32_t Last_Sample_Size();

// File streams.
int Play_File_Stream(const char* name, int volume, bool real_time);
int Play_File_Stream(const char* name, bool real_time);
void Preload_File_Stream(int channel);
int Start_Stream_Block(uint8_t* block, int32_t size, SoundStreamCallback callback, int volume, int channel);
bool File_Stream_Callback(int16_t channel, int16_t* block_index, const uint8_t** queued, int32_t* queued_size);

// Per-frame upkeep.
void Service_Sound();

// The refill timer can be killed and made again; and in its place a
// maintenance thread can run the refill every SOUND_TIMER_PERIOD ms (on the
// active clock) until Shutdown_Sound stops it. The game uses neither.
constexpr unsigned SOUND_TIMER_PERIOD = 25;
void Kill_Sound_Timer();
// Kills a running timer first; false when sound is not running or the timer
// cannot be started.
bool Restart_Sound_Timer();
// False when sound is not running, the thread runs already, or it cannot be
// started. It runs at the normal priority of the program's threads.
bool Start_Sound_Thread();

// Inside the system.
// Set while a stream's first block starts; see Get_Free_Channel.
extern int PassOverFlag;
// Ring block b (modulo 16) of a stream channel.
uint8_t* Stream_Ring_Block(const SoundChannel& ch, int block);
// Moves the next ready ring block into the decoder's queue when the queue is
// empty (sound lock held).
void Queue_Stream_Block(SoundChannel& ch);
void Sound_Timer_Callback(void* user = nullptr);
// Sets the maintenance thread's stop flag and waits for it to end.
void Stop_Sound_Thread();
void Refill_Channels();
bool Restore_Lost_Buffers(platform::AudioBuffer* buffer);
void Restore_All_Buffers();
void Sound_Warning_Box(const char* text);
void Init_Sound_Globals();
// The sound lock (recursive).
void Sound_Lock();
void Sound_Unlock();
// The DirectSound-style volume of a channel volume (0..32,640) under a
// scale 0..255: -(((32768 - (volume >> 8) x scale) x 1000) >> 15).
int32_t Sound_Attenuation(int32_t volume, int scale);
