// An unsigned 8.8 fixed-point value: the high byte the whole part (0..255),
// the low byte the fraction in 256ths; 1.0 is 256. The rules give ratios,
// percentages and times in it, as a decimal fraction or a percentage.
// Asks of its caller: nothing.
#pragma once

#include <compare>
#include <cstdint>

class FixedClass {
public:
    constexpr FixedClass() = default;
    // numerator * 256 / denominator, truncated; 0 for a denominator of 0.
    constexpr FixedClass(unsigned numerator, unsigned denominator)
        : Data(denominator == 0 ? 0 : static_cast<uint16_t>(numerator * 256u / denominator))
    {
    }
    // "0.25", "1.5", ".5", "3." or "25%"; null gives 0.
    explicit FixedClass(const char* text);

    static constexpr FixedClass From_Raw(uint16_t raw)
    {
        FixedClass value;
        value.Data = raw;
        return value;
    }
    constexpr uint16_t Raw() const { return Data; }

    // Applied to an integer: the nearest integer to value * this, halves up.
    constexpr int operator*(int value) const
    {
        return static_cast<int>((static_cast<int64_t>(value) * Data + 128) >> 8);
    }
    friend constexpr int operator*(int value, FixedClass fixed) { return fixed * value; }

    constexpr bool operator==(const FixedClass&) const = default;
    constexpr auto operator<=>(const FixedClass&) const = default;

    // Writes the value ("0.5", "1.75", "2") into the buffer, at most size - 1
    // characters and a NUL (size -1: the whole text). Returns the characters
    // stored; 0 for a null buffer.
    int To_Text(char* buffer, int size = -1) const;
    // The same into one buffer of the module, overwritten by the next call.
    const char* As_Text() const;

private:
    uint16_t Data = 0;
};

extern const FixedClass Fixed_1_2;
extern const FixedClass Fixed_1_3;
extern const FixedClass Fixed_1_4;
extern const FixedClass Fixed_3_4;
extern const FixedClass Fixed_2_3;
