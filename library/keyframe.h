// Keyframe shape files: frames of one size, some stored whole (LCW), the
// others as XOR deltas against the frame before or against an LCW image,
// and the frame cache that keeps each decoded frame once per run.
//
//   header (14 bytes): u16 frame count, u16 (cache mark once registered),
//   u16 (cache id once registered), u16 width, u16 height, u16, u16 flags
//   (1: a 768-byte palette follows the frame table)
//   frame table: (count + 2) entries of two u32: offset | kind << 24, and a
//   second word (the LCW image of a key-delta frame, or the key-delta frame
//   a delta frame's chain starts from)
//
// Offsets count as if there were no palette.
// Asks of its caller: nothing; the files decoded stay in memory while their
// frames are cached.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int KEYFRAME_HEADER_SIZE = 14;
constexpr uint16_t KEYFRAME_CACHE_MARK = 0xDDD5;
constexpr uint8_t KEYFRAME_KEY = 0x80;
constexpr uint8_t KEYFRAME_DELTA = 0x20;
constexpr uint8_t KEYFRAME_KEY_DELTA = 0x40;  // what writers store; readers test the other two bits
constexpr int32_t KEYFRAME_MAIN_POOL_SIZE = 8000000;
constexpr int32_t KEYFRAME_POOL_GROWTH = 2000000;
constexpr int32_t KEYFRAME_TEMPORARY_POOL_SIZE = 8000000;
constexpr int32_t KEYFRAME_NEARLY_FULL = 10000;
constexpr int KEYFRAME_PERMANENT_IDS = 1000;
constexpr int KEYFRAME_TOTAL_IDS = 1500;

// A frame in the cache; the line classes follow it, then the pixels.
struct KeyframeRecord {
    int32_t LineFlags;  // the blitter flags the line classes were built for; -1 none yet
    int32_t DataOffset;  // the pixels, from the base of the record's pool
    int32_t InTemporaryPool;  // 0 main, 1 temporary, 2 the overflow record (not cached)
    uint8_t* Line_Classes() { return reinterpret_cast<uint8_t*>(this + 1); }
};
static_assert(sizeof(KeyframeRecord) == 12);

extern bool KeyframeCacheOn;
extern bool UseTemporaryKeyframes;

// Turns the cache on when the machine has more than 16 MB.
bool Check_Physical_Memory();
bool Check_Physical_Memory(uint64_t total_bytes);

// Decodes one frame of a file of file_size bytes. With the cache on the
// answer is the frame's KeyframeRecord; with it off, the destination (of
// destination_size bytes), which then holds width x height pixels. Null for a
// bad argument, a file whose header, frame table or data do not lie within
// it, a frame larger than the destination or than 65,535 bytes, or a corrupt
// frame.
void* Decode_Keyframe(void* file, size_t file_size, int frame, void* destination, int32_t destination_size);
// The pixels of what Decode_Keyframe returned.
void* Keyframe_Cache_Address(void* record);
// Grows the main pool between frames when it is nearly full.
void Grow_Keyframe_Cache();
// Forgets the frames of the current theater's files.
void Release_Temporary_Keyframes();
// Frees both pools and every frame table, and sets the ids back (the end of
// the run; tests).
void Reset_Keyframe_Cache();

int Keyframe_Count(void const* file);
int Keyframe_Word_2(void const* file);
int Keyframe_Word_4(void const* file);
int Keyframe_Width(void const* file);
int Keyframe_Height(void const* file);
// Copies the 768-byte palette of a file of file_size bytes; false when it has
// none or is too short to hold it.
bool Keyframe_Palette(void const* file, size_t file_size, void* destination);
int32_t Last_Keyframe_Size();

// For tests and the memory report: the pools' sizes and what is left.
struct KeyframeCacheState {
    int32_t MainSize, MainFree, TemporarySize, TemporaryFree;
    bool MainNearlyFull;
    int NextPermanentId, NextTemporaryId;
};
KeyframeCacheState Keyframe_Cache_State();
