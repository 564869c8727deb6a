// Little-endian fields of the stored formats, read and written byte by byte
// at any alignment.
// Asks of its caller: nothing (reads and writes the caller's bytes).
#pragma once

#include <cstddef>
#include <cstdint>

inline uint16_t Get_U16(void const* base, size_t at)
{
    const auto* b = static_cast<const uint8_t*>(base) + at;
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

inline uint32_t Get_U32(void const* base, size_t at)
{
    const auto* b = static_cast<const uint8_t*>(base) + at;
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

inline void Put_U16(void* base, size_t at, uint32_t value)
{
    auto* b = static_cast<uint8_t*>(base) + at;
    b[0] = static_cast<uint8_t>(value);
    b[1] = static_cast<uint8_t>(value >> 8);
}

inline void Put_U32(void* base, size_t at, uint32_t value)
{
    auto* b = static_cast<uint8_t*>(base) + at;
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(value >> (8 * i));
}
