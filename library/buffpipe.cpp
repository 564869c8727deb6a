/*
 * Appends each Put after the last, cut to the room left: with 10 of 16 bytes filled, a Put of 8
 * stores 6.
 */
#include "library/buffpipe.h"

#include <algorithm>
#include <cstring>

int BufferPipeClass::Put(const void* source, int length)
{
    if (!Buffer.Is_Valid() || source == nullptr || length <= 0) return 0;
    length = std::min(length, std::max(Buffer.Get_Size() - Position, 0));
    if (length == 0) return 0;
    std::memcpy(Buffer.Get_Buffer() + Position, source, static_cast<size_t>(length));
    Position += length;
    return length;
}
