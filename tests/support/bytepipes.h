// Chain ends for saved-record tests: a pipe that keeps every byte it is
// given and a straw that hands a byte vector back, counting what it gave.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "library/pipe.h"
#include "library/straw.h"

class VectorPipe : public PipeClass {
public:
    int Put(const void* source, int length) override
    {
        if (source == nullptr || length <= 0) return 0;
        const uint8_t* bytes = static_cast<const uint8_t*>(source);
        Bytes.insert(Bytes.end(), bytes, bytes + length);
        return length;
    }
    std::vector<uint8_t> Bytes;
};

class VectorStraw : public StrawClass {
public:
    explicit VectorStraw(std::vector<uint8_t> bytes) : Bytes(std::move(bytes)) {}
    int Get(void* destination, int length) override
    {
        int given = std::min(length, int(Bytes.size()) - Position);
        if (given <= 0 || destination == nullptr) return 0;
        std::memcpy(destination, Bytes.data() + Position, size_t(given));
        Position += given;
        return given;
    }
    std::vector<uint8_t> Bytes;
    int Position = 0;  // bytes handed out so far
};
