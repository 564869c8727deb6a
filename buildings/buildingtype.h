// Building types by number and INI name. For now only what the INI
// accessors need: the type records with their names.
#pragma once

#include <cstdint>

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

class BuildingTypeClass {
public:
    // The type number whose INI name equals the text, ignoring case; -1 for
    // none or a null text.
    static int Type_From_Name(const char* name);
    // The type record; null for a number out of range.
    static const BuildingTypeClass* Type_By_Index(int type);

    const char* Name() const { return IniName; }

    int Type;
    const char* IniName;
};
