// A four-house battle on the kit's skirmish map, free of the test framework
// so that the benchmarks and the tests set it up alike: each house in a
// corner of the playfield with its base in rows from the corner out and
// its army (vehicles, soldiers five to a cell, helicopters) beyond it
// towards the middle, every combat object hunting. The game is started
// (Initialize_Game) on the data kit's data set.
#pragma once

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "houses/house.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/scenfile.h"
#include "session.h"
#include "tools/datakit/skirmish.h"
#include "units/aircraft.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace testsupport {

// The counts of each house.
struct BattleSize {
    int Buildings;
    int Vehicles;
    int Soldiers;
    int Aircraft;
};

// The rules' maxima shared by four houses: 500 buildings, 500 vehicles,
// 500 soldiers and 100 aircraft in all.
constexpr BattleSize MAXIMA_BATTLE = {125, 125, 125, 25};

// The skirmish read afresh on frame 0 from the same seed, then the battle
// set up. Null when the battle stands, else what failed. With people every
// house is played by a person (no production, no selling, no base
// building); else by the computer at its highest skill.
inline const char* Start_Battle(const BattleSize& size, bool people)
{
    Clear_Scenario();
    Skirmish_Session(0, false, 0);
    CurrentScenario.SyncRandom.Seed = 1234;
    Frame = 0;
    if (!Read_Scenario_INI("SCM01EA.INI")) return "the skirmish map cannot be read";
    ++ScenarioInitDepth;
    struct Done {
        ~Done() { --ScenarioInitDepth; }
    } done;
    const char* const allied[] = {"POWR", "GUN", "PBOX", "SILO", "PBOX", "GUN"};
    const char* const soviet[] = {"POWR", "FTUR", "TSLA", "SILO", "FTUR", "FTUR"};
    const char* const vehicles[] = {"2TNK", "1TNK", "3TNK", "JEEP", "ARTY", "V2RL"};
    const char* const soldiers[] = {"E1", "E1", "E3", "E2"};
    const char* const aircraft[] = {"HELI", "HIND"};
    // Bases take columns 0 to 23 from the corner, armies 26 to 37, both in
    // rows 0 to 35 from the corner: the four quarters never meet.
    constexpr int BASE_COLUMNS = 12, ARMY_COLUMNS = 6, ROWS = 36;
    int corner = 0;
    for (int number = HOUSE_MULTI1; number < HOUSE_MULTI1 + 4; ++number, ++corner) {
        HouseClass* house = HouseClass::Find_By_Type(number);
        if (house == nullptr) return "a house of the skirmish is missing";
        house->IsHuman = people ? 1 : 0;
        house->IQ = Rules.MaxIQ;
        const int sx = corner % 2 == 0 ? 1 : -1;
        const int sy = corner < 2 ? 1 : -1;
        const int edge_x = sx > 0 ? datakit::SKIRMISH_X + 1 : datakit::SKIRMISH_X + datakit::SKIRMISH_SIZE - 2;
        const int edge_y = sy > 0 ? datakit::SKIRMISH_Y + 1 : datakit::SKIRMISH_Y + datakit::SKIRMISH_SIZE - 2;
        auto cell = [&](int column, int row) { return CELL((edge_y + sy * row) * 128 + edge_x + sx * column); };
        const bool is_soviet = house->ActLike == HOUSE_USSR;
        const char* const* const base = is_soviet ? soviet : allied;

        int placed = 0;
        for (int spot = 0; placed < size.Buildings && spot < BASE_COLUMNS * (ROWS / 2); ++spot) {
            const char* name = placed == 0 ? "FACT" : base[placed % 6];
            BuildingClass* building = new BuildingClass(BuildingTypeClass::Type_From_Name(name), number);
            if (building == nullptr) return "the buildings' heap is full";
            // A building's corner is its top-left cell whichever way the
            // rows run.
            if (!building->Unlimbo(Cell_Center_Coord(cell(2 * (spot % BASE_COLUMNS) + (sx < 0), 2 * (spot / BASE_COLUMNS) + (sy < 0))), 0)) {
                delete building;
                continue;
            }
            ++placed;
        }
        if (placed < size.Buildings) return "the buildings found no place";

        int spot = 0;
        auto next_army_cell = [&] {
            const CELL at = cell(26 + 2 * (spot % ARMY_COLUMNS), spot / ARMY_COLUMNS);
            ++spot;
            return at;
        };
        for (int i = 0; i < size.Vehicles; ++i) {
            UnitClass* unit = new UnitClass(UnitTypeClass::Type_From_Name(vehicles[i % 6]), number);
            if (unit == nullptr || !unit->Unlimbo(Cell_Center_Coord(next_army_cell()), 0)) {
                return "a vehicle found no place";
            }
            unit->Assign_Mission(MISSION_HUNT);
        }
        for (int i = 0; i < size.Soldiers;) {
            const CELL at = next_army_cell();
            for (int place = 0; place < 5 && i < size.Soldiers; ++place, ++i) {
                InfantryClass* man = new InfantryClass(InfantryTypeClass::Type_From_Name(soldiers[i % 4]), number);
                if (man == nullptr || !man->Unlimbo(Cell_Center_Coord(at), 0)) return "a soldier found no place";
                man->Assign_Mission(MISSION_HUNT);
            }
        }
        for (int i = 0; i < size.Aircraft; ++i) {
            AircraftClass* craft = new AircraftClass(AircraftTypeClass::Type_From_Name(aircraft[is_soviet ? 1 : 0]), number);
            if (craft == nullptr || !craft->Unlimbo(Cell_Center_Coord(next_army_cell()), 0)) {
                return "an aircraft found no place";
            }
            craft->Assign_Mission(MISSION_HUNT);
        }
        if (spot > ARMY_COLUMNS * ROWS) return "the army spilled out of its quarter";
    }
    return nullptr;
}

}  // namespace testsupport
