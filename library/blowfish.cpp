/*
 * Builds the key tables and runs data through them in 8-byte blocks. Submit_Key starts from the
 * digits of pi, mixes the key into PEncrypt and then replaces the tables with the cipher's own
 * output; PDecrypt is PEncrypt backwards. Encrypt and Decrypt both go through Process and differ
 * only in which of the two arrays they hand it. The tables change only when a key is submitted or
 * reset, so one key serves many calls.
 */
#include "library/blowfish.h"

#include <cstring>

#include "library/libassert.h"
#include "library/pidigits.h"

namespace {

// 18 words fill PEncrypt and 4 x 256 fill the boxes, so Reset_Tables uses up the digits exactly.
static_assert(PI_FRACTION_WORD_COUNT == 18 + 4 * 256);
static_assert(PI_FRACTION_WORDS[0] == 0x243F6A88 && PI_FRACTION_WORDS[18] == 0xD1310BA6,
              "the initial tables are the digits of pi");

std::uint32_t Read_Big_Endian(const unsigned char* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           std::uint32_t(bytes[3]);
}

void Write_Big_Endian(unsigned char* bytes, std::uint32_t value)
{
    bytes[0] = static_cast<unsigned char>(value >> 24);
    bytes[1] = static_cast<unsigned char>(value >> 16);
    bytes[2] = static_cast<unsigned char>(value >> 8);
    bytes[3] = static_cast<unsigned char>(value);
}

}  // namespace

BlowfishCipherClass::BlowfishCipherClass() : IsKeyed(0)
{
    Reset_Tables();
}

BlowfishCipherClass::~BlowfishCipherClass()
{
    // Leaves no trace of the key schedule in freed memory.
    if (IsKeyed) Submit_Key(nullptr, 0);
}

// The order matters: PEncrypt takes the first 18 words and the boxes the following ones, in one
// unbroken run.
void BlowfishCipherClass::Reset_Tables()
{
    const std::uint32_t* digits = PI_FRACTION_WORDS;
    for (int i = 0; i < ROUNDS + 2; ++i) PEncrypt[i] = *digits++;
    for (auto& box : SBox) {
        for (auto& entry : box) entry = *digits++;
    }
    for (int i = 0; i < ROUNDS + 2; ++i) PDecrypt[i] = PEncrypt[ROUNDS + 1 - i];
    IsKeyed = 0;
}

void BlowfishCipherClass::Submit_Key(const void* key, int length)
{
    LIB_ASSERT(length <= MAX_KEY_LENGTH);
    Reset_Tables();
    if (key == nullptr || length <= 0) return;

    const auto* bytes = static_cast<const unsigned char*>(key);
    int index = 0;
    // The key repeats to cover all 18 words. A 3-byte key 01 02 03 gives 01020301, then 02030102,
    // and so on.
    for (auto& entry : PEncrypt) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            word = (word << 8) | bytes[index];
            index = (index + 1) % length;
        }
        entry ^= word;
    }

    std::uint32_t left = 0;
    std::uint32_t right = 0;
    // left and right carry over from one call to the next, through the boxes too, and each call
    // already uses the entries replaced before it. The loops therefore can't be reordered or split
    // up.
    for (int i = 0; i < ROUNDS + 2; i += 2) {
        Cipher(left, right, PEncrypt);
        PEncrypt[i] = left;
        PEncrypt[i + 1] = right;
    }
    for (auto& box : SBox) {
        for (int i = 0; i < 256; i += 2) {
            Cipher(left, right, PEncrypt);
            box[i] = left;
            box[i + 1] = right;
        }
    }
    // Reversed only now, since the loops above have changed PEncrypt since Reset_Tables made its
    // copy.
    for (int i = 0; i < ROUNDS + 2; ++i) PDecrypt[i] = PEncrypt[ROUNDS + 1 - i];
    IsKeyed = 1;
}

void BlowfishCipherClass::Cipher(std::uint32_t& left, std::uint32_t& right, const std::uint32_t* parray) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    // Two rounds a pass, with l and r trading roles instead of being swapped. The crossed
    // assignment after the loop completes this, and lets the same code decipher when given the
    // reversed array.
    for (int i = 0; i < ROUNDS; i += 2) {
        l ^= parray[i];
        r ^= Function(l);
        r ^= parray[i + 1];
        l ^= Function(r);
    }
    left = r ^ parray[ROUNDS + 1];
    right = l ^ parray[ROUNDS];
}

int BlowfishCipherClass::Encrypt(const void* source, int length, void* destination)
{
    return Process(source, length, destination, PEncrypt);
}

int BlowfishCipherClass::Decrypt(const void* source, int length, void* destination)
{
    return Process(source, length, destination, PDecrypt);
}

int BlowfishCipherClass::Process(const void* source, int length, void* destination, const std::uint32_t* parray)
{
    if (source == nullptr || length <= 0) return 0;
    const auto* in = static_cast<const unsigned char*>(source);
    // In place, the result is written through the source pointer, so that memory must be writable
    // despite the const.
    auto* out = destination != nullptr ? static_cast<unsigned char*>(destination) : const_cast<unsigned char*>(in);

    if (!IsKeyed) {
        if (out != in) std::memmove(out, in, static_cast<std::size_t>(length));
        return length;
    }

    // A length of 20 gives 16: two blocks are ciphered, the last 4 bytes are copied and 16 is
    // returned.
    int whole = length - length % BLOCK_SIZE;
    for (int offset = 0; offset < whole; offset += BLOCK_SIZE) {
        // Both halves are read before either is written, which is what allows out to equal in.
        std::uint32_t left = Read_Big_Endian(in + offset);
        std::uint32_t right = Read_Big_Endian(in + offset + 4);
        Cipher(left, right, parray);
        Write_Big_Endian(out + offset, left);
        Write_Big_Endian(out + offset + 4, right);
    }
    if (out != in && whole < length) std::memmove(out + whole, in + whole, static_cast<std::size_t>(length - whole));
    return whole;
}
