// A house: one side of the game, the player, a computer opponent, the
// civilians or a multiplayer participant.
//
// For now the house holds what the object chain asks of it (its type, the
// player flags, the handicap, money, alliances, the counts of its objects)
// with the plainest behaviour; the house logic proper (production, the AI,
// power, special weapons) comes with the rest of the house record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "library/fixed.h"
#include "model/abstract.h"
#include "model/heap.h"
#include "model/qvptr.h"
#include "model/saveload.h"
#include "model/target.h"

class HouseTypeClass;
class ObjectClass;
class TechnoClass;
class TechnoTypeClass;

// The houses heap has one slot more than there are house types.
constexpr int HOUSE_HEAP_SIZE = 21;

class HouseClass;
extern TypedHeapClass<HouseClass> Houses;

// A plain record (no virtual operations): kind and ID first, like every
// heap element.
class HouseClass {
public:
    // The house of a house type number 0..19 (its type record comes from
    // the house type heap).
    explicit HouseClass(int house);
    // The load-time construction: the record is read over it.
    explicit HouseClass(NoInitClass) : RTTI(RTTI_HOUSE), ID(-1), IsActive(0) {}
    ~HouseClass()
    {
        IsActive = 0;
        Keep_Slot_Stores();
    }

    HEAP_ALLOCATION(Houses)

    // The live house made from a house type number; null for none.
    static HouseClass* Find_By_Type(int house);

    // The saved record, field by field: the house type and the side it
    // acts like checked against the house types, the counts against their
    // heaps' kinds. The teleport pick is checked once every heap is loaded.
    static constexpr int RecordSize = 661;
    void Walk(RecordWalker& w);
    void Decode_Pointers();

    // The house's per-frame logic, run by the logic pass for each active
    // house in house type order. For now its first step only: a house that
    // builds a base, or whose IQ reaches the rules' production level, turns
    // production, autocreated teams and base building on.
    void Per_Tick_Logic();

    // The house type number this house was made from.
    int Type_Number() const { return Class.ID; }
    const HouseTypeClass* Type_Class() const { return Class; }

    // Alliance: by house, by house type number, by an object's owner. A
    // house is allied with itself.
    bool Is_Ally(const HouseClass* house) const;
    bool Is_Ally(int house) const;
    bool Is_Ally(const ObjectClass* object) const;

    // Raises (or with a negative amount lowers) the house's threat in a
    // threat region of the map. The houses keep no threat map yet: the
    // computer player that reads it comes with the house record.
    void Add_Region_Threat(int region, int amount);
    // The house's threat in a region: 0 while it keeps no threat map.
    int Region_Threat(int) const { return 0; }

    // The number of its buildings able to produce objects of the kind (the
    // kind of an aircraft, building, infantry, unit or vessel); 0 for other
    // kinds.
    int Factories_Of_Kind(RTTIType kind) const;
    // Its live buildings of a building type.
    int Building_Count(int type) const;

    // Ore money plus credits.
    int Available_Money() const { return StoredOre + Credits; }
    // Takes from the ore money first, then from the credits.
    void Spend_Money(int amount);
    // Gives money back into the credits.
    void Refund_Money(int amount) { Credits += amount; }

    // The colour remap table of the house for a remap kind (0: not a unit),
    // in its flashing (lit) form when asked. Colour schemes come with the
    // palettes; until then every house draws with the unchanged colours.
    const uint8_t* Remap_Table(bool flashing, int remap_kind) const;

    // Whether the house may build the type, as the house of a house type
    // number: the type is buildable at all, owned by that house type and
    // its prerequisite buildings stand.
    bool Can_Build(const TechnoTypeClass* type, int owner) const;

    // Counts an object of the house up or down by kind and type.
    void Tracking_Add(const TechnoClass* object);
    void Tracking_Remove(const TechnoClass* object);

    // The base zone of an object, -1 for none (the houses have no base
    // zones yet).
    int Which_Zone(const ObjectClass* object) const;

    RTTIType RTTI;
    int32_t ID;
    QVPtr<HouseTypeClass> Class;
    FixedClass FirepowerBias;
    FixedClass GroundspeedBias;
    FixedClass AirspeedBias;
    FixedClass ArmorBias;
    FixedClass ROFBias;
    FixedClass CostBias;
    FixedClass BuildTimeBias;
    uint8_t ActLike;  // the side whose rules the house follows

    uint32_t IsActive : 1;
    uint32_t IsHuman : 1;          // a person plays the house
    uint32_t IsPlayerControl : 1;  // the local player commands its objects
    uint32_t IsProducing : 1;
    uint32_t IsAutocreating : 1;
    uint32_t IsBaseBuilding : 1;
    uint32_t IsDiscovered : 1;  // the player has discovered the house

    int32_t IQ;
    uint32_t BuildingTypesOwned;  // bit n: a building of type n stands (types 0..31)
    // Rebuilt every frame by the recount: bit n set when an object of type
    // n exists for the house (Owned), and when one is in play (Active).
    uint32_t BuildingTypesActive = 0;
    uint32_t UnitTypesOwned = 0;
    uint32_t UnitTypesActive = 0;
    uint32_t InfantryTypesOwned = 0;
    uint32_t InfantryTypesActive = 0;
    uint32_t AircraftTypesOwned = 0;
    uint32_t AircraftTypesActive = 0;
    uint32_t VesselTypesOwned = 0;
    uint32_t VesselTypesActive = 0;
    int32_t LiveUnits;
    int32_t LiveBuildings;
    int32_t LiveInfantry;
    int32_t LiveVessels;
    int32_t LiveAircraft;
    int32_t StoredOre;
    int32_t Credits;
    int32_t AircraftFactories;
    int32_t InfantryFactories;
    int32_t UnitFactories;
    int32_t VesselFactories;
    int32_t BuildingFactories;
    int32_t BuildingCount[84];
    int32_t UnitCount[14];
    int32_t InfantryCount[24];
    int32_t AircraftCount[7];
    int32_t VesselCount[5];
    TARGET ChronoObject;  // the object picked for a teleport, none
    uint32_t Allies;      // bit n: allied with house type n

    // The difficulty row of the house's handicap: 0 easy, 1 normal, 2
    // difficult.
    uint8_t Difficulty = 1;
    // The kill bookkeeping: by victim house type, the combat objects (and
    // apart from them the buildings) of that house this house destroyed,
    // with their sums; the house that last destroyed or took one of its
    // objects (its own number until then).
    int32_t UnitsDestroyed[20] = {};
    int32_t UnitsDestroyedTotal = 0;
    int32_t BuildingsDestroyed[20] = {};
    int32_t BuildingsDestroyedTotal = 0;
    uint8_t LastDamagedBy = 255;
    // The house the computer player fights first: the one that last
    // attacked its base; 255 none.
    uint8_t Enemy = 255;
    // The score counters: combat objects and buildings of the house lost,
    // and its points balance (the worth of what it destroyed less the worth
    // of what it lost).
    int32_t UnitsLost = 0;
    int32_t BuildingsLost = 0;
    int32_t PointTotal = 0;
};
QVPTR_HEAP(HouseClass);

// The local player's house; null until a scenario makes it.
extern HouseClass* PlayerPtr;

// The per-frame tally of the type sets of every house: each set is cleared
// and rebuilt from the live vehicles, infantry, aircraft, buildings (types
// 0..31) and ships. An object counts as in play once it has entered the
// map, while it is out of limbo, and, for a human house, once the player
// has discovered it.
void Recount_House_Objects();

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
