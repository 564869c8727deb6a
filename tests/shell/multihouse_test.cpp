// The houses and start forces of a multiplayer game on a plain map: which
// player gets which house and colour, the computer players filled in and
// the unused ones emptied, the start cells taken from the waypoints, and
// each house's forces by technology level, unit count, bases and flag;
// the synchronised generator drawn exactly as often as the game's other
// machines draw it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "model/movefixture.h"
#include "shell/choose.h"
#include "shell/loop.h"
#include "shell/multihouse.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/special.h"

namespace {

struct PlayerEntry {
    const char* Name;
    int Color;
    int Side;
};

class MultiWorld {
public:
    MultiWorld()
        : SavedSession{Session.PlayerSlots, Session.AIPlayers, Session.Credits, Session.UnitCount},
          SavedBases(Session.Bases), SavedType(Session.Type), SavedLevel(BuildLevel), SavedFlags(SpecialFlags),
          SavedRunning(GameRunning), SavedDepth(ScenarioInitDepth)
    {
        GameRunning = true;
        ScenarioInitDepth = 0;
        for (int house = HOUSE_MULTI1; house <= HOUSE_MULTI8; ++house) new HouseClass(house);
        for (CELL& waypoint : CurrentScenario.Waypoints) waypoint = -1;
        CurrentScenario.SyncRandom = RandomClass(12345);
        Session.Type = GAME_SKIRMISH;
        Session.PlayerSlots = 8;
        Session.AIPlayers = 0;
        Session.Credits = 5000;
        Session.Bases = true;
        Session.UnitCount = 0;
        SpecialFlags = 0;
        BuildLevel = 10;
    }
    ~MultiWorld()
    {
        Session.Free_Lists();
        for (CELL& waypoint : CurrentScenario.Waypoints) waypoint = -1;
        Session.PlayerSlots = SavedSession[0];
        Session.AIPlayers = SavedSession[1];
        Session.Credits = SavedSession[2];
        Session.UnitCount = SavedSession[3];
        Session.Bases = SavedBases;
        Session.Type = SavedType;
        BuildLevel = SavedLevel;
        SpecialFlags = SavedFlags;
        GameRunning = SavedRunning;
        ScenarioInitDepth = SavedDepth;
    }
    MultiWorld(const MultiWorld&) = delete;
    MultiWorld& operator=(const MultiWorld&) = delete;

    static void Add_Players(const std::vector<PlayerEntry>& players)
    {
        for (const PlayerEntry& entry : players) {
            NetNode* node = new NetNode;
            std::strncpy(node->Name, entry.Name, sizeof node->Name);
            node->Color = uint8_t(entry.Color);
            node->Side = int8_t(entry.Side);
            Session.Players.Add(node);
        }
    }

    // The vehicles and soldiers of a house by type name; none in limbo.
    static std::map<std::string, int> Forces(int house)
    {
        std::map<std::string, int> forces;
        for (int i = 0; i < Units.Count(); ++i) {
            const UnitClass* unit = Units.Active_Ptr(i);
            EXPECT_FALSE(unit->IsInLimbo);
            if (unit->Owner() == house) ++forces[unit->Class->IniName];
        }
        for (int i = 0; i < Infantry.Count(); ++i) {
            const InfantryClass* man = Infantry.Active_Ptr(i);
            EXPECT_FALSE(man->IsInLimbo);
            if (man->Owner() == house) ++forces[man->Class->IniName];
        }
        return forces;
    }

    static UnitClass* Unit_Of(int house, const char* type)
    {
        for (int i = 0; i < Units.Count(); ++i) {
            UnitClass* unit = Units.Active_Ptr(i);
            if (unit->Owner() == house && std::strcmp(unit->Class->IniName, type) == 0) return unit;
        }
        return nullptr;
    }

    MoveWorld World;

private:
    int SavedSession[4];
    bool SavedBases;
    GameType SavedType;
    int SavedLevel;
    uint32_t SavedFlags;
    bool SavedRunning;
    int SavedDepth;
};

CELL Cell_Of(const ObjectClass* object) { return Cell_Of_Coord(object->Center_Coord()); }

}  // namespace

