// The way from the main menu to a skirmish: the multiplayer game-type
// choice, the skirmish set-up with each of its controls, and the skirmish
// it starts, with the houses, colours, money, crates and computer players
// chosen. In-process on the headless display and the manual clock; a player
// thread gives the clicks and keys one at a time, as the screens are ready
// for them, because the gauges and lists read the pointer where it stands
// when they take a press.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "houses/house.h"
#include "houses/housetype.h"
#include "library/keyboard.h"
#include "net/serialhost.h"
#include "net/session.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "shell/choose.h"
#include "shell/init.h"
#include "shell/lifecycle.h"
#include "shell/rules.h"
#include "shell/scenario.h"
#include "shell/special.h"
#include "shellfixture.h"
#include "shell/loop.h"
#include "ui/checklist.h"
#include "ui/listbox.h"
#include "ui/mptype.h"

namespace {

// USB usage numbers.
constexpr uint16_t USB_A = 0x04;
constexpr uint16_t USB_RETURN = 0x28;
constexpr uint16_t USB_ESCAPE = 0x29;
constexpr uint16_t USB_BACKSPACE = 0x2A;
constexpr uint16_t USB_DOWN = 0x51;
constexpr uint16_t USB_UP = 0x52;

void Key(uint16_t scancode)
{
    platform::InputEvent event;
    event.Kind = platform::InputEvent::KEY_DOWN;
    event.Scancode = scancode;
    platform::Inject_Input_Event(event);
    event.Kind = platform::InputEvent::KEY_UP;
    platform::Inject_Input_Event(event);
}

void Click(int x, int y)
{
    platform::InputEvent event;
    event.Kind = platform::InputEvent::POINTER_MOVE;
    event.X = x;
    event.Y = y;
    platform::Inject_Input_Event(event);
    event.Button = 1;
    event.Kind = platform::InputEvent::BUTTON_DOWN;
    platform::Inject_Input_Event(event);
    event.Kind = platform::InputEvent::BUTTON_UP;
    platform::Inject_Input_Event(event);
}

using Step = std::function<void()>;

Step K(uint16_t scancode)
{
    return [scancode] { Key(scancode); };
}

Step C(int x, int y)
{
    return [x, y] { Click(x, y); };
}

std::vector<Step> Typed(const char* letters)
{
    std::vector<Step> steps;
    for (const char* p = letters; *p != '\0'; ++p) steps.push_back(K(uint16_t(USB_A + (*p - 'a'))));
    return steps;
}

// Gives each step once the screens have waited a while on the manual clock
// since the one before, so that every step is taken before the next.
class Player {
public:
    explicit Player(std::vector<Step> steps) : Steps(std::move(steps)), Worker([this] { Run(); }) {}
    ~Player()
    {
        Stop = true;
        Worker.join();
        Pump_Window_Messages();
        Flush_Key_Events();
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    bool Finished() const { return Done.load(); }

private:
    void Run()
    {
        for (const Step& step : Steps) {
            uint32_t due = platform::Clock_Milliseconds() + 60;
            while (!Stop && platform::Clock_Milliseconds() < due) std::this_thread::yield();
            if (Stop) return;
            step();
        }
        Done = true;
    }

    std::vector<Step> Steps;
    std::atomic<bool> Stop{false};
    std::atomic<bool> Done{false};
    std::thread Worker;
};

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The centre of a row of the set-up's check list (at 342, 148) and
// scenario list (at 158, 64), from the row height of their text style.
int Row_Height()
{
    CheckListClass probe(0, 342, 148, 212, 68, STYLE_FONT_6POINT | STYLE_NO_SHADOW, nullptr, nullptr);
    return probe.RowHeight;
}
int Option_Row(int item) { return 149 + item * Row_Height() + Row_Height() / 2; }

// The x of a press on a 50-pixel gauge at 188 that gives the value of the
// fraction (of 48) of its range.
int Gauge_X(int p) { return 189 + p; }

std::string Settings_Text()
{
    std::ifstream in("VANTREL.INI");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The main menu's multiplayer button (the fourth below the first shown),
// and the game types' skirmish button (the second).
const std::vector<Step> MENU_TO_TYPES = {K(USB_DOWN), K(USB_DOWN), K(USB_DOWN), K(USB_RETURN)};
const std::vector<Step> TYPES_TO_SKIRMISH = {K(USB_DOWN), K(USB_RETURN)};
const Step START = C(100, 368);

class SkirmishSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Initialize_Game());
        Session.Type = GAME_NORMAL;
        SpecialFlags &= ~SPECIAL_PLAY_INTRO;
        ASSERT_GT(Session.ScenarioList.Count(), 0) << "the data set offers no multiplayer map";
    }
    void TearDown() override
    {
        Clear_Scenario();
        GameRunning = false;
        Session.Type = GAME_NORMAL;
        for (int i = 0; i < Session.Players.Count(); ++i) delete Session.Players[i];
        Session.Players.Clear();
    }
    GameScreen Screen;
};

}  // namespace

