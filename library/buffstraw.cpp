#include "library/buffstraw.h"

#include <algorithm>
#include <cstring>

int BufferStrawClass::Get(void* destination, int length)
{
    if (Buffer == nullptr || destination == nullptr || length <= 0) return 0;
    int left = std::max(BufferSize - Position, 0);
    length = std::min(length, left);
    if (length == 0) return 0;
    std::memcpy(destination, Buffer + Position, static_cast<size_t>(length));
    Position += length;
    return length;
}
