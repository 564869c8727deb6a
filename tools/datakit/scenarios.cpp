#include "tools/datakit/scenarios.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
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

// The sides of a mission: the player's house and its friend, the enemy and
// its friend, and the vehicle types each side drives.
struct Sides {
    const char* Player;
    const char* Friend;
    const char* Enemy;
    const char* EnemyFriend;
    const char* PlayerTypes[4];
    const char* EnemyTypes[4];
};

const Sides AlliedSides = {"Greece", "England", "USSR", "BadGuy",
                           {"2TNK", "2TNK", "JEEP", "APC"}, {"3TNK", "V2RL", "4TNK", "3TNK"}};
const Sides SovietSides = {"USSR", "BadGuy", "Greece", "England",
                           {"3TNK", "3TNK", "V2RL", "APC"}, {"2TNK", "ARTY", "1TNK", "2TNK"}};

void Put_Units(IniWriter& ini, const Sides& sides)
{
    ini.Section("UNITS");
    int n = 0;
    auto add = [&](const char* house, const char* type, int cell, int facing, const char* trigger) {
        ini.Entry(std::to_string(n++), std::string(house) + "," + type + ",256," + std::to_string(cell) + "," +
                                           std::to_string(facing) + ",Guard," + trigger);
    };
    for (int i = 0; i < 4; i++) add(sides.Player, sides.PlayerTypes[i], KIT_PLAYER_CELLS[i], 64, "None");
    // The enemy's vehicle nearest home raises the alarm when attacked.
    for (int i = 0; i < 4; i++) add(sides.Enemy, sides.EnemyTypes[i], KIT_ENEMY_CELLS[i], 192, i == 0 ? "scout" : "None");
    ini.Entry(std::to_string(n++), std::string(sides.Player) + ",HARV,256," + std::to_string(KIT_HARVESTER_CELL) +
                                       ",64,Harvest,None");
    add(sides.Player, "MCV", KIT_MCV_CELL, 64, "None");
}

// Three riflemen of each side on guard, the sleeping guards of the outpost,
// each side's other soldiers beside them, the player's rocket soldiers for
// its "APC", and the villagers.
void Put_Infantry(IniWriter& ini, const Sides& sides, bool soviet)
{
    ini.Section("INFANTRY");
    int n = 0;
    auto add = [&](const char* house, const char* type, int cell, int spot, int facing) {
        ini.Entry(std::to_string(n++), std::string(house) + "," + type + ",256," + std::to_string(cell) + "," +
                                           std::to_string(spot) + ",Guard," + std::to_string(facing) + ",None");
    };
    for (int spot = 1; spot <= 3; spot++) add(sides.Player, "E1", KIT_PLAYER_RIFLE_CELL, spot, 64);
    for (int spot = 1; spot <= 3; spot++) add(sides.Enemy, "E1", KIT_ENEMY_RIFLE_CELL, spot, 192);
    for (int spot = 1; spot <= 2; spot++) {
        ini.Entry(std::to_string(n++), std::string(sides.EnemyFriend) + ",E1,100," + std::to_string(KIT_OUTPOST_GUARD_CELL) +
                                           "," + std::to_string(spot) + ",Sleep,192,None");
    }
    auto squad = [&](const char* house, bool soviet_house, int cell, int facing) {
        int spot = 1;
        if (soviet_house) {
            for (const char* type : KIT_SOVIET_SQUAD) add(house, type, cell, spot++, facing);
        } else {
            for (const char* type : KIT_ALLIED_SQUAD) add(house, type, cell, spot++, facing);
        }
    };
    squad(sides.Player, soviet, KIT_PLAYER_SQUAD_CELL, 64);
    squad(sides.Enemy, !soviet, KIT_ENEMY_SQUAD_CELL, 192);
    for (int spot = 1; spot <= 2; spot++) add(sides.Player, "E3", KIT_APC_SQUAD_CELL, spot, 64);
    int spot = 1;
    for (const char* type : KIT_VILLAGERS) add("Neutral", type, KIT_VILLAGE_CELL, spot++, 128);
}

// The enemy's ships on guard at sea, and the player's landing craft.
void Put_Ships(IniWriter& ini, const Sides& sides, bool soviet)
{
    ini.Section("SHIPS");
    const char* types[3] = {soviet ? "DD" : "SS", soviet ? "PT" : "SS", "LST"};
    for (int i = 0; i < 3; i++) {
        ini.Entry(std::to_string(i), std::string(sides.Enemy) + "," + types[i] + ",256," +
                                         std::to_string(KIT_ENEMY_SHIP_CELLS[i]) + ",192,Guard,None");
    }
    ini.Entry("3", std::string(sides.Player) + ",LST,256," + std::to_string(KIT_PLAYER_SHIP_CELL) + ",64,Guard,None");
}

