#include "library/keyframe.h"
#include "library/bytes.h"

#include <cstring>

#include "library/lcw.h"
#include "library/memory.h"
#include "library/xordelta.h"
#include "platform/cpu.h"

bool KeyframeCacheOn = false;
bool UseTemporaryKeyframes = false;

namespace {

struct Pool {
    uint8_t* Base = nullptr;
    int32_t Size = 0;
    int32_t Next = 0;  // offset of the next free byte
};
Pool MainPool;
Pool TemporaryPool;
bool MainNearlyFull = false;

// A frame that did not fit its pool (or whose file could not be given an
// id) is returned in this record, uncached, until the next decode.
constexpr size_t OVERFLOW_SIZE = sizeof(KeyframeRecord) + 65536 + 4 + 65536;
alignas(4) uint8_t Overflow[OVERFLOW_SIZE];

struct FrameTable {
    uint32_t* Entries = nullptr;  // place of the record in its pool + 1; 0 not cached
    int Count = 0;
    // The file the id was given to: a file that still carries an id given
    // back since (its memory kept over a reset, or an id handed on to
    // another file) is registered afresh rather than read from another's
    // frames.
    const void* Owner = nullptr;
};
FrameTable Tables[KEYFRAME_TOTAL_IDS];
int NextPermanentId = 0;
int NextTemporaryId = KEYFRAME_PERMANENT_IDS;
int32_t LastSize = 0;

int32_t Align4(int32_t value)
{
    return (value + 3) & ~3;
}

Pool& Pool_Of_Id(int id)
{
    return id >= KEYFRAME_PERMANENT_IDS ? TemporaryPool : MainPool;
}

void Free_Table(int id)
{
    Free_Memory(Tables[id].Entries);
    Tables[id] = FrameTable{};
}

// The file's id when it is registered and its table is still there; -1
// otherwise.
int Registered_Id(void const* file, int count)
{
    if (Get_U16(file, 2) != KEYFRAME_CACHE_MARK) return -1;
    int id = Get_U16(file, 4);
    if (id >= KEYFRAME_TOTAL_IDS || Tables[id].Entries == nullptr || Tables[id].Count != count) return -1;
    if (Tables[id].Owner != file) return -1;
    if (id >= KEYFRAME_PERMANENT_IDS ? id >= NextTemporaryId : id >= NextPermanentId) return -1;
    return id;
}

// Gives the file the next id of the kind the switch asks for; -1 when every
// id of that kind is taken (the file then stays uncached).
int Register(void* file, int count)
{
    int id = -1;
    if (UseTemporaryKeyframes) {
        if (NextTemporaryId < KEYFRAME_TOTAL_IDS) id = NextTemporaryId++;
    } else {
        if (NextPermanentId < KEYFRAME_PERMANENT_IDS) id = NextPermanentId++;
    }
    if (id < 0) return -1;
    Free_Table(id);
    Tables[id].Entries = static_cast<uint32_t*>(Alloc_Memory(sizeof(uint32_t) * (static_cast<size_t>(count) + 1), MEM_CLEAR));
    if (Tables[id].Entries == nullptr) return -1;
    Tables[id].Count = count;
    Tables[id].Owner = file;
    Put_U16(file, 2, KEYFRAME_CACHE_MARK);
    Put_U16(file, 4, id);
    return id;
}

void Ensure_Pools()
{
    if (MainPool.Base == nullptr) {
        MainPool.Base = static_cast<uint8_t*>(Alloc_Memory(KEYFRAME_MAIN_POOL_SIZE));
        MainPool.Size = MainPool.Base != nullptr ? KEYFRAME_MAIN_POOL_SIZE : 0;
        MainPool.Next = 0;
    }
    if (TemporaryPool.Base == nullptr) {
        TemporaryPool.Base = static_cast<uint8_t*>(Alloc_Memory(KEYFRAME_TEMPORARY_POOL_SIZE));
        TemporaryPool.Size = TemporaryPool.Base != nullptr ? KEYFRAME_TEMPORARY_POOL_SIZE : 0;
        TemporaryPool.Next = 0;
    }
}

// Where a record of this frame would go in the pool, and its pixels; false
// when it would not fit.
bool Place(const Pool& pool, int height, int size, int32_t& record, int32_t& pixels, int32_t& end)
{
    record = Align4(pool.Next);
    pixels = Align4(record + static_cast<int32_t>(sizeof(KeyframeRecord)) + height);
    end = Align4(pixels + size);
    return pool.Base != nullptr && end <= pool.Size;
}

KeyframeRecord* Fill_Record(uint8_t* base, int32_t record, int32_t pixels, int which, const uint8_t* frame, int size)
{
    auto* r = reinterpret_cast<KeyframeRecord*>(base + record);
    r->LineFlags = -1;
    r->DataOffset = pixels;
    r->InTemporaryPool = which;
    std::memcpy(base + pixels, frame, static_cast<size_t>(size));
    return r;
}

// Decodes frame n into the destination of size bytes (width x height).
bool Decode(const uint8_t* file, size_t file_size, int n, uint8_t* out, int size, size_t palette)
{
    auto entry = [&](int i, uint32_t& first, uint32_t& second) {
        first = Get_U32(file, KEYFRAME_HEADER_SIZE + 8 * static_cast<size_t>(i));
        second = Get_U32(file, KEYFRAME_HEADER_SIZE + 8 * static_cast<size_t>(i) + 4);
    };
    // The data at a stored offset and the bytes left behind it.
    auto data = [&](uint32_t word, const uint8_t*& at, int& left) {
        size_t offset = (word & 0xFFFFFFu) + palette;
        if (offset >= file_size) return false;
        at = file + offset;
        size_t rest = file_size - offset;
        left = rest > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(rest);
        return true;
    };
    uint32_t first = 0;
    uint32_t second = 0;
    entry(n, first, second);
    uint8_t kind = static_cast<uint8_t>(first >> 24);
    const uint8_t* at = nullptr;
    int left = 0;
    if ((kind & KEYFRAME_KEY) != 0) {
        if (!data(first, at, left)) return false;
        int got = LCW_Unpack_Limited(at, out, size, left);
        if (got < 0) return false;
        std::memset(out + got, 0, static_cast<size_t>(size - got));
        LastSize = got;
        return true;
    }
    int k = n;
    if ((kind & KEYFRAME_DELTA) != 0) {
        k = static_cast<int>(second & 0xFFFF);
        if (k >= n) return false;
        entry(k, first, second);
        uint8_t k_kind = static_cast<uint8_t>(first >> 24);
        if ((k_kind & (KEYFRAME_KEY | KEYFRAME_DELTA)) != 0) return false;  // a chain starts at a key-delta frame
    }
    if (!data(second, at, left)) return false;
    int got = LCW_Unpack(at, out, size, left);
    if (got < 0) return false;
    std::memset(out + got, 0, static_cast<size_t>(size - got));
    if (!data(first, at, left) || !XOR_Delta_Apply(out, at, size, left)) return false;
    for (int i = k + 1; i <= n && k != n; ++i) {
        uint32_t f = 0;
        uint32_t s = 0;
        entry(i, f, s);
        if (!data(f, at, left) || !XOR_Delta_Apply(out, at, size, left)) return false;
    }
    LastSize = size;
    return true;
}

}  // namespace

