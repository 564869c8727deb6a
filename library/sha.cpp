/*
 * Folds a message, 64 bytes at a time, into five chaining words and gives them out as a 20-byte
 * digest. Hash tops up Partial, compresses whole blocks straight from the caller's memory and
 * keeps the rest for later. Result pads a copy of that state and caches the digest until Hash adds
 * more. Both reach the compression through Chosen_Compress, which settles once on the SHA
 * instructions or the portable rounds, so the two routines must turn the same input into the same
 * state.
 */
#include "library/sha.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
// Guards the intrinsics, which exist on x86 targets only; elsewhere the stand-alone definitions
// after the #else are built.
#define SHA1_X86 1
#endif

namespace {

inline uint32_t Rotate_Left(uint32_t value, int bits)
{
    // bits must lie in 1..31: with 0 the right shift would be by 32, which is undefined for a
    // 32-bit value. The rounds use 1, 5 and 30.
    return (value << bits) | (value >> (32 - bits));
}

inline uint32_t Big_Endian(const uint8_t* bytes)
{
    // The casts come before the shifts because a byte of 0x80 or more, promoted to int, would
    // overflow when shifted by 24. Going byte by byte also works at any alignment and host byte
    // order.
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// One round: the five working words rotate through the macro's arguments
// instead of being moved, and the schedule lives in a rolling window of 16.
#define SHA1_W(t) (w[(t) & 15] = Rotate_Left(w[((t) + 13) & 15] ^ w[((t) + 8) & 15] ^ w[((t) + 2) & 15] ^ w[(t) & 15], 1))
// Only e and b change. The next round names the words one place on, so the sum just made in e acts
// as its a. word is expanded exactly once, which matters because SHA1_W changes the window.
#define SHA1_ROUND(a, b, c, d, e, f, k, word)                    \
    do {                                                         \
        e += Rotate_Left(a, 5) + (f) + (k) + (word);             \
        b = Rotate_Left(b, 30);                                  \
    } while (0)
// Takes the bit of c where b has a 1 and the bit of d where it has a 0.
#define SHA1_CH(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define SHA1_PARITY(b, c, d) ((b) ^ (c) ^ (d))
// A bit is 1 where at least two of the three words have a 1.
#define SHA1_MAJ(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))
// After five rounds the names are back in their first order, so groups can follow one another,
// with t going up by 5.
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
    // Written out because the source of the words changes inside this group: round 15 uses the
    // last word of the block, and round 16 is the first to compute one.
    SHA1_ROUND(a, b, c, d, e, SHA1_CH(b, c, d), 0x5A827999, w[15]);
    // For t = 16 the slots 13, 8, 2 and 0 are combined and the result replaces slot 0, the oldest
    // word. Each step overwrites a word, so the rounds must run in order and none may be skipped.
    SHA1_ROUND(e, a, b, c, d, SHA1_CH(a, b, c), 0x5A827999, SHA1_W(16));
    SHA1_ROUND(d, e, a, b, c, SHA1_CH(e, a, b), 0x5A827999, SHA1_W(17));
    SHA1_ROUND(c, d, e, a, b, SHA1_CH(d, e, a), 0x5A827999, SHA1_W(18));
    SHA1_ROUND(b, c, d, e, a, SHA1_CH(c, d, e), 0x5A827999, SHA1_W(19));
    for (int t = 20; t < 40; t += 5) { SHA1_FIVE(SHA1_PARITY, 0x6ED9EBA1, t, SHA1_W); }
    for (int t = 40; t < 60; t += 5) { SHA1_FIVE(SHA1_MAJ, 0x8F1BBCDC, t, SHA1_W); }
    for (int t = 60; t < 80; t += 5) { SHA1_FIVE(SHA1_PARITY, 0xCA62C1D6, t, SHA1_W); }
    // Adding the state from before the rounds chains this block to the ones before it; the sums
    // wrap at 32 bits.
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

using CompressRoutine = void (*)(uint32_t state[5], const uint8_t* blocks, int count);

// The static local runs the processor test on the first call only, and the language guards that
// first call against other threads.
CompressRoutine Chosen_Compress()
{
    static const CompressRoutine chosen = SHA1_Hardware_Available() ? SHA1_Compress_Hardware : SHA1_Compress_Portable;
    return chosen;
}

}  // namespace

void SHA1_Compress_Portable(uint32_t state[5], const uint8_t* blocks, int count)
{
    for (int i = 0; i < count; ++i) Compress(state, blocks + i * 64);
}

#ifdef SHA1_X86

bool SHA1_Hardware_Available()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
    const bool ssse3 = (c & bit_SSSE3) != 0;
    const bool sse41 = (c & bit_SSE4_1) != 0;
    // __cpuid_count does not check that the leaf exists, so the highest leaf is asked for first.
    // The leaf 7 query reuses the same four variables, which is why the leaf 1 bits are saved
    // before it.
    if (__get_cpuid_max(0, nullptr) < 7) return false;
    __cpuid_count(7, 0, a, b, c, d);
    const bool sha = (b & bit_SHA) != 0;
    // The hardware routine is compiled for all three sets, and one missing would end in an illegal
    // instruction.
    return ssse3 && sse41 && sha;
}

