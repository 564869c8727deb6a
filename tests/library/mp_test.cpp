/*
 * The tests check the XMP_ routines on numbers held as vectors of 32-bit units, least significant
 * unit first, with negatives in two's complement. The first tests use worked values, refusals and
 * round trips; those built when VANTREL_HAVE_GMP is defined feed the same units to GMP and to the
 * routine under test, turn GMP's answer back into units and compare the vectors. Tests share
 * helpers but no state. Each generator has a fixed seed, so a failing round comes back on the next
 * run, but adding or removing one draw changes the inputs of the rounds after it in that test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "library/mp.h"
#include "streams.h"
#include "support/testsupport.h"

#ifdef VANTREL_HAVE_GMP
#include <gmp.h>
#endif

namespace {

// The literals 2047 and 2048 in the tests rest on P being 64 units of 32 bits. Another precision
// would need them changed as well.
constexpr int P = MAX_UNIT_PRECISION;
using Number = std::vector<std::uint32_t>;

// The value is zero-extended, so Make(0xFFFFFFFF) is a large positive number and not -1. The
// precision must be at least 1, because unit 0 is written unconditionally.
Number Make(std::uint32_t value, int precision = P)
{
    Number n(static_cast<std::size_t>(precision), 0);
    n[0] = value;
    return n;
}

std::string Hex(const std::uint8_t* bytes, int count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

std::string Der(const Number& n)
{
    // The buffer is sized for P units, while the number's own length is what gets encoded, so n
    // must not be longer than P.
    std::uint8_t out[XMP_DER_Max_Size(P)];
    int count = XMP_DER_Encode(n.data(), out, int(n.size()));
    return Hex(out, count);
}

// A random number of exactly bits bits (0 = zero), in a precision.
Number Random_Number(std::mt19937_64& rng, int bits, int precision = P)
{
    Number n(static_cast<std::size_t>(precision), 0);
    // Whole units are filled first, rounding up: 33 bits fill two units, the mask then cuts unit 1
    // down to its lowest bit, and the last step sets that bit. The caller must keep bits within 32
    // * precision.
    for (int i = 0; i < (bits + 31) / 32; ++i) n[std::size_t(i)] = static_cast<std::uint32_t>(rng());
    // The test for a partial unit also guards the index: with 2048 bits in 64 units, bits / 32
    // would be 64, one past the end.
    if (bits % 32) n[std::size_t(bits / 32)] &= (1u << (bits % 32)) - 1;
    // Forcing the top bit makes the length exact, and so any number of one bit or more is nonzero.
    if (bits > 0) n[std::size_t((bits - 1) / 32)] |= 1u << ((bits - 1) % 32);
    return n;
}

}  // namespace

TEST(Mp, DerEncodingOfSmallValues)
{
    // Ones in every unit are -1 in two's complement, and the encoding shrinks them to the single
    // byte FF.
    Number minus_one(P, 0xFFFFFFFFu);
    EXPECT_EQ(Der(Make(0)), "02 01 00");
    EXPECT_EQ(Der(Make(127)), "02 01 7F");
    // 128 is 80 in hex, whose top bit would read as a sign, so a 00 byte goes in front. 127 has
    // that bit clear and needs none.
    EXPECT_EQ(Der(Make(128)), "02 02 00 80");
    EXPECT_EQ(Der(Make(65537)), "02 03 01 00 01");
    EXPECT_EQ(Der(minus_one), "02 01 FF");
    Number minus_129 = minus_one;
    // Clearing bit 7 of the lowest unit takes 128 from -1, giving -129. The FF has to stay in its
    // encoding, since 7F alone would read back as 127.
    minus_129[0] = 0xFFFFFF7Fu;
    EXPECT_EQ(Der(minus_129), "02 02 FF 7F");

    std::uint8_t out[5];
    // Lengths above 127 take a first byte of 0x80 plus the count of length bytes, then the length
    // with its high byte first: 300 is 0x012C, hence 82 01 2C. The longest form checked here fills
    // all five bytes of out.
    EXPECT_EQ(XMP_DER_Length(200, out), 2);
    EXPECT_EQ(Hex(out, 2), "81 C8");
    EXPECT_EQ(XMP_DER_Length(300, out), 3);
    EXPECT_EQ(Hex(out, 3), "82 01 2C");
    EXPECT_EQ(XMP_DER_Length(0x1000000, out), 5);
    EXPECT_EQ(Hex(out, 5), "84 01 00 00 00");
}

TEST(Mp, DerDecodingAndItsRefusals)
{
    // Taken counts the tag, the length bytes and the content together, so it is where a caller
    // would go on reading.
    struct Case {
        std::vector<std::uint8_t> Input;
        int Taken;                // 0: refused, the result left as it was
        std::int64_t Value;
    };
    // In the fifth case 82 announces two length bytes, 00 01 give a length of one, and 07 is the
    // content: 1 + 1 + 2 + 1 = 5 bytes taken, with AA left over.
    const Case cases[] = {
        {{0x02, 0x02, 0x00, 0x80}, 4, 128},
        {{0x02, 0x01, 0x80}, 3, -128},
        {{0x02, 0x81, 0x01, 0x05}, 4, 5},
        {{0x02, 0x80, 0x01, 0x06}, 4, 6},          // 0x80 read as a one-byte length
        {{0x02, 0x82, 0x00, 0x01, 0x07, 0xAA}, 5, 7},  // trailing bytes are not ours
        {{0x04, 0x01, 0x05}, 0, 0},                // not an INTEGER
        {{0x02, 0x83, 0x00, 0x00, 0x01, 0x05}, 0, 0},  // three length bytes
        {{0x02, 0x00}, 0, 0},                      // no content
        {{0x02, 0x05, 0x01, 0x02}, 0, 0},          // runs past the input
        {{0x02, 0x81}, 0, 0},
        {{0x02}, 0, 0},
    };
    for (const Case& c : cases) {
        // A recognisable value is put in beforehand, so that a refusal which had already written
        // part of its result would show.
        Number result = Make(0x5A5A);
        int taken = XMP_DER_Decode(result.data(), c.Input.data(), int(c.Input.size()), P);
        EXPECT_EQ(taken, c.Taken) << Hex(c.Input.data(), int(c.Input.size()));
        if (c.Taken == 0) {
            EXPECT_EQ(result, Make(0x5A5A));
        } else {
            EXPECT_EQ(std::int64_t(std::int32_t(result[0])), c.Value);
            // The top unit proves the sign was carried through the whole number: content 80 must
            // fill the upper units with ones, and content 00 80 must leave them zero.
            EXPECT_EQ(result[P - 1], c.Value < 0 ? 0xFFFFFFFFu : 0u);
        }
    }

    // Content longer than the number holds is refused.
    std::vector<std::uint8_t> wide = {0x02, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Two units hold eight bytes, and the input announces nine and really has them, so the size of
    // the number is the only ground for refusal.
    Number small = Make(3, 2);
    EXPECT_EQ(XMP_DER_Decode(small.data(), wide.data(), int(wide.size()), 2), 0);
    EXPECT_EQ(small, Make(3, 2));
}

TEST(Mp, DerRoundTripsOfRandomNumbers)
{
    std::mt19937_64 rng(11);
    for (int round = 0; round < 200; ++round) {
        // The length runs from 0 to 2048 bits. A number of the full 2048 bits has its sign bit set
        // and so travels as a negative even without the negation below.
        Number n = Random_Number(rng, int(rng() % 2049));
        if (round % 3 == 0) XMP_Negate(n.data(), P);
        std::uint8_t out[XMP_DER_Max_Size(P)];
        int size = XMP_DER_Encode(n.data(), out, P);
        Number back(P, 0);
        EXPECT_EQ(XMP_DER_Decode(back.data(), out, size, P), size);
        EXPECT_EQ(back, n);
    }
}

TEST(Mp, DerDecodingSurvivesGarbage)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 5000; ++round) {
        std::vector<std::uint8_t> input(rng() % 300);
        for (auto& byte : input) byte = static_cast<std::uint8_t>(rng());
        // Purely random input would nearly always fail at the tag. Odd rounds get a valid tag, and
        // half of those also a length byte from 0x80 to 0x83, so that the length handling is
        // reached.
        if (!input.empty() && round % 2) input[0] = 2;
        if (input.size() > 1 && round % 4 == 1) input[1] = static_cast<std::uint8_t>(0x80 + rng() % 4);
        Number result(P, 0);
        int taken = XMP_DER_Decode(result.data(), input.data(), int(input.size()), P);
        // A refusal returns 0 and passes too. What is checked is that the decoder never claims
        // more bytes than it was given.
        EXPECT_LE(taken, int(input.size()));
    }
}

TEST(Mp, PowerModCasesAndErrors)
{
    Number result(P);
    // 4^13 is 67108864, which is 497 * 135027 + 445.
    EXPECT_EQ(XMP_Power_Mod(result.data(), Make(4).data(), Make(13).data(), Make(497).data(), P), 0);
    EXPECT_EQ(result, Make(445));
    EXPECT_EQ(XMP_Power_Mod(result.data(), Make(4).data(), Make(0).data(), Make(497).data(), P), 0);
    EXPECT_EQ(result, Make(1));
    // The refusals each have their own code: -1 for zero to the power zero, -2 for a zero modulus,
    // -3 for a base not below the modulus and -4 for an exponent not below it.
    EXPECT_EQ(XMP_Power_Mod(result.data(), Make(0).data(), Make(0).data(), Make(497).data(), P), -1);
    EXPECT_EQ(XMP_Power_Mod(result.data(), Make(4).data(), Make(2).data(), Make(0).data(), P), -2);
    EXPECT_EQ(XMP_Power_Mod(result.data(), Make(497).data(), Make(2).data(), Make(497).data(), P), -3);
    EXPECT_EQ(XMP_Power_Mod(result.data(), Make(4).data(), Make(497).data(), Make(497).data(), P), -4);
    // The 1 is left from the last successful call, which shows that the four refused calls wrote
    // nothing.
    EXPECT_EQ(result, Make(1));
    // An even modulus takes the other reduction.
    EXPECT_EQ(XMP_Power_Mod(result.data(), Make(7).data(), Make(5).data(), Make(1000).data(), P), 0);
    // 7^5 is 16807, which leaves 807.
    EXPECT_EQ(result, Make(807));
}

TEST(Mp, ShiftsAndCarries)
{
    Number n = Make(1);
    XMP_Shift_Left(n.data(), 2047, P);
    EXPECT_EQ(n[P - 1], 0x80000000u);
    EXPECT_EQ(XMP_Bit_Count(n.data(), P), 2048);
    EXPECT_TRUE(XMP_Is_Negative(n.data(), P));
    XMP_Shift_Right(n.data(), 2047, P);
    EXPECT_EQ(n, Make(1));
    // A shift by the full width must clear the number. Bit and unit counts of zero are then 0, not
    // 1.
    XMP_Shift_Left(n.data(), 2048, P);
    EXPECT_EQ(n, Make(0));
    EXPECT_EQ(XMP_Bit_Count(n.data(), P), 0);
    EXPECT_EQ(XMP_Units_Used(n.data(), P), 0);

    // Borrow through every unit and back.
    EXPECT_TRUE(XMP_Decrement(n.data(), P));
    EXPECT_EQ(n, Number(P, 0xFFFFFFFFu));
    EXPECT_TRUE(XMP_Increment(n.data(), P));
    EXPECT_EQ(n, Make(0));
    XMP_Init(n.data(), 5, P);
    XMP_Negate(n.data(), P);
    EXPECT_EQ(n[0], 0xFFFFFFFBu);
    EXPECT_EQ(n[P - 1], 0xFFFFFFFFu);
    // The number is -5 here: adding 4 gives all ones with no carry out, and adding only the carry
    // then ripples through every unit to zero and carries out.
    EXPECT_FALSE(XMP_Sum_Word(n.data(), n.data(), 4, false, P));
    EXPECT_TRUE(XMP_Sum_Word(n.data(), n.data(), 0, true, P));
    EXPECT_EQ(n, Make(0));
}

TEST(Mp, PrimalityTests)
{
    EXPECT_EQ(primeTable[0], 2);
    EXPECT_EQ(primeTable[PRIME_TABLE_SIZE - 1], 32719);
    // The even number 2 is reported as not prime, so callers of XMP_Probable_Prime must not count
    // on it for that one prime.
    for (std::uint32_t even : {0u, 2u, 4u, 32718u, 65536u}) EXPECT_FALSE(XMP_Probable_Prime(Make(even).data(), P));
    for (std::uint32_t prime : {3u, 5u, 32719u, 65537u, 2147483647u}) {
        EXPECT_TRUE(XMP_Probable_Prime(Make(prime).data(), P)) << prime;
    }
    // Both factors of 65537 * 65521 lie above the last table entry, so dividing by table primes
    // cannot expose it. The product still fits in 32 bits.
    for (std::uint32_t composite : {1u, 9u, 65535u, 32749u * 3u, 65537u * 65521u}) {
        EXPECT_FALSE(XMP_Probable_Prime(Make(composite).data(), P)) << composite;
    }
    EXPECT_TRUE(XMP_Probable_Prime(Make(32749).data(), P));  // the first prime past the table
    // Trial division turns down 7 although it is prime, while the small prime check accepts it. A
    // false from the former therefore does not by itself mean composite.
    EXPECT_FALSE(XMP_Trial_Division(Make(7).data(), P));
    EXPECT_TRUE(XMP_Small_Prime_Check(Make(7).data(), P));
    EXPECT_FALSE(XMP_Small_Prime_Check(Make(32749).data(), P));
    // With 0 as the second argument even the composite 9 passes, so the answer is only worth
    // something with a larger one.
    EXPECT_TRUE(XMP_Fermat_Check(Make(9).data(), 0, P));

    // 2^127 - 1 is prime.
    Number mersenne(P, 0);
    for (int i = 0; i < 4; ++i) mersenne[std::size_t(i)] = 0xFFFFFFFFu;
    mersenne[3] = 0x7FFFFFFFu;
    EXPECT_TRUE(XMP_Probable_Prime(mersenne.data(), P));
    // 2^127 - 3 is still odd, so being even cannot decide it, but it is divisible by 5.
    mersenne[0] -= 2;
    EXPECT_FALSE(XMP_Probable_Prime(mersenne.data(), P));
}

TEST(Mp, RandomNumbersStayInTheirRange)
{
    streamtest::BytesStraw source(streamtest::Pattern(100000, 3));
    Number low = Make(1000), high = Make(1100);
    for (int i = 0; i < 200; ++i) {
        Number n(P);
        XMP_Random_Below(n.data(), source, low.data(), high.data(), P);
        // Both ends are allowed: a draw equal to low or to high passes.
        EXPECT_GE(XMP_Cmp(n.data(), low.data(), P), 0);
        EXPECT_LE(XMP_Cmp(n.data(), high.data(), P), 0);
    }
    Number n(P);
    // 77 is an upper limit, since the leading bits drawn may be zero.
    XMP_Random_Bits(n.data(), source, 77, P);
    EXPECT_LE(XMP_Bit_Count(n.data(), P), 77);
}

TEST(Mp, BrokenPreconditionsFailTheirAssertion)
{
    // The trap has to outlive the calls below, which are expected to end in ExitCalled instead of
    // ending the test program.
    testsupport::ExitTrap trap;
    Number n = Make(1);
    EXPECT_THROW(XMP_Init(nullptr, 0, P), platform::ExitCalled);
    EXPECT_THROW(XMP_Copy(n.data(), n.data(), 0), platform::ExitCalled);
    EXPECT_THROW(XMP_Shift_Left(n.data(), -1, P), platform::ExitCalled);
    // The table's last index is PRIME_TABLE_SIZE - 1, and the size itself is already refused.
    EXPECT_THROW(XMP_Fermat_Check(n.data(), PRIME_TABLE_SIZE, P), platform::ExitCalled);
}

#ifdef VANTREL_HAVE_GMP

namespace {

// Owns one GMP integer for the length of a scope. Copying is deleted because two objects holding
// the same mpz_t would both clear it.
struct Mpz {
    mpz_t Value;
    Mpz() { mpz_init(Value); }
    explicit Mpz(const Number& n)
    {
        mpz_init(Value);
        // The -1 means least significant unit first, matching Number. The import is unsigned, so a
        // Number with its top bit set becomes a large positive value here.
        mpz_import(Value, n.size(), -1, sizeof(std::uint32_t), 0, 0, n.data());
    }
    ~Mpz() { mpz_clear(Value); }
    Mpz(const Mpz&) = delete;
    Mpz& operator=(const Mpz&) = delete;

    // The low precision units of the value (which must be non-negative).
    Number To_Number(int precision = P) const
    {
        Mpz low;
        // Reducing modulo 2^(32 * precision) gives the wraparound of fixed-width arithmetic and
        // keeps the export inside n. A sum of exactly 2^2048 comes out as zero.
        mpz_fdiv_r_2exp(low.Value, Value, mp_bitcnt_t(32 * precision));
        // The zeros matter: mpz_export writes only the units the value needs, and none for zero.
        Number n(static_cast<std::size_t>(precision), 0);
        mpz_export(n.data(), nullptr, -1, sizeof(std::uint32_t), 0, 0, low.Value);
        return n;
    }
};

// Units drawn from the values that bring out carries and quotient
// corrections in long division.
Number Structured_Number(std::mt19937_64& rng, int units)
{
    static const std::uint32_t special[] = {0, 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    Number n(P, 0);
    for (int i = 0; i < units; ++i) {
        // Three units in four come from the special list. That list contains 0, so the number may
        // be shorter than units or even zero, and callers that divide by it must deal with that.
        n[std::size_t(i)] = rng() % 4 ? special[rng() % 6] : static_cast<std::uint32_t>(rng());
    }
    return n;
}

int Random_Bits_Count(std::mt19937_64& rng, int most)
{
    // Favour the sizes the game uses, but cover small ones too.
    switch (rng() % 4) {
    // Sizes up to 64 come out whatever most is, so most should be at least 64. No branch returns 0
    // for such a limit, which keeps the numbers built from these counts nonzero.
    case 0: return 1 + int(rng() % 64);
    case 1: return most - int(rng() % 3);
    default: return 1 + int(rng() % std::uint64_t(most));
    }
}

}  // namespace

TEST(MpGmp, ArithmeticMatchesGmp)
{
    std::mt19937_64 rng(1);
    for (int round = 0; round < 400; ++round) {
        Number a = Random_Number(rng, Random_Bits_Count(rng, 2048));
        Number b = Random_Number(rng, Random_Bits_Count(rng, 2048));
        Mpz ga(a), gb(b), expected;

        Number r(P), q(P);
        bool carry = rng() & 1;
        bool out = XMP_Sum(r.data(), a.data(), b.data(), carry, P);
        mpz_add(expected.Value, ga.Value, gb.Value);
        mpz_add_ui(expected.Value, expected.Value, carry);
        EXPECT_EQ(r, expected.To_Number());
        // The expected sum is kept at full length, so a carry out shows as a 2049th bit.
        EXPECT_EQ(out, mpz_sizeinbase(expected.Value, 2) > 2048);

        out = XMP_Difference(r.data(), a.data(), b.data(), carry, P);
        mpz_sub(expected.Value, ga.Value, gb.Value);
        mpz_sub_ui(expected.Value, expected.Value, carry);
        // The sign has to be read before the reduction below, which turns a negative difference
        // into its wrapped form: 1 - 2 becomes 2^2048 - 1, all ones.
        EXPECT_EQ(out, mpz_sgn(expected.Value) < 0);
        mpz_fdiv_r_2exp(expected.Value, expected.Value, 2048);
        EXPECT_EQ(r, expected.To_Number());

        XMP_Multiply_Unsigned(r.data(), a.data(), b.data(), P);
        mpz_mul(expected.Value, ga.Value, gb.Value);
        EXPECT_EQ(r, expected.To_Number());

        std::uint16_t digit = static_cast<std::uint16_t>(rng());
        std::uint16_t top = XMP_Multiply_Digit(r.data(), a.data(), digit, P);
        mpz_mul_ui(expected.Value, ga.Value, digit);
        EXPECT_EQ(r, expected.To_Number());
        // The part above 2048 bits fits the 16-bit return value, because a 2048-bit number times a
        // 16-bit digit stays below 2^2064.
        mpz_fdiv_q_2exp(expected.Value, expected.Value, 2048);
        EXPECT_EQ(top, mpz_get_ui(expected.Value));

        if (digit != 0) {
            std::uint16_t rest = XMP_Divide_By_Digit(q.data(), a.data(), digit, P);
            mpz_fdiv_q_ui(expected.Value, ga.Value, digit);
            EXPECT_EQ(q, expected.To_Number());
            EXPECT_EQ(rest, mpz_fdiv_ui(ga.Value, digit));
        }

        // b has at least one bit, so the division cannot be refused here. The remainder is the
        // first argument and the quotient the second.
        ASSERT_EQ(XMP_Divide_Unsigned(r.data(), q.data(), a.data(), b.data(), P), 0);
        Mpz gq, gr;
        mpz_fdiv_qr(gq.Value, gr.Value, ga.Value, gb.Value);
        EXPECT_EQ(q, gq.To_Number());
        EXPECT_EQ(r, gr.To_Number());

        // Counts up to 2099 go past the width of the number, where both shifts must give zero.
        int bits = int(rng() % 2100);
        Number shifted = a;
        XMP_Shift_Left(shifted.data(), bits, P);
        mpz_mul_2exp(expected.Value, ga.Value, mp_bitcnt_t(bits));
        EXPECT_EQ(shifted, expected.To_Number());
        shifted = a;
        XMP_Shift_Right(shifted.data(), bits, P);
        mpz_fdiv_q_2exp(expected.Value, ga.Value, mp_bitcnt_t(bits));
        EXPECT_EQ(shifted, expected.To_Number());

        // GMP promises only the sign of its comparison, while XMP_Cmp must return exactly -1, 0 or
        // 1.
        EXPECT_EQ(XMP_Cmp(a.data(), b.data(), P), (mpz_cmp(ga.Value, gb.Value) > 0) - (mpz_cmp(ga.Value, gb.Value) < 0));
        // GMP gives zero a size of 1 and XMP_Bit_Count gives it 0. The two agree here because a is
        // never zero.
        EXPECT_EQ(XMP_Bit_Count(a.data(), P), int(mpz_sizeinbase(ga.Value, 2)));
    }
    // The 7s in every unit show that dividing by zero leaves the outputs alone.
    // XMP_Divide_By_Digit returns 0 in that case, the same as for an exact division.
    Number a = Make(5), zero = Make(0), r(P, 7), q(P, 7);
    EXPECT_EQ(XMP_Divide_Unsigned(r.data(), q.data(), a.data(), zero.data(), P), -1);
    EXPECT_EQ(r, Number(P, 7));
    EXPECT_EQ(XMP_Divide_By_Digit(q.data(), a.data(), 0, P), 0);
    EXPECT_EQ(q, Number(P, 7));
}

TEST(MpGmp, DivisionOfStructuredNumbersMatchesGmp)
{
    std::mt19937_64 rng(7);
    for (int round = 0; round < 3000; ++round) {
        Number a = Structured_Number(rng, 1 + int(rng() % 64));
        Number b = Structured_Number(rng, 1 + int(rng() % 8));
        if (XMP_Is_Zero(b.data(), P)) continue;
        Number r(P), q(P);
        ASSERT_EQ(XMP_Divide_Unsigned(r.data(), q.data(), a.data(), b.data(), P), 0);
        Mpz ga(a), gb(b), gq, gr;
        mpz_fdiv_qr(gq.Value, gr.Value, ga.Value, gb.Value);
        EXPECT_EQ(q, gq.To_Number());
        EXPECT_EQ(r, gr.To_Number());
    }
}

TEST(MpGmp, PowerModMatchesGmp)
{
    std::mt19937_64 rng(2);
    // The key sizes, which have loops of their own, and the sizes beside
    // them, then sizes at random.
    const int sizes[] = {2048, 1024, 512, 2047, 1023, 511, 2016, 992, 480, 544, 1056, 64, 32};
    const int sized = int(sizeof(sizes) / sizeof(sizes[0]));
    for (int round = 0; round < 120 + 3 * sized; ++round) {
        // The first 3 * sized rounds go through the list three times, and the remaining 120 draw
        // their sizes.
        int modulus_bits = round < 3 * sized ? sizes[round % sized] : Random_Bits_Count(rng, 2048);
        Number modulus = Random_Number(rng, modulus_bits);
        if (round % 4 == 3) modulus[0] &= ~1u;  // even moduli too
        // Clearing the low bit turns a modulus of 1 into zero.
        if (XMP_Is_Zero(modulus.data(), P)) continue;
        Mpz gm(modulus), gb, ge;
        Number base = Random_Number(rng, 1 + int(rng() % std::uint64_t(modulus_bits)));
        Number exponent = Random_Number(rng, round % 5 == 0 ? 17 : 1 + int(rng() % std::uint64_t(modulus_bits)));
        Mpz full_base(base), full_exponent(exponent);
        // Base and exponent must both lie below the modulus or the call is refused, so GMP reduces
        // them first.
        mpz_mod(gb.Value, full_base.Value, gm.Value);
        mpz_mod(ge.Value, full_exponent.Value, gm.Value);
        if (round % 9 == 4) mpz_sub_ui(gb.Value, gm.Value, 1);  // the largest base
        if (round % 9 == 8) mpz_set_ui(gb.Value, 0);
        base = gb.To_Number();
        exponent = ge.To_Number();

        Number result(P);
        // The reduction can leave both at zero, as a modulus of 1 always does, and then -1 is the
        // right answer.
        ASSERT_EQ(XMP_Power_Mod(result.data(), base.data(), exponent.data(), modulus.data(), P),
                  XMP_Is_Zero(exponent.data(), P) && XMP_Is_Zero(base.data(), P) ? -1 : 0);
        Mpz expected;
        mpz_powm(expected.Value, gb.Value, ge.Value, gm.Value);
        if (!XMP_Is_Zero(exponent.data(), P)) {
            EXPECT_EQ(result, expected.To_Number()) << "modulus bits " << modulus_bits;
        }
    }
}

// Units of all ones, top bits alone and zeros make the long division that
// takes the base into the Montgomery form correct its quotient digits,
// the rare add-back included.
TEST(MpGmp, PowerModOfStructuredNumbersMatchesGmp)
{
    // Moduli and bases (units from the top) whose division adds back.
    const std::vector<std::vector<std::uint32_t>> cases[] = {
        {{0x7fffffff, 0x80000000, 0x00000001, 0x00000000, 0x7fffffff, 0xffffffff, 0x00000001},
         {0x7fffffff, 0x80000000, 0x00000000, 0x80000000, 0x7fffffff, 0x7fffffff, 0xfffffffe}},
        {{0xfffffffe, 0x80000000, 0x00000000, 0x00000000, 0xf391e084, 0x00000001},
         {0xfffffffe, 0x7fffffff, 0x00000001, 0x80000000, 0x80000000, 0x7fffffff}},
        {{0x7fffffff, 0x80000000, 0x7fffffff, 0x80000000, 0xffffffff, 0x00000001},
         {0x00000001, 0x7fffffff, 0x00000000, 0x7fffffff, 0x00000002, 0x7ffffffe}},
    };
    for (const auto& c : cases) {
        Number modulus(P, 0), base(P, 0);
        // The cases list their highest unit first, so they are reversed on the way in: with seven
        // units, entry 0 goes to unit 6.
        for (std::size_t i = 0; i < c[0].size(); ++i) modulus[c[0].size() - 1 - i] = c[0][i];
        for (std::size_t i = 0; i < c[1].size(); ++i) base[c[1].size() - 1 - i] = c[1][i];
        // With exponent 1 the answer is the base itself, so an error in converting it shows
        // without being mixed with further multiplications.
        for (std::uint32_t e : {1u, 3u, 65537u}) {
            Number result(P);
            ASSERT_EQ(XMP_Power_Mod(result.data(), base.data(), Make(e).data(), modulus.data(), P), 0);
            Mpz gm(modulus), gb(base), ge(Make(e)), expected;
            mpz_powm(expected.Value, gb.Value, ge.Value, gm.Value);
            EXPECT_EQ(result, expected.To_Number()) << "exponent " << e;
        }
    }

    std::mt19937_64 rng(4);
    for (int round = 0; round < 4000; ++round) {
        // The last 100 rounds use 16, 32, 48 or 64 units, that is 512 to 2048 bits.
        int units = round < 3900 ? 1 + int(rng() % 8) : 16 * (1 + round % 4);
        Number modulus = Structured_Number(rng, units);
        // A bit set in the highest unit keeps the modulus nonzero and makes it really take up that
        // many units.
        modulus[std::size_t(units - 1)] |= 1u << (rng() % 32);
        if (round % 2 == 0) modulus[0] |= 1;
        Number exponent(P, 0);
        exponent[0] = round % 3 == 0 ? 1u : static_cast<std::uint32_t>(rng());
        Mpz gm(modulus), full_base(Structured_Number(rng, units)), gb, ge(exponent);
        mpz_mod(gb.Value, full_base.Value, gm.Value);
        // Unlike the base, the exponent is not reduced. Rounds where it is zero or not below the
        // modulus are skipped, so each call that remains must succeed.
        if (mpz_cmp(ge.Value, gm.Value) >= 0 || mpz_sgn(ge.Value) == 0) continue;
        Number base = gb.To_Number();
        Number result(P);
        ASSERT_EQ(XMP_Power_Mod(result.data(), base.data(), exponent.data(), modulus.data(), P), 0);
        Mpz expected;
        mpz_powm(expected.Value, gb.Value, ge.Value, gm.Value);
        ASSERT_EQ(result, expected.To_Number()) << "round " << round;
    }
}

TEST(MpGmp, ModularInverseMatchesGmp)
{
    std::mt19937_64 rng(3);
    for (int round = 0; round < 60; ++round) {
        int bits = Random_Bits_Count(rng, 2048);
        Number modulus = Random_Number(rng, bits);
        Number a = Random_Number(rng, Random_Bits_Count(rng, 2048));
        Mpz gm(modulus), ga(a), inverse;
        // An inverse exists only if the two numbers have no common factor: 4 has none modulo 8,
        // while 3 modulo 7 has 5, as 15 = 2 * 7 + 1. GMP's answer lies below the modulus, so the
        // routine must return that same one.
        if (mpz_cmp_ui(gm.Value, 1) <= 0 || mpz_invert(inverse.Value, ga.Value, gm.Value) == 0) continue;
        Number result(P);
        XMP_Modular_Inverse(result.data(), a.data(), modulus.data(), P);
        EXPECT_EQ(result, inverse.To_Number()) << "modulus bits " << bits;
    }
}

TEST(MpGmp, ProbablePrimeAgreesWithGmp)
{
    std::mt19937_64 rng(4);
    int primes = 0;
    for (int round = 0; round < 3000; ++round) {
        // With at least 16 bits and the low bit set, n is 32769 or more, past the last table entry
        // of 32719, so no prime here can be found by looking it up.
        Number n = Random_Number(rng, 16 + int(rng() % 200));
        n[0] |= 1;
        Mpz g(n);
        bool expected = mpz_probab_prime_p(g.Value, 25) != 0;
        EXPECT_EQ(XMP_Probable_Prime(n.data(), P), expected);
        primes += expected;
    }
    // Guards against agreement that proves little, with next to no primes among the numbers drawn.
    EXPECT_GT(primes, 20);
}

#endif
