#include "houses/trigger.h"

#include "houses/detach.h"

#include "houses/trigtype.h"
#include "model/saveload.h"

TriggerClass::~TriggerClass()
{
    Detach_From_All(As_Target());
    IsActive = 0;
    Keep_Slot_Stores();
}

bool TriggerClass::Check_And_Fire(TriggerEventKind, ObjectClass*, CELL, bool) { return false; }

void TriggerClass::Walk(RecordWalker& w)
{
    w.Int("RTTI", RTTI, 1);
    w.Int("ID", ID, 4);
    w.Bits("IsActive", [&] { return IsActive; }, [&](uint32_t v) { IsActive = v; }, 4);
    w.Int("AttachCount", AttachCount, 4, 0, 0x7FFFFFFF);
    w.Int("Cell", Cell, 2, 0, MAP_CELL_TOTAL - 1);
    w.Int("Class", Class, 4, -1, TriggerTypes.Length() - 1);
}

TriggerClass* TriggerClass::Instance_Of(TriggerTypeClass* type)
{
    if (type == nullptr) return nullptr;
    for (int i = 0; i < Triggers.Count(); i++) {
        TriggerClass* trigger = Triggers.Active_Ptr(i);
        if (trigger->IsActive && trigger->Class == type->ID) return trigger;
    }
    TriggerClass* trigger = new TriggerClass();
    if (trigger != nullptr) trigger->Class = type->ID;
    return trigger;
}

TriggerTypeClass* TriggerClass::Class_Of() const
{
    if (Class < 0 || !TriggerTypes.Is_Allocated(Class)) return nullptr;
    TriggerTypeClass* type = TriggerTypes.Raw_Ptr(Class);
    return type->IsActive ? type : nullptr;
}
