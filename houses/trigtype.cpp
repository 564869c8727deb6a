#include "houses/trigtype.h"

#include "model/names.h"

TriggerTypeClass* TriggerTypeClass::By_Name(const char* name)
{
    for (int i = 0; i < TriggerTypes.Count(); i++) {
        TriggerTypeClass* type = TriggerTypes.Active_Ptr(i);
        if (Same_Name(type->IniName, name)) {
            return type;
        }
    }
    return nullptr;
}
