// The game screen's keyboard commands: every key the screen chain's input
// left unused comes here, from the frame, its waiting and the editor's pass.
#pragma once

// Acts on the key; a key it handled is set to 0. No command is bound yet:
// every key is left as it came.
void Handle_Hot_Keys(int& key);
