#include "library/sha.h"

#include <cstring>

namespace {

inline uint32_t Rotate_Left(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

inline uint32_t Big_Endian(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// One round: the five working words rotate through the macro's arguments
// instead of being moved, and the schedule lives in a rolling window of 16.
#define SHA1_W(t) (w[(t) & 15] = Rotate_Left(w[((t) + 13) & 15] ^ w[((t) + 8) & 15] ^ w[((t) + 2) & 15] ^ w[(t) & 15], 1))
#define SHA1_ROUND(a, b, c, d, e, f, k, word)                    \
    do {                                                         \
        e += Rotate_Left(a, 5) + (f) + (k) + (word);             \
        b = Rotate_Left(b, 30);                                  \
    } while (0)
#define SHA1_CH(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define SHA1_PARITY(b, c, d) ((b) ^ (c) ^ (d))
#define SHA1_MAJ(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))
#define SHA1_FIVE(f, k, t, word)                                 \
    SHA1_ROUND(a, b, c, d, e, f(b, c, d), k, word(t));           \
    SHA1_ROUND(e, a, b, c, d, f(a, b, c), k, word((t) + 1));     \
    SHA1_ROUND(d, e, a, b, c, f(e, a, b), k, word((t) + 2));     \
    SHA1_ROUND(c, d, e, a, b, f(d, e, a), k, word((t) + 3));     \
    SHA1_ROUND(b, c, d, e, a, f(c, d, e), k, word((t) + 4))
#define SHA1_FIRST(t) (w[t])

void Compress(uint32_t acc[5], const uint8_t* block)
{
    uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = Big_Endian(block + 4 * i);
    uint32_t a = acc[0], b = acc[1], c = acc[2], d = acc[3], e = acc[4];
    SHA1_FIVE(SHA1_CH, 0x5A827999, 0, SHA1_FIRST);
    SHA1_FIVE(SHA1_CH, 0x5A827999, 5, SHA1_FIRST);
    SHA1_FIVE(SHA1_CH, 0x5A827999, 10, SHA1_FIRST);
    SHA1_ROUND(a, b, c, d, e, SHA1_CH(b, c, d), 0x5A827999, w[15]);
    SHA1_ROUND(e, a, b, c, d, SHA1_CH(a, b, c), 0x5A827999, SHA1_W(16));
    SHA1_ROUND(d, e, a, b, c, SHA1_CH(e, a, b), 0x5A827999, SHA1_W(17));
    SHA1_ROUND(c, d, e, a, b, SHA1_CH(d, e, a), 0x5A827999, SHA1_W(18));
    SHA1_ROUND(b, c, d, e, a, SHA1_CH(c, d, e), 0x5A827999, SHA1_W(19));
    for (int t = 20; t < 40; t += 5) { SHA1_FIVE(SHA1_PARITY, 0x6ED9EBA1, t, SHA1_W); }
    for (int t = 40; t < 60; t += 5) { SHA1_FIVE(SHA1_MAJ, 0x8F1BBCDC, t, SHA1_W); }
    for (int t = 60; t < 80; t += 5) { SHA1_FIVE(SHA1_PARITY, 0xCA62C1D6, t, SHA1_W); }
    acc[0] += a;
    acc[1] += b;
    acc[2] += c;
    acc[3] += d;
    acc[4] += e;
}

#undef SHA1_W
#undef SHA1_ROUND
#undef SHA1_CH
#undef SHA1_PARITY
#undef SHA1_MAJ
#undef SHA1_FIVE
#undef SHA1_FIRST

}  // namespace

SHA1DigestClass::SHA1DigestClass() :
    IsCached(false),
    FinalResult{},
    Acc{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0},
    Length(0),
    PartialCount(0),
    Partial{}
{
}

void SHA1DigestClass::Process_Block(const void* block)
{
    Compress(Acc, static_cast<const uint8_t*>(block));
}

void SHA1DigestClass::Hash(const void* data, int length)
{
    if (data == nullptr || length <= 0) return;
    IsCached = false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t left = static_cast<uint32_t>(length);
    if (PartialCount > 0) {
        uint32_t take = BLOCK_SIZE - PartialCount;
        if (take > left) take = left;
        std::memcpy(Partial + PartialCount, bytes, take);
        PartialCount += take;
        bytes += take;
        left -= take;
        if (PartialCount < BLOCK_SIZE) return;
        Process_Block(Partial);
        Length += BLOCK_SIZE;
        PartialCount = 0;
    }
    while (left >= BLOCK_SIZE) {
        Process_Block(bytes);
        Length += BLOCK_SIZE;
        bytes += BLOCK_SIZE;
        left -= BLOCK_SIZE;
    }
    std::memcpy(Partial, bytes, left);
    PartialCount = left;
}

int SHA1DigestClass::Result(void* destination)
{
    if (!IsCached) {
        // The padding is done on copies, so that hashing can go on.
        uint32_t acc[5];
        std::memcpy(acc, Acc, sizeof(acc));
        uint8_t block[BLOCK_SIZE * 2] = {};
        std::memcpy(block, Partial, PartialCount);
        block[PartialCount] = 0x80;
        int blocks = PartialCount < BLOCK_SIZE - 8 ? 1 : 2;
        // The bit count of a message below 2^29 bytes, as the 32-bit byte
        // count gives it; the upper four bytes of the length stay 0.
        uint32_t bits = (Length + PartialCount) * 8;
        uint8_t* end = block + blocks * BLOCK_SIZE;
        end[-4] = static_cast<uint8_t>(bits >> 24);
        end[-3] = static_cast<uint8_t>(bits >> 16);
        end[-2] = static_cast<uint8_t>(bits >> 8);
        end[-1] = static_cast<uint8_t>(bits);
        for (int i = 0; i < blocks; ++i) Compress(acc, block + i * BLOCK_SIZE);
        for (int i = 0; i < 5; ++i) {
            FinalResult[4 * i] = static_cast<uint8_t>(acc[i] >> 24);
            FinalResult[4 * i + 1] = static_cast<uint8_t>(acc[i] >> 16);
            FinalResult[4 * i + 2] = static_cast<uint8_t>(acc[i] >> 8);
            FinalResult[4 * i + 3] = static_cast<uint8_t>(acc[i]);
        }
        IsCached = true;
    }
    if (destination != nullptr) std::memcpy(destination, FinalResult, DIGEST_SIZE);
    return DIGEST_SIZE;
}
