// A world for the team tests: the movement tests' map (playfield one cell in
// from the edges, every land at full speed) with its two houses (the
// player's house 1, the computer's house 2), room for trigger types, a game
// running in a campaign, and helpers that make team types, place real units
// and run the teams' logic frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "houses/team.h"
#include "houses/teamtype.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "model/ini.h"
#include "model/movefixture.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "support/bytepipes.h"

class TeamWorld {
public:
    TeamWorld() : SavedRunning(GameRunning), SavedDepth(ScenarioInitDepth)
    {
        GameRunning = true;
        ScenarioInitDepth = 0;
        TriggerTypes.Set_Capacity(20);
        for (CELL& waypoint : CurrentScenario.Waypoints) waypoint = -1;
        for (int32_t& flag : CurrentScenario.GlobalFlags) flag = 0;
        CurrentScenario.SyncRandom = RandomClass(1);
        LogicTriggers.Clear();
    }
    ~TeamWorld()
    {
        // The teams go first, while their members still exist.
        TeamClass::Clear_All();
        TeamTypeClass::Clear_All();
        for (CELL& waypoint : CurrentScenario.Waypoints) waypoint = -1;
        LogicTriggers.Clear();
        GameRunning = SavedRunning;
        ScenarioInitDepth = SavedDepth;
    }
    TeamWorld(const TeamWorld&) = delete;
    TeamWorld& operator=(const TeamWorld&) = delete;

    // A team type of the house wanting the classes given by name and count.
    static TeamTypeClass* Make_Type(const char* name, int house, std::vector<std::pair<const TechnoTypeClass*, int>> members,
                                    std::vector<TeamMissionStep> steps = {})
    {
        TeamTypeClass* type = new TeamTypeClass(name);
        type->House = int8_t(house);
        type->MaxTeams = 5;
        for (const auto& [cls, count] : members) {
            type->Members[type->ClassCount].Class = cls;
            type->Members[type->ClassCount].Count = count;
            ++type->ClassCount;
        }
        for (const TeamMissionStep& step : steps) type->Steps[type->StepCount++] = step;
        return type;
    }
    static const TechnoTypeClass* Unit_Type(int n) { return UnitTypeClass::Type_By_Index(n); }
    static const TechnoTypeClass* Infantry_Type(int n) { return InfantryTypeClass::Type_By_Index(n); }

    // A real vehicle of the house placed at the cell's centre, guarding.
    static UnitClass* Place_Unit(int type, int house, CELL cell, MissionType mission = MISSION_GUARD)
    {
        UnitClass* unit = new UnitClass(type, house);
        EXPECT_TRUE(unit->Unlimbo(Cell_Center_Coord(cell)));
        unit->Set_Mission(mission);
        return unit;
    }
    static InfantryClass* Place_Infantry(int type, int house, CELL cell, MissionType mission = MISSION_GUARD)
    {
        InfantryClass* man = new InfantryClass(type, house);
        EXPECT_TRUE(man->Unlimbo(Cell_Center_Coord(cell)));
        man->Set_Mission(mission);
        return man;
    }

    // One frame of every team's logic, in the heap's order, as the logic
    // pass runs them.
    static void Team_Frame()
    {
        for (int index = 0; index < Teams.Count(); ++index) {
            TeamClass* team = Teams.Active_Ptr(index);
            team->Per_Tick_Logic();
            if (index >= Teams.Count() || Teams.Active_Ptr(index) != team) --index;
        }
        ++Frame;
    }

    // The INI text written and read back as a file would carry it, lines
    // cut where the reader cuts them.
    static void Through_Text(const INIClass& from, INIClass& to)
    {
        VectorPipe pipe;
        from.Write(pipe);
        VectorStraw straw(pipe.Bytes);
        ASSERT_TRUE(to.Parse(straw));
    }

    MoveWorld World;

private:
    bool SavedRunning;
    int SavedDepth;
};
