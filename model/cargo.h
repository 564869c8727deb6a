// The hold of a transport: a count and the chain of objects inside.
// Passengers are chained through their next-object link (the link that
// chains a cell's occupiers: a passenger is in limbo and in no cell).
#pragma once

#include <cstdint>

#include "model/abstract.h"
#include "model/coord.h"
#include "ui/link.h"

class DebugScreenClass;
class ObjectClass;
class RecordWalker;
class TechnoClass;

class CargoClass {
public:
    CargoClass() : Quantity(0), CargoHold(nullptr) {}

    int How_Many() const { return Quantity; }
    bool Is_Something_Attached() const { return CargoHold != nullptr; }
    ObjectClass* First_Object() const { return CargoHold; }

    // Takes the object off the map and puts it, with any objects chained
    // behind it, at the front of the hold. Nothing for null, and nothing for
    // a chain that holds a passenger already inside (it would close the
    // chain into a loop).
    void Attach_Chain(ObjectClass* object);
    // Takes the first passenger out; null for an empty hold.
    ObjectClass* Detach_First();

    // "(count)first" at column 63, row 3; nothing for an empty hold.
    void Debug_Dump(DebugScreenClass* mono) const;

    // The count and the first passenger's target number.
    void Walk(RecordWalker& w);
    // Turns the first passenger read from a saved record back into its
    // object (a live combat object, else the load is refused).
    void Decode_Pointers();
    // After every object's links are decoded: the chain holds exactly the
    // count of passengers and ends.
    bool Is_Chain_Sound() const;

    uint8_t Quantity;
    ObjectClass* CargoHold;  // the first passenger
};

// The record of one object that survives a won campaign mission and comes
// back in the next one: its kind, type, cell, strength and house. The
// scenario keeps the records in a list (the nodes' links) that saved games
// store.
class CarryoverClass : public LinkClass {
public:
    // An empty record (kind 0, house none), or the record of a building,
    // infantry, vehicle or ship.
    explicit CarryoverClass(TechnoClass* object = nullptr);

    // Makes the object again for its house, at the centre of its cell with
    // facing 0 and the recorded strength. Nothing for a record whose kind,
    // type, house or cell names nothing; an object that cannot be placed
    // stays in limbo. Answers 0.
    int Create_Object() const;

    // The 21 bytes of the saved record: the two links and the table of
    // operations (written 0, read and ignored), then the fields.
    void Walk(RecordWalker& w);

    RTTIType RTTI;   // building, infantry, unit, vessel; none when empty
    int8_t Type;     // type number within the kind
    CELL Cell;
    int32_t Strength;
    int8_t House;    // house type number, -1 when empty
};
