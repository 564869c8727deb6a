// The start of a straw chain that copies out of a block of memory.
#pragma once

#include "library/straw.h"

class BufferStrawClass : public StrawClass {
public:
    // The memory is the caller's; the straw never reads past its size, so a
    // block of size 0 delivers nothing.
    BufferStrawClass(const void* buffer, int size) :
        Buffer(static_cast<const char*>(buffer)), BufferSize(size), Position(0)
    {
    }

    int Get(void* destination, int length) override;

private:
    const char* Buffer;
    int BufferSize;
    int Position;  // bytes read so far
};
