// The data kit's first missions with their bases: started as the game
// starts them, in-process on the headless display and the manual clock,
// every [STRUCTURES] entry stands where the kit put it, works and draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "display/sidebar.h"
#include "editor/mapedit.h"
#include "effects/weapon.h"
#include "library/draw.h"
#include "shell/textstring.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "support/kitgame.h"
#include "units/infantry.h"
#include "units/unit.h"
#include "model/qvfile.h"
#include "net/session.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/event.h"
#include "shell/scenario.h"
#include "tools/datakit/scenarios.h"

namespace {

using testsupport::KitGame;

// One [STRUCTURES] entry as the kit writes it for a mission.
struct Entry {
    HousesType House;
    std::string Type;
    CELL Cell;
};

std::vector<Entry> Kit_Entries(bool soviet)
{
    HousesType player = soviet ? HOUSE_USSR : HOUSE_GREECE;
    HousesType enemy = soviet ? HOUSE_GREECE : HOUSE_USSR;
    std::vector<Entry> out;
    for (const datakit::KitStructure& s : datakit::KIT_PLAYER_STRUCTURES) {
        out.push_back({player, soviet && s.SovietType != nullptr ? s.SovietType : s.Type, CELL(s.Cell)});
    }
    for (const datakit::KitStructure& s : datakit::KIT_ENEMY_STRUCTURES) {
        out.push_back({enemy, !soviet && s.SovietType != nullptr ? s.SovietType : s.Type, CELL(s.Cell)});
    }
    out.push_back({HousesType(soviet ? HOUSE_ENGLAND : HOUSE_BAD), datakit::KIT_ENEMY_OUTPOST.Type, CELL(datakit::KIT_ENEMY_OUTPOST.Cell)});
    for (const datakit::KitStructure& s : datakit::KIT_VILLAGE_STRUCTURES) out.push_back({HOUSE_NEUTRAL, s.Type, CELL(s.Cell)});
    return out;
}

// The building standing with its corner at the cell, or null.
BuildingClass* Building_At(CELL cell)
{
    for (int i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* b = Buildings.Active_Ptr(i);
        if (b->IsInLimbo || !b->Class.Is_Valid()) continue;
        if (Coord_X(b->Coord) >> 8 == (cell & 127) && Coord_Y(b->Coord) >> 8 == (cell >> 7)) return b;
    }
    return nullptr;
}

// Every entry of the mission stands whole, of its house and type, and
// nothing else does.
void Expect_Entries_Stand(bool soviet)
{
    std::vector<Entry> entries = Kit_Entries(soviet);
    EXPECT_EQ(Buildings.Count(), int(entries.size()));
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.Type + " at " + std::to_string(e.Cell));
        BuildingClass* b = Building_At(e.Cell);
        ASSERT_NE(b, nullptr);
        EXPECT_STREQ(b->Class->IniName, e.Type.c_str());
        EXPECT_EQ(b->Owner(), e.House);
        EXPECT_GT(b->Strength, 0);
    }
}

// The mission started: every entry stands, the player's base seen and
// working with power to spare and room for ore, the enemy's defence
// powered, both sides' riflemen in their places.
void Expect_Mission_Starts(bool soviet)
{
    KitGame game;
    ASSERT_TRUE(game.Begin_First_Mission(soviet));
    Expect_Entries_Stand(soviet);
    ASSERT_NE(PlayerPtr, nullptr);
    for (int i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* b = Buildings.Active_Ptr(i);
        // The player's own buildings are known where the map is: one
        // standing far off under the shroud waits to be seen.
        if (b->House != PlayerPtr) continue;
        bool mapped = Map[Cell_Of_Coord(b->Coord)].IsRevealed;
        EXPECT_EQ(bool(b->IsDiscoveredByPlayer), mapped) << b->Class->IniName;
        if (std::string(b->Class->IniName) != "SYRD" && std::string(b->Class->IniName) != "SPEN") {
            EXPECT_TRUE(mapped) << b->Class->IniName;
        }
    }
    for (int i = 0; i < 30; ++i) ASSERT_FALSE(Main_Loop());
    Expect_Entries_Stand(soviet);
    EXPECT_GT(PlayerPtr->PowerOutput, PlayerPtr->PowerDrain);
    EXPECT_GT(PlayerPtr->StorageCapacity, 0);
    for (const char* type : {"FACT", "POWR", "WEAP", "DOME", "PROC"}) {
        int id = BuildingTypeClass::Type_From_Name(type);
        EXPECT_NE(PlayerPtr->BuildingTypesActive & Building_Type_Bit(id), 0u) << type;
    }
    HouseClass* enemy = HouseClass::Find_By_Type(soviet ? HOUSE_GREECE : HOUSE_USSR);
    ASSERT_NE(enemy, nullptr);
    // Three riflemen of each side stand on guard in their cells.
    int riflemen[2] = {0, 0};
    for (int i = 0; i < Infantry.Count(); ++i) {
        const InfantryClass* soldier = Infantry.Active_Ptr(i);
        if (soldier->IsInLimbo || soldier->Strength <= 0 || std::strcmp(soldier->Infantry_Type().IniName, "E1") != 0) continue;
        CELL cell = Cell_Of_Coord(soldier->Coord);
        if (soldier->House == PlayerPtr && cell == datakit::KIT_PLAYER_RIFLE_CELL) ++riflemen[0];
        if (soldier->House == enemy && cell == datakit::KIT_ENEMY_RIFLE_CELL) ++riflemen[1];
    }
    EXPECT_EQ(riflemen[0], 3);
    EXPECT_EQ(riflemen[1], 3);
    EXPECT_GE(enemy->PowerOutput, enemy->PowerDrain);
    EXPECT_GT(enemy->PowerDrain, 0);
}

