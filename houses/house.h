// A house: one side of the game, the player, a computer opponent, the
// civilians or a multiplayer participant.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"

// The houses heap has one slot more than there are house types.
constexpr int HOUSE_HEAP_SIZE = 21;

class HouseClass;
extern TypedHeapClass<HouseClass> Houses;

// A plain record (no virtual operations): kind and ID first, like every
// heap element.
class HouseClass {
public:
    HouseClass() : RTTI(RTTI_HOUSE), ID(Houses.ID(this)), IsActive(1) {}
    ~HouseClass()
    {
        IsActive = 0;
        Keep_Slot_Stores();
    }

    HEAP_ALLOCATION(Houses)

    RTTIType RTTI;
    int32_t ID;
    uint32_t IsActive : 1;
};
QVPTR_HEAP(HouseClass);

// One candidate of the computer player's building choice: how urgently it
// wants a building type.
struct BuildOptionClass {
    uint8_t Urgency;
    uint8_t Type;  // building type number
};
static_assert(sizeof(BuildOptionClass) == 2);

// The candidates of one building choice; sized once at start-up, one slot
// per building type.
extern TypedHeapClass<BuildOptionClass> BuildOptions;
