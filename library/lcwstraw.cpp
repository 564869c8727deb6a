/*
 * Binds the LCW codec to the block straw; 8192-byte blocks give a margin of 65 and 8257 in total.
 */
#include "library/lcwstraw.h"

#include <cstddef>

#include "library/libassert.h"

LCWStrawClass::LCWStrawClass(CompControl control, int block_size)
    : BlockStrawClass(LCWBlockCodec, control, block_size, block_size / 128 + 1, block_size + block_size / 128 + 1)
{
    LIB_ASSERT(Block.Buffer != NULL);
}
