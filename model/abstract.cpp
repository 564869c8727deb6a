/*
 * Holds the shared behaviour of the two class roots: the debug printout, the saved base fields,
 * the name copy of a type record and the distance to a target. Walk gives each field a name and a
 * byte width, and the RecordWalker handed in carries out the transfer.
 */
#include "model/abstract.h"

#include <cstdio>
#include <string>

#include "buildings/building.h"
#include "houses/housetype.h"
#include "library/mono.h"
#include "model/saveload.h"
#include "model/target.h"
#include "shell/textstring.h"

// AbstractClass --------------------------------------------------------------

void AbstractClass::Debug_Dump(DebugScreenClass* mono) const
{
    mono->Set_Cursor(1, 1);
    mono->Printf("%08X", unsigned(Build_Target(RTTI, uint32_t(ID))));
    mono->Set_Cursor(10, 1);
    mono->Printf("%08X", unsigned(Coord));
    mono->Set_Cursor(19, 1);
    mono->Printf("%3d", int(Height));
    HousesType owner = Owner();
    const HouseTypeClass* house = owner < 0 ? nullptr : HouseTypeClass::By_Index(owner);
    if (house != nullptr) {
        mono->Set_Cursor(23, 1);
        mono->Printf("%-18s", Text_String(house->Full_Name()));
    }
}

void AbstractClass::Walk(RecordWalker& w)
{
    // The loader compares kind and ID with the slot they were read into.
    w.Int("RTTI", RTTI, 1);
    w.Int("ID", ID, 4);
    w.Int("Coord", Coord, 4);
    w.Int("Height", Height, 4);
    // A bit-field cannot be bound to a reference, so the flag goes through a getter and a setter
    // as a 4-byte word. The sizes here add up to ABSTRACT_RECORD_SIZE, 17.
    w.Bits("IsActive", [&] { return uint32_t(IsActive); }, [&](uint32_t v) { IsActive = v & 1; }, 4);
}

// AbstractTypeClass ----------------------------------------------------------

AbstractTypeClass::AbstractTypeClass(RTTIType rtti, int32_t id, int32_t full_name, const char* ini_name)
    : RTTI(rtti), ID(id), IniName(), FullName(full_name)
{
    // A longer name is cut to 23 characters; with null the array keeps the zeros from IniName().
    if (ini_name != nullptr) std::snprintf(IniName, sizeof(IniName), "%s", ini_name);
}

int AbstractClass::Distance_To_Target(uint32_t target) const
{
    int distance = Distance_Between(Center_Coord(), As_Coord(target));
    BuildingClass* building = As_Building(target);
    if (building != nullptr) {
        const BuildingTypeClass& type = static_cast<const BuildingTypeClass&>(building->Type_Class());
        // A 3 by 2 building takes off 320 leptons, so a distance of 300 ends as 0.
        distance -= (type.Width() + type.Height()) * 64;
        if (distance < 0) distance = 0;
    }
    return distance;
}