bool Check_Physical_Memory(uint64_t total_bytes)
{
    KeyframeCacheOn = total_bytes > 16u * 1024u * 1024u;
    return KeyframeCacheOn;
}

bool Check_Physical_Memory()
{
    return Check_Physical_Memory(platform::Physical_Memory_Bytes());
}

void* Decode_Keyframe(void* file, size_t file_size, int frame, void* destination, int32_t destination_size)
{
    LastSize = 0;
    if (file == nullptr || destination == nullptr || file_size < KEYFRAME_HEADER_SIZE) return nullptr;
    int count = Keyframe_Count(file);
    if (frame < 0 || frame >= count) return nullptr;
    int width = Keyframe_Width(file);
    int height = Keyframe_Height(file);
    // Two 16-bit fields: their product is taken in 64 bits, where it cannot
    // overflow.
    int64_t area = static_cast<int64_t>(width) * height;
    if (area <= 0 || area > 65535 || area > destination_size) return nullptr;
    int size = static_cast<int>(area);
    size_t palette = (Get_U16(file, 12) & 1) != 0 ? 768 : 0;
    size_t table_end = KEYFRAME_HEADER_SIZE + 8 * (static_cast<size_t>(count) + 2);
    if (file_size < table_end + palette) return nullptr;
    auto* out = static_cast<uint8_t*>(destination);

    int id = -1;
    if (KeyframeCacheOn) {
        Ensure_Pools();
        if (MainPool.Size - MainPool.Next < KEYFRAME_NEARLY_FULL) MainNearlyFull = true;
        id = Registered_Id(file, count);
        if (id < 0) id = Register(file, count);
        if (id >= 0) {
            uint32_t entry = Tables[id].Entries[frame];
            if (entry != 0) return Pool_Of_Id(id).Base + (entry - 1);
        }
    }
    if (!Decode(static_cast<const uint8_t*>(file), file_size, frame, out, size, palette)) {
        LastSize = 0;
        return nullptr;
    }
    if (!KeyframeCacheOn) return destination;

    int32_t record = 0;
    int32_t pixels = 0;
    int32_t end = 0;
    if (id >= 0) {
        Pool& pool = Pool_Of_Id(id);
        if (Place(pool, height, size, record, pixels, end)) {
            KeyframeRecord* r = Fill_Record(pool.Base, record, pixels, id >= KEYFRAME_PERMANENT_IDS ? 1 : 0, out, size);
            Tables[id].Entries[frame] = static_cast<uint32_t>(record) + 1;
            pool.Next = end;
            return r;
        }
        if (&pool == &MainPool) MainNearlyFull = true;
    }
    // No room (or no id): the frame goes out uncached in the overflow record.
    LastSize = 0;
    Pool overflow{Overflow, static_cast<int32_t>(OVERFLOW_SIZE), 0};
    Place(overflow, height, size, record, pixels, end);
    return Fill_Record(Overflow, record, pixels, 2, out, size);
}

