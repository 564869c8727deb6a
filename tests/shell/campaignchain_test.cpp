// The data set's campaigns as a player goes through them: from each side's
// first mission, every place the campaign map offers after a won mission
// names a mission of the data set, and every way ends on a mission whose
// win ends the game; each mission can be won (the player's script holds a
// win) and offers the player a way to make an army.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "buildings/building.h"
#include "buildings/buildingtype.h"
#include "display/display.h"
#include "houses/house.h"
#include "model/qvfile.h"
#include "model/qvini.h"
#include "model/logic.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "support/kitgame.h"
#include "ui/mapregions.h"

namespace {

struct Mission {
    bool Present = false;
    bool Last = false;
    bool Wins = false;  // a trigger of the player's wins when the enemy is destroyed
};

Mission Read_Mission(const std::string& name)
{
    Mission m;
    QVFileClass file(name.c_str());
    if (!file.Exists()) return m;
    QVINIClass ini;
    if (ini.Load(file, false) != QVINIClass::LOAD_OK) return m;
    m.Present = true;
    m.Last = ini.Get_Bool("Basic", "EndOfGame", false);
    // A trigger's fields: persistence, house, event control, action
    // control, then the first event's kind; the first action's kind is the
    // eleventh field (1: the player wins).
    for (int i = 0; i < ini.Entry_Count("Trigs"); ++i) {
        char value[128] = {};
        ini.Get_String("Trigs", ini.Get_Entry("Trigs", i), "", value, sizeof value);
        int f[11] = {};
        if (std::sscanf(value, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6],
                        &f[7], &f[8], &f[9], &f[10]) == 11 &&
            f[10] == 1) {
            m.Wins = true;
        }
    }
    return m;
}

}  // namespace

TEST(CampaignChain, EveryPlaceOfTheMapLeadsToAMissionAndEveryWayEndsTheGame)
{
    testsupport::KitGame game;
    for (int side = 0; side < 2; ++side) {
        const char letter = side == 0 ? 'G' : 'U';
        SCOPED_TRACE(letter);
        std::set<std::string> names = {std::string("SC") + letter + "01EA.INI"};
        int ends = 0;
        for (int number = 1; number < MAP_CHOICE_SCENARIOS && !names.empty(); ++number) {
            std::set<std::string> next;
            for (const std::string& name : names) {
                SCOPED_TRACE(name);
                const Mission m = Read_Mission(name);
                ASSERT_TRUE(m.Present) << "the campaign map offers a mission the data set lacks";
                EXPECT_TRUE(m.Wins);
                if (m.Last) {
                    ++ends;
                    continue;
                }
                for (int region = 0; region < MAP_CHOICE_REGIONS; ++region) {
                    if (MapChoiceRegions[side][number][region].X == -1) break;
                    char following[32];
                    std::snprintf(following, sizeof following, "SC%c%02d%c%c.INI", letter, number + 1, name[5],
                                  char('A' + region));
                    next.insert(following);
                }
            }
            names = next;
        }
        EXPECT_TRUE(names.empty()) << "a way through the campaign never ends";
        EXPECT_GE(ends, 1);
    }
}

// Each mission begun as the campaign begins it: after a few frames the
// player's sidebar offers soldiers, and vehicles from a war factory that
// stands or can be built.
TEST(CampaignChain, EachMissionOffersThePlayerVehiclesAndSoldiers)
{
    testsupport::KitGame game;
    // The scenario's name and number are the game's to keep: put back.
    char was[sizeof CurrentScenario.ScenarioFileName];
    std::memcpy(was, CurrentScenario.ScenarioFileName, sizeof was);
    const int number = ScenarioNumber;
    for (const char* name : {"SCG01EA.INI", "SCU01EA.INI", "SCG02EA.INI", "SCU02EA.INI"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(game.Begin(name));
        ASSERT_NE(PlayerPtr, nullptr);
        // The logic alone: the player's buildings come into sight.
        for (int f = 0; f < 30; ++f, ++Frame) Logic.Process();
        auto offers = [](int column, RTTIType kind, const char* type) {
            const StripClass& strip = Map.Column[column];
            for (int i = 0; i < strip.BuildableCount; ++i) {
                const TechnoTypeClass* t = StripClass::Entry_Type(strip.Buildables[i]);
                if (t != nullptr && t->What_Am_I() == kind && (type == nullptr || std::strcmp(t->IniName, type) == 0)) {
                    return true;
                }
            }
            return false;
        };
        bool factory = false;
        for (int i = 0; i < Buildings.Count(); ++i) {
            const BuildingClass* b = Buildings.Active_Ptr(i);
            factory |= b->House == PlayerPtr && b->Class->ID == BUILDING_WEAP;
        }
        // The war factory stands, or is offered, or the refinery it needs is.
        EXPECT_TRUE(factory || offers(0, RTTI_BUILDINGTYPE, "WEAP") || offers(0, RTTI_BUILDINGTYPE, "PROC"))
            << "no war factory";
        EXPECT_TRUE(offers(1, RTTI_INFANTRYTYPE, nullptr)) << "no soldiers";
        if (factory) {
            EXPECT_TRUE(offers(1, RTTI_UNITTYPE, nullptr)) << "no vehicles";
        }
    }
    std::memcpy(CurrentScenario.ScenarioFileName, was, sizeof was);
    ScenarioNumber = number;
}
