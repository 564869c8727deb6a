// The game controls reached from the in-game options menu: game speed and
// scroll rate on two sliders, leading on to the picture settings and the
// music and sound dialog; and the picture settings themselves (brightness,
// colour, contrast, tint), each shown on the screen as its slider moves.
// Both run over the game screen; outside single player the game goes on
// underneath, a frame a pass.
#pragma once

class GadgetClass;
class SliderClass;

// A new game speed travels as a command event, so that every machine of a
// network game changes speed on the same frame; in single player it is set
// at once too. Every action (OK, Return, either sub-dialog) takes the
// sliders over and writes the settings file; Escape drops what was not
// taken over yet.
void Game_Controls_Dialog();
// The settings file is not written here: the game controls dialog or the
// options menu writes it next.
void Visual_Controls_Dialog();

// Appends a slider to the end of the list with its minus and plus buttons
// right after it, so that they are drawn and take clicks with the list.
void Add_Slider_Tail(SliderClass& slider, GadgetClass& list);
