#include "units/infantry.h"

InfantryTypeClass* InfantryTypeClass::Type_By_Index(int number)
{
    if (!InfantryTypes.Is_Allocated(number)) return nullptr;
    return InfantryTypes.Raw_Ptr(number);
}
