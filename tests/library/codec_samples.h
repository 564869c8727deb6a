// Seeded sample data for the codec tests: shapes that exercise every path of
// a compressor (noise, small alphabets, runs, repeats near and far).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace codecsamples {

using Bytes = std::vector<uint8_t>;

// A heap block of exactly the bytes' size holding a copy of them, so that the
// sanitizer sees any access past its end.
inline std::unique_ptr<uint8_t[]> Heap_Copy(const Bytes& bytes)
{
    auto block = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    return block;
}

inline Bytes Noise(size_t size, uint32_t seed, int alphabet = 256)
{
    std::mt19937 random(seed);
    Bytes data(size);
    for (auto& b : data) b = uint8_t(random() % unsigned(alphabet));
    return data;
}

struct Sample {
    std::string Name;
    Bytes Data;
};

// Inputs of up to size bytes each.
inline std::vector<Sample> Samples(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<Sample> out;
    out.push_back({"noise", Noise(size, seed)});
    out.push_back({"four symbols", Noise(size, seed + 1, 4)});
    out.push_back({"two symbols", Noise(size, seed + 2, 2)});

    Bytes runs;
    while (runs.size() < size) runs.insert(runs.end(), random() % 300 + 1, uint8_t(random() % 5));
    runs.resize(size);
    out.push_back({"runs", runs});

    // Pieces copied from near and far back, with a little noise between.
    Bytes repeats = Noise(size < 256 ? size : 256, seed + 3);
    while (repeats.size() < size) {
        size_t length = random() % 90 + 1;
        size_t from = random() % repeats.size();
        for (size_t i = 0; i < length; i++) repeats.push_back(repeats[from + i]);
        if (random() % 3 == 0) repeats.push_back(uint8_t(random()));
    }
    repeats.resize(size);
    out.push_back({"repeats", repeats});

    std::string words;
    const char* vocabulary[] = {"ore ", "tank ", "harvester ", "refinery ", "\r\n", "=", "[General]", "0"};
    while (words.size() < size) words += vocabulary[random() % 8];
    words.resize(size);
    out.push_back({"text", Bytes(words.begin(), words.end())});

    Bytes pattern(size);
    for (size_t i = 0; i < size; i++) pattern[i] = uint8_t((i % 7) * 3 + (i / 4096));
    out.push_back({"pattern", pattern});

    out.push_back({"zeros", Bytes(size, 0)});
    return out;
}

}  // namespace codecsamples
