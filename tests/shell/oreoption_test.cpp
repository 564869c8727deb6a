// The host's ore option of a game of more than one player: whatever the
// rules file says, and whatever a machine's own set-up dialog left in its
// rules, ore grows on the kit's skirmish map only when the option is on,
// and a saved game played on keeps the option it was saved with. A
// single-player game grows ore as its rules say.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display/display.h"
#include "net/session.h"
#include "shell/rules.h"
#include "shell/globals.h"
#include "shell/saveload.h"
#include "shell/scenfile.h"
#include "shell/special.h"
#include "support/kitgame.h"
#include "support/session.h"

namespace {

// Every cell's overlay and its density.
std::vector<uint8_t> Overlays()
{
    std::vector<uint8_t> image;
    for (int cell = 0; cell < Map.Cells.Length(); ++cell) {
        image.push_back(Map.Cells[cell].OverlayType);
        image.push_back(Map.Cells[cell].OverlayData);
    }
    return image;
}

// Whether the map's ore changes over a few whole scans of its growth
// (the map's own rate covers the map in about 400 calls).
bool Ore_Changes()
{
    const std::vector<uint8_t> before = Overlays();
    for (int i = 0; i < 1500; ++i) Map.Update_Map();
    return Overlays() != before;
}

class OreOption : public testsupport::KitGameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Started);
        Flags = SpecialFlags;
        std::remove("SAVEGAME.NET");
    }
    void TearDown() override
    {
        SpecialFlags = Flags;
        Session.JustLoaded = false;
        std::remove("SAVEGAME.NET");
        Read_Scenario_Rules(RulesINI);
    }

    // The session of the type with the option chosen, its scenario begun
    // on a machine whose rules hold the ore flags given (a host's dialog
    // sets them to the option; a joiner's set-up leaves them as they were).
    bool Start(GameType type, bool ore, bool rules_before)
    {
        if (type == GAME_SKIRMISH) {
            testsupport::Skirmish_Session(2, true, 6);
        } else {
            testsupport::Lan_Session({"Local", "Peer"});
            Session.Type = type;
        }
        testsupport::Choose_Ore(ore);
        Rules.OreGrows = Rules.OreSpreads = rules_before;
        CurrentScenario.SyncRandom.Seed = 4711;
        return Begin("SCM01EA.INI");
    }

    uint32_t Flags = 0;
};

TEST_F(OreOption, OreGrowsOnlyWhenTheHostChoseItOnEveryMachine)
{
    struct Case {
        const char* What;
        GameType Type;
        bool Ore;
        bool RulesBefore;
    };
    const Case cases[] = {
        {"a skirmish with ore", GAME_SKIRMISH, true, true},
        {"a skirmish without ore", GAME_SKIRMISH, false, false},
        {"a LAN host without ore", GAME_IPX, false, false},
        {"a LAN joiner without ore, its rules as the rules file left them", GAME_IPX, false, true},
        {"a LAN joiner with ore after a game without", GAME_IPX, true, false},
        {"a serial game without ore", GAME_NULL_MODEM, false, true},
        {"an internet game with ore", GAME_INTERNET, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Clear_Scenario();
        ASSERT_TRUE(Start(c.Type, c.Ore, c.RulesBefore));
        EXPECT_EQ(Rules.OreGrows, c.Ore);
        EXPECT_EQ(Rules.OreSpreads, c.Ore);
        EXPECT_EQ(Ore_Changes(), c.Ore);
    }
}

// A load reads the rules file and the scenario's rules again; the option
// comes back from the file, not from what the machine chose since.
TEST_F(OreOption, ASavedGameKeepsItsOption)
{
    for (bool ore : {false, true}) {
        SCOPED_TRACE(ore ? "with ore" : "without ore");
        Clear_Scenario();
        ASSERT_TRUE(Start(GAME_SKIRMISH, ore, !ore));
        ASSERT_TRUE(Save_Game(NET_SAVE_SLOT, "Skirmish"));
        const std::vector<uint8_t> saved = Overlays();
        const bool grew = Ore_Changes();
        const std::vector<uint8_t> played = Overlays();
        testsupport::Choose_Ore(!ore);
        Rules.OreGrows = Rules.OreSpreads = !ore;
        std::string why;
        ASSERT_TRUE(Load_Game(NET_SAVE_SLOT, &why)) << why;
        EXPECT_EQ(Rules.OreGrows, ore);
        EXPECT_EQ(Rules.OreSpreads, ore);
        EXPECT_EQ(Session.Gravlite != 0, ore);
        ASSERT_EQ(Overlays(), saved);
        EXPECT_EQ(Ore_Changes(), grew);
        EXPECT_EQ(grew, ore);
        EXPECT_EQ(Overlays(), played) << "the loaded game's ore grew otherwise than the saved one's";
    }
}

// The ore bits a multiplayer game cleared are no campaign's concern.
TEST_F(OreOption, ASinglePlayerGameGrowsOreAsItsRulesSay)
{
    Session.Type = GAME_NORMAL;
    SpecialFlags &= ~(SPECIAL_ORE_GROWS | SPECIAL_ORE_SPREADS);
    ASSERT_TRUE(Begin_First_Mission(false));
    EXPECT_TRUE(Rules.OreGrows);
    EXPECT_TRUE(Rules.OreSpreads);
}

}  // namespace
