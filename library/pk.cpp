/*
 * Raises blocks of bytes to a key's exponent modulo its modulus, reads and writes the two numbers
 * as DER, and searches out primes for new key pairs. Encrypt and Decrypt share one path through
 * Crypt_Blocks and Crypt_Block and differ only in which block size is read and which is written.
 * Both sizes derive from BitPrecision, so code that changes Modulus must call Set_Bit_Precision
 * afterwards. Generate fills two keys and accepts them once a test block survives the trip through
 * both.
 */
#include "library/pk.h"

#include <cstring>
#include <random>

#include "library/libassert.h"
#include "library/straw.h"

namespace {

constexpr int UNITS = MAX_UNIT_PRECISION;

// Builds the words by shifting, so the host's byte order plays no part: bytes 1, 2, 3, 4, 5 give
// number[0] = 0x04030201 and number[1] = 5. The count may not exceed UNITS * 4, and the clearing
// comes first because bytes are OR-ed in.
void Load_Little_Endian(std::uint32_t* number, const unsigned char* bytes, int count)
{
    XMP_Init(number, 0, UNITS);
    for (int k = 0; k < count; ++k) number[k / 4] |= std::uint32_t(bytes[k]) << (8 * (k % 4));
}

// Keeps the low count bytes; higher ones are dropped without notice, so the caller picks a count
// that holds the result.
void Store_Little_Endian(unsigned char* bytes, int count, const std::uint32_t* number)
{
    for (int k = 0; k < count; ++k) bytes[k] = static_cast<unsigned char>(number[k / 4] >> (8 * (k % 4)));
}

}  // namespace

// A BitPrecision of 0 makes both block sizes 0, so a key in this state processes nothing.
PublicKeyClass::PublicKeyClass() : Modulus{}, Exponent{}, BitPrecision(0) {}

PublicKeyClass::PublicKeyClass(const void* exponent, int exponent_size, const void* modulus, int modulus_size) :
    Modulus{}, Exponent{}, BitPrecision(0)
{
    Decode_Exponent(exponent, exponent_size);
    Decode_Modulus(modulus, modulus_size);
}

void PublicKeyClass::Set_Bit_Precision()
{
    BitPrecision = XMP_Bit_Count(Modulus, UNITS) - 1;
}

int PublicKeyClass::Encode_Modulus(void* output) const
{
    if (output == nullptr) return 0;
    return XMP_DER_Encode(Modulus, static_cast<std::uint8_t*>(output), UNITS);
}

int PublicKeyClass::Encode_Exponent(void* output) const
{
    if (output == nullptr) return 0;
    return XMP_DER_Encode(Exponent, static_cast<std::uint8_t*>(output), UNITS);
}

int PublicKeyClass::Decode_Modulus(const void* input, int size)
{
    XMP_Init(Modulus, 0, UNITS);
    XMP_DER_Decode(Modulus, static_cast<const std::uint8_t*>(input), size, UNITS);
    Set_Bit_Precision();
    return BitPrecision;
}

// Returns the full bit count, not one less as Decode_Modulus does: 65537 gives 17.
int PublicKeyClass::Decode_Exponent(const void* input, int size)
{
    XMP_Init(Exponent, 0, UNITS);
    XMP_DER_Decode(Exponent, static_cast<const std::uint8_t*>(input), size, UNITS);
    return XMP_Bit_Count(Exponent, UNITS);
}

// A 320-bit modulus has BitPrecision 319 and gives 318 / 8 = 39 bytes: any such block is below
// 2^312, the modulus at least 2^319.
int PublicKeyClass::Plain_Block_Size() const
{
    // Below 9 the division by the block size downstream would see 0.
    return BitPrecision >= 9 ? (BitPrecision - 1) / 8 : 0;
}

// For 1024 bits this is (1023 + 8) / 8 = 128, one more than the plain 127; for 1025 bits it is
// 1032 / 8 = 129 while the plain size stays 127.
int PublicKeyClass::Crypt_Block_Size() const
{
    // Every residue must fit: a modulus of 8k + 1 bits needs one byte more
    // than P + 1.
    return Plain_Block_Size() > 0 ? (BitPrecision + 8) / 8 : 0;
}

// The destination is written only after the exponentiation has returned 0; on refusal it keeps its
// old bytes.
bool PublicKeyClass::Crypt_Block(const unsigned char* source, int source_size, unsigned char* destination,
                                 int destination_size) const
{
    std::uint32_t number[UNITS];
    std::uint32_t result[UNITS];
    Load_Little_Endian(number, source, source_size);
    bool done = !XMP_Is_Zero(Exponent, UNITS) && XMP_Power_Mod(result, number, Exponent, Modulus, UNITS) == 0;
    if (done) Store_Little_Endian(destination, destination_size, result);
    std::memset(number, 0, sizeof(number));
    std::memset(result, 0, sizeof(result));
    return done;
}

int PublicKeyClass::Crypt_Blocks(const void* source, int length, void* destination, int in_size, int out_size) const
{
    // With an in_size of 0 the loop below would never shorten length, so a key without a block
    // size has to leave here.
    if (in_size == 0 || source == nullptr || destination == nullptr) return 0;
    const auto* in = static_cast<const unsigned char*>(source);
    auto* out = static_cast<unsigned char*>(destination);
    int written = 0;
    // With blocks of 39 in and 40 out, 100 source bytes make two blocks: 80 bytes written, the
    // last 22 left alone.
    for (; length >= in_size; length -= in_size, in += in_size) {
        if (!Crypt_Block(in, in_size, out + written, out_size)) break;
        written += out_size;
    }
    return written;
}