TEST(KitBase, TheAlliedMissionStartsWithBothBasesAndTheVillage) { Expect_Mission_Starts(false); }
TEST(KitBase, TheSovietMissionStartsWithBothBasesAndTheVillage) { Expect_Mission_Starts(true); }

// The sum of the differences between two screens over a building's cells.
long Footprint_Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const BuildingClass& building)
{
    long differ = 0;
    for (const int16_t* offset = building.Class->Occupied_Cells(false); *offset != REFRESH_EOL; ++offset) {
        CELL cell = Cell_Plus_Offset(Cell_Of_Coord(building.Coord), *offset);
        int x = 0;
        int y = 0;
        if (!Map.Coord_To_Pixel(XY_Coord(uint16_t((cell & 127) << 8), uint16_t((cell >> 7) << 8)), x, y)) continue;
        x += Map.TacPixelX;
        y += Map.TacPixelY;
        for (int dy = 0; dy < 24; ++dy) {
            for (int dx = 0; dx < 24; ++dx) {
                size_t at = size_t(y + dy) * 640 + size_t(x + dx);
                if (x + dx < 640 && y + dy < 400 && a[at] != b[at]) ++differ;
            }
        }
    }
    return differ;
}

// The whole map drawn now.
std::vector<uint8_t> Screen_Now()
{
    Map.Mark_For_Redraw(true);
    Map.Render();
    std::vector<uint8_t> out(640 * 400);
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) out[size_t(y) * 640 + size_t(x)] = uint8_t(Get_View_Pixel(HiddenView, x, y));
    }
    return out;
}

TEST(KitBase, TheFirstMissionsBuildingsStandThroughItsFirstFramesAndEachDraws)
{
    KitGame game;
    ASSERT_TRUE(game.Begin("SCG01EA.INI"));
    std::vector<Entry> entries = Kit_Entries(false);
    for (int frame = 0; frame < 300; ++frame) {
        ASSERT_FALSE(Main_Loop());
        for (const Entry& e : entries) ASSERT_NE(Building_At(e.Cell), nullptr) << e.Type << " gone at frame " << frame;
    }
    Expect_Entries_Stand(false);

    // Everything in sight, each building against the same view once it is
    // lifted off the map.
    for (int cell = 0; cell < MAP_CELL_TOTAL; ++cell) Map[CELL(cell)].IsRevealed = Map[CELL(cell)].IsFullyVisible = 1;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.Type + " at " + std::to_string(e.Cell));
        BuildingClass* b = Building_At(e.Cell);
        ASSERT_NE(b, nullptr);
        Map.Set_Tactical_Position(XY_Coord(uint16_t(((e.Cell & 127) - 4) * 256), uint16_t(((e.Cell >> 7) - 4) * 256)));
        std::vector<uint8_t> with = Screen_Now();
        int x = 0;
        int y = 0;
        ASSERT_TRUE(Map.Coord_To_Pixel(b->Coord, x, y));
        ASSERT_TRUE(b->Limbo());
        std::vector<uint8_t> without = Screen_Now();
        EXPECT_GT(Footprint_Difference(with, without, *b), 24 * 24 / 4);
    }
}

