// The game screen's keyboard commands: every key the screen chain's input
// left unused comes here, from the frame, its waiting and the editor's pass.
#pragma once

#include <cstdint>

// Acts on the key; a key it handled is set to 0. Orders go out as command
// events, so that every machine carries them out on the same frame.
void Handle_Hot_Keys(int& key);

// The group keys: 0 selects the group, 1 adds it to the selection, 2
// makes the selection the group, 3 selects it and centres the view on it.
void Handle_Team_Key(int group, int modifier);
// Switches the formation of the first selected group on or off.
void Toggle_Formation();
// Stores the view's place as a bookmark (0..3), or moves the view there.
void Handle_Bookmark_Key(int bookmark, bool store);

// Per group: the speed class and top speed it moves at in formation.
constexpr int HOTKEY_GROUPS = 10;
extern uint8_t GroupFormationSpeed[HOTKEY_GROUPS];
extern uint8_t GroupFormationMaxSpeed[HOTKEY_GROUPS];
