// Fixed-capacity heaps: a block of equal-size slots given once, a bit per
// slot saying whether it is in use, and (in the indexed form every game heap
// uses) the elements in use in the order they were allocated. An element's
// slot index is its ID, which heap-index pointers, target numbers and saved
// games store. Elements never move, and a heap never grows on its own: an
// allocation beyond the capacity fails.
#pragma once

#include <cstddef>

#include "model/vector.h"

class HeapClass {
public:
    explicit HeapClass(int element_size) : ElementSize(element_size) {}
    HeapClass(const HeapClass&) = delete;
    HeapClass& operator=(const HeapClass&) = delete;
    virtual ~HeapClass();

    // The slot index of an element of this heap (not range-checked); -1 for
    // null or a heap of element size 0.
    virtual int ID(const void* pointer) const;
    // Empties the heap and gives it count slots, in the memory given
    // (count * element size bytes, not owned) or allocated here. False, with
    // an empty heap, when the element size is 0 or memory runs out.
    virtual bool Set_Capacity(int count, void* memory = nullptr);
    // The lowest free slot, now in use; null when the heap is full. The base
    // leaves the slot's bytes as they are.
    virtual void* Allocate();
    // Gives the memory back; capacity 0.
    virtual void Clear();
    // Frees the slot of an element; false for null, a pointer outside the
    // slots or a slot already free. The bytes are not touched.
    virtual bool Free(void* pointer);
    // Frees every slot at once, keeping the capacity (no destructor runs).
    virtual bool Release_All();

    int Length() const { return SlotCount; }
    // True while the slot holds an element in use.
    bool Is_Allocated(int slot)
    {
        return static_cast<unsigned>(slot) < static_cast<unsigned>(SlotCount) &&
               UsedSlots.Is_True(static_cast<unsigned>(slot));
    }
    int Count() const { return ActiveCount; }
    int Element_Size() const { return ElementSize; }

protected:
    // The lowest slot whose bit is clear, -1 when there is none.
    int First_Free_Slot();

    unsigned char OwnsSlots : 1 = 0;
    int ElementSize;
    int SlotCount = 0;
    int ActiveCount = 0;
    char* Slots = nullptr;
    BitVectorClass UsedSlots;
};

class IndexedHeapClass : public HeapClass {
public:
    explicit IndexedHeapClass(int element_size) : HeapClass(element_size) {}
    ~IndexedHeapClass() override;

    bool Set_Capacity(int count, void* memory = nullptr) override;
    // As the base, then the element is zero-filled and comes last in the
    // active list.
    void* Allocate() override;
    void Clear() override;
    // As the base, then the element leaves the active list (the others keep
    // their order).
    bool Free(void* pointer) override;
    bool Release_All() override;

    // Position of an element in the active list, -1 when it is not there.
    virtual int Active_Index(const void* pointer) const;
    virtual int Active_Index_Of_Slot(int slot) const;
    // The element at a position of the active list (0 .. Count() - 1, not
    // range-checked): oldest allocation first.
    virtual void* Active_At(int position) const;
    // The same element. Not virtual: the typed heaps give it their element
    // type under the same name.
    void* Active_Ptr(int position) const;

protected:
    DynamicVectorClass<void*> ActiveList;
};

// Makes the stores before it stand even when the object they went to ends
// right after: a heap slot is read again by index once its element is gone
// (its IsActive flag tells), so those stores are not dead.
inline void Keep_Slot_Stores() { __asm__ __volatile__("" ::: "memory"); }

// The allocation of a class whose instances live in a heap: new takes the
// lowest free slot (null when the heap is full, and then no constructor
// runs), delete gives the slot back.
#define HEAP_ALLOCATION(heap)                                                  \
    static void* operator new(std::size_t) noexcept { return heap.Alloc(); } \
    static void operator delete(void* pointer)                                \
    {                                                                          \
        if (pointer != nullptr) heap.Free(pointer);                            \
    }

// The heap of one element class: the indexed heap with the element size of
// T and typed forms of its operations. Each class allocates and frees its
// instances only through its own heap, so an element's ID is its slot.
template <class T>
class TypedHeapClass : public IndexedHeapClass {
public:
    TypedHeapClass() : IndexedHeapClass(static_cast<int>(sizeof(T))) {}

    using IndexedHeapClass::Active_Index;
    using IndexedHeapClass::Free;
    using IndexedHeapClass::ID;

    int ID(const T* pointer) const { return IndexedHeapClass::ID(static_cast<const void*>(pointer)); }
    int Active_Index(const T* pointer) const
    {
        return IndexedHeapClass::Active_Index(static_cast<const void*>(pointer));
    }
    // A zero-filled slot, or null when the heap is full. No constructor runs.
    T* Alloc() { return static_cast<T*>(Allocate()); }
    bool Free(T* pointer) { return IndexedHeapClass::Free(static_cast<void*>(pointer)); }

    // The element at a position of the active list (0 .. Count() - 1), not
    // range-checked: how every loop over the live elements of a kind walks.
    T* Active_Ptr(int position) const { return static_cast<T*>(IndexedHeapClass::Active_Ptr(position)); }
    // The element in a slot, in use or not (its IsActive tells), not
    // range-checked: how an ID becomes an element.
    T* Raw_Ptr(int slot) const
    {
        return reinterpret_cast<T*>(Slots + static_cast<std::size_t>(slot) * static_cast<std::size_t>(ElementSize));
    }
};
