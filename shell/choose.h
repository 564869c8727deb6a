// Game selection: the main menu over the title and what its choices start.
#pragma once

#include <cstdint>

// Lets the player choose the next game and starts it: true once the game's
// first scenario is read and its first screen drawn; false when the player
// quits or the scenario cannot be read. A new campaign asks the difficulty
// and the side (the first run takes the middle difficulty and the Allies
// after the prolog); the multiplayer choice offers the game types and a
// skirmish set up there starts the chosen map against the computer players;
// the menu's other choices that start games (the expansion missions,
// internet, saved games, network and serial games) bring the menu back for
// now; the intro movie plays and Exit fades to black.
bool Choose_Game(int mode);
// The side question of a new campaign, asked over the title: 1 for the
// second answer (the Soviets), 0 for the first or any other.
int Ask_Campaign_Side();
// The first run's way into the campaign: the prolog movie.
void Play_Intro_Prolog();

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
