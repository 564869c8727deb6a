/*
 * Converts the 8-byte header between its stored bytes and CompHeaderType, and expands the block
 * that follows it. Uncompress_Block reads the header, checks its lengths against both buffers,
 * then unpacks, copies or writes nothing according to Method.
 */
#include "library/blockfile.h"

#include <cstring>

#include "library/lcw.h"

CompHeaderType Read_Comp_Header(const void* in)
{
    const auto* b = static_cast<const uint8_t*>(in);
    CompHeaderType header;
    header.Method = b[0];
    header.Pad = b[1];
    // Shifts give the same value whatever the machine's byte order or the pointer's alignment:
    // bytes 00 FA 00 00 make 64000.
    header.Size = uint32_t(b[2]) | uint32_t(b[3]) << 8 | uint32_t(b[4]) << 16 | uint32_t(b[5]) << 24;
    header.Skip = int16_t(uint16_t(b[6] | b[7] << 8));
    return header;
}

void Write_Comp_Header(void* out, const CompHeaderType& header)
{
    auto* b = static_cast<uint8_t*>(out);
    b[0] = header.Method;
    b[1] = header.Pad;
    for (int i = 0; i < 4; i++) b[2 + i] = uint8_t(header.Size >> (8 * i));
    b[6] = uint8_t(uint16_t(header.Skip));
    b[7] = uint8_t(uint16_t(header.Skip) >> 8);
}

int Uncompress_Block(const void* block, void* destination, int block_size, int destination_size)
{
    if (block == nullptr || destination == nullptr) return 0;
    if (block_size < COMP_HEADER_SIZE || destination_size < 0) return -1;
    CompHeaderType header = Read_Comp_Header(block);
    // Keeps data within the block and data_size at zero or more.
    if (header.Skip < 0 || header.Skip > block_size - COMP_HEADER_SIZE) return -1;
    // Compared unsigned, before the cast to int, so a size of 0x80000000 is refused instead of
    // turning negative.
    if (header.Size > uint32_t(destination_size)) return -1;
    int size = int(header.Size);
    const uint8_t* data = static_cast<const uint8_t*>(block) + COMP_HEADER_SIZE + header.Skip;
    int data_size = block_size - COMP_HEADER_SIZE - header.Skip;

    switch (header.Method) {
    case COMP_METHOD_NONE:
        break;
    case COMP_METHOD_LCW:
        if (LCW_Unpack_Limited(data, destination, size, data_size) != size) return -1;
        break;
    default:
        if (data_size < size) return -1;
        std::memmove(destination, data, size_t(size));
        break;
    }
    return size;
}