TEST(MultiplayerHouses, PlayersTakeHousesByColourAndComputersFillTheRest)
{
    struct Case {
        const char* Name;
        std::vector<PlayerEntry> Players;
        int AIPlayers;
        // The player names of the houses Multi1.. in order ("" a computer
        // house, nullptr a house left as the scenario made it).
        std::vector<const char*> Houses;
        std::vector<int> Colors;  // the players' houses' colours
    };
    const std::vector<Case> cases = {
        {"by colour, the local player first in the list",
         {{"Anna", 3, 1}, {"Bert", 1, 2}, {"Cleo", 5, 1}},
         1,
         {"Bert", "Anna", "Cleo", ""},
         {1, 3, 5}},
        {"one colour: the earlier in the list first", {{"Anna", 2, 1}, {"Bert", 2, 2}}, 0, {"Anna", "Bert"}, {2, 2}},
        {"colours past 7 held to 7", {{"Anna", 200, 1}, {"Bert", 6, 2}}, 6, {"Bert", "Anna", "", "", "", "", "", ""}, {6, 7}},
        {"no house past Multi8",
         {{"P0", 0, 1}, {"P1", 1, 1}, {"P2", 2, 1}, {"P3", 3, 1}, {"P4", 4, 1}, {"P5", 5, 1}, {"P6", 6, 1}, {"P7", 7, 1},
          {"P8", 0, 1}, {"P9", 0, 1}},
         3,
         {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7"},
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"computer players past Multi8 left out", {{"Solo", 4, 2}}, 12, {"Solo", "", "", "", "", "", "", ""}, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MultiWorld world;
        MultiWorld::Add_Players(c.Players);
        Session.AIPlayers = c.AIPlayers;
        RandomClass expected = CurrentScenario.SyncRandom;
        Create_Multiplayer_Houses();

        ASSERT_NE(PlayerPtr, nullptr);
        EXPECT_STREQ(PlayerPtr->PlayerName, c.Players[0].Name) << "the first of the list plays here";
        std::vector<bool> colour_taken(8, false);
        size_t player = 0;
        for (int n = 0; n < MULTI_HOUSE_COUNT; ++n) {
            const HouseClass* house = HouseClass::Find_By_Type(HOUSE_MULTI1 + n);
            ASSERT_NE(house, nullptr);
            const char* name = size_t(n) < c.Houses.size() ? c.Houses[size_t(n)] : nullptr;
            if (name == nullptr) {
                EXPECT_EQ(house->Credits, 0) << "house " << n << " was left alone";
                continue;
            }
            EXPECT_EQ(house->Credits, 5000);
            EXPECT_EQ(house->Settings.TechLevel, 10);
            if (name[0] != '\0') {
                EXPECT_STREQ(house->PlayerName, name);
                EXPECT_TRUE(house->IsHuman);
                EXPECT_EQ(house->ColorScheme, c.Colors[player++]);
                colour_taken[house->ColorScheme] = true;
                continue;
            }
            // A computer house: a side and a free colour drawn.
            EXPECT_FALSE(house->IsHuman);
            EXPECT_TRUE(house->IsProducing);
            EXPECT_EQ(house->IQ, Rules.MaxIQ);
            EXPECT_EQ(house->Settings.MaxUnit, 80);
            EXPECT_EQ(house->Settings.MaxBuilding, 60);
            EXPECT_EQ(house->Settings.MaxInfantry, 60);
            EXPECT_EQ(house->Settings.MaxVessel, 60);
            EXPECT_EQ(house->ActLike, expected.Range(0, 99) < 50 ? HOUSE_GREECE : HOUSE_USSR);
            int colour;
            do {
                colour = expected.Range(0, 7);
            } while (colour_taken[size_t(colour)]);
            colour_taken[size_t(colour)] = true;
            EXPECT_EQ(house->ColorScheme, colour);
        }
        EXPECT_EQ(CurrentScenario.SyncRandom.Seed, expected.Seed) << "draws beyond the computer players'";
        for (size_t i = 0; i < c.Players.size() && i < 8; ++i) {
            const HouseClass* house = HouseClass::Find_By_Type(Session.Players[int(i)]->HouseID);
            ASSERT_NE(house, nullptr);
            EXPECT_STREQ(house->PlayerName, c.Players[i].Name);
            EXPECT_EQ(house->ActLike, c.Players[i].Side);
        }
        for (size_t i = 8; i < c.Players.size(); ++i) EXPECT_EQ(Session.Players[int(i)]->HouseID, -1);
    }
}

TEST(MultiplayerHouses, UnusedComputerHousesAreEmptied)
{
    MultiWorld world;
    MultiWorld::Add_Players({{"Anna", 0, 1}, {"Bert", 1, 2}});
    Session.AIPlayers = 2;
    Create_Multiplayer_Houses();
    // A soldier of every house; the unused computer houses' go with them.
    for (int house = HOUSE_MULTI1; house <= HOUSE_MULTI8; ++house) {
        InfantryClass* man = new InfantryClass(0, house);
        ASSERT_TRUE(man->Unlimbo(Cell_Center_Coord(XY(10 + house, 10))));
    }
    Remove_Unused_Computer_Houses();
    for (int house = HOUSE_MULTI1; house <= HOUSE_MULTI8; ++house) {
        const bool kept = house < HOUSE_MULTI1 + 4;
        EXPECT_EQ(HouseClass::Find_By_Type(house) != nullptr, kept) << house;
    }
    EXPECT_EQ(Infantry.Count(), 4);
}

TEST(MultiplayerHouses, StartForcesByLevelUnitCountBasesAndFlag)
{
    using Forces = std::map<std::string, int>;
    struct Case {
        const char* Name;
        int Level;
        int UnitCount;
        bool Bases;
        bool Flag;
        Forces Allied;
        Forces Soviet;
    };
    const std::vector<Case> cases = {
        {"level 0: three vehicle picks all to the first record", 0, 5, true, false,
         {{"MCV", 1}, {"2TNK", 3}, {"1TNK", 3}, {"E1", 2}}, {{"MCV", 1}, {"3TNK", 3}, {"E1", 2}}},
        {"level 4: the first three soldier records", 4, 5, true, false,
         {{"MCV", 1}, {"2TNK", 3}, {"1TNK", 3}, {"E1", 1}, {"E3", 1}},
         {{"MCV", 1}, {"3TNK", 3}, {"E1", 1}, {"E2", 1}}},
        {"level 12: every record", 12, 12, true, false,
         {{"MCV", 1}, {"2TNK", 6}, {"1TNK", 2}, {"APC", 2}, {"ARTY", 2}, {"JEEP", 2}, {"E1", 1}, {"E3", 2}, {"E6", 1}},
         {{"MCV", 1}, {"3TNK", 4}, {"V2RL", 2}, {"4TNK", 2}, {"E1", 1}, {"E2", 1}, {"E4", 1}, {"E6", 1}}},
        {"level 12, all seven soldier records", 12, 21, false, false,
         {{"2TNK", 10}, {"1TNK", 4}, {"APC", 4}, {"ARTY", 3}, {"JEEP", 3}, {"E1", 1}, {"E3", 2}, {"E6", 1}, {"SPY", 1},
          {"THF", 1}, {"MEDI", 1}},
         {{"3TNK", 7}, {"V2RL", 4}, {"4TNK", 3}, {"E1", 1}, {"E2", 1}, {"E4", 1}, {"E6", 1}, {"DOG", 4}}},
        {"without bases no construction vehicle", 0, 1, false, false, {{"E1", 1}}, {{"E1", 1}}},
        {"without bases, the flag on a truck", 0, 0, false, true, {{"TRUK", 1}}, {{"TRUK", 1}}},
        {"the flag goes with the construction vehicle", 0, 0, true, true, {{"MCV", 1}}, {{"MCV", 1}}},
        {"no units asked, or fewer than none", 5, -7, true, false, {{"MCV", 1}}, {{"MCV", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MultiWorld world;
        MultiWorld::Add_Players({{"Anna", 0, HOUSE_GREECE}, {"Bert", 1, HOUSE_USSR}});
        Session.AIPlayers = 0;
        Session.PlayerSlots = 2;
        BuildLevel = c.Level;
        Session.UnitCount = c.UnitCount;
        Session.Bases = c.Bases;
        SpecialFlags = c.Flag ? SPECIAL_CAPTURE_THE_FLAG : 0;
        CurrentScenario.Waypoints[0] = XY(20, 20);
        CurrentScenario.Waypoints[5] = XY(100, 100);
        Create_Multiplayer_Houses();
        Create_Start_Forces();
        EXPECT_EQ(MultiWorld::Forces(HOUSE_MULTI1), c.Allied);
        EXPECT_EQ(MultiWorld::Forces(HOUSE_MULTI2), c.Soviet);
        // Each house starts at one of the two waypoints, not both at one,
        // and its forces stand around it.
        std::vector<CELL> starts;
        for (int house : {HOUSE_MULTI1, HOUSE_MULTI2}) {
            const UnitClass* first = MultiWorld::Unit_Of(house, c.Bases ? "MCV" : "TRUK");
            if (first == nullptr) continue;
            starts.push_back(Cell_Of(first));
            const HouseClass* owner = HouseClass::Find_By_Type(house);
            EXPECT_EQ(owner->FlagCarrier, c.Flag && c.Bases ? As_Target(first) : TARGET_NONE);
            for (int i = 0; i < Units.Count(); ++i) {
                if (Units.Active_Ptr(i)->Owner() != house) continue;
                EXPECT_LE(Distance_Between(Units.Active_Ptr(i)->Center_Coord(), first->Center_Coord()), 10 * 256);
                EXPECT_NE(Units.Active_Ptr(i)->Mission, MISSION_GUARD_AREA) << "a person's units wait for orders";
            }
        }
        if (starts.size() == 2) {
            EXPECT_NE(starts[0], starts[1]);
            for (CELL start : starts) EXPECT_TRUE(start == XY(20, 20) || start == XY(100, 100)) << start;
        }
    }
}

TEST(MultiplayerHouses, StartCellsBeyondTheWaypointsAndTheSlotsHeld)
{
    struct Case {
        const char* Name;
        std::vector<int> Waypoints;  // index, x, y triples
        int Slots;
        int AtWaypoints;  // houses whose MCV stands on a waypoint
    };
    const std::vector<Case> cases = {
        {"no waypoint: every house at a random cell", {}, 4, 0},
        {"two waypoints for four houses", {3, 30, 30, 97, 90, 90}, 4, 2},
        {"slots past eight held to eight", {0, 10, 10, 1, 40, 10, 2, 70, 10, 3, 100, 10, 4, 10, 60, 5, 40, 60,
                                             6, 70, 60, 7, 100, 60, 8, 10, 110, 9, 40, 110}, 40, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MultiWorld world;
        MultiWorld::Add_Players({{"Anna", 0, HOUSE_GREECE}});
        Session.AIPlayers = 7;
        Session.PlayerSlots = c.Slots;
        std::vector<CELL> waypoints;
        for (size_t i = 0; i + 2 < c.Waypoints.size(); i += 3) {
            CurrentScenario.Waypoints[c.Waypoints[i]] = XY(c.Waypoints[i + 1], c.Waypoints[i + 2]);
            waypoints.push_back(XY(c.Waypoints[i + 1], c.Waypoints[i + 2]));
        }
        Create_Multiplayer_Houses();
        Create_Start_Forces();
        const int houses = c.Slots < 8 ? c.Slots : 8;
        int at_waypoint = 0;
        std::vector<CELL> starts;
        for (int house = HOUSE_MULTI1; house < HOUSE_MULTI1 + 8; ++house) {
            const UnitClass* mcv = MultiWorld::Unit_Of(house, "MCV");
            EXPECT_EQ(mcv != nullptr, house < HOUSE_MULTI1 + houses) << house;
            if (mcv == nullptr) continue;
            EXPECT_TRUE(Map.In_Playfield(Cell_Of(mcv)));
            for (CELL start : starts) EXPECT_NE(Cell_Of(mcv), start);
            starts.push_back(Cell_Of(mcv));
            for (CELL waypoint : waypoints) at_waypoint += Cell_Of(mcv) == waypoint ? 1 : 0;
        }
        EXPECT_EQ(at_waypoint, c.AtWaypoints);
    }
}

TEST(MultiplayerHouses, ComputerForcesGuardTheirAreaAndAFullMapDeletesWhatFindsNoCell)
{
    MultiWorld world;
    MultiWorld::Add_Players({{"Anna", 0, HOUSE_GREECE}});
    Session.AIPlayers = 1;
    Session.PlayerSlots = 2;
    Session.UnitCount = 9;
    CurrentScenario.Waypoints[0] = XY(30, 30);
    CurrentScenario.Waypoints[1] = XY(90, 90);
    Create_Multiplayer_Houses();
    Create_Start_Forces();
    int computer = 0;
    for (int i = 0; i < Units.Count(); ++i) {
        const UnitClass* unit = Units.Active_Ptr(i);
        if (unit->Owner() != HOUSE_MULTI2 || std::strcmp(unit->Class->IniName, "MCV") == 0) continue;
        EXPECT_EQ(unit->Mission, MISSION_GUARD_AREA);
        ++computer;
    }
    // Six vehicle picks over the four records of level 10.
    EXPECT_EQ(computer, HouseClass::Find_By_Type(HOUSE_MULTI2)->ActLike == HOUSE_USSR ? 6 : 10);

    // A playfield of nine cells, each taken by a vehicle: nothing more finds
    // a cell, and what was made for it is deleted, not left in limbo.
    Map.Set_Map_Dimensions(60, 60, 3, 3);
    for (int y = 60; y < 63; ++y) {
        for (int x = 60; x < 63; ++x) ASSERT_TRUE((new UnitClass(0, HOUSE_MULTI1))->Unlimbo(Cell_Center_Coord(XY(x, y))));
    }
    const int units = Units.Count();
    const int soldiers = Infantry.Count();
    UnitClass* extra = new UnitClass(0, HOUSE_MULTI1);
    EXPECT_FALSE(Place_Near_Cell(extra, XY(61, 61)));
    EXPECT_TRUE(extra->IsInLimbo);
    delete extra;
    Session.UnitCount = 3;
    Session.Bases = false;
    for (CELL& waypoint : CurrentScenario.Waypoints) waypoint = -1;
    Create_Start_Forces();
    EXPECT_EQ(Units.Count(), units) << "no vehicle left over";
    EXPECT_EQ(Infantry.Count(), soldiers) << "no soldier left over";
    Map.Set_Map_Dimensions(1, 1, 126, 126);
}

TEST(MultiplayerHouses, PlacingNearACellTakesTheCellOrARingAroundIt)
{
    MultiWorld world;
    const CELL cell = XY(50, 50);
    UnitClass* first = new UnitClass(0, HOUSE_MULTI1);
    RandomClass expected = CurrentScenario.SyncRandom;
    ASSERT_TRUE(Place_Near_Cell(first, cell));
    EXPECT_EQ(Cell_Of(first), cell);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, expected.Seed) << "a free cell draws nothing";

    // Taken: the first of the eight cells at distance 1 from a drawn
    // direction on.
    UnitClass* second = new UnitClass(0, HOUSE_MULTI1);
    const int direction = expected.Range(0, 7);
    ASSERT_TRUE(Place_Near_Cell(second, cell));
    EXPECT_EQ(Cell_Of(second), Cell_In_Direction(cell, direction, 1));
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, expected.Seed);

    // Soldiers share a cell with soldiers, not with a vehicle.
    InfantryClass* a = new InfantryClass(0, HOUSE_MULTI1);
    InfantryClass* b = new InfantryClass(0, HOUSE_MULTI1);
    ASSERT_TRUE(Place_Near_Cell(a, XY(20, 20)));
    ASSERT_TRUE(Place_Near_Cell(b, XY(20, 20)));
    EXPECT_EQ(Cell_Of(a), XY(20, 20));
    EXPECT_EQ(Cell_Of(b), XY(20, 20));
    UnitClass* third = new UnitClass(0, HOUSE_MULTI1);
    ASSERT_TRUE(Place_Near_Cell(third, XY(20, 20)));
    EXPECT_NE(Cell_Of(third), XY(20, 20));
}

TEST(MultiplayerHouses, StartPositionsFarthestFirstWithTheirDraws)
{
    // Four corners and the centre of a square, 60 cells a side.
    const std::vector<CELL> cells = {XY(10, 10), XY(70, 10), XY(40, 40), XY(10, 70), XY(70, 70)};
    RandomClass expected = CurrentScenario.SyncRandom;
    std::vector<CELL> candidates = cells;
    std::vector<CELL> out(cells.size());
    Order_Start_Positions(candidates.data(), int(candidates.size()), out.data());
    const int first = expected.Range(0, 4);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, expected.Seed) << "one draw, the first position";
    EXPECT_EQ(out[0], cells[size_t(first)]);
    std::vector<CELL> sorted = out;
    std::sort(sorted.begin(), sorted.end());
    std::vector<CELL> all = cells;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(sorted, all) << "each candidate ordered once";
    if (out[0] == XY(40, 40)) {
        EXPECT_EQ(out[1], XY(70, 70)) << "of four equally far corners the last wins";
    } else {
        EXPECT_EQ(Distance_Between(Cell_Center_Coord(out[0]), Cell_Center_Coord(out[1])), 60 * 256 + 60 * 128)
            << "the opposite corner";
        EXPECT_EQ(out[4], XY(40, 40)) << "the centre, nearest to all corners, last";
    }
    // No candidate: the draw is made all the same.
    Order_Start_Positions(nullptr, 0, nullptr);
    expected.Range(0, -1);
    EXPECT_EQ(CurrentScenario.SyncRandom.Seed, expected.Seed);
    EXPECT_EQ(Farthest_Candidate(nullptr, 0, nullptr, 0), 0);
    const CELL taken[1] = {XY(10, 10)};
    const CELL two[2] = {XY(20, 10), XY(10, 20)};
    EXPECT_EQ(Farthest_Candidate(taken, 1, two, 2), 1) << "ties go to the later";
}

TEST(MultiplayerHouses, CellsInDirectionsAndNearStayInThePlayfield)
{
    MoveWorld world;
    Map.Set_Map_Dimensions(10, 20, 30, 40);  // columns 10..39, rows 20..59
    struct Case {
        CELL From;
        int Direction;
        int Distance;
        CELL Expected;
    };
    const Case cases[] = {
        {XY(20, 30), 0, 3, XY(20, 27)}, {XY(20, 30), 1, 3, XY(23, 27)}, {XY(20, 30), 2, 3, XY(23, 30)},
        {XY(20, 30), 3, 3, XY(23, 33)}, {XY(20, 30), 4, 3, XY(20, 33)}, {XY(20, 30), 5, 3, XY(17, 33)},
        {XY(20, 30), 6, 3, XY(17, 30)}, {XY(20, 30), 7, 3, XY(17, 27)}, {XY(20, 30), 8, 3, XY(20, 30)},
        {XY(20, 30), -1, 3, XY(20, 30)}, {XY(12, 22), 7, 9, XY(10, 20)}, {XY(38, 58), 3, 31, XY(39, 59)},
    };
    for (const Case& c : cases) EXPECT_EQ(Cell_In_Direction(c.From, c.Direction, c.Distance), c.Expected) << c.Direction;

    // Four draws: the columns, left or right, the rows, up or down.
    for (int n = 0; n < 200; ++n) {
        RandomClass expected = CurrentScenario.SyncRandom;
        const CELL from = n % 2 == 0 ? XY(11, 21) : XY(25, 40);
        CELL near = Random_Cell_Near(from, 4);
        int dx = expected.Range(0, 4);
        int x = (from & 127) + (expected.Range(0, 99) >= 50 ? -dx : dx);
        int dy = expected.Range(0, 4);
        int y = (from >> 7) + (expected.Range(0, 99) >= 50 ? -dy : dy);
        ASSERT_EQ(CurrentScenario.SyncRandom.Seed, expected.Seed);
        ASSERT_EQ(near, XY(std::clamp(x, 10, 39), std::clamp(y, 20, 59)));
    }
}
