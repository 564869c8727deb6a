/*
 * Does arithmetic on large whole numbers held as arrays of 32-bit units, least significant first,
 * with the length passed as the precision. Multiplication and long division go through shared
 * helpers that work on the used units only. Modular powers take Montgomery multiplication in
 * 64-bit limbs when the modulus is odd, and multiply and divide in turn when it is even. The prime
 * tests build on these, going from a table through trial division to Fermat's test, and the DER
 * routines turn signed numbers into bytes and back. Results go to the caller's arrays, and the
 * only shared data is the constant prime table.
 */
#include "library/mp.h"

#include <array>
#include <bit>
#include <cstring>

#include "library/libassert.h"
#include "library/straw.h"

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
using u128 = unsigned __int128;

// Room for a double-length product and a little more (the Montgomery set-up
// shifts a number up by the modulus's length).
constexpr int WIDE_UNITS = 2 * MAX_UNIT_PRECISION + 4;

// For routines that keep work copies in arrays of MAX_UNIT_PRECISION units; a larger precision
// would run past them. Routines without such arrays ask only for a precision above 0.
#define CHECK_PRECISION(precision) LIB_ASSERT((precision) > 0 && (precision) <= MAX_UNIT_PRECISION)

// A sieve run at compile time. If the limit did not give exactly PRIME_TABLE_SIZE primes the table
// would come back all zero, and the static_assert below would stop the build.
constexpr std::array<std::uint16_t, PRIME_TABLE_SIZE> Make_Prime_Table()
{
    constexpr int LIMIT = 32720;
    std::array<bool, LIMIT> composite{};
    std::array<std::uint16_t, PRIME_TABLE_SIZE> primes{};
    int count = 0;
    for (int i = 2; i < LIMIT; ++i) {
        if (composite[i]) continue;
        if (count < PRIME_TABLE_SIZE) primes[count] = static_cast<std::uint16_t>(i);
        ++count;
        // Starts at the square, as smaller multiples have a smaller prime factor and are already
        // marked. The largest square, 32719 x 32719, still fits an int.
        for (int j = i * i; j < LIMIT; j += i) composite[j] = true;
    }
    return count == PRIME_TABLE_SIZE ? primes : std::array<std::uint16_t, PRIME_TABLE_SIZE>{};
}

constexpr std::array<std::uint16_t, PRIME_TABLE_SIZE> PRIMES = Make_Prime_Table();
static_assert(PRIMES[0] == 2 && PRIMES[PRIME_TABLE_SIZE - 1] == 32719);

// Gives 0 for the number zero, so callers must deal with that before they look at the top unit.
int Used(const u32* number, int length)
{
    while (length > 0 && number[length - 1] == 0) --length;
    return length;
}

// A divisor made ready for repeated division: shifted left until its top
// bit is set, so that each quotient digit estimated from the top two digits
// of the remainder is at most two too large.
struct Divisor {
    u32 Units[MAX_UNIT_PRECISION];
    int Length;  // units, at least 1
    // From 0 to 31; a remainder found with the shifted divisor must be shifted back by it.
    int Shift;   // left shift applied
};

// The top unit of value must not be 0: its leading zeros would make the shift 32, which is
// undefined for a 32-bit unit. A top unit of 0x1234 has 13 bits and gives a shift of 19.
void Prepare(Divisor& divisor, const u32* value, int length)
{
    divisor.Length = length;
    divisor.Shift = std::countl_zero(value[length - 1]);
    int s = divisor.Shift;
    for (int i = length - 1; i > 0; --i) {
        // A shift of 0 is handled apart because the other half would then be shifted by 32. The
        // same test guards each such pair of shifts in these routines.
        divisor.Units[i] = s == 0 ? value[i] : (value[i] << s) | (value[i - 1] >> (32 - s));
    }
    divisor.Units[0] = value[0] << s;
}

// Long division of dividend (length units) by the prepared divisor (Knuth's
// algorithm D). The quotient gets length - divisor length + 1 units (when
// wanted), the remainder the divisor's length.
void Divide(u32* quotient, u32* remainder, const u32* dividend, int length, const Divisor& divisor)
{
    const int n = divisor.Length;
    const int s = divisor.Shift;
    const u32* v = divisor.Units;
    // One unit longer than the dividend, for the bits that the shift pushes out at the top.
    u32 u[WIDE_UNITS + 1];
    LIB_ASSERT(length <= WIDE_UNITS);

    // A dividend with fewer units than the divisor is itself the remainder. Only the lowest
    // quotient unit is written here.
    if (length < n) {
        if (remainder != nullptr) {
            for (int i = 0; i < n; ++i) remainder[i] = i < length ? dividend[i] : 0;
        }
        if (quotient != nullptr) quotient[0] = 0;
        return;
    }

    u[length] = s == 0 ? 0 : dividend[length - 1] >> (32 - s);
    for (int i = length - 1; i > 0; --i) {
        u[i] = s == 0 ? dividend[i] : (dividend[i] << s) | (dividend[i - 1] >> (32 - s));
    }
    u[0] = dividend[0] << s;

    // One unit needs no estimate, as 64-bit division gives each digit exactly. The extra top unit
    // is always smaller than the divisor, so its digit is 0 and is not stored.
    if (n == 1) {
        u64 rest = 0;
        for (int j = length; j >= 0; --j) {
            u64 current = (rest << 32) | u[j];
            if (quotient != nullptr && j < length) quotient[j] = static_cast<u32>(current / v[0]);
            rest = current % v[0];
        }
        if (remainder != nullptr) remainder[0] = static_cast<u32>(rest >> s);
        return;
    }

    for (int j = length - n; j >= 0; --j) {
        u64 top = (u64(u[j + n]) << 32) | u[j + n - 1];
        u64 qhat = top / v[n - 1];
        u64 rhat = top % v[n - 1];
        // Corrects the estimate with the next divisor digit. In decimal, 4000 / 588 starts with 40
        // / 5 = 8; 8 x 8 is over 0, so 7 with rest 5; 7 x 8 is over 50, so 6 with rest 10. A rest
        // beyond one digit ends the loop, as the test can no longer hold.
        while (qhat > 0xFFFFFFFFull || qhat * v[n - 2] > ((rhat << 32) | u[j + n - 2])) {
            --qhat;
            rhat += v[n - 1];
            if (rhat > 0xFFFFFFFFull) break;
        }

        // u[j..j+n] -= qhat * v
        u64 carry = 0;
        u64 borrow = 0;
        for (int i = 0; i < n; ++i) {
            u64 product = qhat * v[i] + carry;
            carry = product >> 32;
            u64 difference = u64(u[i + j]) - static_cast<u32>(product) - borrow;
            u[i + j] = static_cast<u32>(difference);
            // The 64-bit subtraction wraps when it goes below 0, and bit 32 then shows the borrow.
            borrow = (difference >> 32) & 1;
        }
        u64 difference = u64(u[j + n]) - carry - borrow;
        u[j + n] = static_cast<u32>(difference);
        borrow = (difference >> 32) & 1;

        if (borrow) {
            // The estimate was one too large: add the divisor back once.
            --qhat;
            u64 sum = 0;
            for (int i = 0; i < n; ++i) {
                sum += u64(u[i + j]) + v[i];
                u[i + j] = static_cast<u32>(sum);
                sum >>= 32;
            }
            // The carry out of this addition cancels the borrow from before, so it is dropped.
            u[j + n] = static_cast<u32>(u[j + n] + sum);
        }
        if (quotient != nullptr) quotient[j] = static_cast<u32>(qhat);
    }

    if (remainder != nullptr) {
        for (int i = 0; i < n; ++i) {
            remainder[i] = s == 0 ? u[i] : (u[i] >> s) | (u[i + 1] << (32 - s));
        }
    }
}

