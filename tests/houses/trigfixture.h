// A world for the trigger tests: the house world with the trigger lists
// emptied before and after, a game in progress, and trigger types made from
// their [Trigs] entry text.
#pragma once

#include <string>

#include "houses/housefixture.h"
#include "houses/trigger.h"
#include "houses/trigtype.h"
#include "library/buffstraw.h"
#include "model/ini.h"
#include "editor/mapedit.h"
#include "model/logic.h"
#include "shell/loop.h"
#include "shell/scenario.h"

class TriggerWorld {
public:
    TriggerWorld() : SavedRunning(GameRunning)
    {
        Empty_Lists();
        Map.Alloc_Cells();
        GameRunning = true;
        PlayerWins = PlayerLoses = false;
        for (int32_t& flag : CurrentScenario.GlobalFlags) flag = 0;
        CurrentScenario.IsGlobalChanged = 0;
        CurrentScenario.MissionTimer = 0;
        CurrentScenario.MissionTimer.Stop();
        for (CELL& waypoint : CurrentScenario.Waypoints) waypoint = -1;
    }
    ~TriggerWorld()
    {
        TriggerClass::Clear_All();
        TriggerTypeClass::Clear_All();
        Empty_Lists();
        GameRunning = SavedRunning;
        PlayerWins = PlayerLoses = false;
    }
    TriggerWorld(const TriggerWorld&) = delete;
    TriggerWorld& operator=(const TriggerWorld&) = delete;

    // A type read from the value of its [Trigs] entry, current form.
    static TriggerTypeClass* Type(const char* name, const char* value)
    {
        TriggerTypeClass* type = new TriggerTypeClass();
        if (type != nullptr) type->Parse_Entry(name, value);
        return type;
    }

    // The [Trigs] section of an INI text read into the (cleared) heap.
    static void Read(const std::string& text)
    {
        TriggerTypeClass::Clear_All();
        INIClass ini;
        BufferStrawClass straw(text.data(), int(text.size()));
        ini.Parse(straw);
        TriggerTypeClass::Read_Scenario_Section(ini);
    }

    HouseWorld Houses;

private:
    static void Empty_Lists()
    {
        MapTriggers.Clear();
        LogicTriggers.Clear();
        for (auto& list : HouseTriggers) list.Clear();
        MapTriggerIndex = 0;
        LogicTriggerIndex = 0;
        for (int32_t& index : HouseTriggerIndex) index = 0;
    }
    bool SavedRunning;
};
