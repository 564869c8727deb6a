// A damaged "RULES.INI" beside the program (every number huge, the least
// 32-bit number, or text where a number belongs): the first mission still
// opens with its map drawn and the sidebar offering what the data set's own
// rules offer, every refused value is told of by its section and key, and
// the game plays on the data set's values; in-process on the headless
// display and the manual clock.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "library/draw.h"
#include "model/logic.h"
#include "net/session.h"
#include "platform/debug.h"
#include "platform/window.h"
#include "shell/choose.h"
#include "shell/init.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shellfixture.h"
#include "tools/datakit/settings.h"
#include "units/infantry.h"
#include "units/unit.h"

namespace {

std::string* Told = nullptr;
void Keep(const char* text)
{
    if (Told != nullptr) *Told += text;
}

// The kit's rules text with every value that reads as a number replaced
// (none with a null value).
std::string Damaged_Rules(const char* value)
{
    const std::string text = datakit::Rules_Ini().Text();
    std::string out;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t equal = line.find('=');
        if (value != nullptr && equal != std::string::npos && line[0] != ';' && line[0] != '[') {
            const char first = line[equal + 1];
            if (std::isdigit(static_cast<unsigned char>(first)) || first == '-' || first == '.' || first == '$') {
                line = line.substr(0, equal + 1) + value;
            }
        }
        out += line + "\r\n";
        start = end + 1;
    }
    return out;
}

// What the player meets, and a few of the values the game plays on.
struct Seen {
    bool Begun = false;
    int Buildings = 0, Units = 0, Infantry = 0;
    int Strip[2] = {};
    int Money = 0;
    int DrawnPixels = 0;
    std::vector<int> Values;
    std::string Told;
};

Seen Play_First_Mission(const char* value)
{
    Seen seen;
    GameScreen screen;
    // The rules as a fresh start of the program has them, whatever an
    // earlier game read.
    Rules = RulesClass();
    std::ofstream(screen.Dir.File("RULES.INI"), std::ios::binary) << Damaged_Rules(value);
    Told = &seen.Told;
    platform::DebugSink old_sink = platform::Set_Debug_Sink(Keep);
    EXPECT_TRUE(Initialize_Game());
    platform::MessageBoxHook old = platform::Set_Message_Box_Hook([](const char*, const char*, unsigned) { return int(platform::IDYES); });
    Session.Type = GAME_NORMAL;
    CurrentScenario.IsToInherit = 0;
    CurrentScenario.CarriedMoney = 0;
    GameRunning = true;
    CurrentScenario.Set_Scenario_Name("SCG01EA.INI");
    seen.Begun = Begin_Scenario(CurrentScenario.ScenarioFileName, false);
    // A second of the game's logic on those values.
    for (int i = 0; i < 60; ++i) {
        Logic.Process();
        ++Frame;
    }
    Map.Render();
    seen.Buildings = Buildings.Count();
    seen.Units = Units.Count();
    seen.Infantry = ::Infantry.Count();
    seen.Strip[0] = Map.Column[0].BuildableCount;
    seen.Strip[1] = Map.Column[1].BuildableCount;
    seen.Money = PlayerPtr != nullptr ? PlayerPtr->Available_Money() : -1;
    VisiblePage.Lock();
    for (int y = Map.TacPixelY; y < Map.TacPixelY + 200; ++y) {
        for (int x = Map.TacPixelX; x < Map.TacPixelX + 200; ++x) seen.DrawnPixels += Get_Pixel(VisiblePage, x, y) != 0;
    }
    VisiblePage.Unlock();
    const BuildingTypeClass& power = *BuildingTypeClass::Type_By_Index(BUILDING_POWR);
    seen.Values = {power.Cost,     power.MaxStrength, power.TechLevel,    power.PowerOutput,  Rules.MaxDamage,
                   Rules.MaxUnit,  Rules.MaxBuilding, Rules.MaxTrigType,  Rules.GoldValue,    Rules.MPDefaultMoney,
                   Rules.BuildSpeed.Raw(), Rules.Diff[1].CostBias.Raw()};
    // Put back as the kit game fixture does, for the tests after this one.
    Clear_Scenario();
    Session.Free_Lists();
    Session.Type = GAME_NORMAL;
    BuildLevel = 1;
    platform::Set_Message_Box_Hook(old);
    platform::Set_Debug_Sink(old_sink);
    GameRunning = false;
    PlayerWins = PlayerLoses = PlayerRestarts = false;
    Frame = 0;
    Told = nullptr;
    return seen;
}

TEST(DamagedRules, TheFirstMissionOpensWithItsMapAndSidebarAndEachRefusalIsTold)
{
    const Seen kit = Play_First_Mission(nullptr);
    ASSERT_TRUE(kit.Begun);
    EXPECT_GT(kit.Buildings, 0);
    EXPECT_GT(kit.Strip[0], 0);
    EXPECT_GT(kit.DrawnPixels, 200 * 200 / 2);
    EXPECT_EQ(kit.Told, "");
    for (const char* value : {"99999999999", "-2147483648", "2147483647", "garbage"}) {
        SCOPED_TRACE(value);
        const Seen damaged = Play_First_Mission(value);
        EXPECT_TRUE(damaged.Begun);
        EXPECT_EQ(damaged.Buildings, kit.Buildings);
        EXPECT_EQ(damaged.Units, kit.Units);
        EXPECT_EQ(damaged.Infantry, kit.Infantry);
        EXPECT_EQ(damaged.Strip[0], kit.Strip[0]);
        EXPECT_EQ(damaged.Strip[1], kit.Strip[1]);
        EXPECT_EQ(damaged.Money, kit.Money);
        EXPECT_GT(damaged.DrawnPixels, 200 * 200 / 2);
        EXPECT_EQ(damaged.Values, kit.Values);
        for (const char* key : {"[General] \"MaxDamage\"", "[General] \"BuildSpeed\"", "[Maximums] \"Unit\"",
                                "[Maximums] \"TrigType\"",
                                "[POWR] \"Cost\"", "[POWR] \"Strength\"", "[Normal] \"Cost\"", "[Powerups] \"Money\""}) {
            EXPECT_NE(damaged.Told.find(std::string(key) + " = \"" + value + "\" is not"), std::string::npos) << key;
        }
    }
}

}  // namespace
