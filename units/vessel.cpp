#include "units/vessel.h"

VesselTypeClass* VesselTypeClass::Type_By_Index(int number)
{
    if (!VesselTypes.Is_Allocated(number)) return nullptr;
    return VesselTypes.Raw_Ptr(number);
}
