// The LZO straw: compresses what it draws in blocks with LZO1X-1 (mode 0) or
// expands a stream of such blocks (mode 1), with the block framing of
// blockcodec.h.
// Asks of its caller: nothing (the framing of blockcodec.h).
#pragma once

#include "library/blockcodec.h"

class LZOStrawClass : public BlockStrawClass {
public:
    explicit LZOStrawClass(CompControl control, int block_size = 4096);
};
