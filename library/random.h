// The game's random numbers: a linear congruential generator. The scenario
// owns the synchronised instance, so every machine of a multiplayer game
// draws the same sequence from the same seed.
// Asks of its caller: nothing.
#pragma once

#include <cstdint>

class RandomClass {
public:
    explicit RandomClass(uint32_t seed = 0) : Seed(seed) {}

    // The next number, 0..32767.
    int Next()
    {
        Seed = Seed * 1103515245u + 12345u;
        return static_cast<int>((Seed >> 10) & 0x7FFF);
    }
    // A number from low to high inclusive (either order). A span of more
    // than 32767 is covered only up to low + 32767.
    int Range(int low, int high);

    int operator()() { return Next(); }
    int operator()(int low, int high) { return Range(low, high); }

    uint32_t Seed;
};
