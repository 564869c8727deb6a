// Block framing shared by the LCW and LZO pipes and straws. A stream is a
// sequence of blocks, each a 4-byte header {compressed size C, uncompressed
// size U} (u16, little-endian) and then C coded bytes; U is the block size
// except for the last block.
//
// The compressing side cuts the data into blocks and codes each. The
// expanding side checks every header against its buffers and every block
// against its header: a stream that is corrupt or ends inside a block stops
// there, passes nothing of that block on, and marks the pipe or straw as
// failed (Has_Failed), so that a short stream and a damaged one can be told
// apart.
// Asks of its caller: nothing; the pipes and straws of the chain are the
// caller's and must outlive it.
#pragma once

#include <cstdint>
#include <cstring>

#include "library/pipe.h"
#include "library/straw.h"

// The mode of a compressing pipe or straw.
enum CompControl : unsigned char {
    COMP_COMPRESS = 0,
    COMP_DECOMPRESS = 1,
};

// Blocks of up to this size always code within the 16-bit compressed size.
constexpr int BLOCK_SIZE_MAX = 32768;

// How one block is coded and expanded.
struct BlockCodec {
    // The most bytes one coded block of block_size bytes may take.
    int (*Coded_Room)(int block_size);
    // Codes length bytes into out (Coded_Room bytes) and returns the coded
    // size; work is a scratch area of WorkSize bytes.
    int (*Compress)(const uint8_t* in, int length, uint8_t* out, void* work);
    // Expands coded bytes into exactly length bytes; false when they are
    // corrupt or make any other length.
    bool (*Expand)(const uint8_t* in, int coded, uint8_t* out, int length);
    int WorkSize;
};

extern const BlockCodec LCWBlockCodec;
extern const BlockCodec LZOBlockCodec;

struct BlockHeader {
    uint16_t CompCount;
    uint16_t UncompCount;
};

// The buffers of one block coder, which the pipe and the straw share: the
// block itself (Buffer) and the coded block behind room for its header
// (Coded), each sized for the worst the codec can make of a block.
class BlockBuffers {
public:
    BlockBuffers(const BlockCodec& codec, CompControl control, int block_size, int buffer_size);
    ~BlockBuffers();
    BlockBuffers(const BlockBuffers&) = delete;
    BlockBuffers& operator=(const BlockBuffers&) = delete;

    // Codes length bytes into Coded behind their header; returns header and
    // coded bytes together.
    int Compress(const uint8_t* in, int length);
    // Takes the header from its 4 bytes (at the front of Coded, or where a
    // source lent them); false when no block of this size can carry it.
    bool Take_Header(const uint8_t* bytes);
    // Expands the coded block behind the header into Buffer.
    bool Expand();
    // Expands the block's coded bytes, wherever they are, into out.
    bool Expand(const uint8_t* coded, uint8_t* out) const
    {
        return Codec.Expand(coded, Header.CompCount, out, Header.UncompCount);
    }

    const BlockCodec& Codec;
    uint8_t* Buffer;
    uint8_t* Coded;
    void* Work;  // the compressor's scratch area
    int BlockSize;
    int CodedRoom;
    BlockHeader Header;  // of the block at hand
};

constexpr int BLOCK_HEADER_SIZE = 4;

// The push side: the LCW and LZO pipes are this with their codec.
class BlockPipeClass : public PipeClass {
public:
    // Frees the buffers; data still held is not passed on.
    ~BlockPipeClass() override = default;

    // Compressing: codes a held partial block. Expanding: a block that has
    // not fully arrived is a truncated stream; nothing of it goes on. Then
    // flushes the rest of the chain; returns the bytes passed on.
    int Flush() override;
    int Put(const void* source, int length) override;

    // True once the expanding pipe met a corrupt or truncated block; it then
    // passes nothing further on.
    bool Has_Failed() const { return Failed; }

protected:
    BlockPipeClass(const BlockCodec& codec, CompControl control, int block_size, int margin, int buffer_size);

    CompControl Control;
    int Counter;  // bytes collected of the current block (or of its header)
    BlockBuffers Block;
    int SafetyMargin;
    bool HeaderRead;

private:
    int Put_Blocks(const uint8_t* in, int length);
    int Put_Expanded(const uint8_t* in, int length);
    void Fail();

    bool Failed;
};

// The pull side: the LCW and LZO straws are this with their codec.
class BlockStrawClass : public StrawClass {
public:
    ~BlockStrawClass() override = default;

    // Most gets of a few hundred bytes are met by the block at hand (from 1
    // to Counter bytes): they take the short way, here where a caller that
    // knows the straw's type gets it inline; the rest goes to Get_Blocks.
    int Get(void* destination, int length) override
    {
        if (unsigned(length) - 1u >= unsigned(Counter) || destination == nullptr) return Get_Blocks(destination, length);
        std::memcpy(destination, Ready, size_t(length));
        Ready += length;
        Counter -= length;
        return length;
    }

    // True once the expanding straw met a corrupt or truncated block; it then
    // delivers nothing further.
    bool Has_Failed() const { return Failed; }

protected:
    BlockStrawClass(const BlockCodec& codec, CompControl control, int block_size, int margin, int buffer_size);

    CompControl Control;
    int Counter;  // bytes of the current block still to hand out
    BlockBuffers Block;
    int SafetyMargin;

private:
    bool Next_Block();  // compressing: codes the next block
    bool Take_Block();  // expanding: takes the next block's header and coded bytes
    int Get_Blocks(void* destination, int length);  // a get that reaches past the block at hand
    int Draw(uint8_t* to, int length);
    const uint8_t* Take(uint8_t* to, int length, int& got);
    bool Fail();

    bool Failed;
    const uint8_t* CodedBytes;  // expanding: the coded bytes of the block at hand, lent or in Block.Coded
    const uint8_t* Ready;       // the next of the Counter bytes to hand out
};
