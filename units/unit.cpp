#include "units/unit.h"

UnitTypeClass* UnitTypeClass::Type_By_Index(int number)
{
    if (!UnitTypes.Is_Allocated(number)) return nullptr;
    return UnitTypes.Raw_Ptr(number);
}
