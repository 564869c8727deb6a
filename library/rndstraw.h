// The random straw: random bytes for keys. Its pool of 128 bytes is the seeds
// of 32 generators (generator k's seed is pool bytes 4k..4k+3, little-endian);
// the bytes handed out are the low bytes of the generators' numbers, taking
// the generators in turn. Seed bits flip pool bits; the 1024th seed bit stirs
// the pool with SHA-1 once, so that every generator depends on every bit.
// The same seed bits always give the same bytes.
// Asks of its caller: seed bits enough for its bytes to be unguessable: the
// caller seeds it.
#pragma once

#include <cstdint>

#include "library/random.h"
#include "library/straw.h"

class RandomStrawClass : public StrawClass {
public:
    static constexpr int POOL_SIZE = 128;
    static constexpr int GENERATORS = POOL_SIZE / 4;
    static constexpr int SEED_BITS = POOL_SIZE * 8;

    RandomStrawClass();
    // Clears the pool before the straw goes.
    ~RandomStrawClass() override;

    // length random bytes (returns length); a null destination or a length
    // of 0 or less goes to the base straw.
    int Get(void* destination, int length) override;

    // Back to the unseeded state: no seed bits, the first generator, pool 0.
    void Reset();
    // Seed bits still wanted before the pool is stirred: 1024 less those
    // added, 0 from 1024 on.
    int Seed_Bits_Needed() const;
    // Adds the low bit of the value.
    void Seed_Bit(int seed);
    // Add the low 8, 16 or 32 bits, lowest first.
    void Seed_Byte(std::uint8_t seed);
    void Seed_Short(std::uint16_t seed);
    void Seed_Long(std::uint32_t seed);

private:
    void Stir();
    std::uint8_t Pool_Byte(int index) const;
    void Set_Pool_Byte(int index, std::uint8_t value);

    std::int32_t SeedBits;
    std::uint32_t Current;
    RandomClass Random[GENERATORS];
};
