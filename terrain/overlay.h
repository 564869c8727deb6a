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
    OverlayTypeClass(int type, const char* ini_name, int full_name, uint8_t land, int stages, int strength,
                     uint32_t flags)
        : ObjectTypeClass(RTTI_OVERLAYTYPE, type, full_name, ini_name),
          Type(int8_t(type)),
          Land(land),
          DamageStages(stages),
          WallStrength(strength),
          IsTheaterShape(flags & 1),
          IsWall((flags >> 1) & 1),
          IsHighWall((flags >> 2) & 1),
          IsOre((flags >> 3) & 1),
          IsWooden((flags >> 4) & 1),
          IsCrate((flags >> 5) & 1),
          IsRadarVisible((flags >> 6) & 1)
    {
    }

    // The type number whose INI name equals the text, ignoring case; -1 for
    // none or a null text.
    static int Type_From_Name(const char* name);
    // The type record of a number from the type heap; null for a number the
    // heap does not hold (before Populate_Heap, or out of range).
    static OverlayTypeClass* From_Index(int type);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();
    // Finds each type's shape for the theater in the cached archives: the
    // theater's file for a theater shape, else "%s.SHP".
    static void Init_Theater(int theater);

    const char* Name() const { return IniName; }

    HEAP_ALLOCATION(OverlayTypes)

    int8_t Type;
    // The land the overlay gives its cell; Clear keeps the template's.
    uint8_t Land;
    // A wall's damage stages and its resistance against one hit.
    int32_t DamageStages;
    int32_t WallStrength;
    uint32_t IsTheaterShape : 1;
    uint32_t IsWall : 1;
    uint32_t IsHighWall : 1;
    uint32_t IsOre : 1;
    uint32_t IsWooden : 1;
    uint32_t IsCrate : 1;
    uint32_t IsRadarVisible : 1;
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
    // An overlay put on the cell for a house (-1 none): the cell takes the
    // type (its land recomputed), the house owns it.
    OverlayClass(int type, CELL cell, int house);

    HEAP_ALLOCATION(Overlays)
};
QVPTR_HEAP(OverlayClass);
