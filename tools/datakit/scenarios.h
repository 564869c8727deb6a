// The data set's two first campaign missions, "SCG01EA.INI" for the allied
// side and "SCU01EA.INI" for the soviet side: one temperate map with roads,
// a lake, a bridged river, trees, ore and gems and walls, the house
// sections, both sides' bases and a village with its people, riflemen
// and other soldiers of both sides, the player's four vehicles by the home
// waypoint, its harvester and construction vehicle, and enemy vehicles on
// guard (one a short drive east of home), each file saved with its digest.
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
    {"HPAD", nullptr, 44 * 128 + 24},
    // The airfield south-east of the helipad, whose plane flies in at the
    // start.
    {"AFLD", nullptr, 46 * 128 + 27},
    // The shipyard on the south sea, far from the base.
    {"SYRD", "SPEN", 72 * 128 + 26},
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
// A silo of the enemy's friend (a house that never repairs) east of
// the player's home, burnt down below the red (its [STRUCTURES] strength a
// fifth of full), for an engineer to take; two wounded riflemen of that
// house asleep on spots 1 and 2 of a cell beside it, so that they shoot at
// nobody passing by.
constexpr KitStructure KIT_ENEMY_OUTPOST = {"SILO", nullptr, 38 * 128 + 36};
constexpr int KIT_ENEMY_OUTPOST_STRENGTH = 50;
constexpr int KIT_OUTPOST_GUARD_CELL = 38 * 128 + 37;
// Riflemen of each side, three to a cell on its spots 1 to 3: the
// player's between the yard and the power plant, the enemy's behind the
// sandbags by its defence.
constexpr int KIT_PLAYER_RIFLE_CELL = 38 * 128 + 24;
constexpr int KIT_ENEMY_RIFLE_CELL = 44 * 128 + 71;
// After the vehicles in [UNITS]: the player's harvester at work between
// its refinery and the gold (columns 45 to 50, rows 36 to 39), near enough
// to see the gold from the start; then the player's construction vehicle
// on guard north of the road's start.
constexpr int KIT_HARVESTER_CELL = 35 * 128 + 42;
constexpr int KIT_MCV_CELL = 39 * 128 + 33;
// Two of the player's rocket soldiers, on spots 1 and 2 of the cell below
// and right of the player's "APC", whom the mission's script puts into it
// at the start. Their team gathers on one member's cell: this one is near
// enough that the carrier waits where it stands, out of reach of the
// enemy's tank nearest home.
constexpr int KIT_APC_SQUAD_CELL = 44 * 128 + 33;
// The other soldiers of each side, one to a spot from spot 1 in their
// cells: the player's beside its riflemen, the enemy's behind its
// defence; the village's civilians by its houses.
constexpr int KIT_PLAYER_SQUAD_CELL = 39 * 128 + 24;
constexpr int KIT_ENEMY_SQUAD_CELL = 45 * 128 + 72;
constexpr int KIT_VILLAGE_CELL = 53 * 128 + 65;
// The soldier kinds of a side: the allied side's engineer, spy, thief and
// medic, the soviet side's engineer and dog; the villagers.
constexpr const char* KIT_ALLIED_SQUAD[] = {"E6", "SPY", "THF", "MEDI"};
constexpr const char* KIT_SOVIET_SQUAD[] = {"E6", "DOG"};
constexpr const char* KIT_VILLAGERS[] = {"C1", "C2", "C3"};
// The enemy's ships on guard at sea, in their [SHIPS] order: far east of
// the player's shipyard two submarines against the allied player, a
// destroyer and a gunboat against the soviet one; then a landing craft
// in sight of the shipyard.
constexpr int KIT_ENEMY_SHIP_CELLS[3] = {75 * 128 + 70, 75 * 128 + 76, 75 * 128 + 34};
// After them the player's landing craft by its shipyard, which shows the
// yard and the sea round it from the start.
constexpr int KIT_PLAYER_SHIP_CELL = 75 * 128 + 31;
constexpr KitStructure KIT_VILLAGE_STRUCTURES[] = {
    {"V01", nullptr, 66 * 128 + 50},
    {"V02", nullptr, 66 * 128 + 54},
    {"V03", nullptr, 66 * 128 + 58},
};

}  // namespace datakit
