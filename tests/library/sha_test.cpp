/*
 * Checks the SHA-1 digest class, the pipe and straw built on it, its two block compressors and a
 * rotating checksum. Most SHA-1 tests feed a message to the digest in one or more pieces, turn the
 * result into upper-case hex through Digest_Of and compare it with a published value or with
 * Reference_Sha1, which shares no code with the library. The compressors are compared with each
 * other on raw state words. The random tests use fixed seeds, so a failure repeats on the next
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "library/buffpipe.h"
#include "library/buffstraw.h"
#include "library/crc.h"
#include "library/sha.h"
#include "library/shapipe.h"
#include "library/shastraw.h"

namespace {

// The bytes are unsigned, so 0xFF prints as two digits; a negative signed char would be widened
// first and print more. The small buffer holds two digits and the terminator.
std::string Hex(const unsigned char* bytes, int count)
{
    std::string text;
    char two[3];
    for (int i = 0; i < count; ++i) {
        std::snprintf(two, sizeof(two), "%02X", bytes[i]);
        text += two;
    }
    return text;
}

// Works on the caller's object and not on a copy, so tests can ask for the digest again or go on
// hashing afterwards.
std::string Digest_Of(SHA1DigestClass& sha)
{
    unsigned char digest[20];
    EXPECT_EQ(sha.Result(digest), 20);
    return Hex(digest, 20);
}

std::string Digest_Of(const std::string& message)
{
    SHA1DigestClass sha;
    sha.Hash(message.data(), static_cast<int>(message.size()));
    return Digest_Of(sha);
}

// A plain SHA-1 written straight from the standard, to check the library's
// against: the whole message padded at once, the 80-word schedule in full.
std::string Reference_Sha1(const std::vector<uint8_t>& message)
{
    // Valid for shifts from 1 to 31 only, as 0 would shift right by the full width. The calls here
    // use 1, 5 and 30.
    auto rol = [](uint32_t v, int n) { return (v << n) | (v >> (32 - n)); };
    std::vector<uint8_t> m = message;
    uint64_t bits = uint64_t(message.size()) * 8;
    // One 0x80 byte, then zeros until eight bytes are left in a block for the length. A message of
    // 55 bytes just fits into one block; 56 bytes grow to 57, are filled up to 120 and end as two
    // blocks of 128 bytes.
    m.push_back(0x80);
    while (m.size() % 64 != 56) m.push_back(0);
    // The bit count of the message without its padding, highest byte first.
    for (int i = 7; i >= 0; --i) m.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    for (size_t block = 0; block < m.size(); block += 64) {
        uint32_t w[80];
        for (int t = 0; t < 16; ++t) {
            // Words are read highest byte first whatever the processor's own order. The casts keep
            // the shift by 24 out of the sign bit of an int.
            w[t] = uint32_t(m[block + 4 * t]) << 24 | uint32_t(m[block + 4 * t + 1]) << 16 |
                   uint32_t(m[block + 4 * t + 2]) << 8 | m[block + 4 * t + 3];
        }
        for (int t = 16; t < 80; ++t) w[t] = rol(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int t = 0; t < 80; ++t) {
            uint32_t f, k;
            if (t < 20) { f = (b & c) | (~b & d); k = 0x5A827999; }
            else if (t < 40) { f = b ^ c ^ d; k = 0x6ED9EBA1; }
            else if (t < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8F1BBCDC; }
            else { f = b ^ c ^ d; k = 0xCA62C1D6; }
            uint32_t temp = rol(a, 5) + f + e + k + w[t];
            // The order matters: moving from e down to a lets each variable take the old value of
            // its neighbour, and temp was computed before a changed.
            e = d; d = c; c = rol(b, 30); b = a; a = temp;
        }
        h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e;
    }
    unsigned char out[20];
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<unsigned char>(h[i] >> (24 - 8 * j));
    }
    return Hex(out, 20);
}

}  // namespace

TEST(Sha1, StandardVectors)
{
    EXPECT_EQ(Digest_Of(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(Digest_Of("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // This text is 56 bytes long, so its length no longer fits into the first block and the
    // padding runs into a second.
    EXPECT_EQ(Digest_Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
    SHA1DigestClass million;
    std::string thousand(1000, 'a');
    // A thousand bytes are 15 blocks and 40 bytes over, so later calls begin in the middle of a
    // block.
    for (int i = 0; i < 1000; ++i) million.Hash(thousand.data(), 1000);
    EXPECT_EQ(Digest_Of(million), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
}

TEST(Sha1, PiecesGiveTheSameDigestAsOneWhole)
{
    std::string message(300, '\0');
    for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<char>(i * 7 + 3);
    std::string whole = Digest_Of(message);
    // The sizes lie around the 64-byte block: single bytes, one short of a block, exactly one, and
    // one over. With 65 the last piece has only 40 of the 300 bytes.
    for (int piece : {1, 63, 64, 65}) {
        SHA1DigestClass sha;
        for (size_t at = 0; at < message.size(); at += piece) {
            sha.Hash(message.data() + at, static_cast<int>(std::min<size_t>(piece, message.size() - at)));
        }
        EXPECT_EQ(Digest_Of(sha), whole) << "pieces of " << piece;
    }
}

TEST(Sha1, ResultCanBeAskedAgainAndTheMessageContinued)
{
    SHA1DigestClass sha;
    sha.Hash("ab", 2);
    std::string first = Digest_Of(sha);
    // Asking for the result must not finish off the running state. The second answer has to equal
    // the first, and adding "c" must still give the digest of "abc".
    EXPECT_EQ(Digest_Of(sha), first);
    EXPECT_EQ(first, Digest_Of("ab"));
    sha.Hash("c", 1);
    EXPECT_EQ(Digest_Of(sha), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST(Sha1, AgreesWithAPlainReferenceOnRandomDataSplitAtRandom)
{
    std::mt19937 random(1234);
    for (int round = 0; round < 60; ++round) {
        std::vector<uint8_t> data(random() % 3000);
        for (uint8_t& byte : data) byte = static_cast<uint8_t>(random());
        SHA1DigestClass sha;
        size_t at = 0;
        while (at < data.size()) {
            // A piece may be empty, and hashing it must change nothing. The loop still ends, as
            // later draws move it on.
            size_t piece = std::min<size_t>(random() % 200, data.size() - at);
            sha.Hash(data.data() + at, static_cast<int>(piece));
            at += piece;
        }
        ASSERT_EQ(Digest_Of(sha), Reference_Sha1(data)) << "length " << data.size();
    }
}

// Every length up to a few blocks, and lengths around the sizes where the
// padding takes a second block, from buffers at every alignment.
TEST(Sha1, EveryShortLengthAtEveryAlignmentMatchesThePlainReference)
{
    std::mt19937 random(99);
    // The 16 spare bytes leave room for the longest message, 300 bytes, at the largest offset, 15.
    std::vector<uint8_t> storage(300 + 16);
    for (uint8_t& byte : storage) byte = static_cast<uint8_t>(random());
    std::vector<int> lengths;
    for (int n = 0; n <= 200; ++n) lengths.push_back(n);
    for (int n : {255, 256, 257, 279, 280, 281, 300}) lengths.push_back(n);
    for (int length : lengths) {
        // The offset follows from the length, so 55 bytes are read at offset 7 and 56 at offset 8.
        // The reference gets its own copy, while the digest reads the storage in place.
        int offset = length % 16;
        std::vector<uint8_t> message(storage.begin() + offset, storage.begin() + offset + length);
        SHA1DigestClass sha;
        sha.Hash(storage.data() + offset, length);
        ASSERT_EQ(Digest_Of(sha), Reference_Sha1(message)) << "length " << length << " offset " << offset;
    }
}

// The processor's SHA instructions against the portable code: the same state
// after runs of blocks from random and edge states and data, unaligned.
TEST(Sha1, HardwareCompressionMatchesThePortableCode)
{
    if (!SHA1_Hardware_Available()) GTEST_SKIP() << "no SHA instructions on this processor";
    std::mt19937 random(5);
    std::vector<uint8_t> storage(64 * 9 + 3);
    for (int round = 0; round < 300; ++round) {
        int kind = round % 4;
        for (uint8_t& byte : storage) byte = kind == 0 ? 0 : kind == 1 ? 0xFF : static_cast<uint8_t>(random());
        uint32_t portable[5];
        for (uint32_t& word : portable) word = kind == 0 ? 0 : kind == 1 ? 0xFFFFFFFFu : uint32_t(random());
        uint32_t hardware[5];
        std::copy(portable, portable + 5, hardware);
        // Between 0 and 8 blocks; with 0 both versions must leave the state as it was. Eight
        // blocks and an offset of up to 3 stay within the storage.
        int count = int(random() % 9);
        const uint8_t* blocks = storage.data() + round % 4;
        SHA1_Compress_Portable(portable, blocks, count);
        SHA1_Compress_Hardware(hardware, blocks, count);
        for (int i = 0; i < 5; ++i) ASSERT_EQ(hardware[i], portable[i]) << "round " << round << " word " << i;
    }
}

TEST(Sha1, PipeAndStrawDigestWhatPassesUnchanged)
{
    std::string message = "The quick brown fox jumps over the lazy dog";
    char copied[64] = {};
    SHA1PipeClass pipe;
    BufferPipeClass sink(copied, sizeof(copied));
    pipe.Send_To(&sink);
    EXPECT_EQ(pipe.Put(message.data(), 20), 20);
    EXPECT_EQ(pipe.Put(message.data() + 20, static_cast<int>(message.size()) - 20),
              static_cast<int>(message.size()) - 20);
    // Reading the copy as a C string works because the buffer starts out zeroed and is longer than
    // the 43 characters put into it.
    EXPECT_EQ(std::string(copied), message);
    unsigned char digest[20];
    pipe.Result(digest);
    EXPECT_EQ(Hex(digest, 20), "2FD4E1C67A2D28FCED849EE1BB76E7391B93EB12");

    BufferStrawClass source(message.data(), static_cast<int>(message.size()));
    SHA1StrawClass straw;
    straw.Draw_From(&source);
    char got[64];
    // A request without a buffer gives 0 and must neither use up source bytes nor touch the
    // digest, as the reads after it still start at the first character.
    EXPECT_EQ(straw.Get(nullptr, 5), 0);
    EXPECT_EQ(straw.Get(got, 7), 7);
    // A request for 100 bytes is cut to the 36 that the source still has.
    EXPECT_EQ(straw.Get(got + 7, 100), static_cast<int>(message.size()) - 7);
    EXPECT_EQ(std::string(got, message.size()), message);
    straw.Result(digest);
    EXPECT_EQ(Hex(digest, 20), "2FD4E1C67A2D28FCED849EE1BB76E7391B93EB12");
}

TEST(RotatingChecksum, KnownValues)
{
    struct Case {
        const char* Text;
        uint32_t Value;
    };
    // Four bytes form a word with the first byte lowest, so "ABCD" gives 0x44434241. For "ABCDE"
    // that sum is rotated left by one to 0x88868482, and the left-over 0x45 is added, giving
    // 0x888684C7.
    for (Case c : {Case{"", 0}, Case{"AB", 0x00004241}, Case{"ABCD", 0x44434241}, Case{"ABCDE", 0x888684C7},
                   Case{"RULES.INI", 0xB1C3B238}}) {
        RotatingChecksumClass crc;
        EXPECT_EQ(crc.Compute(c.Text, static_cast<int>(std::char_traits<char>::length(c.Text))), c.Value) << c.Text;
    }
}

TEST(RotatingChecksum, SplittingDoesNotChangeTheValue)
{
    RotatingChecksumClass pieces;
    pieces.Compute("A", 1);
    EXPECT_EQ(pieces.Compute("BCDE", 4), 0x888684C7u);
    RotatingChecksumClass bytes;
    // Eight single bytes complete two words, so the last letter starts a new one, just as when the
    // whole name is passed at once.
    for (char c : std::string("RULES.IN")) bytes.Add_Byte(static_cast<uint8_t>(c));
    EXPECT_EQ(bytes.Compute("I", 1), 0xB1C3B238u);
    // Null data adds nothing and returns the present value, whatever the length says.
    EXPECT_EQ(bytes.Compute(nullptr, 5), 0xB1C3B238u);
    // Add_Byte reports the staged position until the word is complete.
    RotatingChecksumClass staged;
    EXPECT_EQ(staged.Add_Byte('A'), 0u);
    EXPECT_EQ(staged.Add_Byte('B'), 1u);
    EXPECT_EQ(staged.Add_Byte('C'), 2u);
    EXPECT_EQ(staged.Add_Byte('D'), 0x44434241u);
}
