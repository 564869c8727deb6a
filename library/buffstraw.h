// The start of a straw chain that copies out of a block of memory.
// Asks of its caller: nothing; the block is the caller's and must outlive the
// straw.
#pragma once

#include "library/memory.h"
#include "library/straw.h"

class BufferStrawClass : public StrawClass {
public:
    // The straw never reads past the buffer's size, so a buffer of size 0
    // delivers nothing. The buffer member frees the memory with the straw
    // only when it allocated it itself.
    explicit BufferStrawClass(const BufferClass& buffer) : Buffer(buffer), Position(0) {}
    BufferStrawClass(const void* buffer, int size) : Buffer(const_cast<void*>(buffer), size), Position(0) {}

    int Get(void* destination, int length) override;
    // Lends straight out of the buffer.
    int Lend(const void*& bytes, int length) override;

private:
    BufferClass Buffer;  // only read from
    int Position;        // bytes read so far
};
