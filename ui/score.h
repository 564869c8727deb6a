// The screens between missions: the score screen, the multiplayer score
// table, the campaign's map selection and the closing of the campaign.
// None of them is drawn yet: each returns at once with the plainest answer.
#pragma once

// The score screen after a won mission: returns at once.
void Show_Score_Screen();
// The multiplayer score table after a game: returns at once.
void Show_Multiplayer_Score();
// The file name of the mission the player goes on to: until the map is
// shown, the next mission's first variant of the same side and direction
// as the one just won ("SCG01EA.INI" leads to "SCG02EA.INI").
const char* Map_Selection_Screen();
// The closing of a finished campaign: nothing.
void Ending_Placeholder();