namespace {

// Four rounds with the round function F, for the message words of group g
// (w holds the last four groups): the E to add comes from the A of the group
// before, rotated, which sha1nexte folds into the words.
template <int F>
__attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline void Four_Rounds(__m128i& abcd, __m128i& previous,
                                                                                     __m128i words)
{
    // previous still holds the state before the last four rounds here, so it may only be replaced
    // after this line.
    __m128i with_e = _mm_sha1nexte_epu32(previous, words);
    previous = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, with_e, F);
}

// The next group of four schedule words from the four before it.
__attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline __m128i Next_Words(__m128i w0, __m128i w1,
                                                                                     __m128i w2, __m128i w3)
{
    // For a new word t, msg1 combines words t-16 and t-14, the xor adds t-8, and msg2 adds t-3 and
    // rotates by 1. The last word of the group needs the first one of the same group, which msg2
    // takes care of.
    return _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(w0, w1), w2), w3);
}

}  // namespace

// The words of a block are big-endian and the instructions want the first
// word of a group in the top lane: one byte reversal of each 16 bytes does
// both. The state is kept as A..D top lane first, and E in the top lane.
__attribute__((target("sha,sse4.1,ssse3"))) void SHA1_Compress_Hardware(uint32_t state[5], const uint8_t* blocks,
                                                                         int count)
{
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // 0x1B reverses the four lanes, bringing state[0] to the top; the same shuffle puts them back
    // before the store.
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e = _mm_set_epi32(int(state[4]), 0, 0, 0);
    for (int n = 0; n < count; ++n, blocks += 64) {
        const __m128i start_abcd = abcd;
        const __m128i start_e = e;
        __m128i w0 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks)), reverse);
        __m128i w1 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16)), reverse);
        __m128i w2 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 32)), reverse);
        __m128i w3 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 48)), reverse);
        // Rounds 0-3 take E itself; every later group takes it from sha1nexte.
        __m128i previous = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, _mm_add_epi32(e, w0), 0);
        Four_Rounds<0>(abcd, previous, w1);
        Four_Rounds<0>(abcd, previous, w2);
        Four_Rounds<0>(abcd, previous, w3);
        // The four variables form a rolling window: the oldest group is overwritten by the next
        // one, and the arguments move round so that the oldest comes first.
        w0 = Next_Words(w0, w1, w2, w3);
        Four_Rounds<0>(abcd, previous, w0);  // rounds 16-19
        w1 = Next_Words(w1, w2, w3, w0);
        // The template argument selects the round function and its constant, and goes up after
        // every five groups, that is every 20 rounds.
        Four_Rounds<1>(abcd, previous, w1);
        w2 = Next_Words(w2, w3, w0, w1);
        Four_Rounds<1>(abcd, previous, w2);
        w3 = Next_Words(w3, w0, w1, w2);
        Four_Rounds<1>(abcd, previous, w3);
        w0 = Next_Words(w0, w1, w2, w3);
        Four_Rounds<1>(abcd, previous, w0);
        w1 = Next_Words(w1, w2, w3, w0);
        Four_Rounds<1>(abcd, previous, w1);  // rounds 36-39
        w2 = Next_Words(w2, w3, w0, w1);
        Four_Rounds<2>(abcd, previous, w2);
        w3 = Next_Words(w3, w0, w1, w2);
        Four_Rounds<2>(abcd, previous, w3);
        w0 = Next_Words(w0, w1, w2, w3);
        Four_Rounds<2>(abcd, previous, w0);
        w1 = Next_Words(w1, w2, w3, w0);
        Four_Rounds<2>(abcd, previous, w1);
        w2 = Next_Words(w2, w3, w0, w1);
        Four_Rounds<2>(abcd, previous, w2);  // rounds 56-59
        w3 = Next_Words(w3, w0, w1, w2);
        Four_Rounds<3>(abcd, previous, w3);
        w0 = Next_Words(w0, w1, w2, w3);
        Four_Rounds<3>(abcd, previous, w0);
        w1 = Next_Words(w1, w2, w3, w0);
        Four_Rounds<3>(abcd, previous, w1);
        w2 = Next_Words(w2, w3, w0, w1);
        Four_Rounds<3>(abcd, previous, w2);
        w3 = Next_Words(w3, w0, w1, w2);
        Four_Rounds<3>(abcd, previous, w3);  // rounds 76-79
        // The E after the last round is the A of four rounds before, rotated.
        e = _mm_sha1nexte_epu32(previous, start_e);
        // sha1nexte has already added the old E, so only A to D are left to add.
        abcd = _mm_add_epi32(abcd, start_abcd);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = uint32_t(_mm_extract_epi32(e, 3));
}

