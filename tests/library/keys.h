// Keys for the public-key tests.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "library/pk.h"
#include "streams.h"

namespace keytest {

using Number = std::vector<std::uint32_t>;

inline Number From_U64(std::uint64_t value)
{
    Number n(MAX_UNIT_PRECISION, 0);
    n[0] = static_cast<std::uint32_t>(value);
    n[1] = static_cast<std::uint32_t>(value >> 32);
    return n;
}

inline PublicKeyClass Key_Of(const Number& exponent, const Number& modulus)
{
    std::uint8_t e[XMP_DER_Max_Size(MAX_UNIT_PRECISION)], m[XMP_DER_Max_Size(MAX_UNIT_PRECISION)];
    int es = XMP_DER_Encode(exponent.data(), e, MAX_UNIT_PRECISION);
    int ms = XMP_DER_Encode(modulus.data(), m, MAX_UNIT_PRECISION);
    return PublicKeyClass(e, es, m, ms);
}

// A number of exactly bits bits (odd), for block-size checks.
inline Number Odd_Number_Of_Bits(int bits)
{
    Number n(MAX_UNIT_PRECISION, 0);
    std::mt19937 rng(bits);
    for (int i = 0; i < (bits + 31) / 32; ++i) n[std::size_t(i)] = rng();
    if (bits % 32) n[std::size_t(bits / 32)] &= (1u << (bits % 32)) - 1;
    n[std::size_t((bits - 1) / 32)] |= 1u << ((bits - 1) % 32);
    n[0] |= 1;
    return n;
}

struct KeyPair {
    PublicKeyClass Public;
    PublicKeyClass Private;
};

// A pair made by the generator from a fixed byte stream.
inline KeyPair Generated_Pair(int bits, std::uint32_t seed)
{
    streamtest::BytesStraw random(streamtest::Pattern(1 << 20, seed));
    KeyPair pair;
    PublicKeyClass::Generate(random, bits, pair.Public, pair.Private);
    return pair;
}

}  // namespace keytest
