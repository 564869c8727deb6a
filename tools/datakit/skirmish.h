// The data set's skirmish map, its second campaign mission and the package
// "MISSIONS.PKT" that offers the skirmish map to the multiplayer set-up.
//
// "SCM01EA.INI": an open temperate field for up to eight houses, the start
// places waypoints 0 to 7 (four corners and four sides), a gold field
// before each start towards the middle and gems in the middle; the corners
// leave room for four bases.
//
// "SCG02EA.INI": the allied player's small base in the west against a
// soviet base in the east that the computer rebuilds from its base plan,
// with an airfield that drops paratroopers; the soviet side starts
// producing, autocreating teams and building its base by script, and
// sends its teams at the player's home.
#pragma once

#include <string>

#include "tools/datakit/scenarios.h"

namespace datakit {

std::string Skirmish_Scenario_Text();
// The second mission of a side ("SCG02EA.INI", or for the soviet side
// "SCU02EA.INI" and "SCU02EB.INI", the two places its campaign map offers):
// the last of each campaign, whose win ends the game.
std::string Base_Mission_Text(bool soviet = false);
// Writes both files (with their digests) into the directory.
bool Write_Skirmish_Scenarios(const std::string& directory);

// The skirmish map's playfield and start places.
constexpr int SKIRMISH_X = 24;
constexpr int SKIRMISH_Y = 24;
constexpr int SKIRMISH_SIZE = 80;
constexpr int SKIRMISH_STARTS[8] = {32 * 128 + 32, 95 * 128 + 95, 32 * 128 + 95, 95 * 128 + 32,
                                    30 * 128 + 63, 97 * 128 + 63, 63 * 128 + 30, 63 * 128 + 97};

// The second mission: the player's home and the enemy's base, its
// buildings in plan order (the [Base] nodes are these, the airfield among
// them), each at its top-left cell; the second type is the one that stands
// there in the soviet side's mission, where the enemy is allied.
constexpr int BASE_MISSION_HOME = 40 * 128 + 30;
constexpr KitStructure BASE_MISSION_ENEMY[] = {
    {"FACT", nullptr, 36 * 128 + 70}, {"POWR", nullptr, 36 * 128 + 75}, {"POWR", nullptr, 40 * 128 + 75},
    {"PROC", nullptr, 41 * 128 + 70}, {"BARR", "TENT", 36 * 128 + 66}, {"WEAP", nullptr, 41 * 128 + 65},
    {"AFLD", "HPAD", 46 * 128 + 70}, {"FTUR", "PBOX", 39 * 128 + 63},
};
constexpr KitStructure BASE_MISSION_PLAYER[] = {
    {"FACT", nullptr, 34 * 128 + 24}, {"POWR", nullptr, 34 * 128 + 28}, {"TENT", "BARR", 38 * 128 + 24},
};
// The names of the soviet side's autocreated team types.
constexpr const char* BASE_MISSION_TEAMS[] = {"tanks", "rifles"};

}  // namespace datakit
