#include "library/lcwpipe.h"

#include <cstddef>

#include "library/lcw.h"
#include "library/libassert.h"

namespace {

int Room(int block_size) { return LCW_Pack_Bound(block_size); }

int Compress(const uint8_t* in, int length, uint8_t* out, void*) { return LCW_Pack(in, out, length); }

bool Expand(const uint8_t* in, int coded, uint8_t* out, int length)
{
    return LCW_Unpack(in, out, length, coded) == length;
}

}  // namespace

const BlockCodec LCWBlockCodec = {Room, Compress, Expand, 0};

// The block buffer keeps the traditional margin of a 128th of the block.
LCWPipeClass::LCWPipeClass(CompControl control, int block_size)
    : BlockPipeClass(LCWBlockCodec, control, block_size, block_size / 128 + 1, block_size + block_size / 128 + 1)
{
    LIB_ASSERT(Block.Buffer != NULL);
}