TEST(SkirmishOptions, UnitCountKeepsItsPlaceWhenBasesChangeAndCreditsGoToFiveHundreds)
{
    EXPECT_EQ(Rescale_Unit_Count(25, false, true), 6);
    EXPECT_EQ(Rescale_Unit_Count(6, true, false), 26);
    EXPECT_EQ(Rescale_Unit_Count(1, false, true), 0);
    EXPECT_EQ(Rescale_Unit_Count(50, false, true), 12);
    EXPECT_EQ(Rescale_Unit_Count(12, true, false), 50);
    // A count outside its range (a session left so) lands inside the new.
    EXPECT_EQ(Rescale_Unit_Count(-40, false, true), 0);
    EXPECT_EQ(Rescale_Unit_Count(900, true, false), 50);
    EXPECT_EQ(Round_Credits(1249), 1000);
    EXPECT_EQ(Round_Credits(1250), 1500);
    EXPECT_EQ(Round_Credits(0), 0);
}

TEST_F(SkirmishSetup, ListTextsAndVectorRecordsAreFreedAndEmptied)
{
    // The leak check of the test build finds a text or record left over.
    CheckListClass list(0, 0, 0, 100, 40, STYLE_FONT_6POINT, nullptr, nullptr);
    for (const char* text : {"one", "ONE", "two"}) {
        char* copy = new char[8];
        std::strcpy(copy, text);
        list.Add_Item(copy);
    }
    Delete_List_Items(list);
    EXPECT_EQ(list.Count(), 0);
    DynamicVectorClass<ScenarioDescription*> records;
    for (int i = 0; i < 3; ++i) records.Add(new ScenarioDescription);
    Delete_Vector_Items(records);
    EXPECT_EQ(records.Count(), 0);
}

TEST_F(SkirmishSetup, GameTypesAnswerByKeyAndACancelledSkirmishLeavesNoGameType)
{
    struct Case {
        const char* What;
        std::vector<Step> Steps;
        uint8_t Result;
    } cases[] = {
        {"Escape", {K(USB_ESCAPE)}, GAME_NORMAL},
        {"Up from the first goes to Cancel", {K(USB_UP), K(USB_RETURN)}, GAME_NORMAL},
        // Serial, skirmish, network, Cancel and round to serial, whose menu
        // Escape closes, then Escape.
        {"Down from Cancel goes to the first",
         {K(USB_DOWN), K(USB_DOWN), K(USB_DOWN), K(USB_DOWN), K(USB_RETURN), K(USB_ESCAPE), K(USB_ESCAPE)},
         GAME_NORMAL},
        {"a skirmish set-up cancelled", TYPES_TO_SKIRMISH + std::vector<Step>{K(USB_ESCAPE), K(USB_ESCAPE)},
         GAME_NORMAL},
        // Backing out keeps the skirmish button highlighted: Return opens
        // the set-up again.
        {"a skirmish set up after one cancelled",
         TYPES_TO_SKIRMISH + std::vector<Step>{K(USB_ESCAPE), K(USB_RETURN), START}, GAME_SKIRMISH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Session.Type = GAME_NORMAL;
        Player player(c.Steps);
        EXPECT_EQ(Select_Multiplayer_Type(), c.Result);
        EXPECT_TRUE(player.Finished());
        EXPECT_EQ(Session.Type, c.Result);
    }
}

TEST_F(SkirmishSetup, EachControlSetsItsOptionAndStartLeavesTheSessionForOnePlayer)
{
    // The data kit's defaults: bases, ore and crates on, capture the flag
    // off, 3000 of 10000 credits, up to eight players.
    ASSERT_EQ(Rules.MaxPlayers, 8);
    ASSERT_EQ(Rules.MPMaxMoney, 10000);
    // The options as a first visit leaves them, then a known start.
    {
        Player look({K(USB_ESCAPE)});
        EXPECT_FALSE(Serial_Host_Dialog(true));
    }
    Session.Bases = true;
    Session.Gravlite = 1;
    Session.Goodies = true;
    SpecialFlags &= ~SPECIAL_CAPTURE_THE_FLAG;
    std::vector<Step> steps = {
        C(420 + 3 * 20 + 10, 37),        // colour 3
        C(360, 37),                      // the Soviet side
        C(160, 37),                      // the name field
    };
    for (int i = 0; i < 12; ++i) steps.push_back(K(USB_BACKSPACE));
    steps = steps + Typed("ace") + std::vector<Step>{
        K(USB_RETURN),
        C(Gauge_X(24), 192),             // credits: half of 10000
        C(Gauge_X(24), 206),             // computer players: 3 on the gauge, 4 in all
        C(Gauge_X(48), 178),             // technology: the top, 15
        C(Gauge_X(24), 164),             // units: half of 0..12 with bases
        C(400, Option_Row(0)),           // bases off: 6 of 0..12 is 26 of 1..50
        C(400, Option_Row(2)),           // crates off
        C(400, Option_Row(3)),           // capture the flag on
        C(200, 70),                      // the first scenario
        START,
    };
    Player player(steps);
    ASSERT_TRUE(Serial_Host_Dialog(true));
    EXPECT_TRUE(player.Finished());
    EXPECT_EQ(Session.Color, 3);
    EXPECT_EQ(Session.PreferredColor, 3);
    EXPECT_EQ(Session.PlayerHouse, 9);
    EXPECT_STREQ(Session.Handle, "ace");
    EXPECT_EQ(Session.Credits, 5000);
    EXPECT_EQ(Session.AIPlayers, 4);
    EXPECT_EQ(BuildLevel, 15);
    EXPECT_FALSE(Session.Bases);
    EXPECT_EQ(Session.UnitCount, 26);
    EXPECT_FALSE(Session.Goodies);
    EXPECT_NE(SpecialFlags & SPECIAL_CAPTURE_THE_FLAG, 0u);
    EXPECT_EQ(Session.Gravlite, 1);
    EXPECT_TRUE(Rules.OreGrows);
    EXPECT_EQ(Session.ScenarioSlot, 0);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, Session.ScenarioList[0]->FileName);
    // One human: the computer players are the opponents.
    EXPECT_EQ(Session.NumPlayers, 1);
    ASSERT_EQ(Session.Players.Count(), 1);
    EXPECT_STREQ(Session.Players[0]->Name, "ace");
    EXPECT_EQ(Session.Players[0]->Color, 3);
    EXPECT_EQ(Session.Players[0]->Side, 9);
    // The name and the colour were edited: the settings file keeps them.
    std::string settings = Settings_Text();
    EXPECT_NE(settings.find("Handle=ace"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Color=3"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Side=9"), std::string::npos) << settings;

    // Opened again, the computer players stay at least one, the gauge one
    // fewer; switching bases back on finds the units' old place again.
    Session.AIPlayers = 0;
    Player again({C(400, Option_Row(0)), START});
    ASSERT_TRUE(Serial_Host_Dialog(true));
    EXPECT_EQ(Session.AIPlayers, 1);
    EXPECT_TRUE(Session.Bases);
    EXPECT_EQ(Session.UnitCount, 6);
}

