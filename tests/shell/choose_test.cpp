// The game selection's new campaign: the menu, the difficulty and the side
// chosen with scripted input, the first mission read and its first screen
// drawn; the first run's way in; the seeding of the random numbers.
// In-process on the headless display and the manual clock.
#include "shell/choose.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "editor/mapedit.h"
#include "houses/house.h"
#include "houses/housetype.h"
#include "library/draw.h"
#include "library/keyboard.h"
#include "model/cargo.h"
#include "net/session.h"
#include "platform/timer.h"
#include "shell/event.h"
#include "shell/lifecycle.h"
#include "shell/loop.h"
#include "shell/scenario.h"
#include "shell/special.h"
#include "shellfixture.h"
#include "ui/difficulty.h"
#include "units/unit.h"

namespace {

constexpr uint16_t SCAN_RETURN = 0x28;
constexpr uint16_t SCAN_S = 0x16;

void Press(uint16_t scancode)
{
    platform::InputEvent event;
    event.Kind = platform::InputEvent::KEY_DOWN;
    event.Scancode = scancode;
    platform::Inject_Input_Event(event);
    event.Kind = platform::InputEvent::KEY_UP;
    platform::Inject_Input_Event(event);
}

// The menu, the difficulty and the side question each take the keys
// waiting for them in their order.
void Keys(std::initializer_list<uint16_t> scancodes)
{
    for (uint16_t code : scancodes) Press(code);
}

class Selection : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Initialize_Game());
        Session.Type = GAME_NORMAL;
        SpecialFlags &= ~SPECIAL_PLAY_INTRO;
    }
    void TearDown() override
    {
        Clear_Scenario();
        Forget_Campaign();
        GameRunning = false;
        SpecialFlags &= ~SPECIAL_PLAY_INTRO;
    }
    GameScreen Screen;
};

TEST_F(Selection, ANewCampaignAsksDifficultyAndSideThenTheFirstMissionIsReady)
{
    struct Case {
        const char* What;
        std::initializer_list<uint16_t> Side;
        const char* Scenario;
        const char* House;
    } cases[] = {
        {"the first answer", {SCAN_RETURN}, "SCG01EA.INI", "Greece"},
        {"the second answer", {SCAN_S}, "SCU01EA.INI", "USSR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // What the last game left: its frame, its end, its orders and a
        // campaign's money and survivors.
        Frame = 77;
        PlayerWins = true;
        OutList.Add(EventClass(EventClass::IDLE, TARGET(1)));
        DoList.Add(EventClass(EventClass::IDLE, TARGET(1)));
        CurrentScenario.CarriedMoney = 900;
        CurrentScenario.IsToInherit = 1;
        BuildLevel = 5;
        // The menu's first button, the middle difficulty, the side.
        Keys({SCAN_RETURN, SCAN_RETURN});
        Keys(c.Side);
        ASSERT_TRUE(Choose_Game(1));
        EXPECT_TRUE(GameRunning);
        EXPECT_EQ(Frame, 0);
        EXPECT_FALSE(PlayerWins);
        EXPECT_EQ(OutList.Count, 0);
        EXPECT_EQ(DoList.Count, 0) << "a last game's orders would run in this one";
        EXPECT_STREQ(CurrentScenario.ScenarioFileName, c.Scenario);
        EXPECT_EQ(ScenarioNumber, 1);
        EXPECT_EQ(CurrentScenario.Difficulty, 1);
        EXPECT_EQ(CurrentScenario.ComputerDifficulty, 1);
        EXPECT_EQ(BuildLevel, 1);
        EXPECT_EQ(ChosenHouse, 8);
        EXPECT_EQ(CurrentScenario.CarriedMoney, 0);
        EXPECT_EQ(CurrentScenario.IsToInherit, 0);
        EXPECT_EQ(Session.Type, GAME_NORMAL);
        // The mission is read: the player's house and its vehicles, the
        // view at home, the screen's gadgets for the map.
        ASSERT_NE(PlayerPtr, nullptr);
        EXPECT_STREQ(PlayerPtr->Type_Class()->Name(), c.House);
        EXPECT_EQ(Units.Count(), 10);  // four of each side, the harvester and the MCV
        CELL home = CurrentScenario.Waypoints[WAYPOINT_HOME];
        EXPECT_EQ(Cell_Of_Coord(Map.TacticalCoord), CELL(home - 8 * 128 - 10));
        EXPECT_TRUE(Map[home].IsRevealed);
        Clear_Scenario();
    }
}

TEST_F(Selection, TheSideQuestionStandsOverTheTitleNotOverTheDifficultyDialog)
{
    Load_Title_Screen(true);
    std::vector<uint8_t> title(640 * 400);
    ASSERT_TRUE(VisibleView.Lock());
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) title[size_t(y * 640 + x)] = uint8_t(Get_Pixel(VisibleView, x, y));
    }
    VisibleView.Unlock();
    // The rows of the difficulty box's top and bottom edges, above and
    // below where the side question's box stands in the middle.
    auto edges_differing = [&] {
        int differing = 0;
        EXPECT_TRUE(VisibleView.Lock());
        for (int y : {120, 121, 122, 277, 278, 279}) {
            for (int x = 70; x < 570; ++x) differing += Get_Pixel(VisibleView, x, y) != title[size_t(y * 640 + x)];
        }
        VisibleView.Unlock();
        return differing;
    };
    Keys({SCAN_RETURN});
    EXPECT_EQ(Difficulty_Dialog(), 2);
    ASSERT_GT(edges_differing(), 500) << "the difficulty dialog was not drawn";
    Keys({SCAN_S});
    EXPECT_EQ(Ask_Campaign_Side(), 1);
    EXPECT_EQ(edges_differing(), 0) << "the difficulty dialog shows round the side question";
}

