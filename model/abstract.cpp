#include "model/abstract.h"

#include <cstring>

AbstractTypeClass::AbstractTypeClass(RTTIType rtti, int32_t id, int32_t full_name, const char* ini_name)
    : RTTI(rtti), ID(id), IniName(), FullName(full_name)
{
    if (ini_name != nullptr) std::strncpy(IniName, ini_name, sizeof(IniName));
    IniName[sizeof(IniName) - 1] = '\0';
}
