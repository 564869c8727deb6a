#include "houses/trigger.h"

bool TriggerClass::Check_And_Fire(TriggerEventKind, ObjectClass*, CELL, bool) { return false; }

void TriggerClass::Walk(RecordWalker& w)
{
    w.Int("RTTI", RTTI, 1);
    w.Int("ID", ID, 4);
    w.Bits("IsActive", [&] { return IsActive; }, [&](uint32_t v) { IsActive = v; }, 4);
    w.Int("AttachCount", AttachCount, 4, 0, 0x7FFFFFFF);
    w.Int("Cell", Cell, 2, 0, MAP_CELL_TOTAL - 1);
}
