#include "tools/datakit/skirmish.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "library/buffstraw.h"
#include "library/diskfile.h"
#include "model/qvini.h"
#include "tools/datakit/iniwriter.h"
#include "tools/datakit/mapwriter.h"
#include "tools/datakit/terrainart.h"

namespace datakit {

namespace {

constexpr int Cell(int x, int y) { return y * 128 + x; }
constexpr uint8_t GOLD = 5;  // four gold overlays from here
constexpr uint8_t GEMS = 9;  // four gem overlays from here

void Field(std::vector<uint8_t>& overlays, int x0, int y0, int width, int height, uint8_t first)
{
    for (int y = y0; y < y0 + height; y++) {
        for (int x = x0; x < x0 + width; x++) overlays[size_t(Cell(x, y))] = uint8_t(first + (x + y) % 4);
    }
}

// Clear ground everywhere: the cells keep no template.
std::string Map_Sections(const char* name, const char* player, int x, int y, int width, int height,
                         bool last = false)
{
    IniWriter ini;
    ini.Section("Basic").Entry("Name", name).Entry("NewINIFormat", 3);
    if (player != nullptr) ini.Entry("Player", player);
    // The campaign's last mission: its win ends the game.
    if (last) ini.Entry("EndOfGame", "yes");
    ini.Section("Map").Entry("Theater", "TEMPERATE").Entry("X", x).Entry("Y", y).Entry("Width", width).Entry("Height",
                                                                                                           height);
    Put_Base64_Section(ini, "MapPack", Pack_Map(MapCells()));
    return ini.Text();
}

void Put_Trigs(IniWriter& ini, const std::vector<std::pair<const char*, std::vector<int>>>& triggers)
{
    ini.Section("Trigs");
    for (const auto& [name, fields] : triggers) {
        std::string value;
        for (int field : fields) value += (value.empty() ? "" : ",") + std::to_string(field);
        ini.Entry(name, value);
    }
}

bool Save_With_Digest(const std::string& text, const std::string& path)
{
    QVINIClass ini;
    BufferStrawClass straw(text.data(), int(text.size()));
    if (ini.Load_Checked(straw, false) != QVINIClass::LOAD_OK) return false;
    DiskFileClass file(path.c_str());
    return ini.Save(file, true) > 0;
}

}  // namespace

std::string Skirmish_Scenario_Text()
{
    IniWriter ini;
    ini.Section("Waypoints");
    for (int i = 0; i < 8; i++) ini.Entry(std::to_string(i), SKIRMISH_STARTS[i]);
    // A gold field ten cells from each start towards the middle, gems in
    // the middle.
    std::vector<uint8_t> overlays(MAP_CELLS, 0xFF);
    const int middle = SKIRMISH_X + SKIRMISH_SIZE / 2;
    for (int start : SKIRMISH_STARTS) {
        int x = start & 127;
        int y = start >> 7;
        int fx = x + (x < middle - 8 ? 8 : x > middle + 8 ? -13 : -3);
        int fy = y + (y < middle - 8 ? 8 : y > middle + 8 ? -12 : -2);
        Field(overlays, fx, fy, 6, 4, GOLD);
    }
    // More gold along the sides between the starts and on the diagonals
    // towards the middle: gold grows back only where some is left, and a
    // harvester looks no further than its far scan (32 cells), so each base
    // needs several fields in reach, some that its neighbours reach later,
    // for its economy to outlast a long game. Each lies 12 cells or more
    // from every start, out of the bases' way; the map stays symmetric.
    const int along[][4] = {{45, 34, 8, 5}, {75, 34, 8, 5}, {45, 89, 8, 5}, {75, 89, 8, 5},
                            {34, 45, 5, 8}, {34, 75, 5, 8}, {89, 45, 5, 8}, {89, 75, 5, 8},
                            {49, 49, 8, 5}, {71, 49, 8, 5}, {49, 74, 8, 5}, {71, 74, 8, 5}};
    for (const auto& f : along) Field(overlays, f[0], f[1], f[2], f[3], GOLD);
    Field(overlays, middle - 4, middle - 2, 8, 4, GEMS);
    Put_Overlay_Pack(ini, overlays);
    Put_Terrain(ini, {{Cell(50, 40), "T01"},
                      {Cell(76, 41), "T02"},
                      {Cell(44, 70), "T03"},
                      {Cell(82, 84), "T05"},
                      {Cell(58, 52), "T06"},
                      {Cell(70, 75), "TC01"}});
    // Eight houses mine the map's gold out within about 20,000 frames: it
    // grows back four times as fast here as the rules' default, so that
    // houses left broke can earn again and the game comes to an end.
    ini.Section("General").Entry("GrowthRate", 40);
    return Map_Sections("Four Corners", nullptr, SKIRMISH_X, SKIRMISH_Y, SKIRMISH_SIZE, SKIRMISH_SIZE) + ini.Text();
}

std::string Base_Mission_Text(bool soviet)
{
    // The allied player holds the west against the soviet base in the
    // east; the soviet player the same ground against an allied base, whose
    // own kinds stand where the soviet ones would.
    const char* player = soviet ? "USSR" : "Greece";
    const char* enemy = soviet ? "Greece" : "USSR";
    auto own = [soviet](const KitStructure& s) { return soviet && s.SovietType != nullptr ? s.SovietType : s.Type; };
    IniWriter ini;
    ini.Section("Waypoints").Entry("0", BASE_MISSION_HOME).Entry("98", BASE_MISSION_HOME).Entry("99",
                                                                                              Cell(40, 31));
    // The player has a refinery and a war factory to build and an army to
    // buy before the enemy's rebuilt base and its teams outgrow it: with
    // twice the first mission's money against an enemy starting on 3,000
    // or less, a player who builds first and attacks in strength wins.
    ini.Section(player).Entry("Credits", 100).Entry("Edge", "West").Entry("TechLevel", 10);
    // Below the guard-area level: its forces stand where they are put. The
    // allied base's tanks outshoot the soviet player's, so against the
    // soviet player it starts broke and builds on what its harvester
    // brings in (no Credits entry: a house without one starts on 0, and a
    // scenario saved again writes none at that value either).
    auto& enemy_house = ini.Section(enemy);
    if (!soviet) enemy_house.Entry("Credits", 30);
    enemy_house.Entry("IQ", 3).Entry("TechLevel", 10).Entry("Edge", "East");

    ini.Section("STRUCTURES");
    int n = 0;
    auto building = [&](const char* house, const char* type, int cell, int rebuild) {
        ini.Entry(std::to_string(n++),
                  std::string(house) + "," + type + ",256," + std::to_string(cell) + ",0,None,0," + std::to_string(rebuild));
    };
    for (const KitStructure& s : BASE_MISSION_PLAYER) building(player, own(s), s.Cell, 0);
    for (const KitStructure& s : BASE_MISSION_ENEMY) building(enemy, own(s), s.Cell, 1);

    // The plan the computer rebuilds its base from: each of its buildings
    // on its own cell.
    ini.Section("Base").Entry("Player", enemy).Entry("Count", int(std::size(BASE_MISSION_ENEMY)));
    for (size_t i = 0; i < std::size(BASE_MISSION_ENEMY); i++) {
        char key[8];
        std::snprintf(key, sizeof key, "%03d", int(i));
        ini.Entry(key, std::string(own(BASE_MISSION_ENEMY[i])) + "," + std::to_string(BASE_MISSION_ENEMY[i].Cell));
    }

    ini.Section("UNITS");
    n = 0;
    auto unit = [&](const char* house, const char* type, int cell, int facing, const char* mission) {
        ini.Entry(std::to_string(n++), std::string(house) + "," + type + ",256," + std::to_string(cell) + "," +
                                           std::to_string(facing) + "," + mission + ",None");
    };
    unit(player, soviet ? "3TNK" : "2TNK", Cell(31, 40), 64, "Guard");
    unit(player, soviet ? "3TNK" : "2TNK", Cell(31, 42), 64, "Guard");
    unit(player, soviet ? "V2RL" : "1TNK", Cell(32, 41), 64, "Guard");
    unit(enemy, soviet ? "2TNK" : "3TNK", Cell(62, 42), 192, "Guard");
    unit(enemy, "HARV", Cell(64, 47), 192, "Harvest");

    // The riflemen stand among the player's buildings: a building of the
    // player's comes into sight only where the player's own units see, and
    // until then its sidebar offers nothing.
    ini.Section("INFANTRY");
    n = 0;
    for (int spot = 1; spot <= 3; spot++) {
        ini.Entry(std::to_string(n++), std::string(player) + ",E1,256," + std::to_string(Cell(26, 37)) + "," +
                                           std::to_string(spot) + ",Guard,64,None");
    }

    // The enemy's teams: two tanks, and five riflemen, built before they
    // gather; made by the autocreating AI only; each drives to the player's
    // home and hunts there (step 3 to a waypoint, 11 a mission: 14 hunt).
    ini.Section("TeamTypes")
        .Entry(BASE_MISSION_TEAMS[0], soviet ? "1,12,10,0,2,-1,-1,1,2TNK:2,2,3:98,11:14"
                                             : "2,12,10,0,2,-1,-1,1,3TNK:2,2,3:98,11:14")
        .Entry(BASE_MISSION_TEAMS[1], std::string(soviet ? "1" : "2") + ",12,8,0,2,-1,-1,1,E1:5,2,3:98,11:14");

    // Gold west of the enemy's refinery, and a field near the player's home.
    std::vector<uint8_t> overlays(MAP_CELLS, 0xFF);
    Field(overlays, 58, 46, 5, 4, GOLD);
    Field(overlays, 40, 44, 4, 3, GOLD);
    Put_Overlay_Pack(ini, overlays);

    // The script (persistence, house, event control, action control; two
    // events of kind, team, data; two actions of kind, team, trigger,
    // data). A tenth of a minute in, the enemy starts producing (3) and
    // autocreating (13); then it builds its base by the fixed rules (30).
    // Destroying the enemy wins, losing everything loses.
    const int P = soviet ? 2 : 1, E = soviet ? 1 : 2;
    Put_Trigs(ini, {
                       {"produce", {0, E, 0, 1, 13, -1, 1, 0, -1, 0, 3, -1, -1, E, 13, -1, -1, E}},
                       {"expand", {0, E, 0, 0, 13, -1, 2, 0, -1, 0, 30, -1, -1, 1, 0, -1, -1, -1}},
                       {"win", {0, P, 0, 0, 11, -1, E, 0, -1, 0, 1, -1, -1, P, 0, -1, -1, -1}},
                       {"lose", {0, P, 0, 0, 11, -1, P, 0, -1, 0, 2, -1, -1, P, 0, -1, -1, -1}},
                   });
    ini.Section("Briefing").Entry("1", soviet ? "An allied base holds the ground to the east. Hold yours, then take it."
                                              : "Soviet paratroopers fly from the airfield to the east. Hold your base.");
    return Map_Sections(soviet ? "Blue Ridge" : "Red Airfield", player, 20, 30, 64, 48, true) + ini.Text();
}

// The official package: the multiplayer maps a host can offer, by file name
// and the description the scenario lists show.
std::string Missions_Package_Text()
{
    IniWriter ini;
    ini.Section("Missions").Entry("SCM01EA.INI", "Four Corners");
    return ini.Text();
}

bool Write_Skirmish_Scenarios(const std::string& directory)
{
    // The soviet side's first map offers two places to go next: both lead
    // to its second mission.
    return Save_With_Digest(Skirmish_Scenario_Text(), directory + "/SCM01EA.INI") &&
           Save_With_Digest(Base_Mission_Text(false), directory + "/SCG02EA.INI") &&
           Save_With_Digest(Base_Mission_Text(true), directory + "/SCU02EA.INI") &&
           Save_With_Digest(Base_Mission_Text(true), directory + "/SCU02EB.INI") &&
           Save_With_Digest(Missions_Package_Text(), directory + "/MISSIONS.PKT");
}

}  // namespace datakit
