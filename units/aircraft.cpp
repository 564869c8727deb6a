#include "units/aircraft.h"

#include "houses/house.h"
#include "model/saveload.h"
#include "model/names.h"
#include "shell/gameassert.h"
#include "shell/scenario.h"

namespace {

const AircraftTypeClass AircraftTypeTable[AIRCRAFT_COUNT] = {
    {0, "TRAN", 69},
    {1, "BADR", 400, true},
    {2, "U2", 415, true},
    {3, "MIG", 401, true},
    {4, "YAK", 402, true},
    {5, "HELI", 76},
    {6, "HIND", 77},
};

}  // namespace

int AircraftTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(AircraftTypeTable, name);
}

AircraftTypeClass* AircraftTypeClass::Type_By_Index(int number)
{
    if (!AircraftTypes.Is_Allocated(number)) return nullptr;
    return AircraftTypes.Raw_Ptr(number);
}

void AircraftTypeClass::Populate_Heap()
{
    for (const AircraftTypeClass& prototype : AircraftTypeTable) new AircraftTypeClass(prototype);
}

ObjectClass* AircraftTypeClass::Create_Object(HouseClass* house) const
{
    if (house == nullptr) return nullptr;
    return new AircraftClass(ID, house->Type_Number());
}

bool AircraftTypeClass::Create_At_Cell(CELL cell, HousesType house) const
{
    return Place_New_At_Cell(cell, house);
}

AircraftClass::AircraftClass(int type, int house) : FootClass(RTTI_AIRCRAFT, Aircraft.ID(this), house), Class(AircraftTypeClass::Type_By_Index(type))
{
    if (Class.Is_Valid()) Strength = int16_t(Class->MaxStrength);
    Track_New_Object(this);
}

AircraftClass::~AircraftClass()
{
    Track_Gone_Object(this);
}

const ObjectTypeClass& AircraftClass::Type_Class() const
{
    GAME_ASSERT(Class.Is_Valid());
    return *Class;
}

int AircraftClass::Landing_Facing() const
{
    GAME_ASSERT(Class.Is_Valid());
    switch (Class->ID) {
        case 0: return 0;  // "TRAN"
        case 1:            // "BADR"
        case 2:            // "U2"
        case 3:            // "MIG"
        case 4: return 64; // "YAK"
        default: return 32;
    }
}

void AircraftClass::Walk(RecordWalker& w)
{
    FootClass::Walk(w);
    w.Int("Class", Class.ID, 1, 0, AIRCRAFT_COUNT - 1);
}

void AircraftClass::Decode_Pointers()
{
    FootClass::Decode_Pointers();
    if (AircraftTypeClass::Type_By_Index(Class.ID) == nullptr) Decode_Failed("Class", Build_Target(RTTI_AIRCRAFTTYPE, uint32_t(Class.ID)));
}