int PublicKeyClass::Encrypt(const void* source, int length, void* destination) const
{
    return Crypt_Blocks(source, length, destination, Plain_Block_Size(), Crypt_Block_Size());
}

int PublicKeyClass::Decrypt(const void* source, int length, void* destination) const
{
    return Crypt_Blocks(source, length, destination, Crypt_Block_Size(), Plain_Block_Size());
}

// Looks for a prime q of bits - 1 bits whose p = 2q + 1 is prime as well, and returns p. For 17
// bits, low is 32768 and high 65535, so p stays at or below 131071.
void Find_Strong_Prime(std::uint32_t* result, StrawClass& random, int bits)
{
    LIB_ASSERT(result != nullptr);
    // From 17 bits on every candidate lies above the table primes, whose
    // remainders the search sieves with.
    LIB_ASSERT(bits >= 17 && bits <= UNITS * 32 / 2);
    std::uint32_t low[UNITS], high[UNITS], q[UNITS], p[UNITS];
    XMP_Init(low, 1, UNITS);
    XMP_Shift_Left(low, bits - 2, UNITS);
    XMP_Init(high, 1, UNITS);
    XMP_Shift_Left(high, bits - 1, UNITS);
    XMP_Decrement(high, UNITS);

    std::uint16_t q_rest[PRIME_TABLE_SIZE];
    std::uint16_t p_rest[PRIME_TABLE_SIZE];
    for (;;) {
        XMP_Random_Below(q, random, low, high, UNITS);
        // Both must be odd to be prime; high is odd itself, so setting this bit cannot carry q
        // past it.
        q[0] |= 1;
        XMP_Copy(p, q, UNITS);
        XMP_Shift_Left(p, 1, UNITS);
        XMP_Increment(p, UNITS);
        for (int i = 0; i < PRIME_TABLE_SIZE; ++i) {
            std::uint32_t quotient[UNITS];
            q_rest[i] = XMP_Divide_By_Digit(quotient, q, primeTable[i], UNITS);
            p_rest[i] = XMP_Divide_By_Digit(quotient, p, primeTable[i], UNITS);
        }

        // Climbs through the odd numbers from the draw. Beyond high, p would gain a bit, so the
        // outer loop draws a new start.
        for (bool first = true; XMP_Cmp(q, high, UNITS) <= 0; first = false) {
            bool sieved = false;
            if (!first) {
                for (int i = 0; i < PRIME_TABLE_SIZE && !sieved; ++i) sieved = q_rest[i] == 0 || p_rest[i] == 0;
            }
            if (!sieved && XMP_Probable_Prime(q, UNITS) && XMP_Probable_Prime(p, UNITS)) {
                XMP_Copy(result, p, UNITS);
                return;
            }
            XMP_Sum_Word(q, q, 2, false, UNITS);
            XMP_Sum_Word(p, p, 4, false, UNITS);
            // Carries the remainders along instead of dividing the big numbers again; p moves by 4
            // because q moves by 2. Modulo 3, q = 5 and p = 11 both leave 2; the step to 7 and 15
            // leaves 1 and 0, which sieves the pair out.
            for (int i = 0; i < PRIME_TABLE_SIZE; ++i) {
                q_rest[i] = static_cast<std::uint16_t>((q_rest[i] + 2) % primeTable[i]);
                p_rest[i] = static_cast<std::uint16_t>((p_rest[i] + 4) % primeTable[i]);
            }
        }
    }
}

// Both keys are overwritten in each round, before the test, so they hold a usable pair only on
// return.
void PublicKeyClass::Generate(StrawClass& random, int bits, PublicKeyClass& public_key, PublicKeyClass& private_key)
{
    std::uint32_t p[UNITS], q[UNITS], n[UNITS], phi[UNITS], e[UNITS], d[UNITS];
    for (;;) {
        Find_Strong_Prime(p, random, bits);
        Find_Strong_Prime(q, random, bits);
        XMP_Init(e, FAST_EXPONENT, UNITS);
        XMP_Multiply_Unsigned(n, p, q, UNITS);
        XMP_Decrement(p, UNITS);
        XMP_Decrement(q, UNITS);
        XMP_Multiply_Unsigned(phi, p, q, UNITS);
        XMP_Modular_Inverse(d, e, phi, UNITS);

        XMP_Copy(public_key.Modulus, n, UNITS);
        XMP_Copy(public_key.Exponent, e, UNITS);
        public_key.Set_Bit_Precision();
        XMP_Copy(private_key.Modulus, n, UNITS);
        XMP_Copy(private_key.Exponent, d, UNITS);
        private_key.Set_Bit_Precision();

        // A test block through both keys; the generator for it only needs
        // to be repeatable.
        std::uint32_t seed = 0;
        // If the straw delivers nothing the seed stays 0, which minstd_rand replaces with 1.
        random.Get(&seed, sizeof(seed));
        std::minstd_rand general(seed);
        const int plain = public_key.Plain_Block_Size();
        // Large enough for the longest modulus: 2048 bits give plain blocks of 255 bytes and
        // cipher blocks of 256.
        unsigned char test[256], cipher[256], back[256];
        for (int i = 0; i < plain; ++i) test[i] = static_cast<unsigned char>(general());
        bool good = plain > 0 && public_key.Encrypt(test, plain, cipher) == public_key.Crypt_Block_Size() &&
                    private_key.Decrypt(cipher, public_key.Crypt_Block_Size(), back) == plain &&
                    std::memcmp(test, back, static_cast<std::size_t>(plain)) == 0;
        std::memset(p, 0, sizeof(p));
        std::memset(q, 0, sizeof(q));
        std::memset(phi, 0, sizeof(phi));
        std::memset(d, 0, sizeof(d));
        if (good) return;
    }
}