TEST_F(Selection, TheFirstRunGoesStraightIntoTheAlliedMissionAtTheMiddleDifficulty)
{
    SpecialFlags |= SPECIAL_PLAY_INTRO;
    CurrentScenario.Difficulty = 0;
    CurrentScenario.ComputerDifficulty = 2;
    // No menu, no questions: nothing is pressed.
    ASSERT_TRUE(Choose_Game(1));
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCG01EA.INI");
    EXPECT_EQ(CurrentScenario.Difficulty, 1);
    EXPECT_EQ(CurrentScenario.ComputerDifficulty, 1);
    EXPECT_EQ(SpecialFlags & SPECIAL_PLAY_INTRO, 0u);
    ASSERT_NE(PlayerPtr, nullptr);
    EXPECT_STREQ(PlayerPtr->Type_Class()->Name(), "Greece");
}

TEST_F(Selection, TheSeedTakesTheCustomOneOnlyInSinglePlayerAndSkirmishAndNeverWhenResumed)
{
    struct Case {
        GameType Type;
        bool JustLoaded;
        bool Play;
        uint32_t Seeded;  // the synchronised generator's seed afterwards
    } cases[] = {
        {GAME_NORMAL, false, false, 4321},
        {GAME_SKIRMISH, false, false, 4321},
        {GAME_IPX, false, false, 99},
        {GAME_NORMAL, true, false, 7},
        {GAME_NORMAL, false, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Type) * 4 + c.JustLoaded * 2 + c.Play);
        Seed = 99;
        CustomSeed = 4321;
        Session.Type = c.Type;
        Session.JustLoaded = c.JustLoaded;
        Session.Play = c.Play;
        CurrentScenario.SyncRandom.Seed = 7;
        Seed_Random();
        EXPECT_EQ(CurrentScenario.SyncRandom.Seed, c.Seeded);
    }
    Session.Type = GAME_NORMAL;
    Session.JustLoaded = Session.Play = false;
    Seed = CustomSeed = 0;
}

}  // namespace
