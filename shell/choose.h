// Game selection: the main menu over the title and what its choices start.
#pragma once

#include <cstdint>

// Lets the player choose the next game and starts it; false when the player
// quits. The menu's choices that start games (the expansion missions, a
// campaign, internet, saved and multiplayer games) bring the menu back for
// now; the intro movie plays and Exit fades to black and quits.
bool Choose_Game(int mode);

// The seed of the synchronised random numbers: given by the multiplayer
// set-up or a saved network game, else 0, so that campaigns repeat their
// random sequence; a custom seed from the command line replaces it in
// single player and skirmish games.
extern int32_t Seed;
extern int32_t CustomSeed;
// A new campaign's side (house 8 until the campaign says otherwise), its
// technology level and its first scenario's file name.
extern int ChosenHouse;
extern int BuildLevel;
extern const char* CampaignStart;

// Feeds the key random source with the time of day and, unless a recording
// is being played back, seeds the scenario's synchronised generator.
void Seed_Random();