TEST(KitBase, TheBuildingsSoundsAndTextsAreInTheDataSet)
{
    KitGame game;
    for (const char* name : {"BUILD5.AUD", "CASHTURN.AUD", "TSLACHG2.AUD", "STRUSLD1.AUD"}) {
        QVFileClass file(name);
        EXPECT_TRUE(file.Exists()) << name;
    }
    EXPECT_STREQ(Text_String(306), "Technician");
    // The debug page's flags are lit where their labels stand: rows 13 to
    // 19 from column 66.
    std::string page = Text_String(1036);
    std::vector<std::string> rows(1);
    for (char c : page) {
        if (c == '\n') rows.emplace_back();
        else rows.back() += c;
    }
    ASSERT_GE(rows.size(), 20u);
    for (int row = 13; row <= 19; ++row) {
        ASSERT_GT(rows[size_t(row)].size(), 66u) << row;
        EXPECT_NE(rows[size_t(row)][66], ' ') << row;
        EXPECT_LE(rows[size_t(row)].size(), 78u) << row;
    }
}

// The player's fighting vehicles standing on the map (not the harvester or
// the construction vehicle).
std::vector<UnitClass*> Players_Vehicles()
{
    std::vector<UnitClass*> out;
    for (int i = 0; i < Units.Count(); ++i) {
        UnitClass* unit = Units.Active_Ptr(i);
        std::string type = unit->Class->IniName;
        if (type == "HARV" || type == "MCV") continue;
        if (unit->House == PlayerPtr && !unit->IsInLimbo && unit->Strength > 0) out.push_back(unit);
    }
    return out;
}

bool Stands(const BuildingClass* building)
{
    for (int i = 0; i < Buildings.Count(); ++i) {
        if (Buildings.Active_Ptr(i) == building) return true;
    }
    return false;
}

TEST(KitBase, TheEnemysDefenceFiresOnThePlayersVehiclesSentNearItAndCrumblesUnderTheirFire)
{
    KitGame game;
    ASSERT_TRUE(game.Begin("SCG01EA.INI"));
    BuildingClass* defence = Building_At(CELL(datakit::KIT_ENEMY_STRUCTURES[0].Cell));
    ASSERT_NE(defence, nullptr);
    ASSERT_STREQ(defence->Class->IniName, "TSLA");
    ASSERT_NE(defence->House, PlayerPtr);
    std::vector<CELL> cells;
    for (const int16_t* offset = defence->Class->Occupied_Cells(false); *offset != REFRESH_EOL; ++offset) {
        cells.push_back(Cell_Plus_Offset(Cell_Of_Coord(defence->Coord), *offset));
    }

    // The player sends the vehicles east along the road, to the open
    // ground before the enemy's walls, within the defence's reach.
    std::vector<UnitClass*> vehicles = Players_Vehicles();
    ASSERT_EQ(vehicles.size(), 4u);
    const CELL near = CELL(44 * 128 + 62);
    ASSERT_LT(Distance_Between(Cell_Center_Coord(near), defence->Center_Coord()), defence->Class->Primary->Range);
    for (UnitClass* unit : vehicles) {
        ASSERT_TRUE(Queue_Mission_Event(As_Target(unit), MISSION_MOVE, TARGET_NONE, Cell_As_Target(near)));
    }
    // The defence takes one of them as its target, charges and fires: the
    // vehicle it holds loses strength to the zap.
    UnitClass* struck = nullptr;
    for (int frame = 0; frame < 3000 && struck == nullptr; ++frame) {
        std::vector<int> before;
        std::vector<UnitClass*> now = Players_Vehicles();
        for (UnitClass* unit : now) before.push_back(unit->Strength);
        const TARGET aim = defence->Target;
        ASSERT_FALSE(Main_Loop());
        ASSERT_TRUE(Stands(defence));
        for (size_t i = 0; i < now.size(); ++i) {
            if (aim == As_Target(now[i]) && defence->ArmTimer.Value() != 0 && now[i]->Strength < before[i]) {
                struck = now[i];
            }
        }
    }
    ASSERT_NE(struck, nullptr) << "the defence never fired on the player's vehicles";

    // The player's remaining vehicles attack it; weakened as a long fight
    // would leave it, it crumbles: gone from the map within frames, a
    // crater or scorch mark on each of its cells.
    defence->Strength = int16_t(std::max(1, defence->Class->MaxStrength / 8));
    vehicles = Players_Vehicles();
    ASSERT_FALSE(vehicles.empty());
    for (UnitClass* unit : vehicles) {
        ASSERT_TRUE(Queue_Mission_Event(As_Target(unit), MISSION_ATTACK, As_Target(defence), TARGET_NONE));
    }
    int frame = 0;
    for (; frame < 3000 && Stands(defence); ++frame) ASSERT_FALSE(Main_Loop());
    ASSERT_FALSE(Stands(defence)) << "the defence still stands";
    EXPECT_EQ(Building_At(cells[0]), nullptr);
    for (CELL cell : cells) EXPECT_NE(Map[cell].SmudgeType, CELL_SMUDGE_NONE) << cell;
}

