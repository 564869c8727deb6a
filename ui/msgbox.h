// The two modal questions of every screen: the message box (a caption, a
// wrapped message and up to three buttons, chosen with the mouse, Return,
// the arrow keys or a button's first letter) and the yes-or-no question
// asked over a running game.
#pragma once

// The chosen button: 0, 1 or 2. Empty (or null) button texts are absent;
// button 2 counts only with button 1, button 3 only with button 2. Without
// buttons the box is drawn and the call returns at once. With preserve the
// screen under the box is put back afterwards. The message is cut after 510
// characters; "@" breaks a line. Escape chooses the last button of one or
// two, the middle one of three.
int Message_Box(int& caption, const char* message, const char* button1 = nullptr, const char* button2 = nullptr,
                const char* button3 = nullptr, bool preserve = false);
// The buttons by text number (0: absent).
int Message_Box_Text(int& caption, const char* message, int button1, int button2 = 0, int button3 = 0,
                     bool preserve = false);
// The message by text number too.
int Message_Box_Text_Number(int& caption, int message, int button1, int button2 = 0, int button3 = 0,
                            bool preserve = false);

// The game's own boxes need the window, the pages, the fonts, the colour
// schemes and a palette that shows them, on a window or on the headless
// display alike (tests answer them with input); until those exist the
// platform's boxes stand in.
bool Game_Boxes_Ready();

// Asks text 312 with the buttons of texts 23 and 19 while the game runs on
// underneath, a game frame a pass: true for the first button or Return,
// false for the second, Escape or when the game ends meanwhile.
bool Confirm_Dialog();
