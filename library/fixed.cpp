/*
 * Converts fixed-point values from and to decimal text. Reading scales the digits to 256ths in
 * integer arithmetic; writing rounds down to thousandths and trims the zeros.
 */
#include "library/fixed.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// constinit has these set before any dynamic initialiser runs, so other modules' globals can use
// them. Division truncates: a third is stored as 85, two thirds as 170.
constinit const FixedClass Fixed_1_2(1, 2);
constinit const FixedClass Fixed_1_3(1, 3);
constinit const FixedClass Fixed_1_4(1, 4);
constinit const FixedClass Fixed_3_4(3, 4);
constinit const FixedClass Fixed_2_3(2, 3);

namespace {

// A decimal integer as the standard conversion reads it (blanks, a sign),
// kept in 32 bits; the arithmetic after it wraps rather than overflows.
uint32_t Integer_Of(const char* text)
{
    long long value = std::strtoll(text, nullptr, 10);
    return static_cast<uint32_t>(value);
}

}  // namespace

FixedClass::FixedClass(const char* text)
{
    if (text == nullptr) return;
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) ++text;

    const char* after_digits = text;
    while (std::isdigit(static_cast<unsigned char>(*after_digits))) ++after_digits;
    if (*after_digits == '%') {
        int32_t percent = static_cast<int32_t>(Integer_Of(text));
        // "25%" gives 25 * 256 / 100 = 64, the same as "0.25".
        Data = static_cast<uint16_t>(static_cast<int64_t>(percent) * 256 / 100);
        return;
    }

    uint32_t whole = *text == '.' ? 0 : Integer_Of(text);
    uint32_t fraction = 0;
    if (const char* point = std::strchr(text, '.')) {
        // Nine digits are as many as a 32-bit power of ten holds; later
        // digits would change the value by less than a 256th.
        uint64_t digits = 0;
        uint64_t scale = 1;
        for (const char* p = point + 1; std::isdigit(static_cast<unsigned char>(*p)) && scale < 1000000000; ++p) {
            digits = digits * 10 + static_cast<uint64_t>(*p - '0');
            scale *= 10;
        }
        // For ".75" digits is 75 and scale 100, so 19200 / 100 = 192.
        fraction = static_cast<uint32_t>(digits * 256 / scale);
    }
    // Only 16 bits are kept, so whole parts wrap at 256.
    Data = static_cast<uint16_t>(whole * 256u + fraction);
}

int FixedClass::To_Text(char* buffer, int size) const
{
    if (buffer == nullptr) return 0;
    char text[32];
    unsigned whole = Data >> 8;
    // The smallest fraction, 1, gives 3 thousandths, so no fraction is lost as zero. 128 gives
    // 500, printed as "0.500" and trimmed to "0.5".
    unsigned thousandths = ((Data & 0xFFu) * 1000u) >> 8;
    if (thousandths == 0) {
        std::snprintf(text, sizeof(text), "%u", whole);
    } else {
        std::snprintf(text, sizeof(text), "%u.%03u", whole, thousandths);
        size_t end = std::strlen(text);
        while (text[end - 1] == '0') text[--end] = '\0';
    }
    int length = static_cast<int>(std::strlen(text));
    if (size == -1) size = length + 1;
    if (size <= 0) return 0;
    // Leaves room for the NUL: size 3 stores "1.75" as "1.".
    int stored = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, text, static_cast<size_t>(stored));
    buffer[stored] = '\0';
    return stored;
}

const char* FixedClass::As_Text() const
{
    static char buffer[32];
    To_Text(buffer, sizeof(buffer));
    return buffer;
}
