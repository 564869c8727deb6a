// The LCW pipe: compresses what is put into it in blocks (mode 0) or expands
// a stream of blocks (mode 1), with the block framing of blockcodec.h. The
// game uses blocks of 8192 bytes for the map and overlay packs.
// Asks of its caller: nothing (the framing of blockcodec.h).
#pragma once

#include "library/blockcodec.h"

class LCWPipeClass : public BlockPipeClass {
public:
    explicit LCWPipeClass(CompControl control, int block_size = 8192);
};
