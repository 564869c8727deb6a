// The music and sound dialog reached from the game controls while the sound
// system runs: the tracks that may play with their lengths and titles, stop
// and play, shuffle and repeat, and the music and effect volumes. Every
// change takes effect at once; the game controls write the settings file.
#pragma once

// Runs the dialog until OK, Escape or a click outside it; outside single
// player the game goes on underneath, a frame a pass.
void Sound_Controls_Dialog();
