// The shared body of the LCW and LZO straw targets: a stream of blocks
// expanded by the straw and by the pipe, drawn and put in pieces of a size
// the input picks, must give the same bytes; and any data compressed by the
// straw expands again through the pipe.
//   input: block size byte (0 the default, else 128 x it), piece size byte,
//   the stream
#pragma once

#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "fuzz.h"
#include "library/blockcodec.h"
#include "library/buffpipe.h"
#include "library/buffstraw.h"

namespace fuzz {

// Far more than any stream of the fuzzer's inputs expands to.
constexpr int BLOCK_OUTPUT_ROOM = 1 << 22;

template <class Straw, class Pipe>
void Expand_Both_Ways(const uint8_t* data, size_t size, int default_block)
{
    Input in(data, size);
    int selector = in.Byte();
    int block = selector == 0 ? default_block : selector * 128;
    int piece = 1 + in.Byte();
    int length = static_cast<int>(in.Rest_Size());

    Bytes drawn;
    {
        BufferStrawClass source(in.Rest(), length);
        Straw straw(COMP_DECOMPRESS, block);
        straw.Draw_From(&source);
        Bytes part(static_cast<size_t>(piece));
        for (;;) {
            int got = straw.Get(part.data(), piece);
            if (got < 0 || got > piece) std::abort();
            drawn.insert(drawn.end(), part.begin(), part.begin() + got);
            if (got < piece || int(drawn.size()) > BLOCK_OUTPUT_ROOM) break;
        }
    }
    Bytes put(size_t(BLOCK_OUTPUT_ROOM) + 1);
    int put_size = 0;
    {
        BufferPipeClass sink(put.data(), int(put.size()));
        Pipe pipe(COMP_DECOMPRESS, block);
        pipe.Send_To(&sink);
        for (int at = 0; at < length; at += piece) {
            int count = std::min(piece, length - at);
            int passed = pipe.Put(in.Rest() + at, count);
            if (passed < 0) std::abort();
            put_size += passed;
        }
        int flushed = pipe.Flush();
        if (flushed < 0) std::abort();
        put_size += flushed;
    }
    if (int(drawn.size()) <= BLOCK_OUTPUT_ROOM) {
        if (put_size != int(drawn.size())) std::abort();
        if (put_size > 0 && std::memcmp(put.data(), drawn.data(), size_t(put_size)) != 0) std::abort();
    }

    // Any data, compressed by the straw, expands back through the pipe.
    Bytes coded;
    {
        BufferStrawClass source(in.Rest(), length);
        Straw straw(COMP_COMPRESS, block);
        straw.Draw_From(&source);
        Bytes part(static_cast<size_t>(piece));
        for (;;) {
            int got = straw.Get(part.data(), piece);
            if (got < 0 || got > piece) std::abort();
            coded.insert(coded.end(), part.begin(), part.begin() + got);
            if (got < piece) break;
        }
    }
    Bytes back(size_t(length) + 1);
    BufferPipeClass sink(back.data(), int(back.size()));
    Pipe pipe(COMP_DECOMPRESS, block);
    pipe.Send_To(&sink);
    int total = pipe.Put(coded.data(), int(coded.size()));
    total += pipe.Flush();
    if (total != length || pipe.Has_Failed()) std::abort();
    if (length > 0 && std::memcmp(back.data(), in.Rest(), size_t(length)) != 0) std::abort();
}

}  // namespace fuzz