TEST_F(SkirmishSetup, TheMainMenuLeadsToASkirmishWithTheChosenHousesAndBackOnCancel)
{
    // Cancel from the game types goes back to the main menu, whose Exit
    // (Up from the first button) ends the choosing.
    {
        Player player(MENU_TO_TYPES + std::vector<Step>{K(USB_ESCAPE), K(USB_UP), K(USB_RETURN)});
        EXPECT_FALSE(Choose_Game(1));
        EXPECT_TRUE(player.Finished());
        EXPECT_EQ(Session.Type, GAME_NORMAL);
    }

    // The crates as the set-up shows them (the rules' default the first
    // time in a run), switched over.
    {
        Player look({K(USB_ESCAPE)});
        EXPECT_FALSE(Serial_Host_Dialog(true));
    }
    const bool crates = !Session.Goodies;
    std::vector<Step> steps = MENU_TO_TYPES + TYPES_TO_SKIRMISH + std::vector<Step>{
        C(400, Option_Row(2)),           // crates
        C(420 + 5 * 20 + 10, 37),        // colour 5
        C(Gauge_X(24), 192),             // 5000 credits
        C(Gauge_X(0), 206),              // one computer player
        START,
    };
    Player player(steps);
    ASSERT_TRUE(Choose_Game(1));
    EXPECT_TRUE(player.Finished());
    EXPECT_EQ(Session.Type, GAME_SKIRMISH);
    EXPECT_STREQ(CurrentScenario.ScenarioFileName, "SCM01EA.INI");
    ASSERT_NE(PlayerPtr, nullptr);
    EXPECT_EQ(PlayerPtr->Type_Number(), HOUSE_MULTI1);
    EXPECT_TRUE(PlayerPtr->IsHuman);
    EXPECT_EQ(PlayerPtr->ColorScheme, 5);
    EXPECT_EQ(PlayerPtr->Available_Money(), 5000);
    EXPECT_EQ(Session.Goodies, crates);
    // The one computer player of the chosen money, in another colour; the
    // other houses are gone.
    int computers = 0;
    for (int number = HOUSE_MULTI1 + 1; number <= HOUSE_MULTI8; ++number) {
        const HouseClass* house = HouseClass::Find_By_Type(number);
        if (house == nullptr) continue;
        ++computers;
        EXPECT_FALSE(house->IsHuman);
        EXPECT_EQ(house->Available_Money(), 5000);
        EXPECT_NE(house->ColorScheme, 5);
        EXPECT_EQ(house->IQ, Rules.MaxIQ);
    }
    EXPECT_EQ(computers, 1);
}
