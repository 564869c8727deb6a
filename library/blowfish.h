// Blowfish, the library's symmetric cipher: 64-bit blocks, 16 rounds, the
// standard key schedule. Used block by block with no chaining (each 8-byte
// block by itself); the tail of a length that is not a multiple of 8 is left
// as it is.
// Asks of its caller: nothing but a key of at most 56 bytes.
#pragma once

#include <cstdint>

// The mode of a transforming pipe or straw of the cipher family.
enum CryptControl : unsigned char {
    CRYPT_ENCRYPT = 0,
    CRYPT_DECRYPT = 1,
};

class BlowfishCipherClass {
public:
    static constexpr int MAX_KEY_LENGTH = 56;
    static constexpr int BLOCK_SIZE = 8;

    BlowfishCipherClass();
    ~BlowfishCipherClass();
    BlowfishCipherClass(const BlowfishCipherClass&) = delete;
    BlowfishCipherClass& operator=(const BlowfishCipherClass&) = delete;

    // Puts the standard tables back and, with a key of 1..56 bytes, runs the
    // key schedule over them. A null key or length 0 leaves the engine
    // unkeyed. A longer key is a caller's bug (assertion).
    void Submit_Key(const void* key, int length);

    // Whole 8-byte blocks are enciphered (halves read and written big-endian);
    // the remaining length % 8 bytes are copied as they are. A null
    // destination means in place. Returns the bytes enciphered (length cut to
    // a multiple of 8), or 0 for a null source or a length of 0 or less. An
    // unkeyed engine copies and returns the length.
    int Encrypt(const void* source, int length, void* destination);
    int Decrypt(const void* source, int length, void* destination);

    bool Is_Keyed() const { return IsKeyed != 0; }

private:
    static constexpr int ROUNDS = 16;

    int Process(const void* source, int length, void* destination, const std::uint32_t* parray);
    void Cipher(std::uint32_t& left, std::uint32_t& right, const std::uint32_t* parray) const;
    std::uint32_t Function(std::uint32_t x) const
    {
        return ((SBox[0][x >> 24] + SBox[1][(x >> 16) & 0xFF]) ^ SBox[2][(x >> 8) & 0xFF]) + SBox[3][x & 0xFF];
    }
    void Reset_Tables();

    std::int32_t IsKeyed;
    std::uint32_t PEncrypt[ROUNDS + 2];
    std::uint32_t PDecrypt[ROUNDS + 2];
    std::uint32_t SBox[4][256];
};
