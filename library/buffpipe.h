// The end of a pipe chain that copies into a block of memory.
#pragma once

#include "library/pipe.h"

class BufferPipeClass : public PipeClass {
public:
    // The memory is the caller's; the pipe never writes past its size, so a
    // block of size 0 takes nothing.
    BufferPipeClass(void* buffer, int size) : Buffer(static_cast<char*>(buffer)), BufferSize(size), Position(0) {}

    // Copies as much as still fits; never passes anything on (it is always
    // the end of its chain).
    int Put(const void* source, int length) override;

private:
    char* Buffer;
    int BufferSize;
    int Position;  // bytes written so far
};
