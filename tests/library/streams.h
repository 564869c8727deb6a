// Chain ends for stream tests: a pipe that keeps what reaches it and a straw
// that hands out a byte string.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "library/pipe.h"
#include "library/straw.h"

namespace streamtest {

using Bytes = std::basic_string<unsigned char>;

class CollectPipe : public PipeClass {
public:
    int Put(const void* source, int length) override
    {
        if (source == nullptr || length <= 0) return 0;
        Data.append(static_cast<const unsigned char*>(source), static_cast<std::size_t>(length));
        return length;
    }
    Bytes Data;
};

class BytesStraw : public StrawClass {
public:
    explicit BytesStraw(Bytes data) : Data(std::move(data)) {}
    int Get(void* destination, int length) override
    {
        if (destination == nullptr || length <= 0) return 0;
        int n = std::min<int>(length, static_cast<int>(Data.size() - At));
        Data.copy(static_cast<unsigned char*>(destination), static_cast<std::size_t>(n), At);
        At += static_cast<std::size_t>(n);
        return n;
    }
    Bytes Data;
    std::size_t At = 0;
};

// Draws everything a straw delivers, asking for pieces of the given size.
inline Bytes Drain(StrawClass& straw, int piece)
{
    Bytes out;
    unsigned char buffer[4096];
    for (;;) {
        int got = straw.Get(buffer, std::min(piece, int(sizeof(buffer))));
        if (got <= 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
}

// Bytes of a simple deterministic sequence.
inline Bytes Pattern(int length, std::uint32_t seed = 1)
{
    Bytes out;
    for (int i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        out.push_back(static_cast<unsigned char>(seed >> 16));
    }
    return out;
}

}  // namespace streamtest
