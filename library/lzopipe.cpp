#include "library/lzopipe.h"

#include <lzo/lzo1x.h>

#include <cstddef>

#include "library/libassert.h"

namespace {

void Init_LZO()
{
    static const bool ready = lzo_init() == LZO_E_OK;
    LIB_ASSERT(ready);
}

// What LZO1X-1 may make of data that does not compress.
int Room(int block_size) { return block_size + block_size / 16 + 64 + 3; }

int Compress(const uint8_t* in, int length, uint8_t* out, void* work)
{
    Init_LZO();
    lzo_uint coded = 0;
    int result = lzo1x_1_compress(in, lzo_uint(length), out, &coded, work);
    LIB_ASSERT(result == LZO_E_OK);
    return int(coded);
}

// The safe decompressor checks its input and output bounds itself; the block
// must also come out at exactly its length.
bool Expand(const uint8_t* in, int coded, uint8_t* out, int length)
{
    Init_LZO();
    lzo_uint made = lzo_uint(length);
    int result = lzo1x_decompress_safe(in, lzo_uint(coded), out, &made, nullptr);
    return result == LZO_E_OK && made == lzo_uint(length);
}

}  // namespace

// The compressor's work area (LZO1X_1_MEM_COMPRESS) is allocated once with the
// pipe or straw rather than for every block.
const BlockCodec LZOBlockCodec = {Room, Compress, Expand, int(LZO1X_1_MEM_COMPRESS)};

LZOPipeClass::LZOPipeClass(CompControl control, int block_size)
    : BlockPipeClass(LZOBlockCodec, control, block_size, block_size, 2 * block_size)
{
    LIB_ASSERT(Block.Buffer != NULL);
}
