// The team type editor: the list of team types, the dialog over one type
// and the grid of its member types.
#include "editor/editdlg.h"
#include "editor/mapedit.h"
#include "houses/teamtype.h"

int MapEditorClass::Team_List_Dialog() { return 0; }
void MapEditorClass::Team_List_Loop() {}
bool TeamTypeClass::Edit_Dialog() { return false; }
