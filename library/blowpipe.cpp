/*
 * Cuts a stream that arrives in pieces of any length into 8-byte blocks, ciphers them and passes
 * them to the base pipe. Bytes short of a block wait in Buffer, counted by Counter, until a later
 * Put completes them or Flush sends them on. The totals returned are what the base pipe reports,
 * not the bytes taken in.
 */
#include "library/blowpipe.h"

#include <algorithm>
#include <cstring>

#include "library/libassert.h"

namespace {
// Whole blocks are passed on in runs of this size rather than one by one.
constexpr int RUN_SIZE = 64 * BlowfishCipherClass::BLOCK_SIZE;
}  // namespace

BlowfishPipeClass::~BlowfishPipeClass()
{
    delete BF;
    BF = nullptr;
}

// Leaves Buffer and Counter alone, so bytes already held are ciphered under the new key once their
// block fills up.
void BlowfishPipeClass::Key(const void* key, int length)
{
    if (BF == nullptr) BF = new BlowfishCipherClass;
    LIB_ASSERT(BF != nullptr);
    BF->Submit_Key(key, length);
}

int BlowfishPipeClass::Put(const void* source, int length)
{
    if (BF == nullptr || source == nullptr || length <= 0) return PipeClass::Put(source, length);

    constexpr int BLOCK = BlowfishCipherClass::BLOCK_SIZE;
    const auto* in = static_cast<const unsigned char*>(source);
    auto cipher = [this](const void* from, int count, void* to) {
        return Control == CRYPT_ENCRYPT ? BF->Encrypt(from, count, to) : BF->Decrypt(from, count, to);
    };
    int total = 0;

    // The held block must go out first to keep the stream in order. With 3 bytes held, a Put of 20
    // uses 5 to complete it, ciphers 8 more and holds the last 7.
    if (Counter > 0) {
        int take = std::min(BLOCK - Counter, length);
        std::memcpy(Buffer + Counter, in, static_cast<std::size_t>(take));
        Counter += take;
        in += take;
        length -= take;
        if (Counter < BLOCK) return total;
        cipher(Buffer, BLOCK, nullptr);
        Counter = 0;
        total += PipeClass::Put(Buffer, BLOCK);
    }

    // The source is const, so the result is built here instead of in the caller's memory.
    unsigned char run[RUN_SIZE];
    while (length >= BLOCK) {
        int count = std::min(RUN_SIZE, length - length % BLOCK);
        cipher(in, count, run);
        total += PipeClass::Put(run, count);
        in += count;
        length -= count;
    }

    if (length > 0) {
        std::memcpy(Buffer, in, static_cast<std::size_t>(length));
        Counter = length;
    }
    return total;
}

int BlowfishPipeClass::Flush()
{
    int total = 0;
    if (BF != nullptr && Counter > 0) {
        // Sent before the base flush, so that these bytes are part of what it flushes.
        total += PipeClass::Put(Buffer, Counter);
        Counter = 0;
    }
    return total + PipeClass::Flush();
}
