// The end of a pipe chain that copies into a block of memory.
// Asks of its caller: nothing; the block is the caller's and must outlive the
// pipe.
#pragma once

#include "library/memory.h"
#include "library/pipe.h"

class BufferPipeClass : public PipeClass {
public:
    // The pipe never writes past the buffer's size, so a buffer of size 0
    // takes nothing. The buffer member frees the memory with the pipe only
    // when it allocated it itself.
    explicit BufferPipeClass(const BufferClass& buffer) : Buffer(buffer), Position(0) {}
    BufferPipeClass(void* buffer, int size) : Buffer(buffer, size), Position(0) {}

    // Copies as much as still fits; never passes anything on (it is always
    // the end of its chain).
    int Put(const void* source, int length) override;

private:
    BufferClass Buffer;
    int Position;  // bytes written so far
};
