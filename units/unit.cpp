#include "units/unit.h"

#include "houses/house.h"
#include "model/saveload.h"
#include "model/names.h"
#include "shell/gameassert.h"
#include "shell/scenario.h"

namespace {

const UnitTypeClass UnitTypeTable[UNIT_COUNT] = {
    {0, "4TNK", 66}, {1, "3TNK", 64}, {2, "2TNK", 65},  {3, "1TNK", 63},  {4, "APC", 78},
    {5, "MNLY", 429}, {6, "JEEP", 68}, {7, "HARV", 70}, {8, "ARTY", 71},  {9, "MRJ", 364},
    {10, "MGG", 395}, {11, "MCV", 125}, {12, "V2RL", 426}, {13, "TRUK", 422},
};

}  // namespace

int UnitTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(UnitTypeTable, name);
}

UnitTypeClass* UnitTypeClass::Type_By_Index(int number)
{
    if (!UnitTypes.Is_Allocated(number)) return nullptr;
    return UnitTypes.Raw_Ptr(number);
}

void UnitTypeClass::Populate_Heap()
{
    for (const UnitTypeClass& prototype : UnitTypeTable) new UnitTypeClass(prototype);
}

ObjectClass* UnitTypeClass::Create_Object(HouseClass* house) const
{
    if (house == nullptr) return nullptr;
    return new UnitClass(ID, house->Type_Number());
}

bool UnitTypeClass::Create_At_Cell(CELL cell, HousesType house) const
{
    return Place_New_At_Cell(cell, house);
}

int UnitTypeClass::Pip_Count() const
{
    if (ID == UNIT_HARVESTER) return 7;
    if (ID == UNIT_MINELAYER) return MaxAmmo;
    return Passenger_Capacity();
}

UnitClass::UnitClass(int type, int house) : DriveClass(RTTI_UNIT, Units.ID(this), house), Class(UnitTypeClass::Type_By_Index(type))
{
    if (Class.Is_Valid()) Strength = int16_t(Class->MaxStrength);
    Track_New_Object(this);
}

UnitClass::~UnitClass()
{
    Track_Gone_Object(this);
}

bool UnitClass::Start_Driver(COORDINATE& coord)
{
    GAME_ASSERT(IsActive);
    if (!DriveClass::Start_Driver(coord)) return false;
    Mark_Track(StepCoord, true);
    return true;
}

int UnitClass::Pip_Fill_Count() const
{
    const UnitTypeClass& type = *Class;
    if (type.Passenger_Capacity() > 0) return Cargo.How_Many();
    if (type.ID == UNIT_MINELAYER && Ammo > 0 && type.MaxAmmo > 0) {
        int count = type.Pip_Count();
        int ratio = int(int64_t(Ammo) * 256 / type.MaxAmmo);
        int fill = int((int64_t(count) * ratio + 128) >> 8);
        return fill < 1 ? 1 : fill;
    }
    if (type.ID == UNIT_HARVESTER) return (GoldBails + GemBails) / 4;
    return 0;
}

const ObjectTypeClass& UnitClass::Type_Class() const
{
    GAME_ASSERT(Class.Is_Valid());
    return *Class;
}

void UnitClass::Walk(RecordWalker& w)
{
    DriveClass::Walk(w);
    w.Int("Class", Class.ID, 1, 0, UNIT_COUNT - 1);
}

void UnitClass::Decode_Pointers()
{
    DriveClass::Decode_Pointers();
    if (UnitTypeClass::Type_By_Index(Class.ID) == nullptr) Decode_Failed("Class", Build_Target(RTTI_UNITTYPE, uint32_t(Class.ID)));
}
