// The last layer of the screen chain, the class of the global map: the game
// screen with the scenario editor's mode on top.
#pragma once

#include <vector>

#include "display/mouse.h"

class ObjectTypeClass;

class MapEditorClass : public MouseClass {
public:
    MapEditorClass() = default;

    // The editor's object picker: the types offered for placing, in the
    // order they were offered. A type is offered once.
    bool Add_To_Choice_List(const ObjectTypeClass* type);
    void Clear_Choice_List() { ChoiceList.clear(); }
    const std::vector<const ObjectTypeClass*>& Choice_List() const { return ChoiceList; }

private:
    std::vector<const ObjectTypeClass*> ChoiceList;
};

// The one map of the game.
extern MapEditorClass Map;

// The editor's current cell: the cell last clicked on empty ground, 0 for
// none. The cell drawing outlines it in the editing mode.
extern CELL EditCell;
