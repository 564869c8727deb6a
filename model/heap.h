// Fixed-capacity heaps: a block of equal-size slots given once, a bit per
// slot saying whether it is in use, and (in the indexed form every game heap
// uses) the elements in use in the order they were allocated. An element's
// slot index is its ID, which heap-index pointers, target numbers and saved
// games store. Elements never move, and a heap never grows on its own: an
// allocation beyond the capacity fails.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "library/pipe.h"
#include "library/straw.h"
#include "model/saveload.h"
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
    // Raised by every allocation and freeing: what was found over the
    // elements in use holds while it stays the same.
    uint32_t Changes() const { return ChangeCount; }

protected:
    // The lowest slot whose bit is clear, -1 when there is none.
    int First_Free_Slot();

    unsigned char OwnsSlots : 1 = 0;
    int ElementSize;
    int SlotCount = 0;
    int ActiveCount = 0;
    uint32_t ChangeCount = 0;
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
    // The given slot, now in use, zero-filled and last in the active list;
    // null when the slot lies outside the heap or is in use. How a loaded
    // element returns to the slot it was saved from.
    void* Allocate_Slot(int slot);

    // Position of an element in the active list, -1 when it is not there.
    virtual int Active_Index(const void* pointer) const;
    virtual int Active_Index_Of_Slot(int slot) const;
    // The element at a position of the active list (0 .. Count() - 1, not
    // range-checked): oldest allocation first.
    virtual void* Active_At(int position) const;
    // The same element. Not virtual: the typed heaps give it their element
    // type under the same name; inline, as the walks over every object
    // call it for each.
    void* Active_Ptr(int position) const { return ActiveList[position]; }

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
    // As the base; what a load read and left undecoded goes with it.
    bool Release_All() override
    {
        LoadedUndecoded = false;
        return IndexedHeapClass::Release_All();
    }
    void Clear() override
    {
        LoadedUndecoded = false;
        IndexedHeapClass::Clear();
    }

    // The element at a position of the active list (0 .. Count() - 1), not
    // range-checked: how every loop over the live elements of a kind walks.
    T* Active_Ptr(int position) const { return static_cast<T*>(IndexedHeapClass::Active_Ptr(position)); }
    // The element in a slot, in use or not (its IsActive tells), not
    // range-checked: how an ID becomes an element.
    T* Raw_Ptr(int slot) const
    {
        return reinterpret_cast<T*>(Slots + static_cast<std::size_t>(slot) * static_cast<std::size_t>(ElementSize));
    }

    // The heap's record in a saved game, little-endian: the count of live
    // elements (4 bytes), then for each, in active-list order, its slot (4
    // bytes) and its record: the class's field walk, T::RecordSize bytes.
    // False, with nothing written, when a walk fails or gives another size
    // (a fault of the class's walk).
    bool Save(PipeClass& pipe);
    // Reads such a record into this heap, which must be empty. Each element
    // returns to its slot and to its place in the active list, is built by
    // its load-time construction T(NoInitClass()), read through its walk and
    // repaired (Repair_Loaded, for classes with members that are rebuilt
    // afresh). A saved game is outside input: false, with the heap emptied
    // again and the reason in error, for a short read, a count that is
    // negative or above the capacity, a slot outside the heap or in use
    // twice, a field outside its bounds, or a record whose kind, ID (its
    // slot) or active flag is not what the slot holds.
    bool Load(StrawClass& straw, std::string* error = nullptr);
    // The pointer passes over the live elements in active-list order: each
    // element's own Code_Pointers / Decode_Pointers, where its class has
    // them (a class with nothing to convert has none). The records are
    // written from the live pointers, so only a load leaves references to
    // decode: the decode pass decodes the elements of the last Load once
    // and is nothing otherwise (the saved game's pass after writing leaves
    // play untouched). Decoding is false when an element's decoding says
    // so; bad references are also recorded for the loader (Decode_Failed).
    void Code_Pointers();
    bool Decode_Pointers();

private:
    // Set by a Load until the decode pass has run over what it read.
    bool LoadedUndecoded = false;

    bool Load_Failed(std::string* error, const std::string& why)
    {
        if (error != nullptr) *error = why;
        Release_All();
        LoadedUndecoded = false;
        return false;
    }
};

