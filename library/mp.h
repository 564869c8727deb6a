// Fixed-length big numbers, sized for RSA. A number is an array of
// `precision` 32-bit units, least significant first; every number the game
// handles has MAX_UNIT_PRECISION units (2048 bits). Unsigned routines take
// all bits as magnitude; signed ones read the array as two's complement.
//
// Pointer arguments must not be null and precisions must be 1..64: those
// are callers' bugs and fail an assertion. Results may share memory with the
// arguments unless a routine says otherwise.
// Asks of its caller: nothing beyond those rules for the arguments.
#pragma once

#include <array>
#include <cstdint>

class StrawClass;

constexpr int MAX_UNIT_PRECISION = 64;
constexpr int UNIT_BITS = 32;

// Units needed for a number of that many bits.
constexpr int XMP_Bits_To_Digits(int bits)
{
    return (bits + UNIT_BITS - 1) / UNIT_BITS;
}

// The most bytes XMP_DER_Encode writes for a number of that precision: tag,
// up to three length bytes, and the content.
constexpr int XMP_DER_Max_Size(int precision)
{
    return 4 + 4 * precision;
}

void XMP_Init(std::uint32_t* number, std::uint32_t value, int precision);
// Returns the bytes copied.
int XMP_Copy(std::uint32_t* to, const std::uint32_t* from, int precision);
// Units up to the highest non-zero one (0 for zero).
int XMP_Units_Used(const std::uint32_t* number, int precision);
// Index of the highest set bit plus one (0 for zero).
int XMP_Bit_Count(const std::uint32_t* number, int precision);
bool XMP_Is_Zero(const std::uint32_t* number, int precision);
// The sign bit of the two's-complement reading.
bool XMP_Is_Negative(const std::uint32_t* number, int precision);
// Unsigned compare: -1, 0 or 1.
int XMP_Cmp(const std::uint32_t* a, const std::uint32_t* b, int precision);

// Add or subtract one; return the carry or borrow out of the top unit.
bool XMP_Increment(std::uint32_t* number, int precision);
bool XMP_Decrement(std::uint32_t* number, int precision);
void XMP_Complement(std::uint32_t* number, int precision);
void XMP_Negate(std::uint32_t* number, int precision);
// Logical shifts by any count; zeros come in, bits shifted out are lost.
void XMP_Shift_Left(std::uint32_t* number, int bits, int precision);
void XMP_Shift_Right(std::uint32_t* number, int bits, int precision);

// result = a + b + carry; returns the carry out.
bool XMP_Sum(std::uint32_t* result, const std::uint32_t* a, const std::uint32_t* b, bool carry, int precision);
bool XMP_Sum_Word(std::uint32_t* result, const std::uint32_t* a, std::uint32_t word, bool carry, int precision);
// result = a - b - borrow; returns the borrow out.
bool XMP_Difference(std::uint32_t* result, const std::uint32_t* a, const std::uint32_t* b, bool borrow,
                    int precision);
bool XMP_Difference_Word(std::uint32_t* result, const std::uint32_t* a, std::uint32_t value, bool borrow,
                         int precision);

// product = a x b modulo 2^(32 x precision).
void XMP_Multiply_Unsigned(std::uint32_t* product, const std::uint32_t* a, const std::uint32_t* b, int precision);
// product = a x digit; returns the 16-bit digit carried out of the top.
std::uint16_t XMP_Multiply_Digit(std::uint32_t* product, const std::uint32_t* a, std::uint16_t digit, int precision);
// The signed product, modulo 2^(32 x precision).
void XMP_Multiply_Signed(std::uint32_t* product, const std::uint32_t* a, const std::uint32_t* b, int precision);

// quotient = dividend / divisor; returns the remainder. A divisor of 0
// returns 0 and leaves the quotient untouched.
std::uint16_t XMP_Divide_By_Digit(std::uint32_t* quotient, const std::uint32_t* dividend, std::uint16_t divisor,
                                  int precision);
// Unsigned division. Returns -1 for a zero divisor (outputs untouched), else
// 0. Either output may be null when it is not wanted.
int XMP_Divide_Unsigned(std::uint32_t* remainder, std::uint32_t* quotient, const std::uint32_t* dividend,
                        const std::uint32_t* divisor, int precision);

// The inverse of a modulo the modulus (extended Euclid), 0..modulus-1. Only
// meaningful when the two are coprime.
void XMP_Modular_Inverse(std::uint32_t* result, const std::uint32_t* a, const std::uint32_t* modulus, int precision);

// result = base^exponent mod modulus. Returns 0, or with result left at 1:
// -1 for 0^0, -2 for a zero modulus, -3 when the base is not below the
// modulus, -4 when the exponent is not below it. A zero exponent gives 1
// (before the modulus is looked at). Each call prepares the modulus for
// itself, so calls never share state. The result must not share memory with
// the other arguments.
int XMP_Power_Mod(std::uint32_t* result, const std::uint32_t* base, const std::uint32_t* exponent,
                  const std::uint32_t* modulus, int precision);

// DER (X.690) length octets; returns their count (1..5).
int XMP_DER_Length(std::uint32_t length, std::uint8_t* output);
// A DER INTEGER (tag 2, length, minimal two's-complement content) of the
// number; returns its size, at most XMP_DER_Max_Size(precision).
int XMP_DER_Encode(const std::uint32_t* number, std::uint8_t* output, int precision);
// Reads a DER INTEGER from input of size bytes. Returns the bytes it took, or
// 0, leaving the result untouched, when the input is not an INTEGER of one
// of the short or one- or two-byte long length forms, is empty, runs past
// size, or holds more than 4 x precision content bytes.
int XMP_DER_Decode(std::uint32_t* result, const std::uint8_t* input, int size, int precision);
// The minimal big-endian two's-complement bytes of the number; returns their
// count (1..4 x precision).
int XMP_To_Bytes(std::uint8_t* to, const std::uint32_t* number, int precision);
// Big-endian bytes (0..4 x precision of them) read as a signed value and
// sign-extended to the precision.
void XMP_From_Signed_Bytes(std::uint32_t* result, const std::uint8_t* bytes, int count, int precision);

// A random number below 2^total_bits from the straw's bytes.
void XMP_Random_Bits(std::uint32_t* number, StrawClass& random, int total_bits, int precision);
// A random number from low to high inclusive (low when high is below low).
void XMP_Random_Below(std::uint32_t* number, StrawClass& random, const std::uint32_t* low,
                      const std::uint32_t* high, int precision);

// The primes from 2 to 32719, every prime below 32749.
constexpr int PRIME_TABLE_SIZE = 3511;
extern const std::array<std::uint16_t, PRIME_TABLE_SIZE> primeTable;

// True when the number is one of the table's primes.
bool XMP_Small_Prime_Check(const std::uint32_t* number, int precision);
// False as soon as a table prime divides the number (so also for the table
// primes themselves).
bool XMP_Trial_Division(const std::uint32_t* number, int precision);
// True when a^(number - 1) mod number is 1 for the first count table primes a.
bool XMP_Fermat_Check(const std::uint32_t* number, int count, int precision);
// Odd, above 1, and a table prime or through trial division and the Fermat
// test with the bases 2 and 3.
bool XMP_Probable_Prime(const std::uint32_t* number, int precision);
