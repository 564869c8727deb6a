// Building types by number and INI name. For now the type records
// with their names, copied into the type heap at game start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/heap.h"
#include "model/qvptr.h"
#include "model/technotype.h"

constexpr int BUILDING_NONE = -1;
constexpr int BUILDING_COUNT = 84;

// Building-type masks (prerequisites, the houses' sets of owned types) are
// 32 bits: bit n stands for building type n, and only types 0 to 31 have a
// bit. A type numbered 32 or above (the decoys, walls, mines, civilian
// buildings and barrels) can never be in a mask: Building_Type_Bit gives 0
// for it, so it is refused rather than folded onto an unrelated type.
constexpr int BUILDING_MASK_BITS = 32;
inline uint32_t Building_Type_Bit(int type)
{
    return (type >= 0 && type < BUILDING_MASK_BITS) ? (uint32_t{1} << type) : 0;
}

class BuildingTypeClass;
extern TypedHeapClass<BuildingTypeClass> BuildingTypes;

class BuildingTypeClass : public TechnoTypeClass {
public:
    BuildingTypeClass(int type, const char* ini_name) : TechnoTypeClass(RTTI_BUILDINGTYPE, type, 0, ini_name) {}

    // The type number whose INI name equals the text, ignoring case; -1 for
    // none or a null text.
    static int Type_From_Name(const char* name);
    // The type record of a number from the type heap; null for a number the
    // heap does not hold (before Populate_Heap, or out of range).
    static BuildingTypeClass* Type_By_Index(int type);
    // The INI name of a type as the static table gives it (whatever the
    // heap holds); null for a number out of range.
    static const char* Prototype_Name(int type);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();

    const char* Name() const { return IniName; }

    // A building of the type for the house, not on the map; null when the
    // heap is full or there is no house.
    ObjectClass* Create_Object(HouseClass* house) const override;

    HEAP_ALLOCATION(BuildingTypes)
};
QVPTR_HEAP(BuildingTypeClass);
