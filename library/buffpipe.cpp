#include "library/buffpipe.h"

#include <algorithm>
#include <cstring>

int BufferPipeClass::Put(const void* source, int length)
{
    if (Buffer == nullptr || source == nullptr || length <= 0) return 0;
    int room = std::max(BufferSize - Position, 0);
    length = std::min(length, room);
    if (length == 0) return 0;
    std::memcpy(Buffer + Position, source, static_cast<size_t>(length));
    Position += length;
    return length;
}
