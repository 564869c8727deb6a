// Building types by number and INI name: the type records with their
// names, copied into the type heap at game start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/heap.h"
#include "model/qvptr.h"
#include "model/technotype.h"

constexpr int BUILDING_NONE = -1;
constexpr int BUILDING_COUNT = 84;
constexpr int BUILDING_GAP = 7;   // "GAP", the gap generator
constexpr int BUILDING_FIX = 24;  // "FIX", the service depot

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

// The foundation sizes of buildings, in cells (width x height).
enum BuildingSizeType : int8_t {
    SIZE_1X1 = 0,
    SIZE_2X1 = 1,
    SIZE_1X2 = 2,
    SIZE_2X2 = 3,
    SIZE_2X3 = 4,
    SIZE_3X2 = 5,
    SIZE_3X3 = 6,
    SIZE_4X2 = 7,
    SIZE_5X5 = 8,
    SIZE_COUNT = 9,
};

class BuildingTypeClass;
extern TypedHeapClass<BuildingTypeClass> BuildingTypes;

class BuildingTypeClass : public TechnoTypeClass {
public:
    // A type of a foundation size that produces objects of a kind of type
    // (RTTI_NONE: not a factory).
    BuildingTypeClass(int type, const char* ini_name, BuildingSizeType size = SIZE_1X1,
                      RTTIType product_kind = RTTI_NONE)
        : TechnoTypeClass(RTTI_BUILDINGTYPE, type, 0, ini_name), ProductKind(product_kind), SizeClass(size)
    {
    }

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

    // The foundation in cells; the height one more with the bib when asked
    // and the type has one.
    int Width() const;
    int Height(bool with_bib = false) const;

    HEAP_ALLOCATION(BuildingTypes)

    RTTIType ProductKind;        // the kind of type it produces; RTTI_NONE none
    BuildingSizeType SizeClass;  // the foundation
    bool HasBib = false;         // a bib lies under the bottom row ("Bib")
    bool IsCapturable = false;   // an engineer can take it ("Capturable")
    int32_t Storage = 0;         // ore it stores ("Storage")
    int32_t PowerOutput = 0;     // power it produces ("Power" when positive)
};
QVPTR_HEAP(BuildingTypeClass);
