// The data set's two first campaign missions, "SCG01EA.INI" for the allied
// side and "SCU01EA.INI" for the soviet side: one temperate map with roads,
// a lake, a bridged river, trees, ore and gems and walls, the house
// sections, the player's four vehicles by the home waypoint and enemy
// vehicles on guard (one a short drive east of home), each file saved
// with its digest.
#pragma once

#include <string>

namespace datakit {

// The scenario text of a side, without its digest.
std::string Campaign_Scenario_Text(bool soviet);
// Writes both files into the directory.
bool Write_Campaign_Scenarios(const std::string& directory);

// Where the kit's missions put things, for the tests that play them.
constexpr int KIT_HOME_CELL = 40 * 128 + 30;
// The player's vehicles and the enemy's, in their [UNITS] order.
constexpr int KIT_PLAYER_CELLS[4] = {41 * 128 + 29, 41 * 128 + 31, 43 * 128 + 30, 43 * 128 + 32};
constexpr int KIT_ENEMY_CELLS[4] = {41 * 128 + 38, 45 * 128 + 70, 47 * 128 + 72, 66 * 128 + 31};

}  // namespace datakit
