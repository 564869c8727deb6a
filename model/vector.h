// The program's own containers: a fixed array over owned or borrowed storage,
// a vector with a count of used entries that grows by a fixed step, and a
// vector of bits. None of them throws or checks an index on element access;
// failures are answered with false, -1 or null. Storage comes from the global
// allocation operators (the nothrow forms, so that a failed allocation can be
// answered with false when no out-of-memory callback ends the program).
#pragma once

#include <cstdint>
#include <new>

template <class T>
class VectorClass {
public:
    // With memory given the vector borrows it (count elements); otherwise it
    // allocates count elements, left as T's constructor makes them.
    explicit VectorClass(int count = 0, T* memory = nullptr);
    VectorClass(const VectorClass& other) { VectorClass::operator=(other); }
    virtual ~VectorClass() { VectorClass::Clear(); }

    // Copies every element of the other vector into a new block of its own.
    virtual VectorClass& operator=(const VectorClass& other);
    // Equal capacities and every element equal.
    virtual bool operator==(const VectorClass& other) const;
    // A new capacity (0 empties the vector), keeping the first elements; the
    // new block is the memory given or allocated here. False, with the
    // vector unaltered, when allocation fails.
    virtual bool Resize(int count, T* memory = nullptr);
    // Frees owned storage (borrowed storage is left alone); capacity 0.
    virtual void Clear();
    virtual int Index_Of_Pointer(const T* pointer) const
    {
        return static_cast<int>(static_cast<uintptr_t>(reinterpret_cast<const char*>(pointer) -
                                                       reinterpret_cast<const char*>(Data)) /
                                sizeof(T));
    }
    // Index of the first element equal to the value, -1 when none.
    virtual int Find(const T& value) const;

    T& operator[](int index) { return Data[index]; }
    const T& operator[](int index) const { return Data[index]; }
    int Length() const { return Capacity; }

protected:
    T* Data = nullptr;
    int Capacity = 0;
    unsigned char OwnsData : 1 = 0;
};

template <class T>
class DynamicVectorClass : public VectorClass<T> {
    using Base = VectorClass<T>;

public:
    explicit DynamicVectorClass(int capacity = 0, T* memory = nullptr) : Base(capacity, memory) {}
    DynamicVectorClass(const DynamicVectorClass& other) : Base(other), ActiveCount(other.ActiveCount), GrowthStep(other.GrowthStep)
    {
        if (ActiveCount > Base::Capacity) ActiveCount = Base::Capacity;
    }
    // Takes the other's entries and count; a plain vector counts as a list
    // whose every element is used.
    DynamicVectorClass& operator=(const VectorClass<T>& other) override;
    DynamicVectorClass& operator=(const DynamicVectorClass& other)
    {
        return operator=(static_cast<const VectorClass<T>&>(other));
    }

    // Only the used entries take part: two lists with the same items are
    // equal whatever their capacities. A plain vector compares as a list
    // whose every element is used.
    bool operator==(const VectorClass<T>& other) const override;
    bool Resize(int count, T* memory = nullptr) override;
    void Clear() override
    {
        ActiveCount = 0;
        Base::Clear();
    }
    // Index of the first equal element among the used ones, -1 when none.
    int Find(const T& value) const override;

    int Count() const { return ActiveCount; }
    // Appends (or puts first) a value, growing a full vector by the growth
    // step. False when it cannot grow: borrowed storage, a step of 0 or less,
    // or no memory.
    bool Add(const T& value);
    bool Add_Head(const T& value);
    // Removes an entry, moving the later ones down; false for an index out
    // of the used range (taken unsigned, so -1 too).
    bool Delete_Index(int index);
    // Removes the first entry equal to the value; false when there is none.
    bool Delete(const T& value) { return Delete_Index(Find(value)); }
    // Forgets every entry but keeps the storage.
    void Delete_All() { ActiveCount = 0; }
    int Growth_Step() const { return GrowthStep; }
    void Set_Growth_Step(int step) { GrowthStep = step; }

protected:
    // The number of used entries (read through Count).
    int ActiveCount = 0;
    int GrowthStep = 10;

private:
    bool Grow();
};

