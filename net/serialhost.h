// The host's set-up screen of a two-player serial or modem game, and with
// its skirmish flag the set-up of a skirmish against computer players: the
// player's name, side and colour, the scenario, and the game's options
// (starting units, technology level, credits, computer players, bases, ore,
// crates, capture the flag, shroud regrowth). A skirmish has no link: no
// chat, no player list, no saved game to load, nothing sent or received.
#pragma once

class CheckListClass;
class GaugeClass;

// True when a game starts: the session then holds the players, the chosen
// scenario is the scenario's name, and the options stand in the session,
// BuildLevel and SpecialFlags. False when the player backed out. The
// settings file is written when the name or the colour was edited.
bool Serial_Host_Dialog(bool skirmish);

// The range of the starting units by the bases option: without bases
// 1..50, with bases 0..12.
int Unit_Count_Minimum(bool bases);
int Unit_Count_Maximum(bool bases);
// The unit count moved to the same place in the other range when the bases
// option changes.
int Rescale_Unit_Count(int count, bool old_bases, bool new_bases);
// Credits taken from the gauge: to the nearest 500, halves rounded up.
int Round_Credits(int value);

// The options every host's screen shares (the network host's too): the
// rules' multiplayer defaults taken into the session; ore (its growing and
// spreading with it); the check list of bases, ore, crates, capture the flag
// and shroud regrowth shown from the session and read back into it, the
// unit gauge following a change of the bases range.
void Take_Multiplayer_Defaults();
void Set_Ore_Option(bool on);
void Show_Game_Options(CheckListClass& options);
void Read_Game_Options(CheckListClass& options, GaugeClass& units);
// The unit, technology and credit gauges: each its range and its value
// from the session.
void Show_Option_Gauges(GaugeClass& units, GaugeClass& tech, GaugeClass& credits);
// A host's screen as it opens: the multiplayer defaults taken the first
// time (taken then set), the unit count and the credits held in their
// ranges, and the three gauges shown.
void Open_Host_Options(bool& taken, GaugeClass& units, GaugeClass& tech, GaugeClass& credits);