// product (la + lb units) = a x b.
void Multiply_Full(u32* product, const u32* a, int la, const u32* b, int lb)
{
    // The rows are added into the product, so it must start at 0 and must not overlap a or b.
    for (int i = 0; i < la + lb; ++i) product[i] = 0;
    for (int i = 0; i < la; ++i) {
        u64 carry = 0;
        for (int j = 0; j < lb; ++j) {
            // Cannot overflow: the largest product plus two largest units is exactly 2^64 - 1.
            u64 t = u64(a[i]) * b[j] + product[i + j] + carry;
            product[i + j] = static_cast<u32>(t);
            carry = t >> 32;
        }
        product[i + lb] = static_cast<u32>(carry);
    }
}

// Montgomery arithmetic in 64-bit limbs for odd moduli: the product of two
// numbers in Montgomery form is reduced without any division. N is the
// modulus's limb count when it is one of the common key sizes, so that the
// loops have fixed lengths the compiler can unroll; 0 takes the count at run
// time.
template <int N>
struct Montgomery {
    static constexpr int MAX_LIMBS = MAX_UNIT_PRECISION / 2;
    // With N fixed the arrays are just large enough; with 0 they take the longest modulus allowed.
    static constexpr int CAPACITY = N > 0 ? N : MAX_LIMBS;
    u64 Modulus[CAPACITY];
    int Limbs;
    u64 Inverse;  // -modulus^-1 mod 2^64

    int Size() const { return N > 0 ? N : Limbs; }

    // One product added to a three-word column sum.
    static inline void Add_Product(u128& sum, u64& above, u64 x, u64 y)
    {
        u128 p = u128(x) * y;
        sum += p;
        // The 128-bit sum has wrapped exactly when it is smaller than what was just added; above
        // counts those wraps as the third word.
        above += sum < p;
    }

    // The column sum moved down a word once its low word is done.
    static inline void Next_Column(u128& sum, u64& above)
    {
        sum = (sum >> 64) | (u128(above) << 64);
        above = 0;
    }

    // result = a x b / R mod modulus, a column of the product at a time with
    // the reduction's multiples of the modulus added in the same columns, so
    // that the sum of a column stays in registers.
    void Multiply(u64* result, const u64* a, const u64* b) const
    {
        // The work goes through out, so result may be the same array as a or b.
        const int n = Size();
        u64 m[CAPACITY];
        u64 out[CAPACITY];
        u128 sum = 0;
        u64 above = 0;
        for (int k = 0; k < n; ++k) {
            for (int j = 0; j < k; ++j) {
                Add_Product(sum, above, a[j], b[k - j]);
                Add_Product(sum, above, m[j], Modulus[k - j]);
            }
            Add_Product(sum, above, a[k], b[0]);
            // Picks the multiple of the modulus that makes the low word of the column 0, so that
            // it can be dropped without loss. With 16 in place of 2^64 and modulus 7, Inverse is
            // 9: a column of 5 gives m = 45 mod 16 = 13, and 5 + 13 x 7 = 96 is a multiple of 16.
            m[k] = static_cast<u64>(sum) * Inverse;
            Add_Product(sum, above, m[k], Modulus[0]);
            Next_Column(sum, above);
        }
        // The upper columns need no new multiples; their low words are the result.
        for (int k = n; k < 2 * n; ++k) {
            for (int j = k - n + 1; j < n; ++j) {
                Add_Product(sum, above, a[j], b[k - j]);
                Add_Product(sum, above, m[j], Modulus[k - j]);
            }
            out[k - n] = static_cast<u64>(sum);
            Next_Column(sum, above);
        }
        Final_Subtract(result, out, static_cast<u64>(sum));
    }

    // result = a^2 / R mod modulus: as Multiply, with each cross product
    // a[i] x a[j] taken once and doubled.
    void Square(u64* result, const u64* a) const
    {
        const int n = Size();
        u64 m[CAPACITY];
        u64 out[CAPACITY];
        u128 sum = 0;
        u64 above = 0;
        for (int k = 0; k < 2 * n - 1; ++k) {
            u128 cross = 0;
            u64 cross_above = 0;
            const int first = k < n ? 0 : k - n + 1;
            // Takes each pair once: column 4 adds a[0] x a[4] and a[1] x a[3] here, and the square
            // of a[2] after the doubling.
            for (int j = first; j < k - j; ++j) Add_Product(cross, cross_above, a[j], a[k - j]);
            // The top bit of cross must be saved before the doubling shifts it out.
            cross_above = (cross_above << 1) | static_cast<u64>(cross >> 127);
            cross <<= 1;
            if ((k & 1) == 0) Add_Product(cross, cross_above, a[k / 2], a[k / 2]);
            sum += cross;
            // above takes both the wraps of the cross sum and the one from adding it to the
            // column.
            above += cross_above + (sum < cross);
            if (k < n) {
                for (int j = 0; j < k; ++j) Add_Product(sum, above, m[j], Modulus[k - j]);
                m[k] = static_cast<u64>(sum) * Inverse;
                Add_Product(sum, above, m[k], Modulus[0]);
            } else {
                for (int j = k - n + 1; j < n; ++j) Add_Product(sum, above, m[j], Modulus[k - j]);
                out[k - n] = static_cast<u64>(sum);
            }
            Next_Column(sum, above);
        }
        // The last column holds the top product word only.
        out[n - 1] = static_cast<u64>(sum);
        Next_Column(sum, above);
        Final_Subtract(result, out, static_cast<u64>(sum));
    }

