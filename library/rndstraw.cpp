/*
 * Seed bits and output share one state, the generators' own seeds. The seeding calls all funnel
 * into Seed_Bit, which alters the pool and calls Stir when the count reaches SEED_BITS. Get steps
 * those same seeds and works from whatever they hold, so seeding belongs before drawing, and
 * mixing the two in another order changes the bytes that follow.
 */
#include "library/rndstraw.h"

#include <algorithm>

#include "library/sha.h"

RandomStrawClass::RandomStrawClass() : SeedBits(0), Current(0)
{
    Reset();
}

RandomStrawClass::~RandomStrawClass()
{
    Reset();
}

void RandomStrawClass::Reset()
{
    SeedBits = 0;
    Current = 0;
    for (RandomClass& generator : Random) generator.Seed = 0;
}

std::uint8_t RandomStrawClass::Pool_Byte(int index) const
{
    // Pool byte 5, for example, is bits 8..15 of generator 1's seed.
    return static_cast<std::uint8_t>(Random[index / 4].Seed >> (8 * (index % 4)));
}

void RandomStrawClass::Set_Pool_Byte(int index, std::uint8_t value)
{
    const std::uint32_t shift = 8 * static_cast<std::uint32_t>(index % 4);
    std::uint32_t& seed = Random[index / 4].Seed;
    seed = (seed & ~(0xFFu << shift)) | (std::uint32_t(value) << shift);
}

int RandomStrawClass::Seed_Bits_Needed() const
{
    return std::max(0, SEED_BITS - SeedBits);
}

void RandomStrawClass::Seed_Bit(int seed)
{
    if (seed & 1) {
        // A zero bit flips nothing but still moves the position on. At a count of 1034 the bit
        // lands in byte 129 % 128 = 1, at bit 2.
        const int index = (SeedBits / 8) % POOL_SIZE;
        Set_Pool_Byte(index, static_cast<std::uint8_t>(Pool_Byte(index) ^ (1u << (SeedBits % 8))));
    }
    ++SeedBits;
    if (SeedBits == SEED_BITS) Stir();
    // The position in the pool depends on the count modulo 1024 only; stay
    // past the stir without ever overflowing.
    if (SeedBits == 2 * SEED_BITS) SeedBits = SEED_BITS;
}

void RandomStrawClass::Seed_Byte(std::uint8_t seed)
{
    for (int i = 0; i < 8; ++i) Seed_Bit(seed >> i);
}

void RandomStrawClass::Seed_Short(std::uint16_t seed)
{
    for (int i = 0; i < 16; ++i) Seed_Bit(seed >> i);
}

void RandomStrawClass::Seed_Long(std::uint32_t seed)
{
    for (int i = 0; i < 32; ++i) Seed_Bit(static_cast<int>((seed >> i) & 1));
}

void RandomStrawClass::Stir()
{
    // Hash the whole pool again and again, the message growing each time,
    // and lay each digest over the pool one byte further on.
    SHA1DigestClass digest;
    std::uint8_t pool[POOL_SIZE];
    std::uint8_t result[SHA1DigestClass::DIGEST_SIZE];
    // n is the room left from the offset to the pool's end. Once it drops below the digest's 20
    // bytes the digest is cut short: at offset 120 only 8 bytes are laid down.
    for (int n = POOL_SIZE; n > 0; --n) {
        const int offset = POOL_SIZE - n;
        // Copied afresh on each pass, so that a digest also covers the ones laid down before it.
        for (int i = 0; i < POOL_SIZE; ++i) pool[i] = Pool_Byte(i);
        digest.Hash(pool, POOL_SIZE);
        digest.Result(result);
        for (int i = 0; i < std::min(n, SHA1DigestClass::DIGEST_SIZE); ++i) Set_Pool_Byte(offset + i, result[i]);
    }
    std::fill(pool, pool + POOL_SIZE, 0);
    std::fill(result, result + SHA1DigestClass::DIGEST_SIZE, 0);
}

int RandomStrawClass::Get(void* destination, int length)
{
    if (destination == nullptr || length <= 0) return StrawClass::Get(destination, length);
    auto* out = static_cast<std::uint8_t*>(destination);
    for (int i = 0; i < length; ++i) {
        out[i] = static_cast<std::uint8_t>(Random[Current].Next());
        // Current outlives the call, so two draws of 10 bytes give the same bytes as one of 20.
        Current = (Current + 1) % GENERATORS;
    }
    return length;
}
