// A pointer that is tested for null on every use. The object chain's link
// to the next object of a chain is one; saved games turn it into a target
// number and back.
#pragma once

#include "library/libassert.h"

template <class T>
class CheckedPointer {
public:
    CheckedPointer(T* value = nullptr) : Pointer(value) {}
    CheckedPointer(const CheckedPointer& other) : Pointer(other.Pointer) {}
    ~CheckedPointer() { Pointer = nullptr; }

    CheckedPointer& operator=(const CheckedPointer& other)
    {
        Pointer = other.Pointer;
        return *this;
    }
    CheckedPointer& operator=(T* value)
    {
        Pointer = value;
        return *this;
    }

    // Callers test for null first; a null use is a bug and ends the program.
    T* operator->() const
    {
        LIB_ASSERT(Pointer != 0);
        return Pointer;
    }
    T& operator*() const
    {
        LIB_ASSERT(Pointer != 0);
        return *Pointer;
    }

    operator T*() const { return Pointer; }
    bool Is_Valid() const { return Pointer != nullptr; }

    T* Pointer;
};