// Both bases and the village, whole from the start; the computer rebuilds
// what it loses of its own.
void Put_Structures(IniWriter& ini, const Sides& sides, bool soviet)
{
    ini.Section("STRUCTURES");
    int n = 0;
    auto add = [&](const char* house, const KitStructure& s, bool soviet_house, int rebuild, const char* trigger,
                   int strength = 256) {
        const char* type = soviet_house && s.SovietType != nullptr ? s.SovietType : s.Type;
        ini.Entry(std::to_string(n++), std::string(house) + "," + type + "," + std::to_string(strength) + "," +
                                           std::to_string(s.Cell) + ",0," + trigger + ",0," + std::to_string(rebuild));
    };
    for (const KitStructure& s : KIT_PLAYER_STRUCTURES) add(sides.Player, s, soviet, 0, "None");
    // The enemy's power plants share one trigger: the last of them to fall
    // springs it.
    for (const KitStructure& s : KIT_ENEMY_STRUCTURES) {
        add(sides.Enemy, s, !soviet, 1, std::strcmp(s.Type, "POWR") == 0 ? "power" : "None");
    }
    // The enemy's friend, which never repairs, keeps the burnt outpost.
    add(sides.EnemyFriend, KIT_ENEMY_OUTPOST, !soviet, 0, "None", KIT_ENEMY_OUTPOST_STRENGTH);
    for (const KitStructure& s : KIT_VILLAGE_STRUCTURES) add("Neutral", s, false, 0, "None");
}

// The script's teams, which the triggers name by position: 0, the player's
// reinforcement, two tanks that drive in at the reinforcement point on the
// north edge and make for home; 1, the enemy's guards, two tanks and the
// three riflemen gathered into one team that moves on the player's home and
// hunts there; 2, the player's plane, which flies in over home and lands
// on its airfield; 3, the player's "APC" and the two rocket soldiers
// beside it, who board it (step 14) and stay aboard. Fields: house, flags,
// priority, number, maximum, start waypoint, trigger; the classes; the
// steps (3 move to a waypoint, 5 guard an area, 11 do a mission, 14 the
// hunt; as a step kind, 14 loads onto the transport). Each maximum is 0:
// the houses' own choice of teams, held to it, never makes these, while
// the script's team and reinforcement actions are not held to it.
void Put_Team_Types(IniWriter& ini, const Sides& sides, bool soviet)
{
    std::string player = soviet ? "2" : "1";
    std::string enemy = soviet ? "1" : "2";
    ini.Section("TeamTypes")
        .Entry("reinf", player + ",0,7,0,0,99,-1,1," + sides.PlayerTypes[0] + ":2,2,3:98,5:100")
        .Entry("guards", enemy + ",0,10,0,0,-1,-1,2," + sides.EnemyTypes[0] + ":2,E1:3,2,3:98,11:14")
        .Entry("wing", player + ",0,7,0,0,-1,-1,1,YAK:1,1,3:98")
        .Entry("loaded", player + ",0,5,0,0,-1,-1,2,APC:1,E3:2,1,14:0");
}

// Gold by the road's end, gems in the east, sandbags and a brick wall
// before the enemy's ground.
std::vector<uint8_t> Overlays()
{
    std::vector<uint8_t> overlays(MAP_CELLS, 0xFF);
    for (int y = 36; y < 40; y++) {
        for (int x = 45; x < 51; x++) overlays[size_t(Cell(x, y))] = uint8_t(5 + (x + y) % 4);
    }
    for (int y = 34; y < 36; y++) {
        for (int x = 75; x < 78; x++) overlays[size_t(Cell(x, y))] = uint8_t(9 + (x + y) % 4);
    }
    for (int x = 66; x < 73; x++) overlays[size_t(Cell(x, 42))] = 0;
    for (int y = 43; y < 47; y++) overlays[size_t(Cell(66, y))] = 2;
    return overlays;
}

