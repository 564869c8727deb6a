// Overlays (walls, ore, crates, the flag place) and their types by number
// and INI name.
// For now the type records with their names, copied into the type heap at
// game start.
#pragma once

#include <cstddef>

#include "model/object.h"
#include "model/heap.h"
#include "model/qvptr.h"

constexpr int OVERLAY_NONE = -1;
constexpr int OVERLAY_COUNT = 25;

class OverlayTypeClass;
extern TypedHeapClass<OverlayTypeClass> OverlayTypes;

class OverlayTypeClass : public ObjectTypeClass {
public:
    OverlayTypeClass(int type, const char* ini_name) : ObjectTypeClass(RTTI_OVERLAYTYPE, type, 0, ini_name) {}

    // The type number whose INI name equals the text, ignoring case; -1 for
    // none or a null text.
    static int Type_From_Name(const char* name);
    // The type record of a number from the type heap; null for a number the
    // heap does not hold (before Populate_Heap, or out of range).
    static OverlayTypeClass* From_Index(int type);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();

    const char* Name() const { return IniName; }

    HEAP_ALLOCATION(OverlayTypes)
};
QVPTR_HEAP(OverlayTypeClass);

// An overlay (wall, ore, crate) while it is being placed: marking it on the
// map records it in the cell and deletes the object again, so one slot
// serves.
class OverlayClass;
extern TypedHeapClass<OverlayClass> Overlays;

class OverlayClass : public ObjectClass {
public:
    OverlayClass() : ObjectClass(RTTI_OVERLAY, Overlays.ID(this)) {}

    HEAP_ALLOCATION(Overlays)
};
QVPTR_HEAP(OverlayClass);