    // result = t (limbs, plus the bit above them; below 2 x modulus) reduced
    // below the modulus.
    void Final_Subtract(u64* result, const u64* t, u64 above) const
    {
        const int n = Size();
        // A bit above the limbs means the value exceeds any modulus of this length. Otherwise the
        // limbs are compared from the top, and an equal value is subtracted too, giving 0 and not
        // the modulus.
        bool subtract = above != 0;
        if (!subtract) {
            subtract = true;
            for (int i = n - 1; i >= 0; --i) {
                if (t[i] != Modulus[i]) {
                    subtract = t[i] > Modulus[i];
                    break;
                }
            }
        }
        if (subtract) {
            u64 borrow = 0;
            for (int i = 0; i < n; ++i) {
                // When above was set, the last borrow is paid by that bit and can be ignored.
                u128 d = u128(t[i]) - Modulus[i] - borrow;
                result[i] = static_cast<u64>(d);
                borrow = static_cast<u64>(d >> 64) & 1;
            }
        } else {
            for (int i = 0; i < n; ++i) result[i] = t[i];
        }
    }
};

// An odd number of units leaves the upper half of the last limb 0, as do limbs past the length.
void To_Limbs(u64* limbs, int count, const u32* units, int length)
{
    for (int i = 0; i < count; ++i) {
        u64 low = 2 * i < length ? units[2 * i] : 0;
        u64 high = 2 * i + 1 < length ? units[2 * i + 1] : 0;
        limbs[i] = low | (high << 32);
    }
}

// The limbs must cover the length: 5 units need 3 limbs, of which the upper half of the last is
// not read.
void From_Limbs(u32* units, int length, const u64* limbs)
{
    for (int i = 0; i < length; ++i) {
        units[i] = static_cast<u32>(limbs[i / 2] >> (32 * (i % 2)));
    }
}

// The index is not checked and must lie within the number.
bool Bit(const u32* number, int index)
{
    return (number[index / 32] >> (index % 32)) & 1;
}

// base x 2^(64 x n) mod modulus, for n limbs with the top limb of the modulus
// not 0 and the base below the modulus: the long division of the shifted
// base (Knuth's algorithm D) in 64-bit limbs, keeping only the remainder.
void Shifted_Remainder(u64* result, const u64* base, const u64* modulus, int n)
{
    // A single limb is divided directly, as the steps below look at the divisor's second limb from
    // the top.
    if (n == 1) {
        result[0] = static_cast<u64>((u128(base[0]) << 64) % modulus[0]);
        return;
    }
    constexpr int MAX_LIMBS = MAX_UNIT_PRECISION / 2;
    // Divisor and dividend shifted until the divisor's top bit is set.
    const int s = std::countl_zero(modulus[n - 1]);
    auto shifted = [s](const u64* x, int i) { return s == 0 ? x[i] : (x[i] << s) | (i > 0 ? x[i - 1] >> (64 - s) : 0); };
    u64 v[MAX_LIMBS];
    for (int i = 0; i < n; ++i) v[i] = shifted(modulus, i);
    u64 u[2 * MAX_LIMBS + 1];
    // These n zero limbs under the base are the multiplication by 2^(64 x n).
    for (int i = 0; i < n; ++i) u[i] = 0;
    for (int i = 0; i < n; ++i) u[n + i] = shifted(base, i);
    u[2 * n] = s == 0 ? 0 : base[n - 1] >> (64 - s);

    const u64 top_v = v[n - 1];
    const u64 next_v = v[n - 2];
    for (int j = n; j >= 0; --j) {
        // The quotient digit from the top two words, at most two too large
        // after the check against the next word.
        const u128 top = (u128(u[j + n]) << 64) | u[j + n - 1];
        u128 digit = top / top_v;
        u128 rest = top - digit * top_v;
        // The same correction as in Divide, with 64-bit digits. The test for a digit over 64 bits
        // comes first, so the product after it cannot overflow.
        while ((digit >> 64) != 0 || digit * next_v > ((rest << 64) | u[j + n - 2])) {
            --digit;
            rest += top_v;
            if ((rest >> 64) != 0) break;
        }
        const u64 q = static_cast<u64>(digit);
        u64 carry = 0;
        u64 borrow = 0;
        for (int i = 0; i < n; ++i) {
            const u128 p = u128(q) * v[i] + carry;
            carry = static_cast<u64>(p >> 64);
            const u128 d = u128(u[i + j]) - static_cast<u64>(p) - borrow;
            u[i + j] = static_cast<u64>(d);
            borrow = static_cast<u64>(d >> 64) & 1;
        }
        const u128 d = u128(u[j + n]) - carry - borrow;
        u[j + n] = static_cast<u64>(d);
        // A high half that is not 0 means the subtraction went below 0.
        if ((d >> 64) != 0) {
            // One too large after all: add the divisor back.
            u64 c = 0;
            for (int i = 0; i < n; ++i) {
                const u128 t = u128(u[i + j]) + v[i] + c;
                u[i + j] = static_cast<u64>(t);
                c = static_cast<u64>(t >> 64);
            }
            u[j + n] += c;
        }
    }
    for (int i = 0; i < n; ++i) {
        result[i] = s == 0 ? u[i] : (u[i] >> s) | (u[i + 1] << (64 - s));
    }
    std::memset(u, 0, sizeof(u64) * size_t(2 * n + 1));
}

