// The one allocation layer of the program: the global new and delete, the
// codecs, loaders and containers all allocate here. It adds an optional zero
// fill and one out-of-memory callback; the game sets the callback to
// Memory_Error_Exit so that running out of memory ends the program with a
// message. Asks of its caller: the OutOfMemory hook (library/hooks.h) ends
// the program when the global operators find no memory. Around it: two small memory-reference types, an overlap-safe copy,
// the free-memory answer and the processor-class test.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Allocation flags (a set of bits). MEM_NEW is what the global operators pass
// and has no effect of its own; MEM_CLEAR fills the block with zeros.
enum MemoryFlagType : uint8_t {
    MEM_NORMAL = 0x00,
    MEM_NEW = 0x01,
    MEM_CLEAR = 0x02,
};

// Called when an allocation fails; null by default. The game installs
// Memory_Error_Exit, which does not return. A caller that wants to survive a
// failed allocation clears it around its call and restores it afterwards.
extern std::atomic<void (*)()> Memory_Error;

// Allocates size bytes (zero-filled with MEM_CLEAR). On failure calls the
// out-of-memory callback when set, then returns null.
void* Alloc_Memory(size_t size, unsigned flags = MEM_NORMAL);

// Frees a block of Alloc_Memory or Resize_Memory; null does nothing.
void Free_Memory(void* pointer);

// Resizes a block, keeping its contents up to the smaller size. On failure
// calls the out-of-memory callback when set and returns null; the old block
// then stays as it was.
void* Resize_Memory(void* pointer, size_t size);

// The memory the program may count on: always 64 MB.
long Available_Memory();

// The processor class: 0 a 386 (the alignment-check flag cannot be toggled),
// 1 a 486 (the identification flag cannot be toggled), 2 Pentium or later.
int Processor_Type();

// Copies count bytes from source to destination (note the order), right also
// when the ranges overlap. Nothing happens when they are the same or either
// is null.
void Mem_Copy(const void* source, void* destination, size_t count);

// A reference to a block of memory, owned or not. Only memory the buffer
// allocated itself is ever freed; copies and assignments never own.
class BufferClass {
public:
    BufferClass() = default;
    BufferClass(void* buffer, int32_t size) : Buffer(static_cast<char*>(buffer)), Size(size) {}
    // Allocates and owns size bytes; 0 or less gives no memory.
    explicit BufferClass(int32_t size) { Allocate(size); }
    BufferClass(const BufferClass& other) : Buffer(other.Buffer), Size(other.Size) {}
    BufferClass& operator=(const BufferClass& other);
    ~BufferClass() { Reset(); }

    // Frees owned memory and refers to nothing.
    void Reset();

    char* Get_Buffer() const { return Buffer; }
    int32_t Get_Size() const { return Size; }
    bool Is_Valid() const { return Buffer != nullptr; }
    bool Is_Allocated() const { return IsAllocated != 0; }

protected:
    // Frees owned memory, then allocates and owns size bytes (none for 0 or
    // less).
    void Allocate(int32_t size);

private:
    char* Buffer = nullptr;
    int32_t Size = 0;
    int32_t IsAllocated = 0;
};

// The memory of a pixel buffer: given (not owned) or allocated (owned).
// Copies refer to the same memory without owning it, as a buffer's do.
class MemoryBlockClass : public BufferClass {
public:
    MemoryBlockClass() = default;
    // With a pointer, refers to it; with null, allocates size bytes.
    MemoryBlockClass(void* buffer, int32_t size) : BufferClass(buffer, size)
    {
        if (buffer == nullptr) Allocate(size);
    }
    explicit MemoryBlockClass(int32_t size) { Allocate(size); }
};
