/*
 * Hands out a memory block from front to back, by copy in Get or by pointer in Lend; both advance
 * the same Position, so bytes taken through one are not given again by the other.
 */
#include "library/buffstraw.h"

#include <algorithm>
#include <cstring>

int BufferStrawClass::Get(void* destination, int length)
{
    if (!Buffer.Is_Valid() || destination == nullptr || length <= 0) return 0;
    length = std::min(length, std::max(Buffer.Get_Size() - Position, 0));
    if (length == 0) return 0;
    std::memcpy(destination, Buffer.Get_Buffer() + Position, static_cast<size_t>(length));
    Position += length;
    return length;
}

int BufferStrawClass::Lend(const void*& bytes, int length)
{
    // Cleared first, so a return of 0 comes with a null pointer.
    bytes = nullptr;
    if (!Buffer.Is_Valid() || length <= 0) return 0;
    length = std::min(length, std::max(Buffer.Get_Size() - Position, 0));
    if (length == 0) return 0;
    bytes = Buffer.Get_Buffer() + Position;
    Position += length;
    return length;
}