// The window of exponent bits taken at once: wider windows save
// multiplications on long exponents and cost a larger table of odd powers.
int Window_Bits(int exponent_bits)
{
    // At 1024 bits the window is 6 and the table holds 32 odd powers. The 17 bits of 65537 give a
    // window of 1, which is plain squaring and multiplying.
    if (exponent_bits > 671) return 6;
    if (exponent_bits > 239) return 5;
    if (exponent_bits > 79) return 4;
    if (exponent_bits > 23) return 3;
    return 1;
}

// result (units of the modulus) = base^exponent mod modulus, odd modulus of
// `limbs` 64-bit limbs (N of them when N is not 0).
template <int N>
void Power_Montgomery(u32* result, const u32* base, const u32* exponent, int exponent_bits, const u32* modulus,
                      int units)
{
    using Mont = Montgomery<N>;
    constexpr int CAPACITY = Mont::CAPACITY;
    Mont mont;
    // Rounds up, so an odd number of units gets a last limb that is half used; that limb still is
    // not 0, as the long division requires.
    mont.Limbs = (units + 1) / 2;
    const int n = mont.Size();
    To_Limbs(mont.Modulus, n, modulus, units);
    u64 inverse = mont.Modulus[0];  // correct to 3 bits; each step doubles that
    // From 3 correct bits the five steps give 6, 12, 24, 48 and 96, which covers all 64. This
    // works only for an odd modulus.
    for (int i = 0; i < 5; ++i) inverse *= 2 - mont.Modulus[0] * inverse;
    mont.Inverse = 0 - inverse;

    // base x R mod modulus, R = 2^(64 x limbs), by one long division.
    u64 base_limbs[CAPACITY];
    u64 reduced[CAPACITY];
    To_Limbs(base_limbs, n, base, units);
    // The base must already be below the modulus.
    Shifted_Remainder(reduced, base_limbs, mont.Modulus, n);

    // The odd powers base^1, base^3, ... base^(2^window - 1), in Montgomery
    // form; then the exponent from its top bit down, each run of bits that
    // starts and ends with a 1 and fits the window taken with one
    // multiplication.
    const int window = Window_Bits(exponent_bits);
    // The room for a window of 6, the largest that Window_Bits gives; a wider one would need a
    // larger table.
    constexpr int MAX_POWERS = 32;
    u64 powers[MAX_POWERS][CAPACITY];
    const int count = 1 << (window - 1);
    std::memcpy(powers[0], reduced, sizeof(u64) * size_t(n));
    if (count > 1) {
        u64 square[CAPACITY];
        mont.Square(square, powers[0]);
        // powers[k] holds base^(2k + 1), as each step multiplies by the square; the even powers
        // are not needed.
        for (int k = 1; k < count; ++k) mont.Multiply(powers[k], powers[k - 1], square);
        std::memset(square, 0, sizeof(square));
    }
    u64 accumulator[CAPACITY];
    bool started = false;
    for (int bit = exponent_bits - 1; bit >= 0;) {
        if (!Bit(exponent, bit)) {
            mont.Square(accumulator, accumulator);  // started: the top bit is set
            --bit;
            continue;
        }
        // The lower end moves up to a 1 bit, so the value is odd and has its place in the table.
        // Exponent 11, binary 1011, with a window of 3 takes 101 first and uses powers[2], then
        // the last 1 with powers[0]: 5 x 2 + 1 = 11.
        int low = bit - window + 1 < 0 ? 0 : bit - window + 1;
        while (!Bit(exponent, low)) ++low;
        int value = 0;
        for (int i = bit; i >= low; --i) value = value << 1 | int(Bit(exponent, i));
        if (started) {
            // One squaring for each bit taken makes room for the window's value in the exponent.
            for (int i = bit; i >= low; --i) mont.Square(accumulator, accumulator);
            mont.Multiply(accumulator, accumulator, powers[value >> 1]);
        } else {
            // The first window is copied, which saves squaring a 1.
            std::memcpy(accumulator, powers[value >> 1], sizeof(u64) * size_t(n));
            started = true;
        }
        bit = low - 1;
    }
    u64 one[CAPACITY] = {1};
    // Multiplying by a plain 1 divides by R once more and so leads out of Montgomery form.
    mont.Multiply(accumulator, accumulator, one);
    From_Limbs(result, units, accumulator);

    std::memset(accumulator, 0, sizeof(accumulator));
    std::memset(powers, 0, sizeof(u64) * CAPACITY * size_t(count));
    std::memset(reduced, 0, sizeof(reduced));
    std::memset(base_limbs, 0, sizeof(base_limbs));
}

// The same for any modulus: each product is reduced by long division with
// the divisor prepared once.
void Power_Divide(u32* result, const u32* base, const u32* exponent, int exponent_bits, const u32* modulus, int units)
{
    // Each
    Divisor divisor;
    Prepare(divisor, modulus, units);
    u32 accumulator[MAX_UNIT_PRECISION];
    u32 product[WIDE_UNITS];
    std::memcpy(accumulator, base, sizeof(u32) * units);
    // Starts below the top bit, which the copy of the base stands for. Exponent 5, binary 101,
    // squares to base^2, squares again to base^4, then multiplies to base^5.
    for (int bit = exponent_bits - 2; bit >= 0; --bit) {
        Multiply_Full(product, accumulator, units, accumulator, units);
        // Only the remainder is wanted. It may go straight into the accumulator, because the
        // dividend lies in product.
        Divide(nullptr, accumulator, product, 2 * units, divisor);
        if (Bit(exponent, bit)) {
            Multiply_Full(product, accumulator, units, base, units);
            Divide(nullptr, accumulator, product, 2 * units, divisor);
        }
    }
    std::memcpy(result, accumulator, sizeof(u32) * units);
    std::memset(accumulator, 0, sizeof(accumulator));
    std::memset(product, 0, sizeof(product));
}

}  // namespace

const std::array<std::uint16_t, PRIME_TABLE_SIZE> primeTable = PRIMES;

void XMP_Init(std::uint32_t* number, std::uint32_t value, int precision)
{
    LIB_ASSERT(number != nullptr);
    LIB_ASSERT(precision > 0);
    for (int i = 0; i < precision; ++i) number[i] = 0;
    number[0] = value;
}