#else

bool SHA1_Hardware_Available()
{
    return false;
}

void SHA1_Compress_Hardware(uint32_t state[5], const uint8_t* blocks, int count)
{
    // Gives the same result as the portable routine, so code that compares the two also runs here.
    SHA1_Compress_Portable(state, blocks, count);
}

#endif

// Acc starts at the initial values of the SHA-1 standard, so Result without any data gives the
// digest of the empty message.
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
    // Changes Acc alone; Hash adds the 64 bytes to Length itself after the call.
    Chosen_Compress()(Acc, static_cast<const uint8_t*>(block), 1);
}

void SHA1DigestClass::Hash(const void* data, int length)
{
    // Returns before the cache is cleared, since an empty addition leaves the digest as it was.
    if (data == nullptr || length <= 0) return;
    IsCached = false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t left = static_cast<uint32_t>(length);
    // Blocks are cut at multiples of 64 from the start of the message, so held bytes are completed
    // first. With 60 held and 10 given, 4 fill the block and 6 are left.
    if (PartialCount > 0) {
        uint32_t take = BLOCK_SIZE - PartialCount;
        if (take > left) take = left;
        std::memcpy(Partial + PartialCount, bytes, take);
        PartialCount += take;
        bytes += take;
        left -= take;
        // Going on would set PartialCount to 0 and lose the bytes held.
        if (PartialCount < BLOCK_SIZE) return;
        Process_Block(Partial);
        Length += BLOCK_SIZE;
        PartialCount = 0;
    }
    if (left >= BLOCK_SIZE) {
        // 150 bytes make 2 whole blocks, compressed in place, and 22 bytes for Partial.
        uint32_t whole = left / BLOCK_SIZE;
        Chosen_Compress()(Acc, bytes, int(whole));
        Length += whole * BLOCK_SIZE;
        bytes += whole * BLOCK_SIZE;
        left -= whole * BLOCK_SIZE;
    }
    std::memcpy(Partial, bytes, left);
    // left is below 64 here, so Partial is never full between calls and Result has room for its
    // 0x80 byte.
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
        // The 0x80 byte and the 8 length bytes must fit after the data: 55 held bytes give 55 + 1
        // + 8 = 64 and one block, 56 need a second.
        int blocks = PartialCount < BLOCK_SIZE - 8 ? 1 : 2;
        // The bit count of a message below 2^29 bytes, as the 32-bit byte
        // count gives it; the upper four bytes of the length stay 0.
        uint32_t bits = (Length + PartialCount) * 8;
        uint8_t* end = block + blocks * BLOCK_SIZE;
        end[-4] = static_cast<uint8_t>(bits >> 24);
        end[-3] = static_cast<uint8_t>(bits >> 16);
        end[-2] = static_cast<uint8_t>(bits >> 8);
        end[-1] = static_cast<uint8_t>(bits);
        Chosen_Compress()(acc, block, blocks);
        for (int i = 0; i < 5; ++i) {
            FinalResult[4 * i] = static_cast<uint8_t>(acc[i] >> 24);
            FinalResult[4 * i + 1] = static_cast<uint8_t>(acc[i] >> 16);
            FinalResult[4 * i + 2] = static_cast<uint8_t>(acc[i] >> 8);
            FinalResult[4 * i + 3] = static_cast<uint8_t>(acc[i]);
        }
        IsCached = true;
    }
    // With a null destination the digest is still computed and cached.
    if (destination != nullptr) std::memcpy(destination, FinalResult, DIGEST_SIZE);
    return DIGEST_SIZE;
}