// A vector of bits. Bit i lives in byte i / 8 at bit i % 8 of the store.
// One bit at a time is selected into CurrentValue; the store sees a change
// to it only when another bit (or none, -1) is selected, so a raw scan of
// the store writes the cached bit back first with Select_Bit(-1).
class BitVectorClass {
public:
    // The bits are not cleared: given memory keeps what it holds.
    explicit BitVectorClass(unsigned count = 0, unsigned char* memory = nullptr)
        : BitCount(count), Bytes(static_cast<int>((count + 7) / 8), memory)
    {
        if (Bytes.Length() == 0) BitCount = 0;
    }
    BitVectorClass(const BitVectorClass& other) { operator=(other); }
    BitVectorClass& operator=(const BitVectorClass& other)
    {
        if (&other == this) return *this;
        Select_Bit(-1);
        CurrentValue = other.CurrentValue;
        CurrentBit = other.CurrentBit;
        Bytes = other.Bytes;
        BitCount = Bytes.Length() == other.Bytes.Length() ? other.BitCount : 0;
        if (BitCount == 0) CurrentBit = -1;
        return *this;
    }

    // Writes the cached bit back and caches the bit of that index; an index
    // at or beyond the bit count (taken unsigned) selects none.
    void Select_Bit(int index)
    {
        if (static_cast<unsigned>(index) >= BitCount) index = -1;
        if (index == CurrentBit) return;
        if (CurrentBit != -1) {
            unsigned char mask = static_cast<unsigned char>(1u << (CurrentBit & 7));
            if (CurrentValue != 0) {
                Bytes[CurrentBit >> 3] |= mask;
            } else {
                Bytes[CurrentBit >> 3] &= static_cast<unsigned char>(~mask);
            }
        }
        if (index != -1) CurrentValue = (Bytes[index >> 3] >> (index & 7)) & 1;
        CurrentBit = index;
    }

    // The bit's value, without selecting it: the cached bit is read where
    // it is cached, any other from the store (which holds every bit but
    // the cached one), so that a test changes no memory.
    bool Is_True(unsigned index) const
    {
        if (index >= BitCount) return false;
        if (static_cast<int>(index) == CurrentBit) return CurrentValue != 0;
        return ((Bytes[static_cast<int>(index >> 3)] >> (index & 7)) & 1) != 0;
    }
    void Set_Bit(unsigned index, bool value)
    {
        Select_Bit(static_cast<int>(index));
        if (CurrentBit != -1) CurrentValue = value ? 1 : 0;
    }

    // A new bit count, keeping the old bits and clearing the new ones.
    bool Resize(unsigned count)
    {
        Select_Bit(-1);
        if (count == 0) {
            Empty();
            return true;
        }
        unsigned old_count = BitCount;
        bool resized = Bytes.Resize(static_cast<int>((count + 7) / 8));
        if (!resized) return false;
        BitCount = count;
        unsigned bit = old_count;
        for (; bit < count && (bit & 7) != 0; ++bit) {
            Bytes[static_cast<int>(bit >> 3)] &= static_cast<unsigned char>(~(1u << (bit & 7)));
        }
        if (bit < count) {
            for (int byte = static_cast<int>(bit >> 3); byte < Bytes.Length(); ++byte) Bytes[byte] = 0;
        }
        return true;
    }
    // No bits at all; the store is released.
    void Empty()
    {
        Select_Bit(-1);
        BitCount = 0;
        Bytes.Clear();
    }
    // Every bit 0 (Clear) or 1 (Set_All); the cached bit is dropped unwritten.
    void Clear() { Fill(0x00); }
    void Set_All() { Fill(0xFF); }

    unsigned Length() const { return BitCount; }
    // The store; a scan of it must follow Select_Bit(-1).
    const VectorClass<unsigned char>& Store() const { return Bytes; }

    unsigned BitCount = 0;
    int CurrentValue = 0;
    int CurrentBit = -1;

private:
    void Fill(unsigned char byte)
    {
        CurrentBit = -1;
        for (int i = 0; i < Bytes.Length(); ++i) Bytes[i] = byte;
    }

    VectorClass<unsigned char> Bytes;
};

template <class T>
VectorClass<T>::VectorClass(int count, T* memory)
{
    if (count <= 0) return;
    if (memory != nullptr) {
        Data = memory;
    } else {
        Data = new (std::nothrow) T[count];
        if (Data == nullptr) return;
        OwnsData = 1;
    }
    Capacity = count;
}

