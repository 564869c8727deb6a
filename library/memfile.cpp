/*
 * Keeps a file's contents in one memory block, with Position as the shared cursor and DataLength
 * marking the end of the data within Capacity. Read and Write also work on a closed file by
 * opening it for that one call, so each such call starts at position 0. Writing never grows the
 * block: what does not fit is dropped and the returned count is short.
 */
#include "library/memfile.h"

#include <algorithm>
#include <cstring>

#include "library/memory.h"

MemoryFileClass::MemoryFileClass(void* buffer, int length) :
    Buffer(static_cast<char*>(buffer)),
    Capacity(std::max(length, 0)),
    DataLength(std::max(length, 0)),
    Position(0),
    Access(READ),
    IsOpen(false),
    IsAllocated(false)
{
    if (Buffer == nullptr && length > 0) {
        Buffer = static_cast<char*>(Alloc_Memory(static_cast<size_t>(length)));
        IsAllocated = Buffer != nullptr;
        // Without a block Open fails, and Read and Write return 0.
        if (Buffer == nullptr) Capacity = DataLength = 0;
    }
}

MemoryFileClass::~MemoryFileClass()
{
    Close();
    if (IsAllocated) Free_Memory(Buffer);
    Buffer = nullptr;
}

bool MemoryFileClass::Create()
{
    if (IsOpen) return false;
    // Only the length is reset; the bytes themselves stay in the block.
    DataLength = 0;
    return true;
}

bool MemoryFileClass::Delete()
{
    return Create();
}

bool MemoryFileClass::Open(int access)
{
    if (Buffer == nullptr || IsOpen) return false;
    IsOpen = true;
    Position = 0;
    Access = access;
    if (access == WRITE) DataLength = 0;
    return true;
}

int MemoryFileClass::Read(void* buffer, int count)
{
    if (Buffer == nullptr || buffer == nullptr || count <= 0) return 0;
    bool opened = false;
    if (!IsOpen) {
        Open(READ);
        opened = true;
    } else if ((Access & READ) == 0) {
        return 0;
    }
    // With 10 bytes of data and Position at 8, a request for 5 gives 2.
    int n = std::min(count, std::max(DataLength - Position, 0));
    std::memcpy(buffer, Buffer + Position, static_cast<size_t>(n));
    Position += n;
    if (opened) Close();
    return n;
}

int MemoryFileClass::Write(const void* buffer, int count)
{
    if (Buffer == nullptr || buffer == nullptr || count <= 0) return 0;
    bool opened = false;
    if (!IsOpen) {
        // Opening for WRITE empties the file, so a write to a closed file replaces what it held.
        Open(WRITE);
        opened = true;
    } else if ((Access & WRITE) == 0) {
        return 0;
    }
    int n = std::min(count, std::max(Capacity - Position, 0));
    std::memcpy(Buffer + Position, buffer, static_cast<size_t>(n));
    Position += n;
    DataLength = std::max(DataLength, Position);
    if (opened) Close();
    return n;
}

int MemoryFileClass::Seek(int position, int origin)
{
    if (!IsOpen || Buffer == nullptr) return Position;
    int limit = (Access & WRITE) ? Capacity : DataLength;
    // The sum is made in 64 bits because it could overflow an int before the clamp brings it into
    // range.
    int64_t target;
    switch (origin) {
    case 0: target = position; break;
    case 2: target = int64_t(limit) + position; break;
    default: target = int64_t(Position) + position; break;
    }
    Position = static_cast<int>(std::clamp<int64_t>(target, 0, limit));
    // Takes effect only with write access, where a seek beyond the data lengthens the file to the
    // new position.
    DataLength = std::max(DataLength, Position);
    return Position;
}