// The mission's script ([Trigs], current form: persistence, house, event
// control, action control; two events of kind, team, data; two actions of
// kind, team, trigger, data). The player's entering the marked cells near
// its base, or attacking the enemy's scout, sets global 1, on which the
// enemy starts producing; the enemy's power plants all destroyed set
// global 2, on which the map is revealed; the alarm also sends the enemy's
// guards out as a team; a flare marks the reinforcement point as the
// reinforcement drives in from the player's edge; the plane comes at the
// start; destroying the enemy wins and losing everything loses.
void Put_Script(IniWriter& ini, int player, int enemy)
{
    auto entry = [&](const char* name, std::initializer_list<int> fields) {
        std::string value;
        for (int field : fields) value += (value.empty() ? "" : ",") + std::to_string(field);
        ini.Entry(name, value);
    };
    const int P = player, E = enemy;
    ini.Section("Trigs");
    entry("ambush", {0, E, 0, 0, 1, -1, P, 0, -1, 0, 28, -1, -1, 1, 0, -1, -1, -1});
    entry("scout", {0, E, 0, 0, 6, -1, 0, 0, -1, 0, 28, -1, -1, 1, 0, -1, -1, -1});
    entry("alarm", {0, E, 0, 1, 27, -1, 1, 0, -1, 0, 3, -1, -1, E, 13, -1, -1, E});
    // The alarm also gathers the enemy's guards into a team that attacks.
    entry("guard", {0, E, 0, 0, 27, -1, 1, 0, -1, 0, 4, 1, -1, 0, 0, -1, -1, -1});
    entry("power", {1, P, 0, 0, 7, -1, 0, 0, -1, 0, 28, -1, -1, 2, 0, -1, -1, -1});
    entry("dark", {0, P, 0, 0, 27, -1, 2, 0, -1, 0, 16, -1, -1, 0, 0, -1, -1, -1});
    // The flare marks where the reinforcement drives in, at the same time.
    entry("flare", {0, P, 0, 1, 13, -1, 1, 0, -1, 0, 8, -1, -1, 99, 7, 0, -1, 0});
    entry("wing", {0, P, 0, 0, 13, -1, 0, 0, -1, 0, 7, 2, -1, 0, 0, -1, -1, -1});
    // At once the rocket soldiers board the "APC" as a team.
    entry("board", {0, P, 0, 0, 13, -1, 0, 0, -1, 0, 4, 3, -1, 0, 0, -1, -1, -1});
    entry("win", {0, P, 0, 0, 11, -1, E, 0, -1, 0, 1, -1, -1, P, 0, -1, -1, -1});
    entry("lose", {0, P, 0, 0, 11, -1, P, 0, -1, 0, 2, -1, -1, P, 0, -1, -1, -1});
}

}  // namespace

std::string Campaign_Scenario_Text(bool soviet)
{
    const Sides& sides = soviet ? SovietSides : AlliedSides;
    IniWriter ini;
    ini.Section(sides.Player).Entry("Credits", 50).Entry("Edge", "North").Entry("Allies", sides.Friend);
    ini.Section(sides.Friend).Entry("Allies", sides.Player);
    ini.Section(sides.Enemy).Entry("Credits", 30).Entry("IQ", 3).Entry("Edge", soviet ? "West" : "East").Entry(
        "Allies", sides.EnemyFriend);
    ini.Section(sides.EnemyFriend).Entry("Allies", sides.Enemy);
    Put_Units(ini, sides);
    Put_Infantry(ini, sides, soviet);
    Put_Structures(ini, sides, soviet);
    Put_Ships(ini, sides, soviet);
    Put_Team_Types(ini, sides, soviet);
    Put_Terrain(ini, {{Cell(24, 33), "T01"},
                      {Cell(26, 48), "T02"},
                      {Cell(36, 36), "T03"},
                      {Cell(52, 34), "T05"},
                      {Cell(60, 40), "T06"},
                      {Cell(66, 70), "T07"},
                      {Cell(75, 55), "TC01"}});
    Put_Overlay_Pack(ini, Overlays());
    Put_Script(ini, soviet ? 2 : 1, soviet ? 1 : 2);
    // The mission's own rules: the side's helicopter and its first ship
    // are there to build from the start.
    for (const char* type : {soviet ? "HIND" : "HELI", soviet ? "SS" : "PT"}) {
        ini.Section(type).Entry("TechLevel", 1);
    }
    // "@" breaks a line on the briefing screen.
    ini.Section("Briefing")
        .Entry("1", soviet ? "Comrade General, the shore must be ours.@@Hold the shore road. Allied armour guards the ridge to the east"
                           : "Commander, our landing craft are ashore.@@Take the landing ground. Soviet armour guards the ridge to the east")
        .Entry("2", "and the far side of the bridge.@@Build your base from the construction vehicle, gather ore with the harvester")
        .Entry("3", "and destroy every enemy unit and building.");
    return Scenario_Text() + ini.Text();
}

bool Write_Campaign_Scenarios(const std::string& directory)
{
    for (bool soviet : {false, true}) {
        std::string text = Campaign_Scenario_Text(soviet);
        QVINIClass ini;
        BufferStrawClass straw(text.data(), int(text.size()));
        if (ini.Load_Checked(straw, false) != QVINIClass::LOAD_OK) return false;
        const Sides& sides = soviet ? SovietSides : AlliedSides;
        if (soviet) ini.Put_String("Basic", "Name", "Iron Shore");
        ini.Put_String("Basic", "Player", sides.Player);
        ini.Put_String("Basic", "CarryOverMoney", "50%");
        ini.Put_Int("Basic", "CarryOverCap", -1);
        ini.Put_Bool("Basic", "ToCarryOver", true);
        // The mission opens with its movie, then its briefing text.
        ini.Put_String("Basic", "Intro", soviet ? "SOVIET1" : "ALLY1");
        ini.Put_String("Basic", "Win", soviet ? "SOVIET2" : "ALLY2");
        ini.Put_String("Basic", "Lose", soviet ? "SOVIET3" : "ALLY4");
        std::string path = directory + (soviet ? "/SCU01EA.INI" : "/SCG01EA.INI");
        DiskFileClass file(path.c_str());
        if (ini.Save(file, true) <= 0) return false;
    }
    return true;
}

}  // namespace datakit
