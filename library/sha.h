// SHA-1 (FIPS 180-1): proves data intact (saved games, archives, scenario
// files) and stirs the random pool.
// Asks of its caller: nothing.
#pragma once

#include <cstdint>

// The compression of count consecutive 64-byte blocks into the chaining state
// H0..H4. The class picks, once, the processor's SHA instructions where it has
// them and the portable code elsewhere; both are here so that either can be
// checked against the other.
void SHA1_Compress_Portable(uint32_t state[5], const uint8_t* blocks, int count);
// True when this processor has the SHA extensions (and the SSE4.1 they need).
bool SHA1_Hardware_Available();
// Only where SHA1_Hardware_Available() is true.
void SHA1_Compress_Hardware(uint32_t state[5], const uint8_t* blocks, int count);

class SHA1DigestClass {
public:
    static constexpr int DIGEST_SIZE = 20;
    static constexpr int BLOCK_SIZE = 64;

    SHA1DigestClass();

    // Adds bytes to the message.
    void Hash(const void* data, int length);
    // Writes the 20-byte digest of everything added so far; returns 20. More
    // data may follow: a later result covers all of it.
    int Result(void* destination);
    // One compression of a 64-byte block into the chaining state.
    void Process_Block(const void* block);

private:
    bool IsCached;                       // FinalResult is up to date
    uint8_t FinalResult[DIGEST_SIZE];
    uint32_t Acc[5];                     // H0..H4
    uint32_t Length;                     // bytes processed in whole blocks
    uint32_t PartialCount;               // bytes held in Partial, 0..63
    uint8_t Partial[BLOCK_SIZE];
};