// memmove lets the two arrays overlap. The result is the number of bytes copied, not of units.
int XMP_Copy(std::uint32_t* to, const std::uint32_t* from, int precision)
{
    LIB_ASSERT(to != nullptr);
    LIB_ASSERT(from != nullptr);
    LIB_ASSERT(precision > 0);
    std::memmove(to, from, sizeof(u32) * static_cast<std::size_t>(precision));
    return precision * static_cast<int>(sizeof(u32));
}

int XMP_Units_Used(const std::uint32_t* number, int precision)
{
    LIB_ASSERT(number != nullptr);
    LIB_ASSERT(precision > 0);
    return Used(number, precision);
}

// Two used units with a top unit of 1 give 64 - 31 = 33 bits.
int XMP_Bit_Count(const std::uint32_t* number, int precision)
{
    int units = XMP_Units_Used(number, precision);
    if (units == 0) return 0;
    return units * 32 - std::countl_zero(number[units - 1]);
}

bool XMP_Is_Zero(const std::uint32_t* number, int precision)
{
    return XMP_Units_Used(number, precision) == 0;
}

// The sign is the top bit of the whole precision, so the same value can be negative at one
// precision and positive at a longer one.
bool XMP_Is_Negative(const std::uint32_t* number, int precision)
{
    LIB_ASSERT(number != nullptr);
    LIB_ASSERT(precision > 0);
    return (number[precision - 1] >> 31) != 0;
}

