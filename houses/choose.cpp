// What a computer house builds next: one choice a factory kind, read by its
// factory buildings and taken back when they start building it.
#include "buildings/buildingtype.h"
#include "houses/house.h"
#include "model/techno.h"
#include "shell/gameassert.h"
#include "units/infantry.h"

int HouseClass::Chosen_Build_Type(RTTIType kind, bool kennel) const
{
    GAME_ASSERT(IsActive);
    switch (kind) {
        // A computer's airfield or helipad never builds on its own.
        case RTTI_AIRCRAFT:
        case RTTI_AIRCRAFTTYPE: return -1;
        case RTTI_BUILDING:
        case RTTI_BUILDINGTYPE: return BuildBuilding;
        case RTTI_UNIT:
        case RTTI_UNITTYPE: return BuildUnit;
        case RTTI_VESSEL:
        case RTTI_VESSELTYPE: return BuildVessel;
        case RTTI_INFANTRY:
        case RTTI_INFANTRYTYPE: {
            const InfantryTypeClass* type = InfantryTypeClass::Type_By_Index(BuildInfantry);
            if (type == nullptr || type->IsCanine != kennel) return -1;
            return BuildInfantry;
        }
        default: return -1;
    }
}

void HouseClass::Clear_Chosen_Build_Type(const TechnoClass* object)
{
    GAME_ASSERT(IsActive);
    if (object == nullptr) return;
    int8_t* choice = nullptr;
    switch (object->What_Am_I()) {
        case RTTI_AIRCRAFT: choice = &BuildAircraft; break;
        case RTTI_BUILDING: choice = &BuildBuilding; break;
        case RTTI_UNIT: choice = &BuildUnit; break;
        case RTTI_VESSEL: choice = &BuildVessel; break;
        case RTTI_INFANTRY: choice = &BuildInfantry; break;
        default: return;
    }
    // Only the object made from the choice takes it back.
    if (*choice == object->Type_Class().ID) *choice = -1;
}

BuildingTypeClass* HouseClass::Suggested_Building() const
{
    GAME_ASSERT(IsActive);
    return BuildingTypeClass::Type_By_Index(BuildBuilding);
}

// The choices themselves are made by nobody yet: every field stays as it is.
void HouseClass::Choose_Building() {}
void HouseClass::Choose_Unit() {}
void HouseClass::Choose_Vessel() {}
void HouseClass::Choose_Infantry() {}
void HouseClass::Choose_Aircraft() {}