TEST(KitBase, ThePlayersWarFactoryLetsItsHarvesterOutThroughTheDoorAndOverTheBib)
{
    KitGame game;
    ASSERT_TRUE(game.Begin("SCG01EA.INI"));
    BuildingClass* factory = Building_At(CELL(datakit::KIT_PLAYER_STRUCTURES[2].Cell));
    ASSERT_NE(factory, nullptr);
    ASSERT_STREQ(factory->Class->IniName, "WEAP");
    std::vector<CELL> foundation;
    for (const int16_t* offset = factory->Occupy_List(); *offset != REFRESH_EOL; ++offset) {
        foundation.push_back(Cell_Plus_Offset(Cell_Of_Coord(factory->Coord), *offset));
    }
    // The way out lies on the bib: open ground, which the factory does not
    // hold as it holds its foundation.
    const CELL exit = Cell_Plus_Offset(Cell_Of_Coord(factory->Coord), factory->Class->ExitList[0]);
    for (CELL cell : foundation) EXPECT_EQ(Map[cell].Building_Here(), factory) << cell;
    EXPECT_EQ(Map[exit].Techno_At_Point(0, 0), nullptr);
    EXPECT_EQ(Map[exit].Building_Here(), nullptr);

    // The player's order for a harvester, once the base's power counts.
    for (int frame = 0; frame < 30; ++frame) ASSERT_FALSE(Main_Loop());
    const int harvester = UnitTypeClass::Type_From_Name("HARV");
    EventClass order(EventClass::PRODUCE, int8_t(RTTI_UNITTYPE), int32_t(harvester));
    order.ID = uint32_t(PlayerPtr->ID);
    order.Execute();
    UnitClass* truck = nullptr;
    bool left = false;
    int frame = 0;
    for (; frame < 3000 && !left; ++frame) {
        ASSERT_FALSE(Main_Loop());
        for (int i = 0; i < Units.Count() && truck == nullptr; ++i) {
            UnitClass* unit = Units.Active_Ptr(i);
            if (unit->House == PlayerPtr && unit->Class->ID == harvester && !unit->IsInLimbo) truck = unit;
        }
        if (truck == nullptr) continue;
        const CELL at = Cell_Of_Coord(truck->Coord);
        left = std::find(foundation.begin(), foundation.end(), at) == foundation.end();
    }
    ASSERT_NE(truck, nullptr) << "no harvester came";
    EXPECT_TRUE(left) << "the harvester stayed in the factory";
    // The factory shuts its door behind it and stands idle again.
    for (int more = 0; more < 300 && factory->Mission == MISSION_UNLOAD; ++more) ASSERT_FALSE(Main_Loop());
    EXPECT_NE(factory->Mission, MISSION_UNLOAD);
    EXPECT_TRUE(factory->Door.Is_Door_Closed());
}

}  // namespace

// Each side's barracks offers its soldiers, and the war factory its vehicles,
// on the sidebar's right strip from the start.
TEST(KitBase, EachSidesBarracksOffersTheRiflemanFromTheStart)
{
    for (const char* mission : {"SCG01EA.INI", "SCU01EA.INI"}) {
        SCOPED_TRACE(mission);
        KitGame game;
        ASSERT_TRUE(game.Begin(mission));
        std::vector<std::string> offered;
        const StripClass& strip = Map.Column[1];
        for (int i = 0; i < strip.BuildableCount; ++i) {
            const TechnoTypeClass* type = StripClass::Entry_Type(strip.Buildables[i]);
            if (type != nullptr) offered.emplace_back(type->IniName);
        }
        EXPECT_NE(std::find(offered.begin(), offered.end(), "E1"), offered.end());
        EXPECT_NE(std::find(offered.begin(), offered.end(), "HARV"), offered.end());
    }
}
