// RSA keys over the library's 2048-bit numbers. A key is a modulus and an
// exponent; whoever holds the private exponent enciphers and the holder of
// the public one deciphers, or the reverse.
//
// Data are cut into plain blocks of P bytes, P = (B - 1) / 8 with B the
// modulus's bit count less one, each read as a little-endian number (so it
// stays below the modulus) and raised to the exponent; each result is
// written as a cipher block, little-endian. A cipher block holds every
// residue: P + 1 bytes, or P + 2 when the modulus has 8k + 1 bits.
//
// A modulus below 2^9 leaves no room for a block: such a key refuses every
// block operation.
// Asks of its caller: nothing; source and destination as each routine says.
#pragma once

#include <cstdint>

#include "library/mp.h"

class StrawClass;

class PublicKeyClass {
public:
    // The public exponent the key generator uses and the fast key form assumes.
    static constexpr std::uint32_t FAST_EXPONENT = 65537;

    // Zero modulus and exponent, bit value 0: no key yet.
    PublicKeyClass();
    // From the DER integers of exponent and modulus (sizes in bytes); an
    // integer that does not decode leaves its number zero.
    PublicKeyClass(const void* exponent, int exponent_size, const void* modulus, int modulus_size);

    // DER INTEGER of the number into output (room for
    // XMP_DER_Max_Size(MAX_UNIT_PRECISION) bytes); returns its size, 0
    // without an output.
    int Encode_Modulus(void* output) const;
    int Encode_Exponent(void* output) const;
    // Replace the number from a DER integer of size bytes (zero when it does
    // not decode). Decode_Modulus returns the new stored bit value B.
    int Decode_Modulus(const void* input, int size);
    int Decode_Exponent(const void* input, int size);

    // Each whole plain block of the source becomes a cipher block; a
    // remainder shorter than a block is not processed. Returns the bytes
    // written, which stop short at a block the key cannot raise (a key
    // without an exponent raises none). Source and destination must not
    // overlap.
    int Encrypt(const void* source, int length, void* destination) const;
    // The same over cipher blocks, each giving a plain block.
    int Decrypt(const void* source, int length, void* destination) const;

    // P, or 0 when the modulus is too small for a block.
    int Plain_Block_Size() const;
    // The size of a cipher block, or 0 likewise.
    int Crypt_Block_Size() const;
    // The modulus's bit count less one (-1 once a zero modulus is decoded).
    int Bit_Precision() const { return BitPrecision; }

    const std::uint32_t* Get_Modulus() const { return Modulus; }
    const std::uint32_t* Get_Exponent() const { return Exponent; }

    // Makes a key pair with a modulus of two primes of bits bits each
    // (17..1024), both p and (p - 1) / 2 prime, and the public exponent
    // 65537; repeats until a test block goes through both keys. The random
    // straw supplies the primes; the same bytes give the same pair.
    static void Generate(StrawClass& random, int bits, PublicKeyClass& public_key, PublicKeyClass& private_key);

private:
    void Set_Bit_Precision();
    // One block each way; false when the exponentiation refuses it.
    bool Crypt_Block(const unsigned char* source, int source_size, unsigned char* destination,
                     int destination_size) const;
    // Blocks of in_size bytes to blocks of out_size; returns the bytes written.
    int Crypt_Blocks(const void* source, int length, void* destination, int in_size, int out_size) const;

    std::uint32_t Modulus[MAX_UNIT_PRECISION];
    std::uint32_t Exponent[MAX_UNIT_PRECISION];
    std::int32_t BitPrecision;
};

// A prime p of bits bits (17..1024) whose (p - 1) / 2 is prime too, from
// random numbers drawn from the straw.
void Find_Strong_Prime(std::uint32_t* result, StrawClass& random, int bits);
