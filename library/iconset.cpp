/*
 * Reads icon sets in place through the offsets in their header, checks them, and builds them from
 * IFF files. The accessors fetch a field or turn an offset into a pointer, without looking at
 * bounds; Icon_Set_Check is what compares the offsets and map bytes with the size of the block.
 * Load_Icon_Set lays a file's chunks out behind a fresh header in the same form, and the header's
 * word at 6 tells Free_Icon_Set whether the loader allocated the block.
 */
#include "library/iconset.h"
#include "library/bytes.h"

#include <cstring>

#include "library/file.h"
#include "library/memory.h"
#include "library/archfile.h"

namespace {

const uint8_t* Bytes(void const* p)
{
    return static_cast<const uint8_t*>(p);
}

int Signed_Word(void const* p, size_t at)
{
    return static_cast<int16_t>(Get_U16(p, at));
}

// Only a null set gives null; an offset field of 0 gives the start of the set itself. The result
// drops const, so writing through it changes the set.
uint8_t* At(void const* set, size_t offset_field)
{
    if (set == nullptr) return nullptr;
    return const_cast<uint8_t*>(Bytes(set) + Get_U32(set, offset_field));
}

// IFF sizes are stored high byte first: 00 00 01 02 is 258. The first byte is widened to unsigned
// before its shift, so a value of 128 or more does not reach a sign bit.
uint32_t Big_Long(const uint8_t* b)
{
    return (static_cast<uint32_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
}

}  // namespace

uint8_t* Icon_Set_Map(void const* set)
{
    return At(set, 36);
}

int Icon_Width(void const* set)
{
    return set == nullptr ? 0 : Signed_Word(set, 0);
}

int Icon_Height(void const* set)
{
    return set == nullptr ? 0 : Signed_Word(set, 2);
}

int Icon_Count(void const* set)
{
    return set == nullptr ? 0 : Signed_Word(set, 4);
}

int32_t Icon_Set_Size(void const* set)
{
    return set == nullptr ? 0 : static_cast<int32_t>(Get_U32(set, 12));
}

uint8_t* Icon_Set_Data(void const* set)
{
    return At(set, 16);
}

uint8_t* Icon_Set_Transparency(void const* set)
{
    return At(set, 28);
}

int Icon_Map_Width(void const* set)
{
    return set == nullptr ? 0 : Get_U16(set, 8);
}

int Icon_Map_Height(void const* set)
{
    return set == nullptr ? 0 : Get_U16(set, 10);
}

uint8_t* Icon_Set_Land_Codes(void const* set)
{
    return At(set, 32);
}

// The header holds no such count, so it is worked out from the room between the pixels and the
// nearest table after them, or the end of the set. With 24 x 24 icons, pixels at 40 and the next
// table at 5800, that is 5760 / 576 = 10; a partial icon at the end is dropped.
int Icon_Stored_Count(void const* set)
{
    if (set == nullptr) return 0;
    int bytes = Icon_Width(set) * Icon_Height(set);
    if (bytes <= 0) return 0;
    uint32_t pixels = Get_U32(set, 16);
    uint32_t end = Get_U32(set, 12);
    for (size_t field : {28u, 32u, 36u}) {
        uint32_t other = Get_U32(set, field);
        if (other > pixels && other < end) end = other;
    }
    return end > pixels ? static_cast<int>((end - pixels) / static_cast<uint32_t>(bytes)) : 0;
}

bool Icon_Set_Check(void const* set, size_t size)
{
    // The size is tested before any field is read, since the header itself must lie inside the
    // block.
    if (set == nullptr || size < ICON_SET_HEADER_SIZE) return false;
    int width = Icon_Width(set);
    int height = Icon_Height(set);
    int count = Icon_Count(set);
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || count <= 0) return false;
    uint32_t total = Get_U32(set, 12);
    if (total < ICON_SET_HEADER_SIZE || total > size) return false;
    int stored = Icon_Stored_Count(set);
    // The offset is compared with total first, so the subtraction cannot wrap below zero.
    auto inside = [&](uint32_t offset, uint64_t length) {
        return offset >= ICON_SET_HEADER_SIZE && offset <= total && total - offset >= length;
    };
    if (stored <= 0 || !inside(Get_U32(set, 16), static_cast<uint64_t>(stored) * width * height)) return false;
    if (!inside(Get_U32(set, 28), static_cast<uint64_t>(stored))) return false;
    if (!inside(Get_U32(set, 36), static_cast<uint64_t>(count))) return false;
    uint64_t positions = static_cast<uint64_t>(Icon_Map_Width(set)) * Icon_Map_Height(set);
    // Land codes are optional: offset 0 means none, otherwise one byte is needed for each map
    // position.
    if (Get_U32(set, 32) != 0 && !inside(Get_U32(set, 32), positions)) return false;
    const uint8_t* map = Icon_Set_Map(set);
    for (int i = 0; i < count; ++i) {
        // A map byte of 255 passes whatever the number of stored icons; the others must name a
        // stored icon.
        if (map[i] != 255 && map[i] >= stored) return false;
    }
    return true;
}

