// The last layer of the screen chain, the class of the global map: the game
// screen with the scenario editor's mode on top.
#pragma once

#include "display/display.h"

class MapEditorClass : public DisplayClass {
public:
    MapEditorClass() = default;
};

// The one map of the game.
extern MapEditorClass Map;

// The editor's current cell: the cell last clicked on empty ground, 0 for
// none. The cell drawing outlines it in the editing mode.
extern CELL EditCell;
