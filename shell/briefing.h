// The briefing screen: the scenario's briefing text over the map picture
// before a mission starts.
#pragma once

// Shows the briefing of the scenario file with the buttons of two text
// numbers (0 none); returns the button chosen. The screen is not drawn
// yet: it returns 0 at once, as if the first button were chosen.
int Present_Briefing(const char* scenario, int button1, int button2);
