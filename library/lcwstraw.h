// The LCW straw: compresses what it draws in blocks (mode 0) or expands a
// stream of blocks (mode 1), with the block framing of blockcodec.h.
// Asks of its caller: nothing (the framing of blockcodec.h).
#pragma once

#include "library/blockcodec.h"

class LCWStrawClass : public BlockStrawClass {
public:
    explicit LCWStrawClass(CompControl control, int block_size = 8192);
};
