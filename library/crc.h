// The library's 32-bit name hash: INI section and entry names and archive
// file ids are looked up by it, so its value is part of the stored formats.
// Each 4-byte little-endian group is folded in as value = rol1(value) + word;
// a last partial group counts as if padded with zero bytes, however the data
// is split between calls.
// Asks of its caller: nothing.
#pragma once

#include <cstdint>

class RotatingChecksumClass {
public:
    RotatingChecksumClass() : Value(0), StagingCount(0), StagingWord(0) {}

    // Stages one byte; at the fourth the word is folded in and the new value
    // returned, else the staged position used.
    uint32_t Add_Byte(uint8_t byte);
    // Adds the data; returns the checksum of everything so far.
    uint32_t Compute(const void* data, int length);
private:
    uint32_t Value_Now() const;

    uint32_t Value;
    int32_t StagingCount;  // bytes staged, 0..3
    uint32_t StagingWord;
};