template <class T>
VectorClass<T>& VectorClass<T>::operator=(const VectorClass& other)
{
    if (&other == this) return *this;
    Clear();
    if (other.Capacity <= 0) return *this;
    T* block = new (std::nothrow) T[other.Capacity];
    if (block == nullptr) return *this;
    for (int i = 0; i < other.Capacity; ++i) block[i] = other.Data[i];
    Data = block;
    Capacity = other.Capacity;
    OwnsData = 1;
    return *this;
}

template <class T>
bool VectorClass<T>::operator==(const VectorClass& other) const
{
    if (Capacity != other.Capacity) return false;
    for (int i = 0; i < Capacity; ++i) {
        if (!(Data[i] == other.Data[i])) return false;
    }
    return true;
}

template <class T>
bool VectorClass<T>::Resize(int count, T* memory)
{
    if (count <= 0) {
        Clear();
        return true;
    }
    T* block = memory;
    if (block == nullptr) {
        block = new (std::nothrow) T[count];
        if (block == nullptr) return false;
    }
    if (block != Data) {
        int keep = count < Capacity ? count : Capacity;
        for (int i = 0; i < keep; ++i) block[i] = Data[i];
        if (OwnsData) delete[] Data;
    }
    Data = block;
    Capacity = count;
    OwnsData = memory == nullptr ? 1 : 0;
    return true;
}

template <class T>
void VectorClass<T>::Clear()
{
    if (OwnsData) delete[] Data;
    Data = nullptr;
    Capacity = 0;
    OwnsData = 0;
}

template <class T>
int VectorClass<T>::Find(const T& value) const
{
    for (int i = 0; i < Capacity; ++i) {
        if (Data[i] == value) return i;
    }
    return -1;
}

template <class T>
DynamicVectorClass<T>& DynamicVectorClass<T>::operator=(const VectorClass<T>& other)
{
    Base::operator=(other);
    if (auto dynamic = dynamic_cast<const DynamicVectorClass*>(&other)) {
        ActiveCount = dynamic->ActiveCount;
        GrowthStep = dynamic->GrowthStep;
    } else {
        ActiveCount = other.Length();
    }
    // A failed allocation leaves the vector empty.
    if (ActiveCount > Base::Capacity) ActiveCount = Base::Capacity;
    return *this;
}

template <class T>
bool DynamicVectorClass<T>::operator==(const VectorClass<T>& other) const
{
    auto dynamic = dynamic_cast<const DynamicVectorClass*>(&other);
    int other_count = dynamic != nullptr ? dynamic->ActiveCount : other.Length();
    if (ActiveCount != other_count) return false;
    for (int i = 0; i < ActiveCount; ++i) {
        if (!(Base::Data[i] == other[i])) return false;
    }
    return true;
}

template <class T>
bool DynamicVectorClass<T>::Resize(int count, T* memory)
{
    if (!Base::Resize(count, memory)) return false;
    if (ActiveCount > Base::Capacity) ActiveCount = Base::Capacity;
    return true;
}

template <class T>
int DynamicVectorClass<T>::Find(const T& value) const
{
    for (int i = 0; i < ActiveCount; ++i) {
        if (Base::Data[i] == value) return i;
    }
    return -1;
}

template <class T>
bool DynamicVectorClass<T>::Grow()
{
    if (ActiveCount < Base::Capacity) return true;
    if (!Base::OwnsData && Base::Capacity != 0) return false;
    if (GrowthStep <= 0) return false;
    return Resize(Base::Capacity + GrowthStep);
}

template <class T>
bool DynamicVectorClass<T>::Add(const T& value)
{
    T copy = value;  // the value may live in the block that growing frees
    if (!Grow()) return false;
    Base::Data[ActiveCount++] = copy;
    return true;
}

template <class T>
bool DynamicVectorClass<T>::Add_Head(const T& value)
{
    T copy = value;
    if (!Grow()) return false;
    for (int i = ActiveCount; i > 0; --i) Base::Data[i] = Base::Data[i - 1];
    Base::Data[0] = copy;
    ++ActiveCount;
    return true;
}

template <class T>
bool DynamicVectorClass<T>::Delete_Index(int index)
{
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(ActiveCount)) return false;
    --ActiveCount;
    for (int i = index; i < ActiveCount; ++i) Base::Data[i] = Base::Data[i + 1];
    return true;
}
