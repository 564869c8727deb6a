#include "library/blockcodec.h"

#include <algorithm>
#include <cstring>

#include "library/libassert.h"
#include "library/memory.h"

// ---------------------------------------------------------------- buffers

BlockBuffers::BlockBuffers(const BlockCodec& codec, CompControl control, int block_size, int buffer_size)
    : Codec(codec), Buffer(nullptr), Coded(nullptr), Work(nullptr), BlockSize(block_size), CodedRoom(0), Header{0, 0}
{
    LIB_ASSERT(block_size > 0 && block_size <= BLOCK_SIZE_MAX);
    CodedRoom = Codec.Coded_Room(block_size);
    LIB_ASSERT(CodedRoom <= 0xFFFF);
    Buffer = static_cast<uint8_t*>(Alloc_Memory(size_t(buffer_size)));
    Coded = static_cast<uint8_t*>(Alloc_Memory(size_t(BLOCK_HEADER_SIZE + CodedRoom)));
    if (control == COMP_COMPRESS && Codec.WorkSize > 0) Work = Alloc_Memory(size_t(Codec.WorkSize));
}

BlockBuffers::~BlockBuffers()
{
    Free_Memory(Buffer);
    Free_Memory(Coded);
    Free_Memory(Work);
}

int BlockBuffers::Compress(const uint8_t* in, int length)
{
    int coded = Codec.Compress(in, length, Coded + BLOCK_HEADER_SIZE, Work);
    LIB_ASSERT(coded >= 0 && coded <= CodedRoom);
    Header = {uint16_t(coded), uint16_t(length)};
    Coded[0] = uint8_t(coded);
    Coded[1] = uint8_t(coded >> 8);
    Coded[2] = uint8_t(length);
    Coded[3] = uint8_t(length >> 8);
    return BLOCK_HEADER_SIZE + coded;
}

// A header that no block of this size can carry: more coded bytes than the
// codec ever makes of a block, or a block longer than the block size.
bool BlockBuffers::Take_Header(const uint8_t* bytes)
{
    Header = {uint16_t(bytes[0] | bytes[1] << 8), uint16_t(bytes[2] | bytes[3] << 8)};
    return Header.CompCount <= CodedRoom && Header.UncompCount <= BlockSize;
}

bool BlockBuffers::Expand()
{
    return Codec.Expand(Coded + BLOCK_HEADER_SIZE, Header.CompCount, Buffer, Header.UncompCount);
}

// ---------------------------------------------------------------- pipe

BlockPipeClass::BlockPipeClass(const BlockCodec& codec, CompControl control, int block_size, int margin,
                               int buffer_size)
    : Control(control),
      Counter(0),
      Block(codec, control, block_size, buffer_size),
      SafetyMargin(margin),
      HeaderRead(false),
      Failed(false)
{
}

int BlockPipeClass::Put(const void* source, int length)
{
    if (source == nullptr || length <= 0) return PipeClass::Put(source, length);
    const auto* in = static_cast<const uint8_t*>(source);
    return Control == COMP_COMPRESS ? Put_Blocks(in, length) : Put_Expanded(in, length);
}

int BlockPipeClass::Put_Blocks(const uint8_t* in, int length)
{
    int total = 0;
    if (Counter > 0) {
        int take = std::min(Block.BlockSize - Counter, length);
        std::memcpy(Block.Buffer + Counter, in, size_t(take));
        Counter += take;
        in += take;
        length -= take;
        if (Counter < Block.BlockSize) return total;
        total += PipeClass::Put(Block.Coded, Block.Compress(Block.Buffer, Block.BlockSize));
        Counter = 0;
    }
    // Whole blocks are coded straight from the caller's data.
    for (; length >= Block.BlockSize; in += Block.BlockSize, length -= Block.BlockSize) {
        total += PipeClass::Put(Block.Coded, Block.Compress(in, Block.BlockSize));
    }
    std::memcpy(Block.Buffer, in, size_t(length));
    Counter = length;
    return total;
}

int BlockPipeClass::Put_Expanded(const uint8_t* in, int length)
{
    int total = 0;
    while (length > 0 && !Failed) {
        // The header, then the coded bytes, collect in Coded.
        int wanted = HeaderRead ? BLOCK_HEADER_SIZE + Block.Header.CompCount : BLOCK_HEADER_SIZE;
        int take = std::min(wanted - Counter, length);
        std::memcpy(Block.Coded + Counter, in, size_t(take));
        Counter += take;
        in += take;
        length -= take;
        if (Counter < wanted) break;
        if (!HeaderRead) {
            HeaderRead = true;
            if (!Block.Take_Header(Block.Coded)) Fail();
            if (Failed || Block.Header.CompCount > 0) continue;
        }
        if (!Block.Expand()) {
            Fail();
            break;
        }
        if (Block.Header.UncompCount > 0) total += PipeClass::Put(Block.Buffer, Block.Header.UncompCount);
        HeaderRead = false;
        Counter = 0;
    }
    return total;
}

