/*
 * Puts the global new and delete, in every form, and the direct allocation calls on the C heap, so
 * that Free_Memory can release a block from any of them. A failure first runs the Memory_Error
 * callback, if one is set; the throwing forms of new then call Library_Out_Of_Memory, while the
 * nothrow forms and the direct calls return null. BufferClass sits on top, allocating with new[]
 * and freeing only what it allocated itself.
 */
#include "library/memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "library/hooks.h"
#include "platform/cpu.h"

std::atomic<void (*)()> Memory_Error{nullptr};

namespace {

void Report_Out_Of_Memory()
{
    // The pointer is loaded once, so the value tested is the value called even if another thread
    // clears it in between.
    if (void (*callback)() = Memory_Error.load()) callback();
}

// A block of zero bytes is still a block: the run-time may answer null for
// it, which must not read as running out of memory.
size_t At_Least_One(size_t size)
{
    return size == 0 ? 1 : size;
}

void* Alloc_Aligned(size_t size, std::align_val_t alignment)
{
    size_t align = static_cast<size_t>(alignment);
    // Smaller alignments are raised to the size of a pointer; the mask below relies on the
    // alignment being a power of two.
    if (align < sizeof(void*)) align = sizeof(void*);
    size = At_Least_One(size);
    // Stays null when rounding the size up would wrap around, so an oversized request is reported
    // like a failed one. Otherwise 10 bytes at alignment 16 become (10 + 15) & ~15 = 16.
    void* block = nullptr;
    // aligned_alloc wants a whole number of alignments.
    if (size <= SIZE_MAX - (align - 1)) {
        block = std::aligned_alloc(align, (size + align - 1) & ~(align - 1));
    }
    if (block == nullptr) Report_Out_Of_Memory();
    return block;
}

// The plain operators never answer null: when the callback is not set (or
// returns), running out of memory ends the program all the same.
void* New_Or_Exit(size_t size)
{
    // The callback has already run inside Alloc_Memory by the time null is seen here.
    void* block = Alloc_Memory(size, MEM_NEW);
    if (block == nullptr) Library_Out_Of_Memory();
    return block;
}

void* Aligned_New_Or_Exit(size_t size, std::align_val_t alignment)
{
    void* block = Alloc_Aligned(size, alignment);
    if (block == nullptr) Library_Out_Of_Memory();
    return block;
}

}  // namespace

void* Alloc_Memory(size_t size, unsigned flags)
{
    void* block = std::malloc(At_Least_One(size));
    if (block == nullptr) {
        Report_Out_Of_Memory();
        return nullptr;
    }
    // Clears the size asked for, not the one allocated: a request for 0 bytes gets a one-byte
    // block that is left unset.
    if ((flags & MEM_CLEAR) != 0) std::memset(block, 0, size);
    return block;
}

void Free_Memory(void* pointer)
{
    std::free(pointer);
}

void* Resize_Memory(void* pointer, size_t size)
{
    // A null pointer makes this a fresh allocation. Raising 0 to 1 keeps realloc from treating the
    // call as a free, so the result is still a block the caller must release.
    void* block = std::realloc(pointer, At_Least_One(size));
    if (block == nullptr) Report_Out_Of_Memory();
    return block;
}

long Available_Memory()
{
    return 0x4000000L;
}

int Processor_Type()
{
    // The tests run from the older processor class to the newer, and the first flag that will not
    // toggle decides the answer.
    if (!platform::Cpu_Flags_Toggle(0x40000)) return 0;
    if (!platform::Cpu_Flags_Toggle(0x200000)) return 1;
    return 2;
}

void Mem_Copy(const void* source, void* destination, size_t count)
{
    if (source == destination || source == nullptr || destination == nullptr || count == 0) return;
    // memmove copies in whichever direction keeps an overlap intact.
    std::memmove(destination, source, count);
}

void BufferClass::Allocate(int32_t size)
{
    // Releases the old block first, so a size of 0 or less leaves the buffer empty rather than
    // unchanged.
    Reset();
    if (size > 0) {
        Buffer = new char[static_cast<size_t>(size)];
        Size = size;
        IsAllocated = 1;
    }
}

BufferClass& BufferClass::operator=(const BufferClass& other)
{
    // When both refer to the same memory nothing changes, ownership included. Without this test,
    // assigning an owning buffer to itself would free the block and then lose the pointer.
    if (other.Buffer != Buffer) {
        Reset();
        // IsAllocated stays 0 after Reset, so the block remains the other buffer's to free and
        // must not be used after that one releases it.
        Buffer = other.Buffer;
        Size = other.Size;
    }
    return *this;
}

void BufferClass::Reset()
{
    // The flag is tested before it is cleared below; clearing it also makes a second Reset, such
    // as the destructor's, harmless.
    if (IsAllocated != 0) delete[] Buffer;
    Buffer = nullptr;
    Size = 0;
    IsAllocated = 0;
}

// The global allocation operators, in every form, over the same layer.
void* operator new(size_t size) { return New_Or_Exit(size); }
void* operator new[](size_t size) { return New_Or_Exit(size); }
// The nothrow forms still run the callback on failure, so null reaches the caller only if the
// callback is unset or returns.
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Alloc_Memory(size, MEM_NEW); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Alloc_Memory(size, MEM_NEW); }
void* operator new(size_t size, std::align_val_t alignment) { return Aligned_New_Or_Exit(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) { return Aligned_New_Or_Exit(size, alignment); }
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Alloc_Aligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Alloc_Aligned(size, alignment);
}

// The delete forms can ignore size and alignment because free accepts blocks from both malloc and
// aligned_alloc.
void operator delete(void* pointer) noexcept { Free_Memory(pointer); }
void operator delete[](void* pointer) noexcept { Free_Memory(pointer); }
void operator delete(void* pointer, size_t) noexcept { Free_Memory(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Free_Memory(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Free_Memory(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Free_Memory(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { Free_Memory(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { Free_Memory(pointer); }
void operator delete(void* pointer, size_t, std::align_val_t) noexcept { Free_Memory(pointer); }
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept { Free_Memory(pointer); }
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { Free_Memory(pointer); }
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { Free_Memory(pointer); }
