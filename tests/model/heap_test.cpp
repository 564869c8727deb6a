/*
 * Checks the slot heaps from the caller's side: which slot an allocation gets, how the active list
 * is ordered, and what is refused. Two orders matter throughout: a slot number is an element's
 * fixed place in memory, while an active index is its place in allocation order and shifts when
 * earlier elements are freed. The first tests pin down single rules with small heaps, and the last
 * one runs thousands of random operations against a simple model. Each test builds its own heap;
 * only the out-of-memory test touches global state, the Memory_Error handler.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "library/memory.h"
#include "model/heap.h"

namespace {

struct Element {
    int Words[3];
};

// Slot indexes of the active list, in its order.
std::vector<int> Active_Slots(const IndexedHeapClass& heap)
{
    std::vector<int> slots;
    // The loop goes by active index and turns each pointer back into its slot number, so a wrong
    // list entry or a wrong ID both show up in the result.
    for (int i = 0; i < heap.Count(); ++i) slots.push_back(heap.ID(heap.Active_Ptr(i)));
    return slots;
}

TEST(Heap, LowestFreeSlotAndAllocationOrder)
{
    IndexedHeapClass heap(sizeof(Element));
    ASSERT_TRUE(heap.Set_Capacity(3));
    void* a = heap.Allocate();
    void* b = heap.Allocate();
    void* c = heap.Allocate();
    EXPECT_EQ(heap.ID(a), 0);
    EXPECT_EQ(heap.ID(b), 1);
    EXPECT_EQ(heap.ID(c), 2);
    EXPECT_EQ(heap.Allocate(), nullptr) << "full";
    EXPECT_EQ(heap.Count(), 3);
    // Freeing slot 1 leaves the list as 0, 2. The next allocation takes slot 1 again but joins the
    // end of the list, giving 0, 2, 1, so c moves to active index 1 and slot 1 sits at index 2.
    ASSERT_TRUE(heap.Free(b));
    void* again = heap.Allocate();
    EXPECT_EQ(again, b);
    EXPECT_EQ(Active_Slots(heap), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(heap.Active_Index(c), 1);
    EXPECT_EQ(heap.Active_Index_Of_Slot(1), 2);
    EXPECT_EQ(heap.Active_At(2), b);
    EXPECT_EQ(heap.Active_Index(nullptr), -1);
    EXPECT_EQ(heap.ID(nullptr), -1);
}

TEST(Heap, AllocationZeroFillsReusedSlot)
{
    IndexedHeapClass heap(sizeof(Element));
    ASSERT_TRUE(heap.Set_Capacity(2));
    auto* e = static_cast<Element*>(heap.Allocate());
    // A non-zero pattern, so that the zeros read below can only come from the second allocation.
    std::memset(e, 0x5A, sizeof(Element));
    heap.Free(e);
    auto* again = static_cast<Element*>(heap.Allocate());
    ASSERT_EQ(again, e);
    for (int word : again->Words) EXPECT_EQ(word, 0);

    // The base leaves the bytes as they are.
    HeapClass base(sizeof(Element));
    ASSERT_TRUE(base.Set_Capacity(1));
    auto* raw = static_cast<Element*>(base.Allocate());
    raw->Words[1] = 77;
    base.Free(raw);
    // With a capacity of 1 the same slot must come back, so the old 77 is still there.
    EXPECT_EQ(static_cast<Element*>(base.Allocate())->Words[1], 77);
}

TEST(Heap, FreeRefusesWhatIsNotALiveElement)
{
    IndexedHeapClass heap(sizeof(Element));
    ASSERT_TRUE(heap.Set_Capacity(4));
    auto* first = static_cast<char*>(heap.Allocate());
    auto* second = static_cast<char*>(heap.Allocate());
    Element outside;
    // Slots 0 and 1 are live, 2 and 3 free. The pointers are worked out from slot 0, so slot 3
    // starts three elements on and four elements on is just past the end.
    const struct {
        const char* Name;
        void* Pointer;
    } cases[] = {
        {"null", nullptr},
        {"before the slots", first - 1},
        {"into an element", second + 2},
        {"beyond the slots", first + 4 * sizeof(Element)},
        {"a free slot", first + 3 * sizeof(Element)},
        {"another object", &outside},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(heap.Free(c.Pointer)) << c.Name;
        EXPECT_EQ(heap.Count(), 2) << c.Name;
    }
    EXPECT_TRUE(heap.Free(second));
    EXPECT_FALSE(heap.Free(second)) << "freed twice";
    EXPECT_EQ(heap.Count(), 1);
    EXPECT_EQ(Active_Slots(heap), (std::vector<int>{0}));
    EXPECT_TRUE(heap.Free(first));
    EXPECT_FALSE(heap.Free(first)) << "an empty heap";
}

TEST(Heap, CapacityChanges)
{
    IndexedHeapClass heap(sizeof(Element));
    EXPECT_EQ(heap.Allocate(), nullptr) << "no capacity yet";
    ASSERT_TRUE(heap.Set_Capacity(5));
    for (int i = 0; i < 4; ++i) heap.Allocate();
    // Four elements are still live here; setting the capacity to 0 drops them along with the
    // slots.
    EXPECT_TRUE(heap.Set_Capacity(0));
    EXPECT_EQ(heap.Length(), 0);
    EXPECT_EQ(heap.Count(), 0);
    EXPECT_EQ(heap.Allocate(), nullptr);

    ASSERT_TRUE(heap.Set_Capacity(3));
    heap.Allocate();
    heap.Allocate();
    // Unlike a capacity of 0, this empties the heap but keeps its three slots.
    EXPECT_TRUE(heap.Release_All());
    EXPECT_EQ(heap.Count(), 0);
    EXPECT_EQ(heap.Length(), 3);
    EXPECT_EQ(heap.ID(heap.Allocate()), 0) << "starts again at slot 0";
    EXPECT_EQ(Active_Slots(heap), (std::vector<int>{0}));

    IndexedHeapClass nothing(0);
    EXPECT_FALSE(nothing.Set_Capacity(3));
    EXPECT_EQ(nothing.ID(&heap), -1);
}

TEST(Heap, GivenMemoryIsUsedAndNotFreed)
{
    Element given[3];
    {
        IndexedHeapClass heap(sizeof(Element));
        // The array is declared outside the inner block so that it outlives the heap, whose
        // destructor runs at the closing brace.
        ASSERT_TRUE(heap.Set_Capacity(3, given));
        EXPECT_EQ(heap.Allocate(), &given[0]);
        EXPECT_EQ(heap.Allocate(), &given[1]);
    }
    // Freeing memory on the stack would be caught by the sanitizer.
    given[2].Words[0] = 1;
}

TEST(Heap, SetCapacityFailsCleanlyWithoutMemory)
{
    // The handler is taken out so that the failed request comes back as a plain false, and is put
    // back at the end for later tests. The request is 2^30 times 2^20, or 2^50 bytes.
    void (*old)() = Memory_Error.exchange(nullptr);
    IndexedHeapClass heap(1 << 30);
    EXPECT_FALSE(heap.Set_Capacity(1 << 20));
    EXPECT_EQ(heap.Length(), 0);
    EXPECT_EQ(heap.Allocate(), nullptr);
    Memory_Error = old;
}

// The heap against a plain model: the set of used slots, and the elements in
// the order they were allocated. Capacities that are not a multiple of 32
// exercise the end of the used-slot scan.
TEST(Heap, LongRandomRunMatchesModel)
{
    for (int capacity : {1, 31, 70, 200}) {
        IndexedHeapClass heap(sizeof(Element));
        ASSERT_TRUE(heap.Set_Capacity(capacity));
        std::set<int> used;
        std::vector<int> order;
        // The seed is fixed for each capacity, so a failing step can be reproduced.
        std::mt19937 random(1234u + static_cast<unsigned>(capacity));
        for (int step = 0; step < 20000; ++step) {
            // Out of 100 rolls, 55 allocate, 42 free, 2 release everything and 1 checks positions.
            // Allocations outnumber frees, so the heap tends to fill up between releases.
            unsigned roll = random() % 100;
            if (roll < 55) {
                void* element = heap.Allocate();
                if (static_cast<int>(used.size()) == capacity) {
                    ASSERT_EQ(element, nullptr) << "step " << step;
                    continue;
                }
                int lowest = 0;
                while (used.count(lowest) != 0) ++lowest;
                ASSERT_NE(element, nullptr) << "step " << step;
                ASSERT_EQ(heap.ID(element), lowest) << "step " << step;
                // The element carries its own slot number, which is compared before it is freed;
                // overlapping slots or a stray write would change it.
                static_cast<Element*>(element)->Words[0] = lowest;
                used.insert(lowest);
                order.push_back(lowest);
            } else if (roll < 97) {
                if (order.empty()) continue;
                size_t pick = random() % order.size();
                int slot = order[pick];
                // The model's order matches the active list, so the same index picks the same
                // element in both.
                void* element = heap.Active_Ptr(static_cast<int>(pick));
                ASSERT_EQ(static_cast<Element*>(element)->Words[0], slot);
                ASSERT_TRUE(heap.Free(element));
                ASSERT_FALSE(heap.Free(element));
                used.erase(slot);
                // Later entries move up by one and keep their order, so the heap must close the
                // gap the same way rather than move its last entry into it.
                order.erase(order.begin() + static_cast<long>(pick));
            } else if (roll < 99) {
                ASSERT_TRUE(heap.Release_All());
                used.clear();
                order.clear();
            } else {
                // Whatever the active list says must also be what a position
                // lookup answers.
                for (size_t i = 0; i < order.size(); ++i) {
                    ASSERT_EQ(heap.Active_Index_Of_Slot(order[i]), static_cast<int>(i));
                }
            }
            ASSERT_EQ(heap.Count(), static_cast<int>(used.size())) << "step " << step;
            ASSERT_EQ(Active_Slots(heap), order) << "step " << step;
        }
    }
}

}  // namespace
