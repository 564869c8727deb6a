// A scenario's life: begun (cleared, read and set up), played, and ended
// by a win, a loss or a restart; the scenario file names of the campaign.
#pragma once

#include <cstdint>

class CarryoverClass;

// Starts the named scenario, with its movies when asked; false when it
// could not be read (the player has been told).
bool Begin_Scenario(const char* name, bool play_movies);
// Clears the game, reads the scenario and sets it up; false, with a
// message, when it could not be read.
bool Prepare_Scenario(const char* name);
// Resets the scenario record and empties every object heap. The scenario's
// number and file names, theater, description, briefing, carried money,
// bookmarks, bridges, difficulties, fade and carry-overs survive, and so
// does whether objects are inherited.
void Clear_Scenario();
// What follows the reading of a scenario: the view at the home waypoint,
// the triggers in their lists, the revealed border, the inherited objects
// and the count of intact bridges.
void Finish_Scenario_Setup();
// After a saved game is loaded.
void Update_Bridge_Count();

// The player won, or lost: a campaign goes on with the next mission (or
// the same one again after a loss, when the player asks); otherwise the
// game ends (GameRunning false).
void Win_Scenario();
void Lose_Scenario();
// The player asked to play the scenario again from its start.
void Restart_Scenario();

// A new campaign carries nothing over from the last: no money, no
// survivors and no inheriting of them.
void Forget_Campaign();

// The campaign file name "SC<side><number><direction><variant>.INI" for a
// scenario number and a player (0..2 their sides, 3 the special side, any
// other the multiplayer letter); direction 0 east, 1 west, any other drawn;
// variant 0..3 'A'..'D', 255 one of the variants there are ('X' for none),
// any other 'L'. Sets ScenarioNumber and the scenario's file name.
void Make_Scenario_Name(int scenario, int player, int direction, int variant);
// The parts of a file name made so; nothing for null.
void Parse_Scenario_Name(const char* name, int& scenario, int& player, int& direction, int& variant);

// A message box of the scenario's texts with up to two buttons (text
// numbers, 0 none); the button chosen, 0 the first. Before the game's own
// boxes can be drawn the platform's box asks instead; a box without buttons
// is then only logged.
int Scenario_Message(int text, int button1, int button2 = 0);

// An infantry "E7" was lost during this scenario, and whether one was lost
// before it began: a failed attempt that is tried again starts as it did.
extern int32_t E7LostNow;
extern int32_t E7LostAtStart;
// The survivors of a won mission, to be made again in the next one: the
// first record of the list, null for none.
extern CarryoverClass* Carryovers;
// Deletes every record of the list.
void Free_Carryovers();
