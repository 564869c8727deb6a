// The dialogs the game loop opens between frames over a running game: the
// in-game options menu and the special options, and the options menu's
// box geometry.
#pragma once

class PlayerOptionsClass;

// Fills the options menu's layout members for the visible view's size: a
// 448 x 200 box centred on it (divisions truncating toward zero).
void Set_Options_Menu_Layout(PlayerOptionsClass& options);
// Runs the in-game options menu until it closes. Its buttons (load, save,
// delete, game controls, abandon, resume, briefing) come with the saved
// games and the controls dialog; until then it closes at once, as Resume
// does, leaving the game as it was.
void Options_Menu(PlayerOptionsClass& options);
// Runs the special options dialog until it closes; until its check boxes
// exist it closes at once and changes no option.
void Special_Options_Dialog();
