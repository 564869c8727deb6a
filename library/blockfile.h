// Compressed block files: whole-file pictures stored as one block behind an
// 8-byte header (little-endian), optionally with extra data (a palette):
//
//   file:   u16 count of the bytes that follow, the header, extra data,
//           then count - 8 - extra bytes of block data
//   header: method (4 LCW, 3 nothing to expand, any other stored), a byte
//           not read, u32 expanded size, s16 length of the extra data
// Asks of its caller: nothing (plain functions over the caller's memory).
#pragma once

#include <cstdint>

constexpr int COMP_HEADER_SIZE = 8;

enum CompMethodType : uint8_t {
    COMP_METHOD_STORED = 0,  // as any value other than the two below
    COMP_METHOD_NONE = 3,
    COMP_METHOD_LCW = 4,
};

struct CompHeaderType {
    uint8_t Method;
    uint8_t Pad;
    uint32_t Size;  // of the expanded data
    int16_t Skip;   // extra bytes between the header and the data
};

CompHeaderType Read_Comp_Header(const void* in);
void Write_Comp_Header(void* out, const CompHeaderType& header);

// Expands a block (header, extra data, data) of block_size bytes into a
// destination of destination_size bytes and returns the header's expanded
// size; 0 when the block or the destination is null. -1 when the block is
// corrupt: shorter than its header, a negative or overlong extra length, an
// expanded size beyond the destination, stored data shorter than that size,
// or LCW data that is damaged or makes fewer bytes. Method 3 writes nothing;
// stored data may overlap the destination, LCW data may not.
int Uncompress_Block(const void* block, void* destination, int block_size, int destination_size);