int BlockPipeClass::Flush()
{
    int total = 0;
    if (Control == COMP_COMPRESS) {
        if (Counter > 0) total += PipeClass::Put(Block.Coded, Block.Compress(Block.Buffer, Counter));
        Counter = 0;
    } else if (Counter > 0) {
        Fail();  // the stream ends inside a block
    }
    return total + PipeClass::Flush();
}

void BlockPipeClass::Fail()
{
    Failed = true;
    Counter = 0;
    HeaderRead = false;
}

// ---------------------------------------------------------------- straw

BlockStrawClass::BlockStrawClass(const BlockCodec& codec, CompControl control, int block_size, int margin,
                                 int buffer_size)
    : Control(control),
      Counter(0),
      Block(codec, control, block_size, buffer_size),
      SafetyMargin(margin),
      Failed(false),
      CodedBytes(nullptr),
      Ready(nullptr)
{
}

int BlockStrawClass::Get_Blocks(void* destination, int length)
{
    if (destination == nullptr || length <= 0) return 0;
    auto* out = static_cast<uint8_t*>(destination);
    int total = 0;
    while (length > 0) {
        if (Counter == 0) {
            if (Control == COMP_COMPRESS) {
                if (!Next_Block()) break;
            } else {
                if (!Take_Block()) break;
                const int size = Block.Header.UncompCount;
                if (size <= length) {
                    // The whole block fits: it is expanded straight into the
                    // caller's buffer (a damaged one may have left bytes
                    // there past what is delivered).
                    if (!Block.Expand(CodedBytes, out)) {
                        Fail();
                        break;
                    }
                    out += size;
                    length -= size;
                    total += size;
                    continue;
                }
                if (!Block.Expand(CodedBytes, Block.Buffer)) {
                    Fail();
                    break;
                }
                Counter = size;
                Ready = Block.Buffer;
            }
        }
        int take = std::min(Counter, length);
        std::memcpy(out, Ready, size_t(take));
        Ready += take;
        Counter -= take;
        out += take;
        length -= take;
        total += take;
    }
    return total;
}

// Draws until length bytes have come or the source is exhausted.
int BlockStrawClass::Draw(uint8_t* to, int length)
{
    int total = 0;
    while (total < length) {
        int got = StrawClass::Get(to + total, length - total);
        if (got <= 0) break;
        total += got;
    }
    return total;
}

bool BlockStrawClass::Next_Block()
{
    if (Failed) return false;
    int length = Draw(Block.Buffer, Block.BlockSize);
    if (length == 0) return false;
    Counter = Block.Compress(Block.Buffer, length);
    Ready = Block.Coded;
    return true;
}

// Takes length bytes from the source: in place where the source lends them
// all at once, else copied to to. got tells how many came.
inline const uint8_t* BlockStrawClass::Take(uint8_t* to, int length, int& got)
{
    got = 0;
    if (length <= 0) return to;
    const void* lent = nullptr;
    const int lent_count = SourceStraw != nullptr ? SourceStraw->Lend(lent, length) : 0;
    if (lent_count == length) {
        got = length;
        return static_cast<const uint8_t*>(lent);
    }
    if (lent_count > 0) std::memcpy(to, lent, size_t(lent_count));
    got = lent_count + Draw(to + lent_count, length - lent_count);
    return to;
}

// Expanding: the coded block is expanded where the source lends it, or from
// a buffer of its own, so that the expansion can never overtake input it has
// not read yet. Blocks that make nothing are passed over.
bool BlockStrawClass::Take_Block()
{
    if (Failed) return false;
    do {
        int got = 0;
        const uint8_t* header = Take(Block.Coded, BLOCK_HEADER_SIZE, got);
        if (got == 0) return false;  // the stream ends between blocks
        if (got < BLOCK_HEADER_SIZE) return Fail();
        if (!Block.Take_Header(header)) return Fail();
        const int coded = Block.Header.CompCount;
        CodedBytes = Take(Block.Coded + BLOCK_HEADER_SIZE, coded, got);
        if (got < coded) return Fail();
        if (Block.Header.UncompCount == 0 && !Block.Expand(CodedBytes, Block.Buffer)) return Fail();
    } while (Block.Header.UncompCount == 0);
    return true;
}

bool BlockStrawClass::Fail()
{
    Failed = true;
    Counter = 0;
    return false;
}
