// A world for the house tests: the heaps with their types as at game start,
// the frame counter under the test's hand, and the globals a house reads
// (session type, scenario set-up depth, difficulty, debug switches, the text
// tables, the player) put back afterwards.
#pragma once

#include <optional>
#include <vector>

#include "houses/house.h"
#include "library/texttable.h"
#include "model/heapfixture.h"
#include "net/session.h"
#include "shell/debug.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/textstring.h"
#include "tools/datakit/settings.h"
#include "ui/msglist.h"

class HouseWorld {
public:
    explicit HouseWorld(const RulesClass& rules = Rules_With_Trigger_Types())
        : Heaps(rules, true), SavedFrame(Frame), SavedPlayer(PlayerPtr), SavedType(Session.Type),
          SavedDepth(ScenarioInitDepth), SavedDifficulty(CurrentScenario.ComputerDifficulty),
          SavedDebug(DebugEnabled), SavedBuildAll(DebugBuildAll), SavedStrings(SystemStrings)
    {
        Frame = 1000;
        PlayerPtr = nullptr;
        Session.Type = GAME_NORMAL;
        ScenarioInitDepth = 0;
        CurrentScenario.ComputerDifficulty = 1;
        DebugEnabled = false;
        DebugBuildAll = false;
        Texts = datakit::Main_Text_Table();
        SystemStrings = Texts ? Texts->data() : nullptr;
        MessageList.Clear();
    }
    ~HouseWorld()
    {
        HouseClass::Clear_All();
        Frame = SavedFrame;
        PlayerPtr = SavedPlayer;
        Session.Type = SavedType;
        ScenarioInitDepth = SavedDepth;
        CurrentScenario.ComputerDifficulty = SavedDifficulty;
        DebugEnabled = SavedDebug;
        DebugBuildAll = SavedBuildAll;
        SystemStrings = SavedStrings;
        MessageList.Clear();
    }
    HouseWorld(const HouseWorld&) = delete;
    HouseWorld& operator=(const HouseWorld&) = delete;

    GameHeaps Heaps;

private:
    std::optional<std::vector<uint8_t>> Texts;
    int32_t SavedFrame;
    HouseClass* SavedPlayer;
    GameType SavedType;
    int SavedDepth;
    uint8_t SavedDifficulty;
    bool SavedDebug;
    bool SavedBuildAll;
    const void* SavedStrings;
};
