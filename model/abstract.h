// The roots of the two class families: AbstractClass under every game
// object (and the AI team), AbstractTypeClass under every type record. Both
// start with the kind code and the heap index, which is what target numbers
// and heap-index pointers are made from.
#pragma once

#include <cstdint>

#include "model/coord.h"
#include "model/heap.h"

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

class AbstractClass {
public:
    virtual ~AbstractClass()
    {
        IsActive = 0;
        Keep_Slot_Stores();
    }

    // The kind, read without a virtual call.
    RTTIType What_Am_I() const { return RTTI; }

    virtual COORDINATE Center_Coord() const { return Coord; }
    virtual COORDINATE Target_Coord() const { return Coord; }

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
};

class AbstractTypeClass {
public:
    virtual ~AbstractTypeClass() = default;

    RTTIType What_Am_I() const { return RTTI; }

    RTTIType RTTI;
    int32_t ID;         // the type number within its kind
    char IniName[24];   // at most 23 characters, always terminated
    int32_t FullName;   // text number of the displayed name

protected:
    AbstractTypeClass(RTTIType rtti, int32_t id, int32_t full_name, const char* ini_name);
};
