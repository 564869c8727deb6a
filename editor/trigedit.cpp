// The trigger type editor: one type's name, house, persistence, events and
// actions with their values.
#include "editor/editdlg.h"
#include "editor/mapedit.h"
#include "houses/trigtype.h"

bool TriggerTypeClass::Edit_Dialog() { return false; }
