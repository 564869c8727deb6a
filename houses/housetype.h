// House types (the sides and countries) by number and INI name. For now the
// type records with their names, copied into the type heap at game start.
#pragma once

#include <cstddef>

#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"

constexpr int HOUSE_NONE = -1;
constexpr int HOUSE_COUNT = 20;
// The multiplayer houses "Multi1" .. "Multi8".
constexpr int HOUSE_MULTI1 = 12;

class HouseTypeClass;
extern TypedHeapClass<HouseTypeClass> HouseTypes;

class HouseTypeClass : public AbstractTypeClass {
public:
    HouseTypeClass(int house, const char* ini_name) : AbstractTypeClass(RTTI_HOUSETYPE, house, 0, ini_name) {}

    // The first house number 0..19 whose INI name equals the text, ignoring
    // case; -1 for none or a null text.
    static int By_Name(const char* name);
    // The type record of a number from the type heap; null for a number the
    // heap does not hold (before Populate_Heap, or out of range).
    static HouseTypeClass* By_Index(int house);
    // Copies every type's prototype into the type heap, in type order, so
    // that each type's number is its slot. Run once at game start.
    static void Populate_Heap();

    const char* Name() const { return IniName; }

    HEAP_ALLOCATION(HouseTypes)
};
QVPTR_HEAP(HouseTypeClass);
