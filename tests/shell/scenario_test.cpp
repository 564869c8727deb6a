// Scenarios: the kit's missions read as written and written back, the
// house sections, the digest, the money carried from mission to mission,
// the file names, and the ends of a scenario, in-process on the headless
// display and the manual clock.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "display/cell.h"
#include "editor/mapedit.h"
#include "houses/house.h"
#include "model/qvfile.h"
#include "model/qvini.h"
#include "net/session.h"
#include "platform/window.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/scenfile.h"
#include "support/boxes.h"
#include "support/kitgame.h"
#include "support/scripted.h"
#include "terrain/terrain.h"
#include "tools/datakit/scenarios.h"
#include "ui/mapregions.h"

namespace {

// The message boxes asked, and the answer each gets (IDYES: the first
// button).
struct Boxes {
    static inline int Count = 0;
    static inline std::string Last;
    static inline int Answer = platform::IDYES;
    // The mission's briefing, told through the platform's box on this
    // display, is counted apart.
    static inline int Briefings = 0;
    static int Hook(const char*, const char* text, unsigned)
    {
        if (text != nullptr && CurrentScenario.BriefingText[0] != '\0' &&
            std::strcmp(text, CurrentScenario.BriefingText) == 0) {
            Briefings++;
            return platform::IDOK;
        }
        Count++;
        Last = text != nullptr ? text : "";
        return Answer;
    }
};

class Game : public testsupport::KitGame {
public:
    Game() : KitGame(Boxes::Hook)
    {
        Boxes::Count = 0;
        Boxes::Briefings = 0;
        Boxes::Answer = platform::IDYES;
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(Screen.Dir.File(name), std::ios::binary) << text;
    }
};

// A small scenario: a playfield, a home waypoint and what the test adds.
std::string Small_Scenario(const std::string& basic, const std::string& rest = "")
{
    return "[Basic]\nName=Small\nNewINIFormat=3\n" + basic + "\n[Map]\nTheater=TEMPERATE\nX=10\nY=10\nWidth=40\n"
           "Height=30\n[Waypoints]\n98=" + std::to_string(20 * 128 + 20) + "\n" + rest;
}

TEST(KitScenario, TheAlliedMissionReadsAsWritten)
{
    Game game;
    ASSERT_TRUE(game.Begin("SCG01EA.INI"));
    // The digest matched: no message; the briefing is told.
    EXPECT_EQ(Boxes::Count, 0);
    EXPECT_EQ(Boxes::Briefings, 1);
    const ScenarioClass& s = CurrentScenario;
    EXPECT_STREQ(s.Description, "Landfall");
    EXPECT_EQ(ScenarioNumber, 1);
    EXPECT_EQ(NewINIFormat, 3);
    EXPECT_EQ(s.CarryOverCap, -1);
    EXPECT_EQ(s.CarryOverMoney.Raw(), 128);
    EXPECT_TRUE(s.IsToCarryOver);
    EXPECT_NE(std::strstr(s.BriefingText, "Take the landing ground."), nullptr);
    EXPECT_NE(std::strstr(s.BriefingText, "guards the ridge to the east and the far side"), nullptr);

    // Twenty houses; the player's is Greece, human and under command.
    EXPECT_EQ(Houses.Count(), HOUSE_COUNT);
    ASSERT_NE(PlayerPtr, nullptr);
    EXPECT_EQ(PlayerPtr->Type_Number(), HOUSE_GREECE);
    EXPECT_TRUE(PlayerPtr->IsHuman && PlayerPtr->IsPlayerControl);
    EXPECT_EQ(PlayerPtr->Credits, 5000);
    EXPECT_EQ(PlayerPtr->Settings.InitialCredits, 5000);
    EXPECT_EQ(PlayerPtr->Settings.TechLevel, 1);
    EXPECT_TRUE(PlayerPtr->Is_Ally(HOUSE_ENGLAND));
    EXPECT_TRUE(PlayerPtr->Is_Ally(HOUSE_NEUTRAL));
    EXPECT_FALSE(PlayerPtr->Is_Ally(HOUSE_USSR));
    HouseClass* enemy = HouseClass::Find_By_Type(HOUSE_USSR);
    ASSERT_NE(enemy, nullptr);
    EXPECT_FALSE(enemy->IsHuman);
    EXPECT_EQ(enemy->Credits, 3000);
    EXPECT_EQ(enemy->IQ, 3);
    EXPECT_EQ(enemy->Settings.Edge, 1);
    EXPECT_TRUE(enemy->Is_Ally(HOUSE_BAD));
    EXPECT_FALSE(enemy->Is_Ally(HOUSE_GREECE));

    // The view stands 10 columns left of and 8 rows above home, and every
    // bookmark at home.
    EXPECT_EQ(s.Waypoints[WAYPOINT_HOME], datakit::KIT_HOME_CELL);
    EXPECT_EQ(Coord_X(Map.DesiredTacticalCoord) >> 8, 20);
    EXPECT_EQ(Coord_Y(Map.DesiredTacticalCoord) >> 8, 32);
    for (CELL bookmark : s.ViewBookmarks) EXPECT_EQ(bookmark, datakit::KIT_HOME_CELL);
    // The ring around the playfield is seen; the playfield itself is not.
    for (CELL cell : {CELL(29 * 128 + 19), CELL(29 * 128 + 84), CELL(78 * 128 + 50), CELL(50 * 128 + 84)}) {
        EXPECT_TRUE(Map[cell].IsRevealed && Map[cell].IsFullyVisible) << cell;
    }
    EXPECT_FALSE(Map[CELL(50 * 128 + 50)].IsRevealed);
    EXPECT_EQ(s.IntactBridges, Map.Count_Intact_Bridges());
    EXPECT_EQ(ScenarioInitDepth, 0);

    // Roads east of home and south to the bridge, trees, ore, gems and walls.
    EXPECT_EQ(Map[CELL(44 * 128 + 25)].LandType, LAND_ROAD);
    EXPECT_EQ(Map[CELL(52 * 128 + 31)].LandType, LAND_ROAD);
    EXPECT_EQ(Terrains.Count(), 7);
    EXPECT_GE(Map[CELL(37 * 128 + 46)].OverlayType, 5);
    EXPECT_LE(Map[CELL(37 * 128 + 46)].OverlayType, 8);
    EXPECT_GE(Map[CELL(34 * 128 + 75)].OverlayType, 9);
    EXPECT_EQ(Map[CELL(42 * 128 + 68)].OverlayType, 0);
    EXPECT_EQ(Map[CELL(42 * 128 + 68)].LandType, LAND_WALL);
    EXPECT_EQ(Map[CELL(44 * 128 + 66)].OverlayType, 2);
}

TEST(KitScenario, TheSovietMissionPlaysFromTheUSSR)
{
    Game game;
    ASSERT_TRUE(game.Begin("SCU01EA.INI"));
    EXPECT_EQ(Boxes::Count, 0);
    EXPECT_STREQ(CurrentScenario.Description, "Iron Shore");
    ASSERT_NE(PlayerPtr, nullptr);
    EXPECT_EQ(PlayerPtr->Type_Number(), HOUSE_USSR);
    EXPECT_EQ(PlayerPtr->Credits, 5000);
    EXPECT_TRUE(PlayerPtr->Is_Ally(HOUSE_BAD));
    EXPECT_EQ(HouseClass::Find_By_Type(HOUSE_GREECE)->Settings.Edge, 3);
}

TEST(KitScenario, WrittenThenReadGivesTheScenarioBack)
{
    Game game;
    ASSERT_TRUE(game.Begin("SCG01EA.INI"));
    ASSERT_TRUE(Write_Scenario_INI("OUT.INI"));
    QVINIClass written;
    QVFileClass file("OUT.INI");
    // The written file carries a digest that its text passes.
    ASSERT_EQ(written.Load(file, true), QVINIClass::LOAD_OK);
    EXPECT_EQ(written.Get_Int("Basic", "CarryOverCap", 0), -1);
    EXPECT_EQ(written.Get_Int("Basic", "NewINIFormat", 0), 3);
    EXPECT_EQ(written.Get_Int("Greece", "Credits", 0), 50);
    EXPECT_FALSE(written.Is_Present("Greece", "PlayerControl"));
    EXPECT_FALSE(written.Is_Present("Greece", "TechLevel"));
    EXPECT_EQ(written.Entry_Count("Multi2"), 0);
    EXPECT_EQ(written.Entry_Count("TERRAIN"), 7);
    EXPECT_TRUE(written.Is_Present("OverlayPack"));

    char waypoints[WAYPOINT_COUNT * 2];
    std::memcpy(waypoints, CurrentScenario.Waypoints, sizeof waypoints);
    std::string briefing = CurrentScenario.BriefingText;
    ASSERT_TRUE(game.Begin("OUT.INI"));
    EXPECT_EQ(Boxes::Count, 0);
    const ScenarioClass& s = CurrentScenario;
    EXPECT_STREQ(s.Description, "Landfall");
    EXPECT_EQ(s.CarryOverCap, -1);
    EXPECT_EQ(s.CarryOverMoney.Raw(), 128);
    EXPECT_TRUE(s.IsToCarryOver);
    EXPECT_EQ(briefing, s.BriefingText);
    EXPECT_EQ(std::memcmp(waypoints, s.Waypoints, sizeof waypoints), 0);
    ASSERT_NE(PlayerPtr, nullptr);
    EXPECT_EQ(PlayerPtr->Type_Number(), HOUSE_GREECE);
    EXPECT_EQ(PlayerPtr->Credits, 5000);
    EXPECT_TRUE(PlayerPtr->Is_Ally(HOUSE_ENGLAND));
    HouseClass* enemy = HouseClass::Find_By_Type(HOUSE_USSR);
    EXPECT_EQ(enemy->IQ, 3);
    EXPECT_EQ(enemy->Settings.Edge, 1);
    EXPECT_EQ(Map.PlayfieldWidth, 64);
    EXPECT_EQ(Terrains.Count(), 7);
    EXPECT_EQ(Map[CELL(42 * 128 + 68)].OverlayType, 0);
    EXPECT_EQ(Map[CELL(44 * 128 + 25)].LandType, LAND_ROAD);
}

TEST(ScenarioFile, AnAlteredFileIsToldOfAndStillRead)
{
    Game game;
    QVINIClass ini;
    {
        QVFileClass kit("SCG01EA.INI");
        ASSERT_EQ(ini.Load(kit, false), QVINIClass::LOAD_OK);
    }
    ini.Put_String("Basic", "Name", "Tampered");
    {
        std::string path = game.Screen.Dir.File("ALTERED.INI");
        DiskFileClass out(path.c_str());
        ini.Save(out, false);
    }
    {
        testsupport::BoxAnswers ok{testsupport::BOX_FIRST};
        ASSERT_TRUE(game.Begin("ALTERED.INI"));
        EXPECT_EQ(ok.Taken(), 1) << "the game's box tells of the change";
    }
    EXPECT_EQ(Boxes::Count, 0);
    EXPECT_STREQ(CurrentScenario.Description, "Tampered");

    // Without a digest there is nothing to tell.
    game.Write("PLAIN.INI", Small_Scenario(""));
    {
        testsupport::BoxAnswers ok{testsupport::BOX_FIRST};
        ASSERT_TRUE(game.Begin("PLAIN.INI"));
        EXPECT_EQ(ok.Taken(), 0);
    }
    EXPECT_STREQ(CurrentScenario.Description, "Small");
}

TEST(ScenarioFile, AMissingFileOrUnusableMapIsRefusedWithItsMessage)
{
    Game game;
    {
        testsupport::BoxAnswers ok{testsupport::BOX_FIRST};
        EXPECT_FALSE(game.Begin("SCG77EA.INI"));
        EXPECT_EQ(ok.Taken(), 1);
    }
    game.Write("BADMAP.INI", "[Basic]\nName=Bad\n[Map]\nX=100\nY=10\nWidth=60\nHeight=30\n");
    {
        testsupport::BoxAnswers ok{testsupport::BOX_FIRST};
        EXPECT_FALSE(game.Begin("BADMAP.INI"));
        EXPECT_EQ(ok.Taken(), 1);
    }
    EXPECT_EQ(Boxes::Count, 0) << "the game's boxes, not the platform's";
    EXPECT_EQ(ScenarioInitDepth, 0);
}

TEST(HouseSections, KeysTakeTheirValuesOrDefaultsAndWriteBackOnlyWhatDiffers)
{
    Game game;
    ScenarioNumber = 7;
    game.Write("SCG07EA.INI",
               Small_Scenario("Player=Greece",
                              "[Greece]\nCredits=25\nTechLevel=1\nMaxVessel=0\nMaxUnit=40\nPlayerControl=yes\n"
                              "[England]\nTechLevel=4\nIQ=99\nEdge=South\nAllies=Greece,Multi2\nPlayerControl=yes\n"
                              "[Turkey]\nIQ=$2\nMaxBuilding=12\n"));
    ASSERT_TRUE(game.Begin("SCG07EA.INI"));
    HouseClass* greece = HouseClass::Find_By_Type(HOUSE_GREECE);
    HouseClass* england = HouseClass::Find_By_Type(HOUSE_ENGLAND);
    HouseClass* turkey = HouseClass::Find_By_Type(HOUSE_TURKEY);
    ASSERT_TRUE(greece != nullptr && england != nullptr && turkey != nullptr);
    EXPECT_EQ(greece->Credits, 2500);
    EXPECT_EQ(greece->Settings.InitialCredits, 2500);
    EXPECT_EQ(greece->Settings.TechLevel, 1);
    EXPECT_EQ(greece->Settings.MaxVessel, 40);
    // Without the key the tech level is the scenario's number.
    EXPECT_EQ(turkey->Settings.TechLevel, 7);
    EXPECT_EQ(turkey->IQ, 2);
    EXPECT_EQ(turkey->Settings.MaxBuilding, 12);
    // An IQ above the rules' top level is 1, not the top.
    EXPECT_EQ(england->IQ, 1);
    EXPECT_EQ(england->Settings.Edge, 2);
    EXPECT_TRUE(england->IsPlayerControl);
    EXPECT_TRUE(england->Is_Ally(HOUSE_GREECE));
    EXPECT_FALSE(england->Is_Ally(HOUSE_MULTI2));
    EXPECT_TRUE(england->Is_Ally(HOUSE_NEUTRAL));

    ASSERT_TRUE(Write_Scenario_INI("HOUSES.INI"));
    QVINIClass written;
    QVFileClass file("HOUSES.INI");
    ASSERT_EQ(written.Load(file, true), QVINIClass::LOAD_OK);
    EXPECT_EQ(written.Get_Int("Greece", "Credits", 0), 25);
    EXPECT_FALSE(written.Is_Present("Greece", "TechLevel"));
    EXPECT_FALSE(written.Is_Present("Greece", "PlayerControl"));
    EXPECT_EQ(written.Get_Int("Greece", "MaxVessel", 0), 40);
    EXPECT_TRUE(written.Get_Bool("England", "PlayerControl", false));
    EXPECT_EQ(written.Get_Int("England", "IQ", 0), 1);
    char text[64] = {};
    written.Get_String("England", "Allies", "", text, sizeof text);
    EXPECT_STREQ(text, "Greece");
    written.Get_String("England", "Edge", "", text, sizeof text);
    EXPECT_STREQ(text, "South");
    // A house allied with nobody but itself and the neutral side names no
    // allies.
    EXPECT_FALSE(written.Is_Present("Turkey", "Allies"));
    EXPECT_EQ(written.Get_Int("Turkey", "TechLevel", 0), 7);
    EXPECT_EQ(written.Entry_Count("Multi1"), 0);
}

TEST(CarriedMoney, TheShareOfTheLastMissionsCreditsUpToTheCap)
{
    Game game;
    struct Case {
        const char* Keys;
        int Received;
    };
    const Case cases[] = {
        {"CarryOverMoney=50%\nCarryOverCap=-1", 5000},
        {"CarryOverMoney=50%\nCarryOverCap=1200", 1200},
        // Without a cap nothing is received.
        {"CarryOverMoney=50%", 0},
        // More than the whole counts as the whole.
        {"CarryOverMoney=150%\nCarryOverCap=-1", 10000},
        {"CarryOverCap=-1", 0},
    };
    for (const Case& c : cases) {
        CurrentScenario.CarriedMoney = 10000;
        game.Write("CARRY.INI", Small_Scenario(std::string("Player=Greece\n") + c.Keys, "[Greece]\nCredits=10\n"));
        ASSERT_TRUE(game.Begin("CARRY.INI")) << c.Keys;
        ASSERT_NE(PlayerPtr, nullptr);
        EXPECT_EQ(PlayerPtr->Credits, 1000 + c.Received) << c.Keys;
        EXPECT_EQ(PlayerPtr->Settings.InitialCredits, 1000 + c.Received) << c.Keys;
    }
}

TEST(ScenarioFile, OnlyToInheritOutlivesItsScenario)
{
    Game game;
    game.Write("FLAGS.INI", Small_Scenario("ToInherit=yes\nToCarryOver=yes\nSkipScore=yes\nCivEvac=yes\n"
                                           "EndOfGame=yes\nTimerInherit=yes\nNoSpyPlane=yes\nOneTimeOnly=yes\n"
                                           "SkipMapSelect=yes"));
    game.Write("BARE.INI", Small_Scenario(""));
    ASSERT_TRUE(game.Begin("FLAGS.INI"));
    const ScenarioClass& s = CurrentScenario;
    EXPECT_TRUE(s.IsToInherit && s.IsToCarryOver && s.IsSkipScore && s.IsCivEvac && s.IsEndOfGame);
    EXPECT_TRUE(s.IsTimerInherit && s.IsNoSpyPlane && s.IsOneTimeOnly && s.IsSkipMapSelect);
    ASSERT_TRUE(game.Begin("BARE.INI"));
    EXPECT_TRUE(s.IsToInherit);
    EXPECT_FALSE(s.IsToCarryOver || s.IsSkipScore || s.IsCivEvac || s.IsEndOfGame);
    EXPECT_FALSE(s.IsTimerInherit || s.IsNoSpyPlane || s.IsOneTimeOnly || s.IsSkipMapSelect);
    // A player house that is not there is Greece's.
    EXPECT_EQ(PlayerPtr->Type_Number(), HOUSE_GREECE);
}

TEST(ScenarioFile, TheEditorsPrebuiltShareIsReadWrittenAndKeptWhenAFileHasNone)
{
    Game game;
    CurrentScenario.Percent = 0;
    game.Write("SHARE.INI", Small_Scenario("Percent=40"));
    game.Write("BARE.INI", Small_Scenario(""));
    ASSERT_TRUE(game.Begin("SHARE.INI"));
    EXPECT_EQ(CurrentScenario.Percent, 40);
    ASSERT_TRUE(Write_Scenario_INI("OUT.INI"));
    QVINIClass written;
    QVFileClass file("OUT.INI");
    ASSERT_EQ(written.Load(file, true), QVINIClass::LOAD_OK);
    EXPECT_EQ(written.Get_Int("Basic", "Percent", -1), 40);
    ASSERT_TRUE(game.Begin("BARE.INI"));
    EXPECT_EQ(CurrentScenario.Percent, 40);
    CurrentScenario.Percent = 0;
}

TEST(ScenarioFile, AScenariosRulesLastOnlyUntilTheNextIsRead)
{
    Game game;
    int rules_value = Rules.BridgeStrength;
    game.Write("RULED.INI", Small_Scenario("", "[General]\nBridgeStrength=1\n"));
    game.Write("BARE.INI", Small_Scenario(""));
    ASSERT_TRUE(game.Begin("RULED.INI"));
    EXPECT_EQ(Rules.BridgeStrength, 1);
    ASSERT_TRUE(game.Begin("BARE.INI"));
    EXPECT_EQ(Rules.BridgeStrength, rules_value);
}

TEST(ScenarioSetup, TheRingAtTheMapsEdgeSkipsTheCellsBeyondIt)
{
    Game game;
    game.Write("EDGE.INI", "[Basic]\nName=Edge\n[Map]\nX=0\nY=0\nWidth=128\nHeight=128\n[Waypoints]\n98=0\n");
    ASSERT_TRUE(game.Begin("EDGE.INI"));
    // No cell of the map lies on the ring: none is revealed.
    for (int cell = 0; cell < MAP_CELL_TOTAL; cell += 97) EXPECT_FALSE(Map[CELL(cell)].IsRevealed) << cell;
    game.Write("CORNER.INI", "[Basic]\nName=Corner\n[Map]\nX=0\nY=1\nWidth=127\nHeight=127\n[Waypoints]\n98=643\n");
    ASSERT_TRUE(game.Begin("CORNER.INI"));
    // Only the row above and the column to the right lie on the map.
    EXPECT_TRUE(Map[CELL(0)].IsRevealed);
    EXPECT_TRUE(Map[CELL(127)].IsRevealed);
    EXPECT_TRUE(Map[CELL(127 * 128 + 127)].IsRevealed);
    EXPECT_FALSE(Map[CELL(127 * 128)].IsRevealed);
    // The view is held to the map.
    EXPECT_EQ(Coord_X(Map.DesiredTacticalCoord) >> 8, 0);
}

TEST(ScenarioNames, MadeFromTheirPartsAndTakenApart)
{
    Game game;
    // Players 0, 1 and 2 take the letters of house types 0, 1 and 2.
    Make_Scenario_Name(1, 0, 0, 0);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCS01EA.INI");
    Make_Scenario_Name(1, 1, 0, 0);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCG01EA.INI");
    Make_Scenario_Name(12, 2, 1, 3);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCU12WD.INI");
    EXPECT_EQ(ScenarioNumber, 12);
    Make_Scenario_Name(3, 3, 0, 7);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCJ03EL.INI");
    Make_Scenario_Name(4, 5, 0, 0);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCM04EA.INI");
    // Any variant there is: the kit has only "A" of the first mission.
    Make_Scenario_Name(1, 1, 0, 255);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCG01EA.INI");
    // None there: "X".
    Make_Scenario_Name(9, 1, 0, 255);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCG09EX.INI");

    int number = 0, player = 0, direction = 0, variant = 0;
    Parse_Scenario_Name("SCU12WD.INI", number, player, direction, variant);
    EXPECT_EQ(number, 12);
    EXPECT_EQ(player, 2);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(variant, 3);
    Parse_Scenario_Name("SCG05EB.INI", number, player, direction, variant);
    EXPECT_EQ(player, 1);
    EXPECT_EQ(direction, 0);
    EXPECT_EQ(variant, 1);
    CurrentScenario.Set_Scenario_Name("SCG23EA.INI");
    EXPECT_EQ(ScenarioNumber, 23);
}

TEST(GlobalFlags, OnlyAChangeMarksTheFlags)
{
    Game game;
    ScenarioClass& s = CurrentScenario;
    s.IsGlobalChanged = 0;
    EXPECT_EQ(s.Set_Global_Flag(4, 0), 0);
    EXPECT_FALSE(s.IsGlobalChanged);
    EXPECT_EQ(s.Set_Global_Flag(4, 1), 0);
    EXPECT_TRUE(s.IsGlobalChanged);
    EXPECT_EQ(s.Set_Global_Flag(4, 1), 1);
    EXPECT_EQ(s.Set_Global_Flag(30, 1), 0);
    EXPECT_EQ(s.Set_Global_Flag(-1, 1), 0);
    EXPECT_EQ(s.GlobalFlags[4], 1);
}

TEST(ScenarioEnds, ALostMissionRestartsFromTheBoxAsItBegan)
{
    Game game;
    ASSERT_TRUE(game.Begin("SCG01EA.INI"));
    E7LostAtStart = 0;
    E7LostNow = 1;
    PlayerPtr->Credits = 17;
    {
        // The end of the mission takes what was typed before: the player
        // answers the game's box when it is there.
        testsupport::ScriptedPlayer yes({[] { testsupport::Inject_Key(testsupport::USB_RETURN); }});
        Lose_Scenario();
    }
    EXPECT_EQ(Boxes::Count, 0) << "the game's box, not the platform's";
    // The mission begun again tells its briefing again.
    EXPECT_EQ(Boxes::Briefings, 2);
    EXPECT_TRUE(GameRunning);
    EXPECT_EQ(E7LostNow, 0);
    ASSERT_NE(PlayerPtr, nullptr);
    EXPECT_EQ(PlayerPtr->Credits, 5000);
    // The second button ends the game.
    {
        testsupport::ScriptedPlayer no({[] { testsupport::Inject_Key(testsupport::USB_ESCAPE); }});
        Lose_Scenario();
    }
    EXPECT_FALSE(GameRunning);
}

TEST(ScenarioEnds, TheGameLoopPlaysTheScenarioAndRestartsIt)
{
    Game game;
    ASSERT_TRUE(game.Begin("SCG01EA.INI"));
    int32_t frame = Frame;
    for (int i = 0; i < 3; i++) EXPECT_FALSE(Main_Loop());
    EXPECT_EQ(Frame, frame + 3);
    PlayerPtr->Credits = 17;
    PlayerRestarts = true;
    EXPECT_FALSE(Main_Loop());
    EXPECT_TRUE(GameRunning);
    ASSERT_NE(PlayerPtr, nullptr);
    EXPECT_EQ(PlayerPtr->Credits, 5000);
}

TEST(ScenarioEnds, ARestartReadsTheScenarioAgain)
{
    Game game;
    ASSERT_TRUE(game.Begin("SCG01EA.INI"));
    PlayerPtr->Credits = 17;
    Restart_Scenario();
    EXPECT_TRUE(GameRunning);
    ASSERT_NE(PlayerPtr, nullptr);
    EXPECT_EQ(PlayerPtr->Credits, 5000);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCG01EA.INI");
}

TEST(ScenarioEnds, AWinGoesOnToTheNextMissionWithTheMoney)
{
    Game game;
    game.Write("SCG02EA.INI", Small_Scenario("Player=Greece\nCarryOverMoney=1\nCarryOverCap=-1",
                                             "[Greece]\nCredits=1\n"));
    ASSERT_TRUE(game.Begin("SCG01EA.INI"));
    PlayerPtr->Credits = 2000;
    // The player goes through the score screens and picks the first place
    // on the campaign maps after the first and the second mission.
    const MapChoicePoint first = MapChoiceRegions[0][1][0];
    const MapChoicePoint second = MapChoiceRegions[0][2][0];
    testsupport::ScriptedPlayer player({[] { testsupport::Inject_Key(testsupport::USB_RETURN); },
                                        [first] { testsupport::Inject_Click(2 * first.X + 2, 2 * first.Y + 2); },
                                        [second] { testsupport::Inject_Click(2 * second.X + 2, 2 * second.Y + 2); }});
    Win_Scenario();
    EXPECT_TRUE(GameRunning);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCG02EA.INI");
    EXPECT_EQ(ScenarioNumber, 2);
    EXPECT_EQ(CurrentScenario.CarriedMoney, 2000);
    ASSERT_NE(PlayerPtr, nullptr);
    EXPECT_EQ(PlayerPtr->Credits, 2100);
    // The next has no following mission in the kit: the campaign ends.
    Win_Scenario();
    EXPECT_FALSE(GameRunning);
}

TEST(ScenarioEnds, SkippingTheMapSelectionTakesTheBVariant)
{
    Game game;
    game.Write("SCG05EA.INI", Small_Scenario("SkipMapSelect=yes\nSkipScore=yes"));
    game.Write("SCG05EB.INI", Small_Scenario("Player=Greece"));
    ASSERT_TRUE(game.Begin("SCG05EA.INI"));
    Win_Scenario();
    EXPECT_TRUE(GameRunning);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCG05EB.INI");
}

TEST(ScenarioSetup, TheMissionOpensBesideTheSidebarAndAMultiplayerGameOnThePlayerList)
{
    Game game;
    // Even with nothing to build the sidebar is up before any frame, the
    // view left of it at the home waypoint.
    game.Write("SCG07EA.INI", Small_Scenario("Player=Greece"));
    ASSERT_TRUE(game.Begin("SCG07EA.INI"));
    EXPECT_TRUE(Map.Is_Sidebar_Shown());
    EXPECT_EQ(Map.TacLeptonWidth, 20 * 256);
    EXPECT_EQ(Cell_Of_Coord(Map.TacticalCoord), CELL(12 * 128 + 10));
    EXPECT_FALSE(Map.ShowingNames);

    // A multiplayer game: its radar shows the players; each end of it
    // forgets the game's name and counts the game unless it is played
    // back, the score column moving on up to the last of four.
    struct SessionBack {
        ~SessionBack()
        {
            Session.Type = GAME_NORMAL;
            Session.Play = false;
            Session.Clear_Scores();
        }
    } back;
    Session.Type = GAME_SKIRMISH;
    Session.Clear_Scores();
    Session.ScoreGame = 2;
    ASSERT_TRUE(game.Begin("SCG01EA.INI"));
    EXPECT_TRUE(Map.ShowingNames);
    struct End {
        bool Win;
        bool Playback;
        int Played;
        int Column;
    };
    const End ends[] = {{true, false, 1, 3}, {false, false, 2, 3}, {true, true, 2, 3}};
    // The score table of each game waits for a key.
    testsupport::ScriptedPlayer player(testsupport::ScriptedPlayer::Impatient());
    for (const End& end : ends) {
        std::strcpy(Session.GameTitle, "Duel");
        Session.Play = end.Playback;
        GameRunning = true;
        end.Win ? Win_Scenario() : Lose_Scenario();
        EXPECT_FALSE(GameRunning);
        EXPECT_STREQ(Session.GameTitle, "");
        EXPECT_EQ(Session.GamesPlayed, end.Played);
        EXPECT_EQ(Session.ScoreGame, end.Column);
    }
    Session.ScoreGame = 0;
    Session.Play = false;
    Win_Scenario();
    EXPECT_EQ(Session.ScoreGame, 1);
    EXPECT_EQ(Boxes::Count, 0);
}

}  // namespace
