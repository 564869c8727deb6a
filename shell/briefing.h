// The briefing screen: the scenario's briefing text typed out on the
// side's paper before a mission starts, and again from the options menu.
#pragma once

// Shows the briefing of the current scenario (a null name shows nothing)
// with the buttons of two text numbers; when the scenario's briefing movie
// is there, the buttons are the second then the first number, otherwise
// "OK" alone. Non-zero when the first button was chosen, or when no movie
// is on offer; 0 tells the caller to play the movie instead.
int Present_Briefing(const char* scenario, int button1, int button2);

// The screen itself: the text in pages of up to 510 characters ("MORE"
// reads on) with the buttons of the two text numbers. 1 for the first
// button, 0 for the second.
int Show_Briefing_Screen(const char* text, int first, int second);
