#include "units/aircraft.h"

AircraftTypeClass* AircraftTypeClass::Type_By_Index(int number)
{
    if (!AircraftTypes.Is_Allocated(number)) return nullptr;
    return AircraftTypes.Raw_Ptr(number);
}
