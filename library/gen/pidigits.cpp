// pidigits OUTPUT: writes the first hexadecimal digits of the fraction of pi
// as a C++ table of 32-bit words (eight digits a word, most significant
// first). Blowfish starts from these digits; computing them while building
// keeps a thousand magic numbers out of the source.
//
// pi = 16 atan(1/5) - 4 atan(1/239) (Machin), in fixed point with 32-bit
// words: word 0 is the whole part, the others the fraction, most significant
// first. Each series term truncates by less than one unit of the last word,
// so a few guard words beyond the digits wanted keep the result exact.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int WANTED = 18 + 4 * 256;  // the P-array, then the four S-boxes
constexpr int GUARD = 4;
constexpr int WORDS = 1 + WANTED + GUARD;

using Fixed = std::vector<std::uint32_t>;

// Divides in place; returns false when the number has become zero. First is
// the index of the first word that may be non-zero and moves down as the
// number shrinks.
bool Divide(Fixed& number, std::uint32_t divisor, int& first)
{
    std::uint64_t remainder = 0;
    for (int i = first; i < WORDS; ++i) {
        std::uint64_t current = (remainder << 32) | number[i];
        number[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    while (first < WORDS && number[first] == 0) ++first;
    return first < WORDS;
}

void Add(Fixed& sum, const Fixed& term, int first)
{
    std::uint64_t carry = 0;
    for (int i = WORDS - 1; i >= 0 && (i >= first || carry != 0); --i) {
        std::uint64_t value = std::uint64_t(sum[i]) + term[i] + carry;
        sum[i] = static_cast<std::uint32_t>(value);
        carry = value >> 32;
    }
}

void Subtract(Fixed& difference, const Fixed& term, int first)
{
    std::uint64_t borrow = 0;
    for (int i = WORDS - 1; i >= 0 && (i >= first || borrow != 0); --i) {
        std::uint64_t value = std::uint64_t(difference[i]) - term[i] - borrow;
        difference[i] = static_cast<std::uint32_t>(value);
        borrow = (value >> 32) & 1;
    }
}

void Multiply(Fixed& number, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (int i = WORDS - 1; i >= 0; --i) {
        std::uint64_t value = std::uint64_t(number[i]) * factor + carry;
        number[i] = static_cast<std::uint32_t>(value);
        carry = value >> 32;
    }
}

// atan(1/x) = 1/x - 1/(3x^3) + 1/(5x^5) - ...
Fixed Arctangent_Of_Inverse(std::uint32_t x)
{
    Fixed power(WORDS, 0);
    power[0] = 1;
    int power_first = 0;
    Divide(power, x, power_first);
    Fixed sum = power;
    Fixed term(WORDS, 0);
    for (std::uint32_t k = 1;; ++k) {
        if (!Divide(power, x * x, power_first)) break;
        term = power;
        int term_first = power_first;
        if (!Divide(term, 2 * k + 1, term_first)) continue;
        if (k & 1) {
            Subtract(sum, term, term_first);
        } else {
            Add(sum, term, term_first);
        }
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pidigits OUTPUT\n");
        return 2;
    }
    Fixed pi = Arctangent_Of_Inverse(5);
    Multiply(pi, 4);
    Subtract(pi, Arctangent_Of_Inverse(239), 0);
    Multiply(pi, 4);
    if (pi[0] != 3) {
        std::fprintf(stderr, "pidigits: whole part %u, not 3\n", unsigned(pi[0]));
        return 1;
    }

    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Written by library/gen/pidigits.cpp: the hexadecimal digits of the fraction of pi.\n");
    std::fprintf(out, "#pragma once\n#include <cstdint>\n");
    std::fprintf(out, "inline constexpr int PI_FRACTION_WORD_COUNT = %d;\n", WANTED);
    std::fprintf(out, "inline constexpr std::uint32_t PI_FRACTION_WORDS[PI_FRACTION_WORD_COUNT] = {\n");
    for (int i = 0; i < WANTED; ++i) {
        std::fprintf(out, "0x%08X,%s", unsigned(pi[1 + i]), (i % 6 == 5) ? "\n" : " ");
    }
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