void* Keyframe_Cache_Address(void* record)
{
    if (!KeyframeCacheOn || record == nullptr) return record;
    auto* r = static_cast<KeyframeRecord*>(record);
    uint8_t* base = r->InTemporaryPool == 2 ? Overflow : r->InTemporaryPool == 1 ? TemporaryPool.Base : MainPool.Base;
    return base + r->DataOffset;
}

void Grow_Keyframe_Cache()
{
    if (!MainNearlyFull || MainPool.Base == nullptr) return;
    void (*old)() = Memory_Error.exchange(nullptr);
    void* grown = Resize_Memory(MainPool.Base, static_cast<size_t>(MainPool.Size) + KEYFRAME_POOL_GROWTH);
    Memory_Error.store(old);
    if (grown == nullptr) {
        KeyframeCacheOn = false;
        return;
    }
    MainPool.Base = static_cast<uint8_t*>(grown);
    MainPool.Size += KEYFRAME_POOL_GROWTH;
    MainNearlyFull = false;
}

void Release_Temporary_Keyframes()
{
    for (int id = KEYFRAME_PERMANENT_IDS; id < NextTemporaryId; ++id) Free_Table(id);
    TemporaryPool.Next = 0;
    NextTemporaryId = KEYFRAME_PERMANENT_IDS;
}

void Reset_Keyframe_Cache()
{
    for (int id = 0; id < KEYFRAME_TOTAL_IDS; ++id) Free_Table(id);
    Free_Memory(MainPool.Base);
    Free_Memory(TemporaryPool.Base);
    MainPool = Pool{};
    TemporaryPool = Pool{};
    MainNearlyFull = false;
    NextPermanentId = 0;
    NextTemporaryId = KEYFRAME_PERMANENT_IDS;
    LastSize = 0;
}

int Keyframe_Count(void const* file)
{
    return file == nullptr ? 0 : Get_U16(file, 0);
}

int Keyframe_Word_2(void const* file)
{
    return file == nullptr ? 0 : Get_U16(file, 2);
}

int Keyframe_Word_4(void const* file)
{
    return file == nullptr ? 0 : Get_U16(file, 4);
}

int Keyframe_Width(void const* file)
{
    return file == nullptr ? 0 : Get_U16(file, 6);
}

int Keyframe_Height(void const* file)
{
    return file == nullptr ? 0 : Get_U16(file, 8);
}

bool Keyframe_Palette(void const* file, size_t file_size, void* destination)
{
    if (file == nullptr || destination == nullptr || file_size < KEYFRAME_HEADER_SIZE) return false;
    if ((Get_U16(file, 12) & 1) == 0) return false;
    size_t at = KEYFRAME_HEADER_SIZE + 8 * (static_cast<size_t>(Keyframe_Count(file)) + 2);
    if (file_size < at + 768) return false;
    std::memcpy(destination, static_cast<const uint8_t*>(file) + at, 768);
    return true;
}

int32_t Last_Keyframe_Size()
{
    return LastSize;
}

KeyframeCacheState Keyframe_Cache_State()
{
    return KeyframeCacheState{MainPool.Size,  MainPool.Size - MainPool.Next, TemporaryPool.Size,
                              TemporaryPool.Size - TemporaryPool.Next, MainNearlyFull, NextPermanentId,
                              NextTemporaryId};
}
