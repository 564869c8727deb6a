// The roots of the two class families: AbstractClass under every game
// object (and the AI team), AbstractTypeClass under every type record. Both
// start with the kind code and the heap index, which is what target numbers
// and heap-index pointers are made from.
#pragma once

#include <cstdint>

#include "model/coord.h"
#include "model/heap.h"

#include "model/saveload.h"

class DebugScreenClass;

// The kind code of every object and type record, and the top byte of a
// target number. 19 is given to no record.
enum RTTIType : uint8_t {
    RTTI_NONE = 0,
    RTTI_AIRCRAFT = 1,
    RTTI_AIRCRAFTTYPE = 2,
    RTTI_ANIM = 3,
    RTTI_ANIMTYPE = 4,
    RTTI_BUILDING = 5,
    RTTI_BUILDINGTYPE = 6,
    RTTI_BULLET = 7,
    RTTI_BULLETTYPE = 8,
    RTTI_CELL = 9,  // cell targets only
    RTTI_FACTORY = 10,
    RTTI_HOUSE = 11,
    RTTI_HOUSETYPE = 12,
    RTTI_INFANTRY = 13,
    RTTI_INFANTRYTYPE = 14,
    RTTI_OVERLAY = 15,
    RTTI_OVERLAYTYPE = 16,
    RTTI_SMUDGE = 17,
    RTTI_SMUDGETYPE = 18,
    RTTI_TEAM = 20,
    RTTI_TEAMTYPE = 21,
    RTTI_TEMPLATE = 22,
    RTTI_TEMPLATETYPE = 23,
    RTTI_TERRAIN = 24,
    RTTI_TERRAINTYPE = 25,
    RTTI_TRIGGER = 26,
    RTTI_TRIGGERTYPE = 27,
    RTTI_UNIT = 28,
    RTTI_UNITTYPE = 29,
    RTTI_VESSEL = 30,
    RTTI_VESSELTYPE = 31,
    RTTI_COUNT = 32,
};

// The moving kinds: aircraft, infantry, vehicles and ships.
constexpr bool Is_Foot_Kind(RTTIType kind)
{
    return kind == RTTI_AIRCRAFT || kind == RTTI_INFANTRY || kind == RTTI_UNIT || kind == RTTI_VESSEL;
}
// The combat kinds: the moving kinds and buildings.
constexpr bool Is_Combat_Kind(RTTIType kind) { return kind == RTTI_BUILDING || Is_Foot_Kind(kind); }

// The answer of Can_Enter_Cell: larger is worse.
enum MoveResult : uint8_t {
    MOVE_OK = 0,        // free
    MOVE_CLOAK = 1,     // a cloaked enemy stands there
    MOVE_MOVING_BLOCK = 2,  // a moving friend, or the cell is reserved
    MOVE_DESTROYABLE = 3,   // an obstacle that can be destroyed
    MOVE_TEMP = 4,      // a friendly object stands there
    MOVE_NO = 5,        // never
};

// A house-type number 0..19 (houses/housetype.h); -1 for none.
using HousesType = int8_t;

// The house bits of all 20 house types.
constexpr uint32_t HOUSEF_ALL = 0xFFFFFu;

// The size of AbstractClass's saved record.
constexpr int ABSTRACT_RECORD_SIZE = 17;

class AbstractClass {
public:
    virtual ~AbstractClass()
    {
        IsActive = 0;
        Keep_Slot_Stores();
    }

    // The INI name; "" at this level.
    virtual const char* Name() const { return ""; }
    // The house-type number of the owner; -1 for none.
    virtual HousesType Owner() const { return -1; }
    // Prints the target number, coordinate and height (and the owner's name
    // when there is one) on the debug screen.
    virtual void Debug_Dump(DebugScreenClass* mono) const;
    virtual COORDINATE Center_Coord() const { return Coord; }
    virtual COORDINATE Target_Coord() const { return Coord; }
    // Whether the object may move into a cell (facing -1: any); free here.
    virtual MoveResult Can_Enter_Cell(CELL /*cell*/, int /*facing*/ = -1) const { return MOVE_OK; }
    virtual void Per_Tick_Logic() {}

    // The kind, read without a virtual call.
    RTTIType What_Am_I() const { return RTTI; }

    // The distance in leptons from the centre to the target's coordinate;
    // from a building's coordinate the half of its foundation is taken off
    // ((width + height) * 64, never below 0).
    int Distance_To_Target(uint32_t target) const;

    // The saved record: kind, ID, coordinate, height and the flag word.
    static constexpr int RecordSize = ABSTRACT_RECORD_SIZE;
    void Walk(RecordWalker& walker);

    RTTIType RTTI;
    int32_t ID;        // the slot in the class's heap
    COORDINATE Coord;  // -1 until the object is placed
    int32_t Height;    // leptons above the ground
    // Set while the heap slot holds a live object: the construction after
    // each class's allocation sets it and the destruction before its release
    // clears it, so a slot reached by index tells whether it is in use.
    uint32_t IsActive : 1;

protected:
    AbstractClass(RTTIType rtti, int32_t id) : RTTI(rtti), ID(id), Coord(0xFFFFFFFFu), Height(0), IsActive(1) {}
    // The load-time construction: the class chain and the kind, nothing
    // else; the loaded record fills the rest.
    AbstractClass(RTTIType rtti, NoInitClass) : RTTI(rtti) {}
};

class AbstractTypeClass {
public:
    virtual ~AbstractTypeClass() = default;

    // Where an object of the type stands when placed at a coordinate: the
    // coordinate itself here (types that fill whole cells snap it).
    virtual COORDINATE Placement_Coord(COORDINATE coord) const { return coord; }
    // The text number of the displayed name.
    virtual int Full_Name() const { return FullName; }
    // The houses that may own objects of the type.
    virtual uint32_t Owner_Mask() const { return HOUSEF_ALL; }

    RTTIType What_Am_I() const { return RTTI; }

    RTTIType RTTI;
    int32_t ID;         // the type number within its kind
    char IniName[24];   // at most 23 characters, always terminated
    int32_t FullName;   // text number of the displayed name

protected:
    AbstractTypeClass(RTTIType rtti, int32_t id, int32_t full_name, const char* ini_name);
};
