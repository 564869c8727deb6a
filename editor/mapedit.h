// The last layer of the screen chain, the class of the global map: the game
// screen with the scenario editor's mode on top.
#pragma once

#include "display/map.h"

class MapEditorClass : public MapClass {
};

// The one map of the game.
extern MapEditorClass Map;
