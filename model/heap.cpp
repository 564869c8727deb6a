/*
 * Runs the slot block, the bit per slot and the counts as one state: Set_Capacity sets them up,
 * Allocate and Free change one bit and one count together, and Clear drops them all. The indexed
 * form lets the base take or free the slot first and touches its active list only when that
 * succeeds, so list and bits name the same elements. Until Set_Capacity has given it slots, a heap
 * refuses each allocation.
 */
#include "model/heap.h"

#include <cstring>

#include "library/memory.h"

HeapClass::~HeapClass()
{
    HeapClass::Clear();
}

int HeapClass::ID(const void* pointer) const
{
    if (pointer == nullptr || ElementSize == 0) return -1;
    auto offset = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(pointer) - reinterpret_cast<uintptr_t>(Slots));
    // The division drops the remainder, so an address inside an element gives that element's slot:
    // with 40-byte elements, offset 95 gives 2.
    return static_cast<int>(offset / ElementSize);
}

bool HeapClass::Set_Capacity(int count, void* memory)
{
    // Virtual, so a derived heap drops its own state as well. It runs before the checks, which is
    // why a refused count also leaves the heap empty.
    Clear();
    if (ElementSize <= 0 || count < 0) return false;
    if (count == 0) return true;
    if (!UsedSlots.Resize(static_cast<unsigned>(count))) return false;
    UsedSlots.Clear();
    if (memory != nullptr) {
        Slots = static_cast<char*>(memory);
    } else {
        Slots = static_cast<char*>(Alloc_Memory(static_cast<size_t>(count) * static_cast<size_t>(ElementSize)));
        if (Slots == nullptr) {
            UsedSlots.Empty();
            return false;
        }
        // Marks the block for Clear to free; memory handed in by the caller stays the caller's.
        OwnsSlots = 1;
    }
    SlotCount = count;
    return true;
}

int HeapClass::First_Free_Slot()
{
    // The scan reads the store, so the cached bit goes back first.
    UsedSlots.Select_Bit(-1);
    const VectorClass<unsigned char>& store = UsedSlots.Store();
    int bytes = store.Length();
    int index = 0;
    // Whole 32-bit words while they fit in the store, then single bytes.
    for (; index + 4 <= bytes; index += 4) {
        uint32_t word = static_cast<uint32_t>(store[index]) | static_cast<uint32_t>(store[index + 1]) << 8 |
                        static_cast<uint32_t>(store[index + 2]) << 16 | static_cast<uint32_t>(store[index + 3]) << 24;
        if (word != 0xFFFFFFFFu) {
            // Inverting turns the lowest clear bit into the lowest set one: a word of 0x0000000F
            // at index 4 gives 32 + 4 = slot 36. The test above keeps zero, for which
            // __builtin_ctz is undefined, out of the call.
            int slot = index * 8 + __builtin_ctz(~word);
            // The store is whole bytes, so a clear bit may lie past the last slot: with 10 slots
            // all in use, bit 10 is found and the answer is -1.
            return slot < SlotCount ? slot : -1;
        }
    }
    for (; index < bytes; ++index) {
        unsigned byte = store[index];
        if (byte != 0xFFu) {
            int slot = index * 8 + __builtin_ctz(~byte);
            return slot < SlotCount ? slot : -1;
        }
    }
    return -1;
}

void* HeapClass::Allocate()
{
    if (ActiveCount >= SlotCount) return nullptr;
    int slot = First_Free_Slot();
    if (slot < 0) return nullptr;
    UsedSlots.Set_Bit(static_cast<unsigned>(slot), true);
    ++ActiveCount;
    ++ChangeCount;
    return Slots + static_cast<size_t>(slot) * static_cast<size_t>(ElementSize);
}

void HeapClass::Clear()
{
    if (OwnsSlots) Free_Memory(Slots);
    Slots = nullptr;
    ActiveCount = 0;
    ++ChangeCount;
    SlotCount = 0;
    OwnsSlots = 0;
    UsedSlots.Empty();
}

bool HeapClass::Free(void* pointer)
{
    if (pointer == nullptr || ActiveCount == 0) return false;
    int slot = ID(pointer);
    // As unsigned, a negative slot becomes a huge number, so one comparison refuses both ends of
    // the range.
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(SlotCount)) return false;
    // Only the start of an element names its slot: a pointer just before the
    // slots or into the middle of an element would otherwise divide down to
    // a slot it does not belong to.
    if (static_cast<char*>(pointer) != Slots + static_cast<size_t>(slot) * static_cast<size_t>(ElementSize)) {
        return false;
    }
    // Stops a second Free of the same element from lowering ActiveCount again.
    if (!UsedSlots.Is_True(static_cast<unsigned>(slot))) return false;
    UsedSlots.Set_Bit(static_cast<unsigned>(slot), false);
    --ActiveCount;
    ++ChangeCount;
    return true;
}

bool HeapClass::Release_All()
{
    ActiveCount = 0;
    ++ChangeCount;
    UsedSlots.Clear();
    return true;
}

IndexedHeapClass::~IndexedHeapClass()
{
    IndexedHeapClass::Clear();
}

bool IndexedHeapClass::Set_Capacity(int count, void* memory)
{
    Clear();
    if (!HeapClass::Set_Capacity(count, memory)) return false;
    ActiveList.Resize(count);
    return true;
}

void* IndexedHeapClass::Allocate()
{
    void* element = HeapClass::Allocate();
    if (element != nullptr) {
        ActiveList.Add(element);
        std::memset(element, 0, static_cast<size_t>(ElementSize));
    }
    return element;
}

void IndexedHeapClass::Clear()
{
    HeapClass::Clear();
    ActiveList.Clear();
}

bool IndexedHeapClass::Free(void* pointer)
{
    if (!HeapClass::Free(pointer)) return false;
    ActiveList.Delete(pointer);
    return true;
}

bool IndexedHeapClass::Release_All()
{
    HeapClass::Release_All();
    ActiveList.Delete_All();
    return true;
}

void* IndexedHeapClass::Allocate_Slot(int slot)
{
    // Is_Allocated is false for a free slot and for one outside the heap alike, so the range needs
    // its own test.
    if (!Is_Allocated(slot) && static_cast<unsigned>(slot) < static_cast<unsigned>(SlotCount)) {
        UsedSlots.Set_Bit(static_cast<unsigned>(slot), true);
        ++ActiveCount;
        ++ChangeCount;
        void* element = Slots + static_cast<size_t>(slot) * static_cast<size_t>(ElementSize);
        ActiveList.Add(element);
        std::memset(element, 0, static_cast<size_t>(ElementSize));
        return element;
    }
    return nullptr;
}

int IndexedHeapClass::Active_Index(const void* pointer) const
{
    if (pointer == nullptr) return -1;
    // ActiveCount serves as the length of the list, so the two must change together.
    for (int position = 0; position < ActiveCount; ++position) {
        if (Active_Ptr(position) == pointer) return position;
    }
    return -1;
}

int IndexedHeapClass::Active_Index_Of_Slot(int slot) const
{
    return Active_Index(Slots + static_cast<ptrdiff_t>(slot) * ElementSize);
}

void* IndexedHeapClass::Active_At(int position) const
{
    return ActiveList[position];
}

