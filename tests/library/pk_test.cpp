/*
 * Checks the public-key class with keys of two sorts. Odd numbers of a chosen bit length serve
 * where just block sizes and byte counts matter, while generated pairs serve where one key must
 * undo the other. The block sizes derived from the modulus govern the rest: Encrypt turns plain
 * blocks into larger cipher blocks, Decrypt turns them back, and both return the number of bytes
 * written. The remaining cases cover the DER forms, the search for strong primes and random input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "library/pk.h"
#include "keys.h"
#include "streams.h"
#include "support/testsupport.h"

namespace {

using keytest::From_U64;
using keytest::Generated_Pair;
using keytest::Key_Of;
using keytest::KeyPair;
using keytest::Number;
using keytest::Odd_Number_Of_Bits;
constexpr int P = MAX_UNIT_PRECISION;

// Setting the low bit makes the first candidate odd, and steps of two keep it so: from 5000000000
// the search starts at 5000000001. An odd start is itself a candidate. The loop has no upper bound
// and ends only at a number that passes the test.
std::uint64_t Next_Prime(std::uint64_t from)
{
    for (std::uint64_t n = from | 1;; n += 2) {
        if (XMP_Probable_Prime(From_U64(n).data(), P)) return n;
    }
}

}  // namespace

TEST(PublicKey, BlockSizesFollowTheModulus)
{
    struct Case {
        int Bits;
        int Plain;
        int Crypt;
    };
    // With P = bits - 1, a plain block is (P - 1) / 8 bytes, which keeps its value below the
    // modulus: 512 bits give 510 / 8 = 63. A cipher block is the modulus rounded up to whole
    // bytes, so 513 bits need 65. At nine bits 7 / 8 is 0, and then both sizes are 0.
    const Case cases[] = {
        {512, 63, 64}, {256, 31, 32}, {2048, 255, 256}, {10, 1, 2}, {16, 1, 2},
        {17, 1, 3},  // 8k + 1 bits: residues need one byte more than P + 1
        {513, 63, 65}, {320, 39, 40}, {9, 0, 0}, {2, 0, 0},
    };
    for (const Case& c : cases) {
        PublicKeyClass key = Key_Of(From_U64(3), Odd_Number_Of_Bits(c.Bits));
        EXPECT_EQ(key.Bit_Precision(), c.Bits - 1);
        EXPECT_EQ(key.Plain_Block_Size(), c.Plain) << c.Bits << " bits";
        EXPECT_EQ(key.Crypt_Block_Size(), c.Crypt) << c.Bits << " bits";
    }
    PublicKeyClass none;
    EXPECT_EQ(none.Bit_Precision(), 0);
    EXPECT_EQ(none.Plain_Block_Size(), 0);
}

TEST(PublicKey, EncryptProcessesWholeBlocksOnly)
{
    // The 512-bit key takes one block of 63 and leaves 37 bytes alone. The 256-bit key takes three
    // of 31 and writes 3 * 32 = 96, while 30 bytes do not fill a block. Decrypting 100 bytes uses
    // 96 of them and yields 93.
    std::vector<unsigned char> data(100, 0x41), out(300);
    PublicKeyClass key512 = Key_Of(From_U64(3), Odd_Number_Of_Bits(512));
    EXPECT_EQ(key512.Encrypt(data.data(), 100, out.data()), 64);
    PublicKeyClass key256 = Key_Of(From_U64(3), Odd_Number_Of_Bits(256));
    EXPECT_EQ(key256.Encrypt(data.data(), 100, out.data()), 96);
    EXPECT_EQ(key256.Encrypt(data.data(), 30, out.data()), 0);
    EXPECT_EQ(key256.Decrypt(out.data(), 100, data.data()), 93);
}

TEST(PublicKey, ModulusTooSmallForABlockRefuses)
{
    // The 0xEE filling shows whether a refused call wrote to the output; a return of 0 alone would
    // not prove that.
    std::vector<unsigned char> data(64, 7), out(256, 0xEE);
    for (std::uint64_t modulus : {0ull, 1ull, 255ull, 511ull}) {
        PublicKeyClass key = Key_Of(From_U64(3), From_U64(modulus));
        EXPECT_EQ(key.Encrypt(data.data(), 64, out.data()), 0) << modulus;
        EXPECT_EQ(key.Decrypt(data.data(), 64, out.data()), 0) << modulus;
    }
    EXPECT_EQ(out, std::vector<unsigned char>(256, 0xEE));
    // 512 (ten bits) is the smallest modulus with one-byte blocks.
    PublicKeyClass key = Key_Of(From_U64(3), From_U64(513));
    // 513 has ten bits, so each of the 64 input bytes is a block of its own and grows to two
    // bytes.
    EXPECT_EQ(key.Encrypt(data.data(), 64, out.data()), 128);
}

TEST(PublicKey, KeyWithoutExponentRaisesNothing)
{
    std::vector<unsigned char> data(64, 7), out(256);
    // The 256-bit modulus alone would allow two blocks of 31 bytes, so the 0 comes from the
    // missing exponent.
    PublicKeyClass key = Key_Of(From_U64(0), Odd_Number_Of_Bits(256));
    EXPECT_EQ(key.Encrypt(data.data(), 64, out.data()), 0);
}

TEST(PublicKey, DerFormsRoundTrip)
{
    KeyPair pair = Generated_Pair(64, 1);
    std::uint8_t modulus[XMP_DER_Max_Size(P)], exponent[XMP_DER_Max_Size(P)];
    int ms = pair.Private.Encode_Modulus(modulus);
    int es = pair.Private.Encode_Exponent(exponent);
    EXPECT_EQ(pair.Public.Encode_Exponent(nullptr), 0);
    // The constructor takes the exponent first and the modulus second, each with the length its
    // encoder returned.
    PublicKeyClass copy(exponent, es, modulus, ms);
    EXPECT_EQ(copy.Bit_Precision(), pair.Private.Bit_Precision());
    EXPECT_EQ(XMP_Cmp(copy.Get_Modulus(), pair.Private.Get_Modulus(), P), 0);
    EXPECT_EQ(XMP_Cmp(copy.Get_Exponent(), pair.Private.Get_Exponent(), P), 0);

    std::uint8_t e[8];
    EXPECT_EQ(pair.Public.Encode_Exponent(e), 5);
    EXPECT_EQ(e[2], 0x01);  // 02 03 01 00 01
    // A length of 1 leaves just the tag byte, without the integer's length or value.
    EXPECT_EQ(copy.Decode_Modulus(modulus, 1), -1);  // a broken integer leaves zero
}

TEST(PublicKey, GeneratedPairsInvertEachOther)
{
    for (int bits : {17, 64, 156}) {
        KeyPair pair = Generated_Pair(bits, std::uint32_t(bits));
        int modulus_bits = pair.Public.Bit_Precision() + 1;
        // The product of two primes of n bits has 2n or 2n - 1 bits: for 17 bits that is 34 or 33.
        EXPECT_TRUE(modulus_bits == 2 * bits || modulus_bits == 2 * bits - 1) << modulus_bits;
        EXPECT_EQ(XMP_Cmp(pair.Public.Get_Modulus(), pair.Private.Get_Modulus(), P), 0);

        const int plain = pair.Public.Plain_Block_Size();
        const int crypt = pair.Public.Crypt_Block_Size();
        // Seven whole blocks and a tail of three bytes that must stay unprocessed. The tail has to
        // be shorter than a plain block, or it would count as an eighth one; a 34-bit modulus
        // gives 32 / 8 = 4 bytes, which is enough.
        streamtest::Bytes data = streamtest::Pattern(plain * 7 + 3, 77);
        std::vector<unsigned char> cipher(std::size_t(crypt * 8)), back(data.size());
        // Either key may encipher; the other deciphers.
        EXPECT_EQ(pair.Private.Encrypt(data.data(), int(data.size()), cipher.data()), crypt * 7);
        EXPECT_EQ(pair.Public.Decrypt(cipher.data(), crypt * 7, back.data()), plain * 7);
        EXPECT_TRUE(std::equal(back.begin(), back.begin() + plain * 7, data.begin()));
        EXPECT_EQ(pair.Public.Encrypt(data.data(), int(data.size()), cipher.data()), crypt * 7);
        EXPECT_EQ(pair.Private.Decrypt(cipher.data(), crypt * 7, back.data()), plain * 7);
        EXPECT_TRUE(std::equal(back.begin(), back.begin() + plain * 7, data.begin()));
    }
}

TEST(PublicKey, SameRandomBytesGiveTheSamePair)
{
    KeyPair a = Generated_Pair(64, 5);
    KeyPair b = Generated_Pair(64, 5);
    KeyPair c = Generated_Pair(64, 6);
    EXPECT_EQ(XMP_Cmp(a.Private.Get_Exponent(), b.Private.Get_Exponent(), P), 0);
    EXPECT_NE(XMP_Cmp(a.Public.Get_Modulus(), c.Public.Get_Modulus(), P), 0);
}

TEST(PublicKey, StrongPrimesAreSafePrimes)
{
    // One random source feeds all three searches, so each size continues where the last one
    // stopped drawing.
    streamtest::BytesStraw random(streamtest::Pattern(1 << 16, 21));
    for (int bits : {17, 40, 100}) {
        Number p(P);
        Find_Strong_Prime(p.data(), random, bits);
        EXPECT_EQ(XMP_Bit_Count(p.data(), P), bits);
        EXPECT_TRUE(XMP_Probable_Prime(p.data(), P));
        // p is odd, so the shift drops its low bit and leaves (p - 1) / 2, which must be prime as
        // well.
        XMP_Shift_Right(p.data(), 1, P);
        EXPECT_TRUE(XMP_Probable_Prime(p.data(), P));
    }
    // While the trap lives, the exit on a size that is too small arrives as an exception the test
    // can catch. 17 bits are accepted above, 16 are not.
    testsupport::ExitTrap trap;
    Number p(P);
    EXPECT_THROW(Find_Strong_Prime(p.data(), random, 16), platform::ExitCalled);
}

// A modulus of 65 bits (8k + 1): the residues of 7-byte blocks often need
// all 65 bits, so a cipher block of 8 bytes would lose them.
TEST(PublicKey, ModulusOfEightKPlusOneBitsKeepsEveryResidue)
{
    // The primes lie just above 5.0e9 and 5.1e9, so their product is about 2.55e19, between 2^64
    // (1.84e19) and 2^65 (3.69e19). That gives exactly 65 bits.
    std::uint64_t p = Next_Prime(5000000000ull);
    std::uint64_t q = Next_Prime(5100000000ull);
    Number n(P), phi(P), d(P);
    XMP_Multiply_Unsigned(n.data(), From_U64(p).data(), From_U64(q).data(), P);
    ASSERT_EQ(XMP_Bit_Count(n.data(), P), 65);
    // The private exponent is the inverse of 65537 modulo (p - 1)(q - 1), which is why the primes
    // are needed here and not just their product.
    XMP_Multiply_Unsigned(phi.data(), From_U64(p - 1).data(), From_U64(q - 1).data(), P);
    XMP_Modular_Inverse(d.data(), From_U64(65537).data(), phi.data(), P);
    PublicKeyClass pub = Key_Of(From_U64(65537), n);
    PublicKeyClass priv = Key_Of(d, n);
    ASSERT_EQ(pub.Plain_Block_Size(), 7);
    ASSERT_EQ(pub.Crypt_Block_Size(), 9);

    streamtest::Bytes data = streamtest::Pattern(7 * 200, 3);
    std::vector<unsigned char> cipher(9 * 200), back(data.size());
    ASSERT_EQ(pub.Encrypt(data.data(), int(data.size()), cipher.data()), 9 * 200);
    int wide = 0;
    // Byte 8 of a cipher block can hold only bit 64 of the residue. More than a quarter of the
    // values below this modulus reach 2^64, so some of the 200 blocks should set it; if none did,
    // the round trip would prove nothing about the ninth byte.
    for (int i = 0; i < 200; ++i) wide += cipher[std::size_t(9 * i + 8)] != 0;
    EXPECT_GT(wide, 0);
    ASSERT_EQ(priv.Decrypt(cipher.data(), int(cipher.size()), back.data()), 7 * 200);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin()));
}

TEST(PublicKey, DecryptSurvivesGarbage)
{
    KeyPair pair = Generated_Pair(64, 9);
    std::mt19937 rng(17);
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 399 and mostly end in a partial block. A random block may also be
        // larger than the modulus, which a real cipher block never is.
        std::vector<unsigned char> garbage(rng() % 400), out(garbage.size() + 16);
        for (auto& byte : garbage) byte = static_cast<unsigned char>(rng());
        int written = pair.Public.Decrypt(garbage.data(), int(garbage.size()), out.data());
        EXPECT_LE(written, int(garbage.size()));
        EXPECT_EQ(written % pair.Public.Plain_Block_Size(), 0);
    }
}
