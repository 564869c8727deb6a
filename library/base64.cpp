/*
 * Converts between bytes and Base64 text, one group at a time. The group functions hold the bit
 * arithmetic and the table lookup, and the two buffer functions loop over them while keeping
 * within the caller's sizes. No state is kept between calls.
 */
#include "library/base64.h"

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct DecodeTable {
    signed char Values[256];
    constexpr DecodeTable() : Values{}
    {
        // Every entry starts as SKIP because 0 is a real value, that of "A".
        for (int i = 0; i < 256; ++i) Values[i] = base64::SKIP;
        for (int i = 0; i < 64; ++i) Values[static_cast<unsigned char>(Alphabet[i])] = static_cast<signed char>(i);
        Values[static_cast<unsigned char>('=')] = base64::PAD;
    }
};

constexpr DecodeTable Table;

}  // namespace

namespace base64 {

int Value_Of(unsigned char character)
{
    return Table.Values[character];
}

void Encode_Group(const unsigned char* bytes, int count, unsigned char* characters)
{
    // The bytes are packed from the top of 24 bits and cut into four 6-bit indexes: 77, 97, 110
    // give 19, 22, 5, 46, or "TWFu". The single byte 77 gives 19, 16 and then padding, "TQ==".
    unsigned value = unsigned(bytes[0]) << 16;
    if (count > 1) value |= unsigned(bytes[1]) << 8;
    if (count > 2) value |= bytes[2];
    characters[0] = static_cast<unsigned char>(Alphabet[(value >> 18) & 63]);
    characters[1] = static_cast<unsigned char>(Alphabet[(value >> 12) & 63]);
    characters[2] = count > 1 ? static_cast<unsigned char>(Alphabet[(value >> 6) & 63]) : '=';
    characters[3] = count > 2 ? static_cast<unsigned char>(Alphabet[value & 63]) : '=';
}

int Decode_Group(const unsigned char* values, int count, unsigned char* bytes)
{
    // One value holds 6 bits, too few for a byte.
    if (count < 2) return 0;
    unsigned value = 0;
    // Absent values count as zero bits, so 19, 16 yields the byte 77 and a return of 1. All three
    // output bytes are written regardless.
    for (int i = 0; i < 4; ++i) value = (value << 6) | (i < count ? values[i] : 0u);
    bytes[0] = static_cast<unsigned char>(value >> 16);
    bytes[1] = static_cast<unsigned char>(value >> 8);
    bytes[2] = static_cast<unsigned char>(value);
    return count - 1;
}

}  // namespace base64

int Base64_Encode(const void* source, int length, void* destination, int size)
{
    if (source == nullptr || length <= 0 || destination == nullptr || size <= 0) return 0;
    const unsigned char* in = static_cast<const unsigned char*>(source);
    unsigned char* out = static_cast<unsigned char*>(destination);
    int written = 0;
    // Output stops at a whole group: with a size of 10, nine input bytes give 8 characters and the
    // last three bytes are dropped.
    while (length > 0 && size - written >= 4) {
        int count = length < 3 ? length : 3;
        base64::Encode_Group(in, count, out + written);
        in += count;
        length -= count;
        written += 4;
    }
    if (written < size) out[written] = '\0';
    return written;
}

int Base64_Decode(const void* source, int length, void* destination, int size)
{
    if (source == nullptr || length <= 0 || destination == nullptr || size <= 0) return 0;
    const unsigned char* in = static_cast<const unsigned char*>(source);
    const unsigned char* end = in + length;
    unsigned char* out = static_cast<unsigned char*>(destination);
    int written = 0;
    bool ended = false;
    while (in < end && written < size && !ended) {
        unsigned char values[4];
        int count = 0;
        while (count < 4 && in < end) {
            int value = base64::Value_Of(*in++);
            if (value == base64::PAD) {
                ended = true;
                break;
            }
            if (value >= 0) values[count++] = static_cast<unsigned char>(value);
        }
        // A local buffer takes the three bytes Decode_Group writes, since less room may remain in
        // the destination.
        unsigned char bytes[3];
        int made = base64::Decode_Group(values, count, bytes);
        for (int i = 0; i < made && written < size; ++i) out[written++] = bytes[i];
    }
    return written;
}
