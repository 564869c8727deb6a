#include "houses/trigger.h"

bool TriggerClass::Check_And_Fire(TriggerEventKind, ObjectClass*, CELL, bool) { return false; }
