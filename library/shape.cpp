/*
 * Reads picture sets in place: a 16-bit frame count, a table of 32-bit offsets, then frames that
 * each begin with a header. The accessors fetch fields at fixed byte offsets without knowing the
 * size of the data; Shape_Set_Check is what measures a set against its size. Shape_Decode_Pixels
 * expands the zero runs of data that has no LCW packing left on it.
 */
#include "library/shape.h"
#include "library/bytes.h"

#include <cstring>
#include <vector>

#include "library/lcw.h"

namespace {

const uint8_t* Bytes(void const* p)
{
    return static_cast<const uint8_t*>(p);
}

}  // namespace

int Shape_Frame_Count(void const* set)
{
    return Get_U16(set, 0);
}

void* Shape_From_Set(void const* set, int index)
{
    if (set == nullptr || index < 0 || index >= Shape_Frame_Count(set)) return nullptr;
    // Offsets count from the byte after the frame count, so 2 is added both to find the entry and
    // to apply it. Index 3 has its entry at byte 14.
    uint32_t offset = Get_U32(set, 2 + 4 * static_cast<size_t>(index));
    return const_cast<uint8_t*>(Bytes(set) + 2 + offset);
}

int Shape_Height(void const* shape)
{
    return Bytes(shape)[2];
}

int Set_Shape_Height(void* shape, int height)
{
    int old = Shape_Height(shape);
    // Kept in one byte, so 256 would become 0. Byte 5 is untouched and lets Restore_Shape_Height
    // undo this.
    static_cast<uint8_t*>(shape)[2] = static_cast<uint8_t>(height);
    return old;
}

int Restore_Shape_Height(void* shape)
{
    int old = Shape_Height(shape);
    static_cast<uint8_t*>(shape)[2] = Bytes(shape)[5];
    return old;
}

int Shape_Width(void const* shape)
{
    return Get_U16(shape, 3);
}

int Shape_Full_Height(void const* shape)
{
    return Bytes(shape)[5];
}

int Shape_Stored_Word(void const* shape)
{
    return shape == nullptr ? 0 : Get_U16(shape, 6);
}

int Shape_Flags(void const* shape)
{
    return Get_U16(shape, 0);
}

int Shape_Data_Length(void const* shape)
{
    return Get_U16(shape, 8);
}

int Shape_Word_Before(void const* address, int n)
{
    // n = 0 reads the two bytes just before address, n = 1 the two before those.
    return Get_U16(Bytes(address) - 2 * (static_cast<ptrdiff_t>(n) + 1), 0);
}

bool Shape_Decode_Pixels(uint8_t const* data, int data_size, int width, int height, uint8_t const* colours,
                         uint8_t* output)
{
    int total = width * height;
    if (total <= 0) return total == 0;
    int out = 0;
    int in = 0;
    while (out < total) {
        if (in >= data_size) break;
        uint8_t b = data[in++];
        if (b != 0) {
            output[out++] = colours != nullptr ? colours[b & 0x0F] : b;
            continue;
        }
        if (in >= data_size) break;
        int count = data[in++];
        // Refused before the fill, so a run cannot pass the end of output. With a total of 4, the
        // bytes 5, 0, 3 give 5, 0, 0, 0.
        if (count > total - out) break;
        std::memset(output + out, 0, static_cast<size_t>(count));
        out += count;
    }
    if (out == total) return true;
    std::memset(output, 0, static_cast<size_t>(total));
    return false;
}

bool Shape_Set_Check(void const* set, size_t size)
{
    if (set == nullptr || size < 2) return false;
    size_t count = static_cast<size_t>(Shape_Frame_Count(set));
    if (size < 2 + 4 * count) return false;
    std::vector<uint8_t> scratch;
    for (size_t i = 0; i < count; ++i) {
        size_t at = 2 + static_cast<size_t>(Get_U32(set, 2 + 4 * i));
        // The first test keeps the unsigned subtraction from wrapping.
        if (at > size || size - at < SHAPE_HEADER_SIZE) return false;
        const uint8_t* shape = Bytes(set) + at;
        size_t data = at + SHAPE_HEADER_SIZE;
        if ((Shape_Flags(shape) & SHAPE_HAS_COLOUR_TABLE) != 0) data += SHAPE_COLOUR_TABLE_SIZE;
        if (data > size) return false;
        size_t length = static_cast<size_t>(Shape_Data_Length(shape));
        if ((Shape_Flags(shape) & SHAPE_UNCOMPRESSED) != 0) {
            if (size - data < length) return false;
        } else {
            scratch.resize(length);
            // Unpacked only to prove that the data yields exactly the stated length.
            int got = LCW_Unpack_Limited(Bytes(set) + data, scratch.data(), static_cast<int>(length),
                                         static_cast<int>(size - data));
            if (got != static_cast<int>(length)) return false;
        }
    }
    return true;
}
