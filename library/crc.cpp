/*
 * Folds bytes into a running 32-bit value one word at a time. Compute completes a word left staged
 * by earlier calls, folds whole words directly, then stages the rest through Add_Byte.
 */
#include "library/crc.h"

namespace {

inline uint32_t Fold(uint32_t value, uint32_t word)
{
    return ((value << 1) | (value >> 31)) + word;
}

}  // namespace

uint32_t RotatingChecksumClass::Add_Byte(uint8_t byte)
{
    int position = StagingCount;
    StagingWord |= uint32_t(byte) << (8 * position);
    if (++StagingCount < 4) return static_cast<uint32_t>(position);
    Value = Fold(Value, StagingWord);
    StagingCount = 0;
    StagingWord = 0;
    return Value;
}

uint32_t RotatingChecksumClass::Compute(const void* data, int length)
{
    if (data != nullptr && length > 0) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        // With 1 byte staged, the next 3 go this way; folding words directly before that would
        // shift the grouping.
        while (StagingCount > 0 && length > 0) {
            Add_Byte(*bytes++);
            --length;
        }
        for (; length >= 4; bytes += 4, length -= 4) {
            Value = Fold(Value, uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                                    (uint32_t(bytes[3]) << 24));
        }
        while (length-- > 0) Add_Byte(*bytes++);
    }
    return Value_Now();
}

uint32_t RotatingChecksumClass::Value_Now() const
{
    // The partial word is folded into the result only, so later bytes can still complete it.
    return StagingCount == 0 ? Value : Fold(Value, StagingWord);
}
