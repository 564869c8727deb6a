/*
 * Binds the LZO codec to the block straw with a margin as large as the block: 4096 gives 8192 in
 * total.
 */
#include "library/lzostraw.h"

#include <cstddef>

#include "library/libassert.h"

LZOStrawClass::LZOStrawClass(CompControl control, int block_size)
    : BlockStrawClass(LZOBlockCodec, control, block_size, block_size, 2 * block_size)
{
    LIB_ASSERT(Block.Buffer != NULL);
}
