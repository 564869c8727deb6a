#include "library/blockcodec.h"

#include <cstring>

#include "library/libassert.h"
#include "library/memory.h"

namespace {

constexpr int HEADER_SIZE = 4;
constexpr uint16_t HEADER_UNREAD = 0xFFFF;

void Write_Header(uint8_t* out, int coded, int length)
{
    out[0] = uint8_t(coded);
    out[1] = uint8_t(coded >> 8);
    out[2] = uint8_t(length);
    out[3] = uint8_t(length >> 8);
}

BlockHeader Read_Header(const uint8_t* in)
{
    return {uint16_t(in[0] | in[1] << 8), uint16_t(in[2] | in[3] << 8)};
}

// A header that no block of this size can carry: more coded bytes than the
// codec ever makes of a block, or a block longer than the block size.
bool Header_Fits(const BlockHeader& header, int coded_room, int block_size)
{
    return header.CompCount <= coded_room && header.UncompCount <= block_size;
}

uint8_t* Allocate(int size) { return static_cast<uint8_t*>(Alloc_Memory(size_t(size))); }

}  // namespace

// ---------------------------------------------------------------- pipe

BlockPipeClass::BlockPipeClass(const BlockCodec& codec, CompControl control, int block_size, int margin,
                               int buffer_size)
    : Control(control),
      Counter(0),
      Buffer(nullptr),
      Coded(nullptr),
      BlockSize(block_size),
      SafetyMargin(margin),
      Header{HEADER_UNREAD, 0},
      Codec(codec),
      Work(nullptr),
      CodedRoom(0),
      Failed(false)
{
    LIB_ASSERT(block_size > 0 && block_size <= BLOCK_SIZE_MAX);
    CodedRoom = Codec.Coded_Room(block_size);
    LIB_ASSERT(CodedRoom < HEADER_UNREAD);
    Buffer = Allocate(buffer_size);
    Coded = Allocate(HEADER_SIZE + CodedRoom);
    if (Control == COMP_COMPRESS && Codec.WorkSize > 0) Work = Alloc_Memory(size_t(Codec.WorkSize));
}

BlockPipeClass::~BlockPipeClass()
{
    Free_Memory(Buffer);
    Free_Memory(Coded);
    Free_Memory(Work);
    Buffer = nullptr;
    Coded = nullptr;
    Work = nullptr;
}

// Codes length bytes and passes the block on behind its header.
int BlockPipeClass::Put_Compressed(const uint8_t* in, int length)
{
    int coded = Codec.Compress(in, length, Coded + HEADER_SIZE, Work);
    LIB_ASSERT(coded >= 0 && coded <= CodedRoom);
    Write_Header(Coded, coded, length);
    return PipeClass::Put(Coded, HEADER_SIZE + coded);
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
        int take = BlockSize - Counter < length ? BlockSize - Counter : length;
        std::memcpy(Buffer + Counter, in, size_t(take));
        Counter += take;
        in += take;
        length -= take;
        if (Counter < BlockSize) return total;
        total += Put_Compressed(Buffer, BlockSize);
        Counter = 0;
    }
    // Whole blocks are coded straight from the caller's data.
    for (; length >= BlockSize; in += BlockSize, length -= BlockSize) total += Put_Compressed(in, BlockSize);
    std::memcpy(Buffer, in, size_t(length));
    Counter = length;
    return total;
}

int BlockPipeClass::Put_Expanded(const uint8_t* in, int length)
{
    int total = 0;
    while (length > 0 && !Failed) {
        if (Header.CompCount == HEADER_UNREAD) {
            int take = HEADER_SIZE - Counter < length ? HEADER_SIZE - Counter : length;
            std::memcpy(Coded + Counter, in, size_t(take));
            Counter += take;
            in += take;
            length -= take;
            if (Counter < HEADER_SIZE) break;
            Header = Read_Header(Coded);
            Counter = 0;
            if (!Header_Fits(Header, CodedRoom, BlockSize)) {
                Fail();
                break;
            }
        }
        int take = Header.CompCount - Counter < length ? Header.CompCount - Counter : length;
        std::memcpy(Coded + HEADER_SIZE + Counter, in, size_t(take));
        Counter += take;
        in += take;
        length -= take;
        if (Counter < Header.CompCount) break;
        if (!Codec.Expand(Coded + HEADER_SIZE, Header.CompCount, Buffer, Header.UncompCount)) {
            Fail();
            break;
        }
        if (Header.UncompCount > 0) total += PipeClass::Put(Buffer, Header.UncompCount);
        Header.CompCount = HEADER_UNREAD;
        Counter = 0;
    }
    return total;
}

