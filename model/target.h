// Target numbers: the one 32-bit number by which the game names a thing it
// must find again later (an object, a type, a team, a trigger, a map cell
// or a point). Every reference that an object keeps, that a command event
// carries between machines or that a saved game stores is a target number.
//
// The top byte is the kind (the RTTI code), the low 24 bits the heap ID, the
// type number, or one of the two cell forms:
//   plain cell: bits 0-15 the cell number (bits 16-23 zero);
//   fine point: bits 12-23 y and bits 0-11 x, in sixteenths of a cell.
// Nothing in the number tells the two cell forms apart: each producer and
// each consumer uses one of them, and they must never be mixed.
//
// Target numbers arrive from peers and from saved games, so every decoder
// checks the kind, the ID against its heap (a slot in use, holding a record
// of that kind) and a cell against the map, and answers none (null, or
// coordinate 0) for a bad one. On sound data this changes nothing: every
// holder forgets a thing when it leaves the game.
#pragma once

#include <cstdint>

#include "model/abstract.h"
#include "model/coord.h"

using TARGET = uint32_t;

constexpr TARGET TARGET_NONE = 0;

constexpr RTTIType Target_Kind(TARGET target) { return RTTIType(target >> 24); }
constexpr uint32_t Target_Value(TARGET target) { return target & 0xFFFFFFu; }
constexpr TARGET Build_Target(RTTIType kind, uint32_t value) { return (TARGET(kind) << 24) | (value & 0xFFFFFFu); }

class AircraftClass;
class AnimClass;
class BuildingClass;
class BulletClass;
class CellClass;
class InfantryClass;
class ObjectClass;
class TeamClass;
class TeamTypeClass;
class TechnoClass;
class TechnoTypeClass;
class TriggerClass;
class TriggerTypeClass;
class UnitClass;
class VesselClass;

template <class T>
class NamedPointer;

// The target of any record that starts with a kind and an ID (objects,
// types, houses, triggers); none for no record.
template <class Record>
TARGET As_Target(const Record* record)
{
    if (record == nullptr) return TARGET_NONE;
    return Build_Target(record->RTTI, uint32_t(record->ID));
}
template <class Record>
TARGET As_Target(const NamedPointer<Record>& pointer)
{
    return As_Target(pointer.Get());
}

// The plain cell target of a cell record; none for no cell.
TARGET Cell_Object_As_Target(const CellClass* cell);
// The fine point target of a cell's centre.
TARGET Cell_As_Target(CELL cell);
// The fine point target of a coordinate: the point kept to 16 leptons.
TARGET Fine_Coord_As_Target(COORDINATE coord);

inline void Target_Copy(TARGET& target, uint32_t raw) { target = raw; }

// The target numbers some object's reference field may hold (the fields a
// departing thing's walk reads: what an object fights, guards, heads for,
// queues or keeps for later, its radio contact, who planted a building's
// charge and the animation its launch follows, a shot's target and firer,
// what an animation rides on). A thing that leaves the game and is named by
// none of them is held by no object, so the objects need no walk to forget
// it. A number is noted on every store into such a field (TargetField),
// loaded ones included; a departure takes its note back and the walk notes
// it again for every object that keeps it (a number left in a field after
// its thing went still names the slot's next thing).
void Note_Named(TARGET target);
void Unnote_Named(TARGET target);
// False only for a number no such field holds.
bool Was_Named(TARGET target);
// Forgets every note; only while no object exists.
void Forget_Named();

// A reference field whose stores are noted (above). Reads as its number.
class TargetField {
public:
    TargetField() = default;
    explicit TargetField(TARGET value) : Value(value) { Note_Named(value); }
    TargetField(const TargetField& other) : Value(other.Value) { Note_Named(Value); }
    TargetField& operator=(TARGET value)
    {
        Value = value;
        Note_Named(value);
        return *this;
    }
    TargetField& operator=(const TargetField& other) { return *this = other.Value; }
    operator TARGET() const { return Value; }

private:
    TARGET Value = TARGET_NONE;
};
static_assert(sizeof(TargetField) == sizeof(TARGET));

// A pointer field to a thing with a kind and an ID whose stores are noted
// the same way. Reads as the pointer.
template <class T>
class NamedPointer {
public:
    NamedPointer() = default;
    explicit NamedPointer(T* pointer) : Pointer(pointer) { Note(); }
    NamedPointer(const NamedPointer& other) : Pointer(other.Pointer) { Note(); }
    NamedPointer& operator=(T* pointer)
    {
        Pointer = pointer;
        Note();
        return *this;
    }
    NamedPointer& operator=(const NamedPointer& other) { return *this = other.Pointer; }
    operator T*() const { return Pointer; }
    T* operator->() const { return Pointer; }
    T* Get() const { return Pointer; }
    // The bare pointer, for a saved game's reading, which leaves a target
    // number in its place until the decode pass stores the pointer through
    // operator=.
    T*& Unnoted() { return Pointer; }

private:
    void Note() const
    {
        if (Pointer != nullptr) Note_Named(Build_Target(Pointer->RTTI, uint32_t(Pointer->ID)));
    }
    T* Pointer = nullptr;
};

AircraftClass* As_Aircraft(TARGET target);
AnimClass* As_Anim(TARGET target);
BuildingClass* As_Building(TARGET target);
BulletClass* As_Bullet(TARGET target);
InfantryClass* As_Infantry(TARGET target);
TeamClass* As_Team(TARGET target);
TeamTypeClass* As_TeamType(TARGET target);
TriggerClass* As_Trigger(TARGET target);
TriggerTypeClass* As_TriggerType(TARGET target);
UnitClass* As_Unit(TARGET target);
VesselClass* As_Vessel(TARGET target);

// The map object a target names: aircraft, animation, building, projectile,
// infantry, terrain object, vehicle or ship (not overlays, smudges, tiles).
ObjectClass* As_Object(TARGET target);
// The combat object a target names: the object of As_Object when its own
// kind byte says it is an aircraft, building, infantry, vehicle or ship.
TechnoClass* As_Techno(TARGET target);

// The same for a target stored in a packed record (the data bytes of a
// command event), read in place from four little-endian bytes that need not
// be aligned. The object form also gives overlays and smudges; the combat
// form goes by the target's kind alone.
ObjectClass* Packed_As_Object(const void* packed);
TechnoClass* Packed_As_Techno(const void* packed);

// The aircraft, building, infantry, vehicle or ship type whose number is the
// low 8 bits of the ID (read as a signed byte).
const TechnoTypeClass* As_TechnoType(TARGET target);

// The map cell of a plain cell target (the cell number in bits 0-15).
CellClass* As_Cell(TARGET target);

// The coordinate of a target: 0 for none; for a cell target the fine point
// (the centre of its 16-lepton square); for an object its Target_Coord.
COORDINATE As_Coord(TARGET target);
// The coordinate a mover heads for: for a cell target the centre of the
// plain cell; for an object its Docking_Coord; 0 for none.
COORDINATE As_Move_Coord(TARGET target);
// The cell of As_Coord. None gives cell 0, not -1: callers test the target.
CELL As_Cell_Number(TARGET target);
// The lepton distance between the coordinates of two targets.
int Target_Distance(TARGET target1, TARGET target2);