void* Load_Icon_Set(FileClass& file, void* memory, int32_t memory_size)
{
    uint8_t form[12];
    if (file.Read(form, 12) != 12 || std::memcmp(form, "FORM", 4) != 0 || std::memcmp(form + 8, "ICON", 4) != 0) {
        return nullptr;
    }
    // The FORM size leaves out its own 8-byte head. It is cut below to the real file size, when
    // that is known, so a truncated file ends the scan early.
    uint32_t form_end = Big_Long(form + 4) + 8;
    // One pass to find the chunks; their data is read afterwards.
    struct Chunk {
        int32_t At = -1;
        uint32_t Size = 0;
    } sinf, sset, trns, map;
    uint32_t position = 12;
    int file_size = file.Size();
    if (file_size > 0 && form_end > static_cast<uint32_t>(file_size)) form_end = static_cast<uint32_t>(file_size);
    while (position + 8 <= form_end) {
        uint8_t head[8];
        file.Seek(static_cast<int>(position), 0);
        if (file.Read(head, 8) != 8) break;
        uint32_t size = Big_Long(head + 4);
        // Held against the bytes left, which also keeps position from wrapping as it advances.
        if (size > form_end - position - 8) return nullptr;
        Chunk chunk{static_cast<int32_t>(position + 8), size};
        if (std::memcmp(head, "SINF", 4) == 0) sinf = chunk;
        if (std::memcmp(head, "SSET", 4) == 0) sset = chunk;
        if (std::memcmp(head, "TRNS", 4) == 0) trns = chunk;
        if (std::memcmp(head, "MAP ", 4) == 0) map = chunk;
        // Chunks start at even offsets: one of 5 bytes advances 8 + 5 + 1 = 14. A repeated chunk
        // replaces the one found before.
        position += 8 + size + (size & 1);
    }
    if (sinf.At < 0 || sinf.Size < 4 || sset.At < 0) return nullptr;
    uint8_t info[4];
    file.Seek(sinf.At, 0);
    if (file.Read(info, 4) != 4) return nullptr;
    // Sizes are stored in units of 8 pixels, so 3 means 24; with info[3] = 8 bits a pixel an icon
    // then takes 24 * 24 * 8 / 8 = 576 bytes.
    int width = 8 * info[0];
    int height = 8 * info[1];
    int icon_bytes = width * height * info[3] / 8;
    // These limits keep the sum below far inside 32 bits. Files are refused before memory is
    // allocated, so a null result leaves no block behind.
    if (icon_bytes <= 0 || sset.Size > 0x7FFFFFF || trns.Size > 0xFFFF || map.Size > 0xFFFF) return nullptr;
    uint32_t need = ICON_SET_HEADER_SIZE + sset.Size + trns.Size + map.Size;
    bool owned = memory == nullptr;
    if (owned) {
        memory = Alloc_Memory(need);
        if (memory == nullptr) return nullptr;
    } else if (memory_size < 0 || static_cast<uint32_t>(memory_size) < need) {
        return nullptr;
    }
    auto* set = static_cast<uint8_t*>(memory);
    // Fields not written below stay 0: map width, map height and the land code offset.
    std::memset(set, 0, ICON_SET_HEADER_SIZE);
    Put_U16(set, 0, width);
    Put_U16(set, 2, height);
    Put_U16(set, 6, owned ? 1 : 0);
    Put_U32(set, 12, owned ? need : static_cast<uint32_t>(memory_size));
    Put_U32(set, 16, ICON_SET_HEADER_SIZE);
    Put_U32(set, 36, ICON_SET_HEADER_SIZE + sset.Size);
    Put_U32(set, 28, ICON_SET_HEADER_SIZE + sset.Size + map.Size);
    auto read = [&](const Chunk& chunk, uint32_t to) {
        if (chunk.At < 0 || chunk.Size == 0) return 0;
        file.Seek(chunk.At, 0);
        return file.Read(set + to, static_cast<int>(chunk.Size));
    };
    int got = read(sset, ICON_SET_HEADER_SIZE);
    int count = got / icon_bytes;
    // With a map, the icon count is the number of map bytes rather than of stored icons. It is
    // capped at 0x7FFF because Icon_Count reads the word as signed.
    if (map.At >= 0) count = static_cast<int>(map.Size);
    Put_U16(set, 4, count > 0x7FFF ? 0x7FFF : count);
    read(map, ICON_SET_HEADER_SIZE + sset.Size);
    read(trns, ICON_SET_HEADER_SIZE + sset.Size + map.Size);
    return set;
}

void* Load_Icon_Set(const char* name, void* memory, int32_t memory_size)
{
    if (name == nullptr) return nullptr;
    ArchiveFileClass file(name);
    if (!file.Exists()) return nullptr;
    file.Open(READ);
    if (!file.Is_Open()) return nullptr;
    void* set = Load_Icon_Set(file, memory, memory_size);
    file.Close();
    return set;
}

void Free_Icon_Set(void* set)
{
    // A set loaded into the caller's own memory has 0 here and is left for the caller to free.
    if (set != nullptr && Get_U16(set, 6) != 0) Free_Memory(set);
}
