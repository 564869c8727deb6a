#include "houses/trigtype.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/names.h"

namespace {

// The trigger types that exist, in creation order.
std::vector<TriggerTypeClass*>& Live_Trigger_Types()
{
    static std::vector<TriggerTypeClass*> live;
    return live;
}

}  // namespace

TriggerTypeClass::TriggerTypeClass(const char* name)
{
    std::snprintf(IniName, sizeof(IniName), "%s", name ? name : "");
    Live_Trigger_Types().push_back(this);
}

TriggerTypeClass::~TriggerTypeClass()
{
    auto& live = Live_Trigger_Types();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

TriggerTypeClass* TriggerTypeClass::By_Name(const char* name)
{
    for (TriggerTypeClass* type : Live_Trigger_Types()) {
        if (Same_Name(type->IniName, name)) {
            return type;
        }
    }
    return nullptr;
}
