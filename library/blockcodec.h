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
#pragma once

#include <cstdint>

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

// The push side: the LCW and LZO pipes are this with their codec.
class BlockPipeClass : public PipeClass {
public:
    // Frees the buffers; data still held is not passed on.
    ~BlockPipeClass() override;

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
    int Counter;        // bytes collected in the current block (or header)
    uint8_t* Buffer;    // the block being collected
    uint8_t* Coded;     // the coded block, with room for its header in front
    int BlockSize;
    int SafetyMargin;
    BlockHeader Header;  // CompCount 0xFFFF: not read yet

private:
    int Put_Compressed(const uint8_t* in, int length);
    int Put_Blocks(const uint8_t* in, int length);
    int Put_Expanded(const uint8_t* in, int length);
    void Fail();

    const BlockCodec& Codec;
    void* Work;
    int CodedRoom;
    bool Failed;
};

// The pull side: the LCW and LZO straws are this with their codec.
class BlockStrawClass : public StrawClass {
public:
    ~BlockStrawClass() override;

    int Get(void* destination, int length) override;

    // True once the expanding straw met a corrupt or truncated block; it then
    // delivers nothing further.
    bool Has_Failed() const { return Failed; }

protected:
    BlockStrawClass(const BlockCodec& codec, CompControl control, int block_size, int margin, int buffer_size);

    CompControl Control;
    int Counter;      // bytes of the current block still to hand out
    uint8_t* Buffer;  // the expanded block (expanding) or the drawn one
    uint8_t* Coded;   // the coded block behind its header
    int BlockSize;
    int SafetyMargin;
    BlockHeader Header;

private:
    bool Next_Block();
    int Draw(uint8_t* to, int length);
    bool Fail();

    const BlockCodec& Codec;
    void* Work;
    int CodedRoom;
    bool Failed;
};
