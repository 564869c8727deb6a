#include "units/infantry.h"

#include "houses/house.h"
#include "model/saveload.h"
#include "model/names.h"
#include "shell/gameassert.h"
#include "shell/scenario.h"

namespace {

const InfantryTypeClass InfantryTypeTable[INFANTRY_COUNT] = {
    {0, "E1", 72},
    {1, "E2", 73},
    {2, "E3", 74},
    {3, "E4", 75},
    {4, "E6", 288},
    {5, "E7", 407},
    {6, "SPY", 289},
    {7, "THF", 363},
    {8, "MEDI", 404},
    {9, "GNRL", 406},
    {10, "DOG", 416, true},
    {11, "C1", 161, false, true},
    {12, "C2", 162, false, true},
    {13, "C3", 163, false, true},
    {14, "C4", 164, false, true},
    {15, "C5", 165, false, true},
    {16, "C6", 166, false, true},
    {17, "C7", 167, false, true},
    {18, "C8", 168, false, true},
    {19, "C9", 169, false, true},
    {20, "C10", 300, false, true},
    {21, "QUELMARK", 170, false, true},
    {22, "MARNOT", 308, false, true},
    {23, "ORBE", 323, false, true},
};

}  // namespace

int InfantryTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(InfantryTypeTable, name);
}

InfantryTypeClass* InfantryTypeClass::Type_By_Index(int number)
{
    if (!InfantryTypes.Is_Allocated(number)) return nullptr;
    return InfantryTypes.Raw_Ptr(number);
}

void InfantryTypeClass::Populate_Heap()
{
    for (const InfantryTypeClass& prototype : InfantryTypeTable) new InfantryTypeClass(prototype);
}

ObjectClass* InfantryTypeClass::Create_Object(HouseClass* house) const
{
    if (house == nullptr) return nullptr;
    return new InfantryClass(ID, house->Type_Number());
}

bool InfantryTypeClass::Create_At_Cell(CELL cell, HousesType house) const
{
    return Place_New_At_Cell(cell, house);
}

InfantryClass::InfantryClass(int type, int house) : FootClass(RTTI_INFANTRY, Infantry.ID(this), house), Class(InfantryTypeClass::Type_By_Index(type))
{
    if (Class.Is_Valid()) Strength = int16_t(Class->MaxStrength);
    Track_New_Object(this);
}

InfantryClass::~InfantryClass()
{
    Track_Gone_Object(this);
}

const ObjectTypeClass& InfantryClass::Type_Class() const
{
    GAME_ASSERT(Class.Is_Valid());
    return *Class;
}

void InfantryClass::Walk(RecordWalker& w)
{
    FootClass::Walk(w);
    w.Int("Class", Class.ID, 1, 0, INFANTRY_COUNT - 1);
    w.Bits("Flags", [&] { return uint32_t(IsCrewSurvivor); }, [&](uint32_t v) { IsCrewSurvivor = v & 1; }, 4);
}

void InfantryClass::Set_Crew_Survivor(bool on)
{
    if (bool(IsCrewSurvivor) == on) return;
    Track_Gone_Object(this);
    IsCrewSurvivor = on;
    Track_New_Object(this);
}

void InfantryClass::Decode_Pointers()
{
    FootClass::Decode_Pointers();
    if (InfantryTypeClass::Type_By_Index(Class.ID) == nullptr) Decode_Failed("Class", Build_Target(RTTI_INFANTRYTYPE, uint32_t(Class.ID)));
}
