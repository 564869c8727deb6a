/*
 * Keeps a transport's passengers as a chain through their own Next links, and turns combat objects
 * into carry-over records and back. Attaching and detaching both work at the front of the hold, so
 * the last chain in is the first out, and both keep Quantity in step with the chain. A loaded hold
 * needs Decode_Pointers before its chain can be followed, and Is_Chain_Sound only makes sense once
 * the passengers' own links are decoded too.
 */
#include "model/cargo.h"

#include "buildings/building.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/mono.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "units/vessel.h"
#include "model/object.h"
#include "model/saveload.h"
#include "model/techno.h"

void CargoClass::Attach_Chain(ObjectClass* object)
{
    if (object == nullptr) return;
    // Each incoming link is compared with each passenger before anything changes, so a refused
    // chain leaves both the hold and the objects as they were.
    for (ObjectClass* link = object; link != nullptr; link = link->Next) {
        for (ObjectClass* inside = CargoHold; inside != nullptr; inside = inside->Next) {
            if (inside == link) return;
        }
    }

    object->Limbo();
    ObjectClass* last = object;
    while (last->Next != nullptr) last = last->Next;
    // The old hold goes behind the last newcomer: attaching A, B to a hold of C gives A, B, C.
    last->Next = CargoHold;
    CargoHold = object;

    int count = 0;
    for (ObjectClass* link = CargoHold; link != nullptr; link = link->Next) ++count;
    Quantity = uint8_t(count);
}

ObjectClass* CargoClass::Detach_First()
{
    ObjectClass* first = CargoHold;
    if (first == nullptr) return nullptr;
    CargoHold = first->Next;
    // Without this the passenger would still lead to those left inside, and attaching it elsewhere
    // would try to bring them along.
    first->Next = nullptr;
    if (Quantity > 0) --Quantity;
    return first;
}

void CargoClass::Debug_Dump(DebugScreenClass* mono) const
{
    if (Quantity == 0) return;
    mono->Set_Cursor(63, 3);
    // The target number stands for the address: it is what names an object
    // here.
    mono->Printf("(%d)%04X", int(Quantity), unsigned(As_Target(CargoHold) & 0xFFFF));
}

void CargoClass::Walk(RecordWalker& w)
{
    w.Int("Cargo.Quantity", Quantity, 1);
    w.Pointer("Cargo.CargoHold", CargoHold);
}

void CargoClass::Decode_Pointers()
{
    Decode_Pointer("Cargo.CargoHold", CargoHold, &As_Techno);
}

bool CargoClass::Is_Chain_Sound() const
{
    int count = 0;
    for (ObjectClass* link = CargoHold; link != nullptr; link = link->Next) {
        // Stopping at the first link beyond Quantity also ends the walk on a chain that loops:
        // with a Quantity of 3 the fourth link answers false.
        if (++count > Quantity) return false;
    }
    return count == Quantity;
}

CarryoverClass::CarryoverClass(TechnoClass* object) : RTTI(RTTI_NONE), Type(0), Cell(0), Strength(0), House(-1)
{
    if (object == nullptr) return;
    RTTI = object->What_Am_I();
    Type = int8_t(object->Type_Class().ID);
    Cell = Cell_Of_Coord(object->Coord);
    Strength = object->Strength;
    House = int8_t(object->Owner());
}

namespace {

// The number of types of a kind that a record may name; 0 for a kind that
// is never carried over.
int Carryover_Type_Count(RTTIType kind)
{
    switch (kind) {
        case RTTI_BUILDING: return BUILDING_COUNT;
        case RTTI_INFANTRY: return INFANTRY_COUNT;
        case RTTI_UNIT: return UNIT_COUNT;
        case RTTI_VESSEL: return VESSEL_COUNT;
        default: return 0;
    }
}

}  // namespace

int CarryoverClass::Create_Object() const
{
    // The house must exist in the current game, not just be a valid number, before an object is
    // built for it.
    if (House < 0 || House >= HOUSE_COUNT || HouseClass::Find_By_Type(House) == nullptr) return 0;
    if (Cell < 0 || Cell >= MAP_CELL_TOTAL) return 0;

    TechnoClass* object = nullptr;
    switch (RTTI) {
        case RTTI_BUILDING:
            // The type number is looked up before the constructor runs; an unknown one leaves
            // object null and the function returns below.
            if (BuildingTypeClass::Type_By_Index(Type) != nullptr) object = new BuildingClass(Type, House);
            break;
        case RTTI_INFANTRY:
            if (InfantryTypeClass::Type_By_Index(Type) != nullptr) object = new InfantryClass(Type, House);
            break;
        case RTTI_UNIT:
            if (UnitTypeClass::Type_By_Index(Type) != nullptr) object = new UnitClass(Type, House);
            break;
        case RTTI_VESSEL:
            if (VesselTypeClass::Type_By_Index(Type) != nullptr) object = new VesselClass(Type, House);
            break;
        default: break;
    }
    if (object == nullptr) return 0;

    // The low 16 bits, as the object holds them, kept to a living strength
    // within the type's full one: a record read from a file may hold any
    // value, and a strength of 0 would leave an object neither alive nor
    // destroyed.
    int strength = int16_t(uint16_t(Strength & 0xFFFF));
    // A recorded 70000 has become 4464 by here and 65535 has become -1, which ends as 1. A full
    // strength of 0 or less sets no upper limit.
    int full = object->Techno_Type_Class().MaxStrength;
    if (full > 0 && strength > full) strength = full;
    if (strength < 1) strength = 1;
    object->Strength = int16_t(strength);
    object->Unlimbo(Cell_Center_Coord(Cell), 0);
    return 0;
}

void CarryoverClass::Walk(RecordWalker& w)
{
    // One local stands in for all three words: zeros go out, and whatever is read is dropped.
    // These 12 bytes and the 9 of the fields make up the 21 of the record.
    uint32_t none = 0;
    w.Int("(next)", none, 4);
    w.Int("(prev)", none, 4);
    w.Int("(table)", none, 4);
    w.Int("RTTI", RTTI, 1);
    if (w.Is_Reading() && RTTI != RTTI_NONE && Carryover_Type_Count(RTTI) == 0) w.Fail("carried-over kind out of range");
    // RTTI has to be walked first because it sets the range for Type. An empty record has a count
    // of 0 and gets the range 0 to 0, which its Type of 0 fits.
    int count = Carryover_Type_Count(RTTI);
    w.Int("Type", Type, 1, 0, count > 0 ? count - 1 : 0);
    w.Int("Cell", Cell, 2, 0, MAP_CELL_TOTAL - 1);
    w.Int("Strength", Strength, 4);
    w.Int("House", House, 1, -1, HOUSE_COUNT - 1);
}