int BlockPipeClass::Flush()
{
    int total = 0;
    if (Control == COMP_COMPRESS) {
        if (Counter > 0) total += Put_Compressed(Buffer, Counter);
        Counter = 0;
    } else if (Counter > 0 || Header.CompCount != HEADER_UNREAD) {
        Fail();  // the stream ends inside a block
    }
    return total + PipeClass::Flush();
}

void BlockPipeClass::Fail()
{
    Failed = true;
    Counter = 0;
    Header.CompCount = HEADER_UNREAD;
}

// ---------------------------------------------------------------- straw

BlockStrawClass::BlockStrawClass(const BlockCodec& codec, CompControl control, int block_size, int margin,
                                 int buffer_size)
    : Control(control),
      Counter(0),
      Buffer(nullptr),
      Coded(nullptr),
      BlockSize(block_size),
      SafetyMargin(margin),
      Header{0, 0},
      Codec(codec),
      Work(nullptr),
      CodedRoom(0),
      Failed(false)
{
    LIB_ASSERT(block_size > 0 && block_size <= BLOCK_SIZE_MAX);
    CodedRoom = Codec.Coded_Room(block_size);
    LIB_ASSERT(CodedRoom < HEADER_UNREAD);
    Buffer = Allocate(buffer_size);
    Coded = Allocate(HEADER_SIZE + CodedRoom);
    if (Control == COMP_COMPRESS && Codec.WorkSize > 0) Work = Alloc_Memory(size_t(Codec.WorkSize));
}

BlockStrawClass::~BlockStrawClass()
{
    Free_Memory(Buffer);
    Free_Memory(Coded);
    Free_Memory(Work);
    Buffer = nullptr;
    Coded = nullptr;
    Work = nullptr;
}

int BlockStrawClass::Get(void* destination, int length)
{
    if (destination == nullptr || length <= 0) return 0;
    auto* out = static_cast<uint8_t*>(destination);
    int total = 0;
    while (length > 0) {
        if (Counter == 0 && !Next_Block()) break;
        const uint8_t* block = Control == COMP_COMPRESS ? Coded : Buffer;
        int size = Control == COMP_COMPRESS ? HEADER_SIZE + Header.CompCount : Header.UncompCount;
        int take = Counter < length ? Counter : length;
        std::memcpy(out, block + size - Counter, size_t(take));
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
    if (Control == COMP_COMPRESS) {
        int length = Draw(Buffer, BlockSize);
        if (length == 0) return false;
        int coded = Codec.Compress(Buffer, length, Coded + HEADER_SIZE, Work);
        LIB_ASSERT(coded >= 0 && coded <= CodedRoom);
        Write_Header(Coded, coded, length);
        Header = {uint16_t(coded), uint16_t(length)};
        Counter = HEADER_SIZE + coded;
        return true;
    }
    // Expanding: the coded block goes into a buffer of its own, so that the
    // expansion can never overtake input it has not read yet.
    do {
        int got = Draw(Coded, HEADER_SIZE);
        if (got == 0) return false;  // the stream ends between blocks
        if (got < HEADER_SIZE) return Fail();
        Header = Read_Header(Coded);
        if (!Header_Fits(Header, CodedRoom, BlockSize)) return Fail();
        if (Draw(Coded + HEADER_SIZE, Header.CompCount) < Header.CompCount) return Fail();
        if (!Codec.Expand(Coded + HEADER_SIZE, Header.CompCount, Buffer, Header.UncompCount)) return Fail();
        Counter = Header.UncompCount;
    } while (Counter == 0);
    return true;
}

bool BlockStrawClass::Fail()
{
    Failed = true;
    Counter = 0;
    return false;
}