// Compares as unsigned, from the top unit down, so a negative number counts as larger than a
// positive one.
int XMP_Cmp(const std::uint32_t* a, const std::uint32_t* b, int precision)
{
    LIB_ASSERT(a != nullptr);
    LIB_ASSERT(b != nullptr);
    LIB_ASSERT(precision > 0);
    for (int i = precision - 1; i >= 0; --i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

// True means that the number was all ones and has wrapped to 0.
bool XMP_Increment(std::uint32_t* number, int precision)
{
    return XMP_Sum_Word(number, number, 1, false, precision);
}

// True means that the number was 0 and has wrapped to all ones.
bool XMP_Decrement(std::uint32_t* number, int precision)
{
    return XMP_Difference_Word(number, number, 1, false, precision);
}

void XMP_Complement(std::uint32_t* number, int precision)
{
    LIB_ASSERT(number != nullptr);
    LIB_ASSERT(precision > 0);
    for (int i = 0; i < precision; ++i) number[i] = ~number[i];
}

// Two's complement: all bits turned over, then 1 added. Zero stays zero, and so does the number
// with just the top bit set, which has no positive counterpart.
void XMP_Negate(std::uint32_t* number, int precision)
{
    XMP_Complement(number, precision);
    XMP_Increment(number, precision);
}

void XMP_Shift_Left(std::uint32_t* number, int bits, int precision)
{
    LIB_ASSERT(number != nullptr);
    LIB_ASSERT(bits >= 0);
    LIB_ASSERT(precision > 0);
    const int units = bits / 32;
    const int s = bits % 32;
    // Goes from the top down, since each unit is made from lower ones that must still hold their
    // old values. A shift of 40 bits takes units = 1 and s = 8; a shift beyond the whole length
    // leaves 0.
    for (int i = precision - 1; i >= 0; --i) {
        u32 high = i - units >= 0 ? number[i - units] : 0;
        u32 low = i - units - 1 >= 0 ? number[i - units - 1] : 0;
        number[i] = s == 0 ? high : (high << s) | (low >> (32 - s));
    }
}

void XMP_Shift_Right(std::uint32_t* number, int bits, int precision)
{
    LIB_ASSERT(number != nullptr);
    LIB_ASSERT(bits >= 0);
    LIB_ASSERT(precision > 0);
    const int units = bits / 32;
    const int s = bits % 32;
    // Goes upwards for the matching reason: each unit is made from higher ones. Zeros come in at
    // the top, so the sign is not kept.
    for (int i = 0; i < precision; ++i) {
        u32 low = i + units < precision ? number[i + units] : 0;
        u32 high = i + units + 1 < precision ? number[i + units + 1] : 0;
        number[i] = s == 0 ? low : (low >> s) | (high << (32 - s));
    }
}

// The result may be a or b itself, as each unit is read before it is written. The carry returned
// lets a longer addition go on from here.
bool XMP_Sum(std::uint32_t* result, const std::uint32_t* a, const std::uint32_t* b, bool carry, int precision)
{
    LIB_ASSERT(result != nullptr);
    LIB_ASSERT(a != nullptr);
    LIB_ASSERT(b != nullptr);
    LIB_ASSERT(precision > 0);
    u64 sum = carry ? 1 : 0;
    for (int i = 0; i < precision; ++i) {
        sum += u64(a[i]) + b[i];
        result[i] = static_cast<u32>(sum);
        sum >>= 32;
    }
    return sum != 0;
}

bool XMP_Sum_Word(std::uint32_t* result, const std::uint32_t* a, std::uint32_t word, bool carry, int precision)
{
    LIB_ASSERT(result != nullptr);
    LIB_ASSERT(a != nullptr);
    LIB_ASSERT(precision > 0);
    // The word enters as the carry into the lowest unit; from there on only 0 or 1 travels up.
    u64 sum = u64(word) + (carry ? 1 : 0);
    for (int i = 0; i < precision; ++i) {
        sum += a[i];
        result[i] = static_cast<u32>(sum);
        sum >>= 32;
    }
    return sum != 0;
}

// A true result means that b, with the borrow, was larger than a; the units then hold the
// difference modulo 2^(32 x precision).
bool XMP_Difference(std::uint32_t* result, const std::uint32_t* a, const std::uint32_t* b, bool borrow,
                    int precision)
{
    LIB_ASSERT(result != nullptr);
    LIB_ASSERT(a != nullptr);
    LIB_ASSERT(b != nullptr);
    LIB_ASSERT(precision > 0);
    u64 owed = borrow ? 1 : 0;
    for (int i = 0; i < precision; ++i) {
        u64 difference = u64(a[i]) - b[i] - owed;
        result[i] = static_cast<u32>(difference);
        owed = (difference >> 32) & 1;
    }
    return owed != 0;
}

bool XMP_Difference_Word(std::uint32_t* result, const std::uint32_t* a, std::uint32_t value, bool borrow,
                         int precision)
{
    LIB_ASSERT(result != nullptr);
    LIB_ASSERT(a != nullptr);
    LIB_ASSERT(precision > 0);
    // Held in 64 bits because the largest word plus a borrow is 2^32, which does not fit a unit.
    u64 owed = u64(value) + (borrow ? 1 : 0);
    for (int i = 0; i < precision; ++i) {
        u64 difference = u64(a[i]) - owed;
        result[i] = static_cast<u32>(difference);
        owed = (difference >> 32) != 0 ? 1 : 0;
    }
    return owed != 0;
}

void XMP_Multiply_Unsigned(std::uint32_t* product, const std::uint32_t* a, const std::uint32_t* b, int precision)
{
    LIB_ASSERT(product != nullptr);
    LIB_ASSERT(a != nullptr);
    LIB_ASSERT(b != nullptr);
    CHECK_PRECISION(precision);
    // The full product is built apart, so product may share storage with a or b. Units beyond the
    // precision are dropped: at precision 1, 0x10000 x 0x10000 gives 0.
    u32 full[2 * MAX_UNIT_PRECISION];
    int la = Used(a, precision);
    int lb = Used(b, precision);
    if (la == 0 || lb == 0) {
        XMP_Init(product, 0, precision);
        return;
    }
    Multiply_Full(full, a, la, b, lb);
    for (int i = 0; i < precision; ++i) product[i] = i < la + lb ? full[i] : 0;
}

std::uint16_t XMP_Multiply_Digit(std::uint32_t* product, const std::uint32_t* a, std::uint16_t digit, int precision)
{
    LIB_ASSERT(product != nullptr);
    LIB_ASSERT(a != nullptr);
    LIB_ASSERT(precision > 0);
    u64 carry = 0;
    for (int i = 0; i < precision; ++i) {
        u64 t = u64(a[i]) * digit + carry;
        product[i] = static_cast<u32>(t);
        carry = t >> 32;
    }
    // The carry is always below the digit, so it fits 16 bits.
    return static_cast<std::uint16_t>(carry);
}

void XMP_Multiply_Signed(std::uint32_t* product, const std::uint32_t* a, const std::uint32_t* b, int precision)
{
    // Modulo 2^(32 x precision) the two's-complement product has the same
    // bits as the unsigned one.
    XMP_Multiply_Unsigned(product, a, b, precision);
}

std::uint16_t XMP_Divide_By_Digit(std::uint32_t* quotient, const std::uint32_t* dividend, std::uint16_t divisor,
                                  int precision)
{
    LIB_ASSERT(quotient != nullptr);
    LIB_ASSERT(dividend != nullptr);
    LIB_ASSERT(precision > 0);
    // A divisor of 0 returns 0 and leaves the quotient untouched, which cannot be told from an
    // exact division.
    if (divisor == 0) return 0;
    u64 rest = 0;
    for (int i = precision - 1; i >= 0; --i) {
        // The remainder of the unit above becomes the high half, so the walk must start at the
        // top; the quotient may overwrite the dividend.
        u64 current = (rest << 32) | dividend[i];
        quotient[i] = static_cast<u32>(current / divisor);
        rest = current % divisor;
    }
    return static_cast<std::uint16_t>(rest);
}

// Either result may be null, and both may share storage with the inputs, as they are built in q
// and r first. A zero divisor returns -1 and writes neither.
int XMP_Divide_Unsigned(std::uint32_t* remainder, std::uint32_t* quotient, const std::uint32_t* dividend,
                        const std::uint32_t* divisor, int precision)
{
    LIB_ASSERT(dividend != nullptr);
    LIB_ASSERT(divisor != nullptr);
    CHECK_PRECISION(precision);
    int n = Used(divisor, precision);
    if (n == 0) return -1;
    int m = Used(dividend, precision);

    u32 q[MAX_UNIT_PRECISION + 1] = {};
    u32 r[MAX_UNIT_PRECISION] = {};
    if (m == 0) {
        // zero divided by anything
    } else {
        Divisor prepared;
        Prepare(prepared, divisor, n);
        Divide(q, r, dividend, m, prepared);
    }
    if (quotient != nullptr) {
        // A dividend of m units over a divisor of n has m - n + 1 quotient units; with m below n
        // the test fails throughout and the quotient is 0.
        for (int i = 0; i < precision; ++i) quotient[i] = i <= m - n ? q[i] : 0;
    }
    if (remainder != nullptr) {
        for (int i = 0; i < precision; ++i) remainder[i] = i < n ? r[i] : 0;
    }
    return 0;
}

void XMP_Modular_Inverse(std::uint32_t* result, const std::uint32_t* a, const std::uint32_t* modulus, int precision)
{
    LIB_ASSERT(result != nullptr);
    LIB_ASSERT(a != nullptr);
    LIB_ASSERT(modulus != nullptr);
    CHECK_PRECISION(precision);
    // Extended Euclid on magnitudes: the coefficients of a alternate in sign,
    // so each new one is the one before last plus quotient times the last,
    // and the parity of the step count gives the sign of the answer.
    u32 g0[MAX_UNIT_PRECISION], g1[MAX_UNIT_PRECISION], v0[MAX_UNIT_PRECISION], v1[MAX_UNIT_PRECISION];
    u32 q[MAX_UNIT_PRECISION], r[MAX_UNIT_PRECISION], t[MAX_UNIT_PRECISION];
    XMP_Copy(g0, modulus, precision);
    // Brings a below the modulus first, so a may be larger; a zero modulus gives the result 0.
    if (XMP_Divide_Unsigned(g1, nullptr, a, modulus, precision) != 0) {
        XMP_Init(result, 0, precision);
        return;
    }
    XMP_Init(v0, 0, precision);
    XMP_Init(v1, 1, precision);
    bool positive = false;
    // For a = 3 and modulus 7 the quotients are 2 and 3, and v0 goes 0, 1, 2. After two steps
    // positive is false, so the answer is 7 - 2 = 5, and 3 x 5 = 15 leaves 1. The last divisor is
    // not looked at: a and the modulus must have no common factor for the result to be an inverse.
    while (!XMP_Is_Zero(g1, precision)) {
        XMP_Divide_Unsigned(r, q, g0, g1, precision);
        XMP_Copy(g0, g1, precision);
        XMP_Copy(g1, r, precision);
        XMP_Multiply_Unsigned(t, q, v1, precision);
        XMP_Sum(t, t, v0, false, precision);
        XMP_Copy(v0, v1, precision);
        XMP_Copy(v1, t, precision);
        positive = !positive;
    }
    // v0 is 0 when a is a multiple of the modulus; without this test the result would be the
    // modulus itself.
    if (positive || XMP_Is_Zero(v0, precision)) {
        XMP_Copy(result, v0, precision);
    } else {
        XMP_Difference(result, modulus, v0, false, precision);
    }
}

int XMP_Power_Mod(std::uint32_t* result, const std::uint32_t* base, const std::uint32_t* exponent,
                  const std::uint32_t* modulus, int precision)
{
    LIB_ASSERT(result != nullptr);
    LIB_ASSERT(base != nullptr);
    LIB_ASSERT(exponent != nullptr);
    LIB_ASSERT(modulus != nullptr);
    CHECK_PRECISION(precision);
    // Written before the operands are read, so result must not share storage with them. It also
    // stays 1 when one of the negative codes is returned.
    XMP_Init(result, 1, precision);
    // A zero exponent gives 1 whatever the modulus; only zero to the power zero is refused.
    if (XMP_Is_Zero(exponent, precision)) return XMP_Is_Zero(base, precision) ? -1 : 0;
    if (XMP_Is_Zero(modulus, precision)) return -2;
    // Both ways of computing rely on the base being reduced already.
    if (XMP_Cmp(base, modulus, precision) >= 0) return -3;
    if (XMP_Cmp(exponent, modulus, precision) >= 0) return -4;

    const int units = Used(modulus, precision);
    const int exponent_bits = XMP_Bit_Count(exponent, precision);
    // Montgomery reduction needs an inverse of the modulus modulo 2^64, which only odd numbers
    // have.
    if (modulus[0] & 1) {
        // The common key sizes get loops of fixed length.
        switch ((units + 1) / 2) {
        case 8: Power_Montgomery<8>(result, base, exponent, exponent_bits, modulus, units); break;
        case 16: Power_Montgomery<16>(result, base, exponent, exponent_bits, modulus, units); break;
        case 32: Power_Montgomery<32>(result, base, exponent, exponent_bits, modulus, units); break;
        default: Power_Montgomery<0>(result, base, exponent, exponent_bits, modulus, units); break;
        }
    } else {
        Power_Divide(result, base, exponent, exponent_bits, modulus, units);
    }
    // The power fills just the units the modulus uses; above them the 1 set at the start has left
    // zeros, and this keeps the rule plain for every precision.
    for (int i = units; i < precision; ++i) result[i] = 0;
    return 0;
}

// Below 128 the length is its own byte. Otherwise the first byte counts those that follow: 300
// gives 0x82, 0x01, 0x2C and the result 3. The output needs room for up to 5 bytes.
int XMP_DER_Length(std::uint32_t length, std::uint8_t* output)
{
    LIB_ASSERT(output != nullptr);
    if (length < 0x80) {
        output[0] = static_cast<std::uint8_t>(length);
        return 1;
    }
    int count = 1;
    while (count < 4 && (length >> (8 * count)) != 0) ++count;
    output[0] = static_cast<std::uint8_t>(0x80 | count);
    for (int i = 0; i < count; ++i) output[1 + i] = static_cast<std::uint8_t>(length >> (8 * (count - 1 - i)));
    return 1 + count;
}

// Writes the shortest signed form, high byte first, of at most 4 x precision bytes. At precision 1
// the number 128 gives 00 80, while -128 gives the single byte 80.
int XMP_To_Bytes(std::uint8_t* to, const std::uint32_t* number, int precision)
{
    LIB_ASSERT(to != nullptr);
    LIB_ASSERT(number != nullptr);
    LIB_ASSERT(precision > 0);
    const int total = 4 * precision;
    auto byte_at = [number, total](int k) {  // k counts from the most significant byte
        int index = total - 1 - k;
        return static_cast<std::uint8_t>(number[index / 4] >> (8 * (index % 4)));
    };
    const bool negative = XMP_Is_Negative(number, precision);
    const std::uint8_t fill = negative ? 0xFF : 0x00;
    int first = 0;
    while (first < total - 1 && byte_at(first) == fill) ++first;
    int count = 0;
    // If dropping the fill bytes left a top bit that tells the wrong sign, one of them is put
    // back.
    if (((byte_at(first) & 0x80) != 0) != negative) to[count++] = fill;
    for (int k = first; k < total; ++k) to[count++] = byte_at(k);
    return count;
}

void XMP_From_Signed_Bytes(std::uint32_t* result, const std::uint8_t* bytes, int count, int precision)
{
    LIB_ASSERT(result != nullptr);
    LIB_ASSERT(bytes != nullptr);
    LIB_ASSERT(precision > 0);
    LIB_ASSERT(count >= 0 && count <= 4 * precision);
    const bool negative = count > 0 && (bytes[0] & 0x80) != 0;
    // The whole number is filled with the sign first, so the bytes above those given are right at
    // any precision. FF 7F becomes 0xFFFFFF7F, which is -129.
    XMP_Init(result, negative ? 0xFFFFFFFFu : 0, precision);
    if (negative) {
        for (int i = 1; i < precision; ++i) result[i] = 0xFFFFFFFFu;
    }
    for (int k = 0; k < count; ++k) {
        int index = count - 1 - k;  // byte index from the least significant end
        u32 shift = 8 * static_cast<u32>(index % 4);
        result[index / 4] = (result[index / 4] & ~(0xFFu << shift)) | (u32(bytes[k]) << shift);
    }
}

// Tag, length and content in turn: 128 is written as 02 02 00 80 and returns 4. The caller must
// provide room for the header as well as the content.
int XMP_DER_Encode(const std::uint32_t* number, std::uint8_t* output, int precision)
{
    LIB_ASSERT(number != nullptr);
    LIB_ASSERT(output != nullptr);
    CHECK_PRECISION(precision);
    std::uint8_t content[4 * MAX_UNIT_PRECISION];
    int count = XMP_To_Bytes(content, number, precision);
    output[0] = 2;
    int header = 1 + XMP_DER_Length(static_cast<std::uint32_t>(count), output + 1);
    std::memcpy(output + header, content, static_cast<std::size_t>(count));
    return header + count;
}

// Returns the number of bytes taken, so a caller can go on behind them, or 0 when the input is
// refused. The result is written only after all the tests have passed.
int XMP_DER_Decode(std::uint32_t* result, const std::uint8_t* input, int size, int precision)
{
    LIB_ASSERT(result != nullptr);
    LIB_ASSERT(precision > 0);
    if (input == nullptr || size < 2 || input[0] != 2) return 0;
    int position;
    int length;
    if (input[1] < 0x80) {
        length = input[1];
        position = 2;
    } else if (input[1] == 0x80 || input[1] == 0x81) {
        if (size < 3) return 0;
        length = input[2];
        position = 3;
    } else if (input[1] == 0x82) {
        if (size < 4) return 0;
        length = (input[2] << 8) | input[3];
        position = 4;
    } else {
        return 0;
    }
    // size - position cannot be negative here, as each branch has checked that its length bytes
    // are present.
    if (length == 0 || length > 4 * precision || length > size - position) return 0;
    XMP_From_Signed_Bytes(result, input + position, length, precision);
    return position + length;
}

void XMP_Random_Bits(std::uint32_t* number, StrawClass& random, int total_bits, int precision)
{
    LIB_ASSERT(number != nullptr);
    LIB_ASSERT(total_bits >= 0);
    LIB_ASSERT(XMP_Bits_To_Digits(total_bits) <= MAX_UNIT_PRECISION);
    LIB_ASSERT(XMP_Bits_To_Digits(total_bits) <= precision);
    XMP_Init(number, 0, precision);
    std::uint8_t bytes[4 * MAX_UNIT_PRECISION] = {};
    int count = (total_bits + 7) / 8;
    if (count > 0) random.Get(bytes, count);
    for (int k = 0; k < count; ++k) number[k / 4] |= u32(bytes[k]) << (8 * (k % 4));
    // Whole bytes were drawn, so surplus bits are cut off: 12 bits take two bytes, and the mask
    // 0xFFF removes the upper four. A multiple of 32 needs no mask.
    if (total_bits % 32 != 0) number[total_bits / 32] &= (1u << (total_bits % 32)) - 1;
    std::memset(bytes, 0, sizeof(bytes));
}

// Despite the name, high itself can come out. Numbers up to high - low are drawn and low is added,
// for 10 and 20 from 4-bit draws with 11 to 15 thrown away.
void XMP_Random_Below(std::uint32_t* number, StrawClass& random, const std::uint32_t* low,
                      const std::uint32_t* high, int precision)
{
    LIB_ASSERT(number != nullptr);
    LIB_ASSERT(low != nullptr);
    LIB_ASSERT(high != nullptr);
    CHECK_PRECISION(precision);
    u32 range[MAX_UNIT_PRECISION];
    u32 low_copy[MAX_UNIT_PRECISION];
    // Copied because number may be the same array as low and is overwritten by the draws.
    XMP_Copy(low_copy, low, precision);
    // A borrow means that high is below low; the answer is then low.
    if (XMP_Difference(range, high, low, false, precision)) {
        XMP_Copy(number, low_copy, precision);
        return;
    }
    const int bits = XMP_Bit_Count(range, precision);
    // Drawing again keeps the values equally likely, which a remainder would not. The range has
    // its top bit set, so more than half of the possible draws are accepted.
    do {
        XMP_Random_Bits(number, random, bits, precision);
    } while (XMP_Cmp(number, range, precision) > 0);
    XMP_Sum(number, number, low_copy, false, precision);
}

bool XMP_Small_Prime_Check(const std::uint32_t* number, int precision)
{
    // Zero uses no units and fails here too. Past this test the number fits one unit and lies
    // within the table's span, which the binary search needs in rising order.
    if (XMP_Units_Used(number, precision) != 1 || number[0] > PRIMES[PRIME_TABLE_SIZE - 1]) return false;
    int lo = 0;
    int hi = PRIME_TABLE_SIZE - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (PRIMES[mid] == number[0]) return true;
        if (PRIMES[mid] < number[0]) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return false;
}

// True means that no prime in the table divides the number. A table prime divides itself and gives
// false, so XMP_Probable_Prime looks in the table first.
bool XMP_Trial_Division(const std::uint32_t* number, int precision)
{
    int units = XMP_Units_Used(number, precision);
    for (std::uint16_t prime : PRIMES) {
        u64 rest = 0;
        // The rest stays below the prime, so with the next unit under it the value fits 64 bits.
        for (int i = units - 1; i >= 0; --i) rest = ((rest << 32) | number[i]) % prime;
        if (rest == 0) return false;
    }
    return true;
}

// For a prime n, base^(n - 1) leaves 1: 2^6 = 64 leaves 1 for 7, while 2^14 leaves 4 for 15. The
// number must be larger than the primes used as bases, because XMP_Power_Mod takes only a base
// below its modulus.
bool XMP_Fermat_Check(const std::uint32_t* number, int count, int precision)
{
    LIB_ASSERT(number != nullptr);
    CHECK_PRECISION(precision);
    LIB_ASSERT(count >= 0 && count < PRIME_TABLE_SIZE);
    u32 exponent[MAX_UNIT_PRECISION];
    u32 base[MAX_UNIT_PRECISION];
    u32 result[MAX_UNIT_PRECISION];
    XMP_Copy(exponent, number, precision);
    XMP_Decrement(exponent, precision);
    for (int i = 0; i < count; ++i) {
        XMP_Init(base, PRIMES[i], precision);
        XMP_Power_Mod(result, base, exponent, number, precision);
        if (XMP_Units_Used(result, precision) != 1 || result[0] != 1) return false;
    }
    return true;
}

bool XMP_Probable_Prime(const std::uint32_t* number, int precision)
{
    LIB_ASSERT(number != nullptr);
    CHECK_PRECISION(precision);
    if ((number[0] & 1) == 0) return false;
    if (XMP_Units_Used(number, precision) == 1 && number[0] == 1) return false;
    if (XMP_Small_Prime_Check(number, precision)) return true;
    // The cheap division throws out most composites before the costly powers, which are taken with
    // the bases 2 and 3. True means probably prime, not proven.
    return XMP_Trial_Division(number, precision) && XMP_Fermat_Check(number, 2, precision);
}