// Whether the element class has a saved record: its walk, its record size
// and its load-time construction.
template <class T>
concept Saved_Record = requires(T& element, RecordWalker& walker) {
    { T::RecordSize } -> std::convertible_to<int>;
    element.Walk(walker);
} && std::is_constructible_v<T, NoInitClass>;

template <class T>
bool TypedHeapClass<T>::Save(PipeClass& pipe)
{
    RecordWriter writer;
    int32_t count = ActiveCount;
    writer.Int("count", count, 4);
    if constexpr (Saved_Record<T>) {
        for (int position = 0; position < ActiveCount; ++position) {
            T* element = Active_Ptr(position);
            int32_t slot = ID(element);
            writer.Int("slot", slot, 4);
            int start = writer.Size();
            element->Walk(writer);
            if (!writer.Ok() || writer.Size() - start != T::RecordSize) return false;
        }
    } else {
        // A class without a record can only be saved empty.
        if (ActiveCount != 0) return false;
    }
    pipe.Put(writer.Data().data(), writer.Size());
    return true;
}

template <class T>
bool TypedHeapClass<T>::Load(StrawClass& straw, std::string* error)
{
    if (ActiveCount != 0) return Load_Failed(error, "heap not empty before loading");
    uint8_t word[4];
    auto read_word = [&](int32_t& value) {
        if (straw.Get(word, 4) != 4) return false;
        value = int32_t(uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16 | uint32_t(word[3]) << 24);
        return true;
    };
    int32_t count = 0;
    if (!read_word(count)) return Load_Failed(error, "short heap count");
    if (count < 0 || count > SlotCount) {
        return Load_Failed(error, "heap count " + std::to_string(count) + " outside 0.." + std::to_string(SlotCount));
    }
    if (count == 0) return true;
    if constexpr (!Saved_Record<T>) {
        return Load_Failed(error, "no saved record for this kind");
    } else {
        std::vector<uint8_t> record(static_cast<std::size_t>(T::RecordSize));
        for (int index = 0; index < count; ++index) {
            int32_t slot = 0;
            if (!read_word(slot)) return Load_Failed(error, "short slot index");
            if (static_cast<unsigned>(slot) >= static_cast<unsigned>(SlotCount) || Is_Allocated(slot)) {
                return Load_Failed(error, "slot " + std::to_string(slot) + " outside the heap or used twice");
            }
            if (straw.Get(record.data(), T::RecordSize) != T::RecordSize) {
                return Load_Failed(error, "short record in slot " + std::to_string(slot));
            }
            void* memory = Allocate_Slot(slot);
            T* element = ::new (memory) T(NoInitClass());
            auto kind = element->RTTI;
            RecordReader reader(record.data(), T::RecordSize);
            element->Walk(reader);
            if (!reader.Ok()) return Load_Failed(error, "slot " + std::to_string(slot) + ": " + reader.Error_Text());
            if (reader.Remaining() != 0) return Load_Failed(error, "slot " + std::to_string(slot) + ": record size");
            if (element->RTTI != kind || element->ID != slot || !element->IsActive) {
                return Load_Failed(error, "slot " + std::to_string(slot) + ": kind, ID or active flag");
            }
            if constexpr (requires(T& e) { e.Repair_Loaded(); }) element->Repair_Loaded();
        }
        LoadedUndecoded = true;
        return true;
    }
}

template <class T>
void TypedHeapClass<T>::Code_Pointers()
{
    if constexpr (requires(T& e) { e.Code_Pointers(); }) {
        for (int position = 0; position < ActiveCount; ++position) Active_Ptr(position)->Code_Pointers();
    }
}

template <class T>
bool TypedHeapClass<T>::Decode_Pointers()
{
    bool ok = true;
    if (!LoadedUndecoded) return ok;
    LoadedUndecoded = false;
    if constexpr (requires(T& e) { e.Decode_Pointers(); }) {
        for (int position = 0; position < ActiveCount; ++position) {
            T* element = Active_Ptr(position);
            if constexpr (std::is_same_v<decltype(element->Decode_Pointers()), bool>) {
                if (!element->Decode_Pointers()) ok = false;
            } else {
                element->Decode_Pointers();
            }
        }
    }
    return ok;
}
