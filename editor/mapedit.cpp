#include "editor/mapedit.h"

// The cell last clicked on empty ground; 0 is none, so the editor's cell
// keys can never act on cell 0.
CELL EditCell = 0;

bool MapEditorClass::Add_To_Choice_List(const ObjectTypeClass* type)
{
    if (type == nullptr) return false;
    for (const ObjectTypeClass* offered : ChoiceList) {
        if (offered == type) return false;
    }
    ChoiceList.push_back(type);
    return true;
}
