// Heap-index pointers: a reference to an element of a typed heap held as the
// element's ID alone, so that a record holding them can be copied or saved
// raw and loaded into another run without any conversion. Every use goes
// through the element's heap and checks the ID against its length.
#pragma once

#include <cstdint>
#include <cstddef>
#include <type_traits>

#include "library/libassert.h"
#include "model/heap.h"

template <class T>
class QVPtr {
public:
    QVPtr() : ID(-1) {}
    QVPtr(const T* pointer) : ID(pointer == nullptr ? -1 : pointer->ID) {}

    // Null for none.
    operator T*() const
    {
        if (ID == -1) return nullptr;
        Check(__LINE__);
        return Heap->Raw_Ptr(ID);
    }

    // None fails the check as well: -1 taken unsigned is never below the length.
    T* operator->() const
    {
        Check(__LINE__);
        return Heap->Raw_Ptr(ID);
    }

    bool operator==(const T* pointer) const
    {
        if (ID == -1) return pointer == nullptr;
        Check(__LINE__);
        return Heap->Raw_Ptr(ID) == pointer;
    }
    // The same for the other pointer forms, so that no comparison has to
    // choose between this and the built-in one through the conversion.
    bool operator==(T* pointer) const { return *this == static_cast<const T*>(pointer); }
    bool operator==(std::nullptr_t) const { return *this == static_cast<const T*>(nullptr); }

    // Not none, and its slot still holds an element in use. A pointer left
    // behind by an element freed since reads as none here, so that nothing
    // deletes it a second time; the conversions still reach the slot
    // whatever it holds, so holders drop their pointers when the element
    // goes.
    bool Is_Valid() const { return ID != -1 && Heap != nullptr && Heap->Is_Allocated(ID); }
    // The element when Is_Valid, else null: the one check serves both.
    T* Valid_Ptr() const { return Is_Valid() ? Heap->Raw_Ptr(ID) : nullptr; }

    int32_t ID;  // the element's slot; -1 is none

    // The global heap of T, fixed at program load; declared for each
    // element type beside its class.
    static TypedHeapClass<T>* const Heap;

private:
    // A failed check is a bug in the holder, not bad input: holders keep
    // their IDs valid, so the support library's assertion ends the program.
    void Check(int line) const
    {
        if (Heap == nullptr || static_cast<unsigned>(ID) >= static_cast<unsigned>(Heap->Length())) {
            Library_Assert_Failed("Heap != NULL && (unsigned)ID < Heap->Length()", __FILE__, line);
        }
    }
};

// Declares the heap of an element type for its heap-index pointers; the
// definition stands beside the heap itself.
#define QVPTR_HEAP(T) template <> TypedHeapClass<T>* const QVPtr<T>::Heap
