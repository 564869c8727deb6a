/*
 * Exercises the allocation functions, the forms of operator new, the overlapping copy and the two
 * buffer classes. Failure tests ask for HUGE_SIZE and rely on two shared globals: Memory_Error,
 * which CallbackScope swaps for the length of a scope, and CallbackCalls, which is zeroed before
 * calls are counted. Plain new must end in an exit, seen here as an exception, while Alloc_Memory,
 * Resize_Memory and nothrow new answer null. The buffer tests follow which object owns a block
 * through copies and assignments.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "library/memory.h"
#include "support/testsupport.h"

namespace {

// More than any machine can give; every allocator refuses it at once.
const size_t HUGE_SIZE = SIZE_MAX / 4;

// Sets the out-of-memory callback for one test and puts the old one back.
class CallbackScope {
public:
    // The exchange installs the new callback and yields the old one in one step, so nested scopes
    // unwind in reverse order.
    explicit CallbackScope(void (*callback)()) : Old(Memory_Error.exchange(callback)) {}
    ~CallbackScope() { Memory_Error = Old; }

private:
    void (*Old)();
};

int CallbackCalls = 0;
void Count_Callback() { ++CallbackCalls; }

// Keeps the compiler from dropping an allocation whose result is unused.
void* volatile Sink;

TEST(Memory, ClearFlagGivesZeroBytes)
{
    for (size_t size : {size_t{1}, size_t{13}, size_t{4096}, size_t{100000}}) {
        // Dirty the heap first so that a zero block is not a lucky one.
        void* dirty = Alloc_Memory(size);
        ASSERT_NE(dirty, nullptr);
        std::memset(dirty, 0xAB, size);
        Free_Memory(dirty);
        auto* block = static_cast<unsigned char*>(Alloc_Memory(size, MEM_CLEAR));
        ASSERT_NE(block, nullptr);
        std::vector<unsigned char> zeros(size, 0);
        EXPECT_EQ(std::memcmp(block, zeros.data(), size), 0) << "size " << size;
        Free_Memory(block);
    }
    Free_Memory(nullptr);
}

TEST(Memory, ResizeKeepsContents)
{
    auto* block = static_cast<unsigned char*>(Alloc_Memory(16));
    for (int i = 0; i < 16; ++i) block[i] = static_cast<unsigned char>(i + 1);
    // Growing may move the block, so the returned pointer replaces the old one. The values start
    // at 1, so a zeroed block cannot pass for a kept one.
    block = static_cast<unsigned char*>(Resize_Memory(block, 100000));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(block[i], i + 1);
    block = static_cast<unsigned char*>(Resize_Memory(block, 4));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(block[i], i + 1);
    Free_Memory(block);
}

TEST(Memory, FailureCallsCallbackThenAnswersNull)
{
    CallbackScope scope(Count_Callback);
    CallbackCalls = 0;
    EXPECT_EQ(Alloc_Memory(HUGE_SIZE, MEM_CLEAR), nullptr);
    EXPECT_EQ(CallbackCalls, 1);

    void* block = Alloc_Memory(8);
    // Eight bytes take in the terminating zero, which the string comparison after the failed
    // resize needs.
    std::memcpy(block, "1234567", 8);
    EXPECT_EQ(Resize_Memory(block, HUGE_SIZE), nullptr);
    EXPECT_EQ(CallbackCalls, 2);
    EXPECT_STREQ(static_cast<char*>(block), "1234567") << "a failed resize keeps the old block";
    Free_Memory(block);

    // Without a callback the failure still answers null and the count stays at 2. The scope's
    // destructor restores the earlier callback afterwards.
    Memory_Error = nullptr;
    EXPECT_EQ(Alloc_Memory(HUGE_SIZE), nullptr);
    EXPECT_EQ(CallbackCalls, 2);
}


// A failed plain new never yields null: with no callback, or a callback that
// returns, the program ends all the same.
TEST(Memory, FailedNewEndsTheProgram)
{
    testsupport::ExitTrap trap;
    // Volatile hides the value from the optimizer, which could otherwise reason about an
    // impossible constant size.
    volatile size_t size = HUGE_SIZE;
    // The unary plus turns each lambda into a plain function pointer, giving the list a single
    // element type.
    const auto attempts = {
        +[](size_t n) { Sink = ::operator new(n); },
        +[](size_t n) { Sink = ::operator new[](n); },
        +[](size_t n) { Sink = ::operator new(n, std::align_val_t{64}); },
        +[](size_t n) { Sink = new char[n]; },
    };
    for (void (*callback)() : {static_cast<void (*)()>(nullptr), Count_Callback}) {
        CallbackScope scope(callback);
        for (auto attempt : attempts) {
            CallbackCalls = 0;
            try {
                attempt(size);
                FAIL() << "new returned";
            } catch (const platform::ExitCalled& exit) {
                EXPECT_EQ(exit.Message, "Error - out of memory.");
            }
            // The callback runs once before the exit, with no retry after it returns.
            EXPECT_EQ(CallbackCalls, callback != nullptr ? 1 : 0);
        }
    }
}

TEST(Memory, NothrowNewAnswersNull)
{
    CallbackScope scope(nullptr);
    volatile size_t size = HUGE_SIZE;
    EXPECT_EQ(::operator new(size, std::nothrow), nullptr);
    EXPECT_EQ(::operator new[](size, std::nothrow), nullptr);
    EXPECT_EQ(::operator new(size, std::align_val_t{4096}, std::nothrow), nullptr);
}

TEST(Memory, EveryFormOfNewGivesUsableMemory)
{
    // An alignment of 256 is beyond what ordinary new promises, so these expressions go through
    // the overloads taking std::align_val_t.
    struct alignas(256) Wide {
        char Bytes[300];
    };
    auto* wide = new Wide;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 256, 0u);
    std::memset(wide->Bytes, 1, sizeof(wide->Bytes));
    delete wide;
    auto* wides = new (std::nothrow) Wide[3];
    ASSERT_NE(wides, nullptr);
    // The size of Wide is 300 rounded up to 512, so element 1 lies 512 bytes in and is aligned
    // only if the array's start is.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&wides[1]) % 256, 0u);
    delete[] wides;
    // The standard requires a non-null pointer even for a request of zero bytes.
    Sink = ::operator new(0);
    EXPECT_NE(Sink, nullptr);
    ::operator delete(Sink, size_t{0});
}

TEST(Memory, FixedAnswers)
{
    EXPECT_EQ(Available_Memory(), 0x4000000L);
    // Every machine this runs on can toggle both flags.
    EXPECT_EQ(Processor_Type(), 2);
}

struct CopyCase {
    size_t Count;
    size_t From;
    size_t To;
};

TEST(Memory, CopyMatchesCopyThroughTemporary)
{
    // In {20, 0, 3} the target starts inside the source, so a plain ascending copy would overwrite
    // bytes 3 to 19 before reading them; {20, 3, 0} overlaps the other way. {40, 0, 40} only
    // touches, and {17, 9, 9} copies onto itself.
    const CopyCase cases[] = {
        {20, 0, 3}, {20, 3, 0}, {5, 0, 3}, {5, 3, 0}, {0, 0, 3}, {13, 0, 1}, {14, 1, 0},
        {14, 1, 6}, {31, 5, 1}, {64, 2, 7}, {64, 7, 2}, {40, 0, 40}, {17, 9, 9},
    };
    for (const CopyCase& c : cases) {
        unsigned char area[128];
        // Multiplying by 7 gives 128 different byte values, so a byte copied from the wrong place
        // shows.
        for (int i = 0; i < 128; ++i) area[i] = static_cast<unsigned char>(i * 7 + 1);
        unsigned char expect[128];
        std::memcpy(expect, area, sizeof(area));
        std::vector<unsigned char> temporary(area + c.From, area + c.From + c.Count);
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (c.Count != 0) std::memcpy(expect + c.To, temporary.data(), c.Count);
        Mem_Copy(area + c.From, area + c.To, c.Count);
        // Comparing the whole area also catches writes outside the target range.
        EXPECT_EQ(std::memcmp(area, expect, sizeof(area)), 0)
            << "count " << c.Count << " from " << c.From << " to " << c.To;
    }
    unsigned char one = 5;
    // A null on either side makes the copy do nothing, so the byte keeps its 5.
    Mem_Copy(nullptr, &one, 1);
    Mem_Copy(&one, nullptr, 1);
    EXPECT_EQ(one, 5);
}

TEST(Buffer, GivenMemoryIsNeverFreed)
{
    // Freeing memory on the stack would be caught by the sanitizer.
    char given[16] = "given";
    char other[8] = "other";
    {
        BufferClass buffer(given, sizeof(given));
        EXPECT_EQ(buffer.Get_Buffer(), given);
        EXPECT_EQ(buffer.Get_Size(), 16);
        BufferClass second(other, sizeof(other));
        // Assignment takes over the pointer and size of second, leaving the bytes of given alone.
        buffer = second;
        EXPECT_EQ(buffer.Get_Buffer(), other);
        EXPECT_EQ(buffer.Get_Size(), 8);
    }
    EXPECT_STREQ(given, "given");
}

TEST(Buffer, OwnedMemoryFreedOnceAndOnlyByItsOwner)
{
    BufferClass owner(64);
    ASSERT_TRUE(owner.Is_Valid());
    std::memset(owner.Get_Buffer(), 7, 64);
    {
        BufferClass copy(owner);
        EXPECT_EQ(copy.Get_Buffer(), owner.Get_Buffer());
        BufferClass assigned;
        assigned = owner;
        EXPECT_EQ(assigned.Get_Buffer(), owner.Get_Buffer());
    }
    // Copies are gone; the owner's memory is still there (a use after free
    // would be caught by the sanitizer).
    EXPECT_EQ(owner.Get_Buffer()[63], 7);
    // Self-assignment must not release the block, which is still read below.
    owner = owner;
    BufferClass same(owner.Get_Buffer(), 64);
    owner = same;  // the same memory: nothing is freed
    EXPECT_EQ(owner.Get_Buffer()[0], 7);
    EXPECT_EQ(owner.Get_Size(), 64);
}

TEST(Buffer, NonPositiveSizeGivesNoMemory)
{
    // Negative sizes are reported as 0, not handed back as given.
    for (int32_t size : {0, -1, -100}) {
        BufferClass buffer(size);
        EXPECT_FALSE(buffer.Is_Valid());
        EXPECT_EQ(buffer.Get_Size(), 0);
    }
    BufferClass buffer(10);
    buffer.Reset();
    EXPECT_FALSE(buffer.Is_Valid());
    EXPECT_EQ(buffer.Get_Size(), 0);
}

TEST(MemoryBlock, AllocatesOnlyWithoutAPointer)
{
    char given[4];
    MemoryBlockClass borrowed(given, 4);
    EXPECT_EQ(borrowed.Get_Buffer(), given);
    EXPECT_FALSE(borrowed.Is_Allocated());
    MemoryBlockClass owned(nullptr, 32);
    ASSERT_TRUE(owned.Is_Valid());
    EXPECT_TRUE(owned.Is_Allocated());
    EXPECT_EQ(owned.Get_Size(), 32);
    MemoryBlockClass sized(16);
    EXPECT_TRUE(sized.Is_Allocated());
    MemoryBlockClass copy(sized);
    // Of the two, only the original reports the memory as its own allocation.
    EXPECT_FALSE(copy.Is_Allocated());
    MemoryBlockClass empty;
    EXPECT_FALSE(empty.Is_Valid());
}

}  // namespace
