#include "buildings/building.h"

#include <cstring>

#include "houses/house.h"
#include "model/saveload.h"
#include "shell/gameassert.h"
#include "shell/speech.h"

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

bool BuildingClass::Toggle_Primary()
{
    GAME_ASSERT(IsActive);
    if (IsPrimary) {
        IsPrimary = 0;
    } else if (Class.Is_Valid()) {
        // The kennel and the barracks both make infantry, yet each is the
        // primary one of its own sort.
        auto is_kennel = [](const BuildingClass* b) {
            return b->Class.Is_Valid() && std::strcmp(b->Class->Name(), "KENN") == 0;
        };
        for (int i = 0; i < Buildings.Count(); ++i) {
            BuildingClass* other = Buildings.Active_Ptr(i);
            if (other == this || other->IsInLimbo || !other->Class.Is_Valid()) continue;
            if (other->House.ID != House.ID || other->Class->ProductKind != Class->ProductKind) continue;
            if (Class->ProductKind == RTTI_INFANTRYTYPE && is_kennel(other) != is_kennel(this)) continue;
            other->IsPrimary = 0;
        }
        IsPrimary = 1;
        if (House == PlayerPtr && PlayerPtr != nullptr) Speak(18);  // "PRIBLDG1"
    }
    Mark_On_Map(MARK_REDRAW);
    return IsPrimary;
}
