// The LZO pipe: compresses what is put into it in blocks with LZO1X-1 (mode
// 0) or expands a stream of such blocks (mode 1), with the block framing of
// blockcodec.h. Saved games go through one with blocks of 4096 bytes.
// Asks of its caller: nothing (the framing of blockcodec.h).
#pragma once

#include "library/blockcodec.h"

class LZOPipeClass : public BlockPipeClass {
public:
    explicit LZOPipeClass(CompControl control, int block_size = 4096);
};
