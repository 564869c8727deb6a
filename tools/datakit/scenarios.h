// The data set's two first campaign missions, "SCG01EA.INI" for the allied
// side and "SCU01EA.INI" for the soviet side: one temperate map with roads,
// a lake, a bridged river, trees, ore and gems and walls, the house
// sections, both sides' bases and a village, riflemen of both sides, the
// player's four vehicles by the home waypoint and enemy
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

// The buildings of the [STRUCTURES] section, in its order: the player's
// base north-west of home, clear of the vehicles and the ground south and
// east of them where they drive; the enemy's behind its walls in the east,
// its defence covering the way along them; then the village south of the
// lake. Each at its top-left cell. The player's buildings come out of the
// shroud one from the other, the first seen by the vehicles: each stands
// within sight of one before it. Where a side builds its own kind, the
// allied type is given first and the soviet one second.
struct KitStructure {
    const char* Type;
    const char* SovietType;
    int Cell;
};
constexpr KitStructure KIT_PLAYER_STRUCTURES[] = {
    {"TENT", "BARR", 40 * 128 + 25},
    {"POWR", nullptr, 37 * 128 + 25},
    {"WEAP", nullptr, 40 * 128 + 21},
    {"FACT", nullptr, 36 * 128 + 21},
    {"POWR", nullptr, 34 * 128 + 28},
    {"DOME", nullptr, 33 * 128 + 31},
    {"PROC", nullptr, 32 * 128 + 34},
};
constexpr KitStructure KIT_ENEMY_STRUCTURES[] = {
    {"GUN", "TSLA", 43 * 128 + 68},
    {"FACT", nullptr, 43 * 128 + 76},
    {"POWR", nullptr, 43 * 128 + 80},
    {"POWR", nullptr, 47 * 128 + 80},
    {"POWR", nullptr, 51 * 128 + 80},
    {"WEAP", nullptr, 48 * 128 + 75},
    {"DOME", nullptr, 50 * 128 + 72},
    {"TENT", "BARR", 52 * 128 + 76},
};
// Riflemen of each side, three to a cell on its spots 1 to 3: the
// player's between the yard and the power plant, the enemy's behind the
// sandbags by its defence.
constexpr int KIT_PLAYER_RIFLE_CELL = 38 * 128 + 24;
constexpr int KIT_ENEMY_RIFLE_CELL = 44 * 128 + 71;
constexpr KitStructure KIT_VILLAGE_STRUCTURES[] = {
    {"V01", nullptr, 66 * 128 + 50},
    {"V02", nullptr, 66 * 128 + 54},
    {"V03", nullptr, 66 * 128 + 58},
};

}  // namespace datakit
