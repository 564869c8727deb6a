#include "units/vessel.h"

#include "houses/house.h"
#include "model/saveload.h"
#include "model/names.h"
#include "shell/gameassert.h"
#include "shell/scenario.h"

namespace {

const VesselTypeClass VesselTypeTable[VESSEL_COUNT] = {
    {0, "SS", 379},
    {1, "DD", 380},
    {2, "CA", 381},
    {3, "LST", 382},
    {4, "PT", 383},
};

}  // namespace

int VesselTypeClass::Type_From_Name(const char* name)
{
    return Table_Index_By_Name(VesselTypeTable, name);
}

VesselTypeClass* VesselTypeClass::Type_By_Index(int number)
{
    if (!VesselTypes.Is_Allocated(number)) return nullptr;
    return VesselTypes.Raw_Ptr(number);
}

void VesselTypeClass::Populate_Heap()
{
    for (const VesselTypeClass& prototype : VesselTypeTable) new VesselTypeClass(prototype);
}

ObjectClass* VesselTypeClass::Create_Object(HouseClass* house) const
{
    if (house == nullptr) return nullptr;
    return new VesselClass(ID, house->Type_Number());
}

bool VesselTypeClass::Create_At_Cell(CELL cell, HousesType house) const
{
    return Place_New_At_Cell(cell, house);
}

VesselClass::VesselClass(int type, int house) : DriveClass(RTTI_VESSEL, Vessels.ID(this), house), Class(VesselTypeClass::Type_By_Index(type))
{
    if (Class.Is_Valid()) Strength = int16_t(Class->MaxStrength);
    Track_New_Object(this);
}

VesselClass::~VesselClass()
{
    Track_Gone_Object(this);
}

bool VesselClass::Start_Driver(COORDINATE& coord)
{
    GAME_ASSERT(IsActive);
    if (!DriveClass::Start_Driver(coord)) return false;
    Mark_Track(StepCoord, true);
    return true;
}

const ObjectTypeClass& VesselClass::Type_Class() const
{
    GAME_ASSERT(Class.Is_Valid());
    return *Class;
}

void VesselClass::Walk(RecordWalker& w)
{
    DriveClass::Walk(w);
    w.Int("Class", Class.ID, 1, 0, VESSEL_COUNT - 1);
    w.Bits(
        "VesselFlags", [&] { return uint32_t(IsToRepair) | uint32_t(IsSelfRepairing) << 1; },
        [&](uint32_t v) {
            IsToRepair = v & 1;
            IsSelfRepairing = (v >> 1) & 1;
        },
        1);
}

void VesselClass::Decode_Pointers()
{
    DriveClass::Decode_Pointers();
    if (VesselTypeClass::Type_By_Index(Class.ID) == nullptr) Decode_Failed("Class", Build_Target(RTTI_VESSELTYPE, uint32_t(Class.ID)));
}
