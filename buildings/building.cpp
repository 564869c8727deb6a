#include "buildings/building.h"

#include "houses/house.h"
#include "model/saveload.h"
#include "shell/gameassert.h"

BuildingClass::BuildingClass(int type, int house)
    : TechnoClass(RTTI_BUILDING, Buildings.ID(this), house), Class(BuildingTypeClass::Type_By_Index(type))
{
    if (Class.Is_Valid()) Strength = int16_t(Class->MaxStrength);
    Track_New_Object(this);
}

BuildingClass::~BuildingClass()
{
    Track_Gone_Object(this);
}

const ObjectTypeClass& BuildingClass::Type_Class() const
{
    GAME_ASSERT(Class.Is_Valid());
    return *Class;
}

void BuildingClass::Death_Announcement(const TechnoClass*) const
{
    GAME_ASSERT(IsActive);
}

void BuildingClass::Walk(RecordWalker& w)
{
    TechnoClass::Walk(w);
    w.Int("Class", Class.ID, 1, 0, BUILDING_COUNT - 1);
}

void BuildingClass::Decode_Pointers()
{
    TechnoClass::Decode_Pointers();
    if (BuildingTypeClass::Type_By_Index(Class.ID) == nullptr) Decode_Failed("Class", Build_Target(RTTI_BUILDINGTYPE, uint32_t(Class.ID)));
}
